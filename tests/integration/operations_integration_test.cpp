// The operations the interactive commands build on, run in-process against
// vexsim: the directory set-up, Get and Update Variable, Immediate
// execution, Send From File and Get To File.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "integration/transfer_world.h"
#include "transfer/file_transfer.h"
#include "transfer/get_variable.h"
#include "transfer/immediate.h"
#include "transfer/send.h"

namespace jov::integration {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The fixture of these tests: app_ is the application on the PC, vexsim the calculator, and the
// helpers carry one to the other. A test changes app_, sends it, and looks at the calculator's
// memory last, after its transfers.
class OperationsWorld : public TransferWorld {
 protected:
  void SetUp() override {
    TransferWorld::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check vexsim would
    // be started for a skipped test.
    if (IsSkipped()) return;
    ASSERT_TRUE(world_.StartVexsim());
  }
  // The line count is kept apart from the text, so it has to be set here to match the lines
  // appended.
  Variable* Add(std::string_view path, std::vector<std::string> lines) {
    Variable* v = app_.NewVariable(path);
    for (const std::string& line : lines) EXPECT_EQ(v->text.AppendLine(line), kOk);
    v->lineCount = static_cast<int32_t>(lines.size());
    return v;
  }
  // The set is collected afresh on each call, so variables added to or removed from app_ since the
  // last send count. Directories are not set up here; a test that wants that calls SetUpAll first.
  ErrorCode SendAll() {
    SendResult result;
    return SendSet(context_, app_, CollectSendSet(app_, SendSetKind::All), SendSetKind::All, result);
  }
  // The mode goes in through the settings, not as an argument, and stays set for the rest of the
  // test.
  ErrorCode SetUpAll(int16_t manage) {
    settings_.SetValue(SettingId::VarManage, manage);
    int16_t retries = 0;
    return SetUpDirectories(context_, app_, CollectSendSet(app_, SendSetKind::All), SendSetKind::All, retries);
  }
  // Copies each line into a string of its own, so the result does not depend on the text staying
  // alive.
  static std::vector<std::string> Lines(const PackedText& text) {
    std::vector<std::string> lines;
    for (std::string_view line : text) lines.emplace_back(line);
    return lines;
  }
  std::string Message() const { return messages_.Buffer().Text(); }

