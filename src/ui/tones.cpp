#include "ui/tones.h"

namespace jov::ui {

Tones::Tones(platform::Clock& clock, console::ConsoleDevice& device, std::function<bool()> beepOn)
    : clock_(clock), device_(device), beepOn_(std::move(beepOn)) {}

void Tones::Tone(int frequency, int ticks) {
  const bool sound = frequency > 0 && (!beepOn_ || beepOn_());
  if (log_ != nullptr) log_->push_back(Heard{frequency, clock_.Ticks(), ticks, sound});
  if (sound) device_.Bell();
  // The wait happens with the sound off too, so signals keep their rhythm.
  if (ticks > 0) clock_.WaitTicks(static_cast<uint32_t>(ticks));
}

void Tones::SignalTone(int kind) {
  Tone(0, 1);
  if (kind == kShortSignal) {
    Tone(1044, 1);
    return;
  }
  Tone(522, 1);
  Tone(0, 1);
  Tone(522, 1);
}

}  // namespace jov::ui
