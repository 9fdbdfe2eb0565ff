#include "ui/tones.h"

namespace jov::ui {

Tones::Tones(kit::Kit& kit, std::function<bool()> beepOn) : kit_(kit), beepOn_(std::move(beepOn)) {}

void Tones::Tone(int frequency, int ticks) {
  const bool sound = frequency > 0 && (!beepOn_ || beepOn_());
  if (log_ != nullptr) log_->push_back(Heard{frequency, kit_.Clock().Ticks(), ticks, sound});
  if (sound) kit_.Bell();
  // The wait happens with the sound off too, so signals keep their rhythm.
  if (ticks > 0) kit_.Clock().WaitTicks(static_cast<uint32_t>(ticks));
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
