// The edit keys through a real terminal: xterm's key bytes (and CSI u
// where xterm sends no modifier) into the editor driver, a text pasted to
// start with, and the text and cursor the driver ends with.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/driver_test.h"
#include "e2e/key_bytes.h"
#include "e2e/terminal_session.h"

namespace jov::e2e {
namespace {

constexpr const char* kShiftEnter = "\x1b[13;2u";

// The bytes of a list of keys: names for XtermKey, or raw bytes when they
// start with Esc.
std::string KeyBytes(const std::vector<std::string>& keys) {
  std::string bytes;
  for (const std::string& key : keys) {
    const std::string named = XtermKey(key);
    EXPECT_TRUE(key[0] == '\x1b' || !named.empty()) << key;
    bytes += key[0] == '\x1b' ? key : named;
  }
  return bytes;
}

class EditKeysE2eTest : public DriverTest {
 protected:
  void SetUp() override { StartDriver(JOV_EDITOR_DRIVER, "edit_keys", "UNTITLED.APP"); }

  // The lines pasted in, then the cursor put on (row, column).
  void Start(const std::vector<std::string>& lines, int row, int column) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\r" : "") + lines[i];
    session_.Send("\x1b[200~" + text + "\x1b[201~");
    // The paste is in before the cursor is placed: a cursor that stands at
    // the place already would let a mouse action overtake the keys.
    ASSERT_TRUE(session_.WaitForText(lines.back(), kWait)) << session_.ScreenText();
    // Leaving the row and coming back makes the text its Undo Line point.
    std::vector<std::string> keys{"Ctrl+End", "Ctrl+Home"};
    for (int i = 0; i < row; ++i) keys.emplace_back("Down");
    for (int i = 0; i < column; ++i) keys.emplace_back("Right");
    session_.Send(KeyBytes(keys));
    // The cursor on screen: text rows start at row 2, columns at column 1.
    ASSERT_TRUE(session_.WaitUntil([&] { return session_.Cursor() == CellPosition{2 + row, 1 + column}; }, kWait))
        << session_.ScreenText();
  }
  std::string Finish() {
    session_.Send(XtermKey("Ctrl+F8"));
    EXPECT_EQ(session_.WaitForExit(kWait), 0) << session_.ScreenText();
    return Result();
  }
};

struct KeyCase {
  const char* name;
  std::vector<std::string> text;
  int row, column;
  std::vector<std::string> keys;
  std::string result;  // "row column", then the lines
};

const std::string kComment = "DUP" + std::string(37, ' ') + "@ c";  // at CommentAlign

const KeyCase kCases[] = {
    {"HomeGoesToTheIndentation", {"    DUP"}, 0, 6, {"Home"}, "0 4\n    DUP\n"},
    {"HomeTwiceGoesToColumn0", {"    DUP"}, 0, 6, {"Home", "Home"}, "0 0\n    DUP\n"},
    {"HomeThriceIsBackAtTheIndentation", {"    DUP"}, 0, 6, {"Home", "Home", "Home"}, "0 4\n    DUP\n"},
    {"EndAtTheEndGoesToTheEndOfTheNextLine", {"AB", "CDE"}, 0, 2, {"End"}, "1 3\nAB\nCDE\n"},
    {"AFullLineInInsertModeTakesNothing", {std::string(78, 'X')}, 0, 10, {"Y"}, "0 10\n" + std::string(78, 'X') + "\n"},
    {"AFullLineInReplaceModeTakesTheLastColumn", {std::string(78, 'X')}, 0, 10, {"Ins", "End", "Y", "Ins"},
     "0 77\n" + std::string(77, 'X') + "Y\n"},
    {"BackspaceAtColumn0JoinsTheLines", {"AB", "CD"}, 1, 0, {"Backspace"}, "0 2\nABCD\n"},
    {"BackspaceAtColumn0InReplaceModeDoesNothing", {"AB", "CD"}, 1, 0, {"Ins", "Backspace", "Ins"},
     "1 0\nAB\nCD\n"},
    {"EnterKeepsTheIndentation", {"  DUP SWAP"}, 0, 5, {"Enter"}, "1 2\n  DUP\n  SWAP\n"},
    {"ShiftEnterStaysAtTheSplit", {"  DUP SWAP"}, 0, 5, {kShiftEnter}, "0 6\n  DUP\n  SWAP\n"},
    {"TabWithASelectionEndingAtColumn0IndentsThatRow", {"A", "B", "C"}, 0, 0, {"Shift+Down", "Tab"},
     "1 0\n  A\n  B\nC\n"},
    {"ShiftTabUnindents", {"  A", "  B"}, 0, 0, {"Shift+Down", "Shift+End", "Shift+Tab"}, "1 3\nA\nB\n"},
    {"BlockIndentKeepsTheCommentAtCommentAlign", {kComment, "X"}, 0, 0, {"Shift+Down", "Tab"},
     "1 0\n  DUP" + std::string(35, ' ') + "@ c\n  X\n"},
    {"CtrlRightAtTheLastWordGoesAfterTheText", {"ONE TWO"}, 0, 4, {"Ctrl+Right"}, "1 0\nONE TWO\n"},
    {"CtrlLeftGoesToTheWordBefore", {"ONE TWO"}, 0, 5, {"Ctrl+Left", "Ctrl+Left"}, "0 0\nONE TWO\n"},
    {"AMacroWithTabsAndTheCursorMark", {"Z"}, 1, 0, {"Ctrl+T"}, "1 3\nZ\nA B\nC D\n"},
    {"CopyAndPaste", {"ABCD"}, 0, 0, {"Shift+Right", "Shift+Right", "Ctrl+Ins", "End", "Shift+Ins"},
     "0 6\nABCDAB\n"},
    {"CutAndPaste", {"ABCD"}, 0, 0, {"Shift+Right", "Shift+Right", "Shift+Del", "End", "Shift+Ins"},
     "0 4\nCDAB\n"},
    {"CutLineAndPasteAtTheTop", {"ONE", "TWO", "THREE"}, 2, 0, {"Ctrl+Del", "Ctrl+Home", "Shift+Ins"},
     "1 0\nTHREE\nONE\nTWO\n"},
    {"DeleteTheSelection", {"ABCD"}, 0, 0, {"Shift+Right", "Del"}, "0 0\nBCD\n"},
    {"UndoLine", {"ABC"}, 0, 1, {"X", "Alt+Backspace"}, "0 3\nABC\n"},
    {"UndoLineTwiceBringsTheChangeBack", {"ABC"}, 0, 1, {"X", "Alt+Backspace", "Alt+Backspace"}, "0 4\nAXBC\n"},
};

class EditKeyCases : public EditKeysE2eTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditKeyCases, GiveTheTextAndCursor) {
  const KeyCase& c = GetParam();
  Start(c.text, c.row, c.column);
  session_.Send(KeyBytes(c.keys));
  EXPECT_EQ(Finish(), c.result);
}

