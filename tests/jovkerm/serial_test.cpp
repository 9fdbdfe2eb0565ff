// jovkerm on a serial line as a user meets it: the port locked while it is
// open (lock files and flock), a line that hangs up in the middle of a get,
// the line settings and the progress display.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "jovkerm/engine_peer.h"
#include "jovkerm/pty_line.h"
#include "support/wait_for.h"

namespace jov::jovkerm::testing {
namespace {

using namespace std::chrono_literals;

// Keeps what follows the last slash: /dev/pts/3 gives LCK..3. In a name without a slash rfind
// returns npos, and npos + 1 wraps to 0, so the whole name is used.
std::string LockName(const std::string& device) { return "LCK.." + device.substr(device.rfind('/') + 1); }

// The number is right-aligned in ten columns and a newline follows, 11 bytes in all: 1234 becomes
// six blanks, 1234 and the newline. The tests write this form into lock files and expect the same
// length from jovkerm.
std::string Pid10(int pid) {
  char text[16];
  std::snprintf(text, sizeof text, "%10d\n", pid);
  return text;
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Read from the steady clock, so that setting the wall clock cannot distort a difference. The
// unplug test subtracts peer.hungUpAtMs() from it, so both must count on the same clock.
uint64_t SteadyMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The lock a finished run leaves: none; an earlier one: as it was.
struct LockCase {
  const char* what;
  // A function and not a string, so that the PID is looked up while the test runs and not when the
  // cases are registered. A refused case calls it a second time to compare, so there it must give
  // the same text again.
  std::string (*content)();  // the lock file found; nullptr: none
  bool refused;
  friend void PrintTo(const LockCase& c, std::ostream* os) { *os << c.what; }
};

class JovkermLockFiles : public ::testing::TestWithParam<LockCase> {};

// The four cases share one run: set the port, send a finish. A live lock must stop the run before
// the peer hears anything; no lock or a stale one must let the finish through and leave no lock
// file behind.
TEST_P(JovkermLockFiles, HonouredWhileHeldRemovedWhenStale) {
  const LockCase c = GetParam();
  EnginePeer peer;
  const std::string locks = MakeTempDir();
  const std::string lock = locks + "/" + LockName(peer.device());
  if (c.content) WriteFile(lock, c.content());
  const ProgramResult r =
      RunJovkerm("set port " + peer.device() + "\r\nset send timeout 1\r\nfinish\r\n", WithEnv("JOVLOCKDIR=" + locks));
  peer.Stop();
  if (c.refused) {
    // The live lock holds this test's own PID, so the message names this very process. The name in
    // brackets is the program's name cut at 15 characters, the most Linux keeps for a process.
    EXPECT_EQ(ErrorLines(r), std::vector<std::string>{"?Cannot open port " + peer.device() + ": in use by process " +
                                                      std::to_string(::getpid()) + " (jovkerm_serial_)"})
        << r.output;
    EXPECT_EQ(peer.finishes(), 0);
    // The cases with a dead PID are not refused, so content() is called here just for getpid(),
    // which has not changed since the file was written.
    EXPECT_EQ(ReadFile(lock), c.content()) << "someone else's lock stays";
  } else {
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(ErrorLines(r).empty()) << r.output;
    EXPECT_EQ(peer.finishes(), 1);
    EXPECT_FALSE(Exists(lock)) << "the lock goes with the port";
  }
  (void)std::system(("rm -rf " + locks).c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Locks, JovkermLockFiles,
    ::testing::Values(LockCase{"None", nullptr, false},
                      LockCase{"HeldByALiveProcess", [] { return Pid10(::getpid()); }, true},
                      LockCase{"StaleOfADeadProcess", [] { return Pid10(DeadPid()); }, false},
                      LockCase{"BinaryPidOfADeadProcess",
                               [] {
                                 // The int's own bytes in memory, in the machine's byte order,
                                 // with no digits and no newline: the lock reader has to tell this
                                 // form from the text one.
                                 const int pid = DeadPid();
                                 return std::string(reinterpret_cast<const char*>(&pid), sizeof pid);
                               },
                               false}),
    [](const auto& param) { return std::string(param.param.what); });

// The silent peer keeps the receive waiting. The callback reads the lock file once "Receiving
// into" is in the output, then ends the run with SIGTERM. The checks read `seen` after RunJovkerm
// returns, so they count on the callback having finished by then.
TEST(JovkermLocking, TheLockFileHoldsOurPidWhileTheLineIsOpen) {
  EnginePeer peer(EnginePeer::Mode::Silent);
  const std::string locks = MakeTempDir();
  const std::string lock = locks + "/" + LockName(peer.device());
  std::string seen;
  RunOptions o = WhileRunning(
      [&](int pid) {
        seen = ReadFile(lock);
        ::kill(pid, SIGTERM);
      },
      "Receiving into");
  o.env.push_back("JOVLOCKDIR=" + locks);
  const ProgramResult r = RunJovkerm(
      "set display serial\r\nset port " + peer.device() + "\r\nset send timeout 30\r\nreceive /tmp/never.001\r\n", o);
  EXPECT_FALSE(seen.empty()) << r.output;
  // Ten columns and a newline, the form Pid10 writes.
  EXPECT_EQ(seen.size(), 11u);
  EXPECT_FALSE(Exists(lock)) << "SIGTERM removes the lock";
  (void)std::system(("rm -rf " + locks).c_str());
}

TEST(JovkermLocking, AFlockOnTheDeviceRefusesIt) {
  EnginePeer peer;
  // O_NOCTTY keeps the device from becoming the controlling terminal of the test process.
  const int fd = ::open(peer.device().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  // The lock belongs to this open of the device and lasts until fd is closed, so fd must stay open
  // for the whole run. The lock directory is new and empty, which leaves the flock as the one
  // reason to refuse.
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const std::string locks = MakeTempDir();
  const ProgramResult r =
      RunJovkerm("set port " + peer.device() + "\r\nset send timeout 1\r\nfinish\r\n", WithEnv("JOVLOCKDIR=" + locks));
  ::close(fd);
  // The holder is named although no lock file gives its PID.
  EXPECT_EQ(ErrorLines(r), std::vector<std::string>{"?Cannot open port " + peer.device() + ": in use by process " +
                                                    std::to_string(::getpid()) + " (jovkerm_serial_)"})
      << r.output;
  EXPECT_FALSE(Exists(locks + "/" + LockName(peer.device()))) << "a refused port leaves no lock file";
  peer.Stop();
  EXPECT_EQ(peer.finishes(), 0);
  (void)std::system(("rm -rf " + locks).c_str());
}

// The port is set to the device, then to 1, then to the device again, with a finish after each
// setting of the device. Two finishes at the peer show that a missing lock file does not stop the
// port from being used; one note shows that the second opening does not repeat it.
TEST(JovkermLocking, ALockDirectoryThatCannotBeWrittenIsSaidOnce) {
  EnginePeer peer;
  const ProgramResult r = RunJovkerm("set port " + peer.device() +
                                         "\r\nset send timeout 1\r\nfinish\r\nset port 1\r\nset port " +
                                         peer.device() + "\r\nfinish\r\n",
                                     WithEnv("JOVLOCKDIR=/nonexistent/locks"));
  peer.Stop();
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(ErrorLines(r).empty()) << r.output;
  EXPECT_EQ(peer.finishes(), 2);
  const auto notes = std::count_if(r.lines.begin(), r.lines.end(), [](const std::string& l) {
    // rfind with position 0 matches at the start of the line only, so the note may go on after
    // this text.
    return l.rfind("Note: no lock file for the port, the lock directory /nonexistent/locks cannot be written", 0) == 0;
  });
  EXPECT_EQ(notes, 1) << r.output;
}

// The peer holds BIG, a file that takes a while to get; `dir` holds the good
// old file a get of it would replace, `locks` is the lock directory.
struct GetOverAnOldFile {
  // The letters cycle, so no two neighbours are equal and repeat counts cannot shorten the
  // transfer. `dir` is initialised before this body runs, although it is declared further down, so
  // old.001 can be written here.
  explicit GetOverAnOldFile(EnginePeer& peer) {
    std::string big;
    for (int i = 0; i < 20000; ++i) big.push_back(static_cast<char>('a' + i % 26));
    peer.host.files["BIG"] = big;
    WriteFile(dir + "/old.001", "the good old file");
  }
  // Runs on the early return of a failed ASSERT as well, so the directories are removed then too.
  ~GetOverAnOldFile() { (void)std::system(("rm -rf " + dir + " " + locks).c_str()); }
  const std::string dir = MakeTempDir();
  const std::string locks = MakeTempDir();
};

TEST(JovkermUnplug, AGetEndsAtOnceAndTheOldFileStays) {
  EnginePeer peer(EnginePeer::Mode::HangUpMidTransfer);
  const GetOverAnOldFile files(peer);
  const std::string& dir = files.dir;
  const std::string& locks = files.locks;
  // Waiting out the retries would take a minute.
  const ProgramResult r = RunJovkerm("set display serial\r\nset port " + peer.device() +
                                         "\r\nset send timeout 5\r\nset retry 10\r\nget BIG " + dir + "/old.001\r\n",
                                     WithEnv("JOVLOCKDIR=" + locks));
  // Taken as soon as the run returns: the difference below covers noticing the hang-up, cleaning
  // up and exiting.
  const uint64_t ended = SteadyMs();
  // 0 means that the peer never hung up. The subtraction below would then compare against nothing,
  // so the test stops here.
  ASSERT_NE(peer.hungUpAtMs(), 0u) << r.output;
  // One second is less than a single send timeout of 5, so a run that waits for even one packet
  // timer fails.
  EXPECT_LT(ended - peer.hungUpAtMs(), 1000u) << r.output;
  EXPECT_EQ(ErrorLines(r), std::vector<std::string>{"Port Closed"}) << r.output;
  EXPECT_EQ(ReadFile(dir + "/old.001"), "the good old file");
  // ls -A lists dot files too, so a hidden temporary file would be counted. The one entry allowed
  // is old.001.
  EXPECT_EQ(std::system(("test $(ls -A " + dir + " | wc -l) -eq 1").c_str()), 0) << "nothing half-written beside it";
  EXPECT_FALSE(Exists(locks + "/" + LockName(peer.device())));
}

TEST(JovkermUnplug, SigtermInTheMiddleOfAGetLeavesTheOldFileAndNoPart) {
  EnginePeer peer(EnginePeer::Mode::FallSilentMidTransfer);
  const GetOverAnOldFile files(peer);
  const std::string& dir = files.dir;
  const std::string& locks = files.locks;
  bool sawPart = false;
  // Two entries mean old.001 and the part being written. The signal is sent even if the part does
  // not show up within two seconds; the run then still ends, and sawPart reports the failure.
  RunOptions o = WhileRunning([&](int pid) {
    // The received file is being written beside the target.
    sawPart = test::WaitFor([&] { return std::system(("test $(ls -A " + dir + " | wc -l) -eq 2").c_str()) == 0; }, 2s);
    ::kill(pid, SIGTERM);
  });
  o.env.push_back("JOVLOCKDIR=" + locks);
  const ProgramResult r = RunJovkerm("set port " + peer.device() + "\r\nset send timeout 30\r\nget BIG " + dir +
                                         "/old.001\r\n",
                                     o);
  peer.Stop();
  EXPECT_TRUE(sawPart) << r.output;
  // A run ended by the signal has no exit status of its own and is expected to give -1, the same
  // value as one that ran out of time.
  EXPECT_EQ(r.exitCode, -1) << r.output;
  EXPECT_EQ(ReadFile(dir + "/old.001"), "the good old file");
  EXPECT_EQ(std::system(("test $(ls -A " + dir + " | wc -l) -eq 1").c_str()), 0) << "the part written is removed";
  EXPECT_EQ(std::system(("test $(ls -A " + locks + " | wc -l) -eq 0").c_str()), 0) << "and the lock";
}

TEST(JovkermDisplay, ALineAtEachEndOfAFileAndDotsBetween) {
  EnginePeer peer;
  std::string data;
  // Steps of 7 modulo 90 never give the same character twice running. The characters go from the
  // blank to 'y', so there are no control characters either.
  for (int i = 0; i < 30000; ++i) data.push_back(static_cast<char>(' ' + (i * 7) % 90));  // no runs to compress
  peer.host.files["BACK"] = data;
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/v.001", data);
  const ProgramResult r = RunJovkerm("set display serial\r\nset port " + peer.device() +
                                     "\r\nset send timeout 1\r\nsend " + dir + "/v.001 A\r\nget BACK " + dir +
                                     "/back.001\r\nfinish\r\n");
  peer.Stop();
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(ErrorLines(r).empty()) << r.output;
  std::vector<std::string> fileLines;
  size_t dots = 0;
  for (const std::string& l : r.lines) {
    // Cutting at " in " drops the part that may differ from run to run. A line without it is kept
    // whole, because substr takes npos as "to the end".
    if (l.rfind("Starting ", 0) == 0 || l.rfind("Finished ", 0) == 0) fileLines.push_back(l.substr(0, l.find(" in ")));
    // A line made of dots alone is progress, and each dot in it counts.
    if (!l.empty() && l.find_first_not_of('.') == std::string::npos) dots += l.size();
  }
  // The send announces the size at its start, the get does not; both give it when they finish.
  EXPECT_EQ(fileLines, (std::vector<std::string>{"Starting A, 30000 bytes", "Finished A: 30000 bytes",
                                                 "Starting BACK", "Finished BACK: 30000 bytes"}))
      << r.output;
  // Each direction carries 30000 bytes at no more than 94 a packet, so 60000 / 94 = 638 is the
  // floor for both together.
  EXPECT_GT(dots, 2u * 30000 / 94) << r.output;  // a dot a data packet
  EXPECT_NE(r.output.find(" bytes/s\n"), std::string::npos) << r.output;
}

// The settings reach the line when it opens, and again when changed while it
// is open: raw 8 bits, the local line, the speed, the flow control.
TEST(JovkermLine, SettingsReachTheLineAtOpenAndWhileOpen) {
  Pty line;
  line.HoldSlave();
  int keys[2];
  ASSERT_EQ(::pipe(keys), 0);
  termios first{};
  termios second{};
  // Waits until the line runs at `speed`, keeps its settings, leaves connect.
  auto seenAt = [&](speed_t speed, termios& seen) {
    test::WaitFor([&] { return ::tcgetattr(line.master(), &seen) == 0 && ::cfgetospeed(&seen) == speed; }, 3s);
    (void)::write(keys[1], "\x1d" "C", 2);
  };
  const ProgramResult r = RunJovkerm(
      "set port " + line.slave() + "\r\nset baud 19200\r\nconnect\r\n" +
          "set baud 38400\r\nset flow-control xon/xoff\r\nconnect\r\n",
      WithStdin(keys[0], WhileRunning([&](int) {
        // The script has two connects, and the keys sent by each call end one of them. The second
        // speed can appear only after the first connect was left, so the order of these calls must
        // follow the script.
        seenAt(B19200, first);
        seenAt(B38400, second);
      })));
  ::close(keys[0]);
  ::close(keys[1]);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(::cfgetospeed(&first), B19200);
  EXPECT_EQ(first.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(first.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_NE(first.c_cflag & CLOCAL, 0u);
  EXPECT_EQ(first.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(first.c_iflag & (IXON | IXOFF | ICRNL), 0u);
  EXPECT_EQ(::cfgetospeed(&second), B38400);
  EXPECT_EQ(second.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
}

}  // namespace
}  // namespace jov::jovkerm::testing
