#pragma once
// The menu bar's static table: the eight menus with their titles, hints,
// items, check flags and the command each item runs. Shortcut keys are
// part of the item texts, spaces included; the edit-window key handler
// dispatches those keys itself.

#include <cstdint>
#include <span>
#include <string_view>

namespace jov::ui {

// Every command a menu item runs, in table order.
enum class Command : uint8_t {
  kNewApplication, kOpenApplication, kMerge, kLink, kSave, kSaveAs, kPrint, kDosShell, kAbout, kExit,
  kUndoLine, kCut, kCutLine, kCopy, kPaste, kPasteCharacter, kDelete, kCustomEditor,
  kFind, kFindSelected, kFindNext, kChange,
  kCharacterBar, kImmediateWindow, kHelpWindow, kEnlargeWindow, kReduceWindow, kSplitWindow, kNextWindow,
  kNewVariable, kNameVariable, kOpenVariable, kDeleteVariable, kNextVariable, kLastViewedVariable,
  kSendChanged, kSendAll, kSendCurrent, kGetVariable, kUpdateVariable, kSendFromFile, kGetToFile,
  kBackUp, kRestore, kEnhancedTransfer, kKermitShell,
  kTransferOptions, kEditorOptions, kColorOptions, kCommunicationOptions,
  kHelpContents, kHelpDictionary, kContextHelp, kLastHelp, kHelpOnHelp,
  kCount
};
constexpr int kCommandCount = static_cast<int>(Command::kCount);

// The flags behind the check items.
enum class CheckFlag : uint8_t {
  kNone, kShowCharBar, kShowImmedWin, kHelpWindowOpen, kEditWindowSplit, kEnhancedTransfer, kCount
};
constexpr int kCheckFlagCount = static_cast<int>(CheckFlag::kCount);

// Passed instead of an argument: the check flag's new value.
constexpr int16_t kPassFlag = -1;
// A title with this argument stands at the right end of the bar.
constexpr int16_t kRightEnd = 1;

struct MenuItem {
  std::string_view text;  // "~" before the hot letter; "-" a separator; empty ends a menu
  std::string_view hint;
  CheckFlag flag = CheckFlag::kNone;
  Command command = Command::kCount;  // kCount: none (separators)
  int16_t argument = 0;
  int16_t commandTitle = 0;  // the command in progress while it runs (0: none)
};

struct Menu {
  std::string_view title;
  std::string_view hint;
  int16_t argument = 0;
  std::span<const MenuItem> items;  // ends with an item whose text is empty
};

// The program's menus, left to right.
std::span<const Menu> MenuTable();

}  // namespace jov::ui
