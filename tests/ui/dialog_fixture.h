#pragma once
// A dialog over the headless user interface, and the Find dialog the
// search commands build: a text field, a check box, a radio group of two
// and OK (default), Cancel and Help.

#include "ui/dialog.h"
#include "ui/ui_fixture.h"

namespace jov::ui {

class DialogFixture : public UiFixture {
 protected:
  DialogFixture() : dialog_(kit_, screen_, input_, ui_.status, tones_) {
    editor_ = kit_.OpenWindow(20, 80, slot::kEditWinText);
    input_.SetFocusWindow(editor_);
    dialog_.SetHelp([this](int context) { helpShown_.push_back(context); });
    status_->SetStatusText("Editor hint", kStatusDefault);
  }

  // The Find dialog: 9 by 42, placed at screen row 8, column 19.
  void OpenFind(DialogValidation validation = nullptr) {
    ASSERT_EQ(dialog_.OpenDialog(9, 42, " Find ", 7, std::move(validation), 2101), 0);
    EXPECT_EQ(dialog_.AddEditField(1, 1, "Find What:", 40, 100, &findText_), 0);
    EXPECT_EQ(dialog_.AddCheckBox(3, 1, "Match Upper/Lowercase", &matchCase_), 1);
    EXPECT_EQ(dialog_.AddRadioButton(5, 1, "Search Current Window", 0, &scope_, 2), 2);
    EXPECT_EQ(dialog_.AddRadioButton(6, 1, "Search Application", 1, nullptr, 0), 3);
    EXPECT_EQ(dialog_.AddButton(8, 8, "OK", result::kOk, true), 4);
    EXPECT_EQ(dialog_.AddButton(8, 21, "Cancel", result::kCancel, false), 5);
    EXPECT_EQ(dialog_.AddButton(8, 34, "Help", result::kHelp, false), 6);
  }
  int RunAndClose() {
    const int r = dialog_.RunDialog();
    dialog_.CloseDialog();
    return r;
  }
  // Screen position of a cell inside the box.
  int ScreenRow(int row) { return Box().screenRow + row; }
  int ScreenColumn(int column) { return Box().screenColumn + column; }
  kit::WindowGeometry Box() {
    kit::WindowGeometry g;
    kit_.Geometry(dialog_.BoxWindow(), g);
    return g;
  }
  // A click on a cell inside the box.
  void ClickAt(int row, int column) { device_.Click(ScreenRow(row), ScreenColumn(column)); }
  // A row of the box's cells (shown or not yet), character 0 as a blank.
  std::string BoxRow(int row) {
    std::string text;
    for (int c = 0; c < Box().bufferColumns; ++c) {
      kit::CellContent cell;
      kit_.ReadCell(dialog_.BoxWindow(), row, c, cell);
      text.push_back(cell.ch == 0 ? ' ' : static_cast<char>(cell.ch));
    }
    return text;
  }
  uint8_t BoxAttr(int row, int column) {
    kit_.Flush();
    return device_.AttrAt(ScreenRow(row), ScreenColumn(column));
  }

  Dialog dialog_;
  kit::Handle editor_ = 0;
  std::vector<int> helpShown_;
  std::string findText_ = "needle";
  int16_t matchCase_ = 0;
  int16_t scope_ = 1;
};

// Day colours of the slots a dialog draws in.
constexpr uint8_t kSystemTextAttr = 0x17;
constexpr uint8_t kSystemSelectAttr = 0x5F;
constexpr uint8_t kShortCutKeyAttr = 0x1F;

}  // namespace jov::ui
