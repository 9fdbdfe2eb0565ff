#pragma once
// The command conversion files: every *.CMD file of the utilities
// directory, read once per run into the command lists (the first time
// ConvertCommands is on), and applied to committed lines.

#include <string>
#include <string_view>

#include "config/settings.h"
#include "platform/dos_fs.h"
#include "status/messages.h"
#include "translate/command_words.h"

namespace jov::editor {

class CommandConversions {
 public:
  // Reads the files unless ConvertCommands is off or they were read
  // before. Errors are reported as they come: a file that cannot be read
  // is skipped; an invalid line or a one-character command stops the
  // loading there, keeping what was read.
  void Load(const platform::FileSystem& fs, Messages& messages, std::string_view utilitiesDirectory,
            const SettingsTable& settings, const CharOptions& options);
  bool Loaded() const { return loaded_; }
  const CommandWords& Words() const { return words_; }

  // Upper-cases the known commands of a line when ConvertCommands is on.
  void Convert(std::string& line, const SettingsTable& settings) const;

 private:
  // False when the loading must stop after this file.
  bool LoadFile(const platform::FileSystem& fs, Messages& messages, const std::string& path,
                const CharOptions& options);

  CommandWords words_;
  bool loaded_ = false;
};

}  // namespace jov::editor
