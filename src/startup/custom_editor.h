#pragma once
// Custom Editor: the application is saved, the program of the CustomEditor
// setting edits its file on the terminal, and the application is read back
// from the file when the program ends.
//
// The setting is split into words (platform/argument_words.h); the first
// names the program (a DOS path, a host path, or a name along the PATH),
// the others are its first arguments, and the host path of the application
// file is the last one, whatever characters it holds. No shell is involved.

#include "startup/interactive_program.h"

namespace jov {

// 0 when the application was read back; 1 when the save failed or was
// cancelled, the editor could not run (-503), or the file could not be read
// back: then the application in memory stays, marked modified.
int CustomEditorCommand(InteractiveProgram& program);

}  // namespace jov
