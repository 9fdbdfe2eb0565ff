/*
 * Turns calculator text into objects and program blocks by recursive descent. The Lexer cuts the
 * text into tokens, and the Parser keeps one of them as its current token: ParseBlock looks at it
 * and passes it to ParseStructure or ParseObjectHere, which call back into ParseBlock for nested
 * bodies. An entry point has to call Advance once before parsing, to load the first token, and
 * afterwards checks that the text is used up. The names in scope and the nesting depth are kept in
 * the Parser across the recursion, and the first error recorded is the one reported.
 */
#include "sim/parser.h"

#include <algorithm>
#include <vector>

#include "sim/algebraic.h"
#include "sim/charset.h"
#include "sim/commands.h"
#include "sim/number_text.h"

namespace jov::sim {
namespace {

enum class Tok { Word, ProgOpen, ProgClose, ListOpen, ListClose, Str, Quoted, Bin, End };

// The text excludes the quotes of a string or expression and the # of a binary integer. The offset
// is where the token starts, for error reports.
struct Token {
  Tok kind = Tok::End;
  std::string text;
  size_t offset = 0;
};

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0; }

// These characters end a word without a blank, so "{1 2}" gives four tokens. @ and # are not among
// them: "A@B" is one word, which ValidName then refuses.
bool IsDelimiter(unsigned char c) {
  return IsBlank(c) || c == cc::kProgramOpen || c == cc::kProgramClose || c == '{' || c == '}' ||
         c == '"' || c == '\'';
}

// Keeps a view of the text, not a copy, so the text must outlive the lexer.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : s_(text) {}

