#pragma once
// The editor's one selection: a range of the active window's cells, from
// its start up to, not including, its end, shown in the selected colour
// classes. The search commands make it around an occurrence; Shift with
// the movement keys and the mouse will extend it the same way.

#include <cstdint>
#include <string>

namespace jov::editor {

struct EditorState;
struct EditWindow;

struct Selection {
  EditWindow* window = nullptr;  // none: no selection
  int16_t anchorRow = 0;
  int16_t anchorColumn = 0;
  int16_t startRow = 0;
  int16_t startColumn = 0;
  int16_t endRow = 0;
  int16_t endColumn = 0;
  bool extending = false;  // a Shift+movement key is being handled

  bool Active() const { return window != nullptr; }
};

// A selection by the mouse: the left button held since a press in the
// text, and what tells the next press whether it is a double click.
struct MouseSelecting {
  bool held = false;
  bool dragged = false;       // the pointer left the pressed cell
  bool wordSelected = false;  // the press was a double click on a word
  int16_t pressRow = 0;       // the pressed cell of the text
  int16_t pressColumn = 0;
  uint32_t nextStepTick = 0;  // beyond the view: when the next row or column comes in
  uint32_t doubleClickUntil = 0;
  int16_t lastClickRow = -1;
  int16_t lastClickColumn = -1;
};

// Moves the cursor to (row, column), clears any selection and starts an
// empty one there, with the selection colours of the window's kind.
void SelectionAnchor(EditorState& state, EditWindow& window, int row, int column);
// Moves the cursor to (row, column); the selection becomes the range
// between its anchor and the cursor.
void SelectionExtend(EditorState& state, EditWindow& window, int row, int column);
// Takes the selection off its cells and forgets it (not while it is being
// extended).
void SelectionClear(EditorState& state);

// The selected part of the selection's first row (to the end of that row
// when it goes on); empty without a selection.
std::string SelectionFirstRowText(const EditorState& state);

}  // namespace jov::editor
