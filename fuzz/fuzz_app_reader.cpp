// The application file reader on arbitrary bytes. A file it accepts is
// saved and read again, and must give the same application.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "model/app_reader.h"
#include "model/app_writer.h"
#include "fuzz_directory.h"

namespace {

bool SameText(const jov::Variable& a, const jov::Variable& b) {
  return a.path == b.path && a.linked == b.linked && a.lineCount == b.lineCount && a.text.Bytes() == b.text.Bytes();
}

bool SameApplication(const jov::Application& a, const jov::Application& b) {
  if (a.angleMode != b.angleMode || a.fractionMark != b.fractionMark || a.installDir != b.installDir ||
      a.autoExec != b.autoExec) {
    return false;
  }
  // Variables without text are not saved.
  const jov::Variable* y = jov::FirstVariable(b, jov::VariableFilter::NonEmpty);
  for (const jov::Variable* x = jov::FirstVariable(a, jov::VariableFilter::NonEmpty); x;
       x = jov::NextVariable(x, jov::VariableFilter::NonEmpty), y = jov::NextVariable(y, jov::VariableFilter::NonEmpty)) {
    if (!y || !SameText(*x, *y)) return false;
  }
  return y == nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const jov::fuzz::FuzzDirectory directory;
  static jov::platform::FileSystem fs{{{3, directory.root}}, directory.root};
  static jov::SettingsTable settings;
  static jov::Messages messages;
  // The first byte picks the screen flag and a line length, so the cutting
  // of long lines is reached under several settings.
  bool directChars = size > 0 && (data[0] & 1);
  settings.SetValue(jov::SettingId::LineLength, static_cast<int16_t>(size > 0 && (data[0] & 2) ? 132 : 78));
  jov::FileContext context{fs, settings, messages, directChars};

  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<jov::Application> first;
  jov::ReadCounts counts;
  if (jov::ReadApplicationBytes(context, "C:\\FUZZ.APP", bytes, first, &counts) != jov::kOk) return 0;
  if (counts.variables < 0 || static_cast<size_t>(counts.variables) != first->VariableCount()) std::abort();

  if (jov::SaveApplication(context, "C:\\FUZZ.APP", *first) != jov::kOk) std::abort();
  std::unique_ptr<jov::Application> second;
  if (jov::ReadApplicationFile(context, "C:\\FUZZ.APP", second) != jov::kOk) {
    std::fprintf(stderr, "saved file does not read back: %s\n", messages.Buffer().Text().c_str());
    std::abort();
  }
  if (!SameApplication(*first, *second)) {
    std::fprintf(stderr, "saved file reads back as another application\n");
    std::abort();
  }
  return 0;
}
