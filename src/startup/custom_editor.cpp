/*
 * Saves the current application, runs the configured editor on its file, and shows the application
 * read back. The order in Edit matters: the save settles the file path, and the old copy must
 * still be there when the new one's changed flags are worked out. CustomEditorCommand clears the
 * command in progress on each way out of Edit.
 */
#include "startup/custom_editor.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/app_reader.h"
#include "platform/argument_words.h"
#include "startup/application_commands.h"
#include "startup/terminal_handover.h"

namespace jov {
namespace {

constexpr int kCustomEditorTitle = 11;

// The editor's run on the host file, or nothing when the setting names no program.
std::optional<platform::ProgramRun> EditorRun(const std::string& setting, const std::string& hostFile) {
  std::optional<std::vector<std::string>> words = platform::SplitArgumentWords(setting);
  // With the setting "ed -n" and the file /w/A.APP, the program is ed and its arguments are -n and
  // /w/A.APP. The path is added after the split, so spaces in it do not break it up.
  if (!words || words->empty() || words->front().empty()) return std::nullopt;
  platform::ProgramRun run;
  run.program = words->front();
  run.arguments.assign(words->begin() + 1, words->end());
  run.arguments.push_back(hostFile);
  run.hostCommand = true;
  return run;
}

// The variables the editor changed, or added, are to be sent again; the
// others keep what they had.
void CarryChangedFlags(const Application& before, Application& after) {
  for (Variable* v = after.First(); v != nullptr; v = v->Next()) {
    // Variables are matched by path, so a renamed one counts as added. One with the same text and
    // link state keeps its old flag, so a change still waiting to be sent is not forgotten.
    const Variable* old = before.FindVariable(v->path);
    v->changed = old == nullptr || old->text.Bytes() != v->text.Bytes() || old->linked != v->linked ? 1 : old->changed;
  }
}

int Edit(InteractiveProgram& program) {
  if (SaveCommand(program) != 0) return 1;
  // Set after the save, because SaveCommand resets the command in progress when it ends.
  program.messages.SetCommandInProgress(kCustomEditorTitle);
  Application& application = program.CurrentApplication();
  std::string hostFile;
  bool exists = false;
  // SaveCommand also returns 0 when the user declines to save as UNTITLED.APP, so the file may not
  // exist.
  if (platform::Failed(program.fs.HostPathOf(application.filePath, hostFile, exists)) || !exists) {
    program.messages.Report(program.messages.FormatMessageString(msg::kCannotOpenFile, application.filePath));
    return 1;
  }
  const std::optional<platform::ProgramRun> run =
      EditorRun(program.settings.Text(SettingId::CustomEditor), hostFile);
  if (!run) {
    program.messages.Report(msg::kCannotRunCustomEditor);
    return 1;
  }
  if (const ErrorCode failure = RunFailure(RunOnTerminal(program, *run, ""), msg::kCannotRunCustomEditor);
      failure != kOk) {
    program.messages.Report(failure);
    return 1;
  }
  // Stamped before the read, so that a write by another program during the read still makes the
  // next Save ask.
  TakeNoteOfEditedFile(program);
  std::unique_ptr<Application> edited;
  if (const ErrorCode read = ReadApplicationFile(program.Files(), application.filePath, edited); read != kOk) {
    // What is in memory is all there is now: it must not be taken for saved.
    application.modified = 1;
    program.windows->DrawAllTitles();
    program.messages.Report(read);
    return 1;
  }
  CarryChangedFlags(application, *edited);
  edited->modified = 0;
  if (!program.windows->ShowApplication(std::move(edited))) {
    program.exitRequested = true;
    program.exitStatus = kExitFailed;
  }
  return 0;
}

}  // namespace

int CustomEditorCommand(InteractiveProgram& program) {
  const int result = Edit(program);
  program.messages.SetCommandInProgress(0);
  return result;
}

}  // namespace jov
