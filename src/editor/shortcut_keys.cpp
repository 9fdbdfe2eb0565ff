/*
 * Turns a key code into a menu command and runs that command as its menu item would.
 * ShortcutCommand looks the key up in a fixed table; RunShortcutCommand then needs both a handler
 * and a menu item for the command. The item supplies the argument and the title, and the handler
 * does the work and returns a status.
 */
#include "editor/shortcut_keys.h"

#include <array>
#include <utility>

#include "platform/key_codes.h"

namespace jov::editor {

namespace {

using C = ui::Command;

// The size is written out and must match the list: with fewer entries the rest would be zero
// pairs, and key 0 would then find a command.
constexpr std::array<std::pair<uint16_t, C>, 27> kShortcuts{{
    {keys::kAltBackspace, C::kUndoLine},
    {keys::kF1, C::kContextHelp},
    {0x3C00, C::kOpenVariable},      // F2
    {0x3D00, C::kFindNext},          // F3
    {0x3E00, C::kEnlargeWindow},     // F4
    {0x3F00, C::kSendChanged},       // F5
    {0x4000, C::kNextWindow},        // F6
    {0x4100, C::kCharacterBar},      // F7
    {0x4200, C::kSaveAs},            // F8
    {keys::kShiftF1, C::kHelpOnHelp},
    {0x5500, C::kNextVariable},      // Shift+F2
    {0x5600, C::kFindSelected},      // Shift+F3
    {0x5700, C::kReduceWindow},      // Shift+F4
    {0x5800, C::kSendAll},           // Shift+F5
    {0x5900, C::kSplitWindow},       // Shift+F6
    {0x5A00, C::kImmediateWindow},   // Shift+F7
    {0x5B00, C::kSave},              // Shift+F8
    {keys::kCtrlF1, C::kLastHelp},
    {0x5F00, C::kLastViewedVariable},  // Ctrl+F2
    {0x6000, C::kFind},              // Ctrl+F3
    {0x6200, C::kSendCurrent},       // Ctrl+F5
    {0x6300, C::kCustomEditor},      // Ctrl+F6
    {0x6500, C::kExit},              // Ctrl+F8
    {0x6900, C::kNewVariable},       // Alt+F2
    {keys::kCtrlIns, C::kCopy},
    {keys::kCtrlDel, C::kCutLine},
    {keys::kAltIns, C::kPasteCharacter},
}};

// The first item with the command wins. The result points into the menu table, and is null for a
// command that no menu lists.
const ui::MenuItem* ItemOf(C command) {
  for (const ui::Menu& menu : ui::MenuTable()) {
    for (const ui::MenuItem& item : menu.items) {
      if (item.command == command) return &item;
    }
  }
  return nullptr;
}

// The flag a check item shows, as it is now.
bool FlagIsOn(WindowManager& windows, ui::CheckFlag flag) {
  switch (flag) {
    case ui::CheckFlag::kShowCharBar:
      return windows.State().settings.IsOn(SettingId::ShowCharBar);
    case ui::CheckFlag::kShowImmedWin:
      return windows.FindKind(WindowKind::Immediate) != nullptr;
    case ui::CheckFlag::kHelpWindowOpen:
      return windows.FindKind(WindowKind::Help) != nullptr;
    case ui::CheckFlag::kEditWindowSplit:
      return windows.IsSplit();
    // Other flags count as off, so a check item with one of them passes 1 to its handler.
    default:
      return false;
  }
}

}  // namespace

std::optional<ui::Command> ShortcutCommand(uint16_t key) {
  for (const auto& [shortcut, command] : kShortcuts) {
    if (shortcut == key) return command;
  }
  return std::nullopt;
}

void RunShortcutCommand(WindowManager& windows, const ui::CommandHandlers& handlers, ui::Command command) {
  const ui::CommandHandler* handler = handlers.Find(command);
  const ui::MenuItem* item = ItemOf(command);
  // An entry that holds an empty handler is treated like a missing one, as is a command without a
  // menu item.
  if (handler == nullptr || !*handler || item == nullptr) {
    return windows.State().tones.SignalTone(ui::kErrorTone);
  }
  // A check item passes the opposite of its present state: with the character bar shown the
  // handler gets 0, with it hidden 1. Other items pass their fixed argument.
  const int16_t argument = item->argument == ui::kPassFlag ? (FlagIsOn(windows, item->flag) ? 0 : 1) : item->argument;
  // As from its menu item: the command is in progress while it runs.
  Messages& messages = windows.State().messages;
  messages.SetCommandInProgress(item->commandTitle);
  const int16_t result = (*handler)(argument);
  // Reported before the title is cleared, so the command still counts as in progress at that
  // point. Zero and positive results are not reported.
  if (result < 0) messages.Report(result);
  messages.SetCommandInProgress(0);
}

}  // namespace jov::editor
