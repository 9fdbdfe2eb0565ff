/*
 * Relays bytes between a new pseudo-terminal and an existing device, holding each direction to the
 * baud rate. The constructor opens both ends and starts the thread only when they are open; that
 * thread queues what it reads and writes it out as elapsed time allows. The destructor joins it
 * before closing the descriptors it uses.
 */
#include "paced_line.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>

namespace jov::bench {
namespace {

using Clock = std::chrono::steady_clock;

void MakeRaw(int fd) {
  termios modes{};
  if (tcgetattr(fd, &modes) != 0) return;
  cfmakeraw(&modes);
  tcsetattr(fd, TCSANOW, &modes);
}

// One direction of the line: bytes wait here until the line has carried
// them (10 bits a byte).
struct Direction {
  int from;
  int to;
  std::deque<char> pending;
  // Bytes that may be written now; a fraction carries over to the next round.
  double budget = 0;
};

}  // namespace

PacedLine::PacedLine(const std::filesystem::path& farDevice, int baud) : bytesPerSecond_(baud / 10.0) {
  near_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (near_ < 0 || grantpt(near_) != 0 || unlockpt(near_) != 0) return;
  device_ = ptsname(near_);
  nearHeld_ = open(device_.c_str(), O_RDWR | O_NOCTTY);
  MakeRaw(nearHeld_);
  far_ = open(farDevice.c_str(), O_RDWR | O_NOCTTY);
  if (far_ >= 0) MakeRaw(far_);
  if (Ok()) thread_ = std::thread([this] { Relay(); });
}

PacedLine::~PacedLine() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  for (int fd : {near_, nearHeld_, far_})
    if (fd >= 0) close(fd);
}

void PacedLine::Relay() {
  Direction directions[2] = {{near_, far_, {}, 0}, {far_, near_, {}, 0}};
  Clock::time_point last = Clock::now();
  while (!stop_) {
    pollfd fds[2] = {{near_, POLLIN, 0}, {far_, POLLIN, 0}};
    // The 2 ms timeout lets queued bytes go out, and stop_ be noticed, even when nothing arrives.
    poll(fds, 2, 2);
    const Clock::time_point now = Clock::now();
    // At 9600 baud, 960 bytes a second, 2 ms earn 1.92: one byte goes out and 0.92 stays.
    const double elapsed = std::chrono::duration<double>(now - last).count();
    last = now;
    for (int i = 0; i < 2; ++i) {
      Direction& d = directions[i];
      if (fds[i].revents & POLLIN) {
        char buffer[4096];
        ssize_t got = read(d.from, buffer, sizeof buffer);
        if (got > 0) d.pending.insert(d.pending.end(), buffer, buffer + got);
      }
      // A line never saves up its time while idle beyond a few bytes.
      d.budget = std::min(d.budget + elapsed * bytesPerSecond_, 4.0);
      while (d.budget >= 1 && !d.pending.empty()) {
        char c = d.pending.front();
        // A byte leaves the queue only once written, so after a failed write the next round tries
        // it again, in order.
        if (write(d.to, &c, 1) != 1) break;
        d.pending.pop_front();
        d.budget -= 1;
      }
    }
  }
}

}  // namespace jov::bench
