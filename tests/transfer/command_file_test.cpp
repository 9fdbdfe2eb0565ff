/*
 * Checks the Kermit command files that the writer functions produce, line by line, as they arrive
 * on the host's disk. A test opens a KermitCommandFile under a DOS path, passes it to one or more
 * writers, closes it and compares the host file's lines. Settings reach the setup block through a
 * SettingsTable, while the other writers take their text as arguments. A line over 110 characters
 * makes a writer fail and closes the file, so table-driven tests open a new one for each case. The
 * last tests cover Open itself, which must refuse a name already taken by a link or by another
 * user's file.
 */
#include "transfer/command_file.h"

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "transfer/step_names.h"
#include "transfer_fixture.h"

namespace jov {
namespace {

using ::testing::ElementsAre;
using testing::DosLines;
using testing::ReadHostFile;

// Opens file_ before each test. Tests that need a file per case use a local one under another DOS
// name, so the two do not collide.
class CommandFileTest : public testing::TransferFixture {
 protected:
  void SetUp() override { ASSERT_EQ(file_.Open(*fs_, messages_, "C:\\TMP\\PROG.SAX"), kOk); }

  // Closes the file before reading it back, so it belongs at the end of a test. Close must also
  // give kOk when a failed write has closed the file already.
  std::vector<std::string> Written() {
    EXPECT_EQ(file_.Close(), kOk);
    return DosLines(ReadHostFile(Host("TMP/PROG.SAX")));
  }

