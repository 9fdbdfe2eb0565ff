/*
 * Turns benchmark arguments into editor paths, and those paths into command lines that
 * StartOnScreen can launch in a terminal session. StartOnScreen waits for the ready text given to
 * Nano or Vim, so it has to appear on the editor's first screen. The other helpers write an input
 * file and make terminal bytes printable.
 */
#include "terminal/screen_programs.h"

#include <unistd.h>

#include <fstream>
#include <iostream>

namespace jov::bench {

ComparedEditors ParseComparedEditors(int argc, char** argv, int first) {
  ComparedEditors editors;
  for (int i = first; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "dump") {
      editors.dump = true;
    } else if (arg.rfind("nano=", 0) == 0) {
      editors.nano = arg.substr(5);
    } else if (arg.rfind("vim=", 0) == 0) {
      editors.vim = arg.substr(4);
    } else {
      editors.others.push_back(arg);
    }
  }
  return editors;
}

ScreenProgram Nano(const std::string& path, const std::string& file, const std::string& ready) {
  return {"nano", path, {"-I", file}, ready};
}

ScreenProgram Vim(const std::string& path, const std::string& file, const std::string& ready,
                  const std::vector<std::string>& commands) {
  // Reads no vimrc or viminfo, turns off vi compatibility and keeps no swap file, so a run does
  // not depend on earlier ones.
  ScreenProgram vim{"vim", path, {"-u", "NONE", "-i", "NONE", "-N", "-n"}, ready};
  for (const std::string& c : commands) {
    vim.args.push_back("-c");
    vim.args.push_back(c);
  }
  vim.args.push_back(file);
  return vim;
}

bool StartOnScreen(e2e::TerminalSession& session, const ScreenProgram& program, int waitMs) {
  std::string error;
  if (!session.Start(program.path, program.args, e2e::SessionOptions{}, error)) {
    std::cerr << program.name << ": " << error << "\n";
    return false;
  }
  if (!session.WaitForText(program.ready, waitMs)) {
    std::cerr << program.name << " did not come up:\n" << session.ScreenText();
    return false;
  }
  return true;
}

std::string Readable(std::string_view bytes) {
  std::string shown;
  // Unsigned, so that UTF-8 bytes above 0x7F are not negative and taken for control bytes.
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      shown += "\\e";
    } else if (c < 0x20) {
      // A carriage return, 13, becomes 77 and shows as ^M.
      shown += "^" + std::string(1, static_cast<char>(c + 64));
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

std::string WriteTextFile(const std::vector<std::string>& lines) {
  char name[] = "/tmp/jov_benchXXXXXX";
  // mkstemp fills in the X's of the name and creates the file; deleting it is left to the caller.
  const int fd = mkstemp(name);
  if (fd >= 0) close(fd);
  std::ofstream out(name);
  for (const std::string& line : lines) out << line << "\n";
  return name;
}

}  // namespace jov::bench
