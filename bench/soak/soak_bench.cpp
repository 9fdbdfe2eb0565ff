// The long soak of transfers on faulty lines: TRANSFERS transfers of mixed
// kinds (sends, gets, immediate lines, Send From File with Get To File, Back
// Up with Restore) shared out over LINES lines side by side, each its own
// vexsim with noise, some with parity. Prints what was intact and what was
// reported by line and by kind, and every fault (a wrong variable, file or
// memory, a working file or variable left, a failure without a message);
// exits 1 when there was a fault.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "integration/line_soak.h"

namespace {

using jov::integration::KindTally;
using jov::integration::LineSoak;
using jov::integration::SoakLine;
using jov::integration::SoakTally;
using jov::integration::World;

struct Line {
  const char* name;
  SoakLine line;
  int16_t parity;  // the Parity setting to match
};

const std::vector<Line> kLines = {
    {"noise 0.01", {{"--noise", "0.01"}, 3}, 0},
    {"parity even, noise 0.01", {{"--parity", "even", "--noise", "0.01"}, 4}, 2},
    {"noise 0.01", {{"--noise", "0.01"}, 5}, 0},
    {"parity odd, noise 0.01", {{"--parity", "odd", "--noise", "0.01"}, 6}, 1},
    {"noise 0.01", {{"--noise", "0.01"}, 7}, 0},
    {"parity even, noise 0.01", {{"--parity", "even", "--noise", "0.01"}, 8}, 2},
    {"noise 0.01", {{"--noise", "0.01"}, 9}, 0},
    {"parity odd, noise 0.01", {{"--parity", "odd", "--noise", "0.01"}, 10}, 1},
    {"noise 0.01", {{"--noise", "0.01"}, 11}, 0},
    {"parity even, noise 0.01", {{"--parity", "even", "--noise", "0.01"}, 12}, 2},
    {"noise 0.01", {{"--noise", "0.01"}, 13}, 0},
    {"parity odd, noise 0.01", {{"--parity", "odd", "--noise", "0.01"}, 14}, 1},
};

// What a line's process hands back: one record a line, fields by tabs.
std::string Written(const SoakTally& tally, double seconds) {
  std::string text = "retries\t" + std::to_string(tally.retries) + "\nseconds\t" + std::to_string(seconds) + "\n";
  for (const auto& [kind, counts] : tally.kinds)
    text += "kind\t" + kind + "\t" + std::to_string(counts.intact) + "\t" + std::to_string(counts.reported) + "\n";
  for (std::string fault : tally.faults) {
    std::replace(fault.begin(), fault.end(), '\n', '|');
    text += "fault\t" + fault + "\n";
  }
  return text;
}

void ReadInto(const std::string& text, SoakTally& tally, double& seconds) {
  std::istringstream in(text);
  std::string record;
  while (std::getline(in, record)) {
    std::vector<std::string> fields;
    std::istringstream parts(record);
    for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
    if (fields.size() == 2 && fields[0] == "retries") tally.retries = std::stoi(fields[1]);
    if (fields.size() == 2 && fields[0] == "seconds") seconds = std::stod(fields[1]);
    if (fields.size() == 2 && fields[0] == "fault") tally.faults.push_back(fields[1]);
    if (fields.size() == 4 && fields[0] == "kind") tally.kinds[fields[1]] = {std::stoi(fields[2]), std::stoi(fields[3])};
  }
}

// The line's soak, in a process of its own: the Kermit program finds its
// port and drives in the environment.
void RunLine(const Line& line, int transfers, int out) {
  std::string text;
  {
    World world;
    jov::SettingsTable settings;
    settings.SetValue(jov::SettingId::KermitPacketDelay, 0);
    settings.SetValue(jov::SettingId::Parity, line.parity);
    settings.SetText(jov::SettingId::CustomKermit, "set send timeout 1");
    LineSoak soak(world, settings, line.line);
    const auto start = std::chrono::steady_clock::now();
    const SoakTally tally = soak.Run(transfers);
    text = Written(tally, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = write(out, text.data() + done, text.size() - done);
    if (n <= 0) _exit(2);
    done += static_cast<size_t>(n);
  }
  _exit(0);
}

struct Running {
  pid_t pid;
  int in;
};

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(fd);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const int transfers = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int lines = argc > 2 ? std::atoi(argv[2]) : 6;
  // Another round takes other noise on the same lines.
  const int round = argc > 3 ? std::atoi(argv[3]) : 0;
  if (transfers < 1 || lines < 1 || lines > static_cast<int>(kLines.size()) || round < 0 || round > 1000) {
    std::fprintf(stderr, "usage: soak_bench [TRANSFERS] [LINES 1-%zu] [ROUND 0-1000]\n", kLines.size());
    return 2;
  }
  const int each = (transfers + lines - 1) / lines;
  const auto start = std::chrono::steady_clock::now();
  std::vector<Running> running;
  for (int i = 0; i < lines; ++i) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return 2;
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
      close(pipeEnds[0]);
      Line line = kLines[static_cast<size_t>(i)];
      line.line.seed += 100 * static_cast<uint64_t>(round);
      RunLine(line, each, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    running.push_back({pid, pipeEnds[0]});
  }

  std::printf("%-26s %9s %7s %9s %8s %7s %8s\n", "line", "transfers", "intact", "reported", "retries", "faults",
              "seconds");
  SoakTally all;
  for (int i = 0; i < lines; ++i) {
    const Running& r = running[static_cast<size_t>(i)];
    SoakTally tally;
    double seconds = 0;
    ReadInto(ReadAll(r.in), tally, seconds);
    int status = 0;
    waitpid(r.pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) tally.faults.push_back("the line's process failed");
    std::printf("%-26s %9d %7d %9d %8d %7zu %8.1f\n", kLines[static_cast<size_t>(i)].name, tally.Transfers(),
                tally.Intact(), tally.Reported(), tally.retries, tally.faults.size(), seconds);
    for (const std::string& fault : tally.faults) std::printf("  fault: %s\n", fault.c_str());
    for (const auto& [kind, counts] : tally.kinds) {
      all.kinds[kind].intact += counts.intact;
      all.kinds[kind].reported += counts.reported;
    }
    all.retries += tally.retries;
    all.faults.insert(all.faults.end(), tally.faults.begin(), tally.faults.end());
  }
  std::printf("\n%-26s %9s %7s %9s\n", "kind", "transfers", "intact", "reported");
  for (const auto& [kind, counts] : all.kinds)
    std::printf("%-26s %9d %7d %9d\n", kind.c_str(), counts.intact + counts.reported, counts.intact, counts.reported);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-26s %9d %7d %9d   faults %zu, retries %d, %.0f s on %d lines\n", "all", all.Transfers(), all.Intact(),
              all.Reported(), all.faults.size(), all.retries, seconds, lines);
  return all.faults.empty() ? 0 : 1;
}
