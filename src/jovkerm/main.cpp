// jovkerm: the Kermit program of Jovix.
//   jovkerm -F FILE [COMMAND...]   run FILE, then each argument as a command
//   jovkerm [COMMAND...]           the commands, or with none the interactive Kermit

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "jovkerm/cancel_request.h"
#include "jovkerm/exit_cleanup.h"
#include "jovkerm/session.h"

namespace {

using jov::jovkerm::LineSource;

constexpr const char* kUsage =
    "Usage: jovkerm [-F FILE] [COMMAND...]\n"
    "Runs the commands of FILE, then each COMMAND; without arguments, the interactive Kermit.\n"
    "  -F FILE     take the commands of FILE first (-f FILE too)\n"
    "  -h, --help  show this text\n"
    "Type help at the Jovkerm> prompt, or give it as a COMMAND, for the commands.\n";

// Interactive input: a prompt, one line at a time; no jumps.
class TerminalSource : public LineSource {
 public:
  explicit TerminalSource(bool prompt) : prompt_(prompt) {}
  bool Next(std::string& line) override {
    if (prompt_) {
      std::fputs("Jovkerm> ", stdout);
      std::fflush(stdout);
    }
    if (!std::getline(std::cin, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
  bool JumpTo(std::string_view) override { return false; }

 private:
  bool prompt_;
};

}  // namespace

int main(int argc, char** argv) {
  jov::jovkerm::AcceptCancelRequests();
  jov::jovkerm::Log log(stdout);
  jov::jovkerm::Session session(log);
  std::vector<std::string> commands;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "-F" || arg == "-f") && i + 1 < argc) {
      file = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      commands.push_back(arg);
    }
  }
  const bool interactive = file.empty() && commands.empty();
  // Ctrl+C interrupts transfers, not the interactive Kermit itself.
  if (interactive) std::signal(SIGINT, SIG_IGN);
  jov::jovkerm::InstallExitCleanup();
  if (interactive) {
    log.SetLive(::isatty(STDOUT_FILENO) != 0);
    if (::isatty(STDIN_FILENO)) std::puts("jovkerm, the Kermit of Jovix. Type help for the commands.");
    TerminalSource terminal(::isatty(STDIN_FILENO));
    session.Run(terminal);
    return session.lastSucceeded() ? 0 : 1;
  }
  bool ok = true;
  if (!file.empty()) ok = session.RunFile(file);
  jov::jovkerm::ScriptSource rest(commands);
  if (!session.quitting() && !commands.empty()) ok = session.Run(rest);
  return ok ? 0 : 1;
}
