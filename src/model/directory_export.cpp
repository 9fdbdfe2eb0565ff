/*
 * Turns an application file into nested text directories: the input path is resolved and read, the
 * output name is checked against the input, and the variables are then written in list order.
 * DirectoryWriter remembers the directory it stands in between variables, so it closes and opens
 * only the levels that differ from one to the next. Header must come first and CloseAll last, to
 * pair the outermost DIR with its END. The output goes through SafeTextFile, where a complete
 * write ends in Commit and a failed one in Abandon.
 */
#include "model/directory_export.h"

#include <optional>

#include "config/settings.h"
#include "model/app_reader.h"
#include "model/portable_line.h"
#include "model/safe_file.h"
#include "platform/standard_streams.h"
#include "translate/text_translate.h"

namespace jov {

namespace {

// Comments in the directory file are placed without the editor's limit.
constexpr size_t kDirectoryLineLength = 640;
constexpr int kExitError = 2;

// Drops the closing character, so that what is left can be tested as the start of a deeper path.
// The empty path of the top level has none to drop.
std::string_view Stem(std::string_view listPath) {
  return listPath.empty() ? listPath : listPath.substr(0, listPath.size() - 1);
}

// A text shorter than the prefix gives false, and an empty prefix fits any text.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

class DirectoryWriter {
 public:
  DirectoryWriter(SafeTextFile& file, int commentAlign) : file_(file), commentAlign_(commentAlign) {}

  bool Header(const Application& app);
  // Moves from the directory of the last variable to `parent` ("" for the
  // top level).
  bool EnterDirectory(const std::string& parent);
  bool WriteVariable(const Variable& v);
  bool CloseAll();

 private:
  bool Indented(size_t depth, std::string_view text) {
    line_ = '\n';
    line_.append(2 * depth, ' ');
    line_.append(text);
    line_ += '\n';
    return file_.Write(line_);
  }
  bool Open(std::string_view name) {
    std::string encoded = EncodePortable(name);
    bool ok = Indented(depth_ + 1, encoded) && file_.Write(std::string(2 * (depth_ + 1), ' ') + "DIR\n");
    ++depth_;
    return ok;
  }
  // The depth goes down first so that END lines up with its DIR: a directory opened at depth_ 1
  // has both indented by four spaces.
  bool Close() {
    --depth_;
    return Indented(depth_ + 1, "END");
  }

