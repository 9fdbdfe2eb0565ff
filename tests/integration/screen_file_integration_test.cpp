// Send From File and Get To File from the editor's screen against vexsim:
// the dialogs with their checks and questions, what the progress window
// says, the calculator's memory and the PC files afterwards.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "integration/screen_transfer_world.h"
#include "sim/binary_image.h"
#include "transfer/file_transfer.h"
#include "transfer_ui/file_commands.h"
#include "ui/help_contexts.h"

namespace jov::integration {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace hc = ui::help_context;

const std::string kProgram = "%%VX: T(3)A(D)F(.);\r\n\\<< 1 + \\>>\r\n";
const std::string kProgramGot = "%%VX: T(3)A(D)F(.);\r\n\\<<\r\n  1 +\r\n\\>>\r\n";

class ScreenFile : public ScreenTransferWorld {
 protected:
  void SetUp() override {
    ScreenTransferWorld::SetUp();
    if (IsSkipped()) return;
    world_.Write("WORK/PROG.VAR", kProgram);
    fs_->SelectDrive(4);
    ASSERT_EQ(fs_->ChangeDirectory("D:\\WORK"), platform::DosStatus::Ok);
    ASSERT_TRUE(world_.StartVexsim());
    // F1 in a dialog or in one of its boxes: which help, over what screen.
    transfers_.help = [this](int context) { helps_.push_back({context, Screen()}); };
    ui_.boxes.SetHelp(transfers_.help);
  }

 public:
  // Keys for the next command, in a chain. Empties the focused field:
  ScreenFile& Clear() {
    device_.Key(keys::kHome);
    for (int i = 0; i < 60; ++i) device_.Key(keys::kDel);
    return *this;
  }
  ScreenFile& Keys(std::string_view text) {
    device_.Keys(text);
    return *this;
  }
  ScreenFile& Key(uint16_t key, int times = 1) {
    for (int i = 0; i < times; ++i) device_.Key(key);
    return *this;
  }

 protected:
  std::vector<int> HelpContexts() const {
    std::vector<int> contexts;
    for (const auto& h : helps_) contexts.push_back(h.first);
    return contexts;
  }
  std::string Cwd() {
    std::string directory;
    EXPECT_EQ(fs_->GetCurrentDirectory(0, directory), platform::DosStatus::Ok);
    return directory;
  }

