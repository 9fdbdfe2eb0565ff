/*
 * Maps each listed status to a fixed text spelled like its enumerator.
 */
#include "kermit/status.h"

namespace jov::kermit {

// The views point at string literals, so they outlive the call. With no default case, a value
// outside the list reaches the final "?".
std::string_view StatusName(Status status) {
  switch (status) {
    case Status::Ok: return "Ok";
    case Status::Busy: return "Busy";
    case Status::BadArgument: return "BadArgument";
    case Status::Refused: return "Refused";
    case Status::PeerError: return "PeerError";
    case Status::TooManyRetries: return "TooManyRetries";
    case Status::Interrupted: return "Interrupted";
    case Status::ProtocolError: return "ProtocolError";
    case Status::BadPacket: return "BadPacket";
    case Status::BufferTooSmall: return "BufferTooSmall";
  }
  return "?";
}

}  // namespace jov::kermit
