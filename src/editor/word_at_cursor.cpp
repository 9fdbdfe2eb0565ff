#include "editor/word_at_cursor.h"

#include <algorithm>

#include "editor/view.h"
#include "translate/comments.h"

namespace jov::editor {

namespace {

bool IsSeparator(uint8_t c) {
  constexpr std::string_view kSeparators = " ()\"[]{}'\xAE\xAF#:;_@.,\x01\x02";
  return c == 0 || kSeparators.find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsOperator(uint8_t c) {
  constexpr std::string_view kOperators = "+-*/^<\xF3>\xF2=\r!\x0C\xFB|";
  return kOperators.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::optional<WordSpan> WordInLine(std::string_view line, int column) {
  const auto at = [&](int i) { return static_cast<uint8_t>(line[static_cast<size_t>(i)]); };
  int pos = std::min<int>(column, static_cast<int>(line.size()) - 1);
  while (pos >= 0 && IsSeparator(at(pos))) --pos;
  if (pos < 0) return std::nullopt;
  CommentScanner scanner;
  for (int i = 0; i < pos; ++i) scanner.ScanCommentChar(line[static_cast<size_t>(i)]);
  const bool quoted = scanner.state() == CommentScanner::kQuotedName;
  if (quoted && IsOperator(at(pos))) return WordSpan{pos, 1};
  const auto inWord = [&](int i) { return !IsSeparator(at(i)) && !(quoted && IsOperator(at(i))); };
  int start = pos;
  while (start > 0 && inWord(start - 1)) --start;
  int end = pos + 1;
  while (end < static_cast<int>(line.size()) && inWord(end)) ++end;
  return WordSpan{start, end - start};
}

std::optional<WordSpan> WordAtCursor(const EditWindow& window) {
  const ViewState v = GetView(window);
  return WordInLine(window.grid.Line(v.cursorRow).View(), v.cursorColumn);
}

std::optional<std::string> ContextHelpTopic(EditorState& state, EditWindow& window) {
  const Selection& s = state.selection;
  const ViewState v = GetView(window);
  if (s.Active()) {
    const auto cursor = std::pair(v.cursorRow, v.cursorColumn);
    if (cursor < std::pair(s.startRow, s.startColumn) || cursor > std::pair(s.endRow, s.endColumn)) {
      SelectionClear(state);
    }
  }
  if (state.selection.Active()) return SelectionFirstRowText(state);
  const std::optional<WordSpan> word = WordAtCursor(window);
  if (!word) {
    state.tones.SignalTone(ui::kErrorTone);
    return std::nullopt;
  }
  return std::string(window.grid.Line(v.cursorRow).View().substr(static_cast<size_t>(word->start),
                                                                static_cast<size_t>(word->length)));
}

}  // namespace jov::editor
