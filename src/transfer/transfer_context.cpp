/*
 * Fills the context that transfers share, and derives line-reading options and utility paths from
 * it. The context holds plain pointers to the file system, settings and messages, so these must
 * outlive it and its copies. The chars and watch members keep their defaults here; RunKermit keeps
 * the program off the terminal only when a watch is set.
 */
#include "transfer/transfer_context.h"

#include "transfer/run_kermit.h"

namespace jov {

TransferContext MakeTransferContext(platform::FileSystem& fs, const SettingsTable& settings, Messages& messages,
                                    std::string utilities, std::string temporary, bool enhancedTransfer,
                                    bool commandOption) {
  TransferContext context;
  context.fs = &fs;
  context.settings = &settings;
  context.messages = &messages;
  context.utilities = std::move(utilities);
  context.temporary = std::move(temporary);
  context.enhancedTransfer = enhancedTransfer;
  context.commandOption = commandOption;
  context.runKermit = RunKermit;
  return context;
}

TextLineOptions TransferLineOptions(const TransferContext& context, size_t maxLength, bool escape) {
  TextLineOptions options;
  options.maxLength = maxLength;
  options.align = false;
  options.escape = escape;
  options.tabStops = context.settings->TabStops();
  options.commentAlign = context.settings->CommentAlign();
  options.chars = context.chars;
  return options;
}

std::string UtilityPath(const TransferContext& context, std::string_view file) {
  std::string path = context.utilities;
  // The empty test comes first because back() on an empty string is undefined.
  if (path.empty() || path.back() != '\\') path += '\\';
  path += file;
  return path;
}

}  // namespace jov