  KermitCommandFile file_;
};

// The doubled backslashes put the characters \13\10 into the file as text, not as a carriage
// return and line feed. These eight lines are the layout that the next two tests index into.
TEST_F(CommandFileTest, SetupBlockOfTheDefaultSettings) {
  ASSERT_EQ(WriteSetupBlock(file_, settings_), kOk);
  EXPECT_THAT(Written(), ElementsAre("echo \\13\\10xFeR set up PC communication\\13\\10", "set display serial",
                                     "set port 1", "set baud 9600", "set parity None", "set block-check 3",
                                     "set send pause 20", "set send timeout 5"));
}

TEST_F(CommandFileTest, SetupBlockFollowsTheCommunicationSettings) {
  struct Case {
    int16_t port, baud, parity, checksum, delay;
    std::vector<std::string> expected;  // lines 3 to 7
  };
  // Parity is a number that selects a name: 1 Odd, 2 Even, 3 Mark, 4 Space. The other four values
  // are written as decimal numbers, including a delay of 0.
  const Case cases[] = {
      {2, 1200, 1, 1, 0, {"set port 2", "set baud 1200", "set parity Odd", "set block-check 1", "set send pause 0"}},
      {1, 2400, 2, 2, 127, {"set port 1", "set baud 2400", "set parity Even", "set block-check 2", "set send pause 127"}},
      {1, 4800, 3, 3, 5, {"set port 1", "set baud 4800", "set parity Mark", "set block-check 3", "set send pause 5"}},
      {2, 9600, 4, 3, 20, {"set port 2", "set baud 9600", "set parity Space", "set block-check 3", "set send pause 20"}},
      // A value with no name leaves nothing after the blank.
      {1, 9600, 9, 3, 20, {"set port 1", "set baud 9600", "set parity ", "set block-check 3", "set send pause 20"}},
  };
  for (const Case& c : cases) {
    // The parity line differs in each case, so it is enough to name the one that failed.
    SCOPED_TRACE(c.expected[2]);
    // A fresh table keeps one case's values out of the next and leaves the send timeout at its
    // default of 5.
    SettingsTable settings;
    settings.SetValue(SettingId::Port, c.port);
    settings.SetValue(SettingId::Baud, c.baud);
    settings.SetValue(SettingId::Parity, c.parity);
    settings.SetValue(SettingId::Checksum, c.checksum);
    settings.SetValue(SettingId::KermitPacketDelay, c.delay);
    KermitCommandFile file;
    ASSERT_EQ(file.Open(*fs_, messages_, "C:\\TMP\\SETUP.SAX"), kOk);
    ASSERT_EQ(WriteSetupBlock(file, settings), kOk);
    EXPECT_EQ(file.Close(), kOk);
    std::vector<std::string> lines = DosLines(ReadHostFile(Host("TMP/SETUP.SAX")));
    // Stops the test before the slice below could run past the end. As the same name is opened for
    // each case, the count also shows that Open starts from an empty file.
    ASSERT_EQ(lines.size(), 8u);
    // Index 0 is the echo marker and 1 is "set display serial", so 2 to 6 are the five lines that
    // depend on the case.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 7), c.expected);
    EXPECT_EQ(lines[7], "set send timeout 5");
  }
}

TEST_F(CommandFileTest, CustomKermitCommandsBecomeLinesOfTheirOwn) {
  struct Case {
    const char* custom;
    std::vector<std::string> extra;
  };
  // Commas separate the commands and blanks after a comma are dropped. An empty piece ends the
  // list: in "set retry 20,,set window 2" the second command is lost, and a leading comma leaves
  // no commands at all.
  const Case cases[] = {
      {"set retry 20, set window 2", {"set retry 20", "set window 2"}},
      {"set retry 20,   set window 2,set flow none", {"set retry 20", "set window 2", "set flow none"}},
      {"set retry 20,,set window 2", {"set retry 20"}},
      {",set retry 20", {}},
      {"set retry 20, ", {"set retry 20"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.custom);
    SettingsTable settings;
    settings.SetText(SettingId::CustomKermit, c.custom);
    KermitCommandFile file;
    ASSERT_EQ(file.Open(*fs_, messages_, "C:\\TMP\\CUSTOM.SAX"), kOk);
    ASSERT_EQ(WriteSetupBlock(file, settings), kOk);
    EXPECT_EQ(file.Close(), kOk);
    std::vector<std::string> lines = DosLines(ReadHostFile(Host("TMP/CUSTOM.SAX")));
    ASSERT_GE(lines.size(), 8u);
    // The custom commands follow the eight fixed lines. With exactly eight lines the range is
    // empty, which matches a case without extras.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.end()), c.extra);
  }
}

TEST_F(CommandFileTest, CustomCommandOverTheLineLimitFails) {
  // The first command fits, but the second has 111 characters, one over the limit.
  settings_.SetText(SettingId::CustomKermit, "set retry 5," + std::string(111, 'x'));
  EXPECT_EQ(WriteSetupBlock(file_, settings_), msg::kKermitLineTooLong);
  EXPECT_FALSE(file_.IsOpen());
}

TEST_F(CommandFileTest, MarkersAndTheLineLimit) {
  // "echo \13\10xFeR " and "\13\10" take 22 of the 110 characters.
  std::string longest(88, 'n');
  EXPECT_EQ(WriteStepMarker(file_, longest), kOk);
  // kNone succeeds without writing a line, so the five successful calls here leave four lines in
  // the file.
  EXPECT_EQ(WriteStepMarker(file_, step::kNone), kOk);
  EXPECT_EQ(WriteIndexMarker(file_, 12), kOk);
  EXPECT_EQ(WriteIndexMarker(file_, -1), kOk);
  EXPECT_EQ(WriteDoneMarker(file_), kOk);
  // 22 + 89 = 111, one too many. The failure closes the file, yet the lines written before it
  // stay, as the comparison below shows.
  EXPECT_EQ(WriteStepMarker(file_, longest + "n"), msg::kKermitLineTooLong);
  EXPECT_FALSE(file_.IsOpen());
  EXPECT_THAT(Written(), ElementsAre("echo \\13\\10xFeR " + longest + "\\13\\10", "echo \\13\\10xFeRi 12\\13\\10",
                                     "echo \\13\\10xFeRi -1\\13\\10", "echo \\13\\10xFeRs\\13\\10"));
}

TEST_F(CommandFileTest, RemoteHostTextIsPortableAndEscaped) {
  struct Case {
    std::string command;
    std::string text;
  };
  // A blank command becomes "@", so the remote host line is not left without a command. Each
  // semicolon gets a backslash, and a final "-" gets a blank after it so that the hyphen does not
  // end the line.
  const Case cases[] = {
      {"", "@"},
      {"   ", "@"},
      {"1 2 +", "1 2 +"},
      {"A;B; C", "A\\;B\\; C"},
      {"5 3 -", "5 3 - "},
      {"\xAE 1 \xAF", "\\<< 1 \\>>"},          // PC 174 and 175: the program brackets
      {"'X' \x1A 1", "'X' \\-> 1"},            // PC 26: the arrow
      {"\\<< already \\>>", "\\<< already \\>>"},  // escapes pass unchanged
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(RemoteHostText(c.command, text), kOk) << c.command;
    EXPECT_EQ(text, c.text) << c.command;
  }
}

TEST_F(CommandFileTest, RemoteHostLines) {
  // The last argument asks for the "if failure goto Error" line. The second call passes false and
  // kNone, and so adds just its "remote host" line.
  ASSERT_EQ(WriteRemoteHost(file_, step::kSaveStates, "3 TRANSIO", true), kOk);
  ASSERT_EQ(WriteRemoteHost(file_, step::kNone, "", false), kOk);
  EXPECT_THAT(Written(), ElementsAre("echo \\13\\10xFeR save transfer states and set transfer modes\\13\\10",
                                     "remote host 3 TRANSIO", "if failure goto Error", "remote host @"));
}

TEST_F(CommandFileTest, RemoteHostLengthLimits) {
  struct Case {
    std::string command;
    ErrorCode expected;
  };
  // Length is checked twice, as typed and again after escaping. The 111 blanks would shrink to "@"
  // and fit, so they fail on the first check, while 60 semicolons pass it and fail on the second.
  const Case cases[] = {
      {std::string(98, 'x'), kOk},                  // "remote host " + 98 = 110
      {std::string(99, 'x'), msg::kKermitLineTooLong},    // 111
      {std::string(111, ' '), msg::kKermitLineTooLong},   // the typed text itself is too long
      {std::string(60, ';'), msg::kKermitLineTooLong},    // 120 after escaping
      {std::string(32, '\xAE'), kOk},                // 96 after the escapes: 108
      {std::string(33, '\xAE'), msg::kKermitLineTooLong},  // 99: 111
  };
  for (const Case& c : cases) {
    KermitCommandFile file;
    ASSERT_EQ(file.Open(*fs_, messages_, "C:\\TMP\\LIMIT.SAX"), kOk);
    EXPECT_EQ(WriteRemoteHost(file, step::kNone, c.command, false), c.expected) << c.command.size();
    // A line that is too long closes the file and one that fits leaves it open. Close gives kOk
    // either way.
    EXPECT_EQ(file.IsOpen(), c.expected == kOk);
    EXPECT_EQ(file.Close(), kOk);
  }
}

TEST_F(CommandFileTest, SendGetReceiveAndFinish) {
  // Here "\<<" goes out as the single byte 0xAB, whereas the remote host text spells such
  // characters out as escapes.
  ASSERT_EQ(WriteSend(file_, step::kSendVariable, "C:\\TMP\\PROG.001", "A\\<<B"), kOk);
  // A get takes three lines: the command, the calculator's name and the PC path. The failure check
  // follows only when the last argument is true, while send adds it unasked.
  ASSERT_EQ(WriteGet(file_, step::kGetVariable, "xFkE", "C:\\TMP\\PROG.ERR", false), kOk);
  ASSERT_EQ(WriteGet(file_, step::kNone, "X", "C:\\TMP\\PROG.001", true), kOk);
  ASSERT_EQ(WriteReceive(file_, step::kReceiveMemory, "C:\\WORK\\VEX.MEM", true), kOk);
  ASSERT_EQ(WriteFinish(file_), kOk);
  // The literal is split after \xAB because a hex escape takes in every hex digit that follows,
  // and B is one.
  EXPECT_THAT(Written(),
              ElementsAre("echo \\13\\10xFeR send variable\\13\\10", "send C:\\TMP\\PROG.001 A\xAB"
                          "B",
                          "if failure goto Error", "echo \\13\\10xFeR get variable\\13\\10", "get", "xFkE",
                          "C:\\TMP\\PROG.ERR", "get", "X", "C:\\TMP\\PROG.001", "if failure goto Error",
                          "echo \\13\\10xFeR receive Vexon user memory file\\13\\10", "receive C:\\WORK\\VEX.MEM",
                          "if failure goto Error", "echo \\13\\10xFeR exit Vexon Kermit Server mode\\13\\10",
                          "finish"));
}

TEST_F(CommandFileTest, SendGetReceiveLengthLimits) {
  // 3 + 97 = 100 characters, so each case reaches the limit through its last few characters.
  const std::string path100 = "C:\\" + std::string(97, 'P');
  struct Case {
    const char* what;
    std::function<ErrorCode(KermitCommandFile&)> write;
    ErrorCode expected;
  };
  const Case cases[] = {
      // "send " + path + " " + name: 5 + 100 + 1 + 4 = 110.
      {"send 110", [&](KermitCommandFile& f) { return WriteSend(f, step::kNone, path100, "ABCD"); }, kOk},
      {"send 111", [&](KermitCommandFile& f) { return WriteSend(f, step::kNone, path100, "ABCDE"); },
       msg::kKermitLineTooLong},
      // The name counts in calculator characters: "\<<" is one.
      {"send escape", [&](KermitCommandFile& f) { return WriteSend(f, step::kNone, path100, "\\<<BCD"); }, kOk},
      // "get" + name + path + 1: 3 + 6 + 100 + 1 = 110.
      {"get 110", [&](KermitCommandFile& f) { return WriteGet(f, step::kNone, "ABCDEF", path100, false); }, kOk},
      {"get 111", [&](KermitCommandFile& f) { return WriteGet(f, step::kNone, "ABCDEFG", path100, false); },
       msg::kKermitLineTooLong},
      {"receive 110", [&](KermitCommandFile& f) { return WriteReceive(f, step::kNone, path100 + "12", false); },
       kOk},
      {"receive 111", [&](KermitCommandFile& f) { return WriteReceive(f, step::kNone, path100 + "123", false); },
       msg::kKermitLineTooLong},
  };
  for (const Case& c : cases) {
    KermitCommandFile file;
    ASSERT_EQ(file.Open(*fs_, messages_, "C:\\TMP\\LIMIT.SAX"), kOk);
    EXPECT_EQ(c.write(file), c.expected) << c.what;
    EXPECT_EQ(file.Close(), kOk);
  }
}

TEST_F(CommandFileTest, AFileOfAnotherNameInPlaceIsNotWrittenThrough) {
  // A link planted under the command file's name must not be followed.
  testing::WriteHostFile(Host("WORK/VICTIM.TXT"), "keep me");
  // The link is made on the host side, where C:\TMP\PLANTED.SAX leads, and its target exists, so
  // following it would succeed and damage the other file.
  std::filesystem::create_symlink(Host("WORK/VICTIM.TXT"), Host("TMP/PLANTED.SAX"));
  KermitCommandFile file;
  // Open reports kMessageFormatted, and the actual code and text are found in the message buffer.
  // The text names the DOS path, not the host's.
  EXPECT_EQ(file.Open(*fs_, messages_, "C:\\TMP\\PLANTED.SAX"), kMessageFormatted);
  EXPECT_EQ(messages_.Buffer().LastCode(), msg::kCannotOpenFile);
  EXPECT_EQ(messages_.Buffer().Text(), "Cannot open file C:\\TMP\\PLANTED.SAX");
  // The old content also shows that the target was not emptied before the refusal.
  EXPECT_EQ(ReadHostFile(Host("WORK/VICTIM.TXT")), "keep me");
}

TEST_F(CommandFileTest, SomeoneElsesFileInPlaceIsNotOverwritten) {
  // Only root can make a file of another user's here.
  if (geteuid() != 0) GTEST_SKIP() << "needs to give a file to another user";
  testing::WriteHostFile(Host("TMP/THEIRS.SAX"), "their text");
  // The test runs as root, which a file's mode does not stop from writing, so the refusal has to
  // depend on who owns the file.
  ASSERT_EQ(chown(Host("TMP/THEIRS.SAX").c_str(), 65534, 65534), 0);
  KermitCommandFile file;
  EXPECT_EQ(file.Open(*fs_, messages_, "C:\\TMP\\THEIRS.SAX"), kMessageFormatted);
  EXPECT_EQ(messages_.Buffer().Text(), "Cannot open file C:\\TMP\\THEIRS.SAX");
  EXPECT_EQ(ReadHostFile(Host("TMP/THEIRS.SAX")), "their text");
}

}  // namespace
}  // namespace jov
