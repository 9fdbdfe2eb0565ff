/*
 * Checks the texts shown around a transfer: the box with its lines, the wording per send kind, the
 * file-name shortening and the note about retries. Expected values are written out as literals, so
 * a change in wording, padding or cutting shows up here. No transfer is run; the functions are
 * called directly, with an Application or a settings table built only where one is needed.
 */
#include "transfer/progress.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "transfer/retries.h"

namespace jov {
namespace {

TEST(TransferProgress, LayoutWithAndWithoutTheServerHint) {
  ProgressLayout hint = LayOutTransferProgress("Sending 3 variable(s)", true);
  EXPECT_EQ(hint.rows, 6);
  // The longest text sets the width, with four columns of padding on each side: 46 + 8 = 54. The
  // last text is 33 characters long and ends two columns before the right edge, so it starts at 54
  // - 2 - 33 = 19.
  EXPECT_EQ(hint.width, 46 + 8);  // the hint is the longer line
  ASSERT_EQ(hint.texts.size(), 3u);
  EXPECT_EQ(hint.texts[0].text, "Sending 3 variable(s)");
  EXPECT_EQ(hint.texts[0].row, 1);
  EXPECT_EQ(hint.texts[0].column, 4);
  EXPECT_EQ(hint.texts[1].text, "(Make sure the Vexon is in Kermit Server mode)");
  EXPECT_EQ(hint.texts[1].row, 3);
  EXPECT_EQ(hint.texts[2].row, 5);
  EXPECT_EQ(hint.texts[2].column, 54 - 2 - 33);

  ProgressLayout plain = LayOutTransferProgress(std::string(60, 'x'), false);
  EXPECT_EQ(plain.rows, 4);
  // A message is cut to 52 characters, which caps the width at 52 + 8 = 60.
  EXPECT_EQ(plain.texts[0].text, std::string(52, 'x'));
  EXPECT_EQ(plain.width, 60);
  ASSERT_EQ(plain.texts.size(), 2u);
  EXPECT_EQ(plain.texts[1].row, 3);
  EXPECT_EQ(plain.texts[1].column + 33, 58);
}

TEST(TransferProgress, UnnamedPaths) {
  // Only digits, or nothing, may follow the upper-case word, and it must be the whole path.
  for (const char* path : {"UNNAMED", "UNNAMED12"}) EXPECT_TRUE(IsUnnamedPath(path)) << path;
  for (const char* path : {"UNNAMEDX", "{ HOME UNNAMED1 }", "unnamed", "UNNAME"}) EXPECT_FALSE(IsUnnamedPath(path)) << path;
}

TEST(TransferProgress, Texts) {
  Application app("C:\\WORK\\PROG.APP");
  Variable* a = app.NewVariable("A");
  Variable* b = app.NewVariable("{ HOME " + std::string(50, 'D') + " B }");
  EXPECT_EQ(SendProgressText(SendSetKind::All, {a, b}), "Sending 2 variable(s)");
  EXPECT_EQ(SendProgressText(SendSetKind::Changed, {a}), "Sending 1 changed variable(s)");
  EXPECT_EQ(SendProgressText(SendSetKind::Current, {a}), "Sending variable A");
  // Uncut, this would be 17 + 61 = 78 characters.
  EXPECT_EQ(SendProgressText(SendSetKind::Current, {b}).size(), 52u);
  EXPECT_EQ(ProgressWithPath("Getting variable ", "X"), "Getting variable X");
  EXPECT_EQ(SetUpProgressText(kProtectVars, SendSetKind::Changed), "Verifying variable(s) will not be replaced");
  EXPECT_EQ(SetUpProgressText(kClearDirs, SendSetKind::All), "Clearing application subdirectories");
  EXPECT_EQ(SetUpProgressText(kClearDirs, SendSetKind::Current), "");
  EXPECT_EQ(SetUpProgressText(kReplaceVars, SendSetKind::All), "");
}

TEST(TransferProgress, SendFromFileNames) {
  EXPECT_EQ(SendFromFileName("C:\\WORK\\PROG.VAR"), "PROG");
  EXPECT_EQ(SendFromFileName("C:\\WORK\\prog.var"), "prog");
  EXPECT_EQ(SendFromFileName("C:\\WORK\\PROG.TXT"), "PROG.TXT");
  EXPECT_EQ(SendFromFileName("C:\\WORK\\PROG"), "PROG");
}

TEST(TransferProgress, RetryNotesOnlyBeyondTheLimit) {
  struct Case {
    int16_t limit;
    int retries;
    std::optional<std::string> note;
  };
  const Case cases[] = {
      {3, 3, std::nullopt},
      {3, 4, "Note: 4 Kermit retries occurred\nduring data transfer"},
      {0, 0, std::nullopt},
      {0, 1, "Note: 1 Kermit retry occurred\nduring data transfer"},
  };
  for (const Case& c : cases) {
    SettingsTable settings;
    settings.SetValue(SettingId::RetryLimit, c.limit);
    EXPECT_EQ(RetryNoteText(settings, c.retries), c.note) << c.limit << " " << c.retries;
  }
}

}  // namespace
}  // namespace jov
