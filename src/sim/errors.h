#pragma once
// The calculator's errors: a number (what ERRN returns) and a message (what
// ERRM returns and what an E packet carries).

#include <cstdint>
#include <string>

namespace jov::sim {

enum class [[nodiscard]] CalcError : uint32_t {
  None = 0,
  InsufficientMemory = 0x001,
  UndefinedLocalName = 0x003,
  Interrupted = 0x013,
  InvalidSyntax = 0x106,
  InvalidName = 0x10B,
  DirectoryNotAllowed = 0x12A,
  NonEmptyDirectory = 0x12B,
  NameConflict = 0x13C,
  TooFewArguments = 0x201,
  BadArgumentType = 0x202,
  BadArgumentValue = 0x203,
  UndefinedName = 0x204,
  UndefinedResult = 0x304,
  InfiniteResult = 0x305,
  InvalidUserFunction = 0x103,
  BadPacketBlockCheck = 0xC01,
  TransferFailed = 0xC02,
  UserError = 0x70000,  // DOERR with a string: the message is the string
};

// The standard message of an error ("Too Few Arguments"); empty for None
// and for an unknown number.
const char* StandardMessage(CalcError e);

}  // namespace jov::sim
