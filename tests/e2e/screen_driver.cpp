// A small program on the real terminal device: the screen set up as at
// start-up, then
// A second argument F shows the calculator's symbols (as /F does).
//   box   a message box with Yes, No and Cancel; the exit status is the
//         button chosen;
//   type  a full screen of text in which typed characters appear at the
//         cursor, F2 opens and closes a message box, F3 hands the terminal
//         to a shell command (it prints a line and reads one), F4 ends
//         the process with exit(4) from inside the loop, F5 crashes it
//         with abort(), Esc ends.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "config/settings.h"
#include "e2e/driver_screen.h"
#include "kit/kit.h"
#include "platform/key_codes.h"
#include "ui/glyphs.h"
#include "ui/user_interface.h"

namespace {

using namespace jov;

void RunChild() {
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", "echo CHILD RAN; read line", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid > 0) waitpid(pid, nullptr, 0);
}

int TypeLoop(kit::Kit& kit, ui::Screen& screen, ui::Input& input, ui::MessageBoxes& boxes) {
  const kit::Handle page = kit.OpenWindow(23, 80, ui::slot::kEditWinText);
  for (int r = 0; r < 23; ++r) {
    kit.WriteFormatted(page, r, 0, -1, "%02d The quick brown fox jumps over the lazy dog; 0123456789 <<>> ~!@#$%%^&*()", r);
  }
  kit.WriteText(page, 22, 60, -1, "\x06\x0B\xB2\xE0");  // angle, integral, section sign, alpha
  kit.MoveWindow(page, 1, 0);
  kit.CursorOn(page, true);
  kit.SetCursor(page, 5, 10);
  kit.ShowWindow(page, true);
  kit.SelectWindow(page);
  input.SetFocusWindow(page);
  for (;;) {
    const int key = input.GetEvent(page, nullptr);
    if (key == keys::kEsc) return 0;
    if (key == keys::kF1 + 0x100) {  // F2
      boxes.OpenMessageBox(" Box ", "A message", ui::button::kOk, 0, 0, 0, 0, 0, 0);
      if (boxes.RunMessageBox(0, false) < 0) return 102;
      boxes.CloseMessageBox(false);
    } else if (key == keys::kF1 + 0x300) {  // F4
      std::exit(4);
    } else if (key == keys::kF1 + 0x400) {  // F5
      std::abort();
    } else if (key == keys::kF1 + 0x200) {  // F3
      screen.ShellScreenReset();
      RunChild();
      screen.ShellScreenRestore();
    } else if (key >= 0x20 && key <= 0xFF) {
      kit.WriteText(page, -1, -1, -1, std::string(1, static_cast<char>(key)));
    }
  }
}

int Run(const char* mode, bool symbols) {
  e2e::DriverScreen driver;
  if (int status = driver.Open("screen driver", symbols ? kit::GlyphFunction(ui::CalculatorSymbolGlyph) : nullptr)) {
    return status;
  }
  kit::Kit& kit = driver.Kit();
  ui::UserInterface& ui = driver.Ui();
  ui::MessageBoxes& boxes = ui.boxes;
  if (std::strcmp(mode, "type") == 0) return TypeLoop(kit, ui.screen, ui.input, boxes);
  int result = boxes.OpenMessageBox(" Test ", "Save changes?\nThe application was modified.", ui::button::kYes,
                                    ui::button::kNo, ui::button::kCancel, 0, 0, 0, 0);
  if (result == 0) result = boxes.RunMessageBox(0, false);
  boxes.CloseMessageBox(false);
  return result < 0 ? 102 : result;
}

}  // namespace

int main(int argc, char** argv) {
  return Run(argc > 1 ? argv[1] : "box", argc > 2 && std::strcmp(argv[2], "F") == 0);
}
