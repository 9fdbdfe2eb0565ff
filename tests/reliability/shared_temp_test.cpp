// The temporary directory is shared (TMP=/tmp): whatever another user
// plants under a name Jovix or jovkerm is about to use — a link to a file
// of ours, a link to nowhere, a hard link, a pipe, a file of their own — is
// neither written through nor replaced, at every place working files are
// made.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "jovkerm/file_host.h"
#include "jovkerm/port_lock.h"
#include "model/model_fixture.h"
#include "model/safe_file.h"
#include "platform/dos_file.h"
#include "platform/private_directory.h"
#include "platform/program.h"

namespace jov::testing {
namespace {

// Text of VICTIM.TXT, compared after each making. A write through a symlink or hard link to that
// file would change it.
constexpr const char* kVictim = "victim's own text";
constexpr uid_t kOtherUser = 65534;

// One kind of obstacle. A make that returns false skips the test instead of failing it, so a
// system that cannot build the obstacle reports no false error.
struct Plant {
  const char* name;
  // Makes the plant at the host path; false when it cannot be made here.
  std::function<bool(const platform::testing::HostTree&, const std::string&)> make;
};

// Two targets matter here: VICTIM.TXT exists beforehand and must keep its text, while NOWHERE is
// never created by the test itself, so if it appears, a dangling link was followed.
const Plant kPlants[] = {
    {"symlink to a file of ours",
     [](const auto& tree, const std::string& at) { return symlink(tree.Path("VICTIM.TXT").c_str(), at.c_str()) == 0; }},
    {"symlink to nowhere",
     [](const auto& tree, const std::string& at) { return symlink(tree.Path("NOWHERE").c_str(), at.c_str()) == 0; }},
    {"hard link to a file of ours",
     [](const auto& tree, const std::string& at) { return link(tree.Path("VICTIM.TXT").c_str(), at.c_str()) == 0; }},
    {"pipe", [](const auto&, const std::string& at) { return mkfifo(at.c_str(), 0666) == 0; }},
    {"another user's file",
     [](const auto& tree, const std::string& at) {
       // Write takes a path relative to the root, so the root and its slash are cut off: with root
       // "/tmp/x" the cut is at 7, and "/tmp/x/SHARED/JOVK0001.LOG" becomes "SHARED/JOVK0001.LOG".
       tree.Write(at.substr(tree.Root().size() + 1), "another user's text");
       // Giving a file away needs privilege. Without it chown fails, the lambda returns false and
       // the test is skipped.
       return chown(at.c_str(), kOtherUser, kOtherUser) == 0;
     }},
};

// One place where a working file is made: the host path a plant takes,
// and the making (which checks its own outcome).
struct Place {
  const char* name;
  // Runs before the plant exists, so it may also prepare what the place needs, such as an
  // environment variable, or find out a name by trial.
  std::function<std::string(ModelFixture&)> plantAt;
  // Runs with the plant already standing at the path that plantAt returned.
  std::function<void(ModelFixture&)> make;
};

std::string Shared(ModelFixture& f, const char* name) { return f.Tree().Path(std::string("SHARED/") + name); }

const Place kPlaces[] = {
    {"jov's working file", [](ModelFixture& f) { return Shared(f, "JOVK0001.SAX"); },
     [](ModelFixture& f) {
       // The exact plant name is asked for here, so the only right outcome is a refusal, whichever
       // plant stands there.
       platform::DosFile file;
       EXPECT_EQ(file.Open(f.Fs(), "C:\\SHARED\\JOVK0001.SAX", platform::DosFile::Mode::WriteSafe),
                 platform::DosStatus::AccessDenied);
     }},
    {"the log of a program jov runs", [](ModelFixture& f) { return Shared(f, "JOVK0001.LOG"); },
     [](ModelFixture& f) {
       // The script prints a line, so if its output did reach the planted log, the plant's
       // contents would change and the test body would see it.
       f.Tree().Write("SHARED/PROG", "#!/bin/sh\necho overwritten\n");
       // The program must be executable, or the run could fail for a reason that has nothing to do
       // with the log.
       chmod(f.Tree().Path("SHARED/PROG").c_str(), 0755);
       const platform::RunResult result = platform::RunProgram(f.Fs(), {"C:\\SHARED\\PROG", {}, "C:\\SHARED\\JOVK0001.LOG"});
       EXPECT_EQ(result.outcome, platform::RunOutcome::OutputNotOpened);
     }},
    {"jov's private directory",
     [](ModelFixture& f) {
       // The name this process tries first, taken back for the plant.
       std::string first;
       // The name is learned by making the directory once and removing it again. This relies on
       // the later call in the same process trying the same name first. EXPECT is used because
       // ASSERT cannot stand in a lambda that returns a value.
       EXPECT_EQ(platform::MakePrivateDirectory(f.Fs(), "C:\\SHARED", "JVX", first), platform::DosStatus::Ok);
       EXPECT_EQ(f.Fs().RemoveDirectory(first), platform::DosStatus::Ok);
       return Shared(f, first.substr(first.rfind('\\') + 1).c_str());
     },
     [](ModelFixture& f) {
       std::string made;
       // Unlike the cases above, the making must succeed here, under some name other than the
       // planted one. A failing ASSERT leaves only this lambda; the test body still checks the
       // plant.
       ASSERT_EQ(platform::MakePrivateDirectory(f.Fs(), "C:\\SHARED", "JVX", made), platform::DosStatus::Ok);
       struct stat st {};
       std::string host;
       bool exists = false;
       ASSERT_EQ(f.Fs().HostPathOf(made, host, exists), platform::DosStatus::Ok);
       // lstat does not follow links, so a symlink to a directory would not pass as a directory.
       ASSERT_EQ(lstat(host.c_str(), &st), 0);
       EXPECT_TRUE(S_ISDIR(st.st_mode));
       EXPECT_EQ(st.st_mode & 0777, 0700u);
       EXPECT_EQ(st.st_uid, geteuid());
     }},
    {"the temporary file of a save", [](ModelFixture& f) { return Shared(f, "JOVSAV00.TMP"); },
     [](ModelFixture& f) {
       SafeTextFile file(f.Fs());
       ASSERT_EQ(file.Open("C:\\SHARED\\GAME.APP"), SafeTextFile::Result::Ok);
       // The plant holds JOVSAV00.TMP, so the save has to move on to the next number.
       EXPECT_EQ(file.TemporaryPath(), "C:\\SHARED\\JOVSAV01.TMP");
       EXPECT_TRUE(file.WriteLine("saved"));
       EXPECT_EQ(file.Commit(), SafeTextFile::Result::Ok);
       EXPECT_EQ(f.Tree().Read("SHARED/GAME.APP"), "saved\r\n");
     }},
    {"a file jovkerm receives", [](ModelFixture& f) { return Shared(f, "JOVG0001.TMP"); },
     [](ModelFixture& f) {
       // Declared before the log that writes to it, so it is destroyed, and the stream closed,
       // after the log is gone.
       std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen("/dev/null", "w"), std::fclose);
       jovkerm::Log log(out.get());
       jovkerm::TransferDisplay display(log);
       jovkerm::FileHost host(log, display);
       host.ReceiveInto(Shared(f, "JOVG0001.TMP"));
       std::string error;
       EXPECT_EQ(host.OpenSink(kermit::SinkKind::File, "X", error), kermit::Status::Refused);
       EXPECT_EQ(error, "Cannot create " + Shared(f, "JOVG0001.TMP") + ": something else stands in its place");
     }},
    {"jovkerm's port lock",
     [](ModelFixture& f) {
       // The name its lock's first draft once had: known in advance.
       setenv("JOVLOCKDIR", f.Tree().Path("SHARED").c_str(), 1);
       // For process 4242 the plant is SHARED/LTMP.4242.
       return Shared(f, ("LTMP." + std::to_string(getpid())).c_str());
     },
     [](ModelFixture& f) {
       jovkerm::PortLock lock;
       std::string error;
       std::string note;
       // Taking the lock must work despite the plant, and without a note to the user.
       EXPECT_TRUE(lock.TakeFile(f.Tree().Path("ttyS77"), error, note)) << error;
       EXPECT_EQ(note, "");
       // The lock file holds the process number right-aligned in ten columns and a newline: 4242
       // is written as six blanks, then "4242".
       EXPECT_EQ(f.Tree().Read("SHARED/LCK..ttyS77"), std::string(10 - std::to_string(getpid()).size(), ' ') +
                                                          std::to_string(getpid()) + "\n");
       lock.Release();
       // The environment belongs to the whole process, so the variable would otherwise carry over
       // into later tests.
       unsetenv("JOVLOCKDIR");
     }},
};

// What a plant is, to see afterwards that it was left as it stood.
struct Standing {
  bool exists = false;
  mode_t type = 0;
  ino_t inode = 0;
  uid_t owner = 0;
  // Compares all four fields. The inode shows a replacement even when the new file has the same
  // type and owner.
  bool operator==(const Standing&) const = default;
};

// Looks at the entry itself and not at a link's target. A path that is missing gives the default
// value, with exists false.
Standing StandingOf(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return {};
  return {true, st.st_mode & S_IFMT, st.st_ino, st.st_uid};
}

std::string ReadAny(const std::string& path) {
  std::string text;
  // O_NONBLOCK lets the pipe be opened although nobody writes to it; a plain open would wait
  // forever. The pipe then reads as empty, and the dangling link gives "<unreadable>".
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "<unreadable>";
  char buffer[256];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(fd);
  return text;
}

using PlantAndPlace = std::tuple<Plant, Place>;

class SharedTemporaryDirectory : public ::testing::TestWithParam<PlantAndPlace> {};

TEST_P(SharedTemporaryDirectory, APlantIsNeitherWrittenThroughNorReplaced) {
  const auto& [plant, place] = GetParam();
  ModelFixture f;
  f.Tree().MakeDir("SHARED");
  // chmod sets the mode regardless of the umask: writable by everyone, with the sticky bit, as
  // /tmp usually is.
  chmod(f.Tree().Path("SHARED").c_str(), 01777);
  f.Tree().Write("VICTIM.TXT", kVictim);
  const std::string at = place.plantAt(f);
  if (!plant.make(f.Tree(), at)) GTEST_SKIP() << "this system cannot make the plant (another user's file needs root)";
  // Taken after planting and before the making, so that both can be compared with the state
  // afterwards.
  const Standing before = StandingOf(at);
  const std::string contents = ReadAny(at);

  place.make(f);

  EXPECT_EQ(f.Tree().Read("VICTIM.TXT"), kVictim);
  EXPECT_FALSE(f.Tree().Exists("NOWHERE"));
  EXPECT_EQ(StandingOf(at), before);
  EXPECT_EQ(ReadAny(at), contents);
}

// Test names may hold only letters, digits and underscores: "jov's log" becomes "jov_s_log".
std::string Named(const char* text) {
  std::string name;
  for (const char* c = text; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

// Each of the five plants meets each of the six places, which makes thirty tests.
INSTANTIATE_TEST_SUITE_P(PlantsAndPlaces, SharedTemporaryDirectory,
                         ::testing::Combine(::testing::ValuesIn(kPlants), ::testing::ValuesIn(kPlaces)),
                         [](const ::testing::TestParamInfo<PlantAndPlace>& param) {
                           return Named(std::get<0>(param.param).name) + "_at_" + Named(std::get<1>(param.param).name);
                         });

}  // namespace
}  // namespace jov::testing
