/*
 * Runs the short help on a headless console with scripted keys and judges it by the screens and
 * tones it produced. The fixture writes a small help file into a temporary directory and puts a
 * recording device between the user interface and the console. Keys must be queued before the call
 * that uses them, because that call returns only once the window or box is closed. The tests then
 * search the recorded screens for text and count the error tones.
 */
#include "help/short_help.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "help/help_fixture.h"
#include "kit/kit.h"
#include "platform/clock.h"
#include "platform/console/headless_device.h"
#include "support/run_program.h"
#include "ui/user_interface.h"

namespace jov::help {
namespace {

// The headless console, keeping every screen the program showed while it
// waited for a key: the short help runs modally until its keys are used.
class RecordingDevice final : public console::ConsoleDevice {
 public:
  explicit RecordingDevice(console::HeadlessDevice& inner) : inner_(inner) {}
  int Rows() const override { return inner_.Rows(); }
  int Columns() const override { return inner_.Columns(); }
  bool HasColour() const override { return inner_.HasColour(); }
  bool MousePresent() const override { return inner_.MousePresent(); }
  void Present(const console::Frame& frame) override {
    // The frame goes to the inner device first, because RowText then reads the new screen back
    // from it. Only repeats in a row are dropped; a screen that returns after another is stored
    // again.
    inner_.Present(frame);
    std::string screen;
    for (int r = 0; r < inner_.Rows(); ++r) screen += inner_.RowText(r) + "\n";
    if (screens_.empty() || screens_.back() != screen) screens_.push_back(screen);
  }
  std::optional<console::InputItem> Poll(int timeoutMs) override { return inner_.Poll(timeoutMs); }
  void Bell() override { inner_.Bell(); }
  bool SetClipboard(std::string_view utf8) override { return inner_.SetClipboard(utf8); }
  void Suspend() override { inner_.Suspend(); }
  void Resume() override { inner_.Resume(); }

  // The screens that showed `text`.
  std::vector<std::string> ScreensWith(std::string_view text) const {
    std::vector<std::string> found;
    for (const std::string& s : screens_) {
      if (s.find(text) != std::string::npos) found.push_back(s);
    }
    return found;
  }

 private:
  console::HeadlessDevice& inner_;
  std::vector<std::string> screens_;
};

std::string LinesNamed(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "help line " + std::to_string(i) + "\n";
  return text;
}

class ShortHelpTest : public testing::Test {
 protected:
  ShortHelpTest() {
    // A constructor cannot use ASSERT_EQ, which returns from the function it is in.
    EXPECT_EQ(ui_.SetUp(false), 0);
    ui_.tones.RecordInto(&heard_);
    // The texts cover a single page (2007), a menu item (1303), 40 lines on three pages (2100) and
    // 16 untitled lines on two (2101). files_ already exists when this is written, so it must find
    // the file at the time of a call.
    dir_.Write("JOV2.HLP", hlpc::test::ShortFileOf(".context 2007\n.title File Not Found\nNo such file.\n"
                                                   ".context 1303\n.title Help Window\nOpens or closes it.\n"
                                                   ".context 2100\n.title Long\n" + LinesNamed(40) +
                                                   ".context 2101\n" + LinesNamed(16)));
    ui_.boxes.SetHelp(ShortHelpCallback(files_, ui_));
  }
  int ErrorTones() const {
    // Two recorded notes of 522 count as one error tone, so six of them give 3.
    int n = 0;
    for (const ui::Tones::Heard& h : heard_) n += h.frequency == 522;
    return n / 2;
  }

