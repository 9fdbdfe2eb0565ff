#pragma once
// The editor's screen with a text in the active window and the cursor
// placed in it, for tests that press keys and look at the text.

#include <string>
#include <utility>
#include <vector>

#include "editor/current_line.h"
#include "editor/insert_text.h"
#include "editor/window_fixture.h"
#include "model/packed_text.h"

namespace jov::editor {

class TextFixture : public WindowFixture {
 protected:
  using Lines = std::vector<std::string>;

  TextFixture() { EXPECT_EQ(windows_.SetUp(), kOk); }

  EditWindow& Window() { return windows_.Active().edit; }
  EditorState& State() { return windows_.State(); }

  // The text in the active window, the cursor at (row, column) and its
  // row entered as the current line.
  void Load(const Lines& lines, int row, int column) {
    PackedText text;
    for (const std::string& line : lines) ASSERT_EQ(text.AppendLine(line), kOk);
    if (!lines.empty()) {
      ASSERT_GE(InsertText(State(), Window(), text.Bytes(), false), 0);
    }
    CommitIfDirty(State(), Window(), GetView(Window()).cursorRow, false);
    SetCursorClamped(Window(), row, column);
    EnterLine(State(), Window(), row);
  }
  Lines Text() {
    Lines lines;
    for (int row = 0; row < Window().lineCount; ++row) lines.push_back(LineOf(windows_.Active(), row));
    return lines;
  }
  std::pair<int, int> Cursor() {
    const ViewState v = GetView(Window());
    return {v.cursorRow, v.cursorColumn};
  }
  void Press(uint16_t key, uint16_t shift = 0) {
    device_.Key(key, shift);
    RunUntilIdle();
  }
  int AlertTones() const {
    int n = 0;
    for (const ui::Tones::Heard& h : heard_) n += h.frequency == 1044;
    return n;
  }
};

}  // namespace jov::editor
