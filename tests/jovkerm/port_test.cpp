// The serial side of jovkerm without a program run: the ports it lists, the
// names of lock files, and the message when permission is denied, taken by a
// process that really lacks it.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "jovkerm/port_errors.h"
#include "jovkerm/port_list.h"
#include "jovkerm/port_lock.h"
#include "jovkerm/pty_line.h"
#include "jovkerm/serial_port.h"

namespace jov::jovkerm {
namespace {

using testing::MakeTempDir;

void Touch(const std::string& path) { std::ofstream(path) << ""; }

TEST(JovkermPorts, StableNamesFirstThenAdaptersThenBuiltInPortsWithAUart) {
  const std::string root = MakeTempDir();
  const std::string dev = root + "/dev";
  const std::string sys = root + "/sys";
  ASSERT_EQ(std::system(("mkdir -p " + dev + "/serial/by-id " + sys + "/ttyS0 " + sys + "/ttyS1 " + sys + "/ttyS10")
                            .c_str()),
            0);
  for (const char* name : {"ttyUSB1", "ttyUSB0", "ttyACM0", "ttyS0", "ttyS1", "ttyS10", "tty0", "ttyprintk"})
    Touch(dev + "/" + name);
  std::ofstream(sys + "/ttyS0/type") << "4\n";
  std::ofstream(sys + "/ttyS1/type") << "0\n";  // listed by the kernel, no hardware
  std::ofstream(sys + "/ttyS10/type") << "4\n";
  ASSERT_EQ(::symlink("../../ttyUSB1", (dev + "/serial/by-id/usb-FTDI_TTL232R-if00-port0").c_str()), 0);
  ASSERT_EQ(::symlink("../../ttyACM0", (dev + "/serial/by-id/usb-Vexon_Link-if00").c_str()), 0);

  const auto ports = ListPorts(dev, sys);
  std::vector<std::string> paths;
  for (const PortEntry& p : ports) paths.push_back(p.path.substr(dev.size()));
  EXPECT_EQ(paths, (std::vector<std::string>{"/serial/by-id/usb-FTDI_TTL232R-if00-port0",
                                             "/serial/by-id/usb-Vexon_Link-if00", "/ttyACM0", "/ttyUSB0", "/ttyUSB1",
                                             "/ttyS0", "/ttyS10"}));
  ASSERT_GE(ports.size(), 3u);
  EXPECT_EQ(DescribePorts({ports[0], ports[2]}),
            dev + "/serial/by-id/usb-FTDI_TTL232R-if00-port0 (ttyUSB1), " + dev + "/ttyACM0");
  EXPECT_EQ(DescribePorts({ports[0], ports[2]}, true), dev + "/ttyACM0");
  EXPECT_EQ(DescribePorts({}), "none found");
  EXPECT_EQ(DescribePorts({ports[0]}, true), "none found");
  // A lock file is named after the device a stable name leads to, as
  // C-Kermit and minicom name it.
  EXPECT_EQ(LockFileName(ports[0].path), "LCK..ttyUSB1");
  EXPECT_EQ(LockFileName("/dev/pts/7"), "LCK..7");
  (void)std::system(("rm -rf " + root).c_str());
}

// Lock files as other programs write them: ten digits (C-Kermit, minicom),
// fewer with a line end, four binary bytes (old UUCP). Process 1 is alive.
TEST(JovkermPorts, LockFilesOfOtherProgramsAreRead) {
  const std::string dir = MakeTempDir();
  ::setenv("JOVLOCKDIR", dir.c_str(), 1);
  const int one = 1;
  for (const std::string& content :
       {std::string("         1\n"), std::string("  1\n"), std::string("1\n"),
        std::string(reinterpret_cast<const char*>(&one), sizeof one)}) {
    SCOPED_TRACE(content.size());
    { std::ofstream(dir + "/LCK..ttyUSB3") << content; }
    PortLock lock;
    std::string error, note;
    EXPECT_FALSE(lock.TakeFile("/dev/ttyUSB3", error, note));
    EXPECT_EQ(error.rfind("in use by process 1", 0), 0u) << error;
    EXPECT_TRUE(note.empty());
    EXPECT_TRUE(lock.lockFile().empty());
  }
  ::unsetenv("JOVLOCKDIR");
  (void)std::system(("rm -rf " + dir).c_str());
}

// A device node of group dialout that a process outside the group opens:
// made by root, opened after dropping to nobody in a child, through the same
// SerialPort that jovkerm uses.
TEST(JovkermPorts, PermissionDeniedNamesTheGroupToJoin) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root: to make a device node of another group and drop to a user outside it";
  const group* dialout = ::getgrnam("dialout");
  if (!dialout) GTEST_SKIP() << "no group dialout on this machine";
  const gid_t dialoutGid = dialout->gr_gid;
  // The device behind it does not matter: the permission is checked first
  // (a pseudo-terminal's slave opens only through its own file system).
  struct stat st{};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  const std::string dir = MakeTempDir();
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  const std::string node = dir + "/ttyUSB9";
  ASSERT_EQ(::mknod(node.c_str(), S_IFCHR | 0660, st.st_rdev), 0) << std::strerror(errno);
  ASSERT_EQ(::chown(node.c_str(), 0, dialoutGid), 0);
  ASSERT_EQ(::chmod(node.c_str(), 0660), 0);
  const int asRoot = ::open(node.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (asRoot < 0) GTEST_SKIP() << "device nodes cannot be opened in " << dir << " (a nodev mount?)";
  ::close(asRoot);
  // The child says what went wrong on its standard output.
  test::ChildOptions how;
  how.output = test::Stream::Pipe();
  test::ChildProcess child;
  ASSERT_TRUE(child.Fork(
      [&] {
        ::setenv("JOVLOCKDIR", dir.c_str(), 1);
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) return 2;
        SerialPort port;
        std::string error, note;
        const bool opened = port.Open(node, LineSettings{}, error, note);
        (void)!::write(STDOUT_FILENO, error.data(), error.size());
        return opened ? 1 : 0;
      },
      how));
  const test::ExitStatus status = child.ReadToExit(std::chrono::seconds(10));
  const std::string& message = child.OutputText();
  ASSERT_TRUE(WIFEXITED(status.waitStatus));
  ASSERT_NE(status.code, 2) << "could not drop to nobody";
  EXPECT_EQ(status.code, 0) << "nobody opened a device of group dialout";
  EXPECT_EQ(message,
            "permission denied: join group dialout (takes effect at your next login): sudo usermod -aG dialout nobody");
  std::ifstream none(dir + "/LCK..ttyUSB9");
  EXPECT_FALSE(none.good()) << "a port that cannot be opened leaves no lock";
  (void)std::system(("rm -rf " + dir).c_str());
}

TEST(JovkermPorts, OtherReasonsInAUsersTerms) {
  EXPECT_EQ(ExplainOpenError("/dev/ttyUSB0", ENOENT).rfind("no such device (ports present: ", 0), 0u);
  EXPECT_EQ(ExplainOpenError("/dev/ttyUSB0", EBUSY), "busy, another program has it open for itself");
  EXPECT_EQ(ExplainOpenError("/dev/ttyUSB0", ENXIO), "no device answers there (unplugged?)");
  SerialPort port;
  std::string error, note;
  EXPECT_FALSE(port.Open("/dev/null", LineSettings{}, error, note));
  EXPECT_EQ(error, "not a serial port");
}

}  // namespace
}  // namespace jov::jovkerm
