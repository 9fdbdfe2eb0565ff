// jovkerm against the real C-Kermit as the server, over two pseudo-terminals
// joined by a relay. What C-Kermit accepts decides questions of the protocol.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>

#include "jovkerm/pty_line.h"
#include "support/wait_for.h"

namespace jov::jovkerm::testing {
namespace {

using namespace std::chrono_literals;

// One combination of line settings, given to both ends. PrintTo is found by googletest through the
// argument's type, so a failing test prints the name of its case.
struct InteropCase {
  const char* what;
  int blockCheck;
  const char* parity;
  bool longPackets;
  friend void PrintTo(const InteropCase& c, std::ostream* os) { *os << c.what; }
};

// Runs C-Kermit as a server in a child process for as long as the object lives. DIR/srv must exist
// beforehand, because the script changes into it before it starts serving.
class KermitServer {
 public:
  KermitServer(const std::string& device, const std::string& dir, const InteropCase& c) {
    const std::string script = dir + "/server.ksc";
    // A pseudo-terminal has no carrier signal, hence carrier-watch off. Binary type and literal
    // names keep C-Kermit from converting contents or file names, which the tests compare exactly.
    // Without longPackets the window and packet length are left at C-Kermit's own values; the
    // client script sets the limits instead.
    WriteFile(script, "set line " + device +
                          "\nset carrier-watch off\nset flow none\nset parity " + c.parity +
                          "\nset block-check " + std::to_string(c.blockCheck) +
                          "\nset file type binary\nset file names literal\nset transfer mode manual"
                          "\nset receive timeout 2\nset send timeout 2\nset retry-limit 5" +
                          (c.longPackets ? "\nset window 8\nset receive packet-length 2000" : "") +
                          "\ncd " + dir + "/srv\nenable host\nserver\n");
    // -Y skips the user's C-Kermit initialization file, so personal settings cannot change the
    // result.
    server_ = SpawnProgram({"kermit", "-Y", "-C", "take " + script}, dir + "/server.log");
    AwaitCKermitServer(dir + "/server.log");
  }
  // A server that got its finish has ended; otherwise it is ended now.
  ~KermitServer() { server_.WaitOrKill(1500ms); }
  // True once the server process has ended by itself.
  bool Ended() { return server_.WaitFor(2000ms).has_value(); }

