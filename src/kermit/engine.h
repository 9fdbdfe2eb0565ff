#pragma once
// The Kermit protocol engine: one object holds the whole state of one side
// of a Kermit conversation. It does no I/O: the caller feeds it the bytes
// that arrived and the current time in milliseconds, and writes out the
// bytes it produces. Files, text replies and host commands go through the
// Host interface below, so the same engine serves jovkerm (a client), the
// calculator in vexsim (a server) and the tests (an in-memory loopback).
//
// Driving it, on either side:
//
//   Engine engine(settings, host);
//   engine.StartSend("A", now);          // or StartGet, StartServer, ...
//   while (engine.Active()) {
//     write(port, engine.Output());  engine.ConsumeOutput(n_written);
//     poll(port, until engine.NextDeadline());  // never later
//     n = read(port, buf);  engine.Receive({buf, n}, now);  // bytes, if any
//     engine.Poll(now);                  // timeouts, send pause
//     if (user pressed Ctrl+C) engine.Cancel("Interrupted", now);
//   }
//   write(port, engine.Output());        // the last ACK or E packet (with a
//                                        // send pause: Poll until NextDeadline
//                                        // is UINT64_MAX)
//   engine.outcome()  -> Status and message of the operation
//
// A client (jovkerm) starts one operation per command: StartSend,
// StartGet, StartReceive, StartHostCommand, StartGeneric ('F' finish,
// 'L' bye). Get and the server commands begin with an I exchange (lengths,
// prefixes) and travel with block check 1, as C-Kermit expects; a server
// without I answers it with E and the command goes on with the defaults. A server (the calculator) calls StartServer and stays Active
// until a G F or G L packet ends server mode (outcome().serverEnd then
// tells which); between commands it takes any block check and answers in
// the one the client used; it answers S/F/D/Z/B (files stored through OpenSink),
// R (files read through OpenSource), C (HostCommand), other G packets
// (GenericCommand) and I. A reply short enough travels in the ACK, a longer
// one as a text transfer (X packet). Host callbacks that fail return
// Refused with a message, which goes to the other side as an E packet.
//
// Parity is done here, in software: with parity set, the eighth bit of every
// byte of Output() carries it and every received byte is stripped to seven
// bits; eighth-bit prefixing is then asked for. Long packets and sliding
// windows are used when both sides offer them.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kermit/encoding.h"
#include "kermit/packet.h"
#include "kermit/status.h"

namespace jov::kermit {

enum class Parity : uint8_t { None, Odd, Even, Mark, Space };

// Largest window this engine keeps (the protocol's own maximum).
constexpr uint8_t kMaxWindow = 31;

struct Settings {
  uint8_t blockCheck = 1;         // offered: 1, 2 or 3
  Parity parity = Parity::None;
  uint16_t maxPacketLength = 94;  // offered receive length; above 94 offers long packets
  uint8_t windowSize = 1;         // offered window; above 1 offers sliding windows
  uint8_t timeoutSeconds = 5;     // asked of the other side and used here
  uint16_t retryLimit = 10;       // retransmissions of one packet before giving up
  // Retransmissions allowed while nothing valid has come back in this
  // operation, when lower than retryLimit: a client that knows the line to
  // be dead gives up at the first timeout, yet a side that answers gets the
  // full retryLimit from its first packet on.
  uint16_t retryLimitUnanswered = UINT16_MAX;
  uint32_t sendPauseMs = 0;       // pause before each packet sent
  bool repeatCounts = true;       // offer '~' repeat counts
  bool eighthBitPrefix = false;   // ask for '&' even without parity
  bool attributes = false;        // take A packets (a sender then tells the file's size); none are sent
  uint8_t eol = 13;               // end of line asked of the other side
  uint8_t padCount = 0;           // padding asked of the other side
  uint8_t padChar = 0;
  // A server between commands waits for its client without a timeout, as
  // the calculator does; inside a transfer the timeout and retries apply.
};

// How a file or text reply being received is meant to be used.
enum class SinkKind : uint8_t {
  File,  // an F packet: name is the name the sender gave
  Text,  // an X packet or the data of a short reply in an ACK: show it
};

// Calls from the engine to its user. Each returns Ok or Refused (with a
// message in `error`, sent to the other side as the E packet's text).
class Host {
 public:
  virtual ~Host() = default;

  // Receiving (get, receive, a server receiving, text replies). A sink
  // that gets CloseSink(false) must leave nothing half-written behind.
  [[nodiscard]] virtual Status OpenSink(SinkKind kind, std::string_view name, std::string& error) = 0;
  [[nodiscard]] virtual Status WriteSink(std::span<const uint8_t> data, std::string& error) = 0;
  // complete: Z without the discard flag. A server's refusal of the whole
  // file (the calculator's "Invalid Syntax") is returned here.
  [[nodiscard]] virtual Status CloseSink(bool complete, std::string& error) = 0;

