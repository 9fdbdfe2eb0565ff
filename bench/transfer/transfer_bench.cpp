// jov /S of an application of about 20 KB of source to vexsim over a line
// paced as 9600 baud in both directions. Prints the time, the share of the line's limit for
// payload (960 bytes a second), and the time C-Kermit takes for the same
// traffic: the same command file (in its dialect) and the same files.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/generated_app.h"
#include "config/settings.h"
#include "integration/programs.h"
#include "paced_line.h"
#include "model/app_reader.h"
#include "transfer/run_kermit.h"
#include "transfer/send.h"

namespace {

using jov::integration::World;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr double kLinePayloadLimit = 960.0;  // 9600 baud, 10 bits a byte

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// The command file in C-Kermit's words: the port becomes the device, the
// DOS paths host paths, the three-line get a one-line one; the rest is the
// same language.
std::string ForCKermit(const std::string& script, const fs::path& device, const jov::platform::FileSystem& files) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < script.size()) {
    size_t end = script.find("\r\n", pos);
    lines.push_back(script.substr(pos, end - pos));
    pos = end == std::string::npos ? script.size() : end + 2;
  }
  auto host = [&](const std::string& dos) { return files.HostPath(dos).value_or(dos); };
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line == "get" && i + 2 < lines.size()) {
      out += "get " + lines[i + 1] + " " + host(lines[i + 2]) + "\n";
      i += 2;
    } else if (line.starts_with("send ")) {
      size_t blank = line.find(' ', 5);
      out += "send " + host(line.substr(5, blank - 5)) + line.substr(blank) + "\n";
    } else if (line.starts_with("set port ")) {
      out += "set modem type none\nset line " + device.string() + "\nset carrier-watch off\nset flow-control none\n";
    } else if (line == "set display serial") {
      out += "set transfer display serial\n";
    } else if (line.starts_with("set baud ")) {
      out += "set speed " + line.substr(9) + "\n";
    } else {
      out += line + "\n";
    }
  }
  return out + "quit\n";
}

}  // namespace

int main() {
  for (const char* program : {"jov", "jovkerm", "vexsim"}) {
    if (!jov::integration::HaveProgram(program)) {
      std::printf("%s is not built in %s\n", program, jov::integration::BinDir().c_str());
      return 1;
    }
  }
  World world;
  // Twenty programs of about a kilobyte each.
  world.Write("WORK/BENCH.APP", jov::bench::SendableApplication(20, 20));
  // vexsim's own --baud paces only what the calculator sends; the line in
  // between paces what the PC sends as well.
  if (!world.StartVexsim({"--baud", "9600", "--start-delay", "0.2"}, "VEXSIM")) {
    std::printf("vexsim did not start\n");
    return 1;
  }
  jov::bench::PacedLine line(world.Host("VEXSIM"), 9600);
  if (!line.Ok()) {
    std::printf("the paced line could not be set up\n");
    return 1;
  }
  fs::create_symlink(line.Device(), world.Host("COM1"));

  // jov /S, as a user runs it.
  Clock::time_point start = Clock::now();
  jov::integration::ProgramRun run = world.Jov({"/S", "WORK\\BENCH.APP"});
  const double jovSeconds = Seconds(start);
  if (run.status != 0) {
    std::printf("jov /S failed (%d):\n%s", run.status, run.err.c_str());
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // back in server mode

  // The same send in-process, keeping its command file and what it sends.
  setenv("JOVDRIVES", ("C=/;D=" + world.Root().string()).c_str(), 1);
  setenv("JOVCOM1", world.Host("COM1").c_str(), 1);
  jov::platform::FileSystem files({{3, "/"}, {4, world.Root().string()}}, world.Root().string());
  jov::SettingsTable settings;
  jov::Messages messages;
  jov::TransferContext context = jov::MakeTransferContext(
      files, settings, messages, files.DosPathOfHost(jov::integration::BinDir().string()).value_or(""), "D:\\TMP", false, true);
  const fs::path keep = world.Host("KEEP");
  fs::create_directories(keep);
  std::string script;
  std::vector<std::pair<fs::path, fs::path>> sent;  // kept copy, where it was
  uintmax_t payload = 0;
  context.runKermit = [&](const jov::TransferContext& c, std::string_view command, std::string_view log) {
    // The command file is in the script's own working directory under TMP.
    std::ifstream in(files.HostPath(std::string(command)).value_or(""), std::ios::binary);
    script.assign(std::istreambuf_iterator<char>(in), {});
    size_t pos = 0;
    while ((pos = script.find("\r\nsend ", pos)) != std::string::npos) {
      pos += 7;
      std::string dosFile = script.substr(pos, script.find(' ', pos) - pos);
      fs::path host = files.HostPath(dosFile).value_or("");
      fs::path copy = keep / std::to_string(sent.size());
      fs::copy_file(host, copy);
      payload += fs::file_size(host);
      sent.emplace_back(copy, host);
    }
    return jov::RunKermit(c, command, log);
  };
  std::unique_ptr<jov::Application> application;
  jov::FileContext fileContext{files, settings, messages, false};
  if (jov::ReadApplicationFile(fileContext, "D:\\WORK\\BENCH.APP", application) != jov::kOk) return 1;
  jov::SendResult result;
  start = Clock::now();
  jov::ErrorCode rc = jov::SendSet(context, *application, jov::CollectSendSet(*application, jov::SendSetKind::All),
                                   jov::SendSetKind::All, result);
  const double inProcessSeconds = Seconds(start);
  if (rc != jov::kOk) {
    std::printf("the in-process send failed: %s\n", messages.Buffer().Text().c_str());
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(400));

  // C-Kermit: the same lines and the same files.
  // The send removed its working directory with the files; they come back
  // where the command file names them.
  for (const auto& [copy, host] : sent) {
    fs::create_directories(host.parent_path());
    if (!fs::exists(host)) fs::copy_file(copy, host);
  }
  world.Write("BENCH.KSC", ForCKermit(script, world.Host("COM1"), files));
  start = Clock::now();
  jov::integration::ProgramRun kermit = world.ProgramAt("/usr/bin/kermit", {"-Y", "-B", "-C", "take BENCH.KSC"});
  const double kermitSeconds = Seconds(start);
  if (kermit.status != 0 || kermit.out.find("xFeRs") == std::string::npos) {
    std::printf("C-Kermit did not finish the script (%d):\n%s\n%s", kermit.status, kermit.out.c_str(),
                kermit.err.c_str());
    return 1;
  }

  std::printf("jov /S of %zu variables, %ju bytes of files sent over 9600 baud:\n", sent.size() - 2, payload);
  std::printf("  jov /S                %6.2f s  %5.1f%% of the line's %g bytes/s of payload\n", jovSeconds,
              100.0 * static_cast<double>(payload) / jovSeconds / kLinePayloadLimit, kLinePayloadLimit);
  std::printf("  the send in-process   %6.2f s  (%d retries)\n", inProcessSeconds, result.retries);
  std::printf("  C-Kermit, same script %6.2f s\n", kermitSeconds);
  std::printf("  C-Kermit time / jov time: %.2f (1 or more: at least as fast as C-Kermit)\n",
              kermitSeconds / jovSeconds);
  return 0;
}
