// The keys that change the variable a window shows: the editor command
// line ("/" and a path, then Enter), Next Variable and Last Viewed
// Variable.

#include <gtest/gtest.h>

#include "editor/text_fixture.h"

namespace jov::editor {
namespace {

using namespace std::string_literals;

class VariableKeysTest : public TextFixture {
 protected:
  Variable* Add(std::string_view path) {
    Variable* v = windows_.CurrentApplication().NewVariable(path);
    EXPECT_EQ(v->text.AppendLine("X"), kOk);
    v->lineCount = 1;
    return v;
  }
  std::string Shown() { return Window().variable->path; }
};

TEST_F(VariableKeysTest, ACommandLineShowsANewVariableAndLeavesTheText) {
  Load({"DUP"}, 1, 0);
  Variable* before = Window().variable;
  device_.Keys("/NEWV");
  Press(keys::kEnter);
  EXPECT_EQ(Shown(), "NEWV");
  EXPECT_EQ(Window().lineCount, 0);
  EXPECT_EQ(before->text.Bytes(), "DUP\0\x01"s);
  EXPECT_EQ(Window().previousVariable, before);
  EXPECT_TRUE(reported_.empty());
}

TEST_F(VariableKeysTest, AnInvalidPathIsReportedAndTheLineStays) {
  Load({"DUP"}, 1, 0);
  device_.Keys("/{ A");
  Press(keys::kEnter);
  EXPECT_EQ(reported_, std::vector<int>{-msg::kInvalidVariablePath});
  EXPECT_EQ(Text(), (Lines{"DUP", "/{ A"}));
}

TEST_F(VariableKeysTest, NextVariableSkipsTheShownOnesAndLastViewedGoesBack) {
  Load({"DUP"}, 0, 0);
  Add("ALPHA");
  Add("BETA");
  Add("ZETA");
  Press(0x5500);  // Shift+F2
  EXPECT_EQ(Shown(), "ZETA");
  Press(0x5500);
  EXPECT_EQ(Shown(), "ALPHA");  // round from the last to the first
  Press(0x5F00);                // Ctrl+F2
  EXPECT_EQ(Shown(), "ZETA");
  Press(0x5F00);
  EXPECT_EQ(Shown(), "ALPHA");
}

TEST_F(VariableKeysTest, WithoutAnotherVariableBothKeysSoundTheErrorTone) {
  Load({"DUP"}, 0, 0);
  Press(0x5500);
  Press(0x5F00);
  EXPECT_EQ(ErrorTones(), 2);
  EXPECT_EQ(Text(), Lines{"DUP"});
}

}  // namespace
}  // namespace jov::editor
