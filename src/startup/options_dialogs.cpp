/*
 * Runs the four Options dialogs, for transfer, editor, colours and communication. Each copies the
 * current values into local variables, hands their addresses to the controls and goes through
 * RunOptions, which opens the dialog, adds the three buttons, runs it and closes it. Where there
 * is a validation, it looks at the same locals while the dialog is still open. Only after OK are
 * the locals written to the settings or the application, or applied to the screen; any other
 * result skips that step. The numbers that count controls or name a field depend on the Add calls
 * and must follow them.
 */
#include "startup/options_dialogs.h"

#include <string>

#include "config/settings_reader.h"
#include "editor/colouring.h"
#include "model/variable_path.h"
#include "status/messages.h"
#include "translate/line_text.h"
#include "translate/text_translate.h"
#include "ui/dialog.h"
#include "ui/help_contexts.h"

namespace jov {

namespace {

constexpr int kTransferTitle = 31;
constexpr int kEditorTitle = 32;
constexpr int kColorsTitle = 33;
constexpr int kCommunicationTitle = 34;

// The size of a dialog, its controls and where its buttons stand.
struct DialogShape {
  int rows;
  int columns;
  int title;
  // Counted by hand: each radio button is one control and a group's frame is none. The
  // communication dialog has 2 + 4 + 5 + 3 radio buttons and one edit field, 15 in all.
  int controls;  // without the three buttons
  int helpContext;
  int buttonColumns[3];
};

// Opens the dialog, lets `add` put the controls in, adds OK, Cancel and
// Help on the last row, runs it and closes it. The result, or a negative
// code (reported).
int RunOptions(OptionsContext& context, const DialogShape& shape, const ui::DialogValidation& validation,
               const std::function<void(ui::Dialog&)>& add) {
  ui::UserInterface& ui = context.ui;
  ui::Dialog dialog(ui.kit, ui.screen, ui.input, ui.status, ui.tones);
  dialog.SetHelp(context.help);
  dialog.Build([&] {
    // The three buttons are added to the count here; if the open fails, no control is put in.
    if (dialog.OpenDialog(shape.rows, shape.columns, CommandTitle(shape.title), shape.controls + 3, validation,
                          shape.helpContext) != 0) {
      return;
    }
    add(dialog);
    const int last = shape.rows - 1;
    dialog.AddButton(last, shape.buttonColumns[0], "OK", ui::result::kOk, true);
    dialog.AddButton(last, shape.buttonColumns[1], "Cancel", ui::result::kCancel, false);
    dialog.AddButton(last, shape.buttonColumns[2], "Help", ui::result::kHelp, false);
  });
  const int result = dialog.RunDialog();
  dialog.CloseDialog();
  // kDialogMisuse is reported as lack of memory, the other negative codes as they are; the caller
  // gets the unchanged result either way.
  if (result < 0) ui.messages.Report(result == ui::kDialogMisuse ? msg::kInsufficientMemory : result);
  return result;
}

// A radio group in a group box: the box, then one button per entry.
struct RadioEntry {
  int row;
  int column;
  const char* label;
  int16_t value;
};
void AddRadioGroup(ui::Dialog& dialog, int row, int column, int rows, int width, const char* title,
                   std::initializer_list<RadioEntry> entries, int16_t* group) {
  dialog.DrawGroupFrame(row, column, rows, width, title);
  bool first = true;
  for (const RadioEntry& e : entries) {
    // Only the first button carries the variable and the size of the group; the rest pass null and
    // 0. In the parity group Odd gets &parity and 5, the other four nothing.
    dialog.AddRadioButton(e.row, e.column, e.label, e.value, first ? group : nullptr,
                          first ? static_cast<int>(entries.size()) : 0);
    first = false;
  }
}

// The validation's message box, with the dialog's help; the dialog stays
// open on `field`.
bool Refuse(OptionsContext& context, ui::Dialog& dialog, int title, const char* text, int field) {
  const int help = title == kTransferTitle ? ui::help_context::kTransferOptions : ui::help_context::kEditorOptions;
  (void)context.ui.boxes.ShowMessage(CommandTitle(title), text, help);  // a notice: any answer will do
  // Fields are numbered from 0 in the order the controls were added, check boxes included: in the
  // editor dialog the alignment column is 3 and the tab stops are 5.
  dialog.FocusControl(field);
  return false;
}

CharOptions CharsOf(const OptionsContext& context) {
  return CharOptions{context.directChars, context.settings.IsOn(SettingId::ConvertSpecialChars)};
}

// A number field's value: leading blanks, a sign, the digits.
int16_t FieldNumber(std::string_view text) {
  // For "  12" first is 2 and LeadingNumber gets "12"; a text of blanks alone gives 0.
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? 0 : LeadingNumber(text.substr(first));
}

// A blank field, or a number within the limits.
bool AcceptsNumber(const std::string& text, int low, int high) {
  // Blank passes because KeepNumber then leaves the setting alone. With the limits 1 and 80, "80"
  // is accepted while "0" and "81" are refused.
  if (IsBlank(text)) return true;
  const int n = FieldNumber(text);
  return n >= low && n <= high;
}

void KeepNumber(SettingsTable& settings, SettingId id, const std::string& text) {
  if (!IsBlank(text)) settings.SetValue(id, FieldNumber(text));
}

// A string setting the dialog stores: blank removes it.
void StoreText(SettingsTable& settings, SettingId id, const std::string& text) {
  settings.SetText(id, IsBlank(text) ? std::string_view() : std::string_view(text));
}

// For a change of the highlighting, which concerns the lines of each window and not only those of
// the active one.
void RecolourAllWindows(editor::WindowManager& windows) {
  for (size_t i = 0; i < windows.WindowCount(); ++i) {
    editor::EditWindow& edit = windows.WindowAt(i).edit;
    for (int16_t row = 0; row < edit.lineCount; ++row) editor::RecolourLine(windows.State(), edit, row, true, false);
  }
}

}  // namespace

int TransferOptionsDialog(OptionsContext& context) {
  Application& app = context.windows.CurrentApplication();
  std::string directory = app.installDir.value_or("");
  std::string commands = app.autoExec.value_or("");
  int16_t manage = context.settings.Value(SettingId::VarManage);
  int16_t angle = app.angleMode;
  int16_t mark = app.fractionMark;
  const CharOptions chars = CharsOf(context);
  // Both are set by the validation and stored after OK, so what was checked is what is kept.
  std::optional<std::string> normalized;
  std::string translated;

  const auto validate = [&](ui::Dialog& dialog) {
    // Only OK is checked, so that a bad entry does not hinder the other buttons.
    if (dialog.CurrentAction() != ui::result::kOk) return true;
    if (!IsBlank(directory)) {
      normalized = NormalizePath(directory, true, chars);
      if (!normalized) return Refuse(context, dialog, kTransferTitle, "Invalid Vexon installation directory", 0);
    }
    // The limit applies to the translated text, as that is what gets stored, and translation may
    // change the length.
    TranslateText(commands, translated, true, chars);
    if (translated.size() > kMaxAutoExecLength) {
      return Refuse(context, dialog, kTransferTitle, "Invalid Vexon commands after send", 1);
    }
    return true;
  };
  const DialogShape shape{18, 60, kTransferTitle, 10, ui::help_context::kTransferOptions, {17, 30, 43}};
  const int result = RunOptions(context, shape, validate, [&](ui::Dialog& d) {
    d.AddEditField(1, 1, "Vexon Installation Directory:", 58, 80, &directory);
    d.AddEditField(3, 1, "Vexon Commands After Send:", 58, 80, &commands);
    AddRadioGroup(d, 5, 15, 5, 29, " Vexon Variable Management ",
                  {{6, 17, "Protect Variables", 1}, {7, 17, "Replace Variables", 2}, {8, 17, "Clear Subdirectories", 3}},
                  &manage);
    AddRadioGroup(d, 11, 5, 5, 20, " Vexon Angle Mode ",
                  {{12, 7, "Degrees", kAngleDegrees}, {13, 7, "Radians", kAngleRadians}, {14, 7, "Grads", kAngleGrads}},
                  &angle);
    AddRadioGroup(d, 11, 32, 4, 23, " Vexon Fraction Mark ",
                  {{12, 34, "Period (.)", kFractionPoint}, {13, 34, "Comma (,)", kFractionComma}}, &mark);
  });
  if (result != ui::result::kOk) return result;

  // Kept to tell a real change of directory: if the normalized path equals the old one, no
  // variable is marked.
  const std::optional<std::string> before = app.installDir;
  app.installDir = IsBlank(directory) ? std::nullopt : normalized;
  if (app.installDir != before) {
    // The variables go to a new place: Send Changed sends them all.
    context.windows.StoreAllWindows();
    for (Variable* v = app.First(); v != nullptr; v = v->Next()) {
      if (v->lineCount > 0) v->changed = 1;
    }
  }
  app.autoExec = IsBlank(commands) ? std::nullopt : std::optional<std::string>(translated);
  // This choice belongs to the settings; the directory, the commands, the angle mode and the
  // fraction mark belong to the application, hence its modified flag.
  context.settings.SetValue(SettingId::VarManage, manage);
  app.angleMode = angle;
  app.fractionMark = mark;
  app.modified = 1;
  return result;
}

int EditorOptionsDialog(OptionsContext& context) {
  SettingsTable& s = context.settings;
  // Stored while the conversion settings still have their old values; the dialog may change them.
  context.windows.StoreAllWindows();
  int16_t commands = s.Value(SettingId::ConvertCommands);
  int16_t specials = s.Value(SettingId::ConvertSpecialChars);
  int16_t highlight = s.Value(SettingId::CommentHighlight);
  int16_t indent = s.Value(SettingId::AutoIndent);
  std::string align = std::to_string(s.CommentAlign());
  std::string tabs = std::to_string(s.TabStops());
  std::string editor = s.Text(SettingId::CustomEditor);

  const auto validate = [&](ui::Dialog& dialog) {
    if (dialog.CurrentAction() != ui::result::kOk) return true;
    // The range starts at 0, so with a line length of 80 the last column accepted is 79.
    if (!AcceptsNumber(align, 0, s.LineLength() - 1)) {
      return Refuse(context, dialog, kEditorTitle, "Invalid comment alignment column", 3);
    }
    if (!AcceptsNumber(tabs, 1, 80)) return Refuse(context, dialog, kEditorTitle, "Invalid tab stops", 5);
    return true;
  };
  const DialogShape shape{14, 50, kEditorTitle, 7, ui::help_context::kEditorOptions, {12, 25, 38}};
  const int result = RunOptions(context, shape, validate, [&](ui::Dialog& d) {
    d.AddCheckBox(1, 1, "Vexon Command Conversions", &commands);
    d.AddCheckBox(2, 1, "Vexon Special Character Conversions", &specials);
    d.AddCheckBox(4, 1, "Comment Highlighting", &highlight);
    const std::string_view alignLabel = "Comment Alignment Column:";
    // The width follows the label: 25 characters and 7 make 32, so a reworded label needs no new
    // number.
    d.AddEditField(5, 1, alignLabel, static_cast<int>(alignLabel.size()) + 7, 4, &align);
    d.AddCheckBox(7, 1, "Automatic Indentation", &indent);
    const std::string_view tabsLabel = "Tab Stops:";
    d.AddEditField(9, 1, tabsLabel, static_cast<int>(tabsLabel.size()) + 6, 3, &tabs);
    d.AddEditField(11, 1, "Custom Editor:", 48, 143, &editor);
  });
  if (result != ui::result::kOk) return result;

  // Has to be worked out before SetValue below overwrites the old value.
  const bool recolour = highlight != s.Value(SettingId::CommentHighlight);
  s.SetValue(SettingId::ConvertCommands, commands);
  s.SetValue(SettingId::ConvertSpecialChars, specials);
  s.SetValue(SettingId::CommentHighlight, highlight);
  s.SetValue(SettingId::AutoIndent, indent);
  KeepNumber(s, SettingId::CommentAlign, align);
  KeepNumber(s, SettingId::TabStops, tabs);
  StoreText(s, SettingId::CustomEditor, editor);
  // Comes after the settings are stored, so that the recolouring works by the new ones.
  if (recolour) RecolourAllWindows(context.windows);
  // The callback loads by the settings table, so it has to run after the values are stored; it may
  // be empty, and is skipped while conversions are off.
  if (commands != 0 && context.loadConversions) context.loadConversions();
  return result;
}

int ColorOptionsDialog(OptionsContext& context) {
  struct Choice {
    const char* label;
    int16_t value;
    const char* description;
  };
  static constexpr Choice kChoices[] = {
      {"Day", kColourSetDay, "(Dark letters on a light background)"},
      {"Night", kColourSetNight, "(Light letters on a dark background)"},
      {"Black and White", kColourSetMono, "(For use with monochrome systems)"},
      {"Custom Colors", kColourSetCustom, "(Uses colors defined in file JOV.INI)"},
  };
  // The choice starts at the current set, so OK without a new choice applies nothing.
  const int16_t before = context.settings.ColorSet();
  int16_t chosen = before;
  const DialogShape shape{14, 43, kColorsTitle, 4, ui::help_context::kColorOptions, {8, 21, 34}};
  const int result = RunOptions(context, shape, nullptr, [&](ui::Dialog& d) {
    int row = 1;
    for (const Choice& c : kChoices) {
      const bool first = row == 1;
      // The 4 is the number of entries in kChoices and must follow it. The rows run 1, 4, 7, 10,
      // each with its description one row lower, which leaves row 13 for the buttons.
      d.AddRadioButton(row, 1, c.label, c.value, first ? &chosen : nullptr, first ? 4 : 0);
      context.ui.kit.WriteText(d.BoxWindow(), row + 1, 5, -1, c.description);
      row += 3;
    }
  });
  // The old set stays active while the new one is applied, so that custom
  // items JOV.INI leaves out take its colours.
  if (result == ui::result::kOk && chosen != before) (void)context.ui.screen.ApplyColourSet(chosen);
  return result;
}

int CommunicationOptionsDialog(OptionsContext& context) {
  SettingsTable& s = context.settings;
  int16_t port = s.Value(SettingId::Port);
  int16_t baud = s.Value(SettingId::Baud);
  int16_t parity = s.Value(SettingId::Parity);
  int16_t checksum = s.Value(SettingId::Checksum);
  std::string custom = s.Text(SettingId::CustomKermit);
  const DialogShape shape{15, 50, kCommunicationTitle, 15, ui::help_context::kCommunicationOptions, {12, 25, 38}};
  // No validation: the radio buttons offer fixed values, and the custom commands are taken as
  // typed.
  const int result = RunOptions(context, shape, nullptr, [&](ui::Dialog& d) {
    AddRadioGroup(d, 1, 4, 4, 15, " Serial Port ", {{2, 6, "COM1", 1}, {3, 6, "COM2", 2}}, &port);
    // The rate itself is stored, not an index, so it has to fit in int16_t: 9600 does, anything
    // above 32767 would not.
    AddRadioGroup(d, 1, 24, 4, 22, " Baud Rate ",
                  {{2, 26, "1200", 1200}, {3, 26, "2400", 2400}, {2, 36, "4800", 4800}, {3, 36, "9600", 9600}},
                  &baud);
    AddRadioGroup(d, 6, 2, 5, 31, " Parity ",
                  {{7, 4, "Odd (1)", 1}, {8, 4, "Even (2)", 2}, {9, 4, "Mark (3)", 3}, {7, 18, "Space (4)", 4},
                   {8, 18, "None (0)", 0}},
                  &parity);
    AddRadioGroup(d, 6, 36, 5, 12, " Checksum ", {{7, 38, "1", 1}, {8, 38, "2", 2}, {9, 38, "3", 3}}, &checksum);
    d.AddEditField(12, 1, "Custom Kermit Commands:", 48, 110, &custom);
  });
  if (result != ui::result::kOk) return result;
  s.SetValue(SettingId::Port, port);
  s.SetValue(SettingId::Baud, baud);
  s.SetValue(SettingId::Parity, parity);
  s.SetValue(SettingId::Checksum, checksum);
  StoreText(s, SettingId::CustomKermit, custom);
  return result;
}

}  // namespace jov
