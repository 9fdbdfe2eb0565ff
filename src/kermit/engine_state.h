#pragma once
// Inside the engine: the one object that holds a conversation's state. Its
// parts live in engine.cpp (API, packet I/O, timers), engine_params.cpp
// (Send-Init), engine_send.cpp, engine_receive.cpp and engine_server.cpp.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kermit/engine.h"

namespace jov::kermit {

// One side's Send-Init parameters.
struct InitParams {
  uint16_t maxl = 80;
  uint8_t time = 5;
  uint8_t npad = 0;
  uint8_t padc = 0;
  uint8_t eol = 13;
  uint8_t qctl = '#';
  uint8_t qbin = 'N';  // 'Y', 'N' or the prefix itself
  uint8_t chkt = 1;
  uint8_t rept = ' ';
  bool longPackets = false;
  bool windows = false;
  bool attributes = false;
  uint8_t window = 1;
  uint16_t maxlx = 500;  // long packet length, when offered
  bool checkedCommands = false;
};

// CAPAS bits of the first capability byte.
constexpr uint8_t kCapaMore = 1;
constexpr uint8_t kCapaLong = 2;
constexpr uint8_t kCapaWindows = 4;
constexpr uint8_t kCapaAttributes = 8;
// Of the second byte, Jovix's own: after an I exchange in which both sides
// name it, the command and its answer go in the check agreed, not in the
// one-character check a damaged command can pass. Other Kermits skip it.
constexpr uint8_t kCapa2CheckedCommands = 32;

struct Engine::State {
  State(const Settings& s, Host& h) : settings(s), host(h) {}

  enum class Role : uint8_t { None, Sender, Receiver, Command, Server };
  enum class Source : uint8_t { File, Text };

  // A packet we sent and may have to send again.
  struct Slot {
    bool acked = false;
    uint16_t retries = 0;
    uint64_t sentAt = 0;
    uint8_t type = 0;
    std::vector<uint8_t> wire;
  };
  // A packet received ahead of the one expected (sliding windows).
  struct Held {
    bool used = false;
    bool naked = false;  // a NAK already asked for it
    Packet packet;
  };

  Settings settings;
  Host& host;
  Role role = Role::None;
  bool active = false;
  bool inServer = false;  // a transfer runs inside server mode
  Outcome outcome;
  Progress progress;

  InitParams theirs;
  uint8_t checkType = 1;  // the check of the packets after Send-Init
  uint8_t arrivedCheck = 1;  // the check the last packet came with
  bool negotiated = false;
  bool checkedCommands = false;  // this command goes in the agreed check
  std::vector<uint8_t> unconfirmed;  // parameters out of the ordinary, seen once
  Quoting sendQuoting;    // how our data is prefixed
  Quoting receiveQuoting; // how theirs is
  uint8_t window = 1;
  size_t sendCapacity = 94;  // DATA characters per packet towards them
  WireFormat wire;           // how our packets go out
  Framer framer;

  // Sender: seqs windowLow..nextSeq-1 are outstanding.
  std::array<Slot, 64> slots;
  uint8_t windowLow = 0;
  uint8_t nextSeq = 0;
  // Receiver: windowLow is the seq expected next; held are those ahead.
  std::array<Held, 64> held;
  uint16_t receiveRetries = 0;
  uint64_t receiveDeadline = UINT64_MAX;
  bool initialWait = false;
  bool deliveringHeld = false;  // held packets were acknowledged on arrival  // waiting for the first packet: NAKs are no retries
  std::vector<uint8_t> initAck;  // our ACK to S, resent on a duplicate S
  uint8_t initAckSeq = 0;

  // Sending a file or a text reply.
  Source source = Source::File;
  std::string sendName;
  std::string replyText;  // a server reply too long for an ACK
  size_t textPos = 0;
  bool sourceOpen = false;
  bool sourceAtEnd = false;
  bool discardFile = false;  // the receiver asked to stop (ACK with X or Z)
  std::vector<uint8_t> readBuffer;
  size_t readPos = 0;
  // Receiving.
  bool sinkOpen = false;
  // A client command (R, C, G): first an I exchange, then the command.
  uint8_t commandType = 0;     // the packet outstanding: 'I' or the command
  uint8_t pendingCommand = 0;
  std::vector<uint8_t> commandData;
  std::vector<uint8_t> initAnswer;  // the answer taken for our S or I

