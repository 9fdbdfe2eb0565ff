// Plays the README's scenes with real keys on jov, which runs under vexsim
// on a copy of DEMO.APP, and saves each screen as OUTDIR/NAME.png.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/key_bytes.h"
#include "e2e/screen_cells_capture.h"
#include "e2e/terminal_session.h"
#include "tools/screenshot/screenshot.h"

namespace {

namespace fs = std::filesystem;
using jov::e2e::TerminalSession;

constexpr int kWait = 10000;

struct Scene {
  const char* name;
  std::vector<const char*> keys;  // key names (key_bytes.h), pressed in turn
  const char* typed;              // then this text typed ("" for none)
  const char* shows;              // the text the screen is taken at, found on no other scene's screen
  const char* leaveWith;          // the key that closes the scene ("" for none)
};

// In order: each starts where the one before left the screen.
const std::vector<Scene> kScenes = {
    {"main-screen", {}, "", "DEMO.APP", ""},
    {"menu", {"F10", "Right", "Right", "Right", "Right", "Right", "Down"}, "", "Send Changed", "Esc"},
    {"dialog", {"F8"}, "", "File Name:", "Esc"},
    {"help-window", {"Shift+F1"}, "", "closes the Help window", "Esc"},
    {"immediate-window", {"F6"}, "1 2 +", "1 2 +", ""},
};

bool Play(TerminalSession& session, const Scene& scene, const fs::path& outDir) {
  for (const char* key : scene.keys) session.Send(jov::e2e::XtermKey(key));
  if (*scene.typed != '\0') session.Send(scene.typed);
  if (!session.WaitForText(scene.shows, kWait)) {
    std::fprintf(stderr, "jov_screenshots: %s: \"%s\" did not appear; the screen:\n%s\n", scene.name, scene.shows,
                 session.ScreenText().c_str());
    return false;
  }
  session.WaitForQuiet(300, kWait);
  std::string error;
  const fs::path png = outDir / (std::string(scene.name) + ".png");
  if (!jov::screenshot::SaveScreenshot(jov::e2e::CaptureCells(session), jov::screenshot::kUnifontHex, png, error)) {
    std::fprintf(stderr, "jov_screenshots: %s\n", error.c_str());
    return false;
  }
  std::printf("%s\n", png.c_str());
  if (*scene.leaveWith == '\0') return true;
  session.Send(jov::e2e::XtermKey(scene.leaveWith));
  if (session.WaitUntilGone(scene.shows, kWait)) return true;
  std::fprintf(stderr, "jov_screenshots: %s: %s did not close it\n", scene.name, scene.leaveWith);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: jov_screenshots OUTDIR\n", stderr);
    return 2;
  }
  const fs::path outDir = fs::absolute(argv[1]);
  const fs::path work = fs::temp_directory_path() / ("jov-screenshots-" + std::to_string(getpid()));
  std::error_code ec;
  fs::remove_all(work, ec);
  fs::create_directories(work, ec);
  if (!ec) fs::create_directories(outDir, ec);
  if (!ec) fs::copy_file(fs::path(JOV_BIN_DIR) / "DEMO.APP", work / "DEMO.APP", ec);
  if (ec) {
    std::fprintf(stderr, "jov_screenshots: cannot prepare %s: %s\n", work.c_str(), ec.message().c_str());
    return 1;
  }
  jov::e2e::SessionOptions options;
  options.directory = work.string();
  // The work directory is drive C, so that the pictures show the same paths at every run.
  options.environment["JOVDRIVES"] = "C=" + work.string();
  options.environment["JOVINI"] = "C:\\";
  TerminalSession session;
  std::string error;
  const std::string jov = std::string(JOV_BIN_DIR) + "/jov";
  // A slow line, so that the transfer is still on the screen when it is taken.
  if (!session.Start(std::string(JOV_BIN_DIR) + "/vexsim", {"--baud", "1200", "--", jov, "DEMO.APP"}, options,
                     error)) {
    std::fprintf(stderr, "jov_screenshots: %s\n", error.c_str());
    return 1;
  }
  bool played = true;
  for (const Scene& scene : kScenes) {
    if (!(played = Play(session, scene, outDir))) break;
  }
  session.CloseTerminal();
  session.WaitForExit(kWait);
  fs::remove_all(work, ec);
  return played ? 0 : 1;
}
