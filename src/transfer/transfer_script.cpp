/*
 * Takes a script from an empty private directory to the result of its log. MakeScriptFiles fixes
 * the paths, WriteTransferScript fills the command file, and RunWrittenScript runs it, reads the
 * log and cleans up, in that order. The RunTransferScript overloads string these together and
 * differ in who owns the ScriptFiles and how much of the log the caller gets back. The remaining
 * writers produce single steps for use inside a ScriptSteps callback, and context.enhancedTransfer
 * decides which form they write.
 */
#include "transfer/transfer_script.h"

#include <optional>

#include "model/variable_path.h"
#include "transfer/working_files.h"

namespace jov {

// Valid once the directory has been created. The extension of the base is replaced: with base
// "PROG.APP", "LOG" gives PROG.LOG in the script's directory.
std::string ScriptFiles::File(std::string_view extension) const {
  return MakeTransferFileName(directory.Path(), base, extension);
}

ErrorCode MakeScriptFiles(const TransferContext& context, std::string_view base, std::string_view extension,
                          ScriptFiles& files) {
  // The directory and the base must be set before File is called, since it builds each path from
  // both.
  if (ErrorCode rc = files.directory.Create(*context.fs, *context.messages, context.temporary)) return rc;
  files.base = std::string(base);
  files.command = files.File(extension);
  files.log = files.File("LOG");
  return kOk;
}

ErrorCode WriteTransferScript(const TransferContext& context, const ScriptFiles& files, const ScriptSteps& steps) {
  KermitCommandFile file;
  if (ErrorCode rc = file.Open(*context.fs, *context.messages, files.command)) return rc;
  // A failing setup block or step leaves through CloseWith, so the file is not left open on these
  // paths.
  if (ErrorCode rc = WriteSetupBlock(file, *context.settings)) return file.CloseWith(rc);
  if (ErrorCode rc = steps(file)) return file.CloseWith(rc);
  return file.Close();
}

ErrorCode RunWrittenScript(const TransferContext& context, const ScriptFiles& files, TransferLog& log,
                           bool keepLog) {
  platform::FileSystem& fs = *context.fs;
  // No log is read on this path, so `log` keeps whatever the caller put in it.
  if (ErrorCode rc = context.runKermit(context, files.command, files.log)) {
    files.directory.RemoveAll();
    return rc;
  }
  // When the command file cannot be deleted, the log is neither read nor deleted, and what remains
  // keeps the directory in place.
  if (ErrorCode rc = RemoveWorkingFile(fs, *context.messages, files.command)) return rc;
  // Held back until the log file is gone, because the deletion can still fail and its code then
  // wins.
  ErrorCode result = ReadTransferLog(fs, *context.messages, files.log, log);
  if (keepLog) return result;
  if (ErrorCode rc = RemoveWorkingFile(fs, *context.messages, files.log)) return rc;
  return result;
}

ErrorCode RunTransferScript(const TransferContext& context, std::string_view base, std::string_view extension,
                            const ScriptSteps& steps, TransferLog& log) {
  // Lives until the return, when its destructor tries to remove the directory. That succeeds if
  // the files are gone; a command file left by a failed write keeps it.
  ScriptFiles files;
  if (ErrorCode rc = MakeScriptFiles(context, base, extension, files)) return rc;
  if (ErrorCode rc = WriteTransferScript(context, files, steps)) return rc;
  return RunWrittenScript(context, files, log);
}

ErrorCode RunTransferScript(const TransferContext& context, std::string_view base, std::string_view extension,
                            const ScriptSteps& steps, int16_t& retries) {
  TransferLog log;
  ErrorCode rc = RunTransferScript(context, base, extension, steps, log);
  // Set on failure as well; it is 0 when the run ended before a log was read, since `log` starts
  // fresh.
  retries = log.retries;
  return rc;
}

ErrorCode RunTransferScript(const TransferContext& context, const ScriptFiles& files, const ScriptSteps& steps,
                            int16_t& retries) {
  // A failed write returns before any log exists, so the count must be set here.
  retries = 0;
  if (ErrorCode rc = WriteTransferScript(context, files, steps)) return rc;
  TransferLog log;
  ErrorCode rc = RunWrittenScript(context, files, log);
  retries = log.retries;
  return rc;
}

std::string_view UtilityCommand(const TransferContext& context, const Utility& utility) {
  return context.enhancedTransfer ? utility.libraryCommand : utility.variable;
}

ErrorCode WriteUtilityCall(const TransferContext& context, KermitCommandFile& file, std::string_view stepName,
                           std::string_view path, const Utility& utility) {
  // Puts the path, as a counted string, before the command, so the calculator has the argument at
  // hand when the command runs.
  std::optional<std::string> argument = FormatPathAsString(path);
  if (!argument) return file.CloseWith(msg::kVariablePathTooLong);
  *argument += ' ';
  *argument += UtilityCommand(context, utility);
  return WriteRemoteHost(file, stepName, *argument, true);
}

ErrorCode WriteLibraryCheck(const TransferContext& context, KermitCommandFile& file, const Utility& utility) {
  // The counterpart of WriteUtilitySend: for a given context one of the two writes a step and the
  // other returns kOk without writing.
  if (!context.enhancedTransfer) return kOk;
  // The list braces keep the command from being executed; 1 GET takes it out as an object, so that
  // TYPE can examine it.
  const std::string check = "IF { " + std::string(utility.libraryCommand) +
                            " } 1 GET TYPE 14 == NOT THEN \"JOVXFER not present\" DOERR END";
  return WriteRemoteHost(file, step::kFindLibrary, check, true);
}

ErrorCode WriteUtilitySend(const TransferContext& context, KermitCommandFile& file, std::string_view stepName,
                           const Utility& utility) {
  if (context.enhancedTransfer) return kOk;
  return WriteSend(file, stepName, UtilityPath(context, utility.file), utility.variable);
}

}  // namespace jov
