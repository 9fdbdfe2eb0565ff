// The editor's side of two things a user waits for, on the headless
// console (the screen in memory, so the figures are the editor's and the
// kit's work without the terminal):
//
// * opening an application of thousands of variables as the interactive
//   program does (the file read, then the first variable shown through the
//   window manager and the frame drawn) against the file read alone;
// * showing another variable in the window (the one shown so far stored
//   back, the other loaded, the frame drawn), each switch timed alone,
//   with the window unchanged and after a character was typed into it.
//
//   bench_editor [VARIABLES]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/generated_app.h"
#include "config/settings.h"
#include "editor/insert_text.h"
#include "editor/text_buffer.h"
#include "editor/window_manager.h"
#include "kit/kit.h"
#include "model/app_reader.h"
#include "platform/clock.h"
#include "platform/console/headless_device.h"
#include "ui/user_interface.h"

namespace {

using Clock = std::chrono::steady_clock;
using jov::editor::ManagedWindow;
constexpr int kRuns = 5;
constexpr int kLinesPerVariable = 100;
constexpr int kSwitches = 1000;
constexpr double kOpenGoal = 2;     // opening against the read alone
constexpr double kFrameMs = 16;     // one frame at 60 a second

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The interactive program's screen, on the headless console.
struct EditorScreen {
  EditorScreen() {
    ok = ui.SetUp(false) == 0 && windows.SetUp() == jov::kOk;
    kit.Flush();
  }
  jov::platform::TestClock clock;
  jov::console::HeadlessDevice device{clock, 25, 80};
  jov::kit::Kit kit{device, clock};
  jov::SettingsTable settings;
  jov::Messages messages;
  jov::ui::UserInterface ui{kit, settings, messages};
  jov::editor::WindowManager windows{ui, settings};
  bool ok = false;
};

// Opens the file as Open Application does; false when it fails.
bool Open(const jov::FileContext& files, const std::string& dosPath, EditorScreen& screen) {
  std::unique_ptr<jov::Application> opened;
  if (jov::ReadApplicationFile(files, dosPath, opened) != jov::kOk) return false;
  for (jov::Variable* v = opened->First(); v != nullptr; v = v->Next()) v->changed = 0;
  opened->modified = 0;
  jov::Variable* first = opened->First();
  if (!screen.windows.ShowApplication(std::move(opened))) return false;
  screen.kit.Flush();
  return screen.windows.Active().edit.variable == first;
}

struct OpenFigures {
  double read = 1e9;
  double open = 1e9;
};

bool MeasureOpen(const jov::FileContext& files, const std::string& dosPath, OpenFigures& f) {
  for (int i = 0; i < kRuns; ++i) {
    std::unique_ptr<jov::Application> app;
    auto start = Clock::now();
    if (jov::ReadApplicationFile(files, dosPath, app) != jov::kOk) return false;
    f.read = std::min(f.read, Ms(Clock::now() - start));
  }
  for (int i = 0; i < kRuns; ++i) {
    EditorScreen screen;  // as at start-up: the untitled application shown
    if (!screen.ok) return false;
    auto start = Clock::now();
    if (!Open(files, dosPath, screen)) return false;
    f.open = std::min(f.open, Ms(Clock::now() - start));
  }
  return true;
}

struct SwitchFigures {
  double median = 0;
  double p99 = 0;
  double max = 0;
};

SwitchFigures Summary(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times[times.size() * 99 / 100], times.back()};
}

// Switches the window among the application's variables, in a stride
// that jumps across the list; `typed`: a character typed before each.
bool MeasureSwitches(EditorScreen& screen, bool typed, SwitchFigures& f) {
  std::vector<jov::Variable*> variables;
  for (jov::Variable* v = screen.windows.CurrentApplication().First(); v != nullptr; v = v->Next()) {
    variables.push_back(v);
  }
  ManagedWindow& window = screen.windows.Active();
  jov::editor::EditorState& state = screen.windows.State();
  const std::string typedText("x\0\x01", 3);  // one line of packed text
  std::vector<double> times;
  for (int i = 1; i <= kSwitches; ++i) {
    if (typed && jov::editor::InsertText(state, window.edit, typedText, false) < 0) return false;
    jov::Variable* next = variables[(static_cast<size_t>(i) * 37) % variables.size()];
    if (next == window.edit.variable) next = variables[(static_cast<size_t>(i) * 37 + 1) % variables.size()];
    auto start = Clock::now();
    if (jov::editor::LoadVariable(state, window.edit, next) != jov::kOk) return false;
    screen.kit.Flush();
    times.push_back(Ms(Clock::now() - start));
    if (window.edit.variable != next) return false;
  }
  f = Summary(times);
  return true;
}

const char* Verdict(bool met) { return met ? "met" : "NOT met"; }

void PrintSwitches(const char* what, const SwitchFigures& f) {
  std::printf("  %-34s median %6.3f ms  99%% %6.3f ms  max %6.3f ms; goal below %.0f ms: %s\n", what, f.median,
              f.p99, f.max, kFrameMs, Verdict(f.max < kFrameMs));
}

bool Run(const jov::FileContext& files, int variables, int longLines) {
  const std::string app = "C:\\B" + std::to_string(variables) + ".APP";
  const std::string longApp = "C:\\L" + std::to_string(longLines) + ".APP";
  if (!jov::bench::WriteGeneratedApp(files.fs, app, {variables, kLinesPerVariable, false}) ||
      !jov::bench::WriteGeneratedApp(files.fs, longApp, {50, longLines, false})) {
    return false;
  }
  OpenFigures open;
  if (!MeasureOpen(files, app, open)) return false;
  std::printf("opening %d variables x %d lines\n", variables, kLinesPerVariable);
  std::printf("  %-34s %8.2f ms\n", "read (the file core)", open.read);
  std::printf("  %-34s %8.2f ms = %.2f x the read; goal at most %.0f x: %s\n",
              "open (read, first variable shown)", open.open, open.open / open.read, kOpenGoal,
              Verdict(open.open <= kOpenGoal * open.read));

  std::printf("showing another variable (%d switches each, frame drawn)\n", kSwitches);
  for (const auto& [path, lines] : {std::pair{app, kLinesPerVariable}, std::pair{longApp, longLines}}) {
    for (bool typed : {false, true}) {
      EditorScreen screen;
      SwitchFigures f;
      if (!screen.ok || !Open(files, path, screen) || !MeasureSwitches(screen, typed, f)) return false;
      const std::string what = std::to_string(lines) + " lines, " + (typed ? "after typing" : "unchanged");
      PrintSwitches(what.c_str(), f);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int variables = argc > 1 ? std::atoi(argv[1]) : 2000;
  if (variables < 2) variables = 2000;
  const std::string root = jov::bench::NewWorkDirectory("jovedit");
  if (root.empty()) return 1;
  jov::platform::FileSystem fs{{{3, root}}, root};
  jov::SettingsTable settings;
  jov::Messages messages;
  const jov::FileContext files{fs, settings, messages};
  // The longest variable a window takes at the usual line length.
  const bool ok = Run(files, variables, settings.MaxLineCount() - 1);
  std::filesystem::remove_all(root);
  if (!ok) {
    std::fprintf(stderr, "the benchmark failed: %s\n", messages.Buffer().Text().c_str());
    return 1;
  }
  return 0;
}
