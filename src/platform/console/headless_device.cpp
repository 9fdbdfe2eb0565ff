/*
 * Plays a queued script to the program and keeps what the program last drew. The script calls
 * append steps and return the device, so they chain; Poll takes steps off the front. Present
 * replaces the stored frame, which RowText reads.
 */
#include "platform/console/headless_device.h"

#include <cstdio>
#include <cstdlib>

namespace jov::console {

namespace {
// Polls allowed after the script ran out before the program is stopped.
constexpr int kIdleLimit = 100000;
}  // namespace

HeadlessDevice::HeadlessDevice(platform::TestClock& clock, int rows, int columns)
    : clock_(clock), rows_(rows), columns_(columns) {
  frame_.Resize(rows, columns);
}

void HeadlessDevice::Present(const Frame& frame) {
  frame_ = frame;
  // One text waits at a time: setting "a" and then "b" before a frame records only "b".
  if (pendingClipboard_) clipboard_.push_back(*pendingClipboard_);
  pendingClipboard_.reset();
}

bool HeadlessDevice::SetClipboard(std::string_view utf8) {
  pendingClipboard_ = std::string(utf8);
  return true;
}

// Pauses are consumed inside the call: Wait(5), Wait(3) and a key make one poll advance 8 ticks
// and return the key. The timeout is ignored.
std::optional<InputItem> HeadlessDevice::Poll(int /*timeoutMs*/) {
  while (!script_.empty()) {
    Step step = script_.front();
    script_.pop_front();
    if (step.isWait) {
      clock_.Advance(step.ticks);
      continue;
    }
    // The new size is reported from the poll that delivers the resize; the stored frame keeps its
    // old size until the next Present.
    if (step.item.kind == InputItem::Kind::Resize) {
      rows_ = step.item.row;
      columns_ = step.item.column;
    }
    idlePolls_ = 0;
    return step.item;
  }
  clock_.Advance(1);
  // Counts polls in a row that deliver no item: 100000 return empty, the next one aborts.
  if (++idlePolls_ > kIdleLimit) {
    std::fputs("headless console: the program is still waiting for input after the script ended\n",
               stderr);
    std::abort();
  }
  return std::nullopt;
}

HeadlessDevice& HeadlessDevice::Key(uint16_t key, uint16_t shift) {
  script_.push_back({false, 0, InputItem::MakeKey(key, shift)});
  return *this;
}

HeadlessDevice& HeadlessDevice::Keys(std::string_view text) {
  // The cast stops a signed char from extending its sign: byte 0xE1 stays 0x00E1, not 0xFFE1.
  for (char c : text) Key(static_cast<uint8_t>(c));
  return *this;
}

HeadlessDevice& HeadlessDevice::Shift(uint16_t flags) {
  script_.push_back({false, 0, InputItem::MakeShift(flags)});
  return *this;
}

HeadlessDevice& HeadlessDevice::AltTap() { return Shift(kAlt).Shift(0); }

HeadlessDevice& HeadlessDevice::Mouse(int row, int column, uint8_t buttons) {
  script_.push_back({false, 0, InputItem::MakeMouse(row, column, buttons)});
  return *this;
}

HeadlessDevice& HeadlessDevice::Click(int row, int column) {
  return Mouse(row, column, kLeftButton).Mouse(row, column, 0);
}

HeadlessDevice& HeadlessDevice::Wait(uint32_t ticks) {
  script_.push_back({true, ticks, {}});
  return *this;
}

HeadlessDevice& HeadlessDevice::ResizeTo(int rows, int columns) {
  script_.push_back({false, 0, InputItem::MakeResize(rows, columns)});
  return *this;
}

HeadlessDevice& HeadlessDevice::Paste(std::u32string text) {
  script_.push_back({false, 0, InputItem::MakePaste(std::move(text))});
  return *this;
}

HeadlessDevice& HeadlessDevice::PasteTooLong() {
  script_.push_back({false, 0, InputItem::MakePasteTooLong()});
  return *this;
}

HeadlessDevice& HeadlessDevice::Wheel(int row, int column, int direction) {
  script_.push_back({false, 0, InputItem::MakeWheel(row, column, direction)});
  return *this;
}

std::string HeadlessDevice::RowText(int row) const {
  std::string text;
  // A row outside the frame gives an empty string; others keep their trailing blanks.
  if (row < 0 || row >= frame_.rows) return text;
  for (int c = 0; c < frame_.columns; ++c) {
    const uint8_t ch = frame_.At(row, c).ch;
    text.push_back(ch == 0 ? ' ' : static_cast<char>(ch));
  }
  return text;
}

}  // namespace jov::console
