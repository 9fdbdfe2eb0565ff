// A file dialog of the File menu on the real terminal device, over the
// drives of JOVDRIVES, for the end-to-end tests. Arguments: the result
// file, the dialog (open, merge, link or saveas), the host directory to
// start in, and for saveas the application's file path. When the dialog
// ends, "result=... path=... cwd=..." is written to the result file and
// the exit status is the dialog's result.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "e2e/driver_screen.h"
#include "model/paths.h"
#include "platform/dos_fs.h"
#include "ui/application_file_dialogs.h"

namespace {

using namespace jov;

int Run(const char* resultPath, std::string_view which, const char* startDirectory, const char* applicationPath) {
  if (chdir(startDirectory) != 0) return 104;
  std::string problem;
  platform::FileSystem fs = platform::FileSystem::FromEnvironment(&problem);
  if (!problem.empty()) {
    std::fprintf(stderr, "file dialog driver: %s\n", problem.c_str());
    return 105;
  }
  PathState paths(fs);
  paths.FindDrives();
  e2e::DriverScreen driver;
  if (int status = driver.Open("file dialog driver")) return status;
  ui::FileDialogContext context{driver.Ui(), fs, paths, nullptr};
  int16_t mergeChoice = ui::kMergeAsText;
  ui::FileDialogResult r;
  if (which == "open") {
    r = ui::OpenApplicationDialog(context);
  } else if (which == "merge") {
    r = ui::MergeDialog(context, mergeChoice);
  } else if (which == "link") {
    r = ui::LinkDialog(context);
  } else {
    r = ui::SaveAsDialog(context, applicationPath);
  }
  if (r.result < 0) return 102;
  std::string cwd;
  if (platform::Failed(fs.GetCurrentDirectory(0, cwd))) return 106;
  std::FILE* out = std::fopen(resultPath, "w");
  if (out == nullptr) return 103;
  std::fprintf(out, "result=%d path=%s cwd=%s merge=%d\n", r.result, r.fullPath.c_str(), cwd.c_str(), mergeChoice);
  std::fclose(out);
  return r.result;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view which = argc >= 4 ? argv[2] : "";
  if ((which != "open" && which != "merge" && which != "link" && which != "saveas") ||
      (which == "saveas" && argc < 5)) {
    std::fprintf(stderr, "usage: file_dialog_driver RESULT-FILE open|merge|link|saveas START-DIR [APP-PATH]\n");
    return 2;
  }
  return Run(argv[1], which, argv[3], argc >= 5 ? argv[4] : "");
}
