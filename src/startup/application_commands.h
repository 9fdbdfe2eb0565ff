#pragma once
// The File menu's commands on the current application: New Application,
// Open Application (with its dialog, or without it for the file named at
// start-up), Save and Save As, with the application's recovery file.

#include <string_view>

#include "startup/interactive_program.h"
#include "ui/file_dialog.h"

namespace jov {

// Opens the application at `fullPath` as the current one, offering its
// recovery file first when it has one. Failures are reported and leave the
// current application. 0 when opened, 1 otherwise.
int OpenApplicationFile(InteractiveProgram& program, std::string_view fullPath);

// A start without an application file: the recovery file of a new
// application, when there is one, is offered.
void OfferUntitledRecovery(InteractiveProgram& program);

// New Application: after the unsaved-changes check, an empty application
// named UNTITLED.APP. 0 done, 1 cancelled.
int NewApplicationCommand(InteractiveProgram& program);

// Open Application with its dialog: the unsaved-changes check, then the
// chosen file, or a new empty application to be saved under a new name.
// 0 done, 1 cancelled or failed (reported).
int OpenApplicationCommand(InteractiveProgram& program);

// Save (Shift+F8): writes the application to its file, clears its
// modified flag and removes its recovery file; an application still named
// UNTITLED.APP is saved as Save As does. 0 when saved, 1 otherwise
// (already reported).
int SaveCommand(InteractiveProgram& program);

// Save As (F8): the application under a name chosen in its dialog, then
// as Save. 0 when saved, 1 otherwise.
int SaveAsCommand(InteractiveProgram& program);

// The application file was changed by a program Jovix ran on it (the
// custom editor): what is on the disk now is known, not another program's.
void TakeNoteOfEditedFile(InteractiveProgram& program);

// What the file dialogs of the commands work with, their F1 help included.
ui::FileDialogContext DialogContext(InteractiveProgram& program);

// The text after the last backslash.
std::string_view FileNameOf(std::string_view path);

}  // namespace jov
