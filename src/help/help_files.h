#pragma once
// The help files of the program directory: the topic files, searched in
// order for a topic name, and the short-help file JOV2.HLP, read by
// context number. Each lookup reads the file it needs afresh, so a help
// file replaced while Jovix runs is seen at the next lookup.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_text.h"
#include "platform/dos_fs.h"
#include "status/messages.h"

namespace jov::help {

struct HelpLocation {
  int file = -1;  // index into TopicFiles()
  uint32_t offset = 0;
  bool operator==(const HelpLocation&) const = default;
};

class HelpFiles {
 public:
  // `programDirectory` is a DOS directory ("C:\JOVIX", or "C:" for a root).
  HelpFiles(platform::FileSystem fs, Messages& messages, std::string programDirectory);

  // Lists every *.HLP file (normal or read-only) of the program directory
  // except JOV2.HLP, in directory order with JOV1.HLP moved to the front.
  // -103 when memory runs out.
  [[nodiscard]] ErrorCode FindHelpFiles();
  const std::vector<std::string>& TopicFiles() const { return files_; }

  // Looks the name up (cut to 78 characters) in each topic file in turn and
  // decodes the topic with lines of at most `width` cells. Failures come
  // formatted: -304 "Cannot open file %s" (which ends the search), -307
  // "Cannot read from file %s" for a damaged file, -501 "Cannot find help
  // for %s" when no file has the name; -103 when memory runs out.
  [[nodiscard]] ErrorCode FindTopic(std::string_view name, size_t width, HelpLocation& where, HelpTopic& topic) const;
  // A known topic: the one shown before, or its previous or next (an offset
  // in the same file). -304, -307 or -103 as above; a file index that
  // TopicFiles() does not have is an internal error.
  [[nodiscard]] ErrorCode ReadTopicAt(HelpLocation where, size_t width, HelpTopic& topic) const;

  // The short-help text of a context. Missing when the context is outside
  // 1 to 2999, or JOV2.HLP cannot be read, is damaged or lacks the context:
  // short help then only sounds the error tone. NoMemory is reported as
  // -103.
  enum class ShortHelp { Ok, Missing, NoMemory };
  ShortHelp ReadShortHelp(int context, ShortHelpText& text) const;

  std::string PathOf(std::string_view fileName) const;

 private:
  enum class Load { Ok, CannotOpen, CannotRead, NoMemory };
  Load LoadFile(const std::string& path, std::string& bytes) const;
  // The same, failures formatted as the topic lookups report them.
  [[nodiscard]] ErrorCode LoadTopicFile(const std::string& path, std::string& bytes) const;
  [[nodiscard]] ErrorCode DecodeTopic(const std::string& path, std::string_view bytes, uint32_t offset, size_t width,
                                      HelpTopic& topic) const;

  platform::FileSystem fs_;
  Messages* messages_;
  std::string directory_;
  std::vector<std::string> files_;
};

}  // namespace jov::help
