#pragma once
// A drive C: over a temporary host directory, the settings at their
// defaults, the messages, and the context the readers and writers take.

#include <memory>
#include <string>

#include "config/settings.h"
#include "model/app_reader.h"
#include "model/application.h"
#include "model/model_context.h"
#include "platform/dos_fs.h"
#include "platform/host_tree.h"

namespace jov::testing {

class ModelFixture {
 public:
  ModelFixture() : fs_{{{3, tree_.Root()}}, tree_.Root()}, context_{fs_, settings_, messages_} {}

  platform::testing::HostTree& Tree() { return tree_; }
  const platform::testing::HostTree& Tree() const { return tree_; }
  platform::FileSystem& Fs() { return fs_; }
  SettingsTable& Settings() { return settings_; }
  Messages& Msgs() { return messages_; }
  const FileContext& Context() const { return context_; }
  void SetDirectChars(bool on) { context_.directChars = on; }

  // Reads bytes as an application file; the status, and the application
  // when it was read.
  ErrorCode Read(const std::string& bytes, std::unique_ptr<Application>& app, ReadCounts* counts = nullptr) {
    return ReadApplicationBytes(context_, "C:\\T.APP", bytes, app, counts);
  }

 private:
  platform::testing::HostTree tree_;
  platform::FileSystem fs_;
  SettingsTable settings_;
  Messages messages_;
  FileContext context_;
};

// The lines of a variable's text.
inline std::vector<std::string> Lines(const Variable& v) {
  std::vector<std::string> out;
  for (std::string_view line : v.text) out.emplace_back(line);
  return out;
}

}  // namespace jov::testing
