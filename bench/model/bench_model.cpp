// Reads and saves a generated application of thousands of variables and
// prints the throughput, the time against `cat` on the same file, the time
// when the application doubles, and the peak memory above the baseline.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/settings.h"
#include "model/app_reader.h"
#include "model/app_writer.h"
#include "platform/dos_file.h"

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

// Calculator source of the usual kind: code, escapes, comments, blank lines.
void Generate(jov::platform::FileSystem& fs, const std::string& dosPath, int variables) {
  jov::platform::TextFileWriter out;
  out.Open(fs, dosPath);
  out.WriteLine("// Vexon Jovix Application");
  out.WriteLine("/Angle Radians");
  std::string line;
  for (int v = 0; v < variables; ++v) {
    // Not in list order, so insertion is exercised.
    int n = (v * 7919) % variables;
    out.WriteLine("/Var { HOME GAMES D" + std::to_string(n % 50) + " PRG" + std::to_string(n) + " }");
    for (int l = 0; l < kLinesPerVariable; ++l) {
      switch (l % 5) {
        case 0:
          line = "\\<< \\-> a b c";
          break;
        case 1:
          line = "  IF a b > THEN a " + std::to_string(l) + " * 'X' STO                @ keep the larger";
          break;
        case 2:
          line = "  ELSE \"text with \\Ga and \\>= signs\" DISP END";
          break;
        case 3:
          line = "  { 1 2 3 } \\GS DUP SIZE";
          break;
        default:
          line.clear();
      }
      out.WriteLine(line);
    }
  }
  out.Close();
}

struct Figures {
  double fileBytes = 0;
  double cat = 0;
  double read = 0;
  double save = 0;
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
  Generate(context.fs, dosPath, variables);
  const std::string hostPath = root + "/" + name;
  f.fileBytes = static_cast<double>(std::filesystem::file_size(hostPath));
  f.cat = TimeCat(hostPath);
  f.read = f.save = 1e9;
  for (int i = 0; i < kRuns; ++i) {
    std::unique_ptr<jov::Application> app;
    auto start = Clock::now();
    if (jov::ReadApplicationFile(context, dosPath, app) != jov::kOk) return false;
    auto read = Clock::now();
    if (jov::SaveApplication(context, dosPath, *app) != jov::kOk) return false;
    auto saved = Clock::now();
    f.read = std::min(f.read, Seconds(read - start));
    f.save = std::min(f.save, Seconds(saved - read));
  }
  f.peakAboveBaseline = PeakKilobytes() - baseline;
  return true;
}

void Print(int variables, const Figures& f) {
  const double mb = f.fileBytes / 1e6;
  std::printf("%d variables x %d lines: %.1f MB\n", variables, kLinesPerVariable, mb);
  std::printf("  cat            %8.2f ms\n", f.cat * 1e3);
  std::printf("  read           %8.2f ms  %7.1f MB/s  %5.2f x cat\n", f.read * 1e3, mb / f.read, f.read / f.cat);
  std::printf("  save           %8.2f ms  %7.1f MB/s  %5.2f x cat\n", f.save * 1e3, mb / f.save, f.save / f.cat);
  std::printf("  read and save  %8.2f ms            %5.2f x cat\n", (f.read + f.save) * 1e3,
              (f.read + f.save) / f.cat);
  std::printf("  peak memory above baseline %.1f MB = %.2f x file size\n", f.peakAboveBaseline / 1e3,
              f.peakAboveBaseline * 1e3 / f.fileBytes);
}

}  // namespace

int main(int argc, char** argv) {
  int variables = argc > 1 ? std::atoi(argv[1]) : 2000;
  if (variables < 1) variables = 2000;
  std::string pattern = (std::filesystem::temp_directory_path() / "jovbench.XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string root = pattern;
  jov::platform::FileSystem fs{{{3, root}}, root};
  jov::SettingsTable settings;
  jov::FileContext context{fs, settings};

  const long baseline = PeakKilobytes();
  Figures single;
  Figures doubled;
  bool ok = Measure(context, root, variables, baseline, single);
  ok = ok && Measure(context, root, 2 * variables, baseline, doubled);
  std::filesystem::remove_all(root);
  if (!ok) {
    std::fprintf(stderr, "reading or saving failed: %s\n", jov::SharedMessageBuffer().Text().c_str());
    return 1;
  }
  Print(variables, single);
  Print(2 * variables, doubled);
  std::printf("doubling the application: read and save take %.2f x the time\n",
              (doubled.read + doubled.save) / (single.read + single.save));
  return 0;
}
