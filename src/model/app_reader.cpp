/*
 * Turns the lines of an application file into an Application. A loop classifies one line at a time
 * and leaves its content in value_; the handler for that kind then checks it and changes the
 * application. Text and links go to the current variable, which a /Var line sets or which is
 * created under a default name when needed. A text line cut by the length limit arrives in parts,
 * and cut_ carries that state to the next read. The application is built apart and reaches the
 * caller only after the input has closed without failure.
 */
#include "model/app_reader.h"

#include <array>

#include "config/settings.h"
#include "model/text_input.h"
#include "translate/line_text.h"
#include "translate/text_translate.h"

namespace jov {

namespace {

enum class LineKind { End, Comment, Angle, FractionMark, InstallDir, AutoExec, Var, Link, Invalid, Text };

struct Directive {
  std::string_view name;
  LineKind kind;
  // When false, a blank value makes the line Invalid. FractionMark relies on this: it takes the
  // first character of the value without testing for an empty one.
  bool emptyAllowed;
};

// Tried in this order; a word matches when it begins with the name.
constexpr std::array<Directive, 7> kDirectives = {{
    {"/", LineKind::Comment, true},
    {"Angle", LineKind::Angle, false},
    {"FractionMark", LineKind::FractionMark, false},
    {"InstallDir", LineKind::InstallDir, true},
    {"AutoExec", LineKind::AutoExec, true},
    {"Var", LineKind::Var, false},
    {"Link", LineKind::Link, false},
}};

struct ModeWord {
  std::string_view word;
  int16_t mode;
};
constexpr std::array<ModeWord, 3> kAngleWords = {{
    {"Degrees", kAngleDegrees},
    {"Radians", kAngleRadians},
    {"Grads", kAngleGrads},
}};

// Counted without the leading slash: 161 characters pass, the next one fails the line.
constexpr size_t kMaxDirectiveWord = 161;
// Room for the longest value the writer produces: 80 characters of a path
// or command, each written as an escape of up to four.
constexpr size_t kMaxDirectiveValue = 4 * kMaxPathLength;
constexpr std::string_view kHeaderMark = "%%VX:";

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Folds ASCII letters only; a text shorter than the prefix does not match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (LowerAscii(text[i]) != LowerAscii(prefix[i])) return false;
  }
  return true;
}

