// Reads and saves a generated application of thousands of variables and
// prints the throughput, the time against `cat` on the same file, the time
// when the application doubles, and the peak memory above the baseline; and
// the time to read source whose lines the line reader cannot take whole.
//
// Saving over an existing file waits for the new contents to reach the
// disk before they take the old name; saving under a new name has nothing
// to protect and does not wait. The two are timed apart, so the figures
// show the work of saving and the wait for the disk separately.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/generated_app.h"
#include "config/settings.h"
#include "model/app_reader.h"
#include "model/app_writer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLinesPerVariable = 100;
constexpr int kRuns = 5;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

bool Generate(const jov::platform::FileSystem& fs, const std::string& dosPath, int variables, bool careful) {
  return jov::bench::WriteGeneratedApp(fs, dosPath, {variables, kLinesPerVariable, careful});
}

struct Figures {
  double fileBytes = 0;
  double cat = 0;
  double read = 0;
  double save = 0;     // under a new name: the work of saving
  double replace = 0;  // over the file read: the work and the wait for the disk
  double carefulBytes = 0;
  double carefulRead = 0;  // the careful kind of source
  long peakAboveBaseline = 0;  // kilobytes
};

double TimeCat(const std::string& hostPath) {
  std::string command = "cat '" + hostPath + "' > /dev/null";
  double best = 1e9;
  for (int i = 0; i < kRuns; ++i) {
    auto start = Clock::now();
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "cat failed\n");
    best = std::min(best, Seconds(Clock::now() - start));
  }
  return best;
}

bool Measure(const jov::FileContext& context, const std::string& root, int variables, long baseline, Figures& f) {
  const std::string name = "B" + std::to_string(variables) + ".APP";  // an 8.3 name
  const std::string dosPath = "C:\\" + name;
  if (!Generate(context.fs, dosPath, variables, false)) return false;
  const std::string hostPath = root + "/" + name;
  f.fileBytes = static_cast<double>(std::filesystem::file_size(hostPath));
  f.cat = TimeCat(hostPath);
  const std::string newPath = "C:\\NEW.APP";
  f.read = f.save = f.replace = 1e9;
  for (int i = 0; i < kRuns; ++i) {
    std::unique_ptr<jov::Application> app;
    auto start = Clock::now();
    if (jov::ReadApplicationFile(context, dosPath, app) != jov::kOk) return false;
    auto read = Clock::now();
    if (jov::SaveApplication(context, newPath, *app) != jov::kOk) return false;
    auto saved = Clock::now();
    if (jov::SaveApplication(context, dosPath, *app) != jov::kOk) return false;
    auto replaced = Clock::now();
    if (context.fs.Delete(newPath) != jov::platform::DosStatus::Ok) return false;
    f.read = std::min(f.read, Seconds(read - start));
    f.save = std::min(f.save, Seconds(saved - read));
    f.replace = std::min(f.replace, Seconds(replaced - saved));
  }
  f.peakAboveBaseline = PeakKilobytes() - baseline;
  return true;
}

// Timed after the memory is measured, so that it leaves the peak alone.
bool MeasureCareful(const jov::FileContext& context, const std::string& root, int variables, Figures& f) {
  const std::string name = "C" + std::to_string(variables) + ".APP";
  if (!Generate(context.fs, "C:\\" + name, variables, true)) return false;
  f.carefulBytes = static_cast<double>(std::filesystem::file_size(root + "/" + name));
  f.carefulRead = 1e9;
  for (int i = 0; i < kRuns; ++i) {
    std::unique_ptr<jov::Application> app;
    auto start = Clock::now();
    if (jov::ReadApplicationFile(context, "C:\\" + name, app) != jov::kOk) return false;
    f.carefulRead = std::min(f.carefulRead, Seconds(Clock::now() - start));
  }
  return true;
}

constexpr double kTimeGoal = 5;    // read and save against cat
constexpr double kDoublingGoal = 2;
constexpr double kMemoryGoal = 3;  // peak above baseline against the file size

const char* Verdict(bool met) { return met ? "met" : "NOT met"; }

void PrintTime(const char* what, double seconds, double mb, double cat) {
  std::printf("  %-30s %8.2f ms  %7.1f MB/s  %5.2f x cat\n", what, seconds * 1e3, mb / seconds, seconds / cat);
}

void Print(int variables, const Figures& f) {
  const double mb = f.fileBytes / 1e6;
  std::printf("%d variables x %d lines: %.1f MB\n", variables, kLinesPerVariable, mb);
  std::printf("  %-30s %8.2f ms\n", "cat", f.cat * 1e3);
  PrintTime("read", f.read, mb, f.cat);
  std::printf("  %-30s %8.2f ms  %7.1f MB/s  (%.1f MB)\n", "read, tabs, bytes, long lines", f.carefulRead * 1e3,
              f.carefulBytes / 1e6 / f.carefulRead, f.carefulBytes / 1e6);
  PrintTime("save (new file)", f.save, mb, f.cat);
  PrintTime("save (replacing, disk wait)", f.replace, mb, f.cat);
  std::printf("  %-30s %8.2f ms\n", "  of which waiting for the disk", (f.replace - f.save) * 1e3);
  const double both = (f.read + f.save) / f.cat;
  const double memory = f.peakAboveBaseline * 1e3 / f.fileBytes;
  PrintTime("read and save", f.read + f.save, mb, f.cat);
  PrintTime("read and save, disk wait", f.read + f.replace, mb, f.cat);
  std::printf("  goal read and save within %.0f x cat (disk wait apart): %s\n", kTimeGoal, Verdict(both <= kTimeGoal));
  std::printf("  peak memory above baseline %.1f MB = %.2f x file size; goal %.0f x: %s\n",
              f.peakAboveBaseline / 1e3, memory, kMemoryGoal, Verdict(memory <= kMemoryGoal));
}

}  // namespace

int main(int argc, char** argv) {
  int variables = argc > 1 ? std::atoi(argv[1]) : 2000;
  if (variables < 1) variables = 2000;
  const std::string root = jov::bench::NewWorkDirectory("jovbench");
  if (root.empty()) return 1;
  jov::platform::FileSystem fs{{{3, root}}, root};
  jov::SettingsTable settings;
  jov::Messages messages;
  jov::FileContext context{fs, settings, messages};

  const long baseline = PeakKilobytes();
  Figures single;
  Figures doubled;
  bool ok = Measure(context, root, variables, baseline, single);
  ok = ok && Measure(context, root, 2 * variables, baseline, doubled);
  ok = ok && MeasureCareful(context, root, variables, single) && MeasureCareful(context, root, 2 * variables, doubled);
  std::filesystem::remove_all(root);
  if (!ok) {
    std::fprintf(stderr, "reading or saving failed: %s\n", messages.Buffer().Text().c_str());
    return 1;
  }
  Print(variables, single);
  Print(2 * variables, doubled);
  const double doubling = (doubled.read + doubled.save) / (single.read + single.save);
  std::printf("doubling the application: read and save take %.2f x the time; goal at most %.0f x: %s\n", doubling,
              kDoublingGoal, Verdict(doubling <= kDoublingGoal));
  return 0;
}
