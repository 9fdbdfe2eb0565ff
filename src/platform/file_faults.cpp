/*
 * Counts the steps of writing a file by kind and lets one chosen step report an error. Arming and
 * disarming replace the single shared record whole, which is what resets the counts.
 */
#include "platform/file_faults.h"

#include <cstddef>

namespace jov::platform {
namespace {

struct Faults {
  std::array<int, kFileSteps.size()> taken{};
  FileStep step = FileStep::Open;
  int nth = 0;  // 0: nothing armed
  int error = 0;
};

Faults& State() {
  static Faults faults;
  return faults;
}

}  // namespace

const char* FileStepName(FileStep step) {
  static constexpr std::array<const char*, kFileSteps.size()> kNames{"open", "write", "flush", "sync", "close", "rename"};
  return kNames[static_cast<size_t>(step)];
}

void ArmFileFault(FileStep step, int nth, int error) {
  State() = Faults{{}, step, nth, error};
}

void DisarmFileFaults() { State() = Faults{}; }

int FileStepsTaken(FileStep step) { return State().taken[static_cast<size_t>(step)]; }

int InjectedFileFault(FileStep step) {
  Faults& faults = State();
  const int taken = ++faults.taken[static_cast<size_t>(step)];
  // The test is for equality, so an armed fault strikes once: with nth 2 the second call gets the
  // error, the third 0.
  return faults.nth != 0 && faults.step == step && faults.nth == taken ? faults.error : 0;
}

}  // namespace jov::platform