  // Members are built in this order, and later ones hold or use earlier ones: the directory comes
  // before files_, and the clock and headless_ before device_, kit_ and ui_.
  jov::test::TempDir dir_;
  Messages messages_;
  HelpFiles files_{platform::FileSystem({{3, dir_.Path()}}, dir_.Path()), messages_, "C:"};
  platform::TestClock clock_;
  console::HeadlessDevice headless_{clock_, 25, 80};
  RecordingDevice device_{headless_};
  kit::Kit kit_{device_, clock_};
  SettingsTable settings_;
  ui::UserInterface ui_{kit_, settings_, messages_};
  std::vector<ui::Tones::Heard> heard_;
};

TEST_F(ShortHelpTest, ALongTextPagesWithItsPageInTheTitle) {
  // The pages go 1, 2, 3, 3, 2: the third PgDn finds no further page, PgUp goes back one, and Esc
  // ends the call.
  headless_.Key(keys::kPgDn).Key(keys::kPgDn).Key(keys::kPgDn).Key(keys::kPgUp).Key(keys::kEsc);
  ShowShortHelp(files_, ui_, 2100);
  const std::vector<std::string> first = device_.ScreensWith(" Long (1 of 3) ");
  ASSERT_FALSE(first.empty());
  // The blank after 15 belongs to the search, so that only the whole number matches.
  EXPECT_NE(first.back().find("help line 15 "), std::string::npos);
  EXPECT_EQ(first.back().find("help line 16"), std::string::npos);
  EXPECT_NE(first.back().find("< Next Page >"), std::string::npos);
  EXPECT_NE(first.back().find("< Previous Page >"), std::string::npos);
  // The last page: lines 31 to 40, then blank lines in place of page 2's.
  const std::vector<std::string> last = device_.ScreensWith(" Long (3 of 3) ");
  ASSERT_FALSE(last.empty());
  EXPECT_NE(last.back().find("help line 40"), std::string::npos);
  EXPECT_EQ(last.back().find("help line 26"), std::string::npos);
  EXPECT_EQ(ErrorTones(), 0);  // Next Page on the last page only stays
  // Back to page 2 after the last, and closed again.
  EXPECT_GE(device_.ScreensWith(" Long (2 of 3) ").size(), 2u);
  EXPECT_EQ(ui_.boxes.PagedWindow(), 0);
}

TEST_F(ShortHelpTest, FifteenLinesOrFewerMakeOnePageWithOnlyOk) {
  headless_.Key(keys::kEsc);
  ShowShortHelp(files_, ui_, 2007);
  const std::vector<std::string> shown = device_.ScreensWith(" File Not Found ");
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back().find("No such file."), std::string::npos);
  EXPECT_EQ(shown.back().find("Next Page"), std::string::npos);
  EXPECT_EQ(shown.back().find("(1 of"), std::string::npos);
}

TEST_F(ShortHelpTest, AnUntitledLongTextShowsOnlyItsPages) {
  headless_.Key(keys::kEsc);
  ShowShortHelp(files_, ui_, 2101);
  EXPECT_FALSE(device_.ScreensWith("(1 of 2) ").empty());
}

TEST_F(ShortHelpTest, AContextWithoutTextOnlyBeeps) {
  // None of these contexts is in the file, and no key is queued because no window opens that would
  // need one.
  for (int context : {0, 2008, 3000}) ShowShortHelp(files_, ui_, context);
  EXPECT_EQ(ErrorTones(), 3);
  std::remove((dir_.Path() + "/JOV2.HLP").c_str());
  // Context 2007 has a text, so it is the removed file alone that brings the fourth tone.
  ShowShortHelp(files_, ui_, 2007);
  EXPECT_EQ(ErrorTones(), 4);
  EXPECT_EQ(ui_.boxes.PagedWindow(), 0);
}

TEST_F(ShortHelpTest, MenusPassTheirItemAndBoxesTheirContext) {
  headless_.Key(keys::kEsc);
  // 403 stands for title 4, item 3; its text is under 1303, which is 900 more.
  MenuShortHelp(files_, ui_)(403);  // View, Help Window
  EXPECT_FALSE(device_.ScreensWith(" Help Window ").empty());
  // F1 in a message box shows its short help over it; Esc closes each.
  headless_.Key(keys::kF1).Key(keys::kEsc).Key(keys::kEsc);
  EXPECT_EQ(ui_.boxes.ShowMessage(" Open ", "File does not exist", 2007), 0);
  EXPECT_FALSE(device_.ScreensWith("File does not exist").empty());
  EXPECT_FALSE(device_.ScreensWith(" File Not Found ").empty());
}

}  // namespace
}  // namespace jov::help
