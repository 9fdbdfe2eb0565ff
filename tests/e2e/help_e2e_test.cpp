// Help on a pseudo-terminal, read through libvterm: the help window opened
// by F1 on a command word, its links, browsing and history, Esc; the short
// help of a pull-down, a dialog and a message box, paged when it is long.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/key_bytes.h"
#include "e2e/terminal_session.h"
#include "help/help_files.h"
#include "help/help_text.h"
#include "support/run_program.h"

namespace jov::e2e {
namespace {

constexpr int kWait = 5000;
const std::string kTee = "\u251C";  // the left end of a title line below the first

// Each test calls Start itself, because one of them needs a help directory of its own. The driver
// writes no result file, so everything is judged from the screen, the cursor and the bytes
// written.
class HelpE2eTest : public ::testing::Test {
 protected:
  void Start(const std::string& helpDirectory = JOV_BIN_DIR) {
    std::string error;
    ASSERT_TRUE(session_.Start(JOV_HELP_DRIVER, {helpDirectory}, SessionOptions{}, error)) << error;
    ASSERT_TRUE(session_.WaitForText("F1=Context-sensitive Help", kWait)) << session_.ScreenText();
  }
  void TearDown() override {
    // The driver looks at Ctrl+F8 only in the handler of its main loop. A test should therefore
    // close its dialogs, boxes and menus before it ends, or the key goes to them and the wait for
    // the exit fails.
    if (!session_.Exited()) {
      session_.Send(XtermKey("Ctrl+F8"));
      EXPECT_EQ(session_.WaitForExit(kWait), 0);
    }
  }
  // The title line of the Help window: the last title line on the screen.
  int HelpTitleRow() const {
    // Searched from the bottom up, so that the lowest window wins. With the Immediate window
    // switched off by the driver, the variable window's title is the first one and has a corner at
    // its left end, not a tee; -1 thus means that no Help window is open.
    for (int row = 23; row > 1; --row) {
      if (session_.RowText(row).starts_with(kTee)) return row;
    }
    return -1;
  }
  bool WaitForHelpTitle(const std::string& title) {
    return session_.WaitUntil(
        [&] {
          // The row is looked up again at each try, since the window may open or move during the
          // wait. The blanks around the title keep it from matching the tail or the beginning of a
          // longer word.
          const int row = HelpTitleRow();
          return row > 0 && session_.RowText(row).find(" " + title + " ") != std::string::npos;
        },
        kWait);
  }
  CellPosition At(std::string_view text) const {
    const std::optional<CellPosition> at = session_.Find(text);
    EXPECT_TRUE(at.has_value()) << text << "\n" << session_.ScreenText();
    // A text that is not found fails the test but still gives a cell, so the test can go on
    // without reading an empty optional.
    return at.value_or(CellPosition{0, 0});
  }
  // Counts over the whole output since the start. A caller takes the count before it sends the key
  // and then waits for a higher one; a bell from an earlier step would otherwise satisfy the wait.
  size_t Bells() const { return static_cast<size_t>(std::count(session_.Written().begin(), session_.Written().end(), '\a')); }
  bool WaitForBell(size_t before) {
    return session_.WaitUntil([&] { return Bells() > before; }, kWait);
  }

  // `key` opens a dialog or a box that shows `shown`; F1 there shows the
  // short help with `help`, and Esc closes each again.
  void ExpectShortHelpOver(const char* key, const char* shown, const char* help) {
    session_.Send(XtermKey(key));
    ASSERT_TRUE(session_.WaitForText(shown, kWait)) << session_.ScreenText();
    session_.Send(XtermKey("F1"));
    EXPECT_TRUE(session_.WaitForText(help, kWait)) << session_.ScreenText();
    // The first Esc must close the short help only. Waiting for it to go before the second Esc
    // proves that the two layers close one at a time.
    session_.Send(XtermKey("Esc"));
    EXPECT_TRUE(session_.WaitUntilGone(help, kWait));
    session_.Send(XtermKey("Esc"));
    EXPECT_TRUE(session_.WaitUntilGone(shown, kWait));
  }

