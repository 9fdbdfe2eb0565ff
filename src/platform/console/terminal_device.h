#pragma once
// The terminal device: ncurses (wide characters) draws the frames, our own
// decoder reads the keys and the mouse. Code page 437 cells are shown as
// their Unicode glyphs (or through the glyph table given, for the
// calculator's symbols), attributes as the 16 PC colours. Pasted text
// arrives bracketed, as one paste item; text for the terminal's clipboard
// goes out with the next frame.

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/console/console_device.h"
#include "platform/console/frame_writer.h"
#include "platform/console/key_decoder.h"

namespace jov::console {

struct TerminalOptions {
  int inFd = 0;
  int outFd = 1;
  // The glyph of a cell character (a character and combining marks); when
  // not set, or when it gives nothing, the code page 437 glyph.
  std::function<std::u32string_view(uint8_t)> glyph;
  // How long a lone Esc waits for the rest of a sequence (ESCDELAY, in
  // milliseconds, overrides it).
  int escTimeoutMs = 60;
  // How long start-up waits for the terminal to answer its queries.
  int replyTimeoutMs = 400;
};

class TerminalDevice final : public ConsoleDevice {
 public:
  // Takes the terminal (alternate screen, raw input, mouse reporting, the
  // kitty keyboard protocol when offered). Returns null when the output is
  // not a terminal ncurses can drive; `error` then says why.
  static std::unique_ptr<TerminalDevice> Open(const TerminalOptions& options, std::string& error);
  ~TerminalDevice() override;

  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  int Rows() const override { return rows_; }
  int Columns() const override { return columns_; }
  bool HasColour() const override { return colours_ >= 8; }
  bool MousePresent() const override { return true; }
  void Present(const Frame& frame) override;
  std::optional<InputItem> Poll(int timeoutMs) override;
  void Bell() override;
  bool SetClipboard(std::string_view utf8) override;
  void Suspend() override;
  void Resume() override;

  bool KittyProtocol() const { return decoder_.KittyActive(); }
  // Gives the terminal back (also done by the destructor, and at exit()).
  void Close();

 private:
  explicit TerminalDevice(const TerminalOptions& options);
  bool Start(std::string& error);
  void Negotiate();
  void EnterModes();
  void LeaveModes();
  void ReadInput(int timeoutMs);
  void FollowResize();
  void WriteRaw(std::string_view bytes);

  TerminalOptions options_;
  TerminalFamily family_;
  KeyDecoder decoder_;
  std::deque<InputItem> pending_;
  struct ScreenHolder;
  std::unique_ptr<ScreenHolder> screen_;
  int rows_ = 0;
  int columns_ = 0;
  int colours_ = 0;
  // Made once the terminal's description is read.
  std::unique_ptr<FrameWriter> writer_;
  int shownStyle_ = -1;
  bool suspended_ = false;
  std::string clipboard_;  // the clipboard sequence the next Present sends
};

}  // namespace jov::console
