// What a user does to a large application grows with it no faster than
// linearly: typing into a variable and storing it, a Find over the whole
// application, Change All of an occurrence in every variable, Send Changed
// of three variables and Send All to vexsim, counted in heap allocations
// and file writes at 5,000 and 10,000 variables (bench/load has the
// times). Through all of it the application takes less than three times
// its file's size.

#include <gtest/gtest.h>
#include <malloc.h>

#include <iostream>

#include "platform/file_faults.h"
#include "reliability/heap_count.h"
#include "reliability/load_session.h"

namespace jov::reliability {
namespace {

struct Counts {
  size_t allocations = 0;
  int writes = 0;
};

template <typename Step>
Counts CountOf(const char* name, const Step& step) {
  platform::DisarmFileFaults();
  const size_t before = testing::HeapAllocations();
  EXPECT_TRUE(step()) << name;
  return {testing::HeapAllocations() - before, platform::FileStepsTaken(platform::FileStep::Write)};
}

// Typing and Send Changed touch a few variables: the rest of the
// application costs them nothing.
constexpr double kFewVariables = 1.2;
constexpr double kLinear = 2.2;

struct StepCounts {
  const char* name;
  double bound;  // of the counts at twice the size against once
  Counts counts;
};

struct Day {
  std::vector<StepCounts> steps;
  size_t fileBytes = 0;
  size_t heldAfterChanges = 0;  // by the application and the editor, after Change All
};

size_t HeapInUse() {
  malloc_trim(0);
  return mallinfo2().uordblks;
}

Day DayOf(int variables) {
  Day day;
  integration::World world;
  EXPECT_TRUE(world.StartVexsim());
  const SettingsTable settings;
  const std::string file = LoadApplicationText(variables, settings);
  day.fileBytes = file.size();
  const size_t before = HeapInUse();
  LoadSession s(world, file);
  EXPECT_TRUE(s.Open()) << s.Msgs().Buffer().Text();
  day.steps.push_back({"typing a line", kFewVariables, CountOf("typing", [&] { return s.Type(7, "@ typed"); })});
  day.steps.push_back({"find", kLinear, CountOf("find", [&] { return s.FindInLongest(); })});
  day.steps.push_back({"change all", kLinear, CountOf("change all", [&] {
                         return s.ChangeInEveryVariable() == variables + 1;  // LONGEST too
                       })});
  day.heldAfterChanges = HeapInUse() - before;
  for (Variable* v = s.App().First(); v != nullptr; v = v->Next()) v->changed = 0;
  EXPECT_TRUE(s.Type(1, "@ one") && s.Type(2, "@ two") && s.Type(3, "@ three"));
  day.steps.push_back({"send changed", kFewVariables, CountOf("send changed", [&] {
                         return s.Send(SendSetKind::Changed) == kOk;
                       })});
  day.steps.push_back({"send all", kLinear, CountOf("send all", [&] { return s.Send(SendSetKind::All) == kOk; })});
  return day;
}

TEST(LoadSteps, EditSearchAndSendGrowNoFasterThanTheApplication) {
  const Day once = DayOf(5000);
  const Day twice = DayOf(10000);
  ASSERT_EQ(once.steps.size(), twice.steps.size());
  for (size_t i = 0; i < once.steps.size(); ++i) {
    const char* name = once.steps[i].name;
    const Counts& a = once.steps[i].counts;
    const Counts& b = twice.steps[i].counts;
    std::cout << name << ", 5,000 / 10,000 variables: " << a.allocations << " / " << b.allocations
              << " allocations, " << a.writes << " / " << b.writes << " writes\n";
    const double bound = once.steps[i].bound;
    EXPECT_LE(static_cast<double>(b.allocations), bound * static_cast<double>(a.allocations)) << name;
    EXPECT_LE(static_cast<double>(b.writes), bound * static_cast<double>(a.writes)) << name;
  }
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer's allocator keeps its own books
  EXPECT_LT(twice.heldAfterChanges, 3 * twice.fileBytes)
      << twice.heldAfterChanges << " bytes held for a file of " << twice.fileBytes;
  std::cout << "10,000 variables after Change All: file " << twice.fileBytes << " bytes, held "
            << twice.heldAfterChanges << "\n";
#endif
}

}  // namespace
}  // namespace jov::reliability
