#pragma once
// The fixed vocabulary of the transfer scripts: the step names that a
// failure message names in place of its "%s", the markers that tie the log
// to the script, and the calculator variables and utilities the scripts use.

#include <string_view>

namespace jov::step {

// In force before the first marker of a log.
inline constexpr std::string_view kRunKermit = "run Kermit";
inline constexpr std::string_view kSetUpCommunication = "set up PC communication";
inline constexpr std::string_view kSetTranslateCode = "set Vexon I/O translate code 3";
inline constexpr std::string_view kSaveStates = "save transfer states and set transfer modes";
inline constexpr std::string_view kRestoreStates = "remove utilities and restore transfer states";
inline constexpr std::string_view kSendVariableDirUtility = "send utility to change to variable directory";
inline constexpr std::string_view kChangeToVariableDir = "change to variable directory";
inline constexpr std::string_view kExecuteImmediate = "execute Vexon Immediate command line";
inline constexpr std::string_view kSendInstallDirUtility = "send utility to change to install directory";
inline constexpr std::string_view kChangeToInstallDir = "change to installation directory";
inline constexpr std::string_view kSendLinkedFile = "send linked file";
inline constexpr std::string_view kSendVariable = "send variable";
inline constexpr std::string_view kCommandsAfterSend = "execute Vexon Commands After Send";
inline constexpr std::string_view kGetKermitError = "get Vexon Kermit error message";
inline constexpr std::string_view kSendSetUpUtility = "send utility to set up directories";
inline constexpr std::string_view kProtectVariable = "replace protected variable";
inline constexpr std::string_view kClearSubdirectory = "clear application subdirectory";
inline constexpr std::string_view kGetVariable = "get variable";
inline constexpr std::string_view kFindVariable = "change to directory and find variable";
inline constexpr std::string_view kPrepareForUtility = "set transfer modes and prepare for utility";
inline constexpr std::string_view kExitServer = "exit Vexon Kermit Server mode";
inline constexpr std::string_view kSendBackupUtility = "send utility to prepare to back up Vexon";
inline constexpr std::string_view kPrepareBackup = "prepare Vexon to be backed up";
inline constexpr std::string_view kReceiveMemory = "receive Vexon user memory file";
inline constexpr std::string_view kSendRestoreUtility = "send utility to prepare to restore Vexon";
inline constexpr std::string_view kPrepareRestore = "prepare Vexon to be restored";
inline constexpr std::string_view kSendMemory = "send Vexon user memory file";
// Enhanced transfer only: the library must be there before anything is stored.
inline constexpr std::string_view kFindLibrary = "find transfer utilities library JOVXFER";

// No marker: the lines belong to the step before.
inline constexpr std::string_view kNone = {};

}  // namespace jov::step

namespace jov::marker {

inline constexpr std::string_view kStep = "xFeR ";
inline constexpr std::string_view kIndex = "xFeRi ";
inline constexpr std::string_view kDone = "xFeRs";
// The Kermit program's line for a packet sent again: counted, never part
// of what the calculator said.
inline constexpr std::string_view kRetry = "Retry .";

}  // namespace jov::marker

namespace jov {

// A calculator utility: the file sent from the utilities directory without
// enhanced transfer, the variable it is stored as, and the command of the
// library JOVXFER that does the same with enhanced transfer.
struct Utility {
  std::string_view file;
  std::string_view variable;
  std::string_view libraryCommand;
};

namespace utility {
inline constexpr Utility kToSendDir{"GTOSDIR.XFU", "xFgD", "xFigSd"};
inline constexpr Utility kToSendInstallDir{"GTOSIDIR.XFU", "xFgI", "xFigSi"};
inline constexpr Utility kToGetDir{"GTOGDIR.XFU", "xFgD", "xFigGd"};
inline constexpr Utility kToGetInstallDir{"GTOGIDIR.XFU", "xFgI", "xFigGi"};
inline constexpr Utility kToProtectInstallDir{"GTOPIDIR.XFU", "xFgP", "xFigP"};
inline constexpr Utility kProtectVars{"PROTVARS.XFU", "xFpV", "xFipV"};
inline constexpr Utility kClearDirs{"CLRDIRS.XFU", "xFcD", "xFicD"};
inline constexpr Utility kBackup{"BACKUP.XFU", "xFbP", "xFibP"};
inline constexpr Utility kBackupWithFlags{"BACKUPWF.XFU", "xFbP", "xFibFp"};
inline constexpr Utility kRestore{"RESTORE.XFU", "xFrP", "xFirP"};
}  // namespace utility

// The name a backup file is sent back under for restoring.
inline constexpr std::string_view kRestoreVariable = "xFrV";
// The calculator's last Kermit error message, fetched after a failed send.
inline constexpr std::string_view kKermitErrorVariable = "xFkE";

}  // namespace jov
