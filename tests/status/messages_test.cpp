/*
 * Checks how error codes become texts and where reports go. The Format and Set calls leave their
 * text in a buffer and return kMessageFormatted, and ResolveReport and Report, given that value,
 * take the text and number from the buffer. Given a plain code, they look up the table text
 * instead. Report writes to standard error until a screen reporter is set.
 */
#include "status/messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace jov {
namespace {

TEST(MessageFormatting, FillsBufferAndReturnsFormatted) {
  Messages messages;
  // The return value is not -304 itself but the marker saying that a finished text waits in the
  // buffer. The code stays available through LastCode.
  EXPECT_EQ(messages.FormatMessageString(-304, "A.APP"), kMessageFormatted);
  EXPECT_EQ(messages.Buffer().Text(), "Cannot open file A.APP");
  EXPECT_EQ(messages.Buffer().LastCode(), -304);
}

TEST(MessageFormatting, EachOperation) {
  Messages messages;
  struct Case {
    std::function<ErrorCode(Messages&)> call;
    ErrorCode code;
    const char* text;
  };
  const Case cases[] = {
      {[](Messages& m) { return m.FormatMessageInt(-310, 12); }, -310, "File line 12 too long"},
      {[](Messages& m) { return m.FormatMessageStrings(-702, "send variable", "Invalid Syntax"); }, -702,
       "Cannot send variable;\nKermit error message: Invalid Syntax"},
      {[](Messages& m) { return m.FormatMessageStringInt(-602, "X.CMD", 7); }, -602,
       "Invalid character in file X.CMD\non line 7"},
      // Set copies its text as it stands: a placeholder is not formatted.
      {[](Messages& m) { return m.SetMessageText(-705, "Cannot %s as it stands"); }, -705, "Cannot %s as it stands"},
      // A text of the user with a percent sign passes through a %s unharmed.
      {[](Messages& m) { return m.FormatMessageString(-303, "C:\\100%\\%s.APP"); }, -303,
       "Invalid file path C:\\100%\\%s.APP"},
  };
  // One Messages object serves all the cases, so each call must replace the whole text and code of
  // the one before.
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(messages), kMessageFormatted);
    EXPECT_EQ(messages.Buffer().Text(), c.text);
    EXPECT_EQ(messages.Buffer().LastCode(), c.code);
  }
}

TEST(MessageText, RemembersCodeKeepsBuffer) {
  Messages messages;
  ASSERT_EQ(messages.FormatMessageString(-304, "B.APP"), kMessageFormatted);
  // A lookup changes the last code but not the buffer, so a text formatted earlier is still there,
  // now beside a code that is not its own.
  EXPECT_STREQ(messages.MessageText(-921), "JOVKERM.EXE");
  EXPECT_EQ(messages.Buffer().LastCode(), -921);
  EXPECT_EQ(messages.Buffer().Text(), "Cannot open file B.APP");
  EXPECT_STREQ(messages.MessageText(-930), "Browse\x18");
  // An empty string and not a null pointer, which EXPECT_STREQ would tell apart.
  EXPECT_STREQ(messages.MessageText(-410), "");
}

TEST(ResolveReport, MapsCodesToNumberAndText) {
  Messages messages;
  struct Case {
    ErrorCode code;
    int number;
    const char* text;
    bool memory;
  };
  // Three outcomes: a code with a table entry loses its sign, so -304 becomes 304; the codes for
  // lack of memory all become 301; the rest become 300 with the original number in the text.
  const Case cases[] = {
      {-304, 304, "Cannot open file %s", false},
      {-150, 300, "Unexpected fatal program error number -150;\nsave application and exit", false},
      {5, 300, "Unexpected fatal program error number 5;\nsave application and exit", false},
      {2350, 300, "Unexpected fatal program error number 2350;\nsave application and exit", false},
      // A code in the table's range that has no entry is an internal number too.
      {-399, 300, "Unexpected fatal program error number -399;\nsave application and exit", false},
      {12, 301, "Insufficient memory", true},
      {-103, 301, "Insufficient memory", true},
      {-301, 301, "Insufficient memory", true},
  };
  for (const Case& c : cases) {
    ReportText r = messages.ResolveReport(c.code);
    EXPECT_EQ(r.number, c.number) << c.code;
    EXPECT_EQ(r.text, c.text) << c.code;
    EXPECT_EQ(r.insufficientMemory, c.memory) << c.code;
  }
  // The argument is evaluated first and fills the buffer, from which ResolveReport then takes both
  // the number and the finished text.
  ReportText formatted = messages.ResolveReport(messages.FormatMessageString(-304, "A.APP"));
  EXPECT_EQ(formatted.number, 304);
  EXPECT_EQ(formatted.text, "Cannot open file A.APP");
}

TEST(Report, BeforeScreenWritesStandardErrorForm) {
  Messages messages;
  testing::internal::CaptureStderr();
  // Reported as a bare code, the table text is printed with its %s unfilled. A caller with a name
  // to show has to format first, as the next line does.
  messages.Report(-304);
  messages.Report(messages.FormatMessageString(-304, "A.APP"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            " \nError 304:\nCannot open file %s\n"
            " \nError 304:\nCannot open file A.APP\n");
}

TEST(Report, ScreenUpGoesToReporter) {
  Messages messages;
  std::vector<int> shown;
  messages.SetScreenReporter([&](const ReportText& r) { shown.push_back(r.number); });
  EXPECT_TRUE(messages.ScreenIsUp());
  messages.Report(-309);
  messages.Report(-103);
  // A null reporter puts the object back in its state before the screen.
  messages.SetScreenReporter(nullptr);
  EXPECT_FALSE(messages.ScreenIsUp());
  // The reporter receives resolved numbers: -103 arrives as 301.
  EXPECT_EQ(shown, (std::vector<int>{309, 301}));
}

TEST(CommandTitle, IndexesAndBounds) {
  // Indexes 0 and 37 lie just outside the titles and must give an empty string, not a null
  // pointer.
  EXPECT_STREQ(CommandTitle(0), "");
  EXPECT_STREQ(CommandTitle(19), " Send Changed ");
  EXPECT_STREQ(CommandTitle(36), " Vexon Immediate ");
  EXPECT_STREQ(CommandTitle(37), "");
}

}  // namespace
}  // namespace jov
