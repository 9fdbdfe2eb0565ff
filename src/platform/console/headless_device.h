#pragma once
// The console device of the tests: a screen in memory, a scripted input
// source and the test clock. Script items are input items or pauses of a
// number of clock ticks. Once the script is used up every poll lets one
// tick pass (so timed messages and auto-repeat still run); a loop that
// keeps waiting far beyond that stops the test program with a message,
// rather than hanging it.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console/console_device.h"

namespace jov::console {

class HeadlessDevice final : public ConsoleDevice {
 public:
  explicit HeadlessDevice(platform::TestClock& clock, int rows = 25, int columns = 80);

  int Rows() const override { return rows_; }
  int Columns() const override { return columns_; }
  bool HasColour() const override { return colour_; }
  bool MousePresent() const override { return true; }
  void Present(const Frame& frame) override;
  std::optional<InputItem> Poll(int timeoutMs) override;
  void Bell() override { bellTicks_.push_back(clock_.Ticks()); }
  bool SetClipboard(std::string_view utf8) override;
  void Suspend() override { suspended_ = true; }
  void Resume() override { suspended_ = false; }

  // --- the script
  HeadlessDevice& Key(uint16_t key, uint16_t shift = 0);
  HeadlessDevice& Keys(std::string_view text);  // plain characters
  HeadlessDevice& Shift(uint16_t flags);
  HeadlessDevice& AltTap();                    // Alt pressed and released alone
  HeadlessDevice& Mouse(int row, int column, uint8_t buttons);
  HeadlessDevice& Click(int row, int column);  // left press and release
  HeadlessDevice& Wait(uint32_t ticks);
  HeadlessDevice& ResizeTo(int rows, int columns);
  HeadlessDevice& Paste(std::u32string text);
  HeadlessDevice& PasteTooLong();
  HeadlessDevice& Wheel(int row, int column, int direction);  // -1 up, +1 down

  // --- what the program did
  const Frame& Screen() const { return frame_; }
  std::string RowText(int row) const;  // code page 437 bytes, cell 0 as blank
  uint8_t AttrAt(int row, int column) const { return frame_.At(row, column).attr; }
  const std::vector<uint32_t>& BellTicks() const { return bellTicks_; }
  bool Suspended() const { return suspended_; }
  // The texts handed to the clipboard, each once a frame was presented
  // after it.
  const std::vector<std::string>& ClipboardTexts() const { return clipboard_; }

  // A device without colours stands for a monochrome adapter.
  void SetColour(bool on) { colour_ = on; }

 private:
  struct Step {
    bool isWait = false;
    uint32_t ticks = 0;
    InputItem item;
  };

  platform::TestClock& clock_;
  int rows_;
  int columns_;
  bool colour_ = true;
  bool suspended_ = false;
  Frame frame_;
  std::deque<Step> script_;
  std::vector<uint32_t> bellTicks_;
  std::optional<std::string> pendingClipboard_;
  std::vector<std::string> clipboard_;
  int idlePolls_ = 0;
};

}  // namespace jov::console
