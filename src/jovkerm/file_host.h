#pragma once
// jovkerm's side of the engine: the local file being sent, the local file
// being received (written beside its target and moved into place only when
// complete, so a failed get never leaves half a file), and text replies,
// which go to the log.

#include <cstdio>
#include <string>

#include "jovkerm/log.h"
#include "jovkerm/transfer_display.h"
#include "kermit/engine.h"

namespace jov::jovkerm {

class FileHost : public kermit::Host {
 public:
  FileHost(Log& log, TransferDisplay& display) : log_(log), display_(display) {}
  ~FileHost() override;

  // The file to send; false with a message when it cannot be opened.
  bool OpenForSending(const std::string& hostPath, std::string& error);
  // The size of the file opened for sending (0 when unknown).
  uint64_t sourceSize() const { return sourceSize_; }
  // Where the next received file goes.
  void ReceiveInto(const std::string& hostPath) { target_ = hostPath; }
  // Text replies gathered by the last operation (shown by the caller).
  const std::string& replyText() const { return reply_; }
  void ClearReply() { reply_.clear(); }

  [[nodiscard]] kermit::Status OpenSink(kermit::SinkKind kind, std::string_view name, std::string& error) override;
  [[nodiscard]] kermit::Status WriteSink(std::span<const uint8_t> data, std::string& error) override;
  [[nodiscard]] kermit::Status CloseSink(bool complete, std::string& error) override;
  [[nodiscard]] kermit::Status ReadSource(std::span<uint8_t> buffer, size_t& got, std::string& error) override;
  void CloseSource() override;
  void Note(const Event& event) override;

 private:
  void DropPartial();

  Log& log_;
  TransferDisplay& display_;
  std::FILE* source_ = nullptr;
  uint64_t sourceSize_ = 0;
  std::string target_;
  std::string partial_;  // the file being written, beside the target
  std::FILE* sink_ = nullptr;
  bool textSink_ = false;
  std::string reply_;
};

}  // namespace jov::jovkerm
