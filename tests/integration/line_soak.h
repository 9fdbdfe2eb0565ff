#pragma once
// Many transfers of mixed kinds against one vexsim on a faulty line, run
// in-process as the interactive commands run them: each one either is
// intact or is reported, and none leaves a wrong variable or file behind.
// The integration tests run a short one, bench/soak the long one.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "integration/programs.h"
#include "platform/dos_fs.h"
#include "status/messages.h"
#include "transfer/transfer_context.h"

namespace jov::integration {

struct KindTally {
  int intact = 0;    // done, and what arrived is what was sent
  int reported = 0;  // failed with a message
};

struct SoakTally {
  std::map<std::string, KindTally> kinds;  // by the transfer's kind ("send", "back up", ...)
  int retries = 0;                         // Kermit retries over all transfers
  // Each fault: a wrong variable, file or memory, a working file or
  // variable left, a failure without a message. Empty when the soak held.
  std::vector<std::string> faults;
  int Intact() const;
  int Reported() const;
  int Transfers() const { return Intact() + Reported(); }
};

// The faulty line: vexsim's options for it (without --seed) and the seed
// of its noise.
struct SoakLine {
  std::vector<std::string> vexsim;
  uint64_t seed = 1;
};

class LineSoak {
 public:
  // Starts vexsim in `world` on the line; the transfers use the settings
  // given (parity, Kermit commands).
  LineSoak(World& world, SettingsTable settings, SoakLine line);

  // Runs turns of the kinds in turn until at least `transfers` were made
  // (a round trip makes two), then one more of each without the noise (the
  // next runs, which clean up), stops vexsim and checks what it holds
  // against what was reported sent.
  SoakTally Run(int transfers);

 private:
  void Turn(int n, SoakTally& tally);  // one of the kinds, by n
  void Send(int n, SoakTally& tally);
  void Get(int n, SoakTally& tally);
  void Immediate(int n, SoakTally& tally);
  void FileRoundTrip(int n, SoakTally& tally);
  void BackupRoundTrip(int n, SoakTally& tally);
  // Counts the result under its kind; a failure must come with a message.
  bool Count(const char* kind, ErrorCode code, int retries, const std::string& what, SoakTally& tally);
  void CheckNothingLeft(const std::string& what, SoakTally& tally) const;
  void CheckMemory(SoakTally& tally);
  // vexsim (again) on the line, the simulated user pressing {START} after
  // `startDelay` seconds; each start has noise of its own (lines of other
  // seeds never share it).
  bool StartVexsim(const char* startDelay, SoakTally& tally);
  // Stops vexsim and gives the memory it saved.
  std::string StoppedMemory();

  World& world_;
  SettingsTable settings_;
  SoakLine line_;
  int starts_ = 0;
  bool up_ = false;     // vexsim is running
  bool quiet_ = false;  // vexsim without the line's noise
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
