// The screen driver on a pseudo-terminal, read through libvterm: the
// message box as a user sees it, answered with real key and mouse bytes.

#include <gtest/gtest.h>
#include <algorithm>
#include <signal.h>

#include "e2e/key_bytes.h"
#include "e2e/terminal_session.h"
#include "translate/char_tables.h"

namespace jov::e2e {
namespace {

constexpr int kWait = 5000;


// What a program writes when it gives the terminal back: mouse reports
// and bracketed paste off, key reporting and cursor shape as they were,
// the normal screen.
void ExpectTerminalGivenBack(const std::string& written) {
  EXPECT_NE(written.find("\x1b[?1002l"), std::string::npos);
  EXPECT_NE(written.find("\x1b[?2004l"), std::string::npos);
  EXPECT_NE(written.find("\x1b[>4m"), std::string::npos);
  EXPECT_NE(written.find("\x1b[2 q"), std::string::npos);
  EXPECT_NE(written.find("\x1b[?1049l"), std::string::npos);
}

class ScreenE2eTest : public ::testing::Test {
 protected:
  void StartDriver(const char* mode, SessionOptions options = {}, std::vector<std::string> more = {}) {
    std::string error;
    more.insert(more.begin(), mode);
    ASSERT_TRUE(session_.Start(JOV_SCREEN_DRIVER, more, options, error)) << error;
    if (std::string_view(mode) == "box") {
      ASSERT_TRUE(session_.WaitForText("Save changes?", kWait)) << session_.ScreenText();
    } else {
      ASSERT_TRUE(session_.WaitForText("lazy dog", kWait)) << session_.ScreenText();
    }
  }
  TerminalSession session_;
};

TEST_F(ScreenE2eTest, MessageBoxAsTheUserSeesIt) {
  StartDriver("box");
  const auto text = session_.Find("Save changes?");
  const auto yes = session_.Find("< Yes  >");
  const auto no = session_.Find("<  No  >");
  const auto cancel = session_.Find("< Cancel >");
  ASSERT_TRUE(yes && no && cancel) << session_.ScreenText();
  EXPECT_EQ(yes->row, no->row);
  EXPECT_EQ(no->column, yes->column + 12);
  EXPECT_EQ(cancel->column, no->column + 12);
  EXPECT_EQ(text->row + 3, yes->row);  // blank row between text and buttons... and the second line
  // The frame in box-drawing characters, the title in it.
  const auto top = session_.Find("┌");
  ASSERT_TRUE(top.has_value());
  EXPECT_NE(session_.RowText(top->row).find("┐"), std::string::npos);
  EXPECT_NE(session_.RowText(top->row).find(" Test "), std::string::npos);
  // Day colours: light grey on blue, the hot letters white.
  EXPECT_EQ(session_.Background(*text), 4);
  EXPECT_EQ(session_.Foreground(*text), 7);
  EXPECT_EQ(session_.Foreground(CellPosition{yes->row, yes->column + 2}), 15);
  EXPECT_NE(session_.Find("Esc=Cancel   Tab=Next field"), std::nullopt);
  // The cursor rests on the focused button's text.
  EXPECT_EQ(session_.Cursor(), (CellPosition{yes->row, yes->column + 2}));
  const size_t before = session_.BytesWritten();
  session_.Send("n");
  EXPECT_EQ(session_.WaitForExit(kWait), 2);
  ExpectTerminalGivenBack(session_.Written().substr(before));
}

TEST_F(ScreenE2eTest, EightColourTerminalShowsBrightTextBold) {
  SessionOptions options;
  options.term = "xterm";  // eight colours
  StartDriver("box", options);
  const auto text = session_.Find("Save changes?");
  const auto yes = session_.Find("< Yes  >");
  ASSERT_TRUE(text && yes);
  EXPECT_EQ(session_.Background(*text), 4);
  EXPECT_FALSE(session_.Bold(*text));
  const CellPosition hot{yes->row, yes->column + 2};
  EXPECT_EQ(session_.Foreground(hot), 7);  // white is bright grey: bold
  EXPECT_TRUE(session_.Bold(hot));
  session_.Send("y");
  EXPECT_EQ(session_.WaitForExit(kWait), 1);
}

TEST_F(ScreenE2eTest, BoxDrawingEvenWithoutAUtf8Locale) {
  SessionOptions options;
  options.environment = {{"LC_ALL", "C"}, {"LANG", "C"}};
  StartDriver("box", options);
  EXPECT_TRUE(session_.Find("┌").has_value()) << session_.ScreenText();
  session_.Send("y");
  EXPECT_EQ(session_.WaitForExit(kWait), 1);
}

TEST_F(ScreenE2eTest, ButtonPressedByMouse) {
  StartDriver("box");
  const auto cancel = session_.Find("< Cancel >");
  ASSERT_TRUE(cancel.has_value());
  const size_t before = session_.BytesWritten();
  session_.Click(CellPosition{cancel->row - 3, cancel->column});  // on the text: refused
  // The error tone is the terminal's bell, twice.
  EXPECT_TRUE(session_.WaitUntil(
      [&] { return std::count(session_.Written().begin() + static_cast<long>(before), session_.Written().end(), '\a') == 2; },
      kWait));
  session_.Click(CellPosition{cancel->row, cancel->column + 4});
  EXPECT_EQ(session_.WaitForExit(kWait), 3);
}

TEST_F(ScreenE2eTest, TabMovesTheFocusAndEnterChooses) {
  StartDriver("box");
  const auto no = session_.Find("<  No  >");
  ASSERT_TRUE(no.has_value());
  session_.Send("\t");
  const CellPosition onNo{no->row, no->column + 3};
  EXPECT_TRUE(session_.WaitUntil([&] { return session_.Cursor() == onNo; }, kWait));
  EXPECT_EQ(session_.Cursor(), onNo);
  session_.Send("\r");
  EXPECT_EQ(session_.WaitForExit(kWait), 2);
}

TEST_F(ScreenE2eTest, ALoneEscIsEscAfterItsTimeout) {
  StartDriver("box");
  session_.Send("\x1b");
  EXPECT_EQ(session_.WaitForExit(kWait), 3);
}

TEST_F(ScreenE2eTest, ShiftTabAndFunctionKeysAsXtermSendsThem) {
  StartDriver("box");
  session_.Send(XtermKey("Shift+Tab"));  // from Yes back to Cancel
  session_.Send(XtermKey("Shift+F1"));   // nothing in a message box
  session_.Send(XtermKey("Enter"));
  EXPECT_EQ(session_.WaitForExit(kWait), 3);
}

TEST_F(ScreenE2eTest, KittyProtocolIsUsedWhenOffered) {
  SessionOptions options;
  options.offerKittyProtocol = true;
  StartDriver("box", options);
  EXPECT_NE(session_.Written().find("\x1b[>31u"), std::string::npos);
  session_.Send("\x1b[57443;3u\x1b[57443;1:3u");  // Alt alone: no key for the box
  session_.Send("\x1b[121;;121u");              // y
  EXPECT_EQ(session_.WaitForExit(kWait), 1);
  EXPECT_NE(session_.Written().rfind("\x1b[<u"), std::string::npos);
}

TEST_F(ScreenE2eTest, WithoutKittyNoProtocolIsPushed) {
  StartDriver("box");
  EXPECT_EQ(session_.Written().find("\x1b[>31u"), std::string::npos);
  session_.Send(XtermKey("Alt+C"));  // no character: the box ignores it
  session_.Send("c");
  EXPECT_EQ(session_.WaitForExit(kWait), 3);
}

TEST_F(ScreenE2eTest, AShortTerminalIsAskedToGrowAndTheBoxComesBack) {
  StartDriver("box");
  const auto onRow = [&](int row) {
    return session_.WaitUntil([&] { return session_.RowText(row).find("Esc=Cancel") != std::string::npos; }, kWait);
  };
  EXPECT_TRUE(onRow(24));
  session_.Resize(22, 80);  // shorter than the screen: a notice instead
  ASSERT_TRUE(session_.WaitForText("Jovix needs a terminal", kWait)) << session_.ScreenText();
  session_.Resize(30, 90);  // a taller one: 25 rows without HighRes
  EXPECT_TRUE(onRow(24)) << session_.ScreenText();
  session_.Send("y");
  EXPECT_EQ(session_.WaitForExit(kWait), 1);
}

TEST_F(ScreenE2eTest, TooNarrowATerminalShowsANoticeUntilItGrows) {
  StartDriver("box");
  session_.Resize(25, 60);
  ASSERT_TRUE(session_.WaitForText("Jovix needs a terminal", kWait)) << session_.ScreenText();
  EXPECT_FALSE(session_.Find("Save changes?").has_value());
  session_.Resize(25, 80);
  ASSERT_TRUE(session_.WaitForText("Save changes?", kWait)) << session_.ScreenText();
  EXPECT_FALSE(session_.Find("Jovix needs").has_value());
  session_.Send("n");
  EXPECT_EQ(session_.WaitForExit(kWait), 2);
}

TEST_F(ScreenE2eTest, TypedCharactersAppearAtTheCursor) {
  StartDriver("type");
  session_.Send("Hi\xc3\xa9");  // e acute arrives as UTF-8, shown as it was typed
  ASSERT_TRUE(session_.WaitForText("Hié", kWait)) << session_.ScreenText();
  EXPECT_EQ(session_.Find("Hié")->row, 6);
  EXPECT_EQ(session_.Find("Hié")->column, 10);
  session_.Send(XtermKey("F2"));  // the box
  ASSERT_TRUE(session_.WaitForText("A message", kWait));
  session_.Send("\r");
  ASSERT_TRUE(session_.WaitUntilGone("A message", kWait));
  session_.Send("\x1b");
  EXPECT_EQ(session_.WaitForExit(kWait), 0);
}

TEST_F(ScreenE2eTest, TerminalIsHandedToAChildAndTakenBack) {
  StartDriver("type");
  const size_t before = session_.BytesWritten();
  session_.Send(XtermKey("F3"));
  ASSERT_TRUE(session_.WaitForText("CHILD RAN", kWait)) << session_.ScreenText();
  EXPECT_FALSE(session_.Find("lazy dog").has_value());  // the normal screen, not ours
  EXPECT_NE(session_.Written().find("\x1b[?1002l", before), std::string::npos);  // no mouse reports for the child
  EXPECT_NE(session_.Written().find("\x1b[?2004l", before), std::string::npos);  // nor bracketed pastes
  session_.Send("\r");  // the child reads its line and ends
  ASSERT_TRUE(session_.WaitForText("lazy dog", kWait)) << session_.ScreenText();
  EXPECT_NE(session_.Written().find("\x1b[?1002h", before), std::string::npos);
  EXPECT_NE(session_.Written().find("\x1b[?2004h", before), std::string::npos);
  EXPECT_NE(session_.Find("Jovix screen driver"), std::nullopt);
  session_.Send("QQ");  // typing goes on where it was
  ASSERT_TRUE(session_.WaitForText("QQ", kWait));
  EXPECT_EQ(session_.Find("QQ")->row, 6);
  session_.Send("\x1b");
  EXPECT_EQ(session_.WaitForExit(kWait), 0);
}

TEST_F(ScreenE2eTest, KilledProgramStillGivesTheTerminalBack) {
  StartDriver("box");
  const size_t before = session_.BytesWritten();
  kill(session_.Pid(), SIGTERM);
  EXPECT_EQ(session_.WaitForExit(kWait), -1);
  EXPECT_EQ(session_.TermSignal(), SIGTERM);  // ended by the signal, which it kept
  ExpectTerminalGivenBack(session_.Written().substr(before));
}

TEST_F(ScreenE2eTest, CrashGivesTheTerminalBack) {
  StartDriver("type");
  const size_t before = session_.BytesWritten();
  session_.Send(XtermKey("F5"));  // abort()
  EXPECT_EQ(session_.WaitForExit(kWait), -1);
  EXPECT_EQ(session_.TermSignal(), SIGABRT);
  ExpectTerminalGivenBack(session_.Written().substr(before));
}

TEST_F(ScreenE2eTest, ExitFromInsideTheLoopGivesTheTerminalBack) {
  StartDriver("type");
  const size_t before = session_.BytesWritten();
  session_.Send(XtermKey("F4"));
  EXPECT_EQ(session_.WaitForExit(kWait), 4);
  ExpectTerminalGivenBack(session_.Written().substr(before));
}

TEST_F(ScreenE2eTest, CodePageGlyphsOrTheCalculatorsSymbols) {
  StartDriver("type");
  // The last rows may come after the first: waited for, not looked up.
  EXPECT_TRUE(session_.WaitForText("♠♂▓α", kWait)) << session_.RowText(23);
  session_.Send("\x1b");
  EXPECT_EQ(session_.WaitForExit(kWait), 0);
}

TEST_F(ScreenE2eTest, CalculatorSymbolsWithF) {
  StartDriver("type", {}, {"F"});
  std::string expected;
  for (uint8_t calc : {uint8_t{128}, uint8_t{132}, uint8_t{167}}) {
    expected += ToUtf8(CalcCharGlyph(calc));
  }
  expected += "α";  // the Greek letters are the code page's own
  EXPECT_TRUE(session_.WaitForText(expected, kWait)) << session_.RowText(23);
  session_.Send("\x1b");
  EXPECT_EQ(session_.WaitForExit(kWait), 0);
}

}  // namespace
}  // namespace jov::e2e
