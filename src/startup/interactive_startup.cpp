/*
 * Brings the interactive program up, runs it and hands back its exit status. A file name on the
 * command line is checked before the terminal is touched, so a bad one is told on standard error.
 * BringUpScreen then fills one InteractiveProgram in the order its parts need each other:
 * terminal, user interface, help files, conversions, windows, character bar, help viewer, menu
 * bar. After that the named file is opened, or OfferUntitledRecovery runs, and the editor loop
 * goes on until exitRequested is set. The session's messages outlive the program, so their screen
 * reporter is taken out before the program goes.
 */
#include "startup/interactive_startup.h"

#include <string>

#include "editor/editor_loop.h"
#include "kit/terminal_kit.h"
#include "platform/standard_streams.h"
#include "help/short_help.h"
#include "startup/application_commands.h"
#include "startup/charbar_commands.h"
#include "startup/edit_keys.h"
#include "startup/interactive_program.h"
#include "startup/menu_commands.h"
#include "startup/program_exit.h"
#include "startup/terminal_loss.h"
#include "status/messages.h"
#include "ui/glyphs.h"

#ifndef JOV_VERSION
#error "JOV_VERSION is set by the build"
#endif

namespace jov {

namespace {

constexpr const char* kBanner = "Jovix " JOV_VERSION;

// The word named a file that exists or can be created; its full path.
bool AcceptFileWord(PathState& paths, const std::string& word, std::string& fullPath) {
  paths.SetPattern("*.APP");
  const PathClass kind = paths.ResolvePath(word);
  if (kind != kPathExistingFile && kind != kPathNewFile) return false;
  fullPath = paths.FullPath();
  return true;
}

// Before the screen is up, or once it is gone again: the text on
// standard error.
int StopBeforeScreen(Messages& messages, ErrorCode code) {
  messages.SetScreenReporter(nullptr);
  messages.Report(code);
  return kExitError;
}

// Steps 3 to 12: the screen with everything on it. 0, or the exit status.
int BringUpScreen(InteractiveProgram& p) {
  std::string error;
  const kit::GlyphFunction glyph =
      p.session.commandLine.directCharacters ? kit::GlyphFunction(ui::CalculatorSymbolGlyph) : nullptr;
  p.terminal = kit::TerminalKit::Open(p.clock, glyph, error);
  if (p.terminal == nullptr) {
    platform::WriteStandardError("Jovix cannot use this terminal: " + error + "\n");
    return kExitError;
  }
  p.ui = std::make_unique<ui::UserInterface>(p.terminal->Get(), p.settings, p.messages);
  if (p.ui->SetUp(p.session.commandLine.highResolution) != 0) {
    // Said once the terminal is back to normal.
    p.ui.reset();
    // The interface was made over this terminal's kit, so it has to be gone before the terminal
    // is.
    p.terminal.reset();
    return StopBeforeScreen(p.messages, msg::kInsufficientMemory);
  }
  // The first exit saves, and leaves only if SaveCommand returned 0; its false tells the caller
  // that the program stays. The second leaves without saving.
  p.ui->reports.SetExits(
      [&p] {
        if (SaveCommand(p) != 0) return false;
        ExitProgram(p, true);
        return true;
      },
      [&p] { ExitProgram(p, true); });
  WatchForTerminalLoss(p);
  p.messages.SetScreenReporter(p.ui->reports.Hook(p.messages));

  // Asked after the reporter is installed, so that the error shows on the screen. It does not stop
  // the start-up, whereas a failed search for the help files below does.
  if (const ErrorCode remembered = p.settings.SettingsErrorStatus(p.messages); remembered != 0) {
    p.messages.Report(remembered);
  }
  p.help = std::make_unique<help::HelpFiles>(p.fs, p.messages, p.session.directories.utilities);
  if (const ErrorCode status = p.help->FindHelpFiles(); status != kOk) {
    p.messages.Report(status);
    return kExitError;
  }
  CharOptions chars;
  chars.directChars = p.session.commandLine.directCharacters;
  p.conversions.Load(p.fs, p.messages, p.session.directories.utilities, p.settings, chars);

  p.windows = std::make_unique<editor::WindowManager>(*p.ui, p.settings);
  editor::WindowManager& windows = *p.windows;
  // The windows get the address of p.conversions, so a later reload into the same object needs no
  // further step here.
  windows.State().commands = &p.conversions;
  windows.State().directChars = p.session.commandLine.directCharacters;
  if (windows.SetUp() != kOk) return kExitError;
  if (SetUpCharacterBar(p) != 0) return kExitError;
  p.ui->screen.AddLayoutListener([&windows](int) { windows.FollowScreenRows(); });
  p.helpViewer = std::make_unique<help::HelpViewer>(*p.help, windows, *p.ui, p.settings);
  p.ui->boxes.SetHelp(help::ShortHelpCallback(*p.help, *p.ui));
  p.ui->kit.ShowWindow(p.ui->screen.StatusWindow(), true);

  // The menu set-up uses the windows, the help files and the help viewer, so it comes after all
  // three.
  if (const int status = SetUpMenuBar(p); status != 0) {
    p.messages.Report(status);
    return kExitError;
  }
  // A press on the bar's row opens the menu.
  if (p.ui->input.AddMouseRegion(p.menu->Window(), 0, 0, 0, kit::kScreenColumns - 1) == 0) {
    p.messages.Report(msg::kInsufficientMemory);
    return kExitError;
  }
  // The settings load keeps ColorSet within its sets, so the set applies.
  [[maybe_unused]] const int applied = p.ui->screen.ApplyColourSet(p.settings.ColorSet());
  return 0;
}

}  // namespace

int RunInteractive(Session& session) {
  std::string fullPath;
  const std::optional<std::string>& word = session.commandLine.applicationFile;
  if (word && !AcceptFileWord(session.paths, *word, fullPath)) {
    return StopBeforeScreen(session.messages, session.messages.FormatMessageString(msg::kInvalidFilePath, *word));
  }
  InteractiveProgram program(session);
  if (const int status = BringUpScreen(program); status != 0) {
    // The reporter may already point into program.ui, which ends with this function, while the
    // messages belong to the session.
    session.messages.SetScreenReporter(nullptr);
    return status;
  }
  if (word) {
    OpenApplicationFile(program, fullPath);
  } else {
    OfferUntitledRecovery(program);
  }
  // The banner after the open, so that the open's counts do not hide it.
  program.ui->status.SetStatusText(kBanner, ui::kStatusMessage);

  editor::EditorLoop loop(*program.windows, *program.ui, MakeEditKeyHandler(program));
  // The menu bar reacts only to a left press; the character bar below is given each event as it
  // comes.
  loop.SetBar(program.menu->Window(), [&program](const ui::InputEvent& e) {
    if (e.code == ui::ev::kLeftDown) RunMenuBar(program, e);
  });
  loop.SetBar(program.charBar->Window(), [&program](const ui::InputEvent& e) { program.charBar->HandleEvent(e); });
  loop.Run([&program] { return program.exitRequested; });
  session.messages.SetScreenReporter(nullptr);
  return program.exitStatus;
}

}  // namespace jov
