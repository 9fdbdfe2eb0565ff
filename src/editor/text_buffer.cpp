#include "editor/text_buffer.h"

#include <algorithm>
#include <new>
#include <string>

#include "editor/colouring.h"
#include "editor/line_edit.h"
#include "editor/view.h"
#include "platform/allocation_faults.h"

namespace jov::editor {

namespace {

// Internal error numbers.
constexpr long kDropMoreThanLines = 2330;  // the Immediate window has fewer lines to drop
constexpr long kLineWiderThanGrid = 2332;  // a variable's line is longer than the line length

constexpr int kSlackRows = 10;

[[nodiscard]] ErrorCode Reported(EditorState& state, ErrorCode code) {
  state.messages.Report(code);
  return code;
}

// Gives the text a block of at least `bytes` bytes, keeping its bytes.
// Assigning fewer bytes than a block holds keeps the block, so the text is
// built once at full size and then cut back; the variable's text is only
// replaced when that worked, so a failure loses nothing.
[[nodiscard]] ErrorCode ReserveText(PackedText& text, size_t bytes) {
  const size_t length = text.Length();
  if (bytes <= length) return kOk;
  std::string padded;
  try {
    if (platform::AllocationFails()) throw std::bad_alloc();
    padded.reserve(bytes);
    padded.assign(text.Bytes());
    padded.append(bytes - length - 1, ' ');
    padded.push_back(PackedText::kTextEnd);
  } catch (const std::bad_alloc&) {
    return msg::kInsufficientMemory;
  }
  PackedText grown;
  if (grown.Assign(padded) != kOk) return msg::kInsufficientMemory;
  (void)grown.Assign(std::string_view(padded).substr(0, length));  // fewer bytes: keeps the block
  text = std::move(grown);
  return kOk;
}

size_t TextLines(const Variable& variable) { return variable.text.HasText() ? variable.text.LineCount() : 0; }

bool HasLineWiderThan(const Variable& variable, int columns) {
  for (std::string_view line : variable.text) {
    if (line.size() > static_cast<size_t>(columns)) return true;
  }
  return false;
}

// The window shows the variable; copies and colours its lines.
void FillFromVariable(EditorState& state, EditWindow& window, Variable& variable) {
  window.lineCount = static_cast<int16_t>(TextLines(variable));
  SetViewClamped(window, variable.firstShownLine, variable.firstShownColumn);
  int row = 0;
  for (std::string_view line : variable.text) {
    window.grid.WriteChars(row, 0, line);
    RecolourLine(state, window, row, false, false);
    ++row;
  }
  SetCursorClamped(window, variable.cursorLine, variable.cursorColumn);
  ScrollToCursor(window);
}

void RecordPosition(const EditWindow& window, Variable& variable) {
  const ViewState view = GetView(window);
  variable.cursorLine = view.cursorRow;
  variable.cursorColumn = view.cursorColumn;
  variable.firstShownLine = view.top;
  variable.firstShownColumn = view.left;
}

}  // namespace

int EnsureRows(EditorState& state, EditWindow& window, int lines, bool exact) {
  CellGrid& grid = window.grid;
  const bool variableWindow = window.kind == WindowKind::Variable;
  if (variableWindow && window.variable != nullptr && window.variable->linked != 0 && lines > 1) {
    return Reported(state, msg::kLinkedPathOneLine);
  }
  const int maxRows = MaxEditLines(grid.Columns());
  int wanted = lines + 1;
  if (wanted > maxRows) return Reported(state, msg::kEditWindowFull);
  wanted = std::max(wanted, state.kit.ScreenRows());
  if (!exact && variableWindow && grid.Rows() < wanted) wanted += kSlackRows;
  wanted = std::min(wanted, maxRows);

  if (variableWindow && window.variable != nullptr && window.textCapacity < wanted - 1) {
    const size_t bytes = static_cast<size_t>(wanted - 1) * static_cast<size_t>(grid.Columns() + 1) + 1;
    if (ReserveText(window.variable->text, bytes) != kOk) return Reported(state, msg::kInsufficientMemory);
    window.textCapacity = static_cast<int16_t>(wanted - 1);
  }

  const bool immediate = window.kind == WindowKind::Immediate;
  if ((!exact || immediate) && grid.Rows() >= wanted) return 0;

  if (immediate) {
    const int drop = wanted - grid.Rows();
    if (drop > window.lineCount) return Reported(state, state.messages.FormatMessageInt(msg::kFatalError, kDropMoreThanLines));
    grid.DeleteRows(0, drop);
    const ViewState view = GetView(window);
    grid.Kit().SetCursor(grid.Window(), std::max(view.cursorRow - drop, 0), view.cursorColumn);
    grid.Kit().SetViewport(grid.Window(), view.height, view.width, std::max(view.top - drop, 0), view.left);
    RecountLines(window);
    return drop;
  }
  const ErrorCode resized = grid.Resize(wanted);
  if (resized != kOk) return Reported(state, resized);
  return 0;
}

int StoreVariable(EditorState& state, EditWindow& window) {
  Variable* variable = window.variable;
  if (window.kind != WindowKind::Variable || variable == nullptr || window.textCapacity == 0) return 0;
  if (!window.modified) {
    RecordPosition(window, *variable);
    return static_cast<int>(variable->text.Length());
  }
  // A commit that fails leaves the line as typed in the grid: that is stored.
  if (state.active == &window) (void)state.links.CommitIfDirty(window, GetView(window).cursorRow, false);
  // After the commit, which may have broken the cursor's line.
  RecordPosition(window, *variable);

  // The reserved block takes every line the grid can hold, so this
  // allocates nothing while the variable is shown.
  PackedText& text = variable->text;
  ErrorCode status = text.Assign(std::string_view(&PackedText::kTextEnd, 1));
  for (int row = 0; status == kOk && row < window.lineCount; ++row) {
    status = text.AppendLine(window.grid.Line(row).View());
  }
  if (status != kOk) {
    // The grid still holds the text; a later store tries again.
    variable->lineCount = 0;
    return Reported(state, status);
  }
  variable->lineCount = window.lineCount;
  variable->changed = 1;
  if (state.application != nullptr) state.application->modified = 1;
  window.modified = false;
  return static_cast<int>(text.Length());
}

void ReleaseVariable(EditorState& state, EditWindow& window) {
  StoreVariable(state, window);
  Variable* variable = window.variable;
  if (variable == nullptr) return;
  if (!window.modified) {
    if (variable->lineCount == 0) (void)variable->text.Assign({});  // no text needs no memory
    variable->text.ShrinkToFit();
  }
  window.textCapacity = 0;
  variable->window = nullptr;
  window.variable = nullptr;
}

ErrorCode LoadVariable(EditorState& state, EditWindow& window, Variable* variable) {
  state.links.ClearSelection();
  if (window.kind != WindowKind::Variable) return kOk;
  if (StoreVariable(state, window) < 0) return msg::kInsufficientMemory;
  Application& application = *state.application;
  Variable* fresh = application.NewVariable(DefaultVariableName(application));
  if (fresh == nullptr) return Reported(state, msg::kInsufficientMemory);

  Variable* old = window.variable;
  window.previousVariable = old;
  if (old != nullptr && old != variable && old->lineCount == 0) {
    // An empty variable does not outlive its window.
    window.previousVariable = nullptr;
    window.variable = nullptr;
    window.textCapacity = 0;
    application.RemoveVariable(old);
  } else if (old != nullptr) {
    ReleaseVariable(state, window);
  }

  window.grid.ClearRows(0, window.grid.Rows());
  window.grid.Kit().SetCursor(window.grid.Window(), 0, 0);
  window.lineCount = 0;
  window.textCapacity = 0;
  window.modified = false;
  window.lineAtEntry.clear();
  SetViewClamped(window, 0, 0);

  ErrorCode status = kOk;
  if (variable != nullptr) {
    window.variable = variable;
    if (HasLineWiderThan(*variable, window.grid.Columns())) {
      status = Reported(state, state.messages.FormatMessageInt(msg::kFatalError, kLineWiderThanGrid));
    } else {
      // EnsureRows has shown what was wrong; a variable that cannot be
      // shown is a memory failure to the caller.
      const int ensured = EnsureRows(state, window, static_cast<int>(TextLines(*variable)), true);
      status = ensured < 0 ? msg::kInsufficientMemory : kOk;
    }
    if (status != kOk) {
      variable->text.ShrinkToFit();
      window.textCapacity = 0;
      window.variable = nullptr;
    } else {
      application.RemoveVariable(fresh);
      FillFromVariable(state, window, *variable);
    }
  }
  if (window.variable == nullptr) {
    window.variable = fresh;
    // A new empty variable needs only the first screen of rows.
    EnsureRows(state, window, 0, true);
  }
  window.variable->window = &window;
  state.links.DrawTitle(window);
  if (state.active == &window) state.links.ShowCursorState(window);
  window.lineAtEntry.assign(window.grid.Line(GetView(window).cursorRow).View());
  return status;
}

}  // namespace jov::editor