  // Output, and packets waiting out the send pause.
  std::vector<uint8_t> output;
  std::vector<std::vector<uint8_t>> paused;
  uint64_t pauseUntil = 0;
  uint64_t lastRelease = 0;

  // engine.cpp
  [[nodiscard]] Status Begin(Role r, uint64_t now);
  void Finish(Status status, std::string_view message);
  void EndTransfer();  // a transfer inside server mode ended
  void Abort(Status status, std::string_view message, uint64_t now);  // E out, then end
  void ReceiveBytes(std::span<const uint8_t> bytes, uint64_t now);
  void HandleFrame(std::span<const uint8_t> frame, uint64_t now);
  void Poll(uint64_t now);
  uint64_t NextDeadline() const;
  void Emit(uint8_t seq, uint8_t type, std::span<const uint8_t> data, uint8_t check, uint64_t now,
            std::vector<uint8_t>* keep);
  void Reply(uint8_t seq, uint8_t type, std::span<const uint8_t> data, uint64_t now);
  void ReplyText(uint8_t seq, uint8_t type, std::string_view text, uint64_t now);
  void Release(std::vector<uint8_t> bytes, uint64_t now);
  void FlushPaused(uint64_t now);
  uint8_t Timeout() const;
  uint16_t RetryLimit() const;
  uint64_t TimeoutMs() const { return uint64_t{Timeout()} * 1000; }
  void NoteRetry();
  void CloseSinkAndSource();
  std::vector<uint8_t> EncodeText(std::string_view text, const Quoting& q, size_t capacity,
                                  size_t& used) const;
  [[nodiscard]] Status DecodeText(const Packet& p, std::string& out) const;

  // engine_params.cpp
  std::vector<uint8_t> OurParams(const InitParams* answering, bool commandInit = false) const;
  static InitParams ReadParams(std::span<const uint8_t> data);
  static bool CanBeParams(std::span<const uint8_t> data);
  bool OrdinaryParams(const InitParams& p) const;
  bool ConfirmedParams(std::span<const uint8_t> data);
  void Negotiate(const InitParams& sent, const InitParams& answer, bool weSent);
  void TakeInitAnswer(const Packet& p);
  void ResetNegotiation();

  // engine_send.cpp
  void StartSending(Source s, uint8_t initType, uint64_t now);
  void QueueSlot(uint8_t type, std::span<const uint8_t> data, uint64_t now);
  void FillWindow(uint64_t now);
  bool NextData(std::vector<uint8_t>& data, std::string& error);
  void SenderPacket(const Packet& p, uint64_t now);
  void SenderAck(const Packet& p, uint64_t now);
  void LateSendInitAnswer(const Packet& p, uint64_t now);
  void SenderNak(const Packet& p, uint64_t now);
  void SenderAdvance(uint8_t lastType, uint64_t now);
  void SenderTimeout(uint64_t now);
  bool Outstanding(uint8_t seq) const;
  uint8_t OutstandingCount() const;
  void ResendSlot(Slot& slot, uint64_t now, bool lineFault = true);
  void RestartTimers(uint64_t now);

  // engine_receive.cpp
  void StartReceiving(uint8_t firstSeq, uint64_t now);
  void ReceiverPacket(const Packet& p, uint64_t now);
  bool InOrder(const Packet& p, uint64_t now);  // false: the transfer ended
  void Advance();
  void ReceiverTimeout(uint64_t now);
  void Ack(uint8_t seq, uint64_t now);
  void Nak(uint8_t seq, uint64_t now);

  // engine_server.cpp
  void ServerPacket(const Packet& p, uint64_t now);
  void ServeCommand(const Packet& p, uint64_t now);
  void AnswerWithText(uint8_t seq, const std::string& reply, uint64_t now);
  void CommandPacket(const Packet& p, uint64_t now);
  bool LateInitAnswer(const Packet& p) const;
  bool TheIWasAnsweredAfterAll(const Packet& p);
  void StartCommand(uint8_t type, std::span<const uint8_t> data, uint64_t now);
  void SendCommandNow(uint64_t now);
  bool NewCommand(const Packet& p) const;  // a client starting over
};

}  // namespace jov::kermit
