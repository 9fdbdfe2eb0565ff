#pragma once
// What the transfers on the screen work over: the editor's windows, the
// user interface, the search state (a rejected send selects its text),
// the transfer context (its Kermit runner can be replaced), the
// Immediate window's translation flag, and the paths the file dialogs
// resolve and navigate.

#include <functional>
#include <vector>

#include "editor/search.h"
#include "editor/window_manager.h"
#include "model/paths.h"
#include "transfer/file_transfer.h"
#include "transfer/immediate.h"
#include "transfer/transfer_context.h"
#include "ui/file_dialog.h"
#include "ui/user_interface.h"

namespace jov::transfer_ui {

class ProgressWindow;

struct TransferScreen {
  editor::WindowManager& windows;
  ui::UserInterface& ui;
  editor::SearchState& search;
  TransferContext context;
  ImmediateState immediate;
  std::function<void(int)> help;  // the short help of a dialog's context
  ProgressWindow* progress = nullptr;  // the one on the screen, if any
  std::vector<ui::InputEvent> typeAhead;  // keys typed while a run went on
  int16_t enhancedFlag = 0;  // the Enhanced Transfer item's check mark
  PathState* paths = nullptr;  // the file dialogs' (the program's own)
  int16_t includeFlags = 0;  // Back Up's "Include Vexon Flags", kept until the end
  // Get To File's mode, kept from one Get To File to the next.
  int16_t getToFileMode = static_cast<int16_t>(GetToFileMode::Ascii);
};

// What the file dialogs of the transfers work over.
inline ui::FileDialogContext FileDialogsOf(TransferScreen& t) {
  return ui::FileDialogContext{t.ui, *t.context.fs, *t.paths, t.help};
}

// The command titles (the command in progress) of the transfers.
constexpr int kSendChangedTitle = 19;
constexpr int kSendCurrentTitle = 20;
constexpr int kSendAllTitle = 21;
constexpr int kGetVariableTitle = 22;
constexpr int kUpdateVariableTitle = 24;
constexpr int kSendFromFileTitle = 25;
constexpr int kGetToFileTitle = 26;
constexpr int kBackUpTitle = 27;
constexpr int kRestoreTitle = 28;
constexpr int kImmediateTitle = 36;

}  // namespace jov::transfer_ui
