#pragma once
// The program's only sound: the terminal bell stands in for the PC
// speaker, one bell per tone, and the waits of the tones are kept so their
// rhythm stays the same with the sound off.

#include <cstdint>
#include <functional>
#include <vector>

#include "kit/kit.h"

namespace jov::ui {

constexpr int kErrorTone = 0;
constexpr int kShortSignal = 1;

class Tones {
 public:
  // `beepOn` reads the Beep setting at each tone.
  Tones(kit::Kit& kit, std::function<bool()> beepOn);

  // Sounds `frequency` hertz (0: silence) for `ticks` BIOS clock ticks.
  void Tone(int frequency, int ticks);
  void SignalTone(int kind);

  // What the tests hear: each tone with the tick it began on.
  struct Heard {
    int frequency;
    uint32_t startTick;
    int ticks;
    bool sounded;  // false when Beep is off or the tone was silence
    bool operator==(const Heard&) const = default;
  };
  void RecordInto(std::vector<Heard>* log) { log_ = log; }

 private:
  kit::Kit& kit_;
  std::function<bool()> beepOn_;
  std::vector<Heard>* log_ = nullptr;
};

}  // namespace jov::ui
