#pragma once
// What the interactive transfers show while the Kermit program runs: the
// texts of the progress windows and the window's layout, for the screen to
// draw. (The command options write the same texts as lines.)

#include <string>
#include <string_view>
#include <vector>

#include "model/application.h"
#include "transfer/send.h"

namespace jov {

inline constexpr std::string_view kServerHintLine = "(Make sure the Vexon is in Kermit Server mode)";
inline constexpr std::string_view kCancelLine = "To cancel, press Ctrl+C, Q, Enter";
// A progress text is cut to this many characters.
constexpr size_t kMaxProgressText = 52;

struct ProgressText {
  std::string text;
  int row;
  int column;
};

// The progress window: rows and columns of the whole window, and the texts
// at their places (rows and columns counted from 0).
struct ProgressLayout {
  int rows = 0;
  int width = 0;
  std::vector<ProgressText> texts;
};

ProgressLayout LayOutTransferProgress(std::string_view text, bool serverHint);

// A path made of "UNNAMED" and nothing but digits: a variable the user has
// not named yet, which the send asks about first.
bool IsUnnamedPath(std::string_view path);

// "Verifying variable(s) will not be replaced" or "Clearing application
// subdirectories" when the directory set-up runs for this set; else empty.
std::string SetUpProgressText(int16_t varManage, SendSetKind kind);
// "Sending 3 variable(s)", "Sending 2 changed variable(s)", "Sending
// variable { HOME A }" (cut to 52 characters).
std::string SendProgressText(SendSetKind kind, const std::vector<Variable*>& set);
// A text and a path, cut to 52 characters in all ("Getting variable ").
std::string ProgressWithPath(std::string_view text, std::string_view path);

// Send From File without a name: the PC file's name, without its extension
// when that is the extension of the dialog's pattern "*.VAR" (any case).
std::string SendFromFileName(std::string_view pcFile);

}  // namespace jov
