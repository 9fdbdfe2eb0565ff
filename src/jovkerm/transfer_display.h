#pragma once
// Progress of the files of a send, get or receive: one line when a file
// starts (its name, its size when known) and one when it ends (bytes,
// seconds, bytes per second), and between them a dot per data packet, or
// in the interactive Kermit one live line. Every line begins with a word of
// ours, so none reads like a line Jovix acts on.

#include <cstdint>
#include <string>

#include "jovkerm/log.h"
#include "kermit/engine.h"

namespace jov::jovkerm {

class TransferDisplay {
 public:
  explicit TransferDisplay(Log& log) : log_(log) {}

  // A file operation starts; size 0 when it is not known.
  void Begin(uint64_t size);
  // It ended (either way); nothing more is shown until the next Begin.
  void End();
  void Note(const kermit::Host::Event& event);
  // File bytes read for sending or written on receipt.
  void Bytes(size_t count) { bytes_ += count; }

 private:
  void ShowLive(uint64_t now);

  Log& log_;
  bool active_ = false;
  bool inFile_ = false;
  uint64_t size_ = 0;
  uint64_t bytes_ = 0;
  uint64_t startMs_ = 0;
  uint64_t liveShownMs_ = 0;
  std::string name_;
};

// "20000 bytes in 1.3 s, 15384 bytes/s".
std::string RateText(uint64_t bytes, uint64_t elapsedMs);

}  // namespace jov::jovkerm
