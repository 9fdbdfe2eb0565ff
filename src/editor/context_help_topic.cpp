/*
 * Picks the help topic from the selection if the cursor is within it, otherwise from the cursor's
 * line.
 */
#include "editor/context_help_topic.h"

#include "editor/view.h"
#include "editor/word_at_cursor.h"

namespace jov::editor {

std::optional<std::string> ContextHelpTopic(EditorState& state, EditWindow& window) {
  const Selection& s = state.selection;
  const ViewState v = GetView(window);
  if (s.Active()) {
    const auto cursor = std::pair(v.cursorRow, v.cursorColumn);
    // Pairs compare the row first: for a selection from (2,5) to (4,0), cursor (3,70) is inside
    // and (4,1) outside.
    if (cursor < std::pair(s.startRow, s.startColumn) || cursor > std::pair(s.endRow, s.endColumn)) {
      SelectionClear(state);
    }
  }
  if (state.selection.Active()) return SelectionFirstRowText(state);
  const bool helpWindow = window.kind == WindowKind::Help;
  std::string line(window.grid.Line(v.cursorRow).View());
  // On a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
  // goes.
  if (!helpWindow) line.erase(line.find_last_not_of(' ') + 1);
  std::optional<std::string> topic = HelpTopicAtCursor(line, v.cursorColumn, helpWindow);
  if (!topic) state.tones.SignalTone(ui::kErrorTone);
  return topic;
}

}  // namespace jov::editor
