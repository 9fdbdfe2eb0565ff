/*
 * Equal write and start positions mean an empty history, and stepping back only moves the write
 * position.
 */
#include "help/topic_ring.h"

namespace jov::help {

void TopicRing::Record(HelpLocation where) {
  slots_[static_cast<size_t>(write_)] = where;
  write_ = (write_ + 1) % kSlots;
  if (write_ == start_) start_ = (start_ + 1) % kSlots;
}

std::optional<HelpLocation> TopicRing::StepBack(bool windowOpen) {
  // With A then B recorded, an open window gives A and a closed one B.
  const int candidate = windowOpen ? Before(write_) : write_;
  if (candidate == start_) return std::nullopt;
  write_ = Before(candidate);
  return slots_[static_cast<size_t>(write_)];
}

}  // namespace jov::help
