/*
 * Checks the lookup of help topics and short help in files written to a temporary directory, which
 * takes the place of drive C. Files() lists the topic files once, so a test writes them before the
 * call, and later changes meet the old list. Topics are searched by name through that list; short
 * help is found by number in JOV2.HLP.
 */
#include "help/help_files.h"

#include <gtest/gtest.h>

#include "help/help_fixture.h"
#include "support/run_program.h"

namespace jov::help {
namespace {

using hlpc::test::ShortFileOf;
using hlpc::test::TopicFileOf;

class HelpFilesTest : public testing::Test {
 protected:
  HelpFiles Files() {
    HelpFiles files(platform::FileSystem({{3, dir_.Path()}}, dir_.Path()), messages_, "C:");
    EXPECT_EQ(files.FindHelpFiles(), kOk);
    return files;
  }
  std::string Message() const { return messages_.Buffer().Text(); }

  jov::test::TempDir dir_;
  Messages messages_;
};

TEST_F(HelpFilesTest, TopicFilesAreListedWithJov1FirstAndWithoutTheShortHelp) {
  for (const char* name : {"ZED.HLP", "JOV1.HLP", "AAA.HLP", "JOV2.HLP", "NOTES.TXT"}) dir_.Write(name, "");
  dir_.Write(".HIDDEN.HLP", "");
  // JOV1.HLP comes first and the others follow in alphabetical order.
  EXPECT_EQ(Files().TopicFiles(), (std::vector<std::string>{"JOV1.HLP", "AAA.HLP", "ZED.HLP"}));
}

TEST_F(HelpFilesTest, ANameIsLookedUpInEachFileInTurn) {
  dir_.Write("JOV1.HLP", TopicFileOf(".topic Contents\nSee @{Contents}.\n"));
  dir_.Write("MORE.HLP", TopicFileOf(".topic Contents\nshadowed\n.topic Extra\n.title More\nfrom MORE\n"));
  HelpFiles files = Files();
  HelpLocation where;
  HelpTopic topic;
  ASSERT_EQ(files.FindTopic("EXTRA", 73, where, topic), kOk);
  // The file in a location is an index into the list of topic files: JOV1.HLP is 0 and MORE.HLP 1.
  EXPECT_EQ(where.file, 1);
  EXPECT_EQ(topic.title, "More");
  // Upper and lower case do not matter, and the first file that has the name wins over later ones.
  ASSERT_EQ(files.FindTopic("contents", 73, where, topic), kOk);
  EXPECT_EQ(where.file, 0);
  HelpTopic again;
  ASSERT_EQ(files.ReadTopicAt(where, 73, again), kOk);
  EXPECT_EQ(again.lines.size(), topic.lines.size());
  EXPECT_EQ(files.FindTopic("Missing", 73, where, topic), kMessageFormatted);
  EXPECT_EQ(Message(), "Cannot find help for Missing");
}

TEST_F(HelpFilesTest, LookupCutsTheNameTo78Characters) {
  std::string name(78, 'N');
  dir_.Write("JOV1.HLP", TopicFileOf(".topic " + name + "\ntext\n"));
  HelpLocation where;
  HelpTopic topic;
  // The 82 characters asked for are cut to the 78 of the stored name, so they match.
  EXPECT_EQ(Files().FindTopic(name + "MORE", 73, where, topic), kOk);
}

TEST_F(HelpFilesTest, FileFailuresAreReportedWithThePath) {
  dir_.Write("JOV1.HLP", TopicFileOf(".topic Contents\ntext\n"));
  dir_.Write("ZZ.HLP", TopicFileOf(".topic Last\ntext\n"));
  HelpFiles files = Files();
  HelpLocation where;
  HelpTopic topic;
  dir_.Write("JOV1.HLP", std::string(20, '\0'));  // index cut short
  // The topic is in the intact ZZ.HLP, but a failure in an earlier file ends the search before it
  // gets there.
  EXPECT_EQ(files.FindTopic("Last", 73, where, topic), kMessageFormatted);
  EXPECT_EQ(Message(), "Cannot read from file C:\\JOV1.HLP");
  std::remove((dir_ / "JOV1.HLP").c_str());
  EXPECT_EQ(files.FindTopic("Last", 73, where, topic), kMessageFormatted);
  EXPECT_EQ(Message(), "Cannot open file C:\\JOV1.HLP");
  EXPECT_EQ(files.ReadTopicAt({0, 108}, 73, topic), kMessageFormatted);
  EXPECT_EQ(Message(), "Cannot open file C:\\JOV1.HLP");
}

TEST_F(HelpFilesTest, ShortHelpIsReadByContextAndIsMissingQuietly) {
  HelpFiles files = Files();
  ShortHelpText text;
  // JOV2.HLP is not tied to the list made by Files(): written after this call, it is found by the
  // next read.
  EXPECT_EQ(files.ReadShortHelp(1001, text), HelpFiles::ShortHelp::Missing);  // no JOV2.HLP
  dir_.Write("JOV2.HLP", ShortFileOf(".context 1001 2999\n.title New\nStarts afresh.\n"));
  ASSERT_EQ(files.ReadShortHelp(2999, text), HelpFiles::ShortHelp::Ok);
  EXPECT_EQ(text.title, "New");
  EXPECT_EQ(text.lines.at(0).substr(0, 15), "Starts afresh. ");
  // The contexts of an entry are single numbers, not a range: 1002 lies between 1001 and 2999 and
  // has no text.
  for (int context : {0, 1002, 3000}) {
    EXPECT_EQ(files.ReadShortHelp(context, text), HelpFiles::ShortHelp::Missing) << context;
  }
  dir_.Write("JOV2.HLP", "\x01");
  // A damaged short help file counts as missing, where a damaged topic file is reported.
  EXPECT_EQ(files.ReadShortHelp(1001, text), HelpFiles::ShortHelp::Missing);
}

}  // namespace
}  // namespace jov::help
