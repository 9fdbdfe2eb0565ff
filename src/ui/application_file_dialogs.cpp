/*
 * Builds a file dialog specification for each of four application commands and passes back what
 * RunFileDialog returns. Merge alone adds controls of its own, a pair of radio buttons, and
 * switches the file pattern along with them. Its choice lives in a local copy until the dialog has
 * ended well.
 */
#include "ui/application_file_dialogs.h"

#include <string>

#include "status/messages.h"
#include "ui/help_contexts.h"

namespace jov::ui {

namespace {

// Titles by command number.
constexpr int kOpenApplication = 2;
constexpr int kMerge = 3;
constexpr int kLink = 4;
constexpr int kSaveAs = 6;

constexpr const char* kApplications = "*.APP";
constexpr const char* kTexts = "*.TXT";
constexpr const char* kVariables = "*.VAR";

// Folds only a to z; other characters must match exactly.
bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

const char* MergePattern(int16_t choice) { return choice == kMergeVariable ? kApplications : kTexts; }

}  // namespace

FileDialogResult OpenApplicationDialog(FileDialogContext& context) {
  return RunFileDialog(context, MakeFileDialogSpec(kOpenApplication, kApplications, kApplications, FileCheck::ExistingOrNewFile, help_context::kOpenApplication));
}

FileDialogResult MergeDialog(FileDialogContext& context, int16_t& choice) {
  // A value other than kMergeVariable, such as 0, starts as Merge As Text.
  int16_t chosen = choice == kMergeVariable ? kMergeVariable : kMergeAsText;
  const char* pattern = MergePattern(chosen);
  FileDialogSpec spec = MakeFileDialogSpec(kMerge, pattern, pattern, FileCheck::ExistingFile, help_context::kMerge);
  spec.extraControls = 2;
  // The lambdas hold `chosen` by reference, which works because RunFileDialog returns before this
  // function does.
  spec.addExtras = [&chosen](FileSelection& selection) {
    Dialog& dialog = selection.Box();
    const int first = dialog.AddRadioButton(kExtraControlsRow, 1, "Merge As Text", kMergeAsText, &chosen, 2);
    dialog.AddRadioButton(kExtraControlsRow, 21, "Merge Variable", kMergeVariable, nullptr, 0);
    // The field follows the choice while it still holds the other
    // choice's pattern; a name the user typed stays.
    dialog.SetRadioChosen([&selection, &chosen, first](int field) {
      // Counts on the second button's index directly following the first one's.
      if (field != first && field != first + 1) return;
      // `chosen` holds the new choice by now. After a switch to Merge Variable the other pattern
      // is "*.TXT", so a field still reading "*.txt" becomes "*.APP".
      const char* other = MergePattern(chosen == kMergeAsText ? kMergeVariable : kMergeAsText);
      if (SameTextIgnoringCase(selection.Box().EditText(selection.NameField()), other)) {
        selection.SwitchPattern(MergePattern(chosen));
      }
    });
  };
  FileDialogResult outcome = RunFileDialog(context, spec);
  // Cancelling or a negative failure code leaves the caller's choice as it was.
  if (outcome.result != result::kCancel && outcome.result >= 0) choice = chosen;
  return outcome;
}

FileDialogResult LinkDialog(FileDialogContext& context) {
  return RunFileDialog(context, MakeFileDialogSpec(kLink, kVariables, kVariables, FileCheck::ExistingFile, help_context::kLink));
}

FileDialogResult SaveAsDialog(FileDialogContext& context, std::string_view applicationPath) {
  return RunFileDialog(context, MakeFileDialogSpec(kSaveAs, applicationPath, kApplications, FileCheck::NewFile, help_context::kSaveAs));
}

}  // namespace jov::ui
