#pragma once
// The pull-down menu bar on screen row 0: built once at start-up from the
// menu table, entered from the edit-window key handler on AltDown (F10
// where the terminal cannot report Alt alone), an Alt+letter, or a left
// press on the bar; runs modally on the event queue and returns the result
// of the command the user chose.
//
//   ui::CommandHandlers handlers;
//   handlers.Set(ui::Command::kSave, [&](int16_t) { return SaveCommand(); });
//   ui::MenuBar menu(ui, settings, handlers);
//   menu.BindCheckFlag(ui::CheckFlag::kHelpWindowOpen, &helpOpen);
//   menu.CreateMenuBar(ui::MenuTable(), ui.screen.StatusWindow(), shortHelp, macroMask, 7, 8, 9, 10, 11);
//   ... on AltDown or a LeftDown on row 0:  status = menu.RunMenu(event);

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "config/settings.h"
#include "kit/kit.h"
#include "ui/events.h"
#include "ui/menu_table.h"
#include "ui/menu_text.h"
#include "ui/user_interface.h"

namespace jov::ui {

// A command: takes the item's argument (or the check flag's new value),
// returns 0 or a negative status.
using CommandHandler = std::function<int16_t(int16_t argument)>;

// What each command runs; filled by the parts that own the commands.
class CommandHandlers {
 public:
  void Set(Command command, CommandHandler handler);
  const CommandHandler* Find(Command command) const;

 private:
  std::array<CommandHandler, kCommandCount> handlers_{};
};

// The text shown, in a box titled with the command, when an item's command
// has no handler in this build.
constexpr const char* kCommandUnavailable = "This command is not available in this version.";

class MenuBar {
 public:
  MenuBar(UserInterface& ui, SettingsTable& settings, const CommandHandlers& handlers);
  ~MenuBar();
  MenuBar(const MenuBar&) = delete;
  MenuBar& operator=(const MenuBar&) = delete;

  // Where a check item's flag lives; ShowCharBar and ShowImmedWin are bound
  // to their settings from the start.
  void BindCheckFlag(CheckFlag flag, int16_t* value);

  // Builds the title records and shows the bar; the bar's window, or a
  // negative code (-103 out of memory). `macroLetters`: bit i for the
  // Alt+letter "A" + i that runs a keyboard macro instead of a menu.
  [[nodiscard]] int CreateMenuBar(std::span<const Menu> table, kit::Handle statusWindow, std::function<void(int context)> help,
                                  uint32_t macroLetters, int normalSlot, int selectedSlot, int hotSlot, int hotSelectedSlot,
                                  int shadowSlot);
  // Runs the menu from the event that opened it: AltDown, LeftDown (param1
  // and param2 the screen row and column of the press), or anything else
  // (taken as an Alt tap). Returns the chosen command's result, 0 when
  // nothing ran, the kit's code when the pull-down cannot be opened. The
  // command in progress is the chosen command's while it runs; after a
  // negative result it stays set for the caller's report, which resets it.
  [[nodiscard]] int RunMenu(const InputEvent& opening);

  kit::Handle Window() const { return bar_; }

 private:
  enum class Step : uint8_t { Stay, Leave, Choose };
  struct Title {
    HotText hot;
    int column = 0;
  };

  Step BarEvent(int code, const InputEvent& e);
  Step PulldownEvent(int code, const InputEvent& e);
  Step BarLetter(int code, const InputEvent& e);
  Step PulldownLetter(int code);
  void TrackPointer();
  int TitleAt(int row, int column) const;
  [[nodiscard]] int OpenPulldown(int item);
  void ClosePulldown();
  void SelectTitle(int title);
  void DrawBar();
  void DrawItems();
  void ShowHint(std::string_view hint);
  int MoveItem(int from, int step) const;
  int FirstItem() const;
  int16_t* FlagOf(const MenuItem& item) const;
  int Choose();
  void Leave();

  UserInterface& ui_;
  kit::Kit& kit_;
  const CommandHandlers& handlers_;
  std::span<const Menu> table_;
  std::vector<Title> titles_;
  std::vector<HotText> items_;  // of the open pull-down
  std::array<int16_t*, kCheckFlagCount> flags_{};
  kit::Handle bar_ = 0;
  kit::Handle status_ = 0;
  std::function<void(int)> help_;
  uint32_t macroLetters_ = 0;
  int normal_ = 7, selected_ = 8, hot_ = 9, hotSelected_ = 10, shadow_ = 11;

  // One run of the menu.
  int title_ = 0;  // 1-based, 0 none
  int item_ = 0;
  kit::Handle pulldown_ = 0;
  int left_ = 0;
  int width_ = 0;
  bool tracking_ = false;
  int pointerRow_ = 0;
  int pointerColumn_ = 0;
  bool overNothing_ = false;
  bool firstPass_ = false;
  bool altDown_ = false;
  int failure_ = 0;
};

}  // namespace jov::ui
