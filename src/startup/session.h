#pragma once
// The state of one run of jov, made at the process entry and handed down:
// the file system and the path resolver over it, the settings table, the
// messages, the command line and the directories the start-up worked out.
// Nothing else in the program keeps state of its own between calls.

#include "config/settings.h"
#include "model/paths.h"
#include "platform/dos_fs.h"
#include "startup/command_line.h"
#include "startup/directories.h"
#include "status/messages.h"

namespace jov {

struct Session {
  explicit Session(platform::FileSystem fileSystem) : fs(std::move(fileSystem)), paths(fs) {}
  // `paths` refers to `fs`: a session stays where it was made.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  platform::FileSystem fs;
  PathState paths;
  SettingsTable settings;
  Messages messages;
  CommandLine commandLine;
  StartupDirectories directories;
};

}  // namespace jov
