// The dialog record and a running dialog: focus and the current action,
// the keys and clicks the form engine asks for, validation, help and the
// result.

#include "ui/dialog.h"

#include <new>

#include "platform/allocation_faults.h"
#include "platform/key_codes.h"
#include "ui/message_box.h"

namespace jov::ui {

Dialog::Dialog(kit::Kit& kit, Screen& screen, Input& input, StatusLine& status, Tones& tones)
    : kit_(kit), screen_(screen), input_(input), status_(status), tones_(tones) {}

// Either one alone is reason enough to close, so a dialog that was opened only in part is cleaned
// up too.
Dialog::~Dialog() {
  if (box_ != 0 || form_ != nullptr) CloseDialog();
}

int Dialog::OpenDialog(int rows, int columns, std::string_view title, int controlCount,
                       DialogValidation validation, int helpContext) {
  // Returns before a field is touched and without Fail, so the dialog already open keeps its
  // state.
  if (box_ != 0) return kDialogMisuse;  // one dialog at a time
  sticky_ = 0;
  previousFocus_ = -1;
  previousSelected_ = 0;
  controls_.clear();
  openGroup_ = 0;
  openGroupFirst_ = -1;
  declared_ = controlCount;
  validation_ = std::move(validation);
  helpContext_ = helpContext;
  currentAction_ = 0;
  if (controlCount < 1) return Fail(kDialogMisuse);
  const kit::Handle h = screen_.OpenBox(rows, columns, title, 0);
  if (h < 1) return Fail(h);
  box_ = h;
  if (platform::AllocationFails()) return Fail(kit::kOutOfMemory);
  form_.reset(new (std::nothrow) kit::Form(kit_, box_));
  if (form_ == nullptr) return Fail(kit::kOutOfMemory);
  form_->SetSlots(slot::kSystemText, slot::kSystemSelect);
  form_->SetCallbacks(kit::FormCallbacks{
      [this] { return NextKey(); },
      [this](int field) { Enter(field); },
      [this](int field) { Leave(field); },
      [this] { return EndCheck(); },
      nullptr,
  });
  // The control records, all in one block: adding never allocates them.
  try {
    if (platform::AllocationFails()) throw std::bad_alloc();
    controls_.reserve(static_cast<size_t>(controlCount));
  } catch (const std::bad_alloc&) {
    return Fail(kit::kOutOfMemory);
  }
  if (input_.CaptureMouse(box_) != 0) return Fail(kit::kOutOfMemory);
  captured_ = true;
  // Kept for CloseDialog, which hands the focus back; -1 means there is nothing to hand back.
  previousFocus_ = input_.SetFocusWindow(box_);
  status_.SetStatusText(kBoxKeyHint, kStatusMessage);
  return 0;
}

// Runs the form until it ends. A normal end gives currentAction_, the code of the focused button
// or else of the default one. The controls added must match the number declared to OpenDialog, and
// no group may be left open: with three declared and two added, the dialog refuses to run.
int Dialog::RunDialog() {
  if (sticky_ != 0) return sticky_;
  if (box_ == 0 || form_ == nullptr) return Fail(kDialogMisuse);
  if (static_cast<int>(controls_.size()) != declared_ || openGroup_ != 0) return Fail(kDialogMisuse);
  {
    // The dialog needs room to run in (a message box of its validation,
    // the help text); refuse now rather than fail half-way.
    if (platform::AllocationFails()) return Fail(kit::kOutOfMemory);
    // Released at the end of this block, so the memory is free again when the dialog needs it.
    std::unique_ptr<char[]> reserve(new (std::nothrow) char[kDialogReserve]);
    if (reserve == nullptr) return Fail(kit::kOutOfMemory);
  }
  ending_ = false;
  clicked_ = false;
  dragging_ = false;
  redisplay_ = false;
  ResetListState();
  // Holds until a button gets the focus; Enter and Leave keep it current from then on.
  currentAction_ = DefaultCode();
  DrawBrackets();
  kit_.ShowWindow(box_, true);
  const kit::Handle selected = kit_.SelectWindow(box_);
  // Only the first run records this. On a repeated run the selected window may be this box, and
  // CloseDialog would have nothing useful to go back to.
  if (previousSelected_ == 0) previousSelected_ = selected;
  form_->RedrawAll();
  const int outcome = form_->Run(0);
  if (outcome == kit::kFormAbandoned) return result::kCancel;
  if (outcome == kit::kFormEnded) return currentAction_;
  return Fail(outcome);
}

// Undoes OpenDialog, also after it stopped half-way: the checks on the handles skip what was never
// obtained. The scroll bars go first because their handles are in controls_, and the form goes
// before the window it was made for. sticky_ is left alone; the next OpenDialog clears it.
void Dialog::CloseDialog() {
  for (const Control& c : controls_) {
    if (c.scrollBar != 0) input_.DestroyScrollBar(c.scrollBar);
  }
  controls_.clear();
  form_.reset();
  if (box_ != 0) {
    input_.DropEventsFor(box_);
    kit_.CloseWindow(box_);
    if (previousSelected_ > 0) kit_.SelectWindow(previousSelected_);
  }
  if (previousFocus_ != -1) input_.SetFocusWindow(previousFocus_);
  if (captured_) input_.ReleaseMouse();
  status_.SetStatusText(nullptr, kStatusRestore);
  box_ = 0;
  captured_ = false;
  previousFocus_ = -1;
  previousSelected_ = 0;
  openGroup_ = 0;
  validation_ = nullptr;
  radioChosen_ = nullptr;
}

// Notes the request besides passing it to the form, because EndCheck must know whether the
// validation chose a control. An index out of range is ignored.
void Dialog::FocusControl(int index) {
  if (form_ == nullptr || index < 0 || index >= ControlCount()) return;
  focusRequest_ = index;
  form_->RequestFocus(index);
}

int Dialog::FocusedControl() const { return form_ != nullptr ? form_->Focused() : -1; }

// The first button marked as default wins; 0 when there is none.
int Dialog::DefaultCode() const {
  for (const Control& c : controls_) {
    if (c.kind == ControlKind::Button && c.isDefault) return c.code;
  }
  return 0;
}

// No item has index -1, so the next FollowSelection takes the selection as new. Without a last
// column, the next click cannot count as a repeated one.
void Dialog::ResetListState() {
  listCache_ = -1;
  lastClickColumn_ = -1;
  dragging_ = false;
}

// --- focus

void Dialog::Enter(int field) {
  const Control& c = controls_[static_cast<size_t>(field)];
  switch (c.kind) {
    case ControlKind::EditField:
      freshField_ = true;
      form_->SetHighlight(field, true);
      break;
    case ControlKind::Button:
      currentAction_ = c.code;
      DrawBrackets();
      break;
    case ControlKind::ListBox:
      // Passing through a list with Tab leaves its linked field alone: the
      // item goes there once the list is used (a key or a click in it).
      ResetListState();
      // With the present selection cached, FollowSelection sees no change and returns early. An
      // empty list keeps -1.
      if (form_->ItemCount(field) > 0) listCache_ = form_->Selected(field);
      freshList_ = true;
      break;
    default:
      break;
  }
  PlaceCursor(c);
}

// Acts once per visit to a field: the first call clears the flag and the highlight, later ones do
// nothing.
void Dialog::EndFreshField(int field) {
  if (!freshField_) return;
  freshField_ = false;
  form_->SetHighlight(field, false);
}

void Dialog::Leave(int field) {
  const Control& c = controls_[static_cast<size_t>(field)];
  if (c.kind == ControlKind::EditField) form_->SetHighlight(field, false);
  if (c.kind == ControlKind::ListBox) form_->SetListActive(field, false);
  // Once Enter ends the dialog, the button that has the focus keeps the
  // result.
  if (c.kind == ControlKind::Button && !ending_) {
    // A button entered next puts its own code here in Enter.
    currentAction_ = DefaultCode();
    DrawBrackets();
  }
}

// Decides whether the dialog may end. The edit fields' texts are copied to their buffers first, so
// the validation sees what was typed; the buffers keep those texts even when it refuses.
bool Dialog::EndCheck() {
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].kind == ControlKind::EditField) *controls_[i].buffer = form_->Text(static_cast<int>(i));
  }
  // Cleared so that only a FocusControl call made by the validation counts below.
  focusRequest_ = -1;
  if (!validation_ || validation_(*this)) return true;
  // Otherwise Leave would go on keeping the button's code although the dialog continues.
  ending_ = false;
  ResetListState();
  // The dialog stays: the focus goes where the callback put it, and the
  // current action is that control's if it is a button.
  const int target = focusRequest_ >= 0 ? focusRequest_ : form_->Focused();
  const Control& c = controls_[static_cast<size_t>(target)];
  currentAction_ = c.kind == ControlKind::Button ? c.code : DefaultCode();
  DrawBrackets();
  return false;
}

