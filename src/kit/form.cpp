/*
 * Runs a set of fields inside one window. Run takes keys from the nextKey callback in a loop,
 * moves the focus itself and passes other keys to EditKey or ListKey, depending on the kind of the
 * focused field. Those change the Field record, and RedrawField writes the result into the window
 * through the Kit. Fields are addressed by their index in fields_, which is also the Tab order,
 * and outside Run an index is used without a range check. Fields have to be added before Run,
 * which reads their count once.
 */
#include "kit/form.h"

#include <algorithm>
#include <new>

#include "platform/allocation_faults.h"
#include "platform/key_codes.h"

namespace jov::kit {

using namespace jov::keys;

Form::Form(Kit& kit, Handle window) : kit_(kit), window_(window) {}

void Form::SetSlots(int normal, int highlight) {
  normalSlot_ = normal;
  highlightSlot_ = highlight;
}

int Form::AddTextField(int row, int column, int width, int maxLength, std::string text) {
  if (width < 1 || maxLength < 1) return kBadArgument;
  Field f;
  f.kind = FieldKind::Text;
  f.row = row;
  f.column = column;
  f.width = width;
  f.maxLength = maxLength;
  // A longer text is cut, not refused: 12 characters with a maxLength of 8 keep the first 8.
  if (static_cast<int>(text.size()) > maxLength) text.resize(static_cast<size_t>(maxLength));
  f.text = std::move(text);
  if (const int added = Append(std::move(f)); added < 0) return added;
  RedrawField(FieldCount() - 1);
  return FieldCount() - 1;
}

// Nothing is drawn yet; the list first appears when SetItems, or another call that redraws it,
// runs.
int Form::AddListField(int row, int column, int rows, int width) {
  if (rows < 1 || width < 1) return kBadArgument;
  Field f;
  f.kind = FieldKind::List;
  f.row = row;
  f.column = column;
  f.rows = rows;
  f.width = width;
  return Append(std::move(f));
}

// RedrawField and PlaceCursor have no branch for this kind, so drawing the field and placing its
// cursor are left to the program.
int Form::AddPlainField(int row, int column) {
  Field f;
  f.row = row;
  f.column = column;
  return Append(std::move(f));
}

int Form::Append(Field field) {
  try {
    // The fault check is asked just when push_back would have to grow the vector, so a simulated
    // failure takes the same path as a real one.
    if (fields_.size() == fields_.capacity() && platform::AllocationFails()) throw std::bad_alloc();
    fields_.push_back(std::move(field));
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  return FieldCount() - 1;
}

// Changes the record without drawing it; the caller follows with RedrawField. The cursor is pulled
// back if the new text is shorter.
void Form::SetText(int field, std::string text) {
  Field& f = fields_[static_cast<size_t>(field)];
  if (static_cast<int>(text.size()) > f.maxLength) text.resize(static_cast<size_t>(f.maxLength));
  f.text = std::move(text);
  f.cursor = std::min(f.cursor, static_cast<int>(f.text.size()));
  Scroll(f);
}

void Form::MoveCursor(int field, int delta) {
  Field& f = fields_[static_cast<size_t>(field)];
  // The cursor may stand one past the text, but not past the last position of a full field: with
  // maxLength 8, a text of 5 allows 0 to 5 and a text of 8 allows 0 to 7.
  const int last = std::min(static_cast<int>(f.text.size()), f.maxLength - 1);
  f.cursor = std::clamp(f.cursor + delta, 0, std::max(last, 0));
  Scroll(f);
  RedrawField(field);
}

void Form::SetHighlight(int field, bool on) {
  fields_[static_cast<size_t>(field)].highlight = on;
  RedrawField(field);
}

void Form::SetItems(int field, std::vector<std::string> items) {
  Field& f = fields_[static_cast<size_t>(field)];
  f.items = std::move(items);
  f.selected = 0;
  f.top = 0;
  RedrawField(field);
}

// Scrolls just far enough to show the selection: with 5 rows and top 0, selecting item 7 sets top
// to 3, so items 3 to 7 show. It does not call listMoved; ListKey does that for moves made by key.
void Form::Select(int field, int index) {
  Field& f = fields_[static_cast<size_t>(field)];
  if (f.items.empty()) return;
  const int count = static_cast<int>(f.items.size());
  f.selected = std::clamp(index, 0, count - 1);
  if (f.selected < f.top) f.top = f.selected;
  if (f.selected >= f.top + f.rows) f.top = f.selected - f.rows + 1;
  RedrawField(field);
}

void Form::SetListActive(int field, bool on) {
  fields_[static_cast<size_t>(field)].active = on;
  RedrawField(field);
}

void Form::Scroll(Field& f) {
  // Keep the cursor inside the visible part of a field wider than its box.
  if (f.cursor < f.offset) f.offset = f.cursor;
  if (f.cursor >= f.offset + f.width) f.offset = f.cursor - f.width + 1;
  // The extra column leaves room for the cursor after the last character. With width 10 and a
  // 12-character text the offset may reach 3; a maxLength of 12 lowers that to 2, because the
  // cursor then stops at 11.
  const int longest = std::max(0, static_cast<int>(f.text.size()) + 1 - f.width);
  f.offset = std::clamp(f.offset, 0, std::min(longest, f.maxLength > f.width ? f.maxLength - f.width : 0));
}

void Form::RedrawField(int field) {
  const Field& f = fields_[static_cast<size_t>(field)];
  // Writing moves the window's cursor: a field without the focus leaves it
  // where the focused one has it.
  const bool focused = field == focus_;
  WindowGeometry before;
  const bool keep = !focused && kit_.Geometry(window_, before) == 0;
  if (f.kind == FieldKind::Text) {
    const int slot = f.highlight ? highlightSlot_ : normalSlot_;
    // substr throws when it starts beyond the end of the text, hence the limit on the offset.
    std::string shown = f.text.substr(std::min(static_cast<size_t>(f.offset), f.text.size()));
    // Cuts the text to the box or pads it with spaces, so that characters of a longer earlier text
    // are overwritten.
    shown.resize(static_cast<size_t>(f.width), ' ');
    kit_.WriteText(window_, f.row, f.column, slot, shown);
  } else if (f.kind == FieldKind::List) {
    for (int r = 0; r < f.rows; ++r) {
      const int index = f.top + r;
      std::string line;
      if (index < static_cast<int>(f.items.size())) line = " " + f.items[static_cast<size_t>(index)];
      line.resize(static_cast<size_t>(f.width), ' ');
      // In an active list without items the first row still takes the highlight slot, since top
      // and selected are both 0.
      const int slot = f.active && index == f.selected ? highlightSlot_ : normalSlot_;
      kit_.WriteText(window_, f.row + r, f.column, slot, line);
    }
  }
  if (focused) PlaceCursor(f);
  if (keep) kit_.SetCursor(window_, before.cursorRow, before.cursorColumn);
}

void Form::RedrawAll() {
  for (int i = 0; i < FieldCount(); ++i) RedrawField(i);
}

void Form::PlaceCursor(const Field& f) {
  if (f.kind == FieldKind::Text) {
    kit_.SetCursor(window_, f.row, f.column + f.cursor - f.offset);
  } else if (f.kind == FieldKind::List) {
    // One column in, past the space that RedrawField puts before each item.
    kit_.SetCursor(window_, f.row + std::max(0, f.selected - f.top), f.column + 1);
  }
}

void Form::MoveFocus(int to) {
  if (to == focus_) return;
  // The leave callback still sees the old field in Focused(), and enter already sees the new one.
  // The cursor is placed last, so that whatever enter writes does not displace it.
  if (focus_ >= 0 && callbacks_.leave) callbacks_.leave(focus_);
  focus_ = to;
  if (callbacks_.enter) callbacks_.enter(focus_);
  PlaceCursor(fields_[static_cast<size_t>(focus_)]);
}

int Form::Run(int firstField) {
  if (fields_.empty() || firstField < 0 || firstField >= FieldCount() || !callbacks_.nextKey) {
    return kBadArgument;
  }
  // With no field focused, the first MoveFocus calls enter without a leave before it. A focus
  // request made before Run is dropped.
  focus_ = -1;
  focusRequest_ = -1;
  MoveFocus(firstField);
  const int count = FieldCount();
  for (;;) {
    if (focusRequest_ >= 0 && focusRequest_ < count) MoveFocus(focusRequest_);
    focusRequest_ = -1;
    const uint16_t key = callbacks_.nextKey();
    // The key source may itself have asked for another field. The focus moves before the key is
    // handled, so the key goes to the new field.
    if (focusRequest_ >= 0 && focusRequest_ < count) {
      MoveFocus(focusRequest_);
      focusRequest_ = -1;
    }
    Field& f = fields_[static_cast<size_t>(focus_)];
    switch (key) {
      case kFormRedisplay:
        RedrawAll();
        break;
      case kTab:
        MoveFocus((focus_ + 1) % count);
        break;
      case kShiftTab:
        // Adding count keeps the left side of % from going negative: from field 0 of 4, (0 + 4 -
        // 1) % 4 gives 3.
        MoveFocus((focus_ + count - 1) % count);
        break;
      case kEsc:
        if (callbacks_.leave) callbacks_.leave(focus_);
        return kFormAbandoned;
      case kEnter:
        // Without an end check Enter ends the form at once; a check that returns false keeps the
        // focus where it is, and leave is not called.
        if (!callbacks_.endCheck || callbacks_.endCheck()) {
          if (callbacks_.leave) callbacks_.leave(focus_);
          return kFormEnded;
        }
        break;
      default:
        if (f.kind == FieldKind::Text) EditKey(f, focus_, key);
        if (f.kind == FieldKind::List) ListKey(f, focus_, key);
        break;
    }
  }
}

void Form::EditKey(Field& f, int index, uint16_t key) {
  const int length = static_cast<int>(f.text.size());
  const auto at = static_cast<size_t>(f.cursor);
  if (key >= 0x20 && key <= 0xFF && key != 0x7F) {
    const char ch = static_cast<char>(key);
    // Replace typing at the end of the text has nothing to replace, so it appends and is bound by
    // the same length limit.
    if (insert_ || f.cursor >= length) {
      if (length >= f.maxLength) {
        kit_.ErrorSignal();  // the field is full
        return;
      }
      f.text.insert(at, 1, ch);
    } else {
      f.text[at] = ch;
    }
    // Typing the last character that fits leaves the cursor on it instead of behind it.
    f.cursor = std::min(f.cursor + 1, f.maxLength - 1);
  } else if (key == kBackspace) {
    if (f.cursor == 0) return;
    f.text.erase(at - 1, 1);
    --f.cursor;
  } else if (key == kDel) {
    if (f.cursor >= length) return;
    f.text.erase(at, 1);
  } else if (key == kLeft) {
    if (f.cursor > 0) --f.cursor;
  } else if (key == kRight) {
    if (f.cursor < length && f.cursor < f.maxLength - 1) ++f.cursor;
  } else if (key == kHome) {
    f.cursor = 0;
  } else if (key == kEnd) {
    f.cursor = std::min(length, f.maxLength - 1);
  } else if (key == kIns) {
    // One switch serves the whole form, so the typing mode stays the same when the focus moves to
    // another field.
    insert_ = !insert_;
  } else {
    return;  // Up, Down and the rest mean nothing in a text field
  }
  Scroll(f);
  RedrawField(index);
}

void Form::ListKey(Field& f, int index, uint16_t key) {
  if (f.items.empty()) return;
  const int before = f.selected;
  const int count = static_cast<int>(f.items.size());
  switch (key) {
    case kUp: Select(index, f.selected - 1); break;
    case kDown: Select(index, f.selected + 1); break;
    case kPgUp: Select(index, f.selected - f.rows); break;
    case kPgDn: Select(index, f.selected + f.rows); break;
    case kHome: Select(index, 0); break;
    case kEnd: Select(index, count - 1); break;
    default: return;
  }
  // Select clamps, so Up on the first item or Down on the last changes nothing and is not
  // reported.
  if (f.selected != before && callbacks_.listMoved) callbacks_.listMoved(index);
}

}  // namespace jov::kit
