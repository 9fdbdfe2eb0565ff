// The Send-Init exchange: our parameters, reading theirs, and what both
// sides end up using.

#include <algorithm>

#include "kermit/engine_state.h"

namespace jov::kermit {

namespace {

// A character that can serve as a prefix (QBIN, REPT).
bool IsPrefix(uint8_t c) { return (c >= 33 && c <= 62) || (c >= 96 && c <= 126); }

size_t CheckLength(uint8_t checkType) { return checkType == 2 ? 2 : checkType == 3 ? 3 : 1; }

}  // namespace

std::vector<uint8_t> Engine::State::OurParams(const InitParams* answering, bool commandInit) const {
  const uint16_t maxLength = std::clamp<uint16_t>(settings.maxPacketLength, 20, kMaxDataLength);
  const bool wantBinary = settings.parity != Parity::None || settings.eighthBitPrefix;
  const bool offerLong = maxLength > kBasicMaxLength;
  const uint8_t ourWindow = std::clamp<uint8_t>(settings.windowSize, 1, kMaxWindow);
  const bool offerWindows = ourWindow > 1;

  uint8_t qbin = wantBinary ? '&' : 'Y';
  uint8_t chkt = static_cast<uint8_t>('0' + std::clamp<uint8_t>(settings.blockCheck, 1, 3));
  uint8_t rept = settings.repeatCounts ? '~' : ' ';
  uint8_t capas = (offerLong ? kCapaLong : 0) | (offerWindows ? kCapaWindows : 0) |
                  (settings.attributes ? kCapaAttributes : 0);
  uint8_t offeredWindow = ourWindow;
  const bool checked = answering ? answering->checkedCommands : commandInit;
  if (answering) {
    if (IsPrefix(answering->qbin))
      qbin = 'Y';
    else if (answering->qbin == 'Y' && wantBinary)
      qbin = '&';
    else
      qbin = 'N';
    // The answering side agrees to the check asked for, as C-Kermit does:
    // a C-Kermit sender switches to whatever check our ACK names.
    chkt = static_cast<uint8_t>('0' + answering->chkt);
    rept = settings.repeatCounts && IsPrefix(answering->rept) ? answering->rept : ' ';
    capas &= static_cast<uint8_t>((answering->longPackets ? kCapaLong : 0) |
                                  (answering->windows ? kCapaWindows : 0) |
                                  (answering->attributes ? kCapaAttributes : 0));
    offeredWindow = std::min(offeredWindow, answering->window);
  }
  std::vector<uint8_t> p{
      ToChar(std::min<uint16_t>(maxLength, kBasicMaxLength)),
      ToChar(Timeout()),
      ToChar(settings.padCount),
      Ctl(settings.padChar),
      ToChar(settings.eol),
      '#',
      qbin,
      chkt,
      rept,
      ToChar(capas | (checked ? kCapaMore : 0)),
  };
  if (checked) p.push_back(ToChar(kCapa2CheckedCommands));
  if (capas || checked) {
    p.push_back(ToChar(offeredWindow));
    p.push_back(ToChar(maxLength / 95));
    p.push_back(ToChar(maxLength % 95));
  }
  return p;
}

InitParams Engine::State::ReadParams(std::span<const uint8_t> d) {
  InitParams p;
  auto field = [&](size_t i) -> int { return i < d.size() ? d[i] : -1; };
  if (field(0) > 32) p.maxl = static_cast<uint16_t>(std::clamp<uint32_t>(UnChar(d[0]), 10, kBasicMaxLength));
  if (field(1) >= 32) p.time = static_cast<uint8_t>(UnChar(d[1]));
  if (field(2) >= 32) p.npad = static_cast<uint8_t>(std::min<uint32_t>(UnChar(d[2]), 16));
  if (field(3) >= 0) p.padc = Ctl(d[3]);
  if (field(4) > 32) p.eol = static_cast<uint8_t>(UnChar(d[4]));
  if (field(5) > 32) p.qctl = d[5];
  if (field(6) > 32) p.qbin = d[6];
  if (field(7) >= '1' && field(7) <= '3') p.chkt = static_cast<uint8_t>(d[7] - '0');
  if (field(8) >= 32) p.rept = d[8];
  size_t i = 9;
  if (field(i) >= 32) {
    const uint32_t capas = UnChar(d[i]);
    p.longPackets = capas & kCapaLong;
    p.windows = capas & kCapaWindows;
    p.attributes = capas & kCapaAttributes;
    p.checkedCommands = (capas & kCapaMore) && field(i + 1) >= 32 && (UnChar(d[i + 1]) & kCapa2CheckedCommands);
    while (field(i) >= 32 && (UnChar(d[i]) & kCapaMore)) ++i;
    ++i;
    if (field(i) >= 32) p.window = static_cast<uint8_t>(std::clamp<uint32_t>(UnChar(d[i]), 1, kMaxWindow));
    if (field(i + 1) >= 32 && field(i + 2) >= 32) {
      const uint32_t lx = UnChar(d[i + 1]) * 95 + UnChar(d[i + 2]);
      p.maxlx = static_cast<uint16_t>(lx ? std::min<uint32_t>(lx, 9024) : 500);
    }
  }
  return p;
}

// A reply from an earlier exchange may still be on its way when the next
// one starts, with the same sequence number: a host command's answer or an
// empty ACK. Neither can be the parameters of a Kermit, which always names
// its packet length and keeps each field to the values it can take.
bool Engine::State::CanBeParams(std::span<const uint8_t> d) {
  auto blankOr = [](uint8_t c, bool ok) { return c == ' ' || ok; };
  for (size_t i = 0; i < d.size(); ++i) {
    const uint8_t c = d[i];
    if (c < 32 || c > 126) return false;
    bool fits = true;
    switch (i) {
      case 0: fits = c >= ToChar(10); break;
      case 4: fits = c <= ToChar(31); break;  // EOL is a control character
      case 5: fits = blankOr(c, IsPrefix(c)); break;
      case 6: fits = blankOr(c, c == 'Y' || c == 'N' || IsPrefix(c)); break;
      case 7: fits = blankOr(c, (c >= '1' && c <= '3') || c == 'B'); break;
      case 8: fits = blankOr(c, IsPrefix(c)); break;
      default: break;
    }
    if (!fits) return false;
  }
  return !d.empty();
}

// Parameters travel with the one-character check only, which a packet
// damaged in two places can pass; a changed prefix or check then corrupts
// the whole transfer unseen. What asks for no other check, prefix or
// quoting than ours (or declines one) is taken at once; anything else when
// a second copy says the same.
bool Engine::State::OrdinaryParams(const InitParams& p) const {
  const uint8_t ourChkt = std::clamp<uint8_t>(settings.blockCheck, 1, 3);
  const uint8_t ourRept = settings.repeatCounts ? '~' : ' ';
  return p.qctl == '#' && (p.qbin == 'Y' || p.qbin == 'N' || p.qbin == '&') && p.chkt == ourChkt &&
         (p.rept == ourRept || p.rept == ' ');
}

bool Engine::State::ConfirmedParams(std::span<const uint8_t> data) {
  if (OrdinaryParams(ReadParams(data)) || std::ranges::equal(data, unconfirmed)) {
    unconfirmed.clear();
    return true;
  }
  unconfirmed.assign(data.begin(), data.end());
  return false;
}

// The answer taken for our Send-Init or I: what both sides use from now on.
void Engine::State::TakeInitAnswer(const Packet& p) {
  initAnswer = p.data;
  Negotiate(ReadParams(OurParams(nullptr)), ReadParams(p.data), true);
}

void Engine::State::Negotiate(const InitParams& sent, const InitParams& answer, bool weSent) {
  theirs = weSent ? answer : sent;
  checkType = sent.chkt == answer.chkt ? sent.chkt : 1;

  uint8_t qbin = 0;
  if (IsPrefix(sent.qbin) && (answer.qbin == 'Y' || answer.qbin == sent.qbin))
    qbin = sent.qbin;
  else if (sent.qbin == 'Y' && IsPrefix(answer.qbin))
    qbin = answer.qbin;
  const uint8_t rept = sent.rept == answer.rept && IsPrefix(sent.rept) ? sent.rept : 0;

  const bool longPackets = sent.longPackets && answer.longPackets;
  window = sent.windows && answer.windows ? std::min(sent.window, answer.window) : 1;
  window = std::clamp<uint8_t>(window, 1, kMaxWindow);

  const size_t chk = CheckLength(checkType);
  size_t packetLength = theirs.maxl;
  if (longPackets) {
    const size_t ours = std::clamp<size_t>(settings.maxPacketLength, kBasicMaxLength, kMaxDataLength);
    packetLength = std::min<size_t>({theirs.maxlx, ours, kMaxDataLength});
    sendCapacity = packetLength - chk - 6;
  } else {
    sendCapacity = theirs.maxl - 2 - chk;
  }

  sendQuoting = Quoting{'#', qbin, rept};
  receiveQuoting = Quoting{theirs.qctl, qbin, rept};
  wire = WireFormat{checkType, theirs.eol, theirs.npad, theirs.padc};
  negotiated = true;
  progress.blockCheck = checkType;
  progress.maxPacketLength = static_cast<uint16_t>(packetLength);
  progress.window = window;
}

void Engine::State::ResetNegotiation() {
  negotiated = false;
  checkedCommands = false;
  unconfirmed.clear();
  checkType = 1;
  theirs = InitParams{};
  sendQuoting = Quoting{'#', 0, 0};
  receiveQuoting = Quoting{'#', 0, 0};
  window = 1;
  sendCapacity = theirs.maxl - 3;
  wire = WireFormat{1, 13, 0, 0};
}

}  // namespace jov::kermit
