#pragma once
// Backing up and restoring the Vexon's whole user memory. Each takes two
// scripts: the first prepares the calculator and ends its server mode, the
// user presses {START} on it, the second receives or sends the memory file.

#include <cstdint>
#include <string_view>

#include "status/messages.h"
#include "transfer/transfer_context.h"

namespace jov {

// First back-up run (BPX): the prepare utility, with or without the flags.
[[nodiscard]] ErrorCode PrepareBackup(const TransferContext& context, bool includeFlags, int16_t& retries);
// Second back-up run (BUX): receives the memory file; a failed run never
// leaves a partial backup file behind, and an older backup of that name
// stays until the new one is whole (it waits beside it meanwhile).
[[nodiscard]] ErrorCode ReceiveBackup(const TransferContext& context, std::string_view backupFile, int16_t& retries);
// First restore run (RPX).
[[nodiscard]] ErrorCode PrepareRestore(const TransferContext& context, int16_t& retries);
// Second restore run (RSX): sends the memory file as xFrV.
[[nodiscard]] ErrorCode SendBackup(const TransferContext& context, std::string_view backupFile, int16_t& retries);

}  // namespace jov
