#pragma once
// Many transfers of mixed kinds against one vexsim on a faulty line, run
// in-process as the interactive commands run them: each one either is
// intact or is reported, and none leaves a wrong variable or file behind.
// The integration tests run a short one, bench/soak the long one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "integration/programs.h"
#include "platform/dos_fs.h"
#include "status/messages.h"
#include "transfer/transfer_context.h"

namespace jov::integration {

struct SoakTally {
  int intact = 0;    // done, and what arrived is what was sent
  int reported = 0;  // failed with a message
  int retries = 0;   // Kermit retries over all transfers
  // Each fault: a wrong variable or file, a working file or variable left,
  // a failure without a message. Empty when the soak held.
  std::vector<std::string> faults;
  int Transfers() const { return intact + reported; }
};

class LineSoak {
 public:
  // `world` runs vexsim (already started) with the line's faults; the
  // transfers use the settings given (parity, Kermit commands).
  LineSoak(World& world, SettingsTable settings);

  // Runs `count` transfers, their kinds in turn, then stops vexsim and
  // checks what it holds against what was reported sent.
  SoakTally Run(int count);

 private:
  void Send(int n, SoakTally& tally);
  void Get(int n, SoakTally& tally);
  void Immediate(int n, SoakTally& tally);
  void FileRoundTrip(int n, SoakTally& tally);
  // Counts the result; a failure must come with a message.
  bool Count(ErrorCode code, int16_t retries, const std::string& what, SoakTally& tally);
  void CheckNothingLeft(const std::string& what, SoakTally& tally) const;
  void CheckMemory(SoakTally& tally);

  World& world_;
  SettingsTable settings_;
  std::unique_ptr<platform::FileSystem> fs_;
  Messages messages_;
  TransferContext context_;
  struct Sent {
    std::string name;
    std::string text;
    bool confirmed;  // the send was reported done
  };
  std::vector<Sent> sent_;
};

}  // namespace jov::integration