INSTANTIATE_TEST_SUITE_P(Xterm, EditKeyCases, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EditKeysE2eTest, TheEditorCommandLineShowsANewVariable) {
  Start({"DUP"}, 0, 3);
  session_.Send(KeyBytes({"Enter", "/", "N", "E", "W", "V", "Enter"}));
  ASSERT_TRUE(session_.WaitForText("NEWV", kWait)) << session_.ScreenText();
  EXPECT_EQ(Finish(), "0 0\n");
}

TEST_F(EditKeysE2eTest, CopyHandsTheSelectionToTheTerminalsClipboard) {
  Start({"DUP SWAP"}, 0, 4);
  const size_t before = session_.BytesWritten();
  session_.Send(KeyBytes({"Shift+End", "Ctrl+Ins"}));
  // "SWAP" in base64.
  EXPECT_TRUE(session_.WaitUntil(
      [&] { return session_.Written().find("\x1b]52;c;U1dBUA==\a", before) != std::string::npos; }, kWait));
  Finish();
}

// One script of keys as three kinds of terminal send it: xterm, a
// terminal speaking the kitty keyboard protocol (every key a CSI u code),
// and the Linux console, which cannot send Shift+Enter: there the README's
// fallback, Enter, Up and End, takes its place.
struct Dialect {
  const char* name;
  SessionOptions options;
  std::string (*bytes)(std::string_view key);
};

std::string KittyKey(std::string_view key) {
  if (key.size() == 1) return "\x1b[" + std::to_string(static_cast<int>(key[0])) + "u";
  if (key == "Space") return "\x1b[32u";
  if (key == "Enter") return "\x1b[13u";
  if (key == "Shift+Enter") return "\x1b[13;2u";
  if (key == "Tab") return "\x1b[9u";
  if (key == "Backspace") return "\x1b[127u";
  return XtermKey(key);
}

std::string LinuxKey(std::string_view key) {
  if (key == "Home") return "\x1b[1~";
  if (key == "End") return "\x1b[4~";
  if (key == "Shift+Enter") return "\r\x1b[A\x1b[4~";
  return XtermKey(key);
}

std::string PlainXtermKey(std::string_view key) { return key == "Shift+Enter" ? kShiftEnter : XtermKey(key); }

SessionOptions KittyOptions() {
  SessionOptions options;
  options.offerKittyProtocol = true;
  return options;
}

SessionOptions LinuxOptions() {
  SessionOptions options;
  options.term = "linux";
  return options;
}