// --- the key source

void Dialog::FollowSelection(int field) {
  if (Kind(field) != ControlKind::ListBox || form_->ItemCount(field) == 0) return;
  const int selected = form_->Selected(field);
  // Only a change goes further, so text typed into the linked field is not overwritten on each
  // turn of NextKey.
  if (selected == listCache_) return;
  listCache_ = selected;
  const Control& c = controls_[static_cast<size_t>(field)];
  // During a drag the thumb sets the selection, so it is not moved back to the item's position.
  if (!dragging_) input_.SetScrollBarPosition(c.scrollBar, selected, form_->ItemCount(field));
  if (c.linked != kNoLinkedField) {
    const std::string& item = form_->Item(field, selected);
    form_->SetText(c.linked, c.transform ? c.transform(item) : item);
    form_->RedrawField(c.linked);
  }
}

void Dialog::ShowHelp() {
  if (help_) help_(helpContext_);  // the short help refuses a context it lacks
  status_.SetStatusText(kBoxKeyHint, kStatusMessage);
  FocusControl(0);
}

// Turns an event of a list's scroll bar into a key for the form or a new selection. If the list
// lacks the focus, the event is used up by moving the focus there, and Ask::Engine makes NextKey
// return so that the form can act on the request.
Dialog::Ask Dialog::ScrollBarEvent(int code, const InputEvent& e, uint16_t& key) {
  int list = -1;
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].kind == ControlKind::ListBox && controls_[i].scrollBar == e.param3) list = static_cast<int>(i);
  }
  if (list < 0) return Ask::Nothing;
  if (list != form_->Focused()) {
    FocusControl(list);
    return Ask::Engine;
  }
  if (code == ev::kLineUp || code == ev::kLineDown) {
    key = code == ev::kLineUp ? keys::kUp : keys::kDown;
    return Ask::Key;
  }
  if (code == keys::kPgUp || code == keys::kPgDn) {
    key = static_cast<uint16_t>(code);
    return Ask::Key;
  }
  const int count = form_->ItemCount(list);
  if (count == 0) return Ask::Nothing;
  ActivateList(list);
  dragging_ = code == ev::kThumbMove;
  // Scales the thumb position to an item: with 40 items, 128 gives item 20, and 256 would give 40,
  // which is held to 39.
  form_->Select(list, std::min(count * e.param1 / 256, count - 1));
  return Ask::Nothing;
}

