#include "integration/line_soak.h"

#include <cstdlib>
#include <filesystem>

#include "integration/calculator_memory.h"
#include "model/application.h"
#include "transfer/backup.h"
#include "transfer/file_transfer.h"
#include "transfer/get_variable.h"
#include "transfer/immediate.h"
#include "transfer/send.h"

namespace jov::integration {
namespace {

// A string that differs from transfer to transfer, with characters that
// need Kermit's quoting and the calculator's escapes.
std::string TextOf(int n) {
  std::string text = "\"soak " + std::to_string(n) + " ";
  for (int i = 0; i < 30; ++i) text += static_cast<char>('A' + (n * 7 + i) % 26);
  return text + " ~#&\"";
}

std::string Joined(const PackedText& text) {
  std::string joined;
  for (std::string_view line : text) joined += std::string(line) + "\n";
  return joined;
}

constexpr std::string_view kFileHeader = "%%VX: T(3)A(D)F(.);\r\n";

// The simulated user presses {START} soon after a back-up's first run has
// ended the server mode; jovkerm is receiving by then. For a restore the
// calculator must be receiving before jovkerm sends: the user presses it
// once the first run has ended, as the prompt asks (pressed while that run
// still retries its FINISH, the FINISH would end the restore's receiving).
constexpr const char* kUserStartsSoon = "0.2";
constexpr const char* kUserStartsWhenAsked = "3600";

// The user variables that differ between two memories, for the fault.
std::string Differences(const std::map<std::string, std::string>& was, const std::map<std::string, std::string>& is) {
  std::string text;
  for (const auto& [path, shown] : was) {
    const auto now = is.find(path);
    if (now == is.end()) text += " " + path + " gone;";
    else if (now->second != shown) text += " " + path + " holds " + now->second + ", was " + shown + ";";
  }
  for (const auto& [path, shown] : is)
    if (!was.contains(path)) text += " " + path + " added;";
  return text.empty() ? " the same variables, the memory file differs" : text;
}

}  // namespace

int SoakTally::Intact() const {
  int n = 0;
  for (const auto& [kind, counts] : kinds) n += counts.intact;
  return n;
}

int SoakTally::Reported() const {
  int n = 0;
  for (const auto& [kind, counts] : kinds) n += counts.reported;
  return n;
}

LineSoak::LineSoak(World& world, SettingsTable settings, SoakLine line)
    : world_(world), settings_(std::move(settings)), line_(std::move(line)) {
  std::filesystem::create_directories(world_.Host("TMP"));
  std::filesystem::create_directories(world_.Host("WORK"));
  // The Kermit program finds the port and the drives here.
  setenv("JOVDRIVES", ("C=/;D=" + world_.Root().string()).c_str(), 1);
  setenv("JOVCOM1", world_.Host("COM1").c_str(), 1);
  fs_ = std::make_unique<platform::FileSystem>(
      std::map<int, std::string>{{3, "/"}, {4, world_.Root().string()}}, world_.Root().string());
  context_ = MakeTransferContext(*fs_, settings_, messages_, fs_->DosPathOfHost(BinDir().string()).value_or(""),
                                 "D:\\TMP", false, false);
}

bool LineSoak::StartVexsim(const char* startDelay, SoakTally& tally) {
  std::vector<std::string> options;
  for (size_t i = 0; i < line_.vexsim.size(); ++i) {
    if (quiet_ && line_.vexsim[i] == "--noise") {
      ++i;  // and its value
      continue;
    }
    options.push_back(line_.vexsim[i]);
  }
  options.insert(options.end(),
                 {"--seed", std::to_string(line_.seed * 1000 + static_cast<uint64_t>(starts_++)), "--start-delay", startDelay});
  up_ = world_.StartVexsim(options);
  if (!up_) tally.faults.push_back("vexsim did not start");
  return up_;
}

std::string LineSoak::StoppedMemory() {
  world_.StopVexsim();
  return world_.Memory();
}

void LineSoak::Turn(int n, SoakTally& tally) {
  messages_ = Messages();
  switch (n % 5) {
    case 0: Send(n, tally); break;
    case 1: Get(n, tally); break;
    case 2: Immediate(n, tally); break;
    case 3: FileRoundTrip(n, tally); break;
    default: BackupRoundTrip(n, tally); break;
  }
}

SoakTally LineSoak::Run(int transfers) {
  SoakTally tally;
  if (!StartVexsim(kUserStartsSoon, tally)) return tally;
  int n = 0;
  for (; tally.Transfers() < transfers && up_; ++n) Turn(n, tally);
  // A failed run whose clean-up was lost on the line too leaves working
  // variables for the next run of its script to remove: one more turn of
  // each kind, on the line without its noise, before the memory is
  // checked. Their faults count, their transfers do not.
  (void)StoppedMemory();
  quiet_ = true;
  SoakTally next;
  if (StartVexsim(kUserStartsSoon, next)) {
    for (const int last = n + 5; n < last && up_; ++n) Turn(n, next);
  }
  tally.faults.insert(tally.faults.end(), next.faults.begin(), next.faults.end());
  CheckMemory(tally);
  return tally;
}

bool LineSoak::Count(const char* kind, ErrorCode code, int retries, const std::string& what, SoakTally& tally) {
  tally.retries += retries;
  CheckNothingLeft(what, tally);
  if (code == kOk) return true;
  ++tally.kinds[kind].reported;
  if (code == kMessageFormatted && messages_.Buffer().Text().empty())
    tally.faults.push_back(what + ": failed without a message");
  return false;
}

void LineSoak::CheckNothingLeft(const std::string& what, SoakTally& tally) const {
  if (!std::filesystem::is_empty(world_.Host("TMP"))) {
    tally.faults.push_back(what + ": working files left in the temporary directory");
    for (const auto& entry : std::filesystem::directory_iterator(world_.Host("TMP")))
      std::filesystem::remove_all(entry.path());
  }
}

void LineSoak::Send(int n, SoakTally& tally) {
  Application app("D:\\WORK\\SOAK.APP");
  app.installDir = "{ HOME SOAK }";
  const std::string name = "S" + std::to_string(n);
  Variable* v = app.NewVariable(name);
  if (v->text.AppendLine(TextOf(n)) != kOk) tally.faults.push_back("send " + name + ": text not taken");
  v->lineCount = 1;
  SendResult result;
  const ErrorCode code = SendSet(context_, app, CollectSendSet(app, SendSetKind::All), SendSetKind::All, result);
  const bool done = Count("send", code, result.retries, "send " + name, tally);
  if (done) ++tally.kinds["send"].intact;
  sent_.push_back({name, TextOf(n), done});
}

void LineSoak::Get(int n, SoakTally& tally) {
  const Sent* last = nullptr;
  for (const Sent& s : sent_)
    if (s.confirmed) last = &s;
  if (last == nullptr) return Send(n, tally);
  Application other("D:\\WORK\\OTHER.APP");
  Variable* got = nullptr;
  int16_t retries = 0;
  const std::string what = "get " + last->name;
  const ErrorCode code = GetVariable(context_, other, "{ HOME SOAK " + last->name + " }", GetMode::Get, got, retries);
  if (!Count("get", code, retries, what, tally)) {
    if (got != nullptr) tally.faults.push_back(what + ": a failed get added a variable");
    return;
  }
  if (got == nullptr || Joined(got->text) != last->text + "\n") {
    tally.faults.push_back(what + ": got " + (got ? Joined(got->text) : std::string("nothing")));
    return;
  }
  ++tally.kinds["get"].intact;
}

void LineSoak::Immediate(int n, SoakTally& tally) {
  ImmediateState state;
  PackedText answer;
  int16_t retries = 0;
  const std::string what = "immediate " + std::to_string(n);
  const ErrorCode code =
      ExecuteImmediate(context_, state, "D:\\WORK\\SOAK.APP", "CLEAR " + std::to_string(n) + " 1 +", answer, retries);
  if (!Count("immediate", code, retries, what, tally)) return;
  const std::string expected = "  1: " + std::to_string(n + 1) + "\n";
  // A command the calculator could not take (its packet damaged past the
  // check of a packet that set up the exchange) is shown with its error.
  if (Joined(answer).starts_with("  Error: ")) {
    ++tally.kinds["immediate"].reported;
    return;
  }
  if (Joined(answer) != expected) {
    tally.faults.push_back(what + ": answered " + Joined(answer));
    return;
  }
  ++tally.kinds["immediate"].intact;
}

// Send From File, then Get To File of the same variable into a new file.
void LineSoak::FileRoundTrip(int n, SoakTally& tally) {
  const std::string name = "F" + std::to_string(n);
  const std::string in = "WORK/" + name + ".VAR";
  const std::string out = "WORK/" + name + "O.VAR";
  const std::string content = std::string(kFileHeader) + TextOf(n) + "\r\n";
  world_.Write(in, content);
  int16_t retries = 0;
  const std::string path = "{ HOME SOAK " + name + " }";
  const bool sent = Count("send from file", SendFromFile(context_, path, "D:\\WORK\\" + name + ".VAR", retries), retries,
                          "send from file " + name, tally);
  sent_.push_back({name, TextOf(n), sent});
  if (!sent) return;
  ++tally.kinds["send from file"].intact;
  messages_ = Messages();
  retries = 0;
  const std::string what = "get to file " + name;
  const ErrorCode code =
      GetToFile(context_, path, "D:\\WORK\\" + name + "O.VAR", GetToFileMode::Ascii, retries);
  const bool exists = std::filesystem::exists(world_.Host(out));
  if (!Count("get to file", code, retries, what, tally)) {
    if (exists) tally.faults.push_back(what + ": a failed get left " + out);
    return;
  }
  if (!exists || world_.Read(out) != content) {
    tally.faults.push_back(what + ": the file holds " + (exists ? world_.Read(out) : std::string("nothing")));
    return;
  }
  ++tally.kinds["get to file"].intact;
}

// Back Up (with the flags every other time), then Restore of the backup
// just made: a restore reported done leaves the memory as the back-up
// found it, one reported failed leaves every user variable as it was.
void LineSoak::BackupRoundTrip(int n, SoakTally& tally) {
  const std::string name = "B" + std::to_string(n) + ".MEM";
  const std::string file = "D:\\WORK\\" + name;
  int16_t first = 0;
  int16_t second = 0;
  ErrorCode code = PrepareBackup(context_, n % 2 == 0, first);
  if (code == kOk) {
    messages_ = Messages();
    code = ReceiveBackup(context_, file, second);
  }
  const std::string what = "back up " + std::to_string(n);
  const bool backedUp = Count("back up", code, first + second, what, tally);
  const bool exists = std::filesystem::exists(world_.Host("WORK/" + name));
  if (!backedUp && exists) tally.faults.push_back(what + ": a failed back-up left " + name);
  if (backedUp && !exists) tally.faults.push_back(what + ": done, and no " + name);
  if (!backedUp || !exists) return;
  ++tally.kinds["back up"].intact;

  CalculatorMemory before;
  std::string error;
  if (!before.Load(StoppedMemory(), error)) tally.faults.push_back(what + ": the calculator's memory: " + error);
  const std::string beforeText = world_.Memory();
  if (!StartVexsim(kUserStartsWhenAsked, tally)) return;
  messages_ = Messages();
  first = second = 0;
  code = PrepareRestore(context_, first);
  world_.PressStart();
  if (code == kOk) {
    messages_ = Messages();
    code = SendBackup(context_, file, second);
  }
  const std::string restore = "restore " + std::to_string(n);
  const bool restored = Count("restore", code, first + second, restore, tally);
  CalculatorMemory after;
  const std::string afterText = StoppedMemory();
  if (!after.Load(afterText, error)) {
    tally.faults.push_back(restore + ": the calculator's memory: " + error);
  } else if (restored ? afterText != beforeText : after.UserVariables() != before.UserVariables()) {
    tally.faults.push_back(restore + (restored ? " (done)" : " (reported failed)") + ": the memory differs:" +
                           Differences(before.UserVariables(), after.UserVariables()));
  } else if (restored) {
    ++tally.kinds["restore"].intact;
  }
  std::filesystem::remove(world_.Host("WORK/" + name));
  (void)StartVexsim(kUserStartsSoon, tally);
}

// Every send reported done is there as sent; one reported failed is
// either absent or whole. No working variable stays behind.
void LineSoak::CheckMemory(SoakTally& tally) {
  CalculatorMemory memory;
  std::string error;
  if (!memory.Load(StoppedMemory(), error)) {
    tally.faults.push_back("the calculator's memory: " + error);
    return;
  }
  for (const Sent& s : sent_) {
    const std::optional<std::string> object = memory.Object({"SOAK"}, s.name);
    if (object == s.text) continue;
    if (!object && !s.confirmed) continue;
    tally.faults.push_back("variable " + s.name + ": holds " + object.value_or("nothing") + ", sent " + s.text +
                           (s.confirmed ? " (reported done)" : " (reported failed)"));
  }
  for (const std::string& working : memory.WorkingVariables()) tally.faults.push_back("working variable " + working + " left");
}

}  // namespace jov::integration
