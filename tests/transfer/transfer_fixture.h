#pragma once
// A small world for transfer tests: a host directory mapped as drive C:
// holding C:\TMP (the temporary directory) and C:\JOV (utilities), default
// settings, and a Kermit program replaced by a script that keeps the
// command file and answers with a canned log. Each script's working files
// are in a directory of its own inside C:\TMP; the recorded lines show it
// as C:\TMP, so that they read as the Parts give them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "config/settings.h"
#include "platform/dos_fs.h"
#include "transfer/transfer_context.h"

namespace jov::testing {

inline std::string ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteHostFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The lines of a DOS text (CR LF ends), without their ends.
inline std::vector<std::string> DosLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

class TransferFixture : public ::testing::Test {
 protected:
  TransferFixture() {
    char pattern[] = "/tmp/jovxfer-XXXXXX";
    root_ = mkdtemp(pattern);
    std::filesystem::create_directories(root_ / "TMP");
    std::filesystem::create_directories(root_ / "JOV");
    std::filesystem::create_directories(root_ / "WORK");
    fs_ = std::make_unique<platform::FileSystem>(std::map<int, std::string>{{3, root_.string()}}, root_.string());
    context_ = MakeTransferContext(*fs_, settings_, messages_, "C:\\JOV", "C:\\TMP", false, false);
    context_.runKermit = [this](const TransferContext&, std::string_view command, std::string_view log) {
      return FakeKermit(command, log);
    };
  }
  ~TransferFixture() override { std::filesystem::remove_all(root_); }

  std::filesystem::path Host(std::string_view dosTail) const {
    std::string tail(dosTail);
    for (char& c : tail)
      if (c == '\\') c = '/';
    return root_ / tail;
  }

  // A working file of the script that runs (or ran last).
  std::filesystem::path ScriptFile(std::string_view name) const {
    return Host(scriptDirectory_.substr(3) + "\\" + std::string(name));
  }

  // The script's directory shown as the temporary directory itself.
  std::string AsInTemporary(std::string text) const {
    for (size_t at = text.find(scriptDirectory_); at != std::string::npos; at = text.find(scriptDirectory_, at))
      text.replace(at, scriptDirectory_.size(), "C:\\TMP");
    return text;
  }

  // The scripted Kermit run: keeps the command file's lines, writes the
  // log (with CR LF ends), and returns `kermitResult`.
  ErrorCode FakeKermit(std::string_view command, std::string_view log) {
    ++kermitRuns_;
    scriptDirectory_ = std::string(command.substr(0, command.rfind('\\')));
    commandLines_ = DosLines(ReadHostFile(Host(command.substr(3))));
    for (std::string& line : commandLines_) line = AsInTemporary(line);
    runCommandFile_ = AsInTemporary(std::string(command));
    if (kermitResult_ != kOk) return kermitResult_;
    std::string text;
    for (const std::string& line : logLines_) text += line + "\r\n";
    WriteHostFile(Host(log.substr(3)), text);
    if (duringKermit_) duringKermit_();
    return kOk;
  }

  std::filesystem::path root_;
  std::unique_ptr<platform::FileSystem> fs_;
  SettingsTable settings_;
  Messages messages_;
  TransferContext context_;

  std::vector<std::string> logLines_{"", "xFeRs", ""};
  ErrorCode kermitResult_ = kOk;
  std::function<void()> duringKermit_;
  std::vector<std::string> commandLines_;
  std::string runCommandFile_;
  std::string scriptDirectory_;  // e.g. C:\TMP\JVX00042
  int kermitRuns_ = 0;
};

}  // namespace jov::testing
