/*
 * Maps error numbers to fixed message texts, where an empty text means that there is no standard
 * message, which DOERR relies on to refuse a number.
 */
#include "sim/errors.h"

namespace jov::sim {

// The results are string literals, so the pointer stays valid for the whole run and must not be
// freed.
const char* StandardMessage(CalcError e) {
  switch (e) {
    case CalcError::None: return "";
    case CalcError::InsufficientMemory: return "Insufficient Memory";
    case CalcError::UndefinedLocalName: return "Undefined Local Name";
    case CalcError::Interrupted: return "Interrupted";
    case CalcError::InvalidSyntax: return "Invalid Syntax";
    case CalcError::InvalidName: return "Invalid Name";
    case CalcError::DirectoryNotAllowed: return "Directory Not Allowed";
    case CalcError::NonEmptyDirectory: return "Non-Empty Directory";
    case CalcError::NameConflict: return "Name Conflict";
    case CalcError::TooFewArguments: return "Too Few Arguments";
    case CalcError::BadArgumentType: return "Bad Argument Type";
    case CalcError::BadArgumentValue: return "Bad Argument Value";
    case CalcError::UndefinedName: return "Undefined Name";
    case CalcError::UndefinedResult: return "Undefined Result";
    case CalcError::InfiniteResult: return "Infinite Result";
    case CalcError::InvalidUserFunction: return "Invalid User Function";
    case CalcError::BadPacketBlockCheck: return "Bad Packet Block Check";
    case CalcError::TransferFailed: return "Transfer Failed";
    // A user error's text differs with each DOERR, so no fixed one can be given here.
    case CalcError::UserError: return "";
  }
  // Numbers outside the enum end up here, because DOERR casts whatever the user gives: 0x205
  // yields an empty text.
  return "";
}

}  // namespace jov::sim
