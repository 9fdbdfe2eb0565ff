// A dialog on the real terminal device, for the end-to-end tests: a name
// field, a check box, a radio group of three, a list of six items and OK
// and Cancel. When the dialog ends, the values are written to the file
// named by the first argument ("name=... check=... port=... item=...") and
// the exit status is the dialog's result.

#include <cstdio>
#include <string>

#include "config/settings.h"
#include "e2e/driver_screen.h"
#include "kit/kit.h"
#include "ui/dialog.h"
#include "ui/user_interface.h"

namespace {

using namespace jov;

std::string Packed(std::initializer_list<const char*> items) {
  std::string packed;
  for (const char* i : items) packed += std::string(i) + '\0';
  return packed + '\x01';
}

int Run(const char* resultPath) {
  e2e::DriverScreen driver;
  if (int status = driver.Open("dialog driver")) return status;
  kit::Kit& kit = driver.Kit();
  ui::UserInterface& ui = driver.Ui();

  std::string name;
  int16_t keep = 0;
  int16_t port = 1;
  ui::Dialog dialog(kit, ui.screen, ui.input, ui.status, ui.tones);
  dialog.OpenDialog(14, 50, " Driver ", 8, nullptr, 2000);
  dialog.AddEditField(1, 1, "Name:", 40, 30, &name);
  dialog.AddCheckBox(3, 1, "Keep a copy", &keep);
  dialog.AddRadioButton(5, 1, "COM1", 1, &port, 3);
  dialog.AddRadioButton(6, 1, "COM2", 2, nullptr, 0);
  dialog.AddRadioButton(7, 1, "COM3", 3, nullptr, 0);
  const int list = dialog.AddListBox(3, 25, 7, 20, "Items", Packed({"ALPHA", "BETA", "GAMMA", "DELTA", "EPSILON", "ZETA"}),
                                     nullptr, ui::kNoLinkedField, nullptr);
  dialog.AddButton(12, 15, "OK", ui::result::kOk, true);
  dialog.AddButton(12, 32, "Cancel", ui::result::kCancel, false);
  const int result = dialog.RunDialog();
  const int selected = dialog.ListSelection(list);
  const std::string item = selected >= 0 ? dialog.ListItems(list)[static_cast<size_t>(selected)] : "";
  dialog.CloseDialog();
  if (result < 0) return 102;
  std::FILE* out = std::fopen(resultPath, "w");
  if (out == nullptr) return 103;
  std::fprintf(out, "name=%s check=%d port=%d item=%s\n", name.c_str(), keep, port, item.c_str());
  std::fclose(out);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dialog_driver RESULT-FILE\n");
    return 2;
  }
  return Run(argv[1]);
}
