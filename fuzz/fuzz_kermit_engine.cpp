// Feeds arbitrary bytes to a Kermit engine as its line, on a fake clock: as
// a server, receiving a file it did not ask for, sending and getting. The
// input is a few setting bytes, then records of raw line bytes or of packets
// built with a correct check (so the fuzzer reaches past the framing). No
// crash, no growth without bound, and every packet the engine writes fits
// the length it negotiated.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kermit/engine.h"

namespace {

using namespace jov::kermit;

void Require(bool ok) {
  if (!ok) std::abort();
}

// Keeps nothing it receives (only counts it), sends a small file for any
// name, answers host commands with a reply long enough for a text transfer
// when asked for one.
class FuzzHost : public Host {
 public:
  Status OpenSink(SinkKind, std::string_view name, std::string& error) override {
    Require(!sinkOpen_);
    if (name == "NO") {
      error = "Refused";
      return Status::Refused;
    }
    sinkOpen_ = true;
    return Status::Ok;
  }
  Status WriteSink(std::span<const uint8_t> data, std::string&) override {
    Require(sinkOpen_);
    Require(data.size() <= 64 * kMaxDataLength);  // one packet's worth, whatever the prefixes
    received_ += data.size();
    return Status::Ok;
  }
  Status CloseSink(bool, std::string&) override {
    Require(sinkOpen_);
    sinkOpen_ = false;
    return Status::Ok;
  }
  Status OpenSource(std::string_view name, std::string& error) override {
    if (name.empty()) {
      error = "Undefined Name";
      return Status::Refused;
    }
    left_ = 3000;
    return Status::Ok;
  }
  Status ReadSource(std::span<uint8_t> buffer, size_t& got, std::string&) override {
    got = std::min(buffer.size(), left_);
    for (size_t i = 0; i < got; ++i) buffer[i] = static_cast<uint8_t>(i * 31 + left_);
    left_ -= got;
    return Status::Ok;
  }
  void CloseSource() override { left_ = 3000; }
  Status HostCommand(std::string_view command, std::string& reply, std::string&) override {
    reply.assign(command.size() > 8 ? 600 : command.size(), 'r');
    return Status::Ok;
  }

 private:
  bool sinkOpen_ = false;
  size_t left_ = 3000;
  uint64_t received_ = 0;
};

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  bool More() const { return pos < size; }
  uint8_t Byte() { return pos < size ? data[pos++] : 0; }
};

// A new engine is idle: none of the starts may be refused.
void Start(Engine& e, uint8_t role, uint64_t now) {
  Status started = Status::Ok;
  switch (role) {
    case 0: started = e.StartServer(now); break;
    case 1: started = e.StartReceive(now); break;
    case 2: started = e.StartSend("A", now); break;
    default: started = e.StartGet("B", now); break;
  }
  if (started != Status::Ok) std::abort();
}

// Every packet in the engine's output, counted from LEN to its check, is no
// longer than the negotiated length: a basic packet's LEN is at most 94, so
// it takes at most 95 characters after MARK.
void CheckOutput(const Engine& e) {
  const size_t limit = std::max<size_t>(e.progress().maxPacketLength, kBasicMaxLength + 1);
  Framer framer;
  for (uint8_t b : e.Output()) {
    if (!framer.Feed(static_cast<uint8_t>(b & 0x7f))) continue;
    Require(framer.frame().size() <= limit);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  const uint8_t mode = in.Byte();
  const uint8_t role = mode & 3;
  Settings s;
  s.blockCheck = static_cast<uint8_t>(1 + (mode >> 2) % 3);
  s.parity = static_cast<Parity>((mode >> 4) % 5);
  s.windowSize = static_cast<uint8_t>(1 + in.Byte() % kMaxWindow);
  s.maxPacketLength = static_cast<uint16_t>(20 + (in.Byte() * 17) % (kMaxDataLength - 19));
  const uint8_t more = in.Byte();
  s.retryLimit = static_cast<uint16_t>(1 + more % 5);
  s.attributes = more & 0x80;
  s.timeoutSeconds = 1;
  FuzzHost host;
  Engine e(s, host);
  uint64_t now = 1000;
  Start(e, role, now);
  int restarts = 0;
  while (in.More()) {
    // A record: its kind and length, how long to wait after it, its bytes.
    const uint8_t kind = in.Byte();
    const size_t length = in.Byte();
    const uint8_t wait = in.Byte();
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < length && in.More(); ++i) bytes.push_back(in.Byte());
    size_t packets = 1;
    if (kind & 0x80) {
      // A packet with a correct check: seq, type, then its data.
      Packet p;
      p.seq = static_cast<uint8_t>(kind & 63);
      p.type = bytes.empty() ? 'Y' : bytes[0];
      if (!bytes.empty()) p.data.assign(bytes.begin() + 1, bytes.end());
      std::vector<uint8_t> wire;
      if (EncodePacket(p, WireFormat{static_cast<uint8_t>(1 + (kind >> 6 & 1) * (1 + (length & 1))), 13, 0, 0},
                       wire) != Status::Ok)
        continue;
      bytes.swap(wire);
    } else {
      packets = bytes.size() / 4 + 1;
    }
    e.Receive(bytes, now);
    CheckOutput(e);
    Require(e.Output().size() <= (packets + s.windowSize + 2) * (kMaxWireLength + 16));
    e.ConsumeOutput(e.Output().size());
    now += static_cast<uint64_t>(wait) * 20;
    e.Poll(now);
    CheckOutput(e);
    Require(e.Output().size() <= (s.windowSize + 2) * (kMaxWireLength + 16));
    e.ConsumeOutput(e.Output().size());
    const uint64_t deadline = e.NextDeadline();
    Require(!e.Active() || role == 0 || deadline != UINT64_MAX || !e.Output().empty() ||
            e.progress().phase == Phase::ReceiveInit);
    if (!e.Active() && restarts < 8) {
      ++restarts;
      Start(e, role, now);
    }
  }
  return 0;
}
