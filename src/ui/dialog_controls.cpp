// The controls of a dialog: adding and drawing edit fields, buttons, check
// boxes, radio buttons, list boxes and group frames, and the keys each of
// them takes.

#include <algorithm>
#include <new>

#include "platform/allocation_faults.h"
#include "platform/key_codes.h"
#include "ui/dialog.h"

namespace jov::ui {

namespace {

constexpr uint8_t kRadioMark = 7;
constexpr uint8_t kTopLeft = 0xDA;
constexpr uint8_t kTopRight = 0xBF;
constexpr uint8_t kBottomLeft = 0xC0;
constexpr uint8_t kBottomRight = 0xD9;
constexpr uint8_t kHorizontal = 0xC4;
constexpr uint8_t kVertical = 0xB3;

// Changes only the ASCII letters a to z and returns every other byte as it came, so ListSearch can
// compare two letters regardless of case.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Cells of a button's "<" and ">": as if the text were at least four wide.
struct ButtonSpan {
  int left;
  int right;
};
// A text of four or more keeps one free cell on each side: length 6 at column 10 gives 8 and 17.
// Shorter texts get brackets a fixed 7 cells apart: length 2 at column 10 has e = 3, so 7 and 14.
ButtonSpan SpanOf(int textColumn, int length) {
  if (length >= 4) return {textColumn - 2, textColumn + length + 1};
  const int e = (4 - length) / 2 + 2;
  return {textColumn - e, textColumn + 7 - e};
}

}  // namespace

// Searches from the end, so the last suitable blank wins: "Edit Copy }" passes over the blank
// before "}" and yields 'C'. A blank at the very end has nothing after it and is skipped too; an
// empty item gives NUL.
char ItemKeyLetter(std::string_view item) {
  for (size_t i = item.size(); i-- > 0;) {
    if (item[i] == ' ' && i + 1 < item.size() && item[i + 1] != '}') return item[i + 1];
  }
  return item.empty() ? '\0' : item[0];
}

// Keeps the first code and returns that one, so the result can differ from the code just passed
// in.
int Dialog::Fail(int code) {
  if (sticky_ == 0) sticky_ = code;
  return sticky_;
}

// The gate that each Add method passes before it draws or changes anything. The radio group check
// keeps the members of a group at consecutive indexes, which ChooseRadio relies on when it walks
// from the first button over groupSize entries.
int Dialog::Admit(bool radio) {
  if (sticky_ != 0) return sticky_;
  if (box_ == 0 || form_ == nullptr) return Fail(kDialogMisuse);
  if (static_cast<int>(controls_.size()) >= declared_) return Fail(kDialogMisuse);
  if (!radio && openGroup_ > 0) return Fail(kDialogMisuse);
  return 0;
}

// Measures against the window's buffer, not its visible part. An area may end exactly at the last
// row or column, and a failed geometry query counts as not fitting.
bool Dialog::Fits(int row, int column, int rows, int width) const {
  kit::WindowGeometry g;
  if (kit_.Geometry(box_, g) < 0) return false;
  return row >= 0 && column >= 0 && rows >= 1 && width >= 1 && row + rows <= g.bufferRows &&
         column + width <= g.bufferColumns;
}

// The engine's field number doubles as the index into controls_, so each field added to form_
// needs exactly one entry here, in the same order. When the engine refused the field, no entry is
// made and its code becomes the sticky status.
int Dialog::AddControl(Control control, int field) {
  if (field < 0) return Fail(field);
  controls_.push_back(std::move(control));
  return field;
}

// `width` covers label, blank and brackets together. With column 1, a label of 10 characters,
// width 40 and maxLength 100, labelCells is 11, inside 27 and textColumn 13; the brackets land in
// columns 12 and 40.
int Dialog::AddEditField(int row, int column, std::string_view label, int width, int maxLength,
                         std::string* buffer) {
  if (const int s = Admit(false); s != 0) return s;
  const int labelCells = label.empty() ? 0 : static_cast<int>(label.size()) + 1;
  const int inside = width - 2 - labelCells;
  if (inside <= 0 || maxLength < 0 || buffer == nullptr || !Fits(row, column, 1, width)) {
    return Fail(kDialogMisuse);
  }
  if (maxLength == 0) maxLength = inside;
  // Shortens the caller's own string at once, so a text that is too long stays cut even if the
  // dialog is cancelled later.
  if (static_cast<int>(buffer->size()) > maxLength) buffer->resize(static_cast<size_t>(maxLength));
  const int textColumn = column + labelCells + 1;
  // When maxLength is smaller than the room inside, the closing bracket moves left to show the
  // real limit; when it is larger, the field shows only part of the text.
  const int shown = std::min(maxLength, inside);
  if (!label.empty()) kit_.WriteText(box_, row, column, -1, label);
  kit_.PutChar(box_, row, textColumn - 1, -1, '[');
  kit_.PutChar(box_, row, textColumn + shown, -1, ']');
  Control c;
  c.kind = ControlKind::EditField;
  c.row = row;
  c.column = textColumn;
  c.width = shown;
  c.buffer = buffer;
  return AddControl(std::move(c), form_->AddTextField(row, textColumn, shown, maxLength, *buffer));
}

int Dialog::AddButton(int row, int centreColumn, std::string_view text, int code, bool isDefault) {
  if (const int s = Admit(false); s != 0) return s;
  const int length = static_cast<int>(text.size());
  // Centre 20 with a text of 6 starts the text at column 17, which puts the brackets at 15 and 24.
  // The check below covers the whole span with its brackets, not just the text.
  const int textColumn = centreColumn - length / 2;
  const ButtonSpan span = SpanOf(textColumn, length);
  if (!Fits(row, span.left, 1, span.right - span.left + 1)) return Fail(kDialogMisuse);
  kit_.WriteText(box_, row, textColumn, -1, text);
  Control c;
  c.kind = ControlKind::Button;
  c.row = row;
  c.column = textColumn;
  c.text.assign(text);
  c.code = code;
  c.isDefault = isDefault;
  const int index = AddControl(std::move(c), form_->AddPlainField(row, textColumn));
  // Must follow AddControl, because it draws from controls_; only then does the new button get its
  // brackets.
  DrawBrackets();
  return index;
}

int Dialog::AddCheckBox(int row, int column, std::string_view label, int16_t* flag) {
  if (const int s = Admit(false); s != 0) return s;
  if (flag == nullptr || !Fits(row, column, 1, 3)) return Fail(kDialogMisuse);
  kit_.WriteText(box_, row, column, -1, "[ ] ");
  kit_.WriteText(box_, row, column + 4, -1, label);
  Control c;
  c.kind = ControlKind::CheckBox;
  c.row = row;
  c.column = column;
  c.flag = flag;
  // Has to come before the move below, which hands c over to controls_. It shows the value the
  // caller's flag already holds.
  DrawCheck(c);
  return AddControl(std::move(c), form_->AddPlainField(row, column + 1));
}

// Builds a group over several calls, with openGroup_ counting the buttons still due. A size of 3
// runs 3, 2, 1, 0, and only at 0 does Admit let in a control of another kind or this method accept
// a new group.
int Dialog::AddRadioButton(int row, int column, std::string_view label, int16_t value, int16_t* group,
                           int groupSize) {
  if (const int s = Admit(true); s != 0) return s;
  const int index = static_cast<int>(controls_.size());
  const bool first = group != nullptr;
  // A group starts only when the one before is complete; a button without
  // a variable belongs to the group being built.
  if (first ? (openGroup_ > 0 || groupSize < 1) : openGroup_ == 0) return Fail(kDialogMisuse);
  if (!Fits(row, column, 1, 3)) return Fail(kDialogMisuse);
  Control c;
  c.kind = ControlKind::RadioButton;
  c.row = row;
  c.column = column;
  c.code = value;
  if (first) {
    openGroupFirst_ = index;
    openGroup_ = groupSize;
    c.flag = group;
    c.groupSize = groupSize;
    c.initial = *group;
  }
  c.groupFirst = openGroupFirst_;
  // Later buttons have no variable of their own, so the value is read from the group's first
  // entry. The mark therefore follows the variable as it was when the group began; if no button
  // has that value, none is marked.
  const int16_t initial = first ? c.initial : controls_[static_cast<size_t>(openGroupFirst_)].initial;
  kit_.WriteText(box_, row, column, -1, "( ) ");
  kit_.WriteText(box_, row, column + 4, -1, label);
  kit_.PutChar(box_, row, column + 1, -1, value == initial ? kRadioMark : ' ');
  const int added = AddControl(std::move(c), form_->AddPlainField(row, column + 1));
  // Counts only buttons that were really added, since a failed one has no entry in controls_.
  if (added >= 0) --openGroup_;
  return added;
}

// Goes over the packed items twice, first to count them and then to copy them, so that the vector
// reserves its room once. Sorting comes before the cut: of 300 items, the 256 that sort first
// stay. Without a compare function the packed order is kept.
int Dialog::CollectItems(std::string_view items, const ItemCompare& compare, std::vector<std::string>& out) {
  out.clear();
  // Calls `take` with each item, up to the end mark; an item ends at its
  // NUL, or at the end mark when its NUL is missing.
  auto each = [items](auto&& take) {
    for (size_t at = 0; at < items.size() && items[at] != '\x01';) {
      // The length 2 is given because the searched set itself holds a NUL. For "a", NUL, "b", 1
      // the first item is bytes 0 to 1 and the next starts at 2. If neither byte is found, min
      // turns npos into the end of the data.
      const size_t end = std::min(items.find_first_of(std::string_view("\0\x01", 2), at), items.size());
      take(items.substr(at, end - at));
      at = end + 1;
    }
  };
  size_t count = 0;
  each([&count](std::string_view) { ++count; });
  try {
    // The list's records in one block, then each text that needs one.
    if (count > 0 && platform::AllocationFails()) throw std::bad_alloc();
    out.reserve(count);
    each([&out](std::string_view text) {
      // The capacity of an empty string is what fits without a separate allocation, so only longer
      // texts count as one that may fail.
      if (text.size() > std::string().capacity() && platform::AllocationFails()) throw std::bad_alloc();
      out.emplace_back(text);
    });
  } catch (const std::bad_alloc&) {
    // Drops the items copied so far: a caller gets the whole list or none of it.
    out.clear();
    return kit::kOutOfMemory;
  }
  if (compare) {
    // Stable, so items that compare equal keep their packed order.
    std::stable_sort(out.begin(), out.end(),
                     [&](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
  }
  if (out.size() > kMaxListItems) out.resize(kMaxListItems);
  return 0;
}

// The label takes the first row and the frame the others. With row 2, column 3, rows 8 and width
// 20, the frame spans rows 3 to 9, the items rows 4 to 8 and columns 4 to 21, and the scroll bar
// lies on the right border at column 22.
int Dialog::AddListBox(int row, int column, int rows, int width, std::string_view label, std::string_view items,
                       ItemCompare compare, int linkedField, ItemTransform transform) {
  if (const int s = Admit(false); s != 0) return s;
  // A linked field must be an edit field that was added earlier, since its index is checked
  // against the controls present now.
  const bool linkOk = linkedField == kNoLinkedField ||
                      (linkedField >= 0 && linkedField < static_cast<int>(controls_.size()) &&
                       Kind(linkedField) == ControlKind::EditField);
  // Four rows and three columns are the least that leave one cell for items after label and frame
  // are taken off.
  if (rows < 4 || width < 3 || !linkOk || !Fits(row, column, rows, width)) return Fail(kDialogMisuse);
  if (!label.empty()) kit_.WriteText(box_, row, column, -1, label);
  DrawFrame(row + 1, column, rows - 1, width, "");
  const int field = form_->AddListField(row + 2, column + 1, rows - 3, width - 2);
  if (field < 0) return Fail(field);
  std::vector<std::string> collected;
  const int listed = CollectItems(items, compare, collected);
  form_->SetItems(field, std::move(collected));
  Control c;
  c.kind = ControlKind::ListBox;
  c.row = row + 2;
  c.column = column + 1;
  c.rows = rows - 3;
  c.width = width - 2;
  c.linked = linkedField;
  c.transform = std::move(transform);
  c.scrollBar = input_.CreateScrollBar(box_, box_, row + 2, column + width - 1, rows - 3, slot::kSystemText);
  // The engine's field is already there: the control stands, so that the
  // indexes stay in step, and the dialog carries the failure.
  controls_.push_back(std::move(c));
  if (listed < 0) return Fail(listed);
  if (controls_.back().scrollBar == 0) return Fail(kit::kBadArgument);
  input_.DrawScrollBar(controls_.back().scrollBar);
  return field;
}

// Returns its errors directly instead of through Fail, so a failed refill does not make the
// dialog's building status sticky.
int Dialog::RefillListBox(int index, std::string_view items, ItemCompare compare) {
  if (form_ == nullptr || index < 0 || index >= ControlCount() || Kind(index) != ControlKind::ListBox) {
    return kDialogMisuse;
  }
  // The old items go first: they may be what the new ones need.
  form_->SetItems(index, {});
  std::vector<std::string> collected;
  const int listed = CollectItems(items, compare, collected);
  form_->SetItems(index, std::move(collected));
  // Runs after a failure as well, so that the bar agrees with the list, which then holds no items.
  input_.SetScrollBarPosition(controls_[static_cast<size_t>(index)].scrollBar, 0, form_->ItemCount(index));
  return listed;
}

void Dialog::DrawFrame(int row, int column, int rows, int width, std::string_view label) {
  std::string top(static_cast<size_t>(width), static_cast<char>(kHorizontal));
  top.front() = static_cast<char>(kTopLeft);
  top.back() = static_cast<char>(kTopRight);
  // Replaces as many cells as it inserts and at most width - 2, so the line keeps its length and
  // both corners. At width 10 a label of 7 leaves one line cell before the right corner.
  top.replace(1, std::min(label.size(), static_cast<size_t>(width - 2)), label.substr(0, static_cast<size_t>(width - 2)));
  std::string bottom(static_cast<size_t>(width), static_cast<char>(kHorizontal));
  bottom.front() = static_cast<char>(kBottomLeft);
  bottom.back() = static_cast<char>(kBottomRight);
  kit_.WriteText(box_, row, column, -1, top);
  for (int r = row + 1; r < row + rows - 1; ++r) {
    kit_.PutChar(box_, r, column, -1, kVertical);
    kit_.PutChar(box_, r, column + width - 1, -1, kVertical);
  }
  kit_.WriteText(box_, row + rows - 1, column, -1, bottom);
}

// Does not go through Admit: a frame takes no index, does not count towards the declared controls
// and may be drawn in the middle of a radio group.
int Dialog::DrawGroupFrame(int row, int column, int rows, int width, std::string_view label) {
  if (sticky_ != 0) return sticky_;
  if (box_ == 0 || rows < 2 || width < 2 || !Fits(row, column, rows, width)) return Fail(kDialogMisuse);
  DrawFrame(row, column, rows, width, label);
  return 0;
}

int Dialog::SetEditText(int index, std::string_view text) {
  if (form_ == nullptr || index < 0 || index >= ControlCount() || Kind(index) != ControlKind::EditField) {
    return kDialogMisuse;
  }
  // Changes only the engine's text; the caller's buffer is left alone here. redisplay_ records
  // that the form has to be shown again.
  form_->SetText(index, std::string(text));
  redisplay_ = true;
  return 0;
}

std::string Dialog::EditText(int index) const {
  if (form_ == nullptr || index < 0 || index >= ControlCount() || Kind(index) != ControlKind::EditField) return {};
  return form_->Text(index);
}

int Dialog::ListSelection(int index) const {
  if (form_ == nullptr || index < 0 || index >= ControlCount() || Kind(index) != ControlKind::ListBox) return -1;
  // -1 stands for an empty list as well as for a wrong index or kind, which lets ListItems use
  // this one test for all of them.
  return form_->ItemCount(index) == 0 ? -1 : form_->Selected(index);
}

std::vector<std::string> Dialog::ListItems(int index) const {
  std::vector<std::string> items;
  if (ListSelection(index) < 0) return items;
  for (int i = 0; i < form_->ItemCount(index); ++i) items.push_back(form_->Item(index, i));
  return items;
}

// --- drawing

void Dialog::DrawBrackets() {
  if (ending_) return;
  for (const Control& c : controls_) {
    if (c.kind != ControlKind::Button) continue;
    const ButtonSpan span = SpanOf(c.column, static_cast<int>(c.text.size()));
    // The highlight goes by result code, not by index, so buttons that share the current code are
    // all highlighted.
    const int s = c.code == currentAction_ ? slot::kShortCutKey : slot::kSystemText;
    kit_.PutChar(box_, c.row, span.left, s, '<');
    kit_.PutChar(box_, c.row, span.right, s, '>');
  }
}

void Dialog::DrawCheck(const Control& c) {
  kit_.PutChar(box_, c.row, c.column + 1, -1, *c.flag != 0 ? 'X' : ' ');
}

// Edit fields and lists are passed over here; the cursor is set only for the plain fields. In
// check boxes and radio buttons it stands on the mark between the brackets.
void Dialog::PlaceCursor(const Control& c) {
  if (c.kind == ControlKind::Button) kit_.SetCursor(box_, c.row, c.column);
  if (c.kind == ControlKind::CheckBox || c.kind == ControlKind::RadioButton) kit_.SetCursor(box_, c.row, c.column + 1);
}

// Expects box coordinates, the ones the controls were added with. Buttons count with their
// brackets and check boxes and radio buttons with their three cells but not the label; a list
// counts with its item area only, so its frame and scroll bar column give no hit. Where areas
// overlap, the earlier control wins.
int Dialog::HitTest(int row, int column) const {
  for (size_t i = 0; i < controls_.size(); ++i) {
    const Control& c = controls_[i];
    int top = c.row;
    int bottom = c.row;
    int left = c.column;
    int right = c.column + c.width - 1;
    if (c.kind == ControlKind::ListBox) bottom = c.row + c.rows - 1;
    if (c.kind == ControlKind::Button) {
      const ButtonSpan span = SpanOf(c.column, static_cast<int>(c.text.size()));
      left = span.left;
      right = span.right;
    }
    if (c.kind == ControlKind::CheckBox || c.kind == ControlKind::RadioButton) right = c.column + 2;
    if (row >= top && row <= bottom && column >= left && column <= right) return static_cast<int>(i);
  }
  return -1;
}

// --- keys of the controls

void Dialog::ToggleCheck(Control& c) {
  *c.flag = *c.flag == 0 ? 1 : 0;
  DrawCheck(c);
}

// Only the group's first entry holds the variable and the size, so both are reached through
// groupFirst. With the first at index 4 and size 3, choosing 5 redraws 4 to 6 and marks just 5.
void Dialog::ChooseRadio(int field) {
  const Control& chosen = controls_[static_cast<size_t>(field)];
  const Control& first = controls_[static_cast<size_t>(chosen.groupFirst)];
  *first.flag = static_cast<int16_t>(chosen.code);
  for (int i = chosen.groupFirst; i < chosen.groupFirst + first.groupSize; ++i) {
    const Control& member = controls_[static_cast<size_t>(i)];
    kit_.PutChar(box_, member.row, member.column + 1, -1, i == field ? kRadioMark : ' ');
  }
  // Called last, so the callback already finds the new value in the variable and the marks
  // redrawn.
  if (radioChosen_) radioChosen_(field);
}

void Dialog::ActivateList(int field) {
  if (freshList_) listCache_ = -1;  // used now: its item goes to the linked field
  freshList_ = false;
  form_->SetListActive(field, true);
  FollowSelection(field);
}

void Dialog::ListSearch(int field, char typed, bool fresh) {
  const int count = form_->ItemCount(field);
  // A list not used before may match the item already selected; later searches start one further
  // on, so typing a letter again moves to the next match. With 5 items and 3 selected the order is
  // 4, 0, 1, 2, 3. An empty list never reaches the modulo.
  const int start = fresh ? form_->Selected(field) : form_->Selected(field) + 1;
  for (int i = 0; i < count; ++i) {
    const int at = (start + i) % count;
    if (Upper(ItemKeyLetter(form_->Item(field, at))) == Upper(typed)) {
      form_->Select(field, at);
      return;
    }
  }
}

// Codes below 0x100 are characters, higher ones are other keys. Unprintable characters apart from
// backspace are refused with a tone for every kind of control. False means the key is finished
// with here, whether it was used or ignored.
bool Dialog::FilterKey(int field, uint16_t key) {
  const bool character = key < 0x100;
  if (character && key != keys::kBackspace && (key < 0x20 || key > 0x7E)) {
    tones_.SignalTone(kErrorTone);
    return false;
  }
  Control& c = controls_[static_cast<size_t>(field)];
  switch (c.kind) {
    case ControlKind::EditField:
      // The highlighted text is taken as chosen: a character typed over it
      // replaces it (typing a name into "*.MEM" would make a pattern).
      if (freshField_ && character && key != keys::kBackspace) form_->SetText(field, {});
      EndFreshField(field);
      return true;
    case ControlKind::Button:
      return false;
    case ControlKind::CheckBox:
      // X flips the box just as the space bar does, so pressing it on a checked box clears it.
      if (key == 'X' || key == 'x' || key == ' ') {
        ToggleCheck(c);
      } else if (character && key != keys::kBackspace) {
        tones_.SignalTone(kErrorTone);
      }
      return false;
    case ControlKind::RadioButton:
      if (key == ' ') {
        ChooseRadio(field);
      } else if (character && key != keys::kBackspace) {
        tones_.SignalTone(kErrorTone);
      }
      return false;
    case ControlKind::ListBox: {
      if (form_->ItemCount(field) == 0) return false;
      // Read before ActivateList, which clears the flag that ListSearch needs to know about.
      const bool fresh = freshList_;
      ActivateList(field);
      // A blank is not searched for: it goes on to the engine together with the keys that are not
      // characters.
      if (character && key > 0x20) {
        ListSearch(field, static_cast<char>(key), fresh);
        return false;
      }
      return true;
    }
  }
  return false;
}

}  // namespace jov::ui