  Application app_{"D:\\WORK\\PROG.APP"};
  // Takes the retry count the operations give back; no test here looks at it.
  int16_t retries_ = 0;
};

TEST_F(OperationsWorld, ProtectVarsRefusesToReplaceAVariable) {
  app_.installDir = "{ HOME APP }";
  Add("A", {"1"});
  // A path without HOME is taken from the installation directory: { PARTS B } under { HOME APP }
  // ends up as B in APP, PARTS, which is where the memory is asked for it below.
  Add("{ PARTS B }", {"2"});
  // Nothing there yet: the check passes, and the send goes on.
  EXPECT_EQ(SetUpAll(kProtectVars), kOk) << Message();
  EXPECT_EQ(SendAll(), kOk) << Message();
  // Now both exist.
  EXPECT_EQ(SetUpAll(kProtectVars), kMessageFormatted);
  // The first line names the step that failed, the second passes on the calculator's own error.
  EXPECT_EQ(Message(), "Cannot replace protected variable;\nVexon error message: Name Conflict");
  CalculatorMemory memory = StoppedMemory();
  EXPECT_EQ(memory.Object({"APP"}, "A"), "1");
  EXPECT_EQ(memory.Object({"APP", "PARTS"}, "B"), "2");
  EXPECT_TRUE(TemporaryIsEmpty());
}

TEST_F(OperationsWorld, ClearDirsEmptiesTheApplicationsDirectories) {
  context_.enhancedTransfer = true;
  app_.installDir = "{ HOME APP }";
  Add("KEEP", {"1"});
  Add("{ PARTS OLD }", {"2"});
  Add("{ PARTS DEEP X }", {"3"});
  ASSERT_EQ(SendAll(), kOk) << Message();
  // The application now has other variables in PARTS.
  app_.RemoveVariable(app_.FindVariable("{ PARTS OLD }"));
  // This removes the variables from the application on the PC only. The calculator still holds
  // both until the set-up clears PARTS.
  app_.RemoveVariable(app_.FindVariable("{ PARTS DEEP X }"));
  // NEW is now what brings PARTS into the send set, and so among the directories to be cleared.
  Add("{ PARTS NEW }", {"4"});
  EXPECT_EQ(SetUpAll(kClearDirs), kOk) << Message();
  EXPECT_EQ(SendAll(), kOk) << Message();
  CalculatorMemory memory = StoppedMemory();
  // ElementsAre compares the whole list, so an OLD that survived would fail here as well as a
  // missing NEW.
  EXPECT_THAT(memory.Names({"APP", "PARTS"}), ElementsAre("NEW"));
  // A variable outside any subdirectory is not cleared.
  EXPECT_EQ(memory.Object({"APP"}, "KEEP"), "1");
  EXPECT_THAT(memory.WorkingVariables(), IsEmpty());
}

TEST_F(OperationsWorld, GetAndUpdateVariable) {
  app_.installDir = "{ HOME APP }";
  // Sent as three lines with uneven layout and an @ inside a string, to show below what the way
  // there and back does to them.
  Add("P", {"\xAE \x1A x", "  \xAE x SQ \"a@b\" \xAF", "\xAF"});
  ASSERT_EQ(SendAll(), kOk) << Message();

  // Get: from the calculator's current directory (HOME), by the path given.
  Application other("D:\\WORK\\OTHER.APP");
  Variable* got = nullptr;
  EXPECT_EQ(GetVariable(context_, other, "{ HOME APP P }", GetMode::Get, got, retries_), kOk) << Message();
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->path, "{ HOME APP P }");
  // The program comes back laid out anew, three lines as six: each delimiter on its own line, two
  // more spaces for each level of nesting, and the @ in the string as \064, its decimal code.
  EXPECT_THAT(Lines(got->text), ElementsAre("\xAE", "  \x1A x", "  \xAE", "    x SQ \"a\\064b\"", "  \xAF", "\xAF"));

  // Update: from the installation directory, beside the own copy.
  Variable* updated = nullptr;
  EXPECT_EQ(GetVariable(context_, app_, "P", GetMode::Update, updated, retries_), kOk) << Message();
  ASSERT_NE(updated, nullptr);
  // The application already has a P, so the update gets a name of its own and the user's copy is
  // not overwritten.
  EXPECT_EQ(updated->path, "P?NEW");
  EXPECT_EQ(Lines(updated->text), Lines(got->text));

  // Radians and the comma: the calculator writes with the application's modes.
  Application comma("D:\\WORK\\COMMA.APP");
  comma.fractionMark = kFractionComma;
  comma.installDir = "{ HOME APP }";
  Variable* half = comma.NewVariable("H");
  ASSERT_EQ(half->text.AppendLine("1,5"), kOk);
  half->lineCount = 1;
  SendResult result;
  ASSERT_EQ(SendSet(context_, comma, CollectSendSet(comma, SendSetKind::All), SendSetKind::All, result), kOk);
  // With the PC's copy gone, the 1,5 compared below can only have come from the calculator.
  comma.RemoveVariable(half);
  EXPECT_EQ(GetVariable(context_, comma, "H", GetMode::Update, got, retries_), kOk) << Message();
  EXPECT_THAT(Lines(got->text), ElementsAre("1,5"));

  // A variable that is not there.
  EXPECT_EQ(GetVariable(context_, other, "NOWHERE", GetMode::Get, got, retries_), kMessageFormatted);
  EXPECT_EQ(Message(), "Cannot change to directory and find variable;\nVexon error message: Undefined Name");
  CalculatorMemory memory = StoppedMemory();
  EXPECT_THAT(memory.WorkingVariables(), IsEmpty());
  EXPECT_TRUE(TemporaryIsEmpty());
}