Dialog::Ask Dialog::Press(const InputEvent& e, uint16_t& key) {
  kit::WindowGeometry g;
  kit_.Geometry(box_, g);
  const int row = e.param1 - g.screenRow;  // captured: screen coordinates
  const int column = e.param2 - g.screenColumn;
  const int hit = HitTest(row, column);
  if (hit < 0) {
    tones_.SignalTone(kErrorTone);
    return Ask::Nothing;
  }
  const Control& c = controls_[static_cast<size_t>(hit)];
  const int focused = form_->Focused();
  if (hit != focused) {
    FocusControl(hit);
    // With item 10 at the top and the list starting in row 3, a click in row 5 selects item 12.
    if (c.kind == ControlKind::ListBox) form_->Select(hit, form_->TopItem(hit) + row - c.row);
    // The form has yet to move the focus; NextKey finishes the click when it is called again.
    clicked_ = true;
    clickedColumn_ = column;
    return Ask::Engine;
  }
  switch (c.kind) {
    case ControlKind::ListBox: {
      if (form_->ItemCount(hit) == 0) return Ask::Nothing;
      // A second click on the selected item in the same column counts as Enter, with no time limit
      // here. The test must come before lastClickColumn_ is overwritten.
      const bool again = form_->TopItem(hit) + row - c.row == form_->Selected(hit) && column == lastClickColumn_;
      ActivateList(hit);
      lastClickColumn_ = column;
      if (again) {
        key = keys::kEnter;
        return Ask::Key;
      }
      form_->Select(hit, form_->TopItem(hit) + row - c.row);
      return Ask::Nothing;
    }
    case ControlKind::EditField:
      // A click places the cursor: the text is no longer taken as chosen.
      EndFreshField(hit);
      form_->MoveCursor(hit, column - g.cursorColumn);
      return Ask::Nothing;
    default:
      clicked_ = true;
      clickedColumn_ = column;
      return Ask::Nothing;
  }
}

