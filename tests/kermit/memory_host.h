#pragma once
// A Kermit host that keeps everything in memory: the files it can send, the
// files and texts it received, and a table of host commands.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kermit/engine.h"

namespace jov::kermit::testing {

// Compares two byte strings without printing kilobytes on a mismatch.
inline ::testing::AssertionResult SameBytes(const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  return ::testing::AssertionFailure() << "got " << got.size() << " bytes, want " << want.size()
                                       << "; first difference at " << i;
}

class MemoryHost : public Host {
 public:
  // Files a server sends on R, by name; a client's file to send is `outgoing`.
  std::map<std::string, std::string> files;
  std::string outgoing;
  // What arrived: complete files by name, texts in order.
  std::map<std::string, std::string> received;
  std::vector<std::string> texts;
  std::vector<std::string> discarded;  // names of files closed incomplete
  int retries = 0;
  // Host commands: the reply, or a refusal when the function sets error.
  std::function<Status(std::string_view, std::string&, std::string&)> onCommand;
  // Refuse the file at its end with this message (the calculator's
  // "Invalid Syntax"); empty: accept.
  std::string refuseAtEnd;
  std::string refuseOpen;

  Status OpenSink(SinkKind kind, std::string_view name, std::string& error) override {
    if (!refuseOpen.empty()) {
      error = refuseOpen;
      return Status::Refused;
    }
    sinkKind_ = kind;
    sinkName_.assign(name);
    sink_.clear();
    return Status::Ok;
  }
  Status WriteSink(std::span<const uint8_t> data, std::string&) override {
    sink_.append(data.begin(), data.end());
    return Status::Ok;
  }
  Status CloseSink(bool complete, std::string& error) override {
    if (!complete) {
      discarded.push_back(sinkName_);
      return Status::Ok;
    }
    if (!refuseAtEnd.empty()) {
      error = refuseAtEnd;
      return Status::Refused;
    }
    if (sinkKind_ == SinkKind::Text)
      texts.push_back(sink_);
    else
      received[sinkName_] = sink_;
    return Status::Ok;
  }
  Status OpenSource(std::string_view name, std::string& error) override {
    auto it = files.find(std::string(name));
    if (it == files.end()) {
      error = "Undefined Name";
      return Status::Refused;
    }
    outgoing = it->second;
    readPos_ = 0;
    return Status::Ok;
  }
  Status ReadSource(std::span<uint8_t> buffer, size_t& got, std::string&) override {
    got = std::min(buffer.size(), outgoing.size() - readPos_);
    std::copy_n(outgoing.begin() + static_cast<std::ptrdiff_t>(readPos_), got, buffer.begin());
    readPos_ += got;
    return Status::Ok;
  }
  void CloseSource() override { readPos_ = 0; }
  Status HostCommand(std::string_view command, std::string& reply, std::string& error) override {
    if (!onCommand) return Host::HostCommand(command, reply, error);
    return onCommand(command, reply, error);
  }
  void Note(const Event& event) override {
    if (event.kind == Event::Retry) ++retries;
  }

 private:
  SinkKind sinkKind_ = SinkKind::File;
  std::string sinkName_;
  std::string sink_;
  size_t readPos_ = 0;
};

}  // namespace jov::kermit::testing
