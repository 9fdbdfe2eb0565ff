#include "editor/search_dialogs.h"

#include <string>

#include "status/messages.h"
#include "translate/text_translate.h"
#include "ui/dialog.h"

namespace jov::editor {

namespace {

constexpr int kFindTitle = 12;
constexpr int kChangeTitle = 14;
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
  Entered e{search.searchText, {}, search.matchCase, search.scope};
  for (std::string_view line : search.replacement) {
    e.changeTo = line;
    break;
  }
  return e;
}

std::string Stored(std::string text, const CharOptions& options) {
  TranslateText(text, true, options);
  if (text.size() > kMaxSearchText) text.resize(kMaxSearchText);
  return text;
}

// The match case box and the scope buttons, from `row` on.
void AddOptions(ui::Dialog& dialog, int row, Entered& e) {
  dialog.AddCheckBox(row, 1, MessageText(-903), &e.matchCase);
  dialog.AddRadioButton(row + 2, 1, MessageText(-904), kSearchCurrentWindow, &e.scope, 2);
  dialog.AddRadioButton(row + 3, 1, MessageText(-905), kSearchApplication, nullptr, 0);
}

// Runs the built dialog; keeps what was entered unless it was cancelled.
int Finish(const SearchDialogContext& context, ui::Dialog& dialog, const Entered& e, bool withReplacement,
           SearchState& search) {
  const int result = dialog.RunDialog();
  dialog.CloseDialog();
  if (result < 0) return msg::kInsufficientMemory;
  if (result == ui::result::kCancel) return result;
  search.searchText = Stored(e.findWhat, context.options);
  if (withReplacement) {
    std::string packed = Stored(e.changeTo, context.options);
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
  ui::UserInterface& ui = context.ui;
  ui::Dialog dialog(ui.kit, ui.screen, ui.input, ui.status, ui.tones);
  if (context.help) dialog.SetHelp(context.help);
  Entered e = FromState(search);
  dialog.OpenDialog(9, 42, CommandTitle(kFindTitle), 7, nullptr, kFindHelp);
  dialog.AddEditField(1, 1, MessageText(-901), 40, kFieldLength, &e.findWhat);
  AddOptions(dialog, 3, e);
  dialog.AddButton(8, 8, MessageText(-911), ui::result::kOk, true);
  dialog.AddButton(8, 21, MessageText(-909), ui::result::kCancel, false);
  dialog.AddButton(8, 34, MessageText(-910), ui::result::kHelp, false);
  return Finish(context, dialog, e, false, search);
}

int RunChangeDialog(const SearchDialogContext& context, SearchState& search) {
  ui::UserInterface& ui = context.ui;
  ui::Dialog dialog(ui.kit, ui.screen, ui.input, ui.status, ui.tones);
  if (context.help) dialog.SetHelp(context.help);
  Entered e = FromState(search);
  dialog.OpenDialog(12, 45, CommandTitle(kChangeTitle), 9, nullptr, kChangeHelp);
  dialog.AddEditField(1, 1, MessageText(-901), 43, kFieldLength, &e.findWhat);
  dialog.AddEditField(3, 1, MessageText(-902), 43, kFieldLength, &e.changeTo);
  AddOptions(dialog, 5, e);
  dialog.AddButton(10, 13, MessageText(-915), kFindAndVerify, true);
  dialog.AddButton(10, 34, MessageText(-916), kChangeAll, false);
  dialog.AddButton(11, 18, MessageText(-909), ui::result::kCancel, false);
  dialog.AddButton(11, 31, MessageText(-910), ui::result::kHelp, false);
  return Finish(context, dialog, e, true, search);
}

}  // namespace jov::editor
