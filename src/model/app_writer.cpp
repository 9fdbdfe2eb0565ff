/*
 * Writes an application as lines the reader can take back: title and subtitle, the two modes, the
 * install directory and start command, then each nonempty variable under its own /Var line. All
 * lines pass through one function that counts them and hands them to the SafeTextFile, and the
 * first failed write stops the rest. The file is then committed, or abandoned on failure, and the
 * caller gets the counts only after a successful commit.
 */
#include "model/app_writer.h"

#include <vector>

#include "config/settings.h"
#include "model/portable_line.h"
#include "model/safe_file.h"
#include "translate/text_translate.h"

namespace jov {

namespace {

// The words carry their leading space and are appended straight to "/Angle". A mode that is
// neither radians nor grads is written as degrees.
std::string_view AngleWord(int16_t mode) {
  switch (mode) {
    case kAngleRadians:
      return " Radians";
    case kAngleGrads:
      return " Grads";
    default:
      return " Degrees";
  }
}

class AppWriter {
 public:
  AppWriter(SafeTextFile& file, const SettingsTable& settings)
      : file_(file), maxLength_(static_cast<size_t>(settings.LineLength())), commentAlign_(settings.CommentAlign()) {}

  bool Write(const Application& app, const FileOpening& opening, SaveCounts& counts);

 private:
  bool Line(std::string_view text) {
    ++lines_;
    return file_.WriteLine(text);
  }
  bool Directive(std::string_view name, const std::optional<std::string>& value);
  bool Variable(const jov::Variable& v);

  SafeTextFile& file_;
  // Comments are placed within LineLength, as the reader placed them, so a
  // saved line reads back as the same line.
  size_t maxLength_;
  int commentAlign_;
  int32_t lines_ = 0;
  std::string line_;
  // Kept apart from line_, because the text PortableLine returns may lie here while line_ is being
  // built from it.
  std::string scratch_;
};

// Without a value only the name is written, which the reader takes as a cleared setting. Otherwise
// one space follows, the single separator the reader drops.
bool AppWriter::Directive(std::string_view name, const std::optional<std::string>& value) {
  line_.assign(name);
  if (value) {
    line_ += ' ';
    line_ += EncodePortable(*value);
  }
  return Line(line_);
}

// The bare "//" is a comment line that sets variables apart; the reader skips it.
bool AppWriter::Variable(const jov::Variable& v) {
  if (!Line("//")) return false;
  line_ = "/Var ";
  line_ += EncodePortable(v.path);
  if (!Line(line_)) return false;
  if (v.linked) {
    line_ = "/Link ";
    for (std::string_view linked : v.text) {
      line_.append(linked);
      break;
    }
    return Line(line_);
  }
  for (std::string_view text : v.text) {
    std::string_view out = PortableLine(text, maxLength_, commentAlign_, scratch_);
    if (!out.empty() && out.front() == '/') {
      // A text line must not read back as a directive.
      line_ = "\\047";
      // The slash gives way to its decimal escape: "/ab" is written as "\047ab".
      line_.append(out.substr(1));
      out = line_;
    }
    if (!Line(out)) return false;
  }
  return true;
}

bool AppWriter::Write(const Application& app, const FileOpening& opening, SaveCounts& counts) {
  bool ok = Line(opening.title) && Line(opening.subtitle);
  line_ = "/Angle";
  line_ += AngleWord(app.angleMode);
  ok = ok && Line(line_);
  ok = ok && Line(app.fractionMark == kFractionComma ? "/FractionMark ," : "/FractionMark .");
  ok = ok && Directive("/InstallDir", app.installDir) && Directive("/AutoExec", app.autoExec);
  int32_t variables = 0;
  std::vector<const jov::Variable*> ties;
  for (const jov::Variable* v = FirstVariable(app, VariableFilter::NonEmpty); ok && v;) {
    // Paths that differ only in case are read back newest first: written
    // in reverse, they keep their order from one save to the next.
    ties.clear();
    // Collects the run of equal paths and leaves next at the first variable beyond it. For A, a, B
    // the run is A and a, written as a, A; the outer loop then goes on from B.
    const jov::Variable* next = v;
    do {
      ties.push_back(next);
      next = NextVariable(next, VariableFilter::NonEmpty);
    } while (next && ComparePaths(next->path, v->path) == 0);
    for (auto it = ties.rbegin(); ok && it != ties.rend(); ++it) {
      ok = Variable(**it);
      ++variables;
    }
    v = next;
  }
  counts.variables = variables;
  counts.lines = lines_;
  return ok;
}

}  // namespace

ErrorCode SaveApplication(const FileContext& context, std::string_view path, const Application& application,
                          SaveCounts* counts, const FileOpening& opening) {
  SafeTextFile file(context.fs);
  if (file.Open(path) != SafeTextFile::Result::Ok) return context.messages.FormatMessageString(msg::kCannotWriteFile, path);
  SaveCounts written;
  bool ok = false;
  // Building lines can run out of memory midway; the partial file is then abandoned, just as after
  // a failed write.
  try {
    AppWriter writer(file, context.settings);
    ok = writer.Write(application, opening, written);
  } catch (const std::bad_alloc&) {
    file.Abandon();
    return msg::kInsufficientMemory;
  }
  if (!ok) {
    file.Abandon();
    return context.messages.FormatMessageString(msg::kCannotWriteFile, path);
  }
  switch (file.Commit()) {
    case SafeTextFile::Result::Ok:
      break;
    case SafeTextFile::Result::CloseFailed:
      return context.messages.FormatMessageString(msg::kCannotCloseFile, path);
    default:
      return context.messages.FormatMessageString(msg::kCannotWriteFile, path);
  }
  if (counts) *counts = written;
  return kOk;
}

}  // namespace jov
