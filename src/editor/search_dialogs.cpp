/*
 * Shows the Find and Change dialogs through one routine driven by two layout tables.
 * RunSearchDialog copies the search state into an Entered, lets the controls edit that copy, and
 * writes it back only after a result that is neither an error nor Cancel. The texts pass through
 * Stored on the way back, and the replacement is also packed as one line.
 */
#include "editor/search_dialogs.h"

#include <array>
#include <string>

#include "status/messages.h"
#include "translate/text_translate.h"
#include "ui/dialog.h"

namespace jov::editor {

namespace {

constexpr int kFindHelp = 2101;
constexpr int kChangeHelp = 2102;
constexpr int kFieldLength = static_cast<int>(kMaxSearchText);

// What the dialog edits; kept only when it is not cancelled.
struct Entered {
  std::string findWhat;
  std::string changeTo;
  int16_t matchCase = 0;
  int16_t scope = kSearchApplication;
};

Entered FromState(const SearchState& search) {
  return Entered{search.searchText, std::string(ReplacementLine(search)), search.matchCase, search.scope};
}

// The limit is applied after the translation, which may change the length: a text of 103
// characters at that point is cut to 100.
std::string Stored(std::string text, const CharOptions& options) {
  TranslateText(text, true, options);
  if (text.size() > kMaxSearchText) text.resize(kMaxSearchText);
  return text;
}

// The match case box and the scope buttons, from `row` on.
void AddOptions(ui::Dialog& dialog, int row, Entered& e) {
  dialog.AddCheckBox(row, 1, MessageTableText(msg::kMatchCaseLabel), &e.matchCase);
  // The pair shares one variable, given with its first button only; the second passes null, so
  // their order matters.
  dialog.AddRadioButton(row + 2, 1, MessageTableText(msg::kSearchWindowLabel), kSearchCurrentWindow, &e.scope, 2);
  dialog.AddRadioButton(row + 3, 1, MessageTableText(msg::kSearchApplicationLabel), kSearchApplication, nullptr, 0);
}

// `text` is the message number of the label, and `result` is what the dialog returns when the
// button is chosen.
struct ButtonPlace {
  int row;
  int centreColumn;
  ErrorCode text;
  int result;
};

// The two dialogs differ in size, in the Change To field and in their
// buttons, the first of which is the default.
struct DialogLayout {
  int rows;
  int columns;
  int title;
  int helpContext;
  bool withReplacement;
  std::array<ButtonPlace, 4> buttons;
  // Says how many entries of `buttons` are real: Find fills 3 of the 4, and the zeroed last one
  // must not be added.
  int buttonCount;
};

constexpr DialogLayout kFindLayout{9, 42, kFindCommandTitle, kFindHelp, false,
                                   {{{8, 8, msg::kOkButton, ui::result::kOk},
                                     {8, 21, msg::kCancelButton, ui::result::kCancel},
                                     {8, 34, msg::kHelpButton, ui::result::kHelp}}},
                                   3};
constexpr DialogLayout kChangeLayout{12, 45, kChangeCommandTitle, kChangeHelp, true,
                                     {{{10, 13, msg::kFindAndVerifyButton, kFindAndVerify},
                                       {10, 34, msg::kChangeAllButton, kChangeAll},
                                       {11, 18, msg::kCancelButton, ui::result::kCancel},
                                       {11, 31, msg::kHelpButton, ui::result::kHelp}}},
                                     4};

// Runs the dialog; keeps what was entered unless it was cancelled.
int RunSearchDialog(const SearchDialogContext& context, const DialogLayout& layout, SearchState& search) {
  ui::UserInterface& ui = context.ui;
  ui::Dialog dialog(ui.kit, ui.screen, ui.input, ui.status, ui.tones);
  if (context.help) dialog.SetHelp(context.help);
  // The controls receive pointers to its members, so it has to stay in place until the dialog is
  // closed.
  Entered e = FromState(search);
  const int fields = layout.withReplacement ? 2 : 1;
  // The visible width is 40 in Find and 43 in Change, while a field takes up to 100 characters.
  const int width = layout.columns - 2;
  dialog.Build([&] {
    // The item count covers the fields, the check box, two radio buttons and the buttons: 1 + 3 +
    // 3 = 7 for Find, 2 + 3 + 4 = 9 for Change. It must follow any control added below.
    if (dialog.OpenDialog(layout.rows, layout.columns, CommandTitle(layout.title), fields + 3 + layout.buttonCount,
                          nullptr, layout.helpContext) != 0) {
      // Leaves only the lambda; the outcome is still decided by the result of RunDialog.
      return;
    }
    dialog.AddEditField(1, 1, MessageTableText(msg::kFindWhatLabel), width, kFieldLength, &e.findWhat);
    if (layout.withReplacement) {
      dialog.AddEditField(3, 1, MessageTableText(msg::kChangeToLabel), width, kFieldLength, &e.changeTo);
    }
    // Each field takes two rows, so the check box is on row 3 in Find and row 5 in Change, with
    // the scope buttons two and three rows below it.
    AddOptions(dialog, 2 * fields + 1, e);
    for (int i = 0; i < layout.buttonCount; ++i) {
      const ButtonPlace& b = layout.buttons[static_cast<size_t>(i)];
      dialog.AddButton(b.row, b.centreColumn, MessageTableText(b.text), b.result, i == 0);
    }
  });
  const int result = dialog.RunDialog();
  dialog.CloseDialog();
  // Any negative result is passed on as this one status.
  if (result < 0) return msg::kInsufficientMemory;
  if (result == ui::result::kCancel) return result;
  search.searchText = Stored(e.findWhat, context.options);
  if (layout.withReplacement) {
    std::string packed = Stored(e.changeTo, context.options);
    // Both end marks are needed to make the typed line a complete packed text.
    packed.push_back(PackedText::kLineEnd);
    packed.push_back(PackedText::kTextEnd);
    if (search.replacement.Assign(packed) != kOk) return msg::kInsufficientMemory;
  }
  search.matchCase = e.matchCase;
  search.scope = e.scope;
  return result;
}

}  // namespace

int RunFindDialog(const SearchDialogContext& context, SearchState& search) {
  return RunSearchDialog(context, kFindLayout, search);
}

int RunChangeDialog(const SearchDialogContext& context, SearchState& search) {
  return RunSearchDialog(context, kChangeLayout, search);
}

}  // namespace jov::editor