 private:
  test::ChildProcess server_;
};

// jovkerm runs `script`, which receives; once it is receiving (its port
// open), C-Kermit sends DIR/memory.bin over the line with the settings given.
ProgramResult ReceiveFromCKermit(const std::string& script, const std::string& device, const std::string& dir,
                                 const std::string& settings) {
  WriteFile(dir + "/client.ksc", "set line " + device + "\nset carrier-watch off\nset flow none\n" + settings +
                                     "\nset file type binary\nsend " + dir + "/memory.bin\nexit\n");
  // Declared outside the callback so that the process outlives it and can be waited for after
  // jovkerm has ended.
  test::ChildProcess kermit;
  RunOptions options = WhileRunning(
      [&](int) { kermit = SpawnProgram({"kermit", "-Y", "-C", "take " + dir + "/client.ksc"}, dir + "/client.log"); },
      "Receiving into");
  // The transfer gets the time limit of a long run in place of the one WhileRunning set.
  options.timeoutMs = LongRun().timeoutMs;
  const ProgramResult r = RunJovkerm(script, options);
  // C-Kermit may still be finishing when jovkerm is done. Waiting here lets it complete
  // client.log, which the tests print on failure.
  kermit.WaitOrKill(30s);
  return r;
}

class KermitInterop : public ::testing::TestWithParam<InteropCase> {
 protected:
  void SetUp() override {
    if (!OnPath("kermit")) GTEST_SKIP() << "C-Kermit (kermit, Debian package ckermit) is not on PATH";
  }
};

TEST_P(KermitInterop, SendGetHostCommandAndFinish) {
  const InteropCase c = GetParam();
  const std::string dir = MakeTempDir();
  ASSERT_EQ(std::system(("mkdir " + dir + "/srv").c_str()), 0);
  std::string data;
  // 7 is odd, so the first 256 bytes hold each byte value once. The i / 300 term shifts the
  // pattern, so later blocks are not plain copies.
  for (int i = 0; i < 6000; ++i) data.push_back(static_cast<char>((i * 7 + i / 300) % 256));
  // A long run of zeros exercises repeat counts, and # & ~ are Kermit's usual prefix characters,
  // which must be quoted when they occur as data. The total is 6505 bytes.
  data += std::string(500, '\0') + "#&~\r\n";
  WriteFile(dir + "/local.001", data);
  // The file to fetch lacks the first 1000 bytes, so it cannot be mistaken for the one sent.
  WriteFile(dir + "/srv/there.txt", data.substr(1000));

  // Declared before the server, so it is destroyed after it: the line outlasts the process that
  // uses it.
  PtyRelay line;
  KermitServer server(line.a(), dir, c);
  // Each failure jumps to :Error, past the echo, so DONE in the output means that all three
  // commands succeeded. The finish stands after the label and runs either way, which lets the
  // server end. Here get takes its remote and local names from the two lines that follow it.
  const std::string script = "set display serial\r\nset port " + line.b() + "\r\nset parity " + c.parity +
                             "\r\nset block-check " + std::to_string(c.blockCheck) +
                             "\r\nset send timeout 2\r\n" +
                             (c.longPackets ? "" : "set send packet-length 94\r\nset window 1\r\n") +
                             "send " + dir + "/local.001 STORED.AS\r\n"
                             "if failure goto Error\r\n"
                             "get\r\n"
                             "there.txt\r\n" +
                             dir + "/back.001\r\n"
                             "if failure goto Error\r\n"
                             "remote host echo hello from the host\r\n"
                             "if failure goto Error\r\n"
                             "echo DONE\r\n"
                             ":Error\r\n"
                             "finish\r\n";
  const ProgramResult r = RunJovkerm(script, LongRun());
  EXPECT_EQ(r.exitCode, 0) << r.output << ReadFile(dir + "/server.log");
  EXPECT_NE(r.output.find("DONE"), std::string::npos) << r.output;
  // The files must arrive without a single retry; a transfer that merely recovers from errors is
  // not enough.
  EXPECT_EQ(r.output.find("Retry ."), std::string::npos) << r.output;
  EXPECT_TRUE(ReadFile(dir + "/srv/STORED.AS") == data) << "sent file differs";
  EXPECT_TRUE(ReadFile(dir + "/back.001") == data.substr(1000)) << "got file differs";
  EXPECT_NE(r.output.find("hello from the host"), std::string::npos) << r.output;
  EXPECT_TRUE(server.Ended()) << "finish ends C-Kermit's server mode";
  if (c.longPackets) {
    // The script sets no window in this case, so the 8 comes from agreeing with the server's
    // setting.
    EXPECT_NE(r.output.find("window 8"), std::string::npos) << r.output;
    const size_t at = r.output.find("packet length ");
    ASSERT_NE(at, std::string::npos) << r.output;
    // 14 is the length of "packet length "; atoi reads the digits that follow and stops at the
    // comma or line end.
    EXPECT_GT(std::atoi(r.output.c_str() + at + 14), 1900) << r.output;  // about what the server offered
  } else {
    // The 9 is only the first digit, so any length from 90 to the limit of 94 passes.
    EXPECT_NE(r.output.find("block check " + std::to_string(c.blockCheck) + ", packet length 9"), std::string::npos)
        << r.output;
  }
  (void)std::system(("rm -rf " + dir).c_str());
}

TEST_P(KermitInterop, ErrorFromTheServer) {
  const InteropCase c = GetParam();
  const std::string dir = MakeTempDir();
  ASSERT_EQ(std::system(("mkdir " + dir + "/srv").c_str()), 0);
  PtyRelay line;
  KermitServer server(line.a(), dir, c);
  // Here get has both names on its own line, unlike the three-line form in the test above.
  const ProgramResult r =
      RunJovkerm("set port " + line.b() + "\r\nset parity " + c.parity + "\r\nset block-check " +
                     std::to_string(c.blockCheck) + "\r\nget nosuchfile " + dir + "/x.001\r\nfinish\r\n",
                 LongRun());
  bool errorLine = false;
  // rfind with position 0 matches only at the beginning of the line. The blank after Error
  // matters: a line beginning "Error:" does not count.
  for (const std::string& l : r.lines) errorLine |= l.rfind("Error ", 0) == 0;
  EXPECT_TRUE(errorLine) << r.output;
  // A refused get must not leave an empty or partial local file.
  EXPECT_FALSE(::access((dir + "/x.001").c_str(), F_OK) == 0);
  (void)std::system(("rm -rf " + dir).c_str());
}

TEST_P(KermitInterop, ReceiveWhatCKermitSends) {
  const InteropCase c = GetParam();
  const std::string dir = MakeTempDir();
  std::string data;
  // 13 is odd, so each run of 256 bytes contains every byte value, control characters and bytes
  // above 127 included.
  for (int i = 0; i < 3000; ++i) data.push_back(static_cast<char>((i * 13) % 256));
  WriteFile(dir + "/memory.bin", data);
  PtyRelay line;
  const ProgramResult r = ReceiveFromCKermit(
      "set display serial\r\nset port " + line.b() + "\r\nset parity " + c.parity + "\r\nset block-check " +
          std::to_string(c.blockCheck) + "\r\nreceive " + dir + "/got.bin\r\n",
      line.a(), dir, "set parity " + std::string(c.parity) + "\nset block-check " + std::to_string(c.blockCheck));
  EXPECT_EQ(r.exitCode, 0) << r.output << ReadFile(dir + "/client.log");
  EXPECT_TRUE(ReadFile(dir + "/got.bin") == data) << "received file differs";
  (void)std::system(("rm -rf " + dir).c_str());
}

// The receiver agrees to the check the sender's Send-Init asks for, whatever
// its own setting: C-Kermit switches to the check our ACK names, so any other
// answer leaves the two sides on different checks.
class KermitSendsInItsCheck : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    if (!OnPath("kermit")) GTEST_SKIP() << "C-Kermit (kermit, Debian package ckermit) is not on PATH";
  }
};

