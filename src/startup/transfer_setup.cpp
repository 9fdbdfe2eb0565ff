/*
 * Connects the transfer code to the running program: it builds the transfer state from the
 * session, the settings and the editor, then routes the Transfer menu and Enter in the Immediate
 * window to it. SetUpTransfers dereferences program.windows, program.ui and program.help, so these
 * must exist before it runs. HandleImmediateEnter dereferences program.transfers, so it may run
 * only after SetUpTransfers.
 */
#include "startup/transfer_setup.h"

#include "editor/view.h"
#include "help/short_help.h"
#include "platform/key_codes.h"
#include "startup/kermit_shell.h"
#include "transfer_ui/immediate_execution.h"
#include "transfer_ui/transfer_commands.h"
#include "transfer_ui/transfer_watch.h"

namespace jov {
namespace {

void ReportAndReset(InteractiveProgram& program, int status) {
  // Reported while the command number is still set, since error boxes take their title from it.
  // Zero and positive results pass without a message.
  if (status < 0) program.messages.Report(static_cast<ErrorCode>(status));
  program.messages.SetCommandInProgress(0);
  program.ui->status.SetStatusText(nullptr, ui::kStatusRestore);
}

}  // namespace

void SetUpTransfers(InteractiveProgram& program) {
  const Session& session = program.session;
  TransferContext context = MakeTransferContext(program.fs, program.settings, program.messages,
                                                session.directories.utilities, session.directories.temporary,
                                                session.commandLine.enhancedTransfer ||
                                                    program.settings.IsOn(SettingId::EnhancedTransfer),
                                                false);
  context.chars.directChars = session.commandLine.directCharacters;
  context.chars.convertSpecialChars = program.settings.IsOn(SettingId::ConvertSpecialChars);
  program.transfers = std::make_unique<transfer_ui::TransferScreen>(transfer_ui::TransferScreen{
      *program.windows, *program.ui, program.search, std::move(context), {},
      help::ShortHelpCallback(*program.help, *program.ui), nullptr, {}, 0, &program.paths, 0});
  // Read back through program.transfers because the local context was moved from above. The flag
  // starts out in step with the command line option or the setting, either of which turns enhanced
  // transfer on.
  program.transfers->enhancedFlag = program.transfers->context.enhancedTransfer ? 1 : 0;
  transfer_ui::WatchTransfers(*program.transfers);
  transfer_ui::SetTransferCommands(program.handlers, *program.transfers);
  program.handlers.Set(ui::Command::kKermitShell, MenuCommand(program, KermitShellCommand));
}

bool HandleImmediateEnter(InteractiveProgram& program, editor::ManagedWindow& w, uint16_t key) {
  if (key != keys::kEnter || w.edit.kind != editor::WindowKind::Immediate) return false;
  ReportAndReset(program, transfer_ui::ExecuteImmediateLine(*program.transfers, editor::GetView(w.edit).cursorRow));
  return true;
}

}  // namespace jov
