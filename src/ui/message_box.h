#pragma once
// Modal message boxes with up to four push buttons, for errors, questions
// and the paged short help. An ordinary and a paged box may be open at the
// same time (an ordinary one over the paged one).

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "kit/kit.h"
#include "ui/events.h"
#include "ui/screen.h"
#include "ui/status_line.h"
#include "ui/tones.h"

namespace jov::ui {

// Button numbers.
namespace button {
constexpr int kYes = 1;
constexpr int kNo = 2;
constexpr int kCancel = 3;
constexpr int kHelp = 4;
constexpr int kChange = 5;
constexpr int kSkip = 6;
constexpr int kOk = 7;
constexpr int kPreviousPage = 8;
constexpr int kNextPage = 9;
}  // namespace button

constexpr int kMaxBoxRows = 18;
constexpr int kMaxBoxWidth = 60;
constexpr int kPagedBoxWidth = 60;
constexpr const char* kBoxKeyHint = "Esc=Cancel   Tab=Next field   Enter=Choose current action   F1=Help";

// Splits a message into the lines a box shows: at its line breaks, and
// where a line is wider than the box allows, at its last blank or
// backslash before the limit (so a long path stays readable whole); at most
// 15 lines.
std::vector<std::string> BoxLines(std::string_view text);

class MessageBoxes {
 public:
  MessageBoxes(kit::Kit& kit, Screen& screen, Input& input, StatusLine& status, Tones& tones);

  // Shows the short help of a context number (the help window's entry).
  void SetHelp(std::function<void(int context)> help) { help_ = std::move(help); }

  // A failure to open is sticky: RunMessageBox returns it.
  int OpenMessageBox(std::string_view title, std::string_view text, int button1, int button2,
                     int button3, int button4, int helpContext, int placement, int pageRows);
  [[nodiscard]] int RunMessageBox(int initialButton, bool paged);
  void CloseMessageBox(bool paged);
  [[nodiscard]] int ShowMessage(std::string_view title, std::string_view text, int helpContext);

  // The paged box's window, for its caller to write the page into.
  kit::Handle PagedWindow() const { return boxes_[1].window; }
  kit::Handle BoxWindow(bool paged) const { return boxes_[paged ? 1 : 0].window; }

 private:
  struct Box {
    kit::Handle window = 0;
    int rows = 0;
    int width = 0;
    std::array<int, 4> number{};
    std::array<int, 4> column{};
    int count = 0;
    int sticky = 0;
    int previousFocus = -1;
    kit::Handle previousSelected = 0;
    bool captured = false;
    int helpContext = 0;
  };

  void DrawFocus(const Box& box, int focused);
  bool ShowHelp(Box& box);

  kit::Kit& kit_;
  Screen& screen_;
  Input& input_;
  StatusLine& status_;
  Tones& tones_;
  std::function<void(int)> help_;
  std::array<Box, 2> boxes_;
};

}  // namespace jov::ui
