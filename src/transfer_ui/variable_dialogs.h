#pragma once
// The Get Variable and Update Variable dialogs: a calculator variable path,
// checked as a path; Update's list of the application's variables fills
// its field.

#include <functional>
#include <string>

#include "model/application.h"
#include "translate/calc_chars.h"
#include "ui/user_interface.h"

namespace jov::transfer_ui {

struct VariableDialogContext {
  ui::UserInterface& ui;
  const Application& application;
  CharOptions chars;               // how typed paths are read
  std::function<void(int)> help;   // the short help of a context
};

enum class VariableChoice { Cancelled, Accepted, AcceptedReplacing };

struct VariableDialogResult {
  VariableChoice choice = VariableChoice::Cancelled;
  std::string path;  // normalised
  int status = 0;    // a negative code when the dialog could not run
};

// Get Variable: any valid path; one the application holds asks whether to
// replace it (No keeps the dialog open).
VariableDialogResult RunGetVariableDialog(const VariableDialogContext& context);
// Update Variable: the path of an application variable, starting with
// `current`.
VariableDialogResult RunUpdateVariableDialog(const VariableDialogContext& context, std::string_view current);

}  // namespace jov::transfer_ui
