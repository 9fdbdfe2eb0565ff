#pragma once
// The naming rules the variable dialogs share: what a typed path is to the
// current application (and, for Merge Variable, to the merged file), and
// the dialogs' list of the application's variables.

#include <string>
#include <string_view>

#include "model/application.h"
#include "model/packed_text.h"
#include "translate/calc_chars.h"

namespace jov {

enum class NameVerdict : uint8_t {
  Invalid,          // not a variable path
  NotInMergedFile,  // Merge Variable: the merged file has no such variable
  Unused,           // no variable of the current application has it
  Exists,           // a variable of the current application has it
};

struct NameCheck {
  NameVerdict verdict = NameVerdict::Invalid;
  std::string path;  // the normalised path (empty when invalid)
};

// Normalises `typed` (digraphs included) and compares it exactly with the
// paths of `current` and, when given, of `merged`.
NameCheck CheckVariableName(std::string_view typed, const CharOptions& chars, const Application& current,
                            const Application* merged);

// One entry per variable in list order, each a blank and the path.
// Memory shortage gives -301 with `list` left empty.
[[nodiscard]] ErrorCode VariableList(const Application& application, PackedText& list);

}  // namespace jov
