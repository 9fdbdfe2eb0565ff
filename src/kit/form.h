#pragma once
// The form engine: runs the fields of a form inside one kit window. Text
// fields are edited here (insertion up to the maximum length, deletion,
// cursor movement, insert and replace typing, horizontal scrolling); list
// fields keep their items, selection and first visible item; plain fields
// (buttons, check boxes, radio buttons) only take the focus. Tab and
// Shift+Tab move the focus, Esc abandons the form, Enter asks the end check
// whether the form may end. Every key comes from the program's key source,
// which filters and handles whatever the engine does not.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/kit.h"

namespace jov::kit {

enum class FieldKind : uint8_t { Text, List, Plain };

// Results of Run; negative values are kit codes.
constexpr int kFormEnded = 0;
constexpr int kFormAbandoned = 1;

// A key source may hand this instead of a key: redraw every field, then
// ask again.
constexpr uint16_t kFormRedisplay = 0xFFFF;

struct FormCallbacks {
  std::function<uint16_t()> nextKey;
  std::function<void(int field)> enter;  // the focus arrived on the field
  std::function<void(int field)> leave;  // the focus is leaving it
  std::function<bool()> endCheck;        // true lets Enter end the form
  std::function<void(int field)> listMoved;  // a list's selection changed
};

class Form {
 public:
  Form(Kit& kit, Handle window);

  void SetCallbacks(FormCallbacks callbacks) { callbacks_ = std::move(callbacks); }
  void SetSlots(int normal, int highlight);

  // Each returns the field's index (in Tab order) or a kit code.
  [[nodiscard]] int AddTextField(int row, int column, int width, int maxLength, std::string text);
  [[nodiscard]] int AddListField(int row, int column, int rows, int width);
  [[nodiscard]] int AddPlainField(int row, int column);

  int FieldCount() const { return static_cast<int>(fields_.size()); }
  FieldKind Kind(int field) const { return fields_[static_cast<size_t>(field)].kind; }

  [[nodiscard]] int Run(int firstField);

  int Focused() const { return focus_; }
  // Moves the focus before the engine takes its next key.
  void RequestFocus(int field) { focusRequest_ = field; }

  // --- text fields
  const std::string& Text(int field) const { return fields_[static_cast<size_t>(field)].text; }
  void SetText(int field, std::string text);
  int Cursor(int field) const { return fields_[static_cast<size_t>(field)].cursor; }
  // Moves the cursor by `delta` columns inside the text (and one past it).
  void MoveCursor(int field, int delta);
  // Draws the field in the highlight slot (or back in the normal one).
  void SetHighlight(int field, bool on);
  bool InsertMode() const { return insert_; }

  // --- list fields
  void SetItems(int field, std::vector<std::string> items);
  int ItemCount(int field) const { return static_cast<int>(fields_[static_cast<size_t>(field)].items.size()); }
  const std::string& Item(int field, int index) const {
    return fields_[static_cast<size_t>(field)].items[static_cast<size_t>(index)];
  }
  int Selected(int field) const { return fields_[static_cast<size_t>(field)].selected; }
  int TopItem(int field) const { return fields_[static_cast<size_t>(field)].top; }
  // Clamped to the items; the first visible item follows.
  void Select(int field, int index);
  // While active, the selected item is drawn in the highlight slot.
  void SetListActive(int field, bool on);

  void RedrawField(int field);
  void RedrawAll();

 private:
  struct Field {
    FieldKind kind = FieldKind::Plain;
    int row = 0;
    int column = 0;
    int rows = 1;
    int width = 0;
    int maxLength = 0;
    std::string text;
    int cursor = 0;
    int offset = 0;  // first text column shown
    bool highlight = false;
    std::vector<std::string> items;
    int selected = 0;
    int top = 0;
    bool active = false;
  };

  // Adds the field's record: its index, or kOutOfMemory.
  int Append(Field field);
  void MoveFocus(int to);
  void EditKey(Field& f, int index, uint16_t key);
  void ListKey(Field& f, int index, uint16_t key);
  void PlaceCursor(const Field& f);
  void Scroll(Field& f);

  Kit& kit_;
  Handle window_;
  FormCallbacks callbacks_;
  std::vector<Field> fields_;
  int normalSlot_ = 7;
  int highlightSlot_ = 8;
  int focus_ = -1;
  int focusRequest_ = -1;
  bool insert_ = true;
};

}  // namespace jov::kit