// With theirs 1 and ours 3, for example, jovkerm must report block check 1 and receive the file
// without a retry.
TEST_P(KermitSendsInItsCheck, ReceiveTakesTheSendersCheck) {
  const auto [theirs, ours] = GetParam();
  const std::string dir = MakeTempDir();
  std::string data;
  // The size is repeated in the expected output below (", 4000 bytes"), so change both together.
  for (int i = 0; i < 4000; ++i) data.push_back(static_cast<char>((i * 29) % 256));
  WriteFile(dir + "/memory.bin", data);
  PtyRelay line;
  const ProgramResult r = ReceiveFromCKermit(
      "set display serial\r\nset port " + line.b() + "\r\nset send timeout 2" + "\r\nset block-check " +
          std::to_string(ours) + "\r\nreceive " + dir + "/got.bin\r\n",
      line.a(), dir, "set block-check " + std::to_string(theirs) + "\nset retry-limit 3\nset send timeout 2");
  EXPECT_EQ(r.exitCode, 0) << r.output << ReadFile(dir + "/client.log");
  EXPECT_EQ(r.output.find("Retry ."), std::string::npos) << r.output;
  // The comma closes the number, so the match covers the whole value.
  EXPECT_NE(r.output.find("block check " + std::to_string(theirs) + ","), std::string::npos) << r.output;
  // C-Kermit announces the size in its attributes.
  EXPECT_NE(r.output.find(", 4000 bytes\n"), std::string::npos) << r.output;
  EXPECT_TRUE(ReadFile(dir + "/got.bin") == data) << "received file differs";
  (void)std::system(("rm -rf " + dir).c_str());
}

