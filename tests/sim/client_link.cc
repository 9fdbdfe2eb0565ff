/*
 * Couples a Kermit client engine to a simulated calculator in memory, on a virtual clock. The link
 * is also the engine's file side: received data gathers in sink_, and data to send is read from
 * source_. Each operation sets up these buffers as needed, starts the engine and calls Run, which
 * carries bytes both ways until the engine is idle. The clock now_ runs on from one operation to
 * the next.
 */
#include "sim/client_link.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace jov::sim::testing {
namespace {

kermit::Settings ClientSettings(uint8_t block_check) {
  kermit::Settings s;
  s.blockCheck = block_check;
  return s;
}

}  // namespace

ClientLink::ClientLink(Calculator& calc, uint8_t block_check)
    : ClientLink(calc, ClientSettings(block_check), VexonOptions{}) {}

ClientLink::ClientLink(Calculator& calc, const kermit::Settings& client, const VexonOptions& vexon)
    : vexon_(calc, vexon, {}, 1000), engine_(client, *this) {}

// Starting empty here means a result holds only the last sink opened.
kermit::Status ClientLink::OpenSink(kermit::SinkKind, std::string_view, std::string&) {
  sink_.clear();
  return kermit::Status::Ok;
}

kermit::Status ClientLink::WriteSink(std::span<const uint8_t> data, std::string&) {
  sink_.append(reinterpret_cast<const char*>(data.data()), data.size());
  return kermit::Status::Ok;
}

kermit::Status ClientLink::CloseSink(bool, std::string&) { return kermit::Status::Ok; }

kermit::Status ClientLink::ReadSource(std::span<uint8_t> buffer, size_t& got, std::string&) {
  // At the end of the source got is 0. A 100-byte source read through a 64-byte buffer gives 64,
  // 36, then 0.
  got = std::min(buffer.size(), source_.size() - source_pos_);
  std::memcpy(buffer.data(), source_.data() + source_pos_, got);
  source_pos_ += got;
  return kermit::Status::Ok;
}

void ClientLink::Wait(uint64_t ms) {
  // Only the calculator is polled, in steps of 10: Wait(25) polls three times and leaves the clock
  // 30 further on.
  for (uint64_t end = now_ + ms; now_ < end; now_ += 10) vexon_.Poll(now_);
}

ClientLink::Result ClientLink::Run() {
  // Ten virtual minutes at most; the loop never hangs a test.
  for (uint64_t limit = now_ + 600000; engine_.Active() && now_ < limit; ++now_) {
    auto out = engine_.Output();
    if (!out.empty()) {
      vexon_.Receive(out, now_);
      engine_.ConsumeOutput(out.size());
    }
    auto back = vexon_.Output();
    if (!back.empty()) {
      calculator_bytes_.insert(calculator_bytes_.end(), back.begin(), back.end());
      engine_.Receive(back, now_);
      vexon_.ConsumeOutput(back.size());
    }
    engine_.Poll(now_);
    vexon_.Poll(now_);
  }
  // The loop ends as soon as the engine is idle, so its last output may still have to be
  // delivered.
  auto out = engine_.Output();
  vexon_.Receive(out, now_);
  engine_.ConsumeOutput(out.size());
  Result r;
  // An engine still active here ran out of virtual time, which is reported as TooManyRetries.
  r.status = engine_.Active() ? kermit::Status::TooManyRetries : engine_.outcome().status;
  r.message = engine_.outcome().message;
  r.text = sink_;
  return r;
}

ClientLink::Result ClientLink::Host(const std::string& command) {
  sink_.clear();
  EXPECT_EQ(engine_.StartHostCommand(command, now_), kermit::Status::Ok);
  return Run();
}

ClientLink::Result ClientLink::Send(const std::string& content, const std::string& as_name) {
  source_ = content;
  // The position must go back to 0, or a second send would start where the first stopped.
  source_pos_ = 0;
  EXPECT_EQ(engine_.StartSend(as_name, now_), kermit::Status::Ok);
  return Run();
}

ClientLink::Result ClientLink::Get(const std::string& name) {
  sink_.clear();
  EXPECT_EQ(engine_.StartGet(name, now_), kermit::Status::Ok);
  return Run();
}

ClientLink::Result ClientLink::ReceiveFile() {
  sink_.clear();
  EXPECT_EQ(engine_.StartReceive(now_), kermit::Status::Ok);
  return Run();
}

ClientLink::Result ClientLink::Finish() {
  EXPECT_EQ(engine_.StartGeneric('F', {}, now_), kermit::Status::Ok);
  return Run();
}

std::string XfuText(const std::string& file) {
  std::ifstream in(std::string(JOV_SOURCE_DIR) + "/data/xfu/" + file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string RunRemoteLines(ClientLink& link, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::string l = line;
    ClientLink::Result r;
    if (l.rfind("remote host ", 0) == 0) {
      r = link.Host(l.substr(12));
    } else if (l.rfind("send ", 0) == 0) {
      // In "send A.XFU xFbP" the blank is at 10: file "A.XFU", stored as "xFbP".
      size_t blank = l.find(' ', 5);
      r = link.Send(XfuText(l.substr(5, blank - 5)), l.substr(blank + 1));
    } else {
      return "unknown script line: " + l;
    }
    // Stops at the first failure and names the line; an empty result means that all lines
    // succeeded.
    if (r.status != kermit::Status::Ok) return l + " -> " + r.message;
  }
  return "";
}

}  // namespace jov::sim::testing
