#include "sim/line_server.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/clock.h"

namespace jov::sim {
namespace {

// Milliseconds until the pacer lets the next byte through; at least one, so
// that a line that cannot take a byte yet is not polled in a spin.
int PaceWait(LinePacer& pace, uint64_t now) {
  return static_cast<int>(std::clamp<uint64_t>(pace.NextByteMs(now) - now, 1, 1000));
}

}  // namespace

LineServer::LineServer(const PseudoTerminal& pty, Calculator& calc, const VexonOptions& vexon,
                       const LineOptions& line, std::FILE* log)
    : pty_(pty),
      fd_(pty.Master()),
      log_(log),
      line_(line),
      random_(line.seed),
      startMs_(platform::MonotonicMilliseconds()),
      vexon_(calc, vexon, log ? CalcHost::TraceFn([this](const std::string& s) { Trace(s); })
                              : CalcHost::TraceFn(),
             platform::MonotonicMilliseconds()),
      sendPace_(line.baud, startMs_),
      receivePace_(line.baud, startMs_) {}

uint64_t LineServer::NowMs() const { return platform::MonotonicMilliseconds(); }

void LineServer::Trace(const std::string& text) {
  if (!log_) return;
  std::fprintf(log_, "%8.3f %s\n", static_cast<double>(NowMs() - startMs_) / 1000.0, text.c_str());
  std::fflush(log_);
}

void LineServer::Damage(std::vector<uint8_t>& bytes) {
  if (line_.noise <= 0) return;
  std::uniform_real_distribution<double> chance(0, 1);
  std::uniform_int_distribution<int> bit(0, 7);
  for (uint8_t& b : bytes) {
    if (chance(random_) < line_.noise) b = static_cast<uint8_t>(b ^ (1 << bit(random_)));
  }
}

void LineServer::ReadLine(uint64_t now) {
  uint8_t buf[4096];
  for (;;) {
    size_t want = std::min(sizeof buf, receivePace_.Allowed(now));
    if (want == 0) return;  // the rest waits in the line's buffer, as on a real port
    ssize_t n = read(fd_, buf, want);
    if (n <= 0) return;  // EAGAIN: all read; EIO: no client, nothing to read
    receivePace_.Take(static_cast<size_t>(n));
    std::vector<uint8_t> bytes(buf, buf + n);
    Damage(bytes);
    vexon_.Receive(bytes, now);
  }
}

void LineServer::WriteLine(uint64_t now) {
  auto produced = vexon_.Output();
  if (!produced.empty()) {
    std::vector<uint8_t> bytes(produced.begin(), produced.end());
    vexon_.ConsumeOutput(produced.size());
    Damage(bytes);
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }
  if (out_.empty()) return;
  size_t allowed = std::min(out_.size(), sendPace_.Allowed(now));
  if (allowed == 0) return;
  ssize_t n = write(fd_, out_.data(), allowed);
  if (n > 0) {
    out_.erase(out_.begin(), out_.begin() + n);
    sendPace_.Take(static_cast<size_t>(n));
  }
}

int LineServer::Run(int stopFd) {
  for (;;) {
    pty_.AllowReopen();
    uint64_t now = NowMs();
    vexon_.Poll(now);
    WriteLine(now);
    uint64_t deadline = vexon_.NextDeadline();
    // A short wake-up even when idle: exclusive use is released soon after
    // a client has gone (see AllowReopen).
    constexpr uint64_t kIdleMs = 50;
    int timeout = deadline <= now ? 0 : static_cast<int>(std::min<uint64_t>(deadline - now, kIdleMs));
    // Paced output waits on the clock, unpaced output on the line.
    bool waitWrite = !out_.empty() && line_.baud == 0;
    if (!out_.empty() && line_.baud > 0) timeout = std::min(timeout, PaceWait(sendPace_, now));
    // Input the line has not carried yet is not looked at before its time.
    bool waitRead = receivePace_.Allowed(now) > 0;
    if (!waitRead) timeout = std::min(timeout, PaceWait(receivePace_, now));
    pollfd fds[2] = {{fd_, static_cast<short>((waitRead ? POLLIN : 0) | (waitWrite ? POLLOUT : 0)), 0},
                     {stopFd, POLLIN, 0}};
    int r = poll(fds, 2, timeout);
    if (r < 0 && errno != EINTR) return -1;
    if (fds[1].revents & POLLIN) {
      char c = 0;
      if (read(stopFd, &c, 1) == 1) return c;
    }
    now = NowMs();
    if (fds[0].revents & POLLIN) ReadLine(now);
    // POLLHUP cannot come: we hold the slave ourselves.
  }
}

}  // namespace jov::sim
