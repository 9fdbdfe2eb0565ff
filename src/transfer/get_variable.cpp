/*
 * Fetches a variable through a script and turns the received text file into a new entry of the
 * application. GetVariable settles a free path, runs the steps of WriteGetSteps and, once they
 * succeed, adds the variable and fills it with ReadTextFile. The working file the script receives
 * into links the two halves; it is removed before the get and after the reading. UpdateCopyPath
 * supplies the path when an existing variable is updated.
 */
#include "transfer/get_variable.h"

#include <vector>

#include "model/text_input.h"
#include "transfer/step_names.h"
#include "transfer/transfer_log.h"
#include "transfer/transfer_script.h"
#include "transfer/working_files.h"

namespace jov {
namespace {

char FlagLetter(bool set) { return set ? 'S' : 'C'; }

// Flag -35 clear: the variable comes as text; -17 and -18 give the angle
// mode and -51 the fraction mark the text is written with.
std::string SaveStatesCommand(const Application& application) {
  // For radians with no comma as fraction mark the pieces join to -17 SF -18 CF -51 CF; each
  // letter completes the F that follows it.
  std::string command = "3 TRANSIO PATH HOME 'xFxD' STO RCLF 'xFsF' STO -35 CF -36 SF -17 ";
  command += FlagLetter(application.angleMode == kAngleRadians);
  command += "F -18 ";
  command += FlagLetter(application.angleMode == kAngleGrads);
  command += "F -51 ";
  command += FlagLetter(application.fractionMark == kFractionComma);
  command += 'F';
  return command;
}

[[nodiscard]] ErrorCode WriteGetSteps(const TransferContext& context, KermitCommandFile& file, const Application& application,
                                      std::string_view path, GetMode mode, const std::string& received) {
  if (ErrorCode rc = WriteRemoteHost(file, step::kSaveStates, SaveStatesCommand(application), true)) return rc;
  if (ErrorCode rc = WriteLibraryCheck(context, file, utility::kToGetDir)) return rc;
  if (ErrorCode rc = WriteUtilitySend(context, file, step::kSendVariableDirUtility, utility::kToGetDir)) return rc;
  // An update without an installation directory takes the same branch as a plain get: the
  // calculator returns to its saved path, which is also stored as xFiD.
  if (mode == GetMode::Update && application.installDir) {
    if (ErrorCode rc = WriteUtilitySend(context, file, step::kSendInstallDirUtility, utility::kToGetInstallDir))
      return rc;
    if (ErrorCode rc = WriteUtilityCall(context, file, step::kChangeToInstallDir, *application.installDir,
                                        utility::kToGetInstallDir))
      return rc;
  } else if (ErrorCode rc = WriteRemoteHost(file, step::kChangeToInstallDir, "HOME xFxD DUP 'xFiD' STO EVAL", true)) {
    return rc;
  }
  if (ErrorCode rc = WriteUtilityCall(context, file, step::kFindVariable, path, utility::kToGetDir)) return rc;
  // A file left from an earlier run could otherwise pass for the one received now. It goes while
  // the steps are being written, before the Kermit program starts.
  if (ErrorCode rc = RemoveIfPresent(*context.fs, *context.messages, received)) return file.CloseWith(rc);
  if (ErrorCode rc = WriteGet(file, step::kGetVariable, VariableName(path), received, true)) return rc;
  if (ErrorCode rc = WriteDoneMarker(file)) return rc;
  if (ErrorCode rc = file.WriteLine(":Error")) return rc;
  return WriteRemoteHost(file, step::kRestoreStates, "HOME xFsF STOF xFxD { xFxD xFsF xFiD xFgD } PURGE EVAL",
                         false);
}

// One line as it stands, at most kMaxLogLine characters (the header).
bool ReadHeaderLine(TextInput& in) {
  std::string line;
  return ReadLogLine(in, line);
}

}  // namespace

std::optional<std::string> UpdateCopyPath(const Application& application, std::string_view path) {
  std::optional<std::string> parent = ParentPath(path);
  const std::string name = VariableName(path) + "?NEW";
  // After the bare ?NEW a plain name counts on from 1, a list path from 2.
  std::vector<std::string> suffixes{""};
  for (int n = parent ? 2 : 1; n <= 9; ++n) suffixes.push_back(std::to_string(n));
  for (const std::string& suffix : suffixes) {
    std::string full = name + suffix;
    // Cutting the closing brace off { D } leaves the opening part with its blank, so X becomes { D
    // X?NEW }.
    if (parent) full = parent->substr(0, parent->size() - 1) + full + " }";
    // A path that is too long is passed over like a taken one.
    if (full.size() <= kMaxPathLength && application.IsPathUnused(full)) return full;
  }
  return std::nullopt;
}

// Text and count are cleared at the start, and a line that fails or a read error clears them
// again, so no partial text is handed back with those errors.
ErrorCode ReadTextFile(const TransferContext& context, std::string_view path, bool header, PackedText& text,
                       int32_t& lineCount) {
  text = PackedText();
  lineCount = 0;
  TextInput in;
  if (platform::Failed(in.Open(*context.fs, path))) return context.messages->FormatMessageString(msg::kCannotOpenFile, path);
  if (header && !ReadHeaderLine(in)) {
    // ReadError separates a failed read from a file that yields no header line, which counts as
    // invalid data.
    bool readError = in.ReadError();
    (void)in.Close();  // the failure found is the one returned
    return readError ? context.messages->FormatMessageString(msg::kCannotReadFile, path) : msg::kInvalidVariableFileData;
  }
  const TextLineOptions options =
      TransferLineOptions(context, static_cast<size_t>(context.settings->LineLength()), header);
  std::string line;
  // Carried from call to call so that ReadTextLine knows whether the next piece continues a line
  // cut before.
  bool continued = false;
  while (!in.AtEnd()) {
    ErrorCode rc = ReadTextLine(*context.messages, path, in, line, options, continued);
    if (rc == kOk) rc = text.AppendLine(line);
    if (rc != kOk) {
      text = PackedText();
      lineCount = 0;
      (void)in.Close();  // the failure found is the one returned
      return rc;
    }
    ++lineCount;
  }
  if (in.ReadError()) {
    text = PackedText();
    lineCount = 0;
    (void)in.Close();  // the failure found is the one returned
    return context.messages->FormatMessageString(msg::kCannotReadFile, path);
  }
  if (platform::Failed(in.Close())) return context.messages->FormatMessageString(msg::kCannotCloseFile, path);
  return kOk;
}

ErrorCode GetVariable(const TransferContext& context, Application& application, std::string_view path,
                      GetMode mode, Variable*& added, int16_t& retries) {
  added = nullptr;
  retries = 0;
  platform::FileSystem& fs = *context.fs;
  // The name is settled first: a copy that could not be added is no reason
  // to fetch anything.
  std::optional<std::string> newPath =
      mode == GetMode::Update ? UpdateCopyPath(application, path) : std::optional<std::string>(path);
  // For Get this finds a path already in use; for Update it catches nullopt, since UpdateCopyPath
  // has already tested the path it returns.
  if (!newPath || !application.IsPathUnused(*newPath))
    return context.messages->SetMessageText(msg::kInvalidVariablePath, "Variable already exists");
  ScriptFiles files;
  if (ErrorCode made = MakeScriptFiles(context, application.filePath, "GVX", files)) return made;
  const std::string received = files.File("001");
  ErrorCode rc = RunTransferScript(
      context, files,
      [&](KermitCommandFile& file) { return WriteGetSteps(context, file, application, path, mode, received); },
      retries);
  if (rc != kOk) {
    // Nothing half-received stays behind.
    if (ErrorCode removed = RemoveIfPresent(fs, *context.messages, received)) return removed;
    return rc;
  }
  added = application.NewVariable(*newPath);
  if (!added) return msg::kInsufficientMemory;
  added->changed = 0;
  application.modified = 1;
  rc = ReadTextFile(context, received, true, added->text, added->lineCount);
  ErrorCode removed = RemoveWorkingFile(fs, *context.messages, received);
  // A reading failure outranks a failure to remove the working file; after a failed script it is
  // the other way round.
  return rc != kOk ? rc : removed;
}

}  // namespace jov
