/*
 * Reads the text of a context and runs it in a message box, page by page when it is longer than
 * one page. The box returns the button pressed, the loop turns that into a page number, and Pages
 * redraws the rows. The two callbacks wrap this for callers that pass only a context number.
 */
#include "help/short_help.h"

#include <algorithm>
#include <string>
#include <vector>

#include "help/help_format.h"
#include "status/messages.h"
#include "ui/message_box.h"

namespace jov::help {

namespace {

constexpr int kMenuContexts = 900;
constexpr int kPageTitleSlot = ui::slot::kSystemText;
constexpr int kTextColumn = 2;

// Holds references to ShowShortHelp's title and lines, so it must not outlive that call.
struct Pages {
  kit::Kit& kit;
  kit::Handle box;
  const std::string& title;
  const std::vector<std::string>& lines;  // with a blank line past the text
  int pageLines;
  int count;

  void Draw(int page) const {
    kit.CursorOn(box, false);
    if (count > 1) {
      const std::string heading = title + "(" + std::to_string(page + 1) + " of " + std::to_string(count) + ") ";
      kit.SetTitle(box, kPageTitleSlot, heading, kit::TitlePlace::Centre);
    }
    const size_t blank = lines.size() - 1;
    for (int i = 0; i < pageLines; ++i) {
      const size_t at = std::min(static_cast<size_t>(page * pageLines + i), blank);
      kit.WriteText(box, i + 1, kTextColumn, -1, lines[at]);
    }
  }
};

}  // namespace

void ShowShortHelp(const HelpFiles& files, ui::UserInterface& ui, int context) {
  ShortHelpText text;
  switch (files.ReadShortHelp(context, text)) {
    case HelpFiles::ShortHelp::Ok: break;
    case HelpFiles::ShortHelp::Missing: return ui.tones.SignalTone(ui::kErrorTone);
    case HelpFiles::ShortHelp::NoMemory: return ui.messages.Report(kAllocationFailed);
  }
  const std::string title = text.title.empty() ? std::string() : " " + text.title + " ";
  std::vector<std::string>& lines = text.lines;
  const int total = static_cast<int>(lines.size());
  // Added after `total` is taken, so the blank line does not count towards the pages.
  lines.emplace_back(kShortHelpWidth, ' ');
  // An empty text still gets one row.
  const int pageLines = std::clamp(total, 1, kShortHelpPageLines);
  const bool paged = total > kShortHelpPageLines;
  int status = ui.boxes.OpenMessageBox(title, "", ui::button::kOk, paged ? ui::button::kNextPage : 0,
                                       paged ? ui::button::kPreviousPage : 0, 0, 0, 0, pageLines);
  const Pages pages{ui.kit, ui.boxes.PagedWindow(), title, lines, pageLines,
                    paged ? (total + kShortHelpPageLines - 1) / kShortHelpPageLines : 1};
  int page = 0;
  int focus = ui::button::kOk;
  while (status == 0) {
    pages.Draw(page);
    const int choice = ui.boxes.RunMessageBox(focus, true);
    if (choice == ui::button::kPreviousPage) {
      page = std::max(page - 1, 0);
    } else if (choice == ui::button::kNextPage) {
      page = std::min(page + 1, pages.count - 1);
    } else {
      // Any other button ends the loop with status 0; a negative result is kept as the error to
      // report.
      status = std::min(choice, 0);
      break;
    }
    focus = choice;
  }
  ui.boxes.CloseMessageBox(true);
  if (status < 0) ui.messages.Report(static_cast<ErrorCode>(status));
}

// The callback keeps references, so `files` and `ui` must outlive it.
std::function<void(int)> ShortHelpCallback(const HelpFiles& files, ui::UserInterface& ui) {
  return [&files, &ui](int context) { ShowShortHelp(files, ui, context); };
}

// Menu context 12 becomes context 912; the same lifetimes apply.
std::function<void(int)> MenuShortHelp(const HelpFiles& files, ui::UserInterface& ui) {
  return [&files, &ui](int context) { ShowShortHelp(files, ui, kMenuContexts + context); };
}

}  // namespace jov::help
