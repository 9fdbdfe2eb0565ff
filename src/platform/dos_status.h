#pragma once
#include <cstdint>

namespace jov::platform {

// The error numbers DOS itself returns; callers above the platform layer turn
// them into Jovix messages (for example "Cannot open file %s").
enum class DosStatus : int16_t {
  Ok = 0,
  InvalidFunction = 1,
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  InvalidHandle = 6,
  InsufficientMemory = 8,
  InvalidDrive = 15,
  CurrentDirectory = 16,  // cannot remove the current directory
  NotSameDevice = 17,
  NoMoreFiles = 18,
  WriteProtect = 19,
  NotReady = 21,
  WriteFault = 29,
  ReadFault = 30,
  GeneralFailure = 31,
  DiskFull = 39,  // a write that wrote fewer bytes than asked
  FileExists = 80,
};

inline bool Failed(DosStatus s) { return s != DosStatus::Ok; }

}  // namespace jov::platform
