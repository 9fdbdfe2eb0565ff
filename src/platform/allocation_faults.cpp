/*
 * Counts requests in one shared record and fails the one whose number was armed; later ones pass
 * again.
 */
#include "platform/allocation_faults.h"

namespace jov::platform {
namespace {

struct Faults {
  int taken = 0;
  int nth = 0;  // 0: nothing armed
};

Faults& State() {
  static Faults faults;
  return faults;
}

}  // namespace

void ArmAllocationFault(int nth) { State() = Faults{0, nth}; }

void DisarmAllocationFaults() { State() = Faults{}; }

int AllocationsTaken() { return State().taken; }

bool AllocationFails() {
  Faults& faults = State();
  // Counting comes before comparing, so the first request is number 1.
  return ++faults.taken == faults.nth;
}

}  // namespace jov::platform
