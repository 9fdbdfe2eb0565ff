// Memory that runs out at any one allocation while a dialog opens (its
// box, form, control records and list items) or while a file dialog builds
// its lists: the failure is reported, the dialog goes on or is closed
// whole, the screen and the current directory are as they were, and the
// next dialog runs.

#include <gtest/gtest.h>

#include <iostream>

#include "platform/allocation_faults.h"
#include "ui/application_file_dialogs.h"
#include "ui/file_dialog_fixture.h"

namespace jov::ui {
namespace {

class DialogAllocationFaults : public FileDialogFixture {
 protected:
  DialogAllocationFaults() {
    // The insufficient-memory box of a report is seen here, not waited on.
    messages_.SetScreenReporter([this](const ReportText& r) { shortOfMemory_ += r.insufficientMemory ? 1 : 0; });
  }
  void TearDown() override { platform::DisarmAllocationFaults(); }

  // Runs the Open Application dialog on the keys of `script`, with the nth
  // allocation failing (0: none); how many were taken.
  int Run(std::string_view script, int nth, FileDialogResult& outcome) {
    Script(script);
    shortOfMemory_ = 0;
    helps_.clear();
    if (nth > 0) {
      platform::ArmAllocationFault(nth);
    } else {
      platform::DisarmAllocationFaults();
    }
    outcome = OpenApplicationDialog(*context_);
    const int taken = platform::AllocationsTaken();
    platform::DisarmAllocationFaults();
    // A dialog that never ran leaves its keys: they are not for the next.
    while (NextEvent(editor_, nullptr, 5) != ev::kNoEvent) {
    }
    return taken;
  }

  int shortOfMemory_ = 0;
};

TEST_F(DialogAllocationFaults, OpeningADialogReportsAnyFailedAllocationAndLeavesNothingBehind) {
  FileDialogResult outcome;
  const int allocations = Run("{esc}", 0, outcome);
  ASSERT_EQ(outcome.result, result::kCancel);
  const std::string screen = ScreenText();
  ASSERT_GT(allocations, 5) << "the box, its cells, the form, the records, the lists";

  for (int nth = 1; nth <= allocations; ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth));
    Run("{esc}", nth, outcome);
    // Refused whole for the command to report, or shown with a list left
    // empty and reported: never a failure that goes unsaid.
    if (outcome.result == kit::kOutOfMemory) {
      EXPECT_EQ(shortOfMemory_, 0);
    } else {
      EXPECT_EQ(outcome.result, result::kCancel);
      EXPECT_EQ(shortOfMemory_, 1);
    }
    EXPECT_EQ(ScreenText(), screen);
    EXPECT_EQ(input_.FocusWindow(), editor_);
    EXPECT_EQ(Cwd(), "C:\\WORK");
  }
  Run("{clear}GAME.APP{enter}", 0, outcome);
  EXPECT_EQ(outcome.result, result::kOk);
  EXPECT_EQ(outcome.fullPath, "C:\\WORK\\GAME.APP");
  std::cout << "opening a dialog: " << allocations << " allocations failed in turn\n";
}

TEST_F(DialogAllocationFaults, BuildingAFileListReportsAnyFailedAllocationAndLeavesThatListEmpty) {
  FileDialogResult outcome;
  const int opening = Run("{esc}", 0, outcome);
  // Into SUB: both lists are built again; F1 keeps the screen of that moment.
  const std::string intoSub = "{clear}SUB{enter}{f1}{esc}";
  const int navigating = Run(intoSub, 0, outcome);
  ASSERT_EQ(helps_.size(), 1u);
  ASSERT_NE(helps_[0].screen.find("INNER.APP"), std::string::npos) << helps_[0].screen;
  ASSERT_NE(helps_[0].screen.find("[-D-]"), std::string::npos) << helps_[0].screen;
  ASSERT_GT(navigating, opening);

  for (int nth = opening + 1; nth <= navigating; ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth));
    Run(intoSub, nth, outcome);
    EXPECT_EQ(outcome.result, result::kCancel);
    EXPECT_EQ(shortOfMemory_, 1);
    ASSERT_EQ(helps_.size(), 1u) << "the dialog went on";
    const std::string& shown = helps_[0].screen;
    EXPECT_NE(shown.find("C:\\WORK\\SUB"), std::string::npos) << shown;
    const bool files = shown.find("INNER.APP") != std::string::npos;
    const bool dirs = shown.find("[-D-]") != std::string::npos;
    EXPECT_NE(files, dirs) << "one list is empty, the other whole\n" << shown;
    EXPECT_EQ(Cwd(), "C:\\WORK");
  }
  Run("{clear}SUB{enter}{clear}INNER.APP{enter}", 0, outcome);
  EXPECT_EQ(outcome.result, result::kOk);
  EXPECT_EQ(outcome.fullPath, "C:\\WORK\\SUB\\INNER.APP");
  std::cout << "building a file list: " << navigating - opening << " allocations failed in turn\n";
}

}  // namespace
}  // namespace jov::ui
