/*
 * Builds the texts shown during a transfer and lays them out in a box. The text functions choose
 * the wording by the kind of send or shorten a path, and LayOutTransferProgress turns the finished
 * text into rows, a width and positioned lines. Nothing here keeps state or draws.
 */
#include "transfer/progress.h"

#include <algorithm>

namespace jov {

ProgressLayout LayOutTransferProgress(std::string_view text, bool serverHint) {
  ProgressLayout layout;
  std::string shown(text.substr(0, kMaxProgressText));
  const std::string_view reference = serverHint ? kServerHintLine : kCancelLine;
  layout.rows = serverHint ? 6 : 4;
  // A longest line of 40 gives a width of 48: the text starts at column 4, and a cancel line of 20
  // at column 26.
  layout.width = static_cast<int>(std::max(shown.size(), reference.size())) + 8;
  layout.texts.push_back({shown, 1, 4});
  if (serverHint) layout.texts.push_back({std::string(kServerHintLine), 3, 4});
  // The cancel keys end two columns before the right edge.
  layout.texts.push_back(
      {std::string(kCancelLine), serverHint ? 5 : 3, layout.width - 2 - static_cast<int>(kCancelLine.size())});
  return layout;
}

// UNNAMED and UNNAMED12 match; UNNAMED.X and lower case do not.
bool IsUnnamedPath(std::string_view path) {
  constexpr std::string_view kUnnamed = "UNNAMED";
  if (!path.starts_with(kUnnamed)) return false;
  path.remove_prefix(kUnnamed.size());
  return std::all_of(path.begin(), path.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The conditions mirror those of SetUpDirectories, so an empty text means that no set-up script
// runs.
std::string SetUpProgressText(int16_t varManage, SendSetKind kind) {
  if (varManage == kProtectVars) return "Verifying variable(s) will not be replaced";
  if (varManage == kClearDirs && kind == SendSetKind::All) return "Clearing application subdirectories";
  return {};
}

std::string ProgressWithPath(std::string_view text, std::string_view path) {
  std::string shown(text);
  shown += path;
  return shown.substr(0, kMaxProgressText);
}

std::string SendProgressText(SendSetKind kind, const std::vector<Variable*>& set) {
  switch (kind) {
    case SendSetKind::All:
      return "Sending " + std::to_string(set.size()) + " variable(s)";
    case SendSetKind::Changed:
      return "Sending " + std::to_string(set.size()) + " changed variable(s)";
    case SendSetKind::Current:
      break;
  }
  // An empty set gives the bare wording without a path.
  return ProgressWithPath("Sending variable ", set.empty() ? std::string_view() : set.front()->path);
}

std::string SendFromFileName(std::string_view pcFile) {
  size_t slash = pcFile.rfind('\\');
  std::string name(slash == std::string_view::npos ? pcFile : pcFile.substr(slash + 1));
  size_t point = name.rfind('.');
  if (point != std::string::npos) {
    std::string extension = name.substr(point + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    // F.VAR and f.var become F and f, A.B.VAR becomes A.B, and F.TXT stays whole.
    if (extension == "VAR") name.erase(point);
  }
  return name;
}

}  // namespace jov