// The two checks differ in every pair, with the sender's both lower and higher than ours; equal
// checks would pass even if the receiver kept its own.
INSTANTIATE_TEST_SUITE_P(Checks, KermitSendsInItsCheck,
                         ::testing::Values(std::pair{1, 3}, std::pair{3, 1}, std::pair{2, 3}, std::pair{3, 2}),
                         [](const auto& param) {
                           // googletest allows only letters, digits and underscores in these
                           // names, so the pair is spelled out, as in Theirs1Ours3.
                           return "Theirs" + std::to_string(param.param.first) + "Ours" +
                                  std::to_string(param.param.second);
                         });

// Both Kermits lock the line by a UUCP lock file in the machine's lock
// directory: whichever has it, the other refuses the line.
class KermitLocks : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("kermit")) GTEST_SKIP() << "C-Kermit (kermit, Debian package ckermit) is not on PATH";
  }
  // Only the part after the last slash counts: /dev/pts/5 gives /var/lock/LCK..5.
  static std::string LockOf(const std::string& device) {
    return "/var/lock/LCK.." + device.substr(device.rfind('/') + 1);
  }
  // Waits up to 3 seconds for the file to appear, or to vanish when present is false. The call
  // inside needs its test:: prefix, as the plain name would find this function.
  static bool WaitFor(const std::string& path, bool present) {
    return test::WaitFor([&] { return (::access(path.c_str(), F_OK) == 0) == present; }, 3s);
  }
  // C-Kermit takes the line and lets it go; its output.
  static std::string CKermitTakes(const std::string& device, const std::string& dir) {
    // \v(status) is the result of the command before it: 0 when set line got the line, 1 when it
    // was refused. The exit then releases the line.
    SpawnProgram({"kermit", "-Y", "-C", "set line " + device + ", echo STATUS \\v(status), exit"}, dir + "/take.log")
        .WaitOrKill(30s);
    return ReadFile(dir + "/take.log");
  }
};

TEST_F(KermitLocks, WhileCKermitHoldsTheLineJovkermRefusesIt) {
  Pty line;
  line.HoldSlave();
  const std::string dir = MakeTempDir();
  // The sleep keeps C-Kermit alive, and with it the lock, while jovkerm tries the line.
  test::ChildProcess kermit = SpawnProgram(
      {"kermit", "-Y", "-C", "set line " + line.slave() + ", set carrier-watch off, sleep 10, exit"}, dir + "/k.log");
  // Taken while the process is running, because the expected message below names it.
  const int pid = kermit.Pid();
  // Without this wait jovkerm could reach the line before C-Kermit has locked it.
  ASSERT_TRUE(WaitFor(LockOf(line.slave()), true)) << ReadFile(dir + "/k.log");
  const ProgramResult r = RunJovkerm("set port " + line.slave() + "\r\nfinish\r\n");
  kermit.Kill();
  ::unlink(LockOf(line.slave()).c_str());  // what C-Kermit killed leaves
  EXPECT_EQ(r.exitCode, 1);
  // Comparing all the lines also shows that nothing else was printed, so the finish after the
  // failed set port left no output.
  EXPECT_EQ(r.lines, std::vector<std::string>{"?Cannot open port " + line.slave() + ": in use by process " +
                                              std::to_string(pid) + " (kermit)"})
      << r.output;
  (void)std::system(("rm -rf " + dir).c_str());
}