class KeyScriptTest : public DriverTest, public ::testing::WithParamInterface<Dialect> {
 protected:
  void SetUp() override { StartDriver(JOV_EDITOR_DRIVER, "key_script", "UNTITLED.APP", GetParam().options); }
};

TEST_P(KeyScriptTest, GivesTheSameText) {
  const std::vector<std::string_view> script{
      "D", "U", "P", "Space", "S", "W", "A", "P", "Home", "X", "End", "Enter", "Space", "Space", "D", "R", "O", "P",
      "Left", "Left", "Backspace", "Ins", "Y", "Ins", "Shift+Enter", "Z", "Tab", "W"};
  std::string bytes;
  for (std::string_view key : script) bytes += GetParam().bytes(key);
  session_.Send(bytes);
  ASSERT_TRUE(session_.WaitForText("  DYZ W", kWait)) << session_.ScreenText();
  session_.Send(XtermKey("Ctrl+F8"));
  ASSERT_EQ(session_.WaitForExit(kWait), 0) << session_.ScreenText();
  EXPECT_EQ(Result(), "1 7\nXDUP SWAP\n  DYZ W\n  P\n");
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeyScriptTest,
                         ::testing::Values(Dialect{"Xterm", {}, PlainXtermKey},
                                           Dialect{"Kitty", KittyOptions(), KittyKey},
                                           Dialect{"LinuxConsole", LinuxOptions(), LinuxKey}),
                         [](const auto& p) { return std::string(p.param.name); });

// The mouse in SGR reports, at a cell of the text (row and column of the
// window's text, 1-based on the terminal).
std::string Mouse(int code, int row, int column, bool release = false) {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(column + 2) + ";" + std::to_string(row + 3) +
         (release ? "m" : "M");
}

class MouseE2eTest : public EditKeysE2eTest {
 protected:
  // Waits for the cursor to stand at the text's (row, column).
  void WaitForCursor(int row, int column) {
    ASSERT_TRUE(session_.WaitUntil([&] { return session_.Cursor() == CellPosition{2 + row, 1 + column}; }, kWait))
        << session_.ScreenText();
  }
};

TEST_F(MouseE2eTest, ADragSelectsAndCutTakesIt) {
  Start({"DUP SWAP DROP"}, 0, 0);
  session_.Send(Mouse(0, 0, 4) + Mouse(32, 0, 9));
  WaitForCursor(0, 9);
  session_.Send(Mouse(0, 0, 9, true));
  session_.Send(KeyBytes({"Shift+Del"}));
  EXPECT_EQ(Finish(), "0 4\nDUP DROP\n");
}

TEST_F(MouseE2eTest, AClickOnlyMovesTheCursor) {
  Start({"DUP SWAP DROP"}, 0, 0);
  session_.Send(Mouse(0, 0, 6) + Mouse(0, 0, 6, true));
  WaitForCursor(0, 6);
  session_.Send(KeyBytes({"Shift+Del", "X"}));
  EXPECT_EQ(Finish(), "0 7\nDUP SWXAP DROP\n");
}

TEST_F(MouseE2eTest, ADoubleClickSelectsTheWord) {
  Start({"DUP SWAP DROP"}, 0, 0);
  session_.Send(Mouse(0, 0, 6) + Mouse(0, 0, 6, true) + Mouse(0, 0, 6) + Mouse(0, 0, 6, true));
  WaitForCursor(0, 8);
  session_.Send(KeyBytes({"Shift+Del"}));
  EXPECT_EQ(Finish(), "0 4\nDUP  DROP\n");
}

TEST_F(MouseE2eTest, ADragBelowTheWindowScrollsItAndGoesOnSelecting) {
  std::vector<std::string> lines;
  for (int i = 0; i < 30; ++i) lines.push_back("L" + std::to_string(10 + i));
  Start(lines, 0, 0);
  // Pressed on the view's last row, then held on the status line below it:
  // a row at a time the selection goes on and the view scrolls with it, at
  // the pace of the clock (two ticks a row), however busy the machine is.
  constexpr int kScrollWait = 3 * kWait;
  session_.Send(Mouse(0, 20, 0) + Mouse(32, 22, 0));
  ASSERT_TRUE(session_.WaitUntil(
      [&] {
        const std::optional<CellPosition> last = session_.Find("L39");
        return last && session_.Cursor() == CellPosition{last->row + 1, 1};
      },
      kScrollWait))
      << session_.ScreenText();
  EXPECT_FALSE(session_.Find("L10").has_value());
  session_.Send(Mouse(0, 22, 0, true));
  session_.Send(KeyBytes({"Shift+Del"}));
  std::string kept = "20 0\n";
  for (int i = 0; i < 20; ++i) kept += lines[static_cast<size_t>(i)] + "\n";
  EXPECT_EQ(Finish(), kept);
}

}  // namespace
}  // namespace jov::e2e