bool IsWhite(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A text made up wholly of trimmed characters ends with from equal to to and becomes empty. The
// predicate gets unsigned values, so bytes above 127 do not turn negative.
template <typename Trimmed>
void TrimEnds(std::string& text, Trimmed trimmed) {
  size_t from = 0;
  size_t to = text.size();
  while (to > from && trimmed(static_cast<unsigned char>(text[to - 1]))) --to;
  while (from < to && trimmed(static_cast<unsigned char>(text[from]))) ++from;
  text = text.substr(from, to - from);
}

// The word comes without its first slash, so a "//" comment arrives as a word starting with "/". A
// prefix is enough: "Variable" is taken as Var. Null means an unknown directive.
const Directive* Classify(std::string_view word) {
  for (const Directive& d : kDirectives) {
    if (StartsWithNoCase(word, d.name)) return &d;
  }
  return nullptr;
}

class AppReader {
 public:
  // `naming` may be `app` itself; default names are then chosen against the variables read so far.
  AppReader(const FileContext& context, std::string_view path, TextInput& in, Application& app,
            const Application& naming)
      : messages_(context.messages), path_(path), in_(in), app_(app), naming_(naming), chars_(context.Chars()) {
    const SettingsTable& s = context.settings;
    textOptions_.maxLength = static_cast<size_t>(s.LineLength());
    textOptions_.align = true;
    textOptions_.escape = false;
    textOptions_.tabStops = s.TabStops();
    textOptions_.commentAlign = s.CommentAlign();
    textOptions_.chars = chars_;
  }

  [[nodiscard]] ErrorCode Run(ReadCounts& counts);

 private:
  [[nodiscard]] ErrorCode NextLine(LineKind& kind);
  void CalculatorValue(bool keepWhite);
  [[nodiscard]] ErrorCode LineError(ErrorCode code) const { return messages_.FormatMessageInt(code, lineNumber_); }
  [[nodiscard]] ErrorCode Current(Variable*& variable);
  void Finish(Variable* next);
  [[nodiscard]] ErrorCode Angle();
  [[nodiscard]] ErrorCode FractionMark();
  [[nodiscard]] ErrorCode InstallDir();
  [[nodiscard]] ErrorCode AutoExec();
  [[nodiscard]] ErrorCode Var();
  [[nodiscard]] ErrorCode Link();
  [[nodiscard]] ErrorCode Text();
  [[nodiscard]] ErrorCode Header();

  Messages& messages_;
  std::string_view path_;
  TextInput& in_;
  Application& app_;
  const Application& naming_;
  CharOptions chars_;
  TextLineOptions textOptions_;

  // Run raises this after NextLine returns and before the handler runs, so LineError names the
  // line being handled.
  int32_t lineNumber_ = 0;
  int32_t variables_ = 0;
  bool angleSeen_ = false;
  bool fractionSeen_ = false;
  bool installSeen_ = false;
  bool autoExecSeen_ = false;
  // Null until the first /Var, /Link or text line; afterwards the variable that receives text.
  Variable* current_ = nullptr;
  bool cut_ = false;          // the last text line goes on in the next
  bool continuation_ = false; // the line just read is such a continuation
  std::string value_;         // the directive's value or the text line
};

// Reads one line into value_ and sets its kind. The rest of a cut line is text whatever it begins
// with; otherwise the first character, only peeked at, decides between end, text and directive.
ErrorCode AppReader::NextLine(LineKind& kind) {
  continuation_ = cut_;
  if (cut_) {
    kind = LineKind::Text;
    TextLineOptions options = textOptions_;
    // This part is stored as a line of its own, where a slash at the start could pass for a
    // directive.
    options.protectLeadingSlash = true;
    return ReadTextLine(messages_, path_, in_, value_, options, cut_);
  }
  int c = in_.Peek();
  if (c == TextInput::kEnd) {
    if (in_.ReadError()) return messages_.FormatMessageString(msg::kCannotReadFile, path_);
    kind = LineKind::End;
    return kOk;
  }
  if (c != '/') {
    kind = LineKind::Text;
    return ReadTextLine(messages_, path_, in_, value_, textOptions_, cut_);
  }
  in_.Get();

  // Run has not counted this line yet, hence the one added for messages.
  const int32_t number = lineNumber_ + 1;
  std::string word;
  for (;;) {
    c = in_.Get();
    if (c == TextInput::kEnd) {
      if (in_.ReadError()) return messages_.FormatMessageString(msg::kCannotReadFile, path_);
      // A directive word cut by the end of the file ends the file.
      kind = LineKind::End;
      return kOk;
    }
    if (IsWhite(c)) {
      // The line feed goes back so that the value loop meets it and stops with an empty value.
      // Without this, a bare "/InstallDir" would take the following line as its value. Any other
      // white character is dropped, and only that one: further ones belong to the value.
      if (c == '\n') in_.Unget(c);
      break;
    }
    word += static_cast<char>(c);
    if (word.size() > kMaxDirectiveWord) return messages_.FormatMessageInt(msg::kFileLineTooLong, number);
  }
  const Directive* directive = Classify(word);
  value_.clear();
  for (;;) {
    c = in_.Get();
    // After a complete word the end of the file merely ends the value, so a last line without a
    // line feed still counts as a directive.
    if (c == TextInput::kEnd) {
      if (in_.ReadError()) return messages_.FormatMessageString(msg::kCannotReadFile, path_);
      break;
    }
    if (c == '\n') break;
    value_ += static_cast<char>(c);
    // The limit applies before the kind is looked at, so an overlong comment fails the read as
    // well.
    if (value_.size() > kMaxDirectiveValue) return messages_.FormatMessageInt(msg::kFileLineTooLong, number);
  }
  // The bad line is not reported here but through its kind, once Run has counted it.
  if (!directive || (!directive->emptyAllowed && IsBlank(value_))) {
    kind = LineKind::Invalid;
  } else {
    kind = directive->kind;
  }
  if (kind == LineKind::Var || kind == LineKind::InstallDir) CalculatorValue(true);
  if (kind == LineKind::AutoExec) {
    // White space around the command goes; inside it, it is text.
    TrimEnds(value_, IsWhite);
    // Must follow the trim: with white space not kept, a tab at either end would be converted to
    // text and stay in the command.
    CalculatorValue(false);
  }
  return kOk;
}

// Rewrites value_ in place, copying bytes that stay and replacing the others by their text form. A
// value with nothing to replace is left untouched.
void AppReader::CalculatorValue(bool keepWhite) {
  // Calculator text: a byte that is not printable (nor, in a path, white
  // space that separates names) is a calculator character and takes its PC
  // form, as in text lines.
  auto stays = [keepWhite](unsigned char c) { return (c >= 32 && c < 127) || (keepWhite && IsWhite(c)); };
  bool plain = true;
  for (unsigned char c : value_) plain = plain && stays(c);
  if (plain) return;
  std::string converted;
  for (unsigned char c : value_) {
    if (stays(c)) {
      converted += static_cast<char>(c);
      continue;
    }
    // A backslash that stands for itself must not join the escape this
    // character is written as.
    size_t run = 0;
    while (run < converted.size() && converted[converted.size() - 1 - run] == '\\') ++run;
    // An odd run of backslashes at the end means the last one is unpaired. After "A\" the run is
    // 1, so that backslash is rewritten as \092, its decimal code, before the new text is added.
    // After "A\\" the run is 2, a finished pair, and nothing changes.
    if (run % 2 == 1) converted.replace(converted.size() - 1, 1, "\\092");
    converted.append(CalcCharToText(c, chars_).View());
  }
  value_.swap(converted);
}

// Called with the new variable at each /Var line and with null at the end of the file, so the last
// text is shrunk too.
void AppReader::Finish(Variable* next) {
  // A finished text gives back what its growth reserved.
  if (current_ && current_ != next) current_->text.ShrinkToFit();
  current_ = next;
}

// Gives the variable that text or a link belongs to. One created here stays current and counts
// like one from a /Var line, so the lines after it join it.
ErrorCode AppReader::Current(Variable*& variable) {
  if (!current_) {
    Variable* v = app_.NewVariable(DefaultVariableName(naming_));
    if (!v) return msg::kInsufficientMemory;
    ++variables_;
    current_ = v;
  }
  variable = current_;
  return kOk;
}

ErrorCode AppReader::Angle() {
  // Header sets the same flag, so an /Angle line after a transfer header with an "A(" field is a
  // duplicate.
  if (angleSeen_) return LineError(msg::kDuplicateAngle);
  angleSeen_ = true;
  for (const ModeWord& m : kAngleWords) {
    // The value need only begin with the word, in either case: "radians" and "RadiansX" both
    // select radians.
    if (StartsWithNoCase(value_, m.word)) {
      app_.angleMode = m.mode;
      return kOk;
    }
  }
  return LineError(msg::kInvalidAngle);
}

ErrorCode AppReader::FractionMark() {
  if (fractionSeen_) return LineError(msg::kDuplicateFractionMark);
  fractionSeen_ = true;
  if (value_.front() == '.') {
    app_.fractionMark = kFractionPoint;
  } else if (value_.front() == ',') {
    app_.fractionMark = kFractionComma;
  } else {
    return LineError(msg::kInvalidFractionMark);
  }
  return kOk;
}

ErrorCode AppReader::InstallDir() {
  if (installSeen_) return LineError(msg::kDuplicateInstallDir);
  installSeen_ = true;
  // A bare directive is valid and clears the setting; the writer produces this form when there is
  // no directory.
  if (IsBlank(value_)) {
    app_.installDir.reset();
    return kOk;
  }
  std::optional<std::string> path = NormalizePath(value_, false, chars_);
  if (!path) return LineError(msg::kInvalidPathOnLine);
  app_.installDir = std::move(path);
  return kOk;
}

ErrorCode AppReader::AutoExec() {
  if (autoExecSeen_) return LineError(msg::kDuplicateAutoExec);
  autoExecSeen_ = true;
  if (IsBlank(value_)) {
    app_.autoExec.reset();
    return kOk;
  }
  TranslateText(value_, false, chars_);
  // Only blanks: an arrow or another control glyph at an end is part of the
  // command.
  TrimEnds(value_, [](unsigned char c) { return c == ' '; });
  // Measured after translation and trimming, so the limit applies to the command itself and not to
  // its longer spelling in the file.
  if (value_.size() > kMaxAutoExecLength) return LineError(msg::kFileLineTooLong);
  app_.autoExec = value_;
  return kOk;
}

ErrorCode AppReader::Var() {
  std::optional<std::string> path = NormalizePath(value_, false, chars_);
  if (!path) return LineError(msg::kInvalidPathOnLine);
  // Looks only in the application being read; a path that naming_ also holds is not refused here.
  if (!app_.IsPathUnused(*path)) return LineError(msg::kDuplicatePath);
  Variable* v = app_.NewVariable(*path);
  if (!v) return msg::kInsufficientMemory;
  ++variables_;
  // Switches only after the new variable exists; text lines from here on go to it.
  Finish(v);
  return kOk;
}

ErrorCode AppReader::Link() {
  Variable* v = nullptr;
  if (ErrorCode status = Current(v)) return status;
  // A link must be the variable's only line. Since a link sets lineCount to 1, a second /Link for
  // the same variable is refused here as well.
  if (v->lineCount > 0) return LineError(msg::kLinkAfterText);
  v->linked = 1;
  TrimEnds(value_, IsWhite);
  // No PC file name holds a NUL, and the stored line could not keep one.
  if (value_.find('\0') != std::string::npos) return LineError(msg::kInvalidApplicationData);
  if (value_.size() > kMaxLinkLength) return LineError(msg::kFileLineTooLong);
  if (ErrorCode status = v->text.AppendLine(value_)) return status;
  v->lineCount = 1;
  return kOk;
}

// Looks for the two fields anywhere in the line: "%%VX: A(R)F(,)" selects radians and the comma. A
// missing field leaves its mode as it was, while a field with an unknown letter or mark is an
// error.
ErrorCode AppReader::Header() {
  size_t angle = value_.find("A(");
  if (angle != std::string::npos) {
    // With "A(" at the very end of the line there is no letter to read; the NUL put in its place
    // falls through to the error.
    char mode = angle + 2 < value_.size() ? value_[angle + 2] : '\0';
    if (mode == 'D') {
      app_.angleMode = kAngleDegrees;
    } else if (mode == 'R') {
      app_.angleMode = kAngleRadians;
    } else if (mode == 'G') {
      app_.angleMode = kAngleGrads;
    } else {
      return LineError(msg::kInvalidAngle);
    }
    angleSeen_ = true;
  }
  size_t mark = value_.find("F(");
  if (mark != std::string::npos) {
    char c = mark + 2 < value_.size() ? value_[mark + 2] : '\0';
    if (c == '.') {
      app_.fractionMark = kFractionPoint;
    } else if (c == ',') {
      app_.fractionMark = kFractionComma;
    } else {
      return LineError(msg::kInvalidFractionMark);
    }
    fractionSeen_ = true;
  }
  return kOk;
}

ErrorCode AppReader::Text() {
  // Only the first logical line can be a header, and the mark must have at least one character
  // after it; "%%VX:" alone is ordinary text. A header is not stored and creates no variable.
  if (lineNumber_ == 1 && !continuation_ && value_.size() >= 6 &&
      std::string_view(value_).substr(0, kHeaderMark.size()) == kHeaderMark) {
    return Header();
  }
  Variable* v = nullptr;
  if (ErrorCode status = Current(v)) return status;
  if (v->linked) return LineError(msg::kTextOfLinkedVariable);
  if (ErrorCode status = v->text.AppendLine(value_)) return status;
  // Counts stored lines, so each part of a cut line adds one here, while lineNumber_ counts the
  // whole line once.
  ++v->lineCount;
  return kOk;
}

// The first failure ends the read; counts is filled only when the end of the file is reached.
ErrorCode AppReader::Run(ReadCounts& counts) {
  for (;;) {
    LineKind kind = LineKind::End;
    if (ErrorCode status = NextLine(kind)) return status;
    if (kind == LineKind::End) break;
    if (!continuation_) ++lineNumber_;
    ErrorCode status = kOk;
    switch (kind) {
      case LineKind::Comment:
      case LineKind::End:
        break;
      case LineKind::Angle:
        status = Angle();
        break;
      case LineKind::FractionMark:
        status = FractionMark();
        break;
      case LineKind::InstallDir:
        status = InstallDir();
        break;
      case LineKind::AutoExec:
        status = AutoExec();
        break;
      case LineKind::Var:
        status = Var();
        break;
      case LineKind::Link:
        status = Link();
        break;
      case LineKind::Text:
        status = Text();
        break;
      case LineKind::Invalid:
        status = LineError(msg::kInvalidApplicationData);
        break;
    }
    if (status) return status;
  }
  Finish(nullptr);
  counts.variables = variables_;
  counts.lines = lineNumber_;
  return kOk;
}

[[nodiscard]] ErrorCode ReadFrom(const FileContext& context, std::string_view path, TextInput& in,
                                 std::unique_ptr<Application>& application, ReadCounts* counts,
                                 const Application* namingApplication) {
  std::unique_ptr<Application> app = NewApplication(path, context.settings);
  if (!app) {
    (void)in.Close();  // the first failure is the one returned
    return msg::kInsufficientMemory;
  }
  ReadCounts read;
  ErrorCode status = kOk;
  // The reader's strings can throw while they grow; the exception becomes a status here, so the
  // input is still closed.
  try {
    AppReader reader(context, path, in, *app, namingApplication ? *namingApplication : *app);
    status = reader.Run(read);
  } catch (const std::bad_alloc&) {
    status = msg::kInsufficientMemory;
  }
  if (status) {
    (void)in.Close();
    return status;
  }
  // A failed close fails the whole read, and the finished application is dropped.
  if (platform::Failed(in.Close())) return context.messages.FormatMessageString(msg::kCannotCloseFile, path);
  // What was just read counts as unchanged, whatever building it did to this flag.
  app->modified = 0;
  if (counts) *counts = read;
  application = std::move(app);
  return kOk;
}

}  // namespace

ErrorCode ReadApplicationFile(const FileContext& context, std::string_view path,
                              std::unique_ptr<Application>& application, ReadCounts* counts,
                              const Application* namingApplication) {
  TextInput in;
  if (platform::Failed(in.Open(context.fs, path))) return context.messages.FormatMessageString(msg::kCannotOpenFile, path);
  return ReadFrom(context, path, in, application, counts, namingApplication);
}

ErrorCode ReadApplicationBytes(const FileContext& context, std::string_view path, std::string_view bytes,
                               std::unique_ptr<Application>& application, ReadCounts* counts,
                               const Application* namingApplication) {
  TextInput in;
  in.OpenBytes(bytes);
  return ReadFrom(context, path, in, application, counts, namingApplication);
}

}  // namespace jov
