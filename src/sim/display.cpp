/*
 * Turns objects into text by walking them recursively and appending words to one string. Obj
 * chooses the form by type, and lists, programs and directories call back into it for what they
 * hold. Words go through Word, which sets the blanks and, in layout mode, wraps and indents; the
 * one-line form takes the same path with the line breaks and indents switched off. The column and
 * the empty-line flag must keep step with the output, so text is added through Put and lines are
 * ended through NewLine. A Writer serves one object, since Take moves the text out.
 */
#include "sim/display.h"

#include "sim/algebraic.h"
#include "sim/charset.h"
#include "sim/number_text.h"

namespace jov::sim {
namespace {

// The last column a line may reach when another word is added. A single word longer than this is
// not split.
constexpr size_t kLayoutWidth = 76;

// A name in quotes reads back as an algebraic: a name that is not one
// (a variable received as "%%VX" or "A+B") on its own shows bare, which
// reads back as that name.
bool Quotable(const std::string& name) {
  AlgebraicParse p = ParseAlgebraic(name, '.', {});
  return p.error == CalcError::None && p.object.type == ObjType::Name && p.object.text == name;
}

std::string NameText(const Object& o, bool inProgram) {
  // Inside a program or list the quotes are part of the meaning, so the object's own flag decides.
  // Elsewhere they are added whenever the quoted form would read back as the same name.
  if (inProgram ? !o.quoted : !Quotable(o.text)) return o.text;
  return "'" + o.text + "'";
}

// A string holding a double quote shows between quotes all the same, as
// on the calculator; the readable layout, which must read back, writes it
// as a counted string instead.
std::string StringText(const std::string& text, bool layout) {
  if (!layout || text.find('"') == std::string::npos) return "\"" + text + "\"";
  // The count is the size in bytes and exactly one blank follows it, so the text itself needs no
  // escape: a"b becomes C$ 3 a"b.
  return "C$ " + std::to_string(text.size()) + " " + text;
}

// Writes words with blanks between them; in layout mode it also breaks
// lines and indents.
class Writer {
 public:
  Writer(const DisplayOptions& opt, bool layout) : opt_(opt), layout_(layout) {}

  void Word(const std::string& w) {
    // The 1 is the blank that would go before the word: at column 70 a word of 5 ends at 76 and
    // stays, one of 6 would reach 77 and starts a new line.
    if (layout_ && !lineEmpty_ && column_ + 1 + w.size() > kLayoutWidth) NewLine();
    if (!lineEmpty_) Put(" ");
    // The indent is written with the first word of a line and not at the line break, so an Indent
    // call between the two still takes effect.
    if (lineEmpty_ && layout_) Put(std::string(indent_, ' '));
    Put(w);
    lineEmpty_ = false;
  }

  // A structure word on a line of its own (one-line form: just a word).
  void LineWord(const std::string& w) {
    if (layout_ && !lineEmpty_) NewLine();
    Word(w);
    if (layout_) NewLine();
  }

  void Indent(int delta) {
    // The sum is made in signed numbers because delta can be negative. Callers pair each +2 with a
    // -2, which keeps the indent from going below zero.
    if (layout_) indent_ = static_cast<size_t>(static_cast<int>(indent_) + delta);
  }

  void NewLine() {
    // An empty line is never ended again, so callers can ask for a break without checking and no
    // blank lines appear.
    if (lineEmpty_) return;
    out_ += '\n';
    column_ = 0;
    lineEmpty_ = true;
  }

  void Obj(const Object& o, bool inProgram) {
    switch (o.type) {
      case ObjType::Real: Word(FormatReal(o.real, opt_.fractionMark)); return;
      case ObjType::Binary: Word(FormatBinary(o.bin, opt_.binaryBase)); return;
      case ObjType::String: Word(StringText(o.text, layout_)); return;
      case ObjType::Name: Word(NameText(o, inProgram)); return;
      case ObjType::Command: Word(o.text); return;
      case ObjType::Algebraic: Word("'" + FormatExpr(*o.expr, opt_.fractionMark) + "'"); return;
      case ObjType::List: List(o); return;
      case ObjType::Program: Program(*o.program); return;
      case ObjType::Directory: Dir(o); return;
    }
  }

  std::string Take() {
    if (!out_.empty() && out_.back() != '\n' && layout_) out_ += '\n';
    return std::move(out_);
  }

 private:
  void Put(const std::string& s) {
    out_ += s;
    size_t nl = s.rfind('\n');
    // A string can hold line ends of its own, so the column counts from the last one: after "ab",
    // LF, "cd" it is 5 - 2 - 1 = 2.
    column_ = nl == std::string::npos ? column_ + s.size() : s.size() - nl - 1;
  }