TEST_F(KermitLocks, WhileJovkermHoldsTheLineCKermitRefusesItUntilSigterm) {
  Pty line;
  line.HoldSlave();
  const std::string dir = MakeTempDir();
  std::string whileHeld;
  // Nobody sends on this line, so the receive keeps jovkerm waiting with the port held. Within
  // that time the callback lets C-Kermit try the line, then ends jovkerm with SIGTERM.
  const ProgramResult r = RunJovkerm("set display serial\r\nset port " + line.slave() +
                                         "\r\nset send timeout 30\r\nreceive " + dir + "/never.bin\r\n",
                                     WhileRunning(
                                         [&](int pid) {
                                           whileHeld = CKermitTakes(line.slave(), dir);
                                           // Carries the process number out of the callback,
                                           // behind C-Kermit's output. If the callback never ran,
                                           // the marker is missing and the ASSERT below stops the
                                           // test.
                                           whileHeld += "PID " + std::to_string(pid);
                                           ::kill(pid, SIGTERM);
                                         },
                                         "Receiving into"));
  // The last match is the marker appended by the callback, whatever C-Kermit printed before it.
  // The number starts 4 characters on.
  const size_t at = whileHeld.rfind("PID ");
  ASSERT_NE(at, std::string::npos) << r.output;
  EXPECT_NE(whileHeld.find("Locked by process " + whileHeld.substr(at + 4)), std::string::npos) << whileHeld;
  EXPECT_NE(whileHeld.find("STATUS 1"), std::string::npos) << whileHeld;
  EXPECT_EQ(r.exitCode, -1) << "ended by the signal";
  EXPECT_NE(::access(LockOf(line.slave()).c_str(), F_OK), 0) << "SIGTERM leaves no lock behind";
  // A second try shows that the line is really free again, not just that the lock file has gone.
  const std::string after = CKermitTakes(line.slave(), dir);
  EXPECT_NE(after.find("STATUS 0"), std::string::npos) << after;
  EXPECT_EQ(after.find("Locked"), std::string::npos) << after;
  EXPECT_FALSE(::access((dir + "/never.bin").c_str(), F_OK) == 0);
  (void)std::system(("rm -rf " + dir).c_str());
}

TEST_F(KermitLocks, AStaleLockOfADeadProcessIsRemoved) {
  const std::string dir = MakeTempDir();
  ASSERT_EQ(std::system(("mkdir " + dir + "/srv").c_str()), 0);
  PtyRelay line;
  // The lock is laid on jovkerm's end of the relay. The server opens the other end, whose lock
  // file has a different name.
  const std::string lock = LockOf(line.b());
  char text[16];
  // The usual UUCP form: the process number right-aligned in ten characters, then a newline. With
  // the final zero that is 12 bytes, within the 16.
  std::snprintf(text, sizeof text, "%10d\n", DeadPid());
  WriteFile(lock, text);
  KermitServer server(line.a(), dir, InteropCase{"Stale", 1, "none", false});
  const ProgramResult r = RunJovkerm("set port " + line.b() +
                                         "\r\nset send timeout 2\r\nremote host echo the line is ours\r\nfinish\r\n",
                                     LongRun());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // The echoed text proves that jovkerm opened the port despite the lock and talked to the server
  // through it.
  EXPECT_NE(r.output.find("the line is ours"), std::string::npos) << r.output;
  EXPECT_NE(::access(lock.c_str(), F_OK), 0) << "the stale lock was replaced by ours, and ours removed";
  ::unlink(lock.c_str());
  (void)std::system(("rm -rf " + dir).c_str());
}

// Even and mark parity take the eighth bit of each character, so bytes above 127 must travel with
// a prefix. The plain cases cover each check by itself, and the last one adds long packets and
// windows. The first field becomes part of the test's name, so it must stay unique and free of
// blanks.
INSTANTIATE_TEST_SUITE_P(Lines, KermitInterop,
                         ::testing::Values(InteropCase{"Check1", 1, "none", false},
                                           InteropCase{"Check2", 2, "none", false},
                                           InteropCase{"Check3", 3, "none", false},
                                           InteropCase{"Check3EvenParity", 3, "even", false},
                                           InteropCase{"Check1MarkParity", 1, "mark", false},
                                           InteropCase{"LongPacketsAndWindows", 3, "none", true}),
                         [](const auto& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace jov::jovkerm::testing
