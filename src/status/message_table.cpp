/*
 * Keeps the program's message texts and command titles in two constant tables and looks them up,
 * messages by their code and titles by their position. Message texts may hold %i and %s
 * placeholders, which the Format functions of Messages fill in from left to right, so the number,
 * kind and order of placeholders in a text must fit the call that uses its code. The returned
 * pointers refer to string literals: they stay valid for the whole run and must not be freed or
 * written to.
 */
#include <array>

#include "status/messages.h"

namespace jov {
namespace {

// A row carries its own code, so gaps in the numbering are fine and the order of rows does not
// affect the result. The lookup takes the first match, so a second row with the same code would
// have no effect.
struct Entry {
  ErrorCode code;
  const char* text;
};

// The message table, and under -901..-933 the fixed texts and file names of
// the user interface that other parts read from here.
constexpr Entry kMessages[] = {
    {-300, "Unexpected fatal program error number %i;\nsave application and exit"},
    {-301, "Insufficient memory"},
    {-302, "DOS 3.00 or greater is required"},
    {-303, "Invalid file path %s"},
    {-304, "Cannot open file %s"},
    {-305, "Cannot close file %s"},
    {-306, "Cannot remove file %s"},
    {-307, "Cannot read from file %s"},
    {-308, "Cannot write to file %s"},
    {-309, "Cannot change directory"},
    {-310, "File line %i too long"},
    {-311, "Invalid variable path"},
    {-312, "Cannot print empty variable"},
    {-313, "Cannot print"},
    {-314, "Cannot run program;\nargument length is too long"},
    {-315, "Cannot find or run COMMAND.COM"},
    {-400, "Duplicate Angle command on line %i"},
    {-401, "Invalid angle mode specification on line %i"},
    {-402, "Duplicate FractionMark command line %i"},
    {-403, "Invalid fraction mark specification on line %i"},
    {-404, "Duplicate InstallDir command on line %i"},
    {-405, "Duplicate AutoExec command on line %i"},
    {-406, "Invalid variable data on line %i; variable is linked"},
    {-407, "Invalid Link command on line %i; variable contains variable data"},
    {-408, "Invalid application file data on line %i"},
    {-409, "Invalid variable path on line %i"},
    {-410, ""},
    {-411, "Duplicate variable path on line %i"},
    {-500, "Edit window has reached maximum size"},
    {-501, "Cannot find help for %s"},
    {-502, "Linked file path cannot exceed one line"},
    {-503, "Cannot find or run custom editor"},
    {-504, "Translated Vexon Immediate input line\ncannot exceed one line"},
    {-600, "Invalid data in initialization file JOV.INI,\nstarting on line %i"},
    {-601, "Cannot write to initialization file JOV.INI"},
    {-602, "Invalid character in file %s\non line %i"},
    {-603, "Invalid data in file %s\non line %i;\nVexon command must be two or more characters"},
    {-700, "Variable path too long"},
    {-701, "Cannot write Kermit command; line too long"},
    {-702, "Cannot %s;\nKermit error message: %s"},
    {-703, "Cannot %s;\nunexpected Kermit error occurred"},
    {-704, "Cannot %s;\nVexon error message: %s"},
    {-705, "Cannot %s"},
    {-706, "Invalid transfer-log file data"},
    {-707, "Invalid variable file data"},
    {-708, "Cannot send variable;\ninvalid syntax in variable data"},
    {-709, "Cannot send variable;\ninvalid syntax in variable data\n\nUse Search menu Find Next command to find\n"
           "other occurrences of the invalid syntax text"},
    {-710, "Cannot send variable %s;\ninvalid syntax in variable data:\n%s"},
    {-711, "Cannot send variable %s;\ninvalid syntax in variable data"},
    {-712, "Cannot find or run Kermit program"},
    {-800, ""},
    {-900, ""},
    {-901, "Find What:"},
    {-902, "Change To:"},
    {-903, "Match Upper/Lowercase"},
    {-904, "Search Current Window"},
    {-905, "Search Application"},
    {-906, " Confirm Change "},
    {-907, "Change this occurrence?"},
    {-908, "%i occurrence(s) changed"},
    {-909, "Cancel"},
    {-910, "Help"},
    {-911, "OK"},
    {-912, "Edit in Active"},
    {-913, "Edit in Split"},
    {-914, "Delete"},
    {-915, "Find and Verify"},
    {-916, "Change All"},
    {-917, "Vexon Immediate"},
    {-918, " (Linked)"},
    {-919, "Cannot find search text"},
    {-920, "macros"},
    {-921, "JOVKERM.EXE"},
    {-922, "JOV.INI"},
    {-923, "JOVNEW.INI"},
    {-924, "*.CMD"},
    {-925, "*.HLP"},
    {-926, "JOV1.HLP"},
    {-927, "Contents"},
    {-928, "Vexon Command Dictionary"},
    {-929, "Help on Help"},
    {-930, "Browse\x18"},
    {-931, "Browse\x19"},
    {-932, "\x1b" "Back"},
    {-933, "JOV2.HLP"},
};

// The position is the command number used with SetCommandInProgress, so a title inserted in the
// middle shifts the commands after it: 15 is " New Variable ", 30 " Kermit Shell " and 36 " Vexon
// Immediate ". The size is written out: with too many titles the table does not compile, but with
// too few the last slots become null pointers, which CommandTitle would hand out. Change 37
// together with the list.
constexpr std::array<const char*, 37> kCommandTitles = {
    "",
    " New Application ", " Open Application ", " Merge ", " Link ", " Save ", " Save As ",
    " Print ", " DOS Shell ", " About ", " Exit ", " Custom Editor ", " Find ",
    " Find Next ", " Change ", " New Variable ", " Name/Move Variable ", " Open Variable ",
    " Delete Variable ", " Send Changed ", " Send Current ", " Send All ", " Get Variable ",
    " Get Directory ", " Update Variable ", " Send From File ", " Get To File ", " Back Up ",
    " Restore ", " Enhanced Transfer ", " Kermit Shell ", " Transfer ", " Editor ", " Colors ",
    " Communication ", " Help ", " Vexon Immediate ",
};

}  // namespace

const char* MessageTableText(ErrorCode code) {
  // A plain scan from the top is enough for a table this small, and it needs no sorted order.
  for (const Entry& e : kMessages) {
    if (e.code == code) return e.text;
  }
  // Null means that the code has no row, as for -412, and IsTableMessage relies on this to tell
  // known codes from unknown ones. Callers that turn the result straight into a std::string, as
  // the variable dialog does for the button texts -909 to -911, depend on those rows being
  // present.
  return nullptr;
}

const char* CommandTitle(int index) {
  // Valid numbers are 0 to 36; -1 or 37 gives an empty title instead of a read outside the table.
  // The negative test must come before the cast below, which would turn -1 into a huge index.
  // Callers build strings from the result without testing for null.
  if (index < 0 || index >= static_cast<int>(kCommandTitles.size())) return "";
  return kCommandTitles[static_cast<size_t>(index)];
}

}  // namespace jov