  std::vector<std::pair<int, std::string>> helps_;
};

TEST_F(ScreenFile, SendFromFileSendsUnderTheFilesNameOrTheNameGiven) {
  Key(keys::kF1).Clear().Keys("prog").Key(keys::kEnter);  // the pattern's extension is added
  EXPECT_EQ(transfer_ui::SendFromFileCommand(transfers_), 0);
  // Back from Send File over Help, Cancel and OK to Send As Vexon
  // Variable: Tab would pass the lists, which fill in their entries.
  Clear().Keys("prog.var").Key(keys::kShiftTab, 4).Keys("{ G P }").Key(keys::kEnter);
  EXPECT_EQ(transfer_ui::SendFromFileCommand(transfers_), 0);

  ASSERT_EQ(helps_.size(), 1u);
  EXPECT_EQ(helps_[0].first, hc::kSendFromFile);
  EXPECT_THAT(helps_[0].second, HasSubstr(" Send From File "));
  EXPECT_THAT(helps_[0].second, HasSubstr("Send File:"));
  EXPECT_THAT(helps_[0].second, HasSubstr("[*.VAR"));
  EXPECT_THAT(helps_[0].second, HasSubstr("PROG.VAR"));  // in Files
  EXPECT_THAT(helps_[0].second, HasSubstr("D:\\WORK"));
  EXPECT_THAT(helps_[0].second, HasSubstr("Send As Vexon Variable:"));
  ASSERT_EQ(shownWhileRunning_.size(), 2u);
  EXPECT_THAT(shownWhileRunning_[0], HasSubstr("Sending variable PROG "));
  EXPECT_THAT(shownWhileRunning_[0], HasSubstr("(Make sure the Vexon is in Kermit Server mode)"));
  EXPECT_THAT(shownWhileRunning_[1], HasSubstr("Sending variable { G P }"));
  EXPECT_THAT(reported_, IsEmpty());
  EXPECT_EQ(Cwd(), "D:\\WORK");
  CalculatorMemory memory = StoppedMemory();
  EXPECT_EQ(memory.Object({}, "PROG"), kOpen + " 1 + " + kClose);
  EXPECT_EQ(memory.Object({"G"}, "P"), kOpen + " 1 + " + kClose);
  EXPECT_THAT(memory.WorkingVariables(), IsEmpty());
  EXPECT_TRUE(TemporaryIsEmpty());
}

TEST_F(ScreenFile, SendFromFileRefusesAMissingFileAndAnInvalidNameAndStaysOpen) {
  std::filesystem::create_directories(world_.Host("WORK/SUB"));
  world_.Write("WORK/SUB/OTHER.VAR", kProgram);
  Clear().Keys("ghost").Key(keys::kEnter).Key(keys::kF1).Key(keys::kEnter);  // "File does not exist"
  Clear().Keys("sub").Key(keys::kEnter);                                     // navigates
  Clear().Keys("other").Key(keys::kShiftTab, 4).Keys("{ A").Key(keys::kEnter);
  Key(keys::kF1).Key(keys::kEnter);  // "Invalid variable path"
  Key(keys::kF1).Key(keys::kEsc);    // the dialog, in the send-as field
  EXPECT_EQ(transfer_ui::SendFromFileCommand(transfers_), 0);
  EXPECT_THAT(HelpContexts(), ElementsAre(hc::kFileDoesNotExist, hc::kInvalidVariablePath, hc::kSendFromFile));
  EXPECT_THAT(helps_[1].second, HasSubstr("Invalid variable path"));
  EXPECT_THAT(helps_[2].second, HasSubstr("D:\\WORK\\SUB"));
  EXPECT_THAT(helps_[2].second, HasSubstr("[{ A"));
  EXPECT_THAT(shownWhileRunning_, IsEmpty());
  EXPECT_EQ(Cwd(), "D:\\WORK");  // Cancel goes back where the dialog began
}

TEST_F(ScreenFile, GetToFileInBothModesAndTheModeIsKept) {
  int16_t retries = 0;
  ASSERT_EQ(SendFromFile(transfers_.context, "{ HOME G P }", "D:\\WORK\\PROG.VAR", retries), kOk);
  // The variable, then the file; ASCII is where the modes start.
  Keys("{ G P }").Key(keys::kTab).Clear().Keys("out").Key(keys::kEnter);
  EXPECT_EQ(transfer_ui::GetToFileCommand(transfers_), 0);
  EXPECT_EQ(world_.Read("WORK/OUT.VAR"), kProgramGot);
  // Again into the same file, binary: back over the variable, Help,
  // Cancel and OK.
  Keys("{ G P }").Key(keys::kTab).Clear().Keys("out").Key(keys::kShiftTab, 5).Keys(" ").Key(keys::kF1);
  Key(keys::kEnter).Key(keys::kF1).Keys("y");  // "File already exists"
  EXPECT_EQ(transfer_ui::GetToFileCommand(transfers_), 0);
  EXPECT_TRUE(sim::IsBinaryImage(world_.Read("WORK/OUT.VAR")));
  EXPECT_EQ(transfers_.getToFileMode, static_cast<int16_t>(GetToFileMode::Binary));
  // ASCII chosen and then Cancel: binary stays the mode.
  Key(keys::kShiftTab, 5).Keys(" ").Key(keys::kEsc);
  EXPECT_EQ(transfer_ui::GetToFileCommand(transfers_), 0);
  EXPECT_EQ(transfers_.getToFileMode, static_cast<int16_t>(GetToFileMode::Binary));

  EXPECT_THAT(HelpContexts(), ElementsAre(hc::kGetToFile, hc::kOverwriteFile));
  EXPECT_THAT(helps_[0].second, HasSubstr(" Get To File "));
  EXPECT_THAT(helps_[0].second, HasSubstr("Get Vexon Variable:"));
  EXPECT_THAT(helps_[0].second, HasSubstr("Save As File:"));
  EXPECT_THAT(helps_[0].second, HasSubstr("Binary Transfer Mode"));
  EXPECT_THAT(helps_[1].second, HasSubstr("File already exists.  Do you want to overwrite it?"));
  ASSERT_EQ(shownWhileRunning_.size(), 3u);  // the send, then the two gets
  EXPECT_THAT(shownWhileRunning_[1], HasSubstr("Getting variable { G P }"));
  EXPECT_THAT(reported_, IsEmpty());
  EXPECT_TRUE(TemporaryIsEmpty());
}

TEST_F(ScreenFile, GetToFileChecksThePathFirstAndAsksBeforeOverwriting) {
  world_.Write("WORK/KEEP.VAR", "keep me");
  Keys("{ A").Key(keys::kTab).Clear().Keys("keep").Key(keys::kEnter);
  Key(keys::kF1).Key(keys::kEnter);  // "Invalid variable path", before any question about the file
  Clear().Keys("A").Key(keys::kEnter);
  Key(keys::kF1).Keys("n");  // "File already exists": No stays
  Key(keys::kF1).Key(keys::kEnter).Keys("c");  // Cancel ends the command
  EXPECT_EQ(transfer_ui::GetToFileCommand(transfers_), 0);
  EXPECT_THAT(HelpContexts(), ElementsAre(hc::kInvalidVariablePath, hc::kOverwriteFile, hc::kGetToFile));
  EXPECT_THAT(helps_[2].second, HasSubstr("[A"));
  EXPECT_THAT(shownWhileRunning_, IsEmpty());
  EXPECT_EQ(world_.Read("WORK/KEEP.VAR"), "keep me");
}

TEST_F(ScreenFile, GetToFileOfAVariableTheCalculatorLacksLeavesTheFileAsItWas) {
  Keys("NOSUCH").Key(keys::kTab).Clear().Keys("none").Key(keys::kEnter);
  EXPECT_NE(transfer_ui::GetToFileCommand(transfers_), 0);
  EXPECT_FALSE(std::filesystem::exists(world_.Host("WORK/NONE.VAR")));
  // Overwriting was confirmed, but nothing came to replace the file.
  world_.Write("WORK/KEEP.VAR", "keep me");
  Keys("NOSUCH").Key(keys::kTab).Clear().Keys("keep").Key(keys::kEnter).Keys("y");
  EXPECT_NE(transfer_ui::GetToFileCommand(transfers_), 0);
  EXPECT_EQ(world_.Read("WORK/KEEP.VAR"), "keep me");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(world_.Host("WORK")), {}), 2);  // with PROG.VAR
  EXPECT_EQ(shownWhileRunning_.size(), 2u);
  EXPECT_TRUE(TemporaryIsEmpty());
}

}  // namespace
}  // namespace jov::integration
