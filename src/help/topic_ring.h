#pragma once
// The help history: the most recent topics shown, in a ring of 21 slots
// that holds at most 20 of them (one slot stays free so that a full ring
// and an empty one differ).

#include <array>
#include <optional>

#include "help/help_files.h"

namespace jov::help {

class TopicRing {
 public:
  static constexpr int kSlots = 21;

  // A topic that has been shown; the oldest one goes when the ring is full.
  void Record(HelpLocation where);
  // The topic to show when stepping back: with the help window open the one
  // before the topic shown, with it closed the topic shown last. Nothing
  // when there is none. The topics after it are forgotten: showing it
  // records it again in their place.
  std::optional<HelpLocation> StepBack(bool windowOpen);

 private:
  static int Before(int slot) { return slot == 0 ? kSlots - 1 : slot - 1; }

  std::array<HelpLocation, kSlots> slots_{};
  int write_ = 0;
  int start_ = 0;
};

}  // namespace jov::help
