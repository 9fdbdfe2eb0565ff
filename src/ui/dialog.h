#pragma once
// Dialogs built at run time: open a box with a title, a number of controls,
// a validation callback and a help context; add each control (edit fields,
// push buttons, check boxes, radio buttons, list boxes; group frames are
// drawn only) in Tab order; run; read the results out of the caller's own
// variables; close. Only one dialog exists at a time.
//
//   ui::Dialog dialog(kit, screen, input, status, tones);
//   dialog.Build([&] {
//     if (dialog.OpenDialog(9, 42, " Find ", 7, nullptr, 2101) != 0) return;
//     dialog.AddEditField(1, 1, "Find What:", 40, 100, &text);
//     ...
//   });
//   int result = dialog.RunDialog();  // 1 Cancel, 3 OK, a button's code,
//   dialog.CloseDialog();             // or a negative code to report
//
// Every building step returns the first failure of any earlier step
// (sticky), so a caller checks once, after RunDialog.

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "kit/form.h"
#include "kit/kit.h"
#include "ui/events.h"
#include "ui/screen.h"
#include "ui/status_line.h"
#include "ui/tones.h"

namespace jov::ui {

// Results the program's buttons carry.
namespace result {
constexpr int kCancel = 1;
constexpr int kHelp = 2;
constexpr int kOk = 3;
}  // namespace result

constexpr int kDialogMisuse = -1;  // too many or too few controls, a broken radio group
constexpr int kDialogReserve = 2048;  // bytes a dialog must be able to allocate to run

enum class ControlKind : uint8_t { EditField = 1, Button = 2, CheckBox = 3, RadioButton = 4, ListBox = 5 };

class Dialog;

// Called when Enter is about to end the dialog, after the edit-field texts
// are in the caller's buffers. Returns true to let the dialog end; to keep
// it open, it shows its own message box, calls FocusControl with the
// offending control and returns false. It may change the result with
// SetCurrentAction.
using DialogValidation = std::function<bool(Dialog& dialog)>;
// Orders list items: negative, 0 or positive, as strcmp.
using ItemCompare = std::function<int(std::string_view a, std::string_view b)>;
// Maps a list item to the text its linked edit field shows.
using ItemTransform = std::function<std::string(std::string_view item)>;

constexpr int kNoLinkedField = -1;
constexpr size_t kMaxListItems = 256;

class Dialog {
 public:
  Dialog(kit::Kit& kit, Screen& screen, Input& input, StatusLine& status, Tones& tones);
  ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Shows the short help of a context number (the help window's entry).
  void SetHelp(std::function<void(int context)> help) { help_ = std::move(help); }
  // Called after the user chose a radio button of the open dialog (its
  // index), so that other controls can follow; CloseDialog drops it.
  void SetRadioChosen(std::function<void(int field)> chosen) { radioChosen_ = std::move(chosen); }

  // Runs `steps`: OpenDialog, the controls, and whatever the caller works
  // out between them. Memory that runs out anywhere in them fails the
  // dialog as a failed allocation does: RunDialog returns kit::kOutOfMemory
  // and CloseDialog takes back all that was built. The sticky status.
  template <typename Steps>
  int Build(Steps&& steps) {
    try {
      steps();
    } catch (const std::bad_alloc&) {
      return Fail(kit::kOutOfMemory);
    }
    return sticky_;
  }
  int OpenDialog(int rows, int columns, std::string_view title, int controlCount,
                 DialogValidation validation, int helpContext);
  // The first failure of building the dialog is sticky: RunDialog returns
  // it, so only its result must be looked at.
  [[nodiscard]] int RunDialog();
  // Always after OpenDialog, also after a failure.
  void CloseDialog();

  // --- controls; each returns its index (its place in the Tab order) or
  // the sticky status.
  // `maxLength` 0 means the width inside the brackets; the buffer receives
  // the text when Enter ends the dialog.
  int AddEditField(int row, int column, std::string_view label, int width, int maxLength, std::string* buffer);
  int AddButton(int row, int centreColumn, std::string_view text, int code, bool isDefault);
  // The flag flips between 0 and 1 as the user checks the box.
  int AddCheckBox(int row, int column, std::string_view label, int16_t* flag);
  // The first button of a group names the group's variable and its size;
  // the next size - 1 buttons pass none and 0. The chosen button's value is
  // stored in the variable at once.
  int AddRadioButton(int row, int column, std::string_view label, int16_t value, int16_t* group, int groupSize);
  // `items`: strings each ended by a NUL, the whole ended by a byte 1 (the
  // bytes of a PackedText); empty for an empty list.
  [[nodiscard]] int AddListBox(int row, int column, int rows, int width, std::string_view label, std::string_view items,
                               ItemCompare compare, int linkedField, ItemTransform transform);
  // Refilling a list fails for a control of another kind or a wrong index
  // (a fault of the caller, as the kit's window operations), and with
  // kit::kOutOfMemory when its items do not fit in memory: the list is
  // then empty and the caller reports it.
  [[nodiscard]] int RefillListBox(int index, std::string_view items, ItemCompare compare);
  // Drawn only; not a control. Its failure is sticky, as the controls'.
  int DrawGroupFrame(int row, int column, int rows, int width, std::string_view label);
  // Setting a field fails only for a control of another kind or a wrong
  // index; its code is there for tests.
  int SetEditText(int index, std::string_view text);

  // --- for validation callbacks and the callers around the dialog
  int CurrentAction() const { return currentAction_; }
  void SetCurrentAction(int code) { currentAction_ = code; }
  // Moves the focus to the control before the next key.
  void FocusControl(int index);
  int FocusedControl() const;
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  ControlKind Kind(int index) const { return controls_[static_cast<size_t>(index)].kind; }
  // An edit field's text as it stands now.
  std::string EditText(int index) const;
  // A list's items and selected index (-1 when it is empty).
  int ListSelection(int index) const;
  std::vector<std::string> ListItems(int index) const;
  kit::Handle BoxWindow() const { return box_; }

 private:
  struct Control {
    ControlKind kind = ControlKind::EditField;
    int row = 0;
    int column = 0;         // edit field, list: first cell of the engine's field; others: the bracket
    int width = 0;          // edit field: visible cells; list: item area width
    int rows = 0;           // list: item rows
    std::string* buffer = nullptr;
    std::string text;       // button
    int code = 0;           // button's result, radio button's value
    bool isDefault = false;
    int16_t* flag = nullptr;  // check box; radio button: its group's variable
    int groupFirst = -1;    // radio button: index of the group's first button
    int groupSize = 0;      // first radio button only
    int16_t initial = 0;    // first radio button: the variable when the group began
    int linked = kNoLinkedField;
    ItemTransform transform;
    int scrollBar = 0;
  };

  // Building
  [[nodiscard]] int Admit(bool radio);
  [[nodiscard]] int Fail(int code);
  [[nodiscard]] int AddControl(Control control, int field);
  bool Fits(int row, int column, int rows, int width) const;
  void DrawFrame(int row, int column, int rows, int width, std::string_view label);
  // The items, sorted and cut to kMaxListItems: 0, or kit::kOutOfMemory
  // with none.
  static int CollectItems(std::string_view items, const ItemCompare& compare, std::vector<std::string>& out);
  // Drawing
  void DrawBrackets();
  void DrawCheck(const Control& c);
  void PlaceCursor(const Control& c);
  // Running
  uint16_t NextKey();
  void Enter(int field);
  void Leave(int field);
  void EndFreshField(int field);
  bool EndCheck();
  int DefaultCode() const;
  void ResetListState();
  void FollowSelection(int field);
  int HitTest(int row, int column) const;
  // What a mouse press or a scroll-bar event asks for: nothing more, a
  // key to act on, or a turn of the engine (to move the focus).
  enum class Ask : uint8_t { Nothing, Key, Engine };
  Ask Press(const InputEvent& e, uint16_t& key);
  Ask ScrollBarEvent(int code, const InputEvent& e, uint16_t& key);
  void ShowHelp();
  // A key for the focused control; true when the engine takes it.
  bool FilterKey(int field, uint16_t key);
  void ToggleCheck(Control& c);
  void ChooseRadio(int field);
  void ActivateList(int field);
  void ListSearch(int field, char typed, bool fresh);

  kit::Kit& kit_;
  Screen& screen_;
  Input& input_;
  StatusLine& status_;
  Tones& tones_;
  std::function<void(int)> help_;
  std::function<void(int)> radioChosen_;

  kit::Handle box_ = 0;
  std::unique_ptr<kit::Form> form_;
  std::vector<Control> controls_;
  int declared_ = 0;
  int openGroup_ = 0;  // radio buttons still to be added to the group being built
  int openGroupFirst_ = -1;
  int sticky_ = 0;
  DialogValidation validation_;
  int helpContext_ = 0;
  int previousFocus_ = -1;
  kit::Handle previousSelected_ = 0;
  bool captured_ = false;

  int currentAction_ = 0;
  bool ending_ = false;
  int listCache_ = -1;        // the focused list's selection last followed
  int lastClickColumn_ = -1;  // of the last click in the focused list
  bool dragging_ = false;
  int focusRequest_ = -1;     // the control a callback asked for
  bool clicked_ = false;
  int clickedColumn_ = -1;
  bool redisplay_ = false;
  bool freshField_ = false;   // the focused edit field has had no key yet
  bool freshList_ = false;    // the focused list has had no key or click yet
};

// The key letter of a list item: the first character after the last blank
// that is not directly followed by "}", or the first character.
char ItemKeyLetter(std::string_view item);

}  // namespace jov::ui
