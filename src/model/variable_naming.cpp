/*
 * Judges a typed path against the loaded variables and fills the blank-prefixed list that dialogs
 * show. An invalid path returns before any lookup.
 */
#include "model/variable_naming.h"

#include "model/variable_path.h"
#include "status/messages.h"

namespace jov {

NameCheck CheckVariableName(std::string_view typed, const CharOptions& chars, const Application& current,
                            const Application* merged) {
  NameCheck check;
  std::optional<std::string> path = NormalizePath(typed, true, chars);
  if (!path) return check;
  check.path = std::move(*path);
  // The merged file is asked first, so a name missing there gets this verdict even when the
  // current application has it.
  if (merged != nullptr && merged->FindVariable(check.path) == nullptr) {
    check.verdict = NameVerdict::NotInMergedFile;
  } else {
    check.verdict = current.FindVariable(check.path) == nullptr ? NameVerdict::Unused : NameVerdict::Exists;
  }
  return check;
}

ErrorCode VariableList(const Application& application, PackedText& list) {
  list = PackedText();
  for (const Variable* v = application.First(); v != nullptr; v = v->Next()) {
    if (list.AppendLine(" " + v->path) != kOk) {
      list = PackedText();
      return msg::kInsufficientMemory;
    }
  }
  return kOk;
}

}  // namespace jov