  // The next token, or an error with its offset.
  CalcError Next(Token& t) {
    SkipBlanksAndComments();
    t = Token{};
    // Set before anything can fail, because Advance reports this offset when Next returns an
    // error.
    t.offset = pos_;
    // The fresh token is already of kind End, and further calls at the end of the text give End
    // again.
    if (pos_ >= s_.size()) return CalcError::None;
    auto c = static_cast<unsigned char>(s_[pos_]);
    if (c == cc::kProgramOpen || c == cc::kProgramClose || c == '{' || c == '}') {
      t.kind = c == cc::kProgramOpen ? Tok::ProgOpen
               : c == cc::kProgramClose ? Tok::ProgClose
               : c == '{' ? Tok::ListOpen
                          : Tok::ListClose;
      ++pos_;
      return CalcError::None;
    }
    if (c == '"' || c == '\'') {
      // There are no escapes: the next character of the same kind closes the token. A string that
      // contains a double quote needs the counted C$ form.
      size_t end = s_.find(static_cast<char>(c), pos_ + 1);
      if (end == std::string_view::npos) return CalcError::InvalidSyntax;
      t.kind = c == '"' ? Tok::Str : Tok::Quoted;
      t.text = std::string(s_.substr(pos_ + 1, end - pos_ - 1));
      pos_ = end + 1;
      return CalcError::None;
    }
    size_t start = pos_;
    while (pos_ < s_.size() && !IsDelimiter(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    t.text = std::string(s_.substr(start, pos_ - start));
    if (t.text == "#") {
      // "# 255d": the digits are the next word.
      SkipBlanks();
      size_t dstart = pos_;
      while (pos_ < s_.size() && !IsDelimiter(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      // A # followed by a bracket, a quote or the end of the text has no digits.
      if (dstart == pos_) return CalcError::InvalidSyntax;
      t.kind = Tok::Bin;
      t.text = std::string(s_.substr(dstart, pos_ - dstart));
      return CalcError::None;
    }
    // The form without a blank, "#255d", gives the same token as "# 255d".
    if (t.text.size() > 1 && t.text[0] == '#') {
      t.kind = Tok::Bin;
      t.text.erase(0, 1);
      return CalcError::None;
    }
    if (t.text == "C$") return CountedString(t);
    t.kind = Tok::Word;
    return CalcError::None;
  }

 private:
  // "C$ n" then one blank and exactly n characters.
  CalcError CountedString(Token& t) {
    SkipBlanks();
    size_t n = 0;
    size_t digits = 0;
    // Nine digits at most keep n below 1000000000, so the sum cannot overflow; a tenth digit then
    // fails the test for a blank.
    while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9' && digits < 9) {
      n = n * 10 + static_cast<size_t>(s_[pos_] - '0');
      ++pos_;
      ++digits;
    }
    if (digits == 0 || pos_ >= s_.size() || s_[pos_] != ' ') return CalcError::InvalidSyntax;
    ++pos_;
    // Compares with what is left instead of adding n to pos_. In C$ 3 a"b the three characters a"b
    // are taken as they are, quote included.
    if (s_.size() - pos_ < n) return CalcError::InvalidSyntax;
    t.kind = Tok::Str;
    t.text = std::string(s_.substr(pos_, n));
    pos_ += n;
    return CalcError::None;
  }

  void SkipBlanks() {
    while (pos_ < s_.size() && IsBlank(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }

  // A comment runs from @ to the next @ or line end, whichever comes first, or to the end of the
  // text. The loop is needed because blanks and further comments may follow.
  void SkipBlanksAndComments() {
    for (;;) {
      SkipBlanks();
      if (pos_ >= s_.size() || s_[pos_] != '@') return;
      size_t end = s_.find_first_of("@\n", pos_ + 1);
      pos_ = end == std::string_view::npos ? s_.size() : end + 1;
    }
  }

  std::string_view s_;
  size_t pos_ = 0;
};

// Words that open, divide or close a structure; the byte 8D opens the one that binds local names.
// DIR is not here, because it starts an object and ParseObjectAt handles it.
bool IsKeyword(const std::string& w) {
  static const char* const kWords[] = {"IF",    "THEN",  "ELSE",   "END",    "CASE",
                                       "FOR",   "NEXT",  "STEP",   "START",  "WHILE",
                                       "REPEAT", "DO",   "UNTIL",  "IFERR",  "\x8D"};
  return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* k) { return w == k; });
}

// Refusing a leading digit or mark makes a mistyped number such as "12AB" an error instead of a
// name.
bool ValidName(const std::string& w) {
  if (w.empty() || (w[0] >= '0' && w[0] <= '9') || w[0] == '.' || w[0] == ',') return false;
  if (IsKeyword(w) || w == "DIR") return false;
  return std::none_of(w.begin(), w.end(), [](char c) { return c == '#' || c == '@' || c == '$'; });
}

// Recursive-descent parser with one token of lookahead. A parse method starts at tok_ and, on
// success, leaves tok_ at the first token it did not use. When one returns false the error is
// already in result_ and the whole parse is abandoned, so state such as depth_ need not be
// restored on those paths.
class Parser {
 public:
  Parser(std::string_view text, const ParseOptions& opt) : lex_(text), opt_(opt) {}

  ParseResult Fail(CalcError e, size_t offset) {
    // The first error wins. Outer callers can therefore call Fail with a general error and offset
    // 0 and still return the precise one recorded further in.
    if (result_.error == CalcError::None) result_ = {e, offset};
    return result_;
  }

  bool Advance() {
    CalcError e = lex_.Next(tok_);
    if (e != CalcError::None) {
      Fail(e, tok_.offset);
      return false;
    }
    return true;
  }

  // A block ends at one of the keywords in `until` (left as the current
  // token), at "»" or at the end of the text; which one is the caller's
  // business.
  bool ParseBlock(Block& out, std::initializer_list<const char*> until) {
    for (;;) {
      if (tok_.kind == Tok::End || tok_.kind == Tok::ProgClose || tok_.kind == Tok::ListClose) {
        return true;
      }
      if (tok_.kind == Tok::Word && IsKeyword(tok_.text)) {
        // The closing words are tried first. Other keywords go to ParseStructure, which also
        // refuses those that open nothing, such as a stray END.
        for (const char* u : until) {
          if (tok_.text == u) return true;
        }
        if (!ParseStructure(out)) return false;
        continue;
      }
      Node n;
      // False: a directory cannot stand inside a program.
      if (!ParseObjectHere(n.obj, false)) return false;
      out.nodes.push_back(std::move(n));
    }
  }

  // Where a structure that lacks its closing word went wrong: at a bracket
  // or the end of the text, the structure's own first word.
  size_t Culprit(size_t opener) const {
    // In "IF 1 THEN 2" the text just ends, so the IF is reported; in "FOR 3" the 3 is there to
    // point at.
    bool closer = tok_.kind == Tok::End || tok_.kind == Tok::ProgClose || tok_.kind == Tok::ListClose;
    return closer ? opener : tok_.offset;
  }

  // The current token must be `word`; it is consumed.
  bool Expect(const char* word, size_t opener) {
    if (tok_.kind == Tok::Word && tok_.text == word) return Advance();
    Fail(CalcError::InvalidSyntax, Culprit(opener));
    return false;
  }

  bool IsWord(const char* w) const { return tok_.kind == Tok::Word && tok_.text == w; }

  // Nesting beyond what the calculator keeps is refused where it starts.
  bool Deeper(size_t levels) {
    // A plain value takes a level here too, although NestingDepth gives it 0. 150 nested empty
    // lists pass, but a number inside the innermost makes 151 and is refused.
    depth_ += levels;
    if (depth_ <= kMaxObjectDepth) return true;
    Fail(CalcError::InvalidSyntax, tok_.offset);
    return false;
  }

  // A structure nests two levels: its clauses, and what holds them.
  bool ParseStructure(Block& out) {
    // Two levels match BlockDepth, which counts a clause as one and the structure around it as
    // another.
    if (!Deeper(2)) return false;
    bool ok = ParseStructureHere(out);
    depth_ -= 2;
    return ok;
  }

  bool ParseStructureHere(Block& out) {
    Node n;
    // Offset and word are saved now because Advance replaces the current token.
    size_t opener = tok_.offset;
    std::string word = tok_.text;
    if (!Advance()) return false;
    if (word == "IF" || word == "IFERR") {
      n.kind = word == "IF" ? Node::Kind::If : Node::Kind::IfErr;
      // Both parts exist before parsing starts, since ParseBlock fills them through references
      // that a growing vector would invalidate.
      n.parts.resize(2);
      if (!ParseBlock(n.parts[0], {"THEN"}) || !Expect("THEN", opener)) return false;
      if (!ParseBlock(n.parts[1], {"ELSE", "END"})) return false;
      if (IsWord("ELSE")) {
        n.hasElse = true;
        n.parts.emplace_back();
        if (!Advance() || !ParseBlock(n.parts[2], {"END"})) return false;
      }
      if (!Expect("END", opener)) return false;
    } else if (word == "CASE") {
      n.kind = Node::Kind::Case;
      // Each round reads a block up to THEN or END. After THEN it was a condition and its clause
      // follows; at END the CASE is over, and a block that is not empty is the default clause.
      for (;;) {
        Block cond;
        if (!ParseBlock(cond, {"THEN", "END"})) return false;
        if (IsWord("END")) {
          if (!cond.nodes.empty()) {
            // "CASE a THEN b END c END" gives the parts a, b, c. An odd number of parts goes with
            // hasElse, and consumers can tell the default clause by it.
            n.hasElse = true;
            n.parts.push_back(std::move(cond));
          }
          if (!Advance()) return false;
          break;
        }
        Block body;
        if (!Expect("THEN", opener) || !ParseBlock(body, {"END"}) || !Expect("END", opener)) {
          return false;
        }
        n.parts.push_back(std::move(cond));
        n.parts.push_back(std::move(body));
      }
    } else if (word == "FOR" || word == "START") {
      n.kind = word == "FOR" ? Node::Kind::For : Node::Kind::Start;
      if (word == "FOR") {
        if (tok_.kind != Tok::Word || !ValidName(tok_.text)) {
          Fail(CalcError::InvalidSyntax, Culprit(opener));
          return false;
        }
        n.var = tok_.text;
        // The counter is in scope for the body alone: pushed before the body is parsed and popped
        // right after, so later uses of the name are not marked local.
        locals_.push_back(n.var);
        if (!Advance()) return false;
      }
      n.parts.resize(1);
      bool ok = ParseBlock(n.parts[0], {"NEXT", "STEP"});
      if (word == "FOR") locals_.pop_back();
      if (!ok) return false;
      // Must be read before Advance below moves past the closing word.
      n.step = IsWord("STEP");
      if (!IsWord("NEXT") && !IsWord("STEP")) {
        Fail(CalcError::InvalidSyntax, Culprit(opener));
        return false;
      }
      if (!Advance()) return false;
    } else if (word == "WHILE") {
      n.kind = Node::Kind::While;
      n.parts.resize(2);
      // The order of the tests is the order of the text, and || stops at the first part that
      // fails.
      if (!ParseBlock(n.parts[0], {"REPEAT"}) || !Expect("REPEAT", opener) ||
          !ParseBlock(n.parts[1], {"END"}) || !Expect("END", opener)) {
        return false;
      }
    } else if (word == "DO") {
      n.kind = Node::Kind::Do;
      n.parts.resize(2);
      if (!ParseBlock(n.parts[0], {"UNTIL"}) || !Expect("UNTIL", opener) ||
          !ParseBlock(n.parts[1], {"END"}) || !Expect("END", opener)) {
        return false;
      }
    } else if (word == "\x8D") {
      n.kind = Node::Kind::Local;
      // Names are collected up to the first token that is not a word. That token has to open the
      // body, either a program or a quoted expression.
      while (tok_.kind == Tok::Word) {
        if (!ValidName(tok_.text)) {
          Fail(CalcError::InvalidSyntax, tok_.offset);
          return false;
        }
        n.names.push_back(tok_.text);
        if (!Advance()) return false;
      }
      if (n.names.empty() || (tok_.kind != Tok::ProgOpen && tok_.kind != Tok::Quoted)) {
        Fail(CalcError::InvalidSyntax, Culprit(opener));
        return false;
      }
      // Pushed only once the names are complete, and visible through the whole body, including
      // programs nested in it. The resize afterwards drops as many entries as were added here.
      locals_.insert(locals_.end(), n.names.begin(), n.names.end());
      bool ok = ParseObjectHere(n.obj, false);
      locals_.resize(locals_.size() - n.names.size());
      if (!ok) return false;
    } else {
      // Reached by words such as THEN, NEXT or END where no open block expects them.
      Fail(CalcError::InvalidSyntax, opener);
      return false;
    }
    out.nodes.push_back(std::move(n));
    return true;
  }

  // Whether the name is bound at all is enough here, so a name bound twice needs no special care.
  bool IsLocal(const std::string& name) const {
    return std::find(locals_.begin(), locals_.end(), name) != locals_.end();
  }

  // One object starting at the current token; consumes it. In a list
  // structure words are not allowed; a directory only where `dirOk`.
  bool ParseObjectHere(Object& out, bool dirOk) {
    if (!Deeper(1)) return false;
    bool ok = ParseObjectAt(out, dirOk);
    --depth_;
    return ok;
  }

  bool ParseObjectAt(Object& out, bool dirOk) {
    // A copy, because the nested parsing below overwrites tok_ while the offset of the opening
    // token is still needed for errors.
    Token t = tok_;
    switch (t.kind) {
      case Tok::End:
      case Tok::ProgClose:
      case Tok::ListClose:
        Fail(CalcError::InvalidSyntax, t.offset);
        return false;
      case Tok::ProgOpen: {
        auto body = std::make_shared<Block>();
        // With no closing words given, the block can end only at a bracket or the end of the text.
        if (!Advance() || !ParseBlock(*body, {})) return false;
        if (tok_.kind != Tok::ProgClose) {
          // A missing » is reported at the opening «, a wrong bracket at itself.
          Fail(CalcError::InvalidSyntax, tok_.kind == Tok::End ? t.offset : tok_.offset);
          return false;
        }
        out = Object::Program(std::move(body));
        return Advance();
      }
      case Tok::ListOpen: {
        std::vector<Object> items;
        if (!Advance()) return false;
        while (tok_.kind != Tok::ListClose) {
          if (tok_.kind == Tok::End || tok_.kind == Tok::ProgClose ||
              (tok_.kind == Tok::Word && IsKeyword(tok_.text))) {
            Fail(CalcError::InvalidSyntax, tok_.kind == Tok::End ? t.offset : tok_.offset);
            return false;
          }
          Object item;
          if (!ParseObjectHere(item, false)) return false;
          items.push_back(std::move(item));
        }
        out = Object::List(std::move(items));
        return Advance();
      }
      case Tok::Str:
        out = Object::String(t.text);
        return Advance();
      case Tok::Bin: {
        auto v = ParseBinaryDigits(t.text, opt_.binaryBase);
        if (!v) {
          Fail(CalcError::InvalidSyntax, t.offset);
          return false;
        }
        out = Object::Binary(*v);
        return Advance();
      }
      case Tok::Quoted: {
        // The names in scope go along, since the text between the quotes is parsed apart from this
        // token stream.
        AlgebraicParse ap = ParseAlgebraic(t.text, opt_.fractionMark, locals_);
        // The expression's own depth adds to that of what holds it.
        if (ap.error == CalcError::None && depth_ - 1 + NestingDepth(ap.object) > kMaxObjectDepth) {
          ap.error = CalcError::InvalidSyntax;
        }
        if (ap.error != CalcError::None) {
          Fail(ap.error, t.offset);
          return false;
        }
        out = std::move(ap.object);
        return Advance();
      }
      case Tok::Word:
        break;
    }
    // From here the order decides what a word means: directory, then number, then command, and a
    // name only if none of these match.
    if (t.text == "DIR" && dirOk) return ParseDirectory(out);
    if (auto v = ParseReal(t.text, opt_.fractionMark)) {
      out = Object::Real(*v);
      return Advance();
    }
    int cmd = FindCommand(t.text);
    if (cmd >= 0) {
      out = Object::Command(cmd, t.text);
      return Advance();
    }
    if (!ValidName(t.text)) {
      Fail(CalcError::InvalidSyntax, t.offset);
      return false;
    }
    // Not quoted, so running the program evaluates the name instead of pushing it.
    out = Object::Name(t.text, false, IsLocal(t.text));
    return Advance();
  }

  // "DIR name object ... END".
  bool ParseDirectory(Object& out) {
    size_t opener = tok_.offset;
    auto dir = std::make_shared<Directory>();
    if (!Advance()) return false;
    while (!IsWord("END")) {
      // Only variable names are stored (too long a word is none), so that
      // the directory goes through an image and a memory file.
      if (tok_.kind != Tok::Word || !ValidName(tok_.text) || FindCommand(tok_.text) >= 0 ||
          !IsVariableName(tok_.text)) {
        // At the end of the text the DIR is reported as unclosed, otherwise the word that cannot
        // be a name.
        Fail(CalcError::InvalidSyntax, tok_.kind == Tok::End ? opener : tok_.offset);
        return false;
      }
      std::string name = tok_.text;
      // A repeated name is an error, not a replacement.
      if (dir->Find(name)) {
        Fail(CalcError::InvalidSyntax, tok_.offset);
        return false;
      }
      Object value;
      // True: directories may nest, and this is the one place inside an object where they can.
      if (!Advance() || !ParseObjectHere(value, true)) return false;
      // Appended, so the first variable in the text is also first in the directory, the place of
      // the newest. Put would reverse the order.
      dir->vars.emplace_back(std::move(name), std::move(value));
    }
    out = Object::Dir(std::move(dir));
    return Advance();
  }

  Lexer lex_;
  ParseOptions opt_;
  Token tok_;
  ParseResult result_;
  // Names bound by the enclosing FOR and local structures, used as a stack with the innermost
  // last.
  std::vector<std::string> locals_;
  // Levels open at the current token, kept at or below kMaxObjectDepth by Deeper.
  size_t depth_ = 0;
};

}  // namespace

ParseResult ParseCommandLine(std::string_view text, const ParseOptions& opt, Block& out) {
  Parser p(text, opt);
  // Nodes are added as they are parsed, so after an error out holds those completed before it.
  // Empty text gives an empty block and no error.
  out = Block{};
  if (!p.Advance()) return p.Fail(CalcError::InvalidSyntax, 0);
  if (!p.ParseBlock(out, {})) return p.Fail(CalcError::InvalidSyntax, 0);
  // ParseBlock also stops at a closing bracket; at the top level nothing was opened, so that is an
  // error.
  if (p.tok_.kind != Tok::End) return p.Fail(CalcError::InvalidSyntax, p.tok_.offset);
  return {};
}

ParseResult ParseOneObject(std::string_view text, const ParseOptions& opt, Object& out) {
  Parser p(text, opt);
  if (!p.Advance()) return p.Fail(CalcError::InvalidSyntax, 0);
  // ParseObjectAt looks a word up among the commands before ValidName gets to refuse keywords, so
  // structure words are turned away here.
  if (p.tok_.kind == Tok::Word && IsKeyword(p.tok_.text)) {
    return p.Fail(CalcError::InvalidSyntax, p.tok_.offset);
  }
  if (!p.ParseObjectHere(out, true)) return p.Fail(CalcError::InvalidSyntax, 0);
  // Exactly one object is allowed: "1 2" fails at the 2.
  if (p.tok_.kind != Tok::End) return p.Fail(CalcError::InvalidSyntax, p.tok_.offset);
  return {};
}

// Returns a view into the given text, starting after the header line, or the text itself when
// there is no header. "%%VX: T(3)A(R)F(,);" sets transio 3, angle R and a comma as fraction mark;
// a setting that is absent or out of range leaves its field as it was.
std::string_view SplitTransferHeader(std::string_view text, TransferHeader& header) {
  if (text.substr(0, 5) != "%%VX:") return text;
  header.present = true;
  size_t eol = text.find('\n');
  std::string_view line = text.substr(0, eol);
  auto field = [&](char key) -> std::string_view {
    // Looks for the key, a bracket, one character and a bracket; i + 3 keeps the last of them
    // inside the line.
    for (size_t i = 0; i + 3 < line.size(); ++i) {
      if (line[i] == key && line[i + 1] == '(' && line[i + 3] == ')') return line.substr(i + 2, 1);
    }
    return {};
  };
  std::string_view t = field('T');
  if (!t.empty() && t[0] >= '0' && t[0] <= '3') header.transio = t[0] - '0';
  std::string_view a = field('A');
  if (!a.empty() && (a[0] == 'D' || a[0] == 'R' || a[0] == 'G')) header.angle = a[0];
  std::string_view f = field('F');
  if (!f.empty() && (f[0] == '.' || f[0] == ',')) header.fractionMark = f[0];
  return eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
}

std::string SyntaxErrorMessage(std::string_view text, size_t offset) {
  // The clamp matters because substr throws when the start lies beyond the end of the text.
  offset = std::min(offset, text.size());
  size_t eol = text.find_first_of("\r\n", offset);
  std::string msg = "Invalid Syntax\n";
  msg += static_cast<char>(cc::kSyntaxMark);
  // Shows the text from the error to the end of its line: for "1 }" with offset 2 that is "}".
  msg += text.substr(offset, eol == std::string_view::npos ? std::string_view::npos : eol - offset);
  return msg;
}

bool IsVariableName(const std::string& name) {
  if (name.empty() || name.size() > 127) return false;
  Object o;
  // Runs the real parser, so numbers, commands, keywords and bracketed text are refused by the
  // same rules as typed input.
  ParseResult r = ParseOneObject(name, ParseOptions{}, o);
  // The text must match in full: " A" parses to the name A but is not itself a variable name.
  return r.error == CalcError::None && o.type == ObjType::Name && o.text == name;
}

}  // namespace jov::sim
