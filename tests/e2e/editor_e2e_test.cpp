// The editor's windows on a pseudo-terminal, read through libvterm: text
// pasted into the terminal, the mouse wheel, and the terminal's clipboard,
// with the bytes a terminal sends and receives.

#include <gtest/gtest.h>

#include <string>

#include "e2e/driver_test.h"
#include "e2e/key_bytes.h"
#include "e2e/terminal_session.h"

namespace jov::e2e {
namespace {

constexpr const char* kPasteStart = "\x1b[200~";
constexpr const char* kPasteEnd = "\x1b[201~";

class EditorE2eTest : public DriverTest {
 protected:
  void SetUp() override { StartDriver(JOV_EDITOR_DRIVER, "editor", "UNTITLED.APP", Options()); }
  virtual SessionOptions Options() const { return {}; }
  // Ends the driver; its result: the cursor, then the lines.
  std::string Finish() {
    session_.Send(XtermKey("Ctrl+F8"));
    EXPECT_EQ(session_.WaitForExit(kWait), 0) << session_.ScreenText();
    return Result();
  }
  int RowOf(std::string_view text) { return At(text).row; }
};

TEST_F(EditorE2eTest, APasteLandsAsTextAndNoKeyInItActs) {
  EXPECT_NE(session_.Written().find("\x1b[?2004h"), std::string::npos);  // bracketed paste asked for
  // A tab, a long line, an Esc byte, and the bytes of Ctrl+F8 (which ends
  // the driver) and of F2 inside the paste.
  session_.Send(std::string(kPasteStart) + "DUP\tSWAP\r\n" + std::string(90, 'B') + "\r\n\x1b" + XtermKey("Ctrl+F8") +
                XtermKey("F2") + "OVER" + kPasteEnd);
  ASSERT_TRUE(session_.WaitForText("OVER", kWait)) << session_.ScreenText();
  // The three Esc bytes are left out, and said so.
  EXPECT_TRUE(session_.WaitForText("3 pasted characters are no Vexon characters: left out", kWait))
      << session_.ScreenText();
  EXPECT_FALSE(session_.Exited());
  EXPECT_EQ(session_.Written().find("\x1b]52;"), std::string::npos);  // F2 did not act either
  EXPECT_EQ(Finish(), "3 12\nDUP SWAP\n" + std::string(77, 'B') + "\\\n" + std::string(13, 'B') +
                          "\n[19;5~OQOVER\n");
  // Given back as it was taken.
  EXPECT_GT(session_.Written().rfind("\x1b[?2004l"), session_.Written().rfind("\x1b[?2004h"));
}

TEST_F(EditorE2eTest, TheWheelScrollsByThreeRowsKeepingTheCursorInView) {
  std::string lines;
  for (int i = 0; i < 40; ++i) lines += "L" + std::to_string(10 + i) + "\r";
  session_.Send(kPasteStart + lines + kPasteEnd);
  ASSERT_TRUE(session_.WaitForText("L49", kWait)) << session_.ScreenText();
  for (int i = 0; i < 4; ++i) session_.Send(XtermKey("PgUp"));
  ASSERT_TRUE(session_.WaitForText("L10", kWait)) << session_.ScreenText();
  const int top = RowOf("L10");
  ASSERT_TRUE(session_.WaitUntil([&] { return session_.Cursor() == CellPosition{top, 1}; }, kWait));
  session_.Send("\x1b[<65;20;8M");  // one step down, over the window
  ASSERT_TRUE(session_.WaitUntil([&] { return session_.RowText(top).find("L13") != std::string::npos; }, kWait))
      << session_.ScreenText();
  EXPECT_TRUE(session_.WaitUntil([&] { return session_.Cursor() == CellPosition{top, 1}; }, kWait));
  session_.Send("\x1b[<64;20;8M");  // and up again: the cursor stays on its line
  ASSERT_TRUE(session_.WaitUntil([&] { return session_.RowText(top).find("L10") != std::string::npos; }, kWait))
      << session_.ScreenText();
  EXPECT_TRUE(session_.WaitUntil([&] { return session_.Cursor() == CellPosition{top + 3, 1}; }, kWait));
  EXPECT_EQ(Finish().substr(0, 4), "3 0\n");
}

TEST_F(EditorE2eTest, F2HandsTheLineToTheTerminalsClipboard) {
  session_.Send("A\xce\xb1 \xe2\x88\x9a");  // A, alpha, a root sign: code page 437 characters
  ASSERT_TRUE(session_.WaitForText("A\xce\xb1 \xe2\x88\x9a", kWait)) << session_.ScreenText();
  const size_t before = session_.BytesWritten();
  session_.Send(XtermKey("F2"));
  // OSC 52 for the clipboard, the line's UTF-8 in base64 ("Qc6xIOKImg==").
  EXPECT_TRUE(session_.WaitUntil(
      [&] { return session_.Written().find("\x1b]52;c;Qc6xIOKImg==\a", before) != std::string::npos; }, kWait));
  Finish();
}

TEST_F(EditorE2eTest, APasteWhoseEndNeverComesEndsAfterAWhileAndTypingGoesOn) {
  session_.Send(std::string(kPasteStart) + "HALF");
  ASSERT_TRUE(session_.WaitForText("HALF", kWait)) << session_.ScreenText();
  session_.Send("x");
  ASSERT_TRUE(session_.WaitForText("HALFx", kWait)) << session_.ScreenText();
  EXPECT_EQ(Finish(), "0 5\nHALFx\n");
}

class LinuxConsoleEditorE2eTest : public EditorE2eTest {
 protected:
  SessionOptions Options() const override {
    SessionOptions options;
    options.term = "linux";
    return options;
  }
};

TEST_F(LinuxConsoleEditorE2eTest, NothingGoesToAClipboard) {
  // The console would take the sequence for a palette change and show the
  // rest of it as text.
  session_.Send("abc");
  ASSERT_TRUE(session_.WaitForText("abc", kWait)) << session_.ScreenText();
  session_.Send("\x1b[[B");  // F2 as the console sends it
  session_.Send("d");
  ASSERT_TRUE(session_.WaitForText("abcd", kWait)) << session_.ScreenText();
  EXPECT_EQ(session_.Written().find("\x1b]52;"), std::string::npos);
  Finish();
}

}  // namespace
}  // namespace jov::e2e
