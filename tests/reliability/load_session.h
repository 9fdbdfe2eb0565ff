#pragma once
// An application of many variables as a user works on it: opened in the
// editor on the headless console, typed into, searched, changed
// throughout, saved, and sent to vexsim. The load tests count what each
// step takes; bench/load times it.

#include <memory>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "editor/editor_loop.h"
#include "editor/search.h"
#include "editor/search_commands.h"
#include "editor/window_manager.h"
#include "integration/programs.h"
#include "kit/kit.h"
#include "model/model_context.h"
#include "platform/clock.h"
#include "platform/console/headless_device.h"
#include "platform/dos_fs.h"
#include "transfer/send.h"
#include "transfer/transfer_context.h"
#include "ui/user_interface.h"

namespace jov::reliability {

// The first line of every variable begins with this; the last line of the
// longest variable (the last one in the list) alone holds the other.
inline constexpr std::string_view kInEveryVariable = "\"EVERY";
inline constexpr std::string_view kOnlyInLongest = "NEEDLE";

// The application file: `variables` variables of three lines in fifty
// directories, then { ZZ LONGEST } (last in the list) with as many lines
// as a window takes; each a string, every line as long as the line length
// allows.
std::string LoadApplicationText(int variables, const SettingsTable& settings);

class LoadSession {
 public:
  // The file written as D:\WORK\LOAD.APP in the world's directory.
  LoadSession(integration::World& world, const std::string& applicationText);

  // Each step: true when it did what a user sees it do.
  // Open Application: read, every variable marked sent, the first shown.
  bool Open();
  // The variable `index` of the list shown, a line typed at its top, the
  // window stored.
  bool Type(int index, std::string_view line);
  // Find from the top of the first variable, over the whole application:
  // the only occurrence, at the end of the longest variable, selected.
  bool FindInLongest();
  // Change All of kInEveryVariable into text of its length; how many
  // occurrences the command said it changed.
  int ChangeInEveryVariable();
  // Save: the file written again.
  bool Save();
  // Send Changed or Send All to vexsim (running in the world): the status.
  ErrorCode Send(SendSetKind kind);

  Application& App() { return windows_.CurrentApplication(); }
  std::string Shown();  // the path of the variable the active window shows
  Messages& Msgs() { return messages_; }

 private:
  void RunUntilIdle();

  integration::World& world_;
  platform::FileSystem fs_;
  SettingsTable settings_;
  Messages messages_;
  FileContext files_{fs_, settings_, messages_};
  TransferContext transfer_;
  platform::TestClock clock_;
  console::HeadlessDevice device_{clock_, 25, 80};
  kit::Kit kit_{device_, clock_};
  ui::UserInterface ui_{kit_, settings_, messages_};
  editor::WindowManager windows_{ui_, settings_};
  ui::CommandHandlers handlers_;
  editor::EditorLoop loop_;
  editor::SearchState search_;
  editor::SearchCommands searchCommands_{windows_, ui_, search_, nullptr};
  bool ready_ = false;
};

}  // namespace jov::reliability
