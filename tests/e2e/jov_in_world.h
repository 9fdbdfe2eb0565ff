#pragma once
// jov on a pseudo-terminal inside a test's world: started in its root, with
// its drives (C: the host's root, D: the world), its temporary directory,
// the port vexsim serves and the settings file D:\JOV.INI.

#include <string>
#include <vector>

#include "e2e/terminal_session.h"
#include "integration/programs.h"

namespace jov::e2e {

inline bool StartJovInWorld(TerminalSession& session, const integration::World& world,
                            const std::vector<std::string>& args, std::string& error) {
  SessionOptions options;
  options.directory = world.Root().string();
  options.environment["JOVDRIVES"] = "C=/;D=" + world.Root().string();
  options.environment["TMP"] = world.Host("TMP").string();
  options.environment["JOVCOM1"] = world.Host("COM1").string();
  options.environment["JOVINI"] = "D:\\";
  return session.Start(integration::BinDir().string() + "/jov", args, options, error);
}

}  // namespace jov::e2e
