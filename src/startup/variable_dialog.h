#pragma once
// The dialog the variable commands share: a name field above the list of
// the application's variables, and the check that runs when a button is
// pressed, asks whether to replace or create a variable, deletes in the
// Delete Variable dialog, and decides whether the dialog closes.

#include <string>

#include "startup/interactive_program.h"

namespace jov {

enum class VariableDialogType : uint8_t { New, Merge, Open, Delete };

// Dialog results beyond Cancel (1) and OK (3).
namespace variable_result {
constexpr int kEditInActive = 4;
constexpr int kEditInSplit = 5;
constexpr int kDelete = 6;
constexpr int kCreateInActive = 10;
constexpr int kCreateInSplit = 11;
constexpr int kReplaceInActive = 12;
constexpr int kReplaceInSplit = 13;
}  // namespace variable_result

struct VariableDialogSpec {
  VariableDialogType type = VariableDialogType::New;
  int titleIndex = 0;
  bool rename = false;              // Name/Move: "New Variable Name:" and OK
  const Application* merged = nullptr;  // Merge Variable: the file's variables
  const char* title = nullptr;          // when not the command's title
};

// Runs the dialog with `name` as the field's first text. The result, or a
// negative code to report; `name` holds the normalised path of the closing
// button's check.
int RunVariableDialog(InteractiveProgram& program, const VariableDialogSpec& spec, std::string& name);

// True for the results that edit in the split window.
bool EditsInSplit(int result);

// Moves to the other variable window (splitting when there is none): false
// when the split was refused.
bool GoToSplitWindow(InteractiveProgram& program);

// Shows `variable` in the active window; false when it could not be shown
// (already reported).
bool ShowInActiveWindow(InteractiveProgram& program, Variable& variable);

// DeleteVariable over the editor's windows: 0 done, 1 cancelled.
ErrorCode DeleteShownVariable(InteractiveProgram& program, Variable& variable);

// The first window becomes active when the active one is not a variable
// window.
void ActivateVariableWindow(InteractiveProgram& program);

}  // namespace jov
