/*
 * Routes the events of an edit window to the code that carries them out. HandleEditKey offers each
 * event to the keyboard macros first, then handles mouse and scroll bar events itself and passes
 * keys on to Key. Key asks the help system, the shortcuts, Tab and the movement keys in that
 * order, and what remains is editing or typing. The order matters, since the first taker ends the
 * handling.
 */
#include "editor/edit_keys.h"

#include "editor/block_indent.h"
#include "editor/clipboard.h"
#include "editor/current_line.h"
#include "editor/editor_command_line.h"
#include "editor/help_keys.h"
#include "editor/keyboard_macros.h"
#include "editor/cursor_move.h"
#include "editor/line_edit.h"
#include "editor/mouse_select.h"
#include "editor/movement_keys.h"
#include "editor/shortcut_keys.h"
#include "editor/typing_keys.h"
#include "editor/view.h"
#include "platform/key_codes.h"

namespace jov::editor {

namespace {

constexpr int kThumbPositions = 256;

bool ShiftHeld(const ui::InputEvent& event) { return (event.shift & keys::kShiftEither) != 0; }

bool IsPrintableAscii(uint16_t key) { return key >= 0x20 && key <= 0x7E; }

void Thumb(EditorState& state, EditWindow& window, int position) {
  // The position is a fraction of 256: in a text of 1000 lines, position 128 gives row 500. The
  // product is formed in 32 bits, as it can exceed the 16 bits of lineCount.
  const int row = static_cast<int>((static_cast<int32_t>(window.lineCount) * position) / kThumbPositions);
  // Commits the row being left; a failed commit keeps the cursor there. The new row is not entered
  // here but at kThumbRelease, so a drag does not set an undo point for the rows it passes.
  if (CommitIfDirty(state, window, GetView(window).cursorRow, false) < 0) return;
  SetCursorClamped(window, row, GetView(window).cursorColumn);
}

void RightClick(WindowManager& windows, ManagedWindow& w, const ui::InputEvent& event,
                const ui::CommandHandlers& commands) {
  EditWindow& window = w.edit;
  const ViewState v = GetView(window);
  // The click is relative to the visible part of the text: with top at 40, a click on row 3 goes
  // to row 43. MoveCursorTo commits the old line before help looks at the new place.
  MoveCursorTo(windows.State(), window, v.top + event.param1, v.left + event.param2);
  if (HelpKeys* help = windows.GetHelpKeys()) return help->ContextHelp(w);
  RunShortcutCommand(windows, commands, ui::Command::kContextHelp);
}

void Enter(WindowManager& windows, EditWindow& window, bool shift, const ui::CommandHandlers& commands) {
  EditorState& state = windows.State();
  const int row = GetView(window).cursorRow;
  TrimLine(window, row);
  if (window.kind == WindowKind::Help) return RunShortcutCommand(windows, commands, ui::Command::kContextHelp);
  // Tested before any commit, because CommitLine without fromEnter would turn the leading "/" into
  // "\047" and the line would no longer be seen as a command.
  if (window.kind == WindowKind::Variable && window.grid.Char(row, 0) == '/') {
    SelectionClear(state);
    return RunEditorCommandLine(windows, window);
  }
  EnterKey(state, window, shift);
}

void Tab(EditorState& state, EditWindow& window, bool back) {
  if (state.selection.Active()) return BlockIndent(state, window, back);
  TabKey(state, window, back);
}

void Typed(EditorState& state, EditWindow& window, uint16_t key) {
  // kCtrlBackspace is excluded by name, so it gets the error tone instead of being typed. The
  // upper limit of 0xFF also makes the cast to uint8_t below lossless.
  const bool character = key >= 0x20 && key <= 0xFF && key != keys::kCtrlBackspace;
  if (!character || (window.kind == WindowKind::Help && !IsPrintableAscii(key))) {
    return state.tones.SignalTone(ui::kErrorTone);
  }
  // Printable ASCII is dropped silently in the Help window; other keys got the tone above.
  if (window.kind == WindowKind::Help) return;
  // The selection goes first, so the typed character replaces it.
  if (state.selection.Active()) DeleteSelection(state);
  TypeCharacter(state, window, static_cast<uint8_t>(key));
}

void Key(WindowManager& windows, ManagedWindow& w, uint16_t key, bool shift, const ui::CommandHandlers& commands) {
  EditorState& state = windows.State();
  EditWindow& window = w.edit;
  const bool help = window.kind == WindowKind::Help;
  // The help system's keys (F1 and its kin, Esc, the Help window's links
  // and browsing) are its own.
  if (HelpKeys* helpKeys = windows.GetHelpKeys(); helpKeys != nullptr && helpKeys->HandleHelpKey(w, key)) return;
  // Comes before the switch, so a key bound to a menu command never reaches typing.
  if (const std::optional<ui::Command> command = ShortcutCommand(key)) {
    return RunShortcutCommand(windows, commands, *command);
  }
  if (key == keys::kTab || key == keys::kShiftTab) {
    if (help) return;
    return Tab(state, window, key == keys::kShiftTab);
  }
  if (HandleMovementKey(state, window, key, shift)) return;
  switch (key) {
    case keys::kEnter:
      return Enter(windows, window, shift, commands);
    case keys::kBackspace:
      if (!help) BackspaceKey(state, window);
      return;
    case keys::kDel:
      // With a selection Del removes just that; the character at the cursor is left alone.
      if (state.selection.Active()) return DeleteSelection(state);
      if (!help) DeleteKey(state, window);
      return;
    case keys::kIns:
      return windows.ToggleTypingMode();
    default:
      return Typed(state, window, key);
  }
}

}  // namespace

void HandleEditKey(WindowManager& windows, ManagedWindow& w, const ui::InputEvent& event,
                   const ui::CommandHandlers& commands) {
  EditorState& state = windows.State();
  EditWindow& window = w.edit;
  // An event taken by a macro goes no further, so a macro overrides the built-in meaning of its
  // key.
  if (RunKeyboardMacro(state, window, event)) return;
  switch (event.code) {
    case ui::ev::kLeftDown:
      return MouseSelectPress(state, window, event.param1, event.param2, ShiftHeld(event),
                              window.grid.Kit().Clock().Ticks());
    case ui::ev::kRightDown:
      return RightClick(windows, w, event, commands);
    case ui::ev::kLineUp:
    case ui::ev::kLineDown:
      // The scroll bar arrows act as Ctrl+Up and Ctrl+Down; Shift is passed as false, so they do
      // not extend the selection.
      return (void)HandleMovementKey(state, window, event.code == ui::ev::kLineUp ? keys::kCtrlUp : keys::kCtrlDown,
                                     false);
    case ui::ev::kThumbMove:
      return Thumb(state, window, event.param1);
    case ui::ev::kThumbRelease:
      windows.UpdateScrollBar();
      // Makes the row where the drag ended the current line, with a fresh undo point.
      return EnterLine(state, window, GetView(window).cursorRow);
    case ui::ev::kShiftDelete:
      return RunShortcutCommand(windows, commands, ui::Command::kCut);
    case ui::ev::kShiftInsert:
      return RunShortcutCommand(windows, commands, ui::Command::kPaste);
    case ui::ev::kPageUp:
      // Goes through Key like a pressed key, so the help system sees it first and Shift still
      // counts.
      return Key(windows, w, keys::kPgUp, ShiftHeld(event), commands);
    case ui::ev::kPageDown:
      return Key(windows, w, keys::kPgDn, ShiftHeld(event), commands);
    case ui::ev::kKey:
      return Key(windows, w, static_cast<uint16_t>(event.param1), ShiftHeld(event), commands);
    default:
      return;
  }
}

}  // namespace jov::editor
