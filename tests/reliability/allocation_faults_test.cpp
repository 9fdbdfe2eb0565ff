// Memory that runs out at any one allocation while an application is read,
// a variable is loaded into its window or text is inserted: the failure is
// reported, the program goes on, and the application stays whole.

#include <gtest/gtest.h>

#include <iostream>

#include "editor/editor_fixture.h"
#include "editor/insert_text.h"
#include "editor/text_buffer.h"
#include "model/app_writer.h"
#include "model/model_fixture.h"
#include "platform/allocation_faults.h"

namespace jov {
namespace {

using editor::EditorFixture;
using testing::Lines;
using testing::ModelFixture;

class AllocationFaults : public ::testing::Test {
 protected:
  void TearDown() override { platform::DisarmAllocationFaults(); }
};

// Every variable with its lines, to compare two applications by.
std::vector<std::vector<std::string>> Contents(const Application& app) {
  std::vector<std::vector<std::string>> out;
  for (const Variable* v = FirstVariable(app, VariableFilter::All); v; v = NextVariable(v, VariableFilter::All)) {
    out.push_back(Lines(*v));
    out.back().insert(out.back().begin(), v->path);
  }
  return out;
}

TEST_F(AllocationFaults, ReadingAnApplicationReportsAnyFailedAllocationAndReadsWholeAfterwards) {
  ModelFixture f;
  Application source("C:\\GAME.APP");
  for (int i = 0; i < 20; ++i) {
    Variable* v = source.NewVariable("DIR" + std::to_string(i % 3) + "/V" + std::to_string(i));
    for (int line = 0; line <= i; ++line) ASSERT_EQ(v->text.AppendLine(std::string(10 + line * 3, 'a' + line % 26)), kOk);
    v->lineCount = i + 1;
  }
  ASSERT_EQ(SaveApplication(f.Context(), "C:\\GAME.APP", source), kOk);
  const std::string bytes = f.Tree().Read("GAME.APP");

  std::unique_ptr<Application> whole;
  platform::DisarmAllocationFaults();
  ASSERT_EQ(f.Read(bytes, whole), kOk);
  const int allocations = platform::AllocationsTaken();
  ASSERT_GT(allocations, 20) << "each variable allocates";
  ASSERT_EQ(Contents(*whole), Contents(source));

  for (int nth = 1; nth <= allocations; ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth));
    std::unique_ptr<Application> app;
    platform::ArmAllocationFault(nth);
    const ErrorCode status = f.Read(bytes, app);
    platform::DisarmAllocationFaults();
    EXPECT_TRUE(status == msg::kInsufficientMemory || status == kAllocationFailed) << status;
    EXPECT_EQ(app, nullptr) << "no half application";
  }
  std::unique_ptr<Application> again;
  ASSERT_EQ(f.Read(bytes, again), kOk);
  EXPECT_EQ(Contents(*again), Contents(source));
  std::cout << "reading an application: " << allocations << " allocations failed in turn\n";
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Loads a variable into a fresh window, inserts a block and stores it back.
class EditingFaults : public EditorFixture {
 protected:
  void TearDown() override { platform::DisarmAllocationFaults(); }

  // The steps, each stopping at the first failure; whether all went through.
  bool LoadInsertStore(Variable* variable) {
    if (editor::LoadVariable(state_, *window_, variable) != kOk) return false;
    if (editor::InsertText(state_, *window_, inserted_.Bytes(), false) < 0) return false;
    return editor::StoreVariable(state_, *window_) >= 0;
  }
  void SetUp() override {
    for (int i = 0; i < 40; ++i) ASSERT_EQ(inserted_.AppendLine("inserted " + std::to_string(i)), kOk);
  }

  PackedText inserted_;
};

TEST_F(EditingFaults, LoadingAndInsertingReportAnyFailedAllocationAndKeepTheVariable) {
  const std::vector<std::string> original(30, "an original line");
  Open();
  Variable* counted = MakeVariable("COUNTED", original);
  platform::DisarmAllocationFaults();
  ASSERT_TRUE(LoadInsertStore(counted));
  const int allocations = platform::AllocationsTaken();
  // The block's last line goes on with the line it was put in front of.
  std::string block;
  for (std::string_view line : inserted_) block += std::string(line) + "\n";
  block.pop_back();
  ASSERT_EQ(Joined(testing::Lines(*counted)), block + Joined(original));
  ASSERT_GT(allocations, 0);

  for (int nth = 1; nth <= allocations; ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth));
    Open();
    Variable* v = MakeVariable("V" + std::to_string(nth), original);
    reported_.clear();
    platform::ArmAllocationFault(nth);
    const bool done = LoadInsertStore(v);
    platform::DisarmAllocationFaults();
    EXPECT_FALSE(done);
    EXPECT_NE(std::find(reported_.begin(), reported_.end(), -msg::kInsufficientMemory), reported_.end());
    // The program goes on: storing again keeps what the window shows, and
    // that is the variable before or after the insertion, never a mix.
    if (window_->variable == v) {
      EXPECT_GE(editor::StoreVariable(state_, *window_), 0);
    }
    // Every original line is there, after no more than a beginning of the
    // block: the rest of the line the block went into is never lost.
    const std::string now = Joined(testing::Lines(*v));
    ASSERT_TRUE(now.ends_with(Joined(original))) << now;
    EXPECT_TRUE(block.starts_with(now.substr(0, now.size() - Joined(original).size()))) << now;
  }
  std::cout << "loading and inserting: " << allocations << " allocations failed in turn\n";
}

}  // namespace
}  // namespace jov
