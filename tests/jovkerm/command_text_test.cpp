/*
 * Checks how jovkerm takes its script lines apart and the exact bytes its log writes. The text
 * tests run small tables of input and expected result through functions that only look at the
 * string given, so their order does not matter. The log tests send Log into a memory stream and
 * compare the whole output at once, so a missing or extra line break fails too. The expected lines
 * matter because Jovix reads them by how they begin.
 */
#include "jovkerm/command_text.h"

#include <gtest/gtest.h>

#include "jovkerm/log.h"

namespace jov::jovkerm {
namespace {

// A colon opens a label only as the first character after blanks. A colon with no name gives
// nullopt, not an empty label.
TEST(JovkermText, CommentsAndLabels) {
  EXPECT_TRUE(IsCommentLine("; a comment"));
  EXPECT_TRUE(IsCommentLine("   # another"));
  EXPECT_FALSE(IsCommentLine("echo ;"));
  EXPECT_EQ(LabelOf(":Error"), "Error");
  EXPECT_EQ(LabelOf("  :End  "), "End");
  EXPECT_EQ(LabelOf(":"), std::nullopt);
  EXPECT_EQ(LabelOf("echo :x"), std::nullopt);
}

TEST(JovkermText, TrailingComments) {
  const std::pair<const char*, const char*> cases[] = {
      {"block-check 3 ; the best", "block-check 3"},
      {"a;b", "a;b"},  // no white space before it: part of the text
      {"x\t; tab", "x"},
      {"plain  ", "plain"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(StripTrailingComment(in), out) << in;
}

TEST(JovkermText, RemoteHostLines) {
  struct Case {
    const char* in;
    const char* out;
    bool continues;
  } const cases[] = {
      {"1 2 +", "1 2 +", false},
      {"\"a\\;b\" 5", "\"a;b\" 5", false},          // \; is a plain ;
      {"DUP ; comment", "DUP ", false},             // ; after a blank starts a comment
      {"\\;\\;", ";;", false},
      {"1 2 -", "1 2 ", true},                      // a last '-' continues the line
      {"1 2 - ", "1 2 - ", false},                  // Jovix's blank after a '-' stops that
      {"\\<< 1 \\>> EVAL", "\\<< 1 \\>> EVAL", false},  // calculator escapes pass untouched
      {"; all comment", "", false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so the check fails if RemoteHostLine leaves
    // the flag unset in either case.
    bool continues = !c.continues;
    EXPECT_EQ(RemoteHostLine(c.in, continues), c.out) << c.in;
    EXPECT_EQ(continues, c.continues) << c.in;
  }
}

TEST(JovkermText, EchoCodes) {
  // The codes are decimal: \13\10 is CR LF. In \0651 the three digits 065 give 'A' and the 1 stays
  // text.
  const std::pair<std::string, std::string> cases[] = {
      {"\\13\\10xFeR send variable\\13\\10", "\r\nxFeR send variable\r\n"},
      {"\\\\", "\\"},
      {"\\0651", "A1"},          // at most three digits
      {"\\256", "\\256"},        // beyond 255: kept as it stands
      {"\\<<", "\\<<"},
      {"end\\", "end\\"},
      {"\\7\\65", std::string("\a") + "A"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(EchoText(in), out) << in;
}

// The blank at the end must survive: RemoteHostLine takes "1 2 -" as continued but "1 2 - " as
// complete.
TEST(JovkermText, SplitWordKeepsTheRestAsItStands) {
  const Split s = SplitWord("  send   C:\\TMP\\PROG.001 A;1 - ");
  EXPECT_EQ(s.word, "send");
  EXPECT_EQ(s.rest, "C:\\TMP\\PROG.001 A;1 - ");
  EXPECT_EQ(SplitWord("quit").rest, "");
}

TEST(JovkermLog, LinesJovixReadsByTheirBeginnings) {
  char* data = nullptr;
  size_t size = 0;
  // The stream allocates the buffer itself. data and size can be relied on only after a flush or
  // fclose, and the buffer must then be freed.
  std::FILE* out = ::open_memstream(&data, &size);
  {
    Log log(out);
    log.Progress("Sending C:\\TMP\\PROG.001 as A");
    log.LocalError("Cannot open port /dev/../x: No such file");
    // CR and LF each become a blank, so the peer's message stays on one log line. The flag chooses
    // between "Error " and "Error: ".
    log.PeerError("Invalid\r\nSyntax", false);
    log.PeerError("Undefined Name", true);
    log.Retry();
    log.Interrupted();
    log.PortClosed();
    // Turning the display off silences Progress but not LocalError.
    log.SetDisplay(false);
    log.Progress("hidden");
    log.LocalError("shown");
  }
  std::fclose(out);
  EXPECT_EQ(std::string(data, size),
            "Sending C:\\TMP\\PROG.001 as A\n"
            "?Cannot open port /dev/. ./x: No such file\n"
            "Error Invalid  Syntax\n"
            "Error: Undefined Name\n"
            "Retry .\n"
            "Interrupted\n"
            "Port Closed\n"
            "?shown\n");
  std::free(data);
}

// Dots and the live line never share a line with a line Jovix acts on.
TEST(JovkermLog, ProgressWithinAFileEndsBeforeAnyOtherLine) {
  struct Case {
    bool live;
    const char* want;
  };
  // The live case also shows the padding: "  A: 10 bytes" has 13 characters and "  A: 2" has 6, so
  // 7 blanks wipe out the rest. After Retry a new line begins and "  A: 3" needs none.
  for (const Case& c : {Case{false, "..\nRetry .\n.\nPort Closed\n"},
                        Case{true, "\r  A: 10 bytes\r  A: 2       \nRetry .\n\r  A: 3\nPort Closed\n"}}) {
    char* data = nullptr;
    size_t size = 0;
    std::FILE* out = ::open_memstream(&data, &size);
    {
      Log log(out);
      log.SetLive(c.live);
      // Dot takes no text, so the strings below matter only in the live case.
      auto step = [&](const char* text) { c.live ? log.Live(text) : log.Dot(); };
      step("  A: 10 bytes");
      step("  A: 2");
      log.Retry();
      step("  A: 3");
      log.PortClosed();
      log.SetDisplay(false);
      step("hidden");
    }
    std::fclose(out);
    EXPECT_EQ(std::string(data, size), c.want);
    std::free(data);
  }
}

}  // namespace
}  // namespace jov::jovkerm
