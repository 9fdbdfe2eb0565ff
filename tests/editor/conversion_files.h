#pragma once
// Command conversions loaded, as at start-up, from one VEXON.CMD of the
// given text in a directory of their own.

#include <string>

#include "config/settings.h"
#include "editor/command_files.h"
#include "platform/dos_fs.h"
#include "platform/host_tree.h"
#include "status/messages.h"

namespace jov::editor {

struct ConversionFiles {
  ConversionFiles(const std::string& commandFile, const SettingsTable& settings) {
    tree.Write("VEXON.CMD", commandFile);
    conversions.Load(fs, messages, "C:\\", settings, {});
  }
  platform::testing::HostTree tree;
  platform::FileSystem fs{{{3, tree.Root()}}, tree.Root()};
  Messages messages;
  CommandConversions conversions;
};

}  // namespace jov::editor
