#pragma once
// Why a port cannot be opened, said in a user's terms: what is present
// instead of a missing device, the group to join when permission is denied,
// who holds a busy one.

#include <string>

namespace jov::jovkerm {

// The reason after "Cannot open port DEVICE: ", for the errno of open().
std::string ExplainOpenError(const std::string& device, int error);

}  // namespace jov::jovkerm
