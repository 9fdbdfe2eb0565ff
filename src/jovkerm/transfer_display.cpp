/*
 * Turns the engine's events into progress lines for the user. Begin arms the display, Note follows
 * a file from its start to its end, Bytes feeds the count behind the rates, and End disarms it;
 * events outside that span are ignored. The start line is held back until the first data packet or
 * the end of the file, so that a size announced in between can be shown.
 */
#include "jovkerm/transfer_display.h"

#include <cstdio>

#include "platform/clock.h"

namespace jov::jovkerm {

namespace {
constexpr uint64_t kLiveEveryMs = 200;
}

std::string RateText(uint64_t bytes, uint64_t elapsedMs) {
  char text[96];
  // A time of 0 counts as 1 ms to avoid dividing by zero: 500 bytes in 0 ms show as 500000
  // bytes/s.
  const uint64_t rate = bytes * 1000 / (elapsedMs ? elapsedMs : 1);
  std::snprintf(text, sizeof text, "%llu bytes in %.1f s, %llu bytes/s", static_cast<unsigned long long>(bytes),
                static_cast<double>(elapsedMs) / 1000.0, static_cast<unsigned long long>(rate));
  return text;
}

void TransferDisplay::Begin(uint64_t size) {
  active_ = true;
  inFile_ = false;
  size_ = size;
  bytes_ = 0;
}

void TransferDisplay::End() {
  log_.EndPartialLine();  // the prompt or the next line starts on a line of its own
  active_ = inFile_ = false;
}

void TransferDisplay::Note(const kermit::Host::Event& event) {
  if (!active_) return;
  using Event = kermit::Host::Event;
  const uint64_t now = platform::MonotonicMilliseconds();
  switch (event.kind) {
    case Event::FileStarted:
      name_.assign(event.name);
      inFile_ = true;
      bytes_ = 0;
      startMs_ = liveShownMs_ = now;
      announced_ = false;
      break;
    case Event::FileDone:
      if (!inFile_) break;
      Announce();
      inFile_ = false;
      log_.Progress("Finished " + name_ + ": " + RateText(bytes_, now - startMs_));
      break;
    case Event::PacketSent:
    case Event::PacketReceived:
      // Only data packets count as progress; acknowledgements and headers would add dots without
      // file content.
      if (!inFile_ || !event.packet || event.packet->type != 'D') break;
      Announce();
      if (log_.live())
        ShowLive(now);
      else
        log_.Dot();
      break;
    default:
      break;
  }
}

void TransferDisplay::Announce() {
  if (announced_) return;
  announced_ = true;
  // The size given to Begin comes first, then the one the sender announced; 0 from both leaves the
  // size out.
  const uint64_t size = size_ ? size_ : progress_ ? progress_->fileSize : 0;
  log_.Progress("Starting " + name_ + (size ? ", " + std::to_string(size) + " bytes" : std::string()));
}

void TransferDisplay::ShowLive(uint64_t now) {
  // liveShownMs_ begins at the file's start time, so a file that takes less than 200 ms never gets
  // a live line.
  if (now - liveShownMs_ < kLiveEveryMs) return;
  liveShownMs_ = now;
  std::string text = "  " + name_ + ": " + RateText(bytes_, now - startMs_);
  if (size_) text += ", " + std::to_string(bytes_ * 100 / size_) + "%";
  log_.Live(text);
}

}  // namespace jov::jovkerm
