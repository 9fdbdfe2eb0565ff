#include "transfer/command_options.h"

#include <functional>
#include <memory>

#include "model/app_reader.h"
#include "platform/standard_streams.h"
#include "transfer/backup.h"
#include "transfer/progress.h"
#include "transfer/retries.h"
#include "transfer/run_kermit.h"
#include "transfer/send.h"
#include "transfer/transfer_log.h"

namespace jov {
namespace {

constexpr int kExitDone = 0;
constexpr int kExitDeclined = 1;
constexpr int kExitFailed = 2;


void Say(std::string_view text) {
  std::string line(text);
  line += '\n';
  platform::WriteStandardOutput(line);
}

TransferContext ContextOf(const CommandOptionInputs& inputs) {
  TransferContext context = MakeTransferContext(*inputs.fs, *inputs.settings, *inputs.messages,
                                                inputs.utilities, inputs.temporary, inputs.enhancedTransfer, true);
  context.chars.directChars = inputs.directChars;
  context.chars.convertSpecialChars = inputs.settings->IsOn(SettingId::ConvertSpecialChars);
  context.runKermit = inputs.runKermit;
  return context;
}

// The file named on the command line, as a full path; nullopt (after the
// report) when it is neither a file nor a new name in an existing directory,
// or, with `mustExist`, when there is no such file.
std::optional<std::string> ResolveOptionFile(const CommandOptionInputs& inputs, std::string_view path,
                                             std::string_view pattern, bool mustExist) {
  PathState& paths = *inputs.paths;
  paths.SetPattern(pattern);
  PathClass kind = paths.ResolvePath(path);
  if (kind != kPathNewFile && kind != kPathExistingFile) {
    inputs.messages->Report(inputs.messages->FormatMessageString(msg::kInvalidFilePath, path));
    return std::nullopt;
  }
  if (mustExist && kind != kPathExistingFile) {
    inputs.messages->Report(inputs.messages->FormatMessageString(msg::kCannotOpenFile, paths.FullPath()));
    return std::nullopt;
  }
  return paths.FullPath();
}

// Y or N, folded to upper case; any other key sounds the error tone. The
// end of the input declines, as there is nobody left to say Y; so does
// Ctrl+C, which the lines before the prompt offer for cancelling.
bool ConfirmedWithY(const CommandOptionInputs& inputs) {
  for (;;) {
    int key = inputs.readKey();
    if (key < 0) return false;
    if (key == platform::kCtrlC) key = 'N';
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    if (key == 'Y' || key == 'N') {
      Say(key == 'Y' ? "Y" : "N");
      return key == 'Y';
    }
    inputs.errorTone();
  }
}

int Failed(Messages& messages, ErrorCode rc, int status) {
  messages.Report(rc);
  return status;
}

}  // namespace

CommandOptionInputs MakeCommandOptionInputs(platform::FileSystem& fs, PathState& paths, const SettingsTable& settings,
                                            Messages& messages,
                                            std::string utilities, std::string temporary, bool enhancedTransfer,
                                            bool directChars) {
  CommandOptionInputs inputs;
  inputs.fs = &fs;
  inputs.paths = &paths;
  inputs.settings = &settings;
  inputs.messages = &messages;
  inputs.utilities = std::move(utilities);
  inputs.temporary = std::move(temporary);
  inputs.enhancedTransfer = enhancedTransfer;
  inputs.directChars = directChars;
  inputs.readKey = platform::ReadStandardInputKey;
  // Without the screen the speaker is the terminal's bell.
  inputs.errorTone = platform::RingTerminalBell;
  inputs.runKermit = RunKermit;
  return inputs;
}

int SendApplicationFile(const CommandOptionInputs& inputs, std::string_view path) {
  // A missing file is reported by the reader.
  std::optional<std::string> file = ResolveOptionFile(inputs, path, "*.APP", false);
  if (!file) return kExitFailed;
  TransferContext context = ContextOf(inputs);
  Messages& messages = *inputs.messages;
  FileContext fileContext{*context.fs, *inputs.settings, messages, inputs.directChars};
  std::unique_ptr<Application> application;
  if (ErrorCode rc = ReadApplicationFile(fileContext, *file, application)) return Failed(messages, rc, kExitFailed);
  std::vector<Variable*> set = CollectSendSet(*application, SendSetKind::All);
  if (set.empty()) {
    Say("");
    Say("Application is empty");
    return kExitDeclined;
  }
  Say("");
  Say("Sending " + std::to_string(set.size()) + " variable(s)");
  Say(kServerHintLine);
  Say(kCancelLine);
  SendResult result;
  ErrorCode rc = SendSet(context, *application, set, SendSetKind::All, result);
  if (rc == msg::kInvalidSyntax && result.failed) {
    if (result.errorText.empty())
      return Failed(messages, messages.FormatMessageString(msg::kInvalidSyntaxInNoText, result.failed->path),
                    kExitFailed);
    return Failed(messages,
                  messages.FormatMessageStrings(msg::kInvalidSyntaxIn, result.failed->path, result.errorText),
                  kExitFailed);
  }
  if (rc != kOk) return Failed(messages, rc, kExitFailed);
  WriteRetryNote(*inputs.settings, result.retries);
  return kExitDone;
}

namespace {

// /B and /R: prepare the calculator, let the user press {START} and
// confirm, then the second run. Each gives its texts and its runs.
struct TwoRunOption {
  std::string_view preparing;
  std::string_view prompt;
  std::string_view running;
  std::function<ErrorCode(const TransferContext&, int16_t&)> prepare;
  std::function<ErrorCode(const TransferContext&, std::string_view, int16_t&)> transfer;
  int transferFailed;          // the exit status of a failed second run
  std::string_view afterward;  // said once it is done, when not empty
  // A restore needs its file before the calculator is prepared: a missing
  // one would leave the calculator out of server mode for nothing.
  bool fileMustExist;
};

int RunTwoRunOption(const CommandOptionInputs& inputs, std::string_view path, const TwoRunOption& option) {
  std::optional<std::string> file = ResolveOptionFile(inputs, path, "*.MEM", option.fileMustExist);
  if (!file) return kExitFailed;
  TransferContext context = ContextOf(inputs);
  Say("");
  Say(option.preparing);
  Say(kServerHintLine);
  Say(kCancelLine);
  int16_t retries = 0;
  if (ErrorCode rc = option.prepare(context, retries)) return Failed(*inputs.messages, rc, kExitFailed);
  WriteRetryNote(*inputs.settings, retries);
  Say("");
  Say(option.prompt);
  if (!ConfirmedWithY(inputs)) return kExitDeclined;
  Say("");
  Say(option.running);
  Say(kCancelLine);
  if (ErrorCode rc = option.transfer(context, *file, retries)) return Failed(*inputs.messages, rc, option.transferFailed);
  WriteRetryNote(*inputs.settings, retries);
  if (!option.afterward.empty()) {
    Say("");
    Say(option.afterward);
  }
  return kExitDone;
}

}  // namespace

int BackUpFile(const CommandOptionInputs& inputs, std::string_view path) {
  return RunTwoRunOption(
      inputs, path,
      {"Preparing to back up Vexon user memory",
       "To back up Vexon user memory:\n  1. Press {START} on the Vexon\n  2. Press Y on the PC\n\n"
       "To cancel, press N on the PC\n\nNote: existing file data will be overwritten",
       "Backing up Vexon user memory, including flags",
       // The command option always takes the flags along.
       [](const TransferContext& context, int16_t& retries) { return PrepareBackup(context, true, retries); },
       ReceiveBackup, kExitFailed, {}, false});
}

int RestoreFile(const CommandOptionInputs& inputs, std::string_view path) {
  return RunTwoRunOption(
      inputs, path,
      {"Preparing to restore Vexon user memory",
       "To restore Vexon user memory:\n  1. Press {START} on the Vexon\n  2. Press Y on the PC\n\n"
       "To cancel, press N on the PC\n\nNote: current Vexon user memory will be lost",
       "Restoring Vexon user memory", PrepareRestore, SendBackup, kExitDeclined,
       "If Vexon flags were backed up:\n\nTo restore Vexon flags, press [VAR], {FLAG}\non the Vexon", true});
}

}  // namespace jov
