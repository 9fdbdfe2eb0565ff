#pragma once
// The one result type of the Kermit engine: every engine function and every
// host callback returns a Status; the text that goes with a failure (an E
// packet's message, a local error) travels beside it as a string.

#include <cstdint>
#include <string_view>

namespace jov::kermit {

enum class Status : uint8_t {
  Ok = 0,
  Busy,            // an operation is already running (or none is, for Cancel)
  BadArgument,     // a name or command that cannot be sent (empty, too long)
  Refused,         // the host refused: a file that cannot be opened, a
                   // calculator error; the message says why
  PeerError,       // the other side sent an E packet; the message is its text
  TooManyRetries,  // the retry limit was reached without an answer
  Interrupted,     // Cancel() was called (the user interrupted)
  ProtocolError,   // the other side sent something the protocol forbids here
  BadPacket,       // a packet that cannot be decoded (codec level)
  BufferTooSmall,  // a codec output buffer is too small
};

// A short name for logs and test failures ("TooManyRetries").
std::string_view StatusName(Status status);

}  // namespace jov::kermit
