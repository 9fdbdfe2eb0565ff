// The search commands on a pseudo-terminal, read through libvterm: Find
// round the application's variables with "\w" in the text, Find Selected,
// and a Change All whose replacement holds the text it replaces.

#include <gtest/gtest.h>

#include <string>

#include "e2e/driver_test.h"
#include "e2e/key_bytes.h"
#include "e2e/terminal_session.h"

namespace jov::e2e {
namespace {

// Without the character bar: the window's title on row 1, its text from
// row 2 and column 1; the cursor position on the status line.
class SearchE2eTest : public DriverTest {
 protected:
  void SetUp() override { StartDriver(JOV_SEARCH_DRIVER, "search", "UNTITLED.APP: ALPHA"); }

  void Keys(std::initializer_list<const char*> names) {
    for (const char* name : names) session_.Send(XtermKey(name));
  }
  void See(std::string_view text) { EXPECT_TRUE(session_.WaitForText(text, kWait)) << text << "\n" << session_.ScreenText(); }
  // Shows the variable's title and the cursor position after the occurrence.
  void Found(std::string_view variable, std::string_view position) {
    See(std::string("UNTITLED.APP: ") + std::string(variable) + " ");
    See(position);
  }
  void Find(std::string_view text) {
    Keys({"Ctrl+F3"});
    See("Find What:");
    // Whatever the field holds from the last search goes first.
    Keys({"End"});
    for (int i = 0; i < 20; ++i) Keys({"Backspace"});
    session_.Send(text);
  }
  std::string Finish() {
    Keys({"Ctrl+F8"});
    EXPECT_EQ(session_.WaitForExit(kWait), 0) << session_.ScreenText();
    return Result();
  }
};

TEST_F(SearchE2eTest, FindGoesRoundTheVariablesAndWhiteSpaceMatchesBlanks) {
  Find("start\\wrand\r");
  Found("BETA", "r:001/002 c:018");
  Find("drop\r");
  Found("BETA", "r:002/002 c:005");
  // The found text shows selected.
  EXPECT_NE(session_.Background({3, 1}), session_.Background({3, 5})) << session_.ScreenText();
  Keys({"F3"});
  Found("ALPHA", "r:002/002 c:009");
  Keys({"F3"});
  Found("BETA", "r:002/002 c:005");
  Find("nowhere\r");
  See("Cannot find search text");
  Keys({"Enter"});
  EXPECT_TRUE(session_.WaitUntilGone("Cannot find search text", kWait));
  EXPECT_EQ(Finish().substr(0, 9), "BETA 1 4\n");
}

TEST_F(SearchE2eTest, FindSelectedIgnoresCaseOverTheApplication) {
  Keys({"Shift+F3"});  // nothing selected: only the tone
  Find("DROP\t \r");   // Match Upper/Lowercase checked
  Found("ALPHA", "r:002/002 c:009");
  Keys({"F3"});
  Found("ALPHA", "r:002/002 c:009");
  Keys({"Shift+F3"});
  Found("BETA", "r:002/002 c:005");
  EXPECT_EQ(Finish().substr(0, 9), "BETA 1 4\n");
}

TEST_F(SearchE2eTest, ChangeAllWithTheSearchTextInTheReplacementChangesEachOnce) {
  Keys({"F10", "Right", "Right", "Enter"});
  See("Change...");
  session_.Send("c");
  See("Change To:");
  session_.Send("drop\tDROP DROP");
  const CellPosition changeAll = At("Change All");
  session_.Click(changeAll);
  See("2 occurrence(s) changed");
  Keys({"Enter"});
  EXPECT_TRUE(session_.WaitUntilGone("occurrence(s)", kWait));
  const std::string result = Finish();
  EXPECT_NE(result.find("ALPHA: [1 2 +] [DUP DROP DROP]\n"), std::string::npos) << result;
  EXPECT_NE(result.find("BETA: [1 10 START   RAND NEXT] [DROP DROP]\n"), std::string::npos) << result;
}

}  // namespace
}  // namespace jov::e2e
