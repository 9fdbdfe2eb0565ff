#include "model/text_input.h"

#include <cstdio>

#include "model/line_tokenizer.h"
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
// (nothing taken) for any other line; the tokens then go one by one
// through the rules that plain lines never meet (tabs, calculator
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
  // token by token.
  if (out.size() + 1 >= maxLength) return false;
  in.Skip(taken);
  FinishLine(out, options, maxLength);
  return true;
}

// Builds the line from its tokens: the blanks of a tab, the rules for what
// follows a lone backslash, and the cut of a line that does not fit.
class LineFitter {
 public:
  LineFitter(std::string& line, const TextLineOptions& options, size_t maxLength, LineTokenizer& tokens)
      : line_(line),
        options_(options),
        maxLength_(maxLength),
        tabStops_(options.tabStops < 1 ? 1 : static_cast<size_t>(options.tabStops)),
        tokens_(tokens) {}

  // How many plain characters may come as one run: they fit and need no
  // look at the line.
  size_t RunLimit() const {
    if (NearLone() || line_.size() + 1 >= maxLength_) return 1;
    return maxLength_ - 1 - line_.size();
  }

  // Adds the token's text; false when the line is cut before it instead
  // (the line then ends with "\" and the token is back in the input).
  bool Add(const LineToken& token) {
    const std::string_view text = TextOf(token);
    if (line_.size() + text.size() >= maxLength_ && !MakeRoom(text)) {
      Cut(token);
      return false;
    }
    loneBackslash_ = text == "\\";
    if (loneBackslash_) lone_ = line_.size();
    line_.append(text);
    return true;
  }

 private:
  // The three characters after a lone backslash could join it into an
  // escape; they are looked at one by one.
  bool NearLone() const { return lone_ < line_.size() && line_.size() - lone_ < 4 && line_[lone_] == '\\'; }

  std::string_view TextOf(const LineToken& token) {
    switch (token.kind) {
      case LineToken::Kind::Tab: {
        size_t n = tabStops_ - line_.size() % tabStops_;
        // A tab wider than a whole line would be cut for ever.
        if (line_.empty() && n >= maxLength_) n = maxLength_ - 1;
        blanks_.assign(n, ' ');
        return blanks_;
      }
      case LineToken::Kind::Escape:
        return KeptApart(token.text, token.raw);
      case LineToken::Kind::Plain:
        if (!NearLone()) return token.text;
        std::snprintf(decimal_.data(), decimal_.size(), "\\%03d", static_cast<unsigned char>(token.text[0]));
        return KeptApart(token.text, std::string_view(decimal_.data(), 4));
      default:
        return token.text;
    }
  }

  // A character or an escape read as the plain character it stands for
  // ("\053" as "5") could join the lone backslash just before it into
  // another escape ("\05" then "\053" would read back as "\055"). It then
  // goes as `written`, its own escape, which reads back the same.
  std::string_view KeptApart(std::string_view text, std::string_view written) const {
    if (!NearLone() || text.empty() || text[0] == '\\') return text;
    std::string joined = line_.substr(lone_);
    joined.append(text);
    const size_t before = line_.size() - lone_;
    return static_cast<size_t>(CanonicalizeEscape(joined, options_.chars).consumed) > before ? written : text;
  }

  // True when `text`, which reaches the maximum length, fits after all:
  // the padding of the comment makes room, or `text` ends the line and
  // fills it exactly.
  bool MakeRoom(std::string_view text) {
    if (options_.align) CollapsePadding(line_, options_.commentAlign);
    if (line_.size() + text.size() < maxLength_) return true;
    return line_.size() + text.size() <= maxLength_ && tokens_.LineEndsNext();
  }

  // A lone backslash before the cut mark would read back as "\\": it goes
  // to the continuation too.
  void Cut(const LineToken& token) {
    tokens_.PutBack(token);
    if (loneBackslash_) {
      line_.pop_back();
      tokens_.PutBack('\\');
    }
    line_ += '\\';
    if (options_.align && HasComment(line_)) AlignComment(line_, static_cast<int>(maxLength_), options_.commentAlign);
  }

  std::string& line_;
  const TextLineOptions& options_;
  const size_t maxLength_;
  const size_t tabStops_;
  LineTokenizer& tokens_;
  bool loneBackslash_ = false;       // the last text added is a single "\"
  size_t lone_ = std::string::npos;  // where the last lone backslash stands
  std::string blanks_;
  std::array<char, 5> decimal_{};
};

}  // namespace

ErrorCode ReadTextLine(Messages& messages, std::string_view path, TextInput& in, std::string& out,
                       const TextLineOptions& options, bool& continued) {
  continued = false;
  const size_t maxLength = options.maxLength < 2 ? 2 : options.maxLength;
  if (ReadPlainLine(in, out, options, maxLength)) return kOk;
  out.clear();
  LineTokenizer tokens(in, options);
  LineFitter fitter(out, options, maxLength, tokens);
  for (;;) {
    const LineToken token = tokens.Next(fitter.RunLimit());
    if (token.kind == LineToken::Kind::LineEnd) break;
    if (!fitter.Add(token)) {
      continued = true;
      return kOk;
    }
  }
  if (in.ReadError()) {
    (void)in.Close();  // the read error is the one reported
    return messages.FormatMessageString(msg::kCannotReadFile, path);
  }
  FinishLine(out, options, maxLength);
  return kOk;
}

}  // namespace jov