  TerminalSession session_;
};

TEST_F(HelpE2eTest, F1OnACommandWordOpensItsTopicAndTheLinksLeadOn) {
  Start();
  session_.Send("1 dup");
  ASSERT_TRUE(session_.WaitForText("1 dup", kWait));
  session_.Send(XtermKey("F1"));
  ASSERT_TRUE(WaitForHelpTitle("DUP (Stack Commands)")) << session_.ScreenText();
  // At the bottom of the screen, half of it at most.
  EXPECT_EQ(HelpTitleRow(), 11);
  EXPECT_TRUE(session_.WaitForText("Esc=Cancel Help", kWait));
  // The cursor waits on the first link, Tab and Shift+Tab move between them.
  const CellPosition dup2 = At("DUP2");
  const CellPosition dupn = At("DUPN");
  EXPECT_TRUE(session_.WaitUntil([&] { return session_.Cursor() == dup2; }, kWait)) << session_.ScreenText();
  session_.Send(XtermKey("Tab"));
  EXPECT_TRUE(session_.WaitUntil([&] { return session_.Cursor() == dupn; }, kWait));
  session_.Send(XtermKey("Shift+Tab"));
  EXPECT_TRUE(session_.WaitUntil([&] { return session_.Cursor() == dup2; }, kWait));
  session_.Send(XtermKey("Enter"));
  ASSERT_TRUE(WaitForHelpTitle("DUP2 (Stack Commands)")) << session_.ScreenText();
  // Esc gives the rows back to the variable window.
  session_.Send(XtermKey("Esc"));
  EXPECT_TRUE(session_.WaitUntil([&] { return HelpTitleRow() < 0; }, kWait)) << session_.ScreenText();
  EXPECT_TRUE(session_.WaitForText("F1=Context-sensitive Help", kWait));
  // A side border on row 23 shows that the variable window reaches down again to where the Help
  // window was.
  EXPECT_TRUE(session_.RowText(23).starts_with("\u2502"));
}

TEST_F(HelpE2eTest, BrowseBackAndTheAltPageKeys) {
  Start();
  session_.Send(XtermKey("Shift+F1"));
  ASSERT_TRUE(WaitForHelpTitle("Help on Help")) << session_.ScreenText();
  session_.Send(XtermKey("Alt+PgDn"));
  ASSERT_TRUE(WaitForHelpTitle("Applications and Variables")) << session_.ScreenText();
  session_.Send(XtermKey("Alt+PgUp"));
  ASSERT_TRUE(WaitForHelpTitle("Help on Help")) << session_.ScreenText();
  // A Back link further down the topic, clicked.
  session_.Send(XtermKey("PgDn"));
  ASSERT_TRUE(session_.WaitForText("\u2190Back", kWait)) << session_.ScreenText();
  const CellPosition back = At("\u2190Back");
  // The arrow takes one cell, so the next column is the B of Back. The click puts the cursor on
  // the link and Enter follows it. The topics shown were Help on Help, Applications and Variables,
  // then Help on Help again, so Back leads to the middle one.
  session_.Click({back.row, back.column + 1});
  session_.Send(XtermKey("Enter"));
  ASSERT_TRUE(WaitForHelpTitle("Applications and Variables")) << session_.ScreenText();
}

TEST_F(HelpE2eTest, LastHelpOpensTheContentsThenStepsBackThroughTwentyTopicsAndBeeps) {
  // The topics in browsing order, from the Contents on.
  Messages messages;
  // Set up as the driver does it, over the same directory, so the expected titles come from the
  // very files the driver shows and no topic order is written down here.
  help::HelpFiles files(platform::FileSystem({{3, JOV_BIN_DIR}}, JOV_BIN_DIR), messages, "C:");
  ASSERT_EQ(files.FindHelpFiles(), kOk);
  std::vector<std::string> titles;
  help::HelpLocation at;
  help::HelpTopic topic;
  ASSERT_EQ(files.FindTopic("Contents", 73, at, topic), kOk);
  titles.push_back(topic.title);
  // Follows the `next` offsets until there are 25 titles, at indexes 0 to 24. One Contents and 24
  // steps of Alt+PgDn below visit them in this order.
  while (titles.size() < 25) {
    at.offset = topic.next;
    ASSERT_EQ(files.ReadTopicAt(at, 73, topic), kOk);
    titles.push_back(topic.title);
  }
  Start();
  session_.Send(XtermKey("Ctrl+F1"));  // no topic shown yet
  ASSERT_TRUE(WaitForHelpTitle(titles[0])) << session_.ScreenText();
  for (size_t i = 1; i < titles.size(); ++i) {
    session_.Send(XtermKey("Alt+PgDn"));
    ASSERT_TRUE(WaitForHelpTitle(titles[i])) << i << "\n" << session_.ScreenText();
  }
  // Topic 24 is on the screen, so the 19 steps from 23 down to 5 bring the topics remembered, the
  // current one included, to twenty: 24 to 5. One more step finds nothing older; it beeps and
  // topic 5 stays.
  for (size_t i = 23; i >= 5; --i) {
    session_.Send(XtermKey("Ctrl+F1"));
    ASSERT_TRUE(WaitForHelpTitle(titles[i])) << i << "\n" << session_.ScreenText();
  }
  const size_t bells = Bells();
  session_.Send(XtermKey("Ctrl+F1"));
  EXPECT_TRUE(WaitForBell(bells));
  EXPECT_TRUE(WaitForHelpTitle(titles[5]));
}

TEST_F(HelpE2eTest, BoxDrawingOnlyBeepsAndARightClickAsksForTheWord) {
  Start();
  session_.Send("\u2500\u2500\u2500 drop");
  ASSERT_TRUE(session_.WaitForText("\u2500\u2500\u2500 drop", kWait)) << session_.ScreenText();
  // Home puts the cursor on the first line-drawing character, where there is no word to look up.
  session_.Send(XtermKey("Home"));
  const size_t bells = Bells();
  session_.Send(XtermKey("F1"));
  EXPECT_TRUE(WaitForBell(bells));
  EXPECT_LT(HelpTitleRow(), 0);
  const CellPosition drop = At("drop");
  // The click lands on the second letter of the word, so the whole word has to be found around it,
  // away from the cursor.
  session_.Click({drop.row, drop.column + 1}, 2);
  EXPECT_TRUE(WaitForHelpTitle("DROP (Stack Commands)")) << session_.ScreenText();
}

TEST_F(HelpE2eTest, F1InAPulldownADialogAndAMessageBoxShowsTheShortHelp) {
  Start();
  session_.Send(XtermKey("F10"));
  session_.Send("w");
  ASSERT_TRUE(session_.WaitForText("Enlarge Window", kWait)) << session_.ScreenText();
  session_.Send(XtermKey("Down"));
  session_.Send(XtermKey("Down"));
  session_.Send(XtermKey("F1"));
  EXPECT_TRUE(session_.WaitForText("Closes the Help window if it is open", kWait)) << session_.ScreenText();
  session_.Send(XtermKey("Esc"));
  EXPECT_TRUE(session_.WaitUntilGone("Closes the Help window if it is open", kWait));
  session_.Send(XtermKey("Esc"));
  EXPECT_TRUE(session_.WaitUntilGone("Enlarge Window", kWait));

  ExpectShortHelpOver("Shift+F9", "Find What:", "Type the text to find.");
  // The box and its short help use the same words. The capitals and the blanks of the title tell
  // the help from the box already on the screen.
  ExpectShortHelpOver("F9", "File does not exist", " File Does Not Exist ");
}

TEST_F(HelpE2eTest, ALongShortHelpPagesWithItsPageInTheTitle) {
  jov::test::TempDir dir;
  std::ifstream topics(std::string(JOV_BIN_DIR) + "/JOV1.HLP", std::ios::binary);
  std::stringstream bytes;
  bytes << topics.rdbuf();
  // The topic file is copied unchanged, so only JOV2.HLP, built below from LONG.SHORT, differs
  // from the usual help files.
  dir.Write("JOV1.HLP", bytes.str());
  std::string source = ".context 2007\n.title Missing File\n";
  for (int i = 1; i <= 40; ++i) source += "line " + std::to_string(i) + " of the long text\n";
  dir.Write("LONG.SHORT", source);
  const std::string hlpc = std::string(JOV_BIN_DIR) + "/hlpc short " + dir.Path() + "/JOV2.HLP " + dir.Path() +
                           "/LONG.SHORT";
  ASSERT_EQ(std::system(hlpc.c_str()), 0);
  Start(dir.Path());
  session_.Send(XtermKey("F9"));
  ASSERT_TRUE(session_.WaitForText("File does not exist", kWait)) << session_.ScreenText();
  session_.Send(XtermKey("F1"));
  EXPECT_TRUE(session_.WaitForText(" Missing File (1 of 3) ", kWait)) << session_.ScreenText();
  EXPECT_TRUE(session_.WaitForText("line 15 of the long text", kWait));
  session_.Send(XtermKey("PgDn"));
  EXPECT_TRUE(session_.WaitForText(" Missing File (2 of 3) ", kWait)) << session_.ScreenText();
  session_.Send(XtermKey("PgDn"));
  EXPECT_TRUE(session_.WaitForText(" Missing File (3 of 3) ", kWait)) << session_.ScreenText();
  EXPECT_TRUE(session_.WaitForText("line 40 of the long text", kWait));
  EXPECT_TRUE(session_.WaitUntilGone("line 26 of the long text", kWait)) << session_.ScreenText();
  session_.Send(XtermKey("Esc"));
  EXPECT_TRUE(session_.WaitUntilGone("(3 of 3)", kWait));
  session_.Send(XtermKey("Esc"));
  EXPECT_TRUE(session_.WaitUntilGone("File does not exist", kWait));
}

}  // namespace
}  // namespace jov::e2e
