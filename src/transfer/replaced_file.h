#pragma once
// A PC file that a transfer receives over: the file already there waits
// beside it under a free name until the new one is whole, and takes its
// name back when the transfer fails. A read-only file is not replaced.
//
//   ReplacedFile replaced(fs, messages, target);
//   if (ErrorCode rc = replaced.SetAside()) return rc;
//   return replaced.Finish(Transfer());

#include <string>
#include <string_view>

#include "platform/dos_fs.h"
#include "status/messages.h"

namespace jov {

class ReplacedFile {
 public:
  ReplacedFile(platform::FileSystem& fs, Messages& messages, std::string_view target)
      : fs_(fs), messages_(messages), target_(target) {}

  // Moves the file there aside (nothing when there is none): 0, or -306
  // for it when it cannot be moved or is read-only.
  [[nodiscard]] ErrorCode SetAside();
  // After the transfer, with its result: a success removes the old file,
  // a failure removes whatever arrived and puts the old file back (a
  // transfer that failed before SetAside touches nothing). The transfer's
  // result, or -306 when a file cannot be removed or put back.
  [[nodiscard]] ErrorCode Finish(ErrorCode transferred);

 private:
  platform::FileSystem& fs_;
  Messages& messages_;
  std::string target_;
  std::string aside_;  // where the old file waits; empty: there was none
  bool cleared_ = false;  // the target's name is free for the transfer
};

}  // namespace jov