// The form's source of keys. It loops until there is a key for the form or the form has to
// redisplay; clicks, scroll bar events and rejected keys that need neither are dealt with inside
// the loop.
uint16_t Dialog::NextKey() {
  for (;;) {
    const int field = form_->Focused();
    if (redisplay_) {
      redisplay_ = false;
      return kit::kFormRedisplay;
    }
    // Done on each turn before waiting, so a selection changed by the last key or click reaches
    // the linked field at once.
    FollowSelection(field);
    uint16_t key = 0;
    bool haveKey = false;
    if (clicked_) {
      // A click that moved the focus, or hit the focused control, acts now.
      clicked_ = false;
      const ControlKind kind = Kind(field);
      if (kind == ControlKind::ListBox) {
        if (form_->ItemCount(field) > 0) ActivateList(field);
        lastClickColumn_ = clickedColumn_;
        continue;
      }
      if (kind == ControlKind::Button) {
        // A click on a button becomes Enter, and one on a check box or radio button a space, so
        // mouse and keyboard share the path below.
        key = keys::kEnter;
        haveKey = true;
      } else if (kind == ControlKind::CheckBox || kind == ControlKind::RadioButton) {
        key = ' ';
        haveKey = true;
      }
    }
    if (!haveKey) {
      InputEvent e;
      const int code = input_.GetEvent(box_, &e);
      if (code == ev::kNoEvent) {
        status_.CheckStatusTimeout();
        continue;
      }
      Ask ask = Ask::Nothing;
      // PgUp and PgDn have the same codes from the keyboard and from a scroll bar; e.code tells
      // which it was.
      if ((code >= ev::kLineUp && code <= ev::kThumbRelease) ||
          ((code == keys::kPgUp || code == keys::kPgDn) && e.code != ev::kKey)) {
        ask = ScrollBarEvent(code, e, key);
      } else if (code == ev::kLeftDown) {
        ask = Press(e, key);
      } else if (e.code == ev::kKey) {
        key = static_cast<uint16_t>(code);
        ask = Ask::Key;
      }
      if (ask == Ask::Engine) return kit::kFormRedisplay;
      if (ask == Ask::Nothing) continue;
    }
    // Must come before the general Enter case, which would end the dialog instead of showing help.
    if (key == keys::kF1 || (key == keys::kEnter && currentAction_ == result::kHelp)) {
      ShowHelp();
      return kit::kFormRedisplay;
    }
    if (key == keys::kEnter) {
      // Enter in a list chooses its item, even when it is the first key there.
      if (Kind(field) == ControlKind::ListBox && form_->ItemCount(field) > 0) ActivateList(field);
      // Set before the form sees the key, so that Leave keeps the result; EndCheck takes it back
      // if the validation refuses.
      ending_ = true;
      return key;
    }
    // These keys skip FilterKey, so no control can hold them back.
    if (key == keys::kEsc || key == keys::kTab || key == keys::kShiftTab) return key;
    // A key the filter turns down is dropped, and the loop waits for the next one.
    if (FilterKey(field, key)) return key;
  }
}

}  // namespace jov::ui
