// A large application: reading and saving grow with it no faster than
// linearly (counted in allocations and writes, not timed), and the
// application read takes less than three times its file's size.

#include <gtest/gtest.h>
#include <malloc.h>

#include <iostream>

#include "model/app_writer.h"
#include "model/model_fixture.h"
#include "platform/allocation_faults.h"
#include "platform/file_faults.h"

namespace jov {
namespace {

using testing::ModelFixture;

// `variables` variables of three lines, and one at the row limit of an
// edit window, every line as long as the line length allows.
std::string ApplicationFile(ModelFixture& f, int variables) {
  Application app("C:\\BIG.APP");
  // The longest text line the test uses; it holds only 'x', so the file size follows directly from
  // the number of lines.
  const std::string line(static_cast<size_t>(f.Settings().LineLength()) - 1, 'x');
  for (int i = 0; i < variables; ++i) {
    Variable* v = app.NewVariable("DIR" + std::to_string(i % 50) + "/VAR" + std::to_string(i));
    for (int n = 0; n < 3; ++n) EXPECT_EQ(v->text.AppendLine(line), kOk);
    // Set by hand here, because the lines are appended to the text directly.
    v->lineCount = 3;
  }
  Variable* longest = app.NewVariable("LONGEST");
  for (int n = 0; n < f.Settings().MaxLineCount(); ++n) EXPECT_EQ(longest->text.AppendLine(line), kOk);
  longest->lineCount = f.Settings().MaxLineCount();
  EXPECT_EQ(SaveApplication(f.Context(), "C:\\BIG.APP", app), kOk);
  // The saved bytes are returned, so both tests read a file in the writer's own form.
  return f.Tree().Read("BIG.APP");
}

struct Costs {
  int readAllocations = 0;
  int saveWrites = 0;
};

// Builds the file first, then measures reading and saving separately, each right after its faults
// are disarmed, so the cost of making the file stays out of both counts.
Costs CostsOf(int variables) {
  ModelFixture f;
  const std::string bytes = ApplicationFile(f, variables);
  std::unique_ptr<Application> app;
  platform::DisarmAllocationFaults();
  EXPECT_EQ(f.Read(bytes, app), kOk);
  Costs costs;
  costs.readAllocations = platform::AllocationsTaken();
  platform::DisarmFileFaults();
  EXPECT_EQ(SaveApplication(f.Context(), "C:\\AGAIN.APP", *app), kOk);
  costs.saveWrites = platform::FileStepsTaken(platform::FileStep::Write);
  // Saving what was read must give the same bytes, which shows that the counts belong to a
  // complete read and a complete save.
  EXPECT_EQ(f.Tree().Read("AGAIN.APP"), bytes);
  return costs;
}

TEST(Load, ReadingAndSavingGrowLinearly) {
  const Costs once = CostsOf(5000);
  const Costs twice = CostsOf(10000);
  // Twice the variables should cost about twice as much: linear growth gives a ratio near 2,
  // quadratic growth near 4. The bound of 2.2 leaves room for a tenth more.
  const double reads = static_cast<double>(twice.readAllocations) / once.readAllocations;
  const double writes = static_cast<double>(twice.saveWrites) / once.saveWrites;
  EXPECT_LT(reads, 2.2) << once.readAllocations << " then " << twice.readAllocations;
  EXPECT_LT(writes, 2.2) << once.saveWrites << " then " << twice.saveWrites;
  std::cout << "allocations reading 5,000 / 10,000 variables: " << once.readAllocations << " / "
            << twice.readAllocations << "; writes saving them: " << once.saveWrites << " / " << twice.saveWrites
            << "\n";
}

TEST(Load, AnApplicationTakesLessThanThreeTimesItsFileSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#else
  ModelFixture f;
  const std::string bytes = ApplicationFile(f, 10000);
  malloc_trim(0);
  // Taken after `bytes` exists, so the file's own text is not part of the difference.
  const size_t before = mallinfo2().uordblks;
  std::unique_ptr<Application> app;
  ASSERT_EQ(f.Read(bytes, app), kOk);
  // Measured while `app` still owns the application; once it is released its memory would no
  // longer count. A file of 4,000,000 bytes would allow just under 12,000,000 held.
  const size_t held = mallinfo2().uordblks - before;
  EXPECT_LT(held, 3 * bytes.size()) << held << " bytes held for a file of " << bytes.size();
  std::cout << "10,000 variables: file " << bytes.size() << " bytes, held " << held << " bytes ("
            << static_cast<double>(held) / static_cast<double>(bytes.size()) << " times)\n";
#endif
}

}  // namespace
}  // namespace jov
