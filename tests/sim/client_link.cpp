/*
 * Runs Kermit operations between a client engine and a simulated calculator, with no real line or
 * waiting. Each operation prepares the buffers it needs, starts the engine and passes the start
 * status to Run, which shuttles bytes between the two sides while advancing now_. During this the
 * engine calls back into the link to store data in sink_ or fetch it from sourcePos_ onward.
 */
#include "sim/client_link.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace jov::sim::testing {
namespace {

kermit::Settings ClientSettings(uint8_t blockCheck) {
  kermit::Settings s;
  s.blockCheck = blockCheck;
  return s;
}

}  // namespace

ClientLink::ClientLink(Calculator& calc, uint8_t blockCheck)
    : ClientLink(calc, ClientSettings(blockCheck), VexonOptions{}) {}

ClientLink::ClientLink(Calculator& calc, const kermit::Settings& client, const VexonOptions& vexon)
    : vexon_(calc, vexon, {}, 1000), engine_(client, *this) {}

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
  // Never more than the buffer holds or the source has left, so the copy stays within both; 0
  // marks the end.
  got = std::min(buffer.size(), source_.size() - sourcePos_);
  std::memcpy(buffer.data(), source_.data() + sourcePos_, got);
  sourcePos_ += got;
  return kermit::Status::Ok;
}

void ClientLink::Wait(uint64_t ms) {
  for (uint64_t end = now_ + ms; now_ < end; now_ += 10) vexon_.Poll(now_);
}

// A start that was refused comes back as the result at once, without moving the clock or any
// bytes.
ClientLink::Result ClientLink::Run(kermit::Status started) {
  // Busy: the last operation never ended (it ran out of virtual time).
  if (started != kermit::Status::Ok) return {started, "the client could not start", ""};
  // Ten virtual minutes at most; the loop never hangs a test.
  for (uint64_t limit = now_ + 600000; engine_.Active() && now_ < limit; ++now_) {
    auto out = engine_.Output();
    if (!out.empty()) {
      vexon_.Receive(out, now_);
      engine_.ConsumeOutput(out.size());
    }
    auto back = vexon_.Output();
    if (!back.empty()) {
      // Keeps what the calculator sent across operations; nothing here clears it.
      calculatorBytes_.insert(calculatorBytes_.end(), back.begin(), back.end());
      engine_.Receive(back, now_);
      vexon_.ConsumeOutput(back.size());
    }
    engine_.Poll(now_);
    vexon_.Poll(now_);
  }
  // Delivers what the engine put out in its last step, after which the loop no longer runs.
  auto out = engine_.Output();
  vexon_.Receive(out, now_);
  engine_.ConsumeOutput(out.size());
  Result r;
  r.status = engine_.Active() ? kermit::Status::TooManyRetries : engine_.outcome().status;
  r.message = engine_.outcome().message;
  r.text = sink_;
  return r;
}

ClientLink::Result ClientLink::Host(const std::string& command) {
  sink_.clear();
  return Run(engine_.StartHostCommand(command, now_));
}

ClientLink::Result ClientLink::Send(const std::string& content, const std::string& asName) {
  // The content is copied into the link because the engine reads it piece by piece during Run.
  // sink_ is not cleared here, so the result's text may stem from an earlier operation.
  source_ = content;
  sourcePos_ = 0;
  return Run(engine_.StartSend(asName, now_));
}

ClientLink::Result ClientLink::Get(const std::string& name) {
  sink_.clear();
  return Run(engine_.StartGet(name, now_));
}

ClientLink::Result ClientLink::ReceiveFile() {
  sink_.clear();
  return Run(engine_.StartReceive(now_));
}

ClientLink::Result ClientLink::Finish() {
  return Run(engine_.StartGeneric('F', {}, now_));
}

std::string XfuText(const std::string& file) {
  // Binary mode keeps the line ends as they are in the file. A file that cannot be opened yields
  // an empty string.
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
      // "remote host " is 12 characters long; the rest is the command.
      r = link.Host(l.substr(12));
    } else if (l.rfind("send ", 0) == 0) {
      size_t blank = l.find(' ', 5);
      r = link.Send(XfuText(l.substr(5, blank - 5)), l.substr(blank + 1));
    } else {
      // An unknown line ends the script, so later lines are not run.
      return "unknown script line: " + l;
    }
    if (r.status != kermit::Status::Ok) return l + " -> " + r.message;
  }
  return "";
}

}  // namespace jov::sim::testing
