#pragma once
// What jovkerm writes on standard output: the transfer log that Jovix reads
// by the beginnings of its lines. Every line kind has one writer here, so a
// progress line can never be mistaken for an error or a retry.

#include <cstdio>
#include <string>
#include <string_view>

namespace jov::jovkerm {

class Log {
 public:
  explicit Log(std::FILE* out) : out_(out) {}

  void SetDisplay(bool serial) { display_ = serial; }
  bool display() const { return display_; }
  // The interactive Kermit on a terminal: progress as one live line
  // instead of dots.
  void SetLive(bool live) { live_ = live; }
  bool live() const { return live_; }

  // Text as it stands (echo, a remote host reply), then a line end.
  void Text(std::string_view text);
  // Progress with display serial; nothing with display quiet.
  void Progress(std::string_view text);
  // "?" and the message, with no ".." anywhere in it.
  void LocalError(std::string_view message);
  // An E packet: "Error " during a transfer, "Error: " answering a server
  // command.
  void PeerError(std::string_view message, bool serverCommand);
  void Retry();
  void Interrupted();
  void PortClosed();
  // Progress within a file (display serial only): a dot, or with a live
  // display the text rewritten in place. Any other line first ends the
  // line of dots, so a retry or an error always starts a line of its own.
  void Dot();
  void Live(std::string_view text);
  // Ends the open line of dots or the live line, if any.
  void EndPartialLine();

 private:
  void Line(std::string_view text);
  std::FILE* out_;
  bool display_ = true;
  bool live_ = false;
  size_t partial_ = 0;  // dots, or the width of the live text, on the open line
};

// A message made safe for one log line: control characters become blanks
// (a second line could begin like an error), and for "?" lines every ".."
// is broken up, since Jovix ignores "?" lines that hold one.
std::string OneLine(std::string_view message);
std::string WithoutDoubleDots(std::string_view message);

}  // namespace jov::jovkerm
