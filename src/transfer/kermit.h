#pragma once
// Transfers with the Vexon. Every transfer is a batch: a Kermit command
// file is written (command_file.h), the Kermit program runs on it with its
// output in the transfer log (run_kermit.h), and the log is judged
// (transfer_log.h), in the order of transfer_script.h. The operations:
// sending variables and the directory set-up (send.h), getting a variable
// (get_variable.h), back-up and restore (backup.h), Immediate execution
// (immediate.h), Send From File and Get To File (file_transfer.h), and the
// command options /S, /B and /R (command_options.h).

#include "transfer/backup.h"
#include "transfer/command_file.h"
#include "transfer/command_options.h"
#include "transfer/file_transfer.h"
#include "transfer/get_variable.h"
#include "transfer/immediate.h"
#include "transfer/progress.h"
#include "transfer/retries.h"
#include "transfer/run_kermit.h"
#include "transfer/send.h"
#include "transfer/step_names.h"
#include "transfer/transfer_context.h"
#include "transfer/transfer_log.h"
#include "transfer/transfer_script.h"
#include "transfer/working_files.h"
