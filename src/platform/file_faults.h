#pragma once
// Where tests make the writing of a file fail: every write of a user's file
// passes each of its steps through here, so one switch reaches all writers.

#include <array>

namespace jov::platform {

// The steps of writing a file, in the order they happen.
enum class FileStep { Open, Write, Flush, Sync, Close, Rename };
inline constexpr std::array kFileSteps{FileStep::Open,  FileStep::Write, FileStep::Flush,
                                       FileStep::Sync,  FileStep::Close, FileStep::Rename};
const char* FileStepName(FileStep step);

// Makes the nth (1 = the next) step of this kind fail with the host error
// `error`; any earlier arming is dropped, and the counts start again.
void ArmFileFault(FileStep step, int nth, int error);
// No more failures; the counts start again.
void DisarmFileFaults();
// How many steps of this kind were taken since the last arming.
int FileStepsTaken(FileStep step);

// Called by the file layer before taking a step: 0, or the host error the
// step fails with.
int InjectedFileFault(FileStep step);

}  // namespace jov::platform
