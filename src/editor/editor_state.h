#pragma once
// What the editor shares across its windows: the current line's buffer,
// the undo swap buffer and the line flags, and the services the text
// operations use. The operations that belong to the current line, the
// selection and the window manager are reached through EditorLinks, which
// those parts of the editor implement.

#include <cstdint>
#include <string>

#include "config/settings.h"
#include "editor/command_files.h"
#include "editor/edit_window.h"
#include "editor/selection.h"
#include "kit/kit.h"
#include "model/application.h"
#include "model/packed_text.h"
#include "status/messages.h"
#include "ui/tones.h"

namespace jov::editor {

class EditorLinks {
 public:
  virtual ~EditorLinks() = default;
  // The selection: forgets it and takes its colours off the cells.
  virtual void ClearSelection() = 0;
  // The current line: make `row` the current line; note its first change
  // (returns the cells removed before the cursor); commit it if dirty.
  virtual void EnterLine(EditWindow& window, int16_t row) = 0;
  virtual int16_t MarkLineChanged(EditWindow& window) = 0;
  [[nodiscard]] virtual ErrorCode CommitIfDirty(EditWindow& window, int16_t row, bool fromEnter) = 0;
  // The window manager: the title line, and for the active window the
  // cursor position on the status line and the scroll bar.
  virtual void DrawTitle(EditWindow& window) = 0;
  virtual void ShowCursorState(EditWindow& window) = 0;
};

struct EditorState {
  EditorState(kit::Kit& kitRef, SettingsTable& settingsRef, Messages& messagesRef, ui::Tones& tonesRef,
              EditorLinks& linksRef)
      : kit(kitRef), settings(settingsRef), messages(messagesRef), tones(tonesRef), links(linksRef) {}

  kit::Kit& kit;
  SettingsTable& settings;
  Messages& messages;
  ui::Tones& tones;
  EditorLinks& links;
  Application* application = nullptr;  // the current application
  EditWindow* active = nullptr;
  // The command lists committed lines are converted with (none: no
  // conversion), and whether the screen shows the calculator's symbols.
  const CommandConversions* commands = nullptr;
  bool directChars = false;

  std::string lineBuffer;   // the current line's text
  std::string scratchLine;  // a second line (the Immediate window's)
  std::string undoSwap;     // Undo Line's other version of the line
  bool lineDirty = false;   // the current line changed since it was entered
  bool undoFlag = false;    // the last command was Undo Line
  bool commitGuard = false;  // a commit is re-inserting a broken line
  Selection selection;
  MouseSelecting mouse;
  PackedText clipboard;  // what Copy, Cut or Cut Line took last
};

}  // namespace jov::editor
