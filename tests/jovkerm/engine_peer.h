#pragma once
// A Kermit server on the master side of a pseudo-terminal, run by our own
// engine in a thread: the other end of jovkerm in the program tests, where
// it can also fall silent or hang up on purpose.

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "jovkerm/pty_line.h"
#include "kermit/engine.h"
#include "kermit/memory_host.h"

namespace jov::jovkerm::testing {

class EnginePeer {
 public:
  enum class Mode { Serve, Silent, HangUpMidTransfer, FallSilentMidTransfer };

  explicit EnginePeer(Mode mode = Mode::Serve, kermit::Settings settings = {})
      : mode_(mode), engine_(settings, host) {
    pty_.HoldSlave();
    thread_ = std::thread([this] { Loop(); });
  }
  ~EnginePeer() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  const std::string& device() const { return pty_.slave(); }
  int finishes() const { return finishes_; }
  // The generic commands that ended server mode, in order ("F" finish, "L"
  // bye); read it after Stop().
  const std::string& serverEnds() const { return ends_; }
  // When HangUpMidTransfer hung up (NowMs of the steady clock), 0 before.
  uint64_t hungUpAtMs() const { return hungUpAt_; }

  kermit::testing::MemoryHost host;  // read it after Stop()

 static uint64_t Now() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
 private:
  void Loop() {
    uint8_t buffer[4096];
    while (!stop_) {
      if (mode_ != Mode::Silent && !engine_.Active()) {
        if (engine_.outcome().serverEnd) {  // back in server mode, as the calculator comes back
          ++finishes_;
          ends_.push_back(static_cast<char>(engine_.outcome().serverEnd));
        }
        (void)engine_.StartServer(Now());  // idle here: cannot be refused
      }
      pollfd p{pty_.master(), POLLIN, 0};
      ::poll(&p, 1, 10);
      const ssize_t n = ::read(pty_.master(), buffer, sizeof buffer);
      if (mode_ == Mode::Silent || n <= 0) {
        engine_.Poll(Now());
      } else {
        engine_.Receive(std::span(buffer, static_cast<size_t>(n)), Now());
        const kermit::Phase phase = engine_.progress().phase;
        if (mode_ != Mode::Serve && engine_.progress().fileBytes > 0 &&
            (phase == kermit::Phase::ReceiveData || phase == kermit::Phase::SendData)) {
          if (mode_ == Mode::HangUpMidTransfer) {
            pty_.CloseMaster();  // the calculator's cable pulled
            hungUpAt_ = Now();
            return;
          }
          mode_ = Mode::Silent;  // the calculator stops in the middle
        }
      }
      while (!engine_.Output().empty()) {
        const ssize_t w = ::write(pty_.master(), engine_.Output().data(), engine_.Output().size());
        if (w <= 0) break;
        engine_.ConsumeOutput(static_cast<size_t>(w));
      }
    }
  }

  std::atomic<Mode> mode_;
  Pty pty_;
  kermit::Engine engine_;
  std::atomic<bool> stop_{false};
  std::atomic<int> finishes_{0};
  std::string ends_;
  std::atomic<uint64_t> hungUpAt_{0};
  std::thread thread_;
};

}  // namespace jov::jovkerm::testing