TEST_F(OperationsWorld, ImmediateExecution) {
  ImmediateState state;
  PackedText answer;
  // The sum is pushed first and the string after it, so 3 stands on level 2 and the string on
  // level 1. The stack stays on the calculator between the calls, which the next line relies on.
  EXPECT_EQ(ExecuteImmediate(context_, state, app_.filePath, "1 2 + \"\xE0\"", answer, retries_), kOk) << Message();
  EXPECT_THAT(Lines(answer), ElementsAre("  2: 3", "  1: \"\xE0\""));
  EXPECT_FALSE(state.translationPending);
  // An empty line fetches the stack.
  EXPECT_EQ(ExecuteImmediate(context_, state, app_.filePath, "", answer, retries_), kOk) << Message();
  EXPECT_THAT(Lines(answer), ElementsAre("  2: 3", "  1: \"\xE0\""));
  // A calculator error is part of the answer.
  EXPECT_EQ(ExecuteImmediate(context_, state, app_.filePath, "CLEAR DROP", answer, retries_), kOk) << Message();
  // CLEAR empties the stack, so DROP finds nothing to drop. The transfer itself went well, hence
  // kOk with the error as the answer's text.
  EXPECT_THAT(Lines(answer), ElementsAre("  Error: Too Few Arguments"));
  EXPECT_EQ(ExecuteImmediate(context_, state, app_.filePath, "\"a;b\" 5 3 -", answer, retries_), kOk);
  // The stack was left empty by the CLEAR before, so only the string and 5 - 3 = 2 show. The
  // semicolon inside the string must not split the line.
  EXPECT_THAT(Lines(answer), ElementsAre("  2: \"a;b\"", "  1: 2"));
  EXPECT_TRUE(TemporaryIsEmpty());
}

TEST_F(OperationsWorld, SendFromFileAndGetToFile) {
  world_.Write("WORK/PROG.VAR", "%%VX: T(3)A(D)F(.);\r\n\\<< 1 + \\>>\r\n");
  // The same file goes to a full path and to a bare name. Q and R, without a directory, are found
  // in HOME at the end.
  EXPECT_EQ(SendFromFile(context_, "{ HOME G P }", "D:\\WORK\\PROG.VAR", retries_), kOk) << Message();
  EXPECT_EQ(SendFromFile(context_, "Q", "D:\\WORK\\PROG.VAR", retries_), kOk) << Message();

  EXPECT_EQ(GetToFile(context_, "{ HOME G P }", "D:\\WORK\\OUT.VAR", GetToFileMode::Ascii, retries_), kOk)
      << Message();
  // The header comes back as it was sent, while the program's single line is now three, each ended
  // by CR LF.
  EXPECT_EQ(world_.Read("WORK/OUT.VAR"), "%%VX: T(3)A(D)F(.);\r\n\\<<\r\n  1 +\r\n\\>>\r\n");
  world_.Write("WORK/BIN.VAR", "an older file");
  EXPECT_EQ(GetToFile(context_, "Q", "D:\\WORK\\BIN.VAR", GetToFileMode::Binary, retries_), kOk) << Message();
  // These two checks only rule out an ASCII get and an empty file. That the file holds the program
  // is shown by sending it as R and finding the same object there.
  std::string image = world_.Read("WORK/BIN.VAR");
  EXPECT_FALSE(image.starts_with("%%VX:"));
  EXPECT_FALSE(image.empty());
  // The binary image goes back as it came.
  EXPECT_EQ(SendFromFile(context_, "R", "D:\\WORK\\BIN.VAR", retries_), kOk) << Message();

  EXPECT_EQ(GetToFile(context_, "MISSING", "D:\\WORK\\NONE.VAR", GetToFileMode::Ascii, retries_), kMessageFormatted);
  // A get that fails must not leave an empty or partial file under the name asked for.
  EXPECT_FALSE(std::filesystem::exists(world_.Host("WORK/NONE.VAR")));
  CalculatorMemory memory = StoppedMemory();
  EXPECT_EQ(memory.Object({"G"}, "P"), kOpen + " 1 + " + kClose);
  EXPECT_EQ(memory.Object({}, "Q"), kOpen + " 1 + " + kClose);
  EXPECT_EQ(memory.Object({}, "R"), kOpen + " 1 + " + kClose);
  EXPECT_THAT(memory.WorkingVariables(), IsEmpty());
  EXPECT_TRUE(TemporaryIsEmpty());
}

}  // namespace
}  // namespace jov::integration
