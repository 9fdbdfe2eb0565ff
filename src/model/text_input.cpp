#include "model/text_input.h"

#include <cstdio>

#include "translate/comments.h"
#include "translate/plain_run.h"

namespace jov {

using platform::DosStatus;

DosStatus TextInput::Open(const platform::FileSystem& fs, std::string_view dosPath) {
  depth_ = 0;
  pos_ = len_ = 0;
  ended_ = readError_ = false;
  fromFile_ = true;
  data_ = nullptr;
  return file_.Open(fs, dosPath, platform::DosFile::Mode::Read);
}

void TextInput::OpenBytes(std::string_view bytes) {
  depth_ = 0;
  fromFile_ = false;
  data_ = bytes.data();
  pos_ = 0;
  len_ = bytes.size();
  ended_ = readError_ = false;
}

DosStatus TextInput::Close() {
  depth_ = 0;
  ended_ = true;
  pos_ = len_ = 0;
  buffer_.clear();
  buffer_.shrink_to_fit();
  if (!fromFile_ || !file_.IsOpen()) return DosStatus::Ok;
  return file_.Close();
}

bool TextInput::Refill() {
  if (!fromFile_ || !file_.IsOpen()) return false;
  if (buffer_.size() != kChunk) buffer_.resize(kChunk);
  size_t got = 0;
  if (platform::Failed(file_.Read(buffer_.data(), buffer_.size(), got))) {
    readError_ = true;
    return false;
  }
  data_ = buffer_.data();
  pos_ = 0;
  len_ = got;
  return got > 0;
}

int TextInput::RawGet() {
  if (pos_ >= len_ && !Refill()) return kEnd;
  return static_cast<unsigned char>(data_[pos_++]);
}

int TextInput::GetSlow() {
  if (ended_) return kEnd;
  int c = RawGet();
  if (c == kEnd || c == kCtrlZ) {
    // Nothing after Ctrl+Z is read, not even by the quick path of Get.
    ended_ = true;
    pos_ = len_ = 0;
    return kEnd;
  }
  if (c != '\r') return c;
  // CR LF is one line end; a lone CR is an ordinary character.
  int next = RawGet();
  if (next == '\n') return '\n';
  if (next != kEnd) {
    --pos_;  // RawGet took it from the current buffer
  }
  return c;
}

size_t TextInput::AppendPlainRun(std::string& out, size_t limit, bool stopAtAt) {
  if (depth_ > 0 || ended_) return 0;
  const size_t available = len_ - pos_;
  size_t n = PlainRunLength(std::string_view(data_ + pos_, limit < available ? limit : available), stopAtAt);
  out.append(data_ + pos_, n);
  pos_ += n;
  return n;
}

ConvertedPiece TextInput::Canonicalize(std::string_view escape, const CharOptions& options) {
  if (options.directChars != memoOptions_.directChars || options.convertSpecialChars != memoOptions_.convertSpecialChars) {
    memo_ = {};
    memoOptions_ = options;
  }
  uint32_t key = static_cast<uint32_t>(escape.size()) << 24;
  for (size_t i = 1; i < escape.size(); ++i) key |= static_cast<uint32_t>(static_cast<unsigned char>(escape[i])) << (8 * (3 - i));
  Memo& memo = memo_[(key ^ (key >> 7) ^ (key >> 15)) & (memo_.size() - 1)];
  if (memo.key != key) {
    memo.key = key;
    memo.piece = CanonicalizeEscape(escape, options);
  }
  return memo.piece;
}

bool TextInput::Unget(int c) {
  if (c == kEnd) return true;
  if (depth_ >= kPushBackDepth) return false;
  stack_[depth_++] = c;
  return true;
}

bool TextInput::AtEnd() { return Peek() == kEnd; }

namespace {


// One character of the file as PC text, and the raw characters it took.
struct Piece {
  TextPiece text;
  std::array<int, 4> raw{};
  int rawCount = 0;
  bool tab = false;
};

// A character whose text for the calculator is an escape: a lone
// backslash before it would join that escape once written.
bool BecomesEscape(int c, bool escape) {
  return (c >= 0 && c < 32 && c != '\t' && c != '\n') || c >= 127 || (escape && c == '@');
}

// An escape read as the plain character it stands for ("\053" as "5") could
// join a lone backslash just before it into another escape ("\05" then
// "\053" would read back as "\055"). It then stays as written, which reads
// back the same. `lone` is where the last lone backslash of `line` stands.
std::string_view KeptApart(const std::string& line, size_t lone, std::string_view converted, std::string_view raw,
                           const CharOptions& chars) {
  if (lone >= line.size() || line.size() - lone >= 4 || line[lone] != '\\' || converted.empty() ||
      converted[0] == '\\') {
    return converted;
  }
  std::string joined = line.substr(lone);
  joined.append(converted);
  size_t before = line.size() - lone;
  return static_cast<size_t>(CanonicalizeEscape(joined, chars).consumed) > before ? raw : converted;
}

// Only a line with an "@" can have a comment to place.
bool HasComment(const std::string& line) { return line.find('@') != std::string::npos; }

// Makes room in a full line by removing the blanks before its trailing
// comment. A lone backslash left right before the "@" would turn into the
// escape of "@" when the line is read again, so one blank stays there.
void CollapsePadding(std::string& line, int commentAlign) {
  if (!HasComment(line)) return;
  size_t before = line.size();
  CollapseCommentPadding(line, 0, false, commentAlign);
  if (line.size() == before) return;
  int at = TrailingCommentPos(line);
  if (at > 0 && line[static_cast<size_t>(at) - 1] == '\\') line.insert(static_cast<size_t>(at), 1, ' ');
}

// Trailing blanks go. The file's other white space never reaches a line
// as itself (a tab becomes blanks, the rest escapes), so a control code in
// the line is a calculator character shown directly (/F) and stays.
void TrimTrailingBlanks(std::string& line) {
  size_t n = line.size();
  while (n > 0 && line[n - 1] == ' ') --n;
  line.resize(n);
}

// What every line gets at its end.
void FinishLine(std::string& line, const TextLineOptions& options, size_t maxLength) {
  TrimTrailingBlanks(line);
  if (options.align && HasComment(line)) AlignComment(line, static_cast<int>(maxLength), options.commentAlign);
}

// Most lines are printable ASCII and fit: each escape is canonicalised and
// the rest goes as it stands, in one pass over the input buffer. False
// (nothing taken) for any other line; the character-by-character reader
// then applies the rules that plain lines never meet (tabs, calculator
// characters, the leading "/" and "@" of the escape flag, cutting).
bool ReadPlainLine(TextInput& in, std::string& out, const TextLineOptions& options, size_t maxLength) {
  if (options.escape || options.protectLeadingSlash) return false;
  const std::string_view rest = in.Buffered();
  out.clear();
  size_t i = 0;
  for (;;) {
    const size_t run = PlainRunLength(rest.substr(i), false);
    out.append(rest.substr(i, run));
    i += run;
    if (i == rest.size() || rest[i] != '\\') break;
    // No escape takes a control character: the line's end is never part
    // of one.
    ConvertedPiece converted = in.Canonicalize(rest.substr(i, 4), options.chars);
    // What follows a lone backslash needs the careful reader.
    if (converted.piece.View() == "\\") return false;
    out.append(converted.piece.View());
    i += static_cast<size_t>(converted.consumed < 1 ? 1 : converted.consumed);
  }
  // A CR belongs to the line's end only right before its LF.
  size_t taken = 0;
  if (i < rest.size() && rest[i] == '\n') {
    taken = i + 1;
  } else if (i + 1 < rest.size() && rest[i] == '\r' && rest[i + 1] == '\n') {
    taken = i + 2;
  } else {
    return false;
  }
  // Short of the length where a line is cut, the line reads the same as
  // one character at a time.
  if (out.size() + 1 >= maxLength) return false;
  in.Skip(taken);
  FinishLine(out, options, maxLength);
  return true;
}

}  // namespace

ErrorCode ReadTextLine(Messages& messages, std::string_view path, TextInput& in, std::string& out,
                       const TextLineOptions& options, bool& continued) {
  continued = false;
  const size_t maxLength = options.maxLength < 2 ? 2 : options.maxLength;
  if (ReadPlainLine(in, out, options, maxLength)) return kOk;
  out.clear();
  const size_t tabStops = options.tabStops < 1 ? 1 : static_cast<size_t>(options.tabStops);
  std::string blanks;  // the piece of a tab
  bool first = true;
  bool loneBackslash = false;  // the last piece added is a single "\"
  size_t lone = std::string::npos;  // where the last lone backslash stands
  const bool slashRule = options.escape || options.protectLeadingSlash;
  for (;;) {
    // The three characters after a lone backslash are looked at one by one.
    const bool nearLone = lone < out.size() && out.size() - lone < 4 && out[lone] == '\\';
    if (!nearLone && (!first || !slashRule) && out.size() + 1 < maxLength &&
        in.AppendPlainRun(out, maxLength - 1 - out.size(), options.escape) > 0) {
      first = false;
      loneBackslash = false;
    }
    int c = in.Get();
    if (c == TextInput::kEnd || c == '\n') {
      if (in.ReadError()) {
        (void)in.Close();  // the read error is the one reported
        return messages.FormatMessageString(msg::kCannotReadFile, path);
      }
      FinishLine(out, options, maxLength);
      return kOk;
    }
    bool wasFirst = first;
    first = false;
    // Plain printable characters stand for themselves.
    if (!nearLone && c >= 32 && c < 127 && c != '\\' && !(options.escape && c == '@') &&
        !(c == '/' && wasFirst && (options.escape || options.protectLeadingSlash))) {
      if (out.size() + 1 < maxLength) {
        out += static_cast<char>(c);
        loneBackslash = false;
        continue;
      }
    }
    Piece piece;
    char escape[5] = {'\\', 0, 0, 0, 0};  // the raw text of an escape, for as long as `text` may show it
    piece.raw[0] = c;
    piece.rawCount = 1;
    std::string_view text;
    if (c == '\t' && !options.escape) {
      size_t n = tabStops - out.size() % tabStops;
      // A tab wider than a whole line would be cut for ever.
      if (out.empty() && n >= maxLength) n = maxLength - 1;
      blanks.assign(n, ' ');
      text = blanks;
      piece.tab = true;
    } else if (c == '@' && options.escape) {
      text = "\\064";
    } else if (c == '/' && wasFirst && (options.escape || options.protectLeadingSlash)) {
      text = "\\047";
    } else if (c == '\\') {
      int got = 1;
      while (got < 4) {
        int d = in.Get();
        if (d == TextInput::kEnd) break;
        if (d == '\n') {
          in.Unget(d);
          break;
        }
        escape[got++] = static_cast<char>(d);
      }
      ConvertedPiece converted = in.Canonicalize(std::string_view(escape, static_cast<size_t>(got)), options.chars);
      int consumed = converted.consumed < 1 ? 1 : converted.consumed;
      for (int i = got - 1; i >= consumed; --i) in.Unget(static_cast<unsigned char>(escape[i]));
      for (int i = 1; i < consumed; ++i) piece.raw[static_cast<size_t>(i)] = static_cast<unsigned char>(escape[i]);
      piece.rawCount = consumed;
      piece.text = converted.piece;
      text = KeptApart(out, lone, piece.text.View(), std::string_view(escape, static_cast<size_t>(consumed)),
                       options.chars);
      if (text == "\\") {
        int next = in.Get();
        in.Unget(next);
        if (BecomesEscape(next, options.escape)) text = "\\092";
      }
    } else {
      piece.text = CalcCharToText(static_cast<uint8_t>(c), options.chars);
      text = piece.text.View();
      if (nearLone && c >= 32 && c < 127) {
        // A plain character that would make an escape of the lone
        // backslash before it is written as its own escape.
        std::snprintf(escape, sizeof escape, "\\%03d", c);
        text = KeptApart(out, lone, text, escape, options.chars);
      }
    }

    if (out.size() + text.size() >= maxLength) {
      if (options.align) CollapsePadding(out, options.commentAlign);
      if (out.size() + text.size() >= maxLength) {
        int next = in.Get();
        in.Unget(next);
        bool lineEnds = next == TextInput::kEnd || next == '\n';
        if (!(lineEnds && out.size() + text.size() <= maxLength)) {
          for (int i = piece.rawCount - 1; i >= 0; --i) in.Unget(piece.raw[static_cast<size_t>(i)]);
          // A lone backslash before the cut mark would read back as "\\":
          // it goes to the continuation instead.
          if (loneBackslash) {
            out.pop_back();
            in.Unget('\\');
          }
          out += '\\';
          continued = true;
          if (options.align && HasComment(out)) {
            AlignComment(out, static_cast<int>(maxLength), options.commentAlign);
          }
          return kOk;
        }
      }
    }
    loneBackslash = text == "\\";
    if (loneBackslash) lone = out.size();
    out.append(text);
  }
}

}  // namespace jov