  // Sending. A client prepares its source before StartSend; a server is
  // asked to open one when an R packet names a file.
  [[nodiscard]] virtual Status OpenSource(std::string_view name, std::string& error);
  // got = 0 means the end of the file.
  [[nodiscard]] virtual Status ReadSource(std::span<uint8_t> buffer, size_t& got, std::string& error) = 0;
  virtual void CloseSource() {}

  // Server side: a C packet, and G packets other than F and L. `reply` is
  // the text to show on the client (may be empty).
  [[nodiscard]] virtual Status HostCommand(std::string_view command, std::string& reply, std::string& error);
  [[nodiscard]] virtual Status GenericCommand(uint8_t kind, std::span<const std::string> args,
                                              std::string& reply, std::string& error);

  // Progress, for displays and traces; the default ignores it.
  struct Event {
    enum Kind : uint8_t {
      PacketSent,      // packet: the packet just queued for output
      PacketReceived,  // packet: a packet that decoded correctly
      Retry,           // a retransmission (timeout or NAK)
      FileStarted,     // name: the remote name of the file or text
      FileDone,        // a file arrived or was sent completely
      ServerCommand,   // packet: a server command about to be answered
      TransferFailed,  // name: the message of the E packet sent or received
                       // (a server goes back to waiting for commands)
    } kind;
    const Packet* packet = nullptr;
    std::string_view name;
  };
  virtual void Note(const Event& event);
};

// What the engine is doing; for progress displays.
enum class Phase : uint8_t {
  Idle,
  SendInit,     // S, I, R, C or G sent, waiting for the answer
  SendFile,     // F or X sent
  SendData,     // D packets
  SendEof,      // Z sent
  SendBreak,    // B sent
  ReceiveInit,  // waiting for S
  ReceiveFile,  // waiting for F, X or B
  ReceiveData,  // D packets until Z
  ServerIdle,   // server waiting for a command
  Done,         // the operation ended; see outcome()
};

struct Progress {
  Phase phase = Phase::Idle;
  std::string fileName;       // remote name of the file in transfer
  uint64_t fileBytes = 0;     // bytes of this file so far
  uint64_t fileSize = 0;      // receiving: the size the sender announced (A packet); 0 unknown
  uint32_t packetsSent = 0;
  uint32_t packetsReceived = 0;
  uint32_t retries = 0;       // retransmissions in this operation
  uint8_t blockCheck = 1;     // negotiated
  uint16_t maxPacketLength = 94;  // negotiated, towards the other side
  uint8_t window = 1;             // negotiated
};

struct Outcome {
  Status status = Status::Ok;
  std::string message;    // PeerError: the E packet's text; others: ours
  uint8_t serverEnd = 0;  // StartServer ended by G F ('F') or G L ('L')
};

class Engine {
 public:
  Engine(const Settings& settings, Host& host);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Client operations; Busy while another runs. The name and command texts
  // travel byte for byte (prefixed as needed).
  [[nodiscard]] Status StartSend(std::string_view asName, uint64_t nowMs);
  [[nodiscard]] Status StartGet(std::string_view remoteName, uint64_t nowMs);
  [[nodiscard]] Status StartReceive(uint64_t nowMs);
  [[nodiscard]] Status StartHostCommand(std::string_view command, uint64_t nowMs);
  // 'F' finish, 'L' logout (bye), or another generic command with fields.
  [[nodiscard]] Status StartGeneric(uint8_t kind, std::span<const std::string> args, uint64_t nowMs);
  // Server mode until G F or G L.
  [[nodiscard]] Status StartServer(uint64_t nowMs);

  // Ends the running operation: an E packet with `message` goes out and the
  // outcome becomes Interrupted. Busy when nothing runs.
  [[nodiscard]] Status Cancel(std::string_view message, uint64_t nowMs);

  // Bytes that arrived; parity is stripped here.
  void Receive(std::span<const uint8_t> bytes, uint64_t nowMs);
  // Timeouts and the send pause.
  void Poll(uint64_t nowMs);
  // The time at which Poll has something to do (a timeout, a paused packet);
  // UINT64_MAX when nothing waits.
  uint64_t NextDeadline() const;

  std::span<const uint8_t> Output() const;
  void ConsumeOutput(size_t count);

  bool Active() const;
  const Outcome& outcome() const;
  const Progress& progress() const;
  const Settings& settings() const;
  // Changing settings is allowed between operations only.
  [[nodiscard]] Status SetSettings(const Settings& settings);

 private:
  struct State;  // the whole conversation state, in engine_state.h
  std::unique_ptr<State> state_;
};

}  // namespace jov::kermit
