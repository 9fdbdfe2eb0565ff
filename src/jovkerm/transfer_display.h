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
  // The engine's progress, for the size a sender announces.
  void Watch(const kermit::Progress& progress) { progress_ = &progress; }

  // A file operation starts; size 0 when it is not known (a received
  // file's size comes from the sender's attributes, when it sends them).
  void Begin(uint64_t size);
  // It ended (either way); nothing more is shown until the next Begin.
  void End();
  void Note(const kermit::Host::Event& event);
  // File bytes read for sending or written on receipt.
  void Bytes(size_t count) { bytes_ += count; }

 private:
  void ShowLive(uint64_t now);
  // The file's first line, once its attributes had their chance.
  void Announce();

  Log& log_;
  const kermit::Progress* progress_ = nullptr;
  bool announced_ = false;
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