  SafeTextFile& file_;
  int commentAlign_;
  // Directories open below the outermost DIR, which Header writes and CloseAll ends.
  size_t depth_ = 0;
  std::string previous_;  // parent path of the last variable written
  std::string line_;
  std::string scratch_;
};

// Radians with a decimal comma give "%%VX: T(3)A(R)F(,);" and an angle mode or fraction mark
// outside the known constants falls back to D and the point.
bool DirectoryWriter::Header(const Application& app) {
  std::string header = "%%VX: T(3)A(";
  header += app.angleMode == kAngleRadians ? 'R' : app.angleMode == kAngleGrads ? 'G' : 'D';
  header += ")F(";
  header += app.fractionMark == kFractionComma ? ',' : '.';
  header += ");";
  return file_.WriteLine(header) && file_.WriteLine("DIR");
}

// Closes up to the nearest directory that also holds parent, then opens down to parent. Going from
// A B C to A D closes C and B, which leaves depth_ at 1, and then opens D, the element at index 1.
bool DirectoryWriter::EnterDirectory(const std::string& parent) {
  if (parent == previous_) return true;
  bool ok = true;
  if (depth_ > 0 && !StartsWith(parent, Stem(previous_))) {
    ok = Close();
    // previous_ still names the directory just closed, so its parent is the one now open.
    for (std::optional<std::string> up = ParentPath(previous_); ok && up && !StartsWith(parent, Stem(*up));
         up = ParentPath(previous_)) {
      previous_ = *up;
      ok = Close();
    }
  }
  for (std::optional<std::string> name = PathElement(parent, depth_); ok && name; name = PathElement(parent, depth_)) {
    ok = Open(*name);
  }
  previous_ = parent;
  return ok;
}

bool DirectoryWriter::WriteVariable(const Variable& v) {
  if (!Indented(depth_ + 1, EncodePortable(VariableName(v.path)))) return false;
  for (std::string_view text : v.text) {
    std::string_view out = PortableLine(text, kDirectoryLineLength, commentAlign_, scratch_);
    // A line the reader cut joins its continuation again.
    bool joined = !out.empty() && out.back() == '\\';
    if (joined) {
      if (!file_.Write(out.substr(0, out.size() - 1))) return false;
    } else if (!file_.WriteLine(out)) {
      return false;
    }
  }
  return true;
}

// Gives one END more than depth_, for the outermost DIR: with depth_ 2 the indents are 4, 2 and 0
// spaces.
bool DirectoryWriter::CloseAll() {
  for (size_t level = depth_ + 1; level-- > 0;) {
    if (!Indented(level, "END")) return false;
  }
  depth_ = 0;
  return true;
}

// Returns an empty string for a variable that can be written. The blanks around HOME and UPDIR
// keep a name such as HOMER from matching.
std::string SkipNote(const Variable& v) {
  std::string_view path = v.path;
  if (path.find(" HOME ") != std::string_view::npos || path.find(" UPDIR ") != std::string_view::npos) {
    return "Note: cannot save variable " + v.path + "; variable path contains HOME or UPDIR";
  }
  if (v.linked) return "Note: cannot save variable " + v.path + "; variable is linked";
  return {};
}

}  // namespace

std::string DirectoryFileName(std::string_view applicationPath) {
  return ReplaceNameAndExtension(applicationPath, applicationPath, ".VAR");
}

ErrorCode WriteDirectoryFile(const FileContext& context, const Application& application, std::string_view path,
                             const std::function<void(std::string_view)>& note) {
  SafeTextFile file(context.fs);
  if (file.Open(path) != SafeTextFile::Result::Ok) return context.messages.FormatMessageString(msg::kCannotOpenFile, path);
  DirectoryWriter writer(file, context.settings.CommentAlign());
  bool ok = writer.Header(application);
  for (const Variable* v = FirstVariable(application, VariableFilter::NonEmpty); ok && v;
       v = NextVariable(v, VariableFilter::NonEmpty)) {
    std::string skipped = SkipNote(*v);
    if (!skipped.empty()) {
      note(skipped);
      // A skipped variable is no failure, and the writer stays in its directory for the next one.
      continue;
    }
    ok = writer.EnterDirectory(ParentPath(v->path).value_or(std::string())) && writer.WriteVariable(*v);
  }
  ok = ok && writer.CloseAll();
  if (!ok) {
    file.Abandon();
    return context.messages.FormatMessageString(msg::kCannotWriteFile, path);
  }
  switch (file.Commit()) {
    case SafeTextFile::Result::Ok:
      return kOk;
    case SafeTextFile::Result::CloseFailed:
      return context.messages.FormatMessageString(msg::kCannotCloseFile, path);
    default:
      return context.messages.FormatMessageString(msg::kCannotWriteFile, path);
  }
}

int SaveAsDirectoryFile(const FileContext& context, PathState& paths, std::string_view applicationPath) {
  // Set before the path is resolved, as a name without an extension is completed with .APP.
  paths.SetPattern("*.APP");
  PathClass kind = paths.ResolvePath(applicationPath);
  if (kind != kPathNewFile && kind != kPathExistingFile) {
    context.messages.Report(context.messages.FormatMessageString(msg::kInvalidFilePath, applicationPath));
    return kExitError;
  }
  const std::string fullPath = paths.FullPath();
  std::unique_ptr<Application> application;
  if (ErrorCode status = ReadApplicationFile(context, fullPath, application)) {
    context.messages.Report(status);
    return kExitError;
  }
  const std::string directoryFile = DirectoryFileName(fullPath);
  // PROG.VAR exports to PROG.VAR: writing it would replace the input.
  if (context.fs.SameFile(fullPath, directoryFile)) {
    context.messages.Report(context.messages.SetMessageText(
        msg::kInvalidFilePath, "Cannot save " + fullPath + " as Vexon directory;\nthe directory file would replace it"));
    return kExitError;
  }
  auto note = [](std::string_view text) {
    std::string line(text);
    line += '\n';
    platform::WriteStandardOutput(line);
  };
  if (ErrorCode status = WriteDirectoryFile(context, *application, directoryFile, note)) {
    context.messages.Report(status);
    return kExitError;
  }
  return 0;
}

int RunDirectoryExport(platform::FileSystem& fs, const SettingsTable& settings, Messages& messages,
                       std::string_view applicationPath, bool directChars) {
  PathState paths(fs);
  paths.FindDrives();
  FileContext context{fs, settings, messages, directChars};
  return SaveAsDirectoryFile(context, paths, applicationPath);
}

}  // namespace jov
