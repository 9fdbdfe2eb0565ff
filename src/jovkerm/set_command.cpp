// set, show and help: the settings a command file or a user may change.

#include <charconv>
#include <cstdio>

#include "jovkerm/command_text.h"
#include "jovkerm/port_list.h"
#include "jovkerm/session.h"

namespace jov::jovkerm {

namespace {

// Succeeds only if the whole trimmed text is one decimal number within min and max. from_chars
// stops at the first character it cannot use, so "20x" fails the test on end; an empty text or one
// too large for a long fails through ec. On failure out keeps its old value.
bool ParseNumber(std::string_view text, long min, long max, long& out) {
  text = TrimBlanks(text);
  long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

struct ParityName {
  const char* name;
  kermit::Parity parity;
};
// Read in both directions: Set looks up a value by name, NameOf a name by value. Set compares with
// lowered input, so a name in this table must be in lower case to be found.
constexpr ParityName kParities[] = {{"none", kermit::Parity::None}, {"odd", kermit::Parity::Odd},
                                    {"even", kermit::Parity::Even}, {"mark", kermit::Parity::Mark},
                                    {"space", kermit::Parity::Space}};

const char* NameOf(kermit::Parity p) {
  for (const ParityName& n : kParities)
    if (n.parity == p) return n.name;
  return "none";
}

struct FlowName {
  const char* name;
  FlowControl flow;
};
// Searched by name in Set and by value in Show, with the same need for lower case as kParities.
constexpr FlowName kFlows[] = {{"none", FlowControl::None}, {"xon/xoff", FlowControl::XonXoff},
                               {"rts/cts", FlowControl::RtsCts}};

// A numeric setting: the words that name it, its range, where it goes.
struct NumberSetting {
  const char* words;
  long min;
  long max;
  // The lambdas cast to narrower fields without a check of their own, so v must have passed
  // ParseNumber with this entry's min and max first. A timeout of at most 94 fits a uint8_t, a
  // retry count of at most 999 a uint16_t.
  void (*apply)(Options&, long);
};

// Several entries write the same field: the send and receive timeouts share timeoutSeconds, and
// the two packet lengths share maxPacketLength, so the later command wins. No entry's words are
// the beginning of another's, word for word, so a line matches one entry at most. A new entry
// should keep to that, since Set takes the last match. The words must be in lower case.
constexpr NumberSetting kNumbers[] = {
    {"block-check", 1, 3, [](Options& o, long v) { o.engine.blockCheck = static_cast<uint8_t>(v); }},
    {"send pause", 0, 10000, [](Options& o, long v) { o.engine.sendPauseMs = static_cast<uint32_t>(v); }},
    {"send timeout", 1, 94, [](Options& o, long v) { o.engine.timeoutSeconds = static_cast<uint8_t>(v); }},
    {"receive timeout", 1, 94, [](Options& o, long v) { o.engine.timeoutSeconds = static_cast<uint8_t>(v); }},
    {"retry", 1, 999, [](Options& o, long v) { o.engine.retryLimit = static_cast<uint16_t>(v); }},
    {"retry-limit", 1, 999, [](Options& o, long v) { o.engine.retryLimit = static_cast<uint16_t>(v); }},
    {"send packet-length", 20, kermit::kMaxDataLength,
     [](Options& o, long v) { o.engine.maxPacketLength = static_cast<uint16_t>(v); }},
    {"receive packet-length", 20, kermit::kMaxDataLength,
     [](Options& o, long v) { o.engine.maxPacketLength = static_cast<uint16_t>(v); }},
    {"window", 1, kermit::kMaxWindow, [](Options& o, long v) { o.engine.windowSize = static_cast<uint8_t>(v); }},
    {"window-size", 1, kermit::kMaxWindow,
     [](Options& o, long v) { o.engine.windowSize = static_cast<uint8_t>(v); }},
};

// "send pause 20" against "send pause": the words of the setting, then the value.
bool MatchWords(std::string_view args, std::string_view words, std::string& value) {
  // Walks the setting's words and the user's line in step, one word each time round. With "send
  // pause 20", "send" matches and leaves "pause 20", then "pause" matches and leaves "20" as the
  // value.
  std::string rest(args);
  std::string_view w = words;
  while (!w.empty()) {
    const size_t cut = w.find(' ');
    const std::string_view word = w.substr(0, cut);
    const Split s = SplitWord(rest);
    if (Lower(s.word) != word) return false;
    rest = s.rest;
    // Without a further blank this was the last word of the setting, and the empty view ends the
    // loop.
    w = cut == std::string_view::npos ? std::string_view() : w.substr(cut + 1);
  }
  // Written only on a full match. Set tries the remaining table entries after a hit with the same
  // string, and their failures must not disturb the value found.
  value = rest;
  return true;
}

}  // namespace

// Picks the setting by its first word. Branches that change engine or line options fall through to
// the end, where the engine and an open port are given the new values; port, display and
// carrier-watch return early because they have nothing to hand on. A new branch must choose
// between the two ways out.
bool Session::Set(std::string_view args) {
  const Split what = SplitWord(args);
  const std::string key = Lower(what.word);
  // Keeps the case as typed, which a device path needs; lowered is the form for comparing with
  // keywords.
  const std::string value(TrimBlanks(what.rest));
  const std::string lowered = Lower(value);
  bool lineChanged = false;
  if (key == "port" || key == "line") {
    if (value.empty()) return Fail("set port needs 1, 2 or a device");
    // The open port belongs to the old name, so it is closed before the name changes. The new one
    // is not opened here.
    port_.Close();
    options_.port = value;
    return true;
  }
  if (key == "baud" || key == "speed") {
    long baud = 0;
    // The range test runs first, so a negative number never reaches the cast to uint32_t.
    // IsSupportedBaud then turns down numbers inside the range that are not usable rates.
    if (!ParseNumber(value, 1200, 115200, baud) || !IsSupportedBaud(static_cast<uint32_t>(baud)))
      return Fail("Unsupported baud rate: " + value);
    options_.line.baud = static_cast<uint32_t>(baud);
    lineChanged = true;
  } else if (key == "parity") {
    const ParityName* found = nullptr;
    for (const ParityName& p : kParities)
      if (lowered == p.name) found = &p;
    if (!found) return Fail("Unknown parity: " + value);
    // Parity belongs to the engine, which puts it on the bytes itself. The port needs no new
    // settings for it, so lineChanged stays false.
    options_.engine.parity = found->parity;
  } else if (key == "display") {
    if (lowered != "serial" && lowered != "quiet") return Fail("set display takes serial or quiet");
    log_.SetDisplay(lowered == "serial");
    return true;
  } else if (key == "flow-control" || key == "flow") {
    const FlowName* found = nullptr;
    for (const FlowName& f : kFlows)
      if (lowered == f.name) found = &f;
    if (!found) return Fail("Unknown flow control: " + value);
    options_.line.flow = found->flow;
    lineChanged = true;
  } else if (key == "exit") {
    // "set exit hangup on": drop DTR when the port is closed (kept up otherwise).
    const Split sub = SplitWord(value);
    const std::string onOff = Lower(TrimBlanks(sub.rest));
    if (Lower(sub.word) != "hangup" || (onOff != "on" && onOff != "off")) return Fail("set exit takes hangup on or off");
    options_.line.hangupOnExit = onOff == "on";
    lineChanged = true;
  } else if (key == "carrier-watch") {
    // The line is always opened local (CLOCAL): a hang-up shows as Port Closed.
    if (lowered != "on" && lowered != "off" && lowered != "auto") return Fail("set carrier-watch takes on, off or auto");
    // The word is checked but nothing is stored, so any of the three values succeeds without
    // effect.
    return true;
  } else {
    // The numeric settings are matched against the whole argument text, not key, because some
    // names have two words: for "send timeout 10" key is only "send".
    const NumberSetting* found = nullptr;
    std::string number;
    for (const NumberSetting& n : kNumbers)
      if (MatchWords(args, n.words, number)) found = &n;
    if (!found) return Fail("Unknown setting: " + std::string(TrimBlanks(args)));
    long v = 0;
    if (!ParseNumber(number, found->min, found->max, v))
      return Fail(std::string("set ") + found->words + " needs a number from " + std::to_string(found->min) +
                  " to " + std::to_string(found->max));
    found->apply(options_, v);
  }
  // The engine works from its own copy of the settings, so a change in options_ reaches it only
  // through this call. The call also resets what was negotiated, and it is refused while an
  // operation is active.
  if (engine_.SetSettings(options_.engine) != kermit::Status::Ok) return Fail("Invalid setting");
  // An open port takes the new line settings at once; with a closed port they just stay in
  // options_.line.
  if (lineChanged && port_.IsOpen()) {
    std::string error;
    if (!port_.Apply(options_.line, error)) return Fail("Cannot set the port: " + error);
  }
  return true;
}

// Reports what options_ holds, together with the present state of the port and the log.
void Session::Show() {
  const kermit::Settings& e = options_.engine;
  const char* flow = "none";
  for (const FlowName& f : kFlows)
    if (f.flow == options_.line.flow) flow = f.name;
  // Three cases: a closed port, an open one with no lock file, whose lock is on the device alone,
  // and an open one that has a lock file as well.
  const std::string state = !port_.IsOpen()            ? "not open"
                            : port_.lockFile().empty() ? "open, locked on the device"
                                                       : "open, locked by " + port_.lockFile() + " and on the device";
  // The port line apart: a device path may be of any length.
  log_.Text("Port " + options_.port + " (" + DevicePath() + "), " + state);
  // Only numbers and fixed words go into this buffer, and snprintf would cut the text rather than
  // write past the end. The small integer fields are widened to unsigned to agree with %u.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer,
                "Line: %u baud, 8 data bits, parity %s (done in software), flow control %s,\n"
                "  modem signals ignored (no carrier wait), DTR %s on exit\n"
                "Block check %u, send pause %u ms, timeout %u s, retry limit %u\n"
                "Packet length %u, window %u, display %s",
                options_.line.baud, NameOf(e.parity), flow, options_.line.hangupOnExit ? "dropped" : "kept up",
                unsigned{e.blockCheck}, e.sendPauseMs, unsigned{e.timeoutSeconds}, unsigned{e.retryLimit},
                unsigned{e.maxPacketLength}, unsigned{e.windowSize}, log_.display() ? "serial" : "quiet");
  log_.Text(buffer);
  log_.Text("Ports present: " + DescribePorts(ListPorts()));
}

void Session::Help() {
  // The names and choices are written out by hand, so a change to kNumbers, kParities, kFlows or
  // the branches of Set needs the same change here. Some second names that Set takes, such as
  // speed and window-size, are not listed.
  log_.Text(
      "Commands:\n"
      "  set port 1|2|DEVICE, set baud N, set parity none|odd|even|mark|space\n"
      "  set block-check 1|2|3, set send pause MS, set send timeout S, set retry N\n"
      "  set send packet-length N, set window N, set flow-control none|xon/xoff|rts/cts\n"
      "  set display serial|quiet, set exit hangup on|off (drop DTR on exit)\n"
      "  set carrier-watch on|off|auto (taken; the line is always local)\n"
      "  send FILE [NAME]     get REMOTE LOCAL     receive FILE\n"
      "  remote host COMMAND  finish               bye\n"
      "  echo TEXT            take FILE            show                 help\n"
      "  connect (Ctrl+] then C returns)           quit, exit\n"
      "  In command files: :LABEL, goto LABEL, if failure|success goto LABEL\n"
      "  During a transfer, Ctrl+C, Q or Enter cancels it.");
}

}  // namespace jov::jovkerm
