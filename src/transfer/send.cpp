#include "transfer/send.h"

#include <optional>

#include "model/text_input.h"
#include "platform/dos_file.h"
#include "transfer/step_names.h"
#include "transfer/transfer_script.h"
#include "transfer/working_files.h"
#include "translate/text_translate.h"

namespace jov {
namespace {

// The working variables go before the saved states are put back: a send
// interrupted before the calculator saved them makes STOF fail, and the
// Kermit error the clean-up has just stored in xFkE must go all the same.
constexpr std::string_view kSendPurge = "HOME xFxD xFsF { xFxD xFsF xFiD xFgD xFkE } PURGE STOF EVAL";
// The calculator's error pointer (its character 134) as PC text.
constexpr char kErrorPointer = '\x10';

// The directory part of a path: its parent, empty for a plain name.
std::string DirectoryPart(std::string_view path) { return ParentPath(path).value_or(std::string()); }

bool SetHasDirectories(const std::vector<Variable*>& set) {
  for (const Variable* variable : set)
    if (ParentPath(variable->path)) return true;
  return false;
}

// The path a send line can carry for a linked file. A link that names the
// file by its host name ("my notes.txt", which a blank would cut in two on
// the send line) is sent by the file's DOS name; nullopt when such a name
// names no file.
std::optional<std::string> LinkedFileSendPath(const platform::FileSystem& fs, std::string_view link) {
  if (fs.FileExists(link)) return std::string(link);
  std::string host;
  if (!link.empty() && link.front() == '/') {
    host = link;
  } else {
    const size_t cut = link.find_last_of("\\/:");
    const std::string directory = cut == std::string_view::npos ? "." : std::string(link.substr(0, cut + 1));
    bool exists = false;
    if (!platform::Failed(fs.HostPathOf(directory, host, exists)) && exists) {
      host += '/';
      host += link.substr(cut == std::string_view::npos ? 0 : cut + 1);
    }
  }
  if (std::optional<std::string> dos = fs.DosPathOfHost(host); dos && fs.FileExists(*dos)) return dos;
  // A plain name stays as it is: the Kermit program reports a missing file.
  if (link.find_first_of(" \t") == std::string_view::npos) return std::string(link);
  return std::nullopt;
}

[[nodiscard]] ErrorCode WriteSendSteps(const TransferContext& context, KermitCommandFile& file, const ScriptFiles& files,
                                                     const Application& application, const std::vector<Variable*>& set) {
  platform::FileSystem& fs = *context.fs;
  const bool directories = SetHasDirectories(set);
  const bool intoCurrent = !application.installDir && !directories;
  if (ErrorCode rc = WriteRemoteHost(file, step::kSaveStates,
                                     intoCurrent ? "3 TRANSIO PATH DUP HOME 'xFxD' STO RCLF 'xFsF' STO -36 SF EVAL"
                                                 : "3 TRANSIO PATH HOME 'xFxD' STO RCLF 'xFsF' STO -36 SF",
                                     true))
    return rc;
  if (application.installDir || directories) {
    const Utility& first = application.installDir ? utility::kToSendInstallDir : utility::kToSendDir;
    if (ErrorCode rc = WriteLibraryCheck(context, file, first)) return rc;
  }
  if (directories) {
    if (ErrorCode rc = WriteUtilitySend(context, file, step::kSendVariableDirUtility, utility::kToSendDir)) return rc;
  }
  if (application.installDir) {
    if (ErrorCode rc = WriteUtilitySend(context, file, step::kSendInstallDirUtility, utility::kToSendInstallDir))
      return rc;
    if (ErrorCode rc = WriteUtilityCall(context, file, step::kChangeToInstallDir, *application.installDir,
                                        utility::kToSendInstallDir))
      return rc;
  } else if (directories) {
    // The calculator's current directory becomes the installation directory.
    if (ErrorCode rc = WriteRemoteHost(file, step::kChangeToInstallDir, "HOME xFxD DUP 'xFiD' STO EVAL", true))
      return rc;
  }
  std::string previous;
  int16_t number = 0;
  for (const Variable* variable : set) {
    ++number;
    std::string directory = DirectoryPart(variable->path);
    if (directories && directory != previous) {
      if (ErrorCode rc = WriteUtilityCall(context, file, step::kChangeToVariableDir, variable->path,
                                          utility::kToSendDir))
        return rc;
      previous = directory;
    }
    std::string name = VariableName(variable->path);
    if (variable->linked) {
      std::string_view link = *variable->text.begin();
      std::optional<std::string> linkedFile = LinkedFileSendPath(fs, link);
      if (!linkedFile) return file.CloseWith(context.messages->FormatMessageString(msg::kCannotOpenFile, link));
      if (ErrorCode rc = WriteSend(file, step::kSendLinkedFile, *linkedFile, name)) return rc;
    } else {
      std::string path = files.File(VariableFileExtension(number));
      if (ErrorCode rc = WriteVariableFile(fs, *context.messages, path, application.angleMode, application.fractionMark,
                                           variable->text))
        return file.CloseWith(rc);
      if (ErrorCode rc = WriteSend(file, step::kSendVariable, path, name)) return rc;
    }
    if (ErrorCode rc = WriteIndexMarker(file, number)) return rc;
  }
  if (ErrorCode rc = WriteRemoteHost(file, step::kRestoreStates, kSendPurge, false)) return rc;
  if (application.autoExec) {
    if (ErrorCode rc = WriteRemoteHost(file, step::kCommandsAfterSend, *application.autoExec, false)) return rc;
  }
  if (context.commandOption) {
    if (ErrorCode rc = WriteFinish(file)) return rc;
  }
  if (ErrorCode rc = WriteDoneMarker(file)) return rc;
  if (ErrorCode rc = file.WriteLine("goto End")) return rc;
  if (ErrorCode rc = file.WriteLine(":Error")) return rc;
  if (ErrorCode rc = WriteRemoteHost(file, step::kGetKermitError, "KERRM HOME 'xFkE' STO", false)) return rc;
  std::string errorFile = files.File("ERR");
  if (ErrorCode rc = RemoveIfPresent(fs, *context.messages, errorFile)) return file.CloseWith(rc);
  if (ErrorCode rc = WriteGet(file, step::kNone, kKermitErrorVariable, errorFile, false)) return rc;
  if (ErrorCode rc = WriteRemoteHost(file, step::kRestoreStates, kSendPurge, false)) return rc;
  if (context.commandOption) {
    if (ErrorCode rc = WriteFinish(file)) return rc;
  }
  return file.WriteLine(":End");
}

}  // namespace

std::vector<Variable*> CollectSendSet(const Application& application, SendSetKind kind, Variable* current) {
  std::vector<Variable*> set;
  if (kind == SendSetKind::Current) {
    if (current && current->lineCount > 0) set.push_back(current);
    return set;
  }
  VariableFilter filter = kind == SendSetKind::All ? VariableFilter::NonEmpty : VariableFilter::NonEmptyChanged;
  for (Variable* v = FirstVariable(application, filter); v; v = NextVariable(v, filter)) set.push_back(v);
  return set;
}

std::string TransferHeader(int16_t angleMode, int16_t fractionMark) {
  std::string header = "%%VX: T(3)A(";
  header += angleMode == kAngleRadians ? 'R' : angleMode == kAngleGrads ? 'G' : 'D';
  header += ")F(";
  header += fractionMark == kFractionComma ? ',' : '.';
  header += ");";
  return header;
}

ErrorCode WriteVariableFile(platform::FileSystem& fs, Messages& messages, std::string_view path, int16_t angleMode,
                            int16_t fractionMark, const PackedText& text) {
  platform::TextFileWriter writer;
  if (platform::Failed(writer.Open(fs, path, platform::DosFile::Mode::WriteSafe)))
    return messages.FormatMessageString(msg::kCannotOpenFile, path);
  // The writer keeps its first failure; Status() is checked after the lines.
  (void)writer.WriteLine(TransferHeader(angleMode, fractionMark));
  for (std::string_view line : text) {
    std::string portable = EncodePortable(line);
    if (!portable.empty() && portable.back() == '\\') {
      // The editor's mark of a cut line: joined on the calculator.
      portable.pop_back();
      (void)writer.Write(portable);
    } else {
      (void)writer.WriteLine(portable);
    }
  }
  if (platform::Failed(writer.Status())) {
    (void)writer.Close();  // the write failure is the one reported
    return messages.FormatMessageString(msg::kCannotWriteFile, path);
  }
  if (platform::Failed(writer.Close())) return messages.FormatMessageString(msg::kCannotCloseFile, path);
  return kOk;
}

ErrorCode ReadErrorText(const TransferContext& context, std::string_view errorFile, std::string& text) {
  text.clear();
  TextInput in;
  if (platform::Failed(in.Open(*context.fs, errorFile))) return context.messages->FormatMessageString(msg::kCannotOpenFile, errorFile);
  const TextLineOptions options = TransferLineOptions(context, 160, true);
  std::string line;
  bool continued = false;
  while (!in.AtEnd()) {
    if (ErrorCode rc = ReadTextLine(*context.messages, errorFile, in, line, options, continued)) {
      (void)in.Close();  // the read failure is the one returned
      return rc;
    }
    if (line.find(kErrorPointer) == std::string::npos) continue;
    std::string marked = line.substr(0, kMaxErrorText);
    std::erase(marked, kErrorPointer);
    if (!marked.empty() && marked.front() == '"') marked.erase(0, 1);
    // Only blanks: a control code at the end is a calculator character
    // (PC 26 is the arrow) and part of the rejected text.
    while (!marked.empty() && (marked.back() == ' ' || marked.back() == '\t')) marked.pop_back();
    if (!marked.empty() && marked.back() == '"') marked.pop_back();
    text = marked;
    break;
  }
  if (platform::Failed(in.Close())) return context.messages->FormatMessageString(msg::kCannotCloseFile, errorFile);
  return kOk;
}

ErrorCode SendSet(const TransferContext& context, Application& application, const std::vector<Variable*>& set,
                  SendSetKind kind, SendResult& result) {
  result = SendResult{};
  platform::FileSystem& fs = *context.fs;
  if (set.size() > static_cast<size_t>(kMaxVariableFiles))
    return context.messages->SetMessageText(msg::kCannotWriteFile,
                          "Cannot send more than " + std::to_string(kMaxVariableFiles) + " variables at once");
  ScriptFiles files;
  if (ErrorCode rc = MakeScriptFiles(context, application.filePath, "SAX", files)) return rc;
  ErrorCode rc = WriteTransferScript(
      context, files, [&](KermitCommandFile& file) { return WriteSendSteps(context, file, files, application, set); });
  if (rc != kOk) return rc;
  // An interrupted Send All leaves the unconfirmed rest for Send Changed.
  if (kind == SendSetKind::All) {
    for (Variable* v = FirstVariable(application, VariableFilter::NonEmpty); v;
         v = NextVariable(v, VariableFilter::NonEmpty))
      v->changed = 1;
  }
  TransferLog log;
  rc = RunWrittenScript(context, files, log);
  // Without a log the Kermit program did not run: nothing more to do.
  if (!log.read) return rc;
  result.retries = log.retries;
  int number = 0;
  for (Variable* variable : set) {
    ++number;
    if (number <= log.lastIndex) variable->changed = 0;
    if (number == log.lastIndex + 1) result.failed = variable;
    if (!variable->linked) {
      if (ErrorCode removed = RemoveWorkingFile(fs, *context.messages, files.File(VariableFileExtension(number))))
        return removed;
    }
  }
  std::string errorFile = files.File("ERR");
  // The error file holds the calculator's message only after a rejection;
  // without it the failure is still an invalid syntax, with no text.
  if (rc == msg::kInvalidSyntax && fs.FileExists(errorFile)) {
    if (ErrorCode read = ReadErrorText(context, errorFile, result.errorText)) return read;
  }
  if (ErrorCode removed = RemoveIfPresent(fs, *context.messages, errorFile)) return removed;
  return rc;
}

}  // namespace jov