  void List(const Object& o) {
    Word("{");
    // Elements are written as in a program, so a name in a list shows quotes only if it was stored
    // quoted.
    for (const auto& e : o.Items()) Obj(e, true);
    Word("}");
  }

  void Program(const Block& b) {
    std::string open(1, static_cast<char>(cc::kProgramOpen));
    std::string close(1, static_cast<char>(cc::kProgramClose));
    if (!layout_) {
      Word(open);
      Body(b);
      Word(close);
      return;
    }
    LineWord(open);
    Indent(2);
    Body(b);
    Indent(-2);
    LineWord(close);
  }

  void Part(const Block& b) {
    Indent(2);
    Body(b);
    Indent(-2);
  }

  void Body(const Block& b) {
    for (const Node& n : b.nodes) NodeText(n);
  }

  void NodeText(const Node& n) {
    switch (n.kind) {
      case Node::Kind::Object: Obj(n.obj, true); return;
      case Node::Kind::If:
      case Node::Kind::IfErr:
        LineWord(n.kind == Node::Kind::If ? "IF" : "IFERR");
        // The parts are in source order: 0 is the condition, 1 the THEN branch and 2 the ELSE
        // branch, which is read only when hasElse is set.
        Part(n.parts[0]);
        LineWord("THEN");
        Part(n.parts[1]);
        if (n.hasElse) {
          LineWord("ELSE");
          Part(n.parts[2]);
        }
        LineWord("END");
        return;
      case Node::Kind::Case: {
        LineWord("CASE");
        Indent(2);
        // Tests and their branches alternate in parts, and a default branch comes last. With 5
        // parts the division gives 2 pairs, and parts.back() is the default.
        size_t pairs = n.parts.size() / 2;
        for (size_t i = 0; i < pairs; ++i) {
          Body(n.parts[2 * i]);
          LineWord("THEN");
          Part(n.parts[2 * i + 1]);
          LineWord("END");
        }
        if (n.hasElse) Body(n.parts.back());
        Indent(-2);
        LineWord("END");
        return;
      }
      case Node::Kind::For:
      case Node::Kind::Start:
        if (n.kind == Node::Kind::For) {
          // LineWord would break the line after FOR; these steps keep the loop variable on the
          // same line.
          if (layout_ && !lineEmpty_) NewLine();
          Word("FOR");
          Word(n.var);
          if (layout_) NewLine();
        } else {
          LineWord("START");
        }
        Part(n.parts[0]);
        LineWord(n.step ? "STEP" : "NEXT");
        return;
      case Node::Kind::While:
        LineWord("WHILE");
        Part(n.parts[0]);
        LineWord("REPEAT");
        Part(n.parts[1]);
        LineWord("END");
        return;
      case Node::Kind::Do:
        LineWord("DO");
        Part(n.parts[0]);
        LineWord("UNTIL");
        Part(n.parts[1]);
        LineWord("END");
        return;
      case Node::Kind::Local:
        if (layout_ && !lineEmpty_) NewLine();
        Word(std::string(1, static_cast<char>(cc::kArrow)));
        for (const auto& name : n.names) Word(name);
        if (layout_ && n.obj.type == ObjType::Program) NewLine();
        // A number as the body was written as an algebraic ('5'): bare,
        // it would read as one more local name's place.
        if (n.obj.type == ObjType::Real) {
          Word("'" + FormatReal(n.obj.real, opt_.fractionMark) + "'");
        } else {
          Obj(n.obj, true);
        }
        return;
    }
  }

  void Dir(const Object& o) {
    LineWord("DIR");
    Indent(2);
    for (const auto& [name, value] : o.dir->vars) {
      // A simple value leaves its line open, so the next variable has to end it here.
      if (layout_) NewLine();
      Word(name);
      // A directory or program starts below its name, two columns deeper; other values follow the
      // name on the same line.
      if (layout_ && (value.type == ObjType::Directory || value.type == ObjType::Program)) {
        NewLine();
        Indent(2);
        Obj(value, false);
        Indent(-2);
      } else {
        Obj(value, false);
      }
    }
    Indent(-2);
    LineWord("END");
  }

  // Held by reference, so the options must outlive the Writer. Both functions below use it within
  // a single call.
  const DisplayOptions& opt_;
  bool layout_;
  std::string out_;
  size_t indent_ = 0;
  size_t column_ = 0;
  bool lineEmpty_ = true;
};

}  // namespace

std::string DisplayObject(const Object& o, const DisplayOptions& opt) {
  Writer w(opt, false);
  w.Obj(o, false);
  return w.Take();
}

std::string LayoutObject(const Object& o, const DisplayOptions& opt) {
  Writer w(opt, true);
  w.Obj(o, false);
  return w.Take();
}

}  // namespace jov::sim
