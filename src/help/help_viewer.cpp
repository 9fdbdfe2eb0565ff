/*
 * Keeps the help window in step with the topic it shows. Keys arrive through HandleHelpKey and
 * turn into a name, a browse step or a step back; names go through FindTopic, known locations
 * through ReadTopicAt, and both end in Show, which fills the window. Only Show updates `shown_`,
 * `previous_`, `next_` and the history, and only once the window is filled, so a failed lookup
 * leaves the old topic in place for browsing.
 */
#include "help/help_viewer.h"

#include <string>
#include <vector>

#include "editor/view.h"
#include "editor/context_help_topic.h"
#include "help/help_format.h"
#include "help/help_names.h"
#include "help/help_page.h"
#include "platform/key_codes.h"
#include "status/messages.h"

namespace jov::help {

namespace {

constexpr int kHelpCommand = 35;  // " Help "
constexpr ErrorCode kFirstMenuTopic = -927;  // "Contents", then the Dictionary and Help on Help
constexpr int kContents = 0;
constexpr int kHelpOnHelp = 2;

// Reports raised meanwhile carry the Help command's title.
class HelpCommandScope {
 public:
  // The outer command is saved so that nested scopes, as when HelpHistory calls ShowHelpTopic,
  // unwind to the right one.
  explicit HelpCommandScope(Messages& messages) : messages_(messages), outer_(messages.CommandInProgress()) {
    messages_.SetCommandInProgress(kHelpCommand);
  }
  ~HelpCommandScope() { messages_.SetCommandInProgress(outer_); }
  HelpCommandScope(const HelpCommandScope&) = delete;
  HelpCommandScope& operator=(const HelpCommandScope&) = delete;

 private:
  Messages& messages_;
  int outer_;
};

// Takes `lineCount` rows, which leaves out the end mark's row, so row numbers match the topic's
// lines.
std::vector<std::string> RowsOf(const editor::EditWindow& w) {
  std::vector<std::string> rows;
  for (int r = 0; r < w.lineCount; ++r) rows.emplace_back(w.grid.Line(r).View());
  return rows;
}

// The names count down from -927: n = 2 reads message -929.
const char* MenuTopicName(int n) { return MessageTableText(static_cast<ErrorCode>(kFirstMenuTopic - n)); }

}  // namespace

HelpViewer::HelpViewer(const HelpFiles& files, editor::WindowManager& windows, ui::UserInterface& ui,
                       SettingsTable& settings)
    : files_(files), windows_(windows), ui_(ui), settings_(settings) {
  windows_.SetHelpKeys(this);
}

HelpViewer::~HelpViewer() {
  // Another handler may have been installed since; that one is left in place.
  if (windows_.GetHelpKeys() == this) windows_.SetHelpKeys(nullptr);
}

void HelpViewer::Refuse() { ui_.tones.SignalTone(ui::kErrorTone); }

size_t HelpViewer::TopicWidth() const {
  // The subtraction is done in int so that a line length below the indent gives 0 instead of a
  // huge size_t; a length of 80 gives 75.
  const int width = settings_.LineLength() - static_cast<int>(kTopicIndent);
  return width > 0 ? static_cast<size_t>(width) : 0;
}

void HelpViewer::ShowHelpTopic(std::string_view name) {
  HelpCommandScope scope(ui_.messages);
  name = name.substr(0, kMaxLookupName);
  if (IsFrameOnly(name)) return Refuse();
  // The button names act only while the help window is active; elsewhere the same words are looked
  // up as topics.
  if (editor::ManagedWindow* w = Window(); w != nullptr && &windows_.Active() == w) {
    switch (CommandLinkOf(name)) {
      case CommandLink::PreviousTopic: return HelpHistory(HistoryStep::PreviousTopic);
      case CommandLink::NextTopic: return HelpHistory(HistoryStep::NextTopic);
      case CommandLink::Back: return HelpHistory(HistoryStep::Back);
      case CommandLink::None: break;
    }
  }
  HelpLocation where;
  HelpTopic topic;
  if (ErrorCode e = files_.FindTopic(name, TopicWidth(), where, topic); e != kOk) return ui_.messages.Report(e);
  Show(where, topic);
}

void HelpViewer::ShowHelpAt(HelpLocation where) {
  HelpTopic topic;
  if (ErrorCode e = files_.ReadTopicAt(where, TopicWidth(), topic); e != kOk) return ui_.messages.Report(e);
  Show(where, topic);
}

void HelpViewer::Show(HelpLocation where, const HelpTopic& topic) {
  const int lines = static_cast<int>(topic.lines.size());
  editor::ManagedWindow* w = windows_.OpenHelpWindow(topic.title, lines + 1);
  RefreshFlag();
  if (w == nullptr) return;  // the window manager has reported why
  editor::EditWindow& e = w->edit;
  // The lines and the end mark's row below them.
  if (ErrorCode status = e.grid.Resize(lines + 1); status != kOk) {
    // A window that cannot hold the topic is closed, while `shown_` and the history keep their
    // former values.
    CloseHelpWindow();
    return ui_.messages.Report(status);
  }
  e.grid.ClearRows(0, lines + 1);
  e.lineCount = static_cast<int16_t>(lines);
  editor::SetViewClamped(e, 0, 0);
  editor::SetCursorClamped(e, 0, 0);
  FillHelpGrid(e.grid, topic);
  // The search starts after column 0, which loses nothing because topic text begins after the
  // indent. Without a link the cursor stays at the top left.
  if (const std::optional<TextCell> link = NextLinkAfter(RowsOf(e), {0, 0})) {
    editor::SetCursorClamped(e, link->row, link->column);
  }
  editor::ScrollToCursor(e);
  windows_.DrawTitle(*w);
  windows_.UpdateScrollBar();
  ui_.status.ShowCursorPosition(true);
  shown_ = where;
  previous_ = topic.previous;
  next_ = topic.next;
  // Runs for Back and for browsing too, since both come through ShowHelpAt.
  history_.Record(where);
}

void HelpViewer::HelpHistory(HistoryStep step) {
  HelpCommandScope scope(ui_.messages);
  const bool open = Window() != nullptr;
  if (step != HistoryStep::Back) {
    const uint32_t offset = step == HistoryStep::PreviousTopic ? previous_ : next_;
    // After the window closes `shown_` still holds the last topic, so `open` has to be tested as
    // well.
    if (!open || !shown_ || offset == 0) return Refuse();
    return ShowHelpAt({shown_->file, offset});
  }
  // With no topic to go back to, a closed window opens on Contents and an open one only sounds the
  // error tone.
  if (const std::optional<HelpLocation> back = history_.StepBack(open)) return ShowHelpAt(*back);
  if (open) return Refuse();
  ShowHelpTopic(MenuTopicName(kContents));
}

void HelpViewer::ShowHelpMenuTopic(int n) {
  ShowHelpTopic(MenuTopicName(n));
  // The focus moves even when the lookup failed, if a help window was already open.
  if (editor::ManagedWindow* w = Window()) windows_.Focus(*w);
}

void HelpViewer::ToggleHelpWindow() {
  if (Window() != nullptr) {
    CloseHelpWindow();
  } else {
    HelpHistory(HistoryStep::Back);
  }
  RefreshFlag();
}

void HelpViewer::CloseHelpWindow() {
  windows_.CloseHelpWindow();
  RefreshFlag();
}

void HelpViewer::MoveToLink(LinkSearch search) {
  editor::ManagedWindow* w = Window();
  if (w == nullptr) return;
  const editor::ViewState v = editor::GetView(w->edit);
  if (const std::optional<TextCell> link = search(RowsOf(w->edit), {v.cursorRow, v.cursorColumn})) {
    editor::SetCursorClamped(w->edit, link->row, link->column);
  }
}

void HelpViewer::NextLink() { MoveToLink(NextLinkAfter); }

void HelpViewer::PreviousLink() { MoveToLink(PreviousLinkBefore); }

void HelpViewer::ContextHelp(editor::ManagedWindow& w) {
  // No word sounds the error tone there.
  const std::optional<std::string> topic = editor::ContextHelpTopic(windows_.State(), w.edit);
  if (topic) ShowHelpTopic(*topic);
}

void HelpViewer::ScrollHelpWindow(int direction) {
  editor::ManagedWindow* w = Window();
  if (w == nullptr) return;
  editor::ScrollBy(w->edit, direction * editor::GetView(w->edit).height, false);
  // The paging keys also work from other windows, so the scroll bar is refreshed only when the
  // help window is the active one.
  if (w == &windows_.Active()) windows_.UpdateScrollBar();
}

bool HelpViewer::HandleHelpKey(editor::ManagedWindow& w, uint16_t key) {
  // A result of true means the key is used up. The first switch serves whichever edit window sent
  // the key, the second only the help window, so Enter and Tab elsewhere return false and stay
  // with the caller.
  const bool inHelp = w.edit.kind == editor::WindowKind::Help;
  switch (key) {
    case keys::kF1:
      ContextHelp(w);
      return true;
    case keys::kShiftF1:
      ShowHelpMenuTopic(kHelpOnHelp);
      return true;
    case keys::kCtrlF1:
      HelpHistory(HistoryStep::Back);
      return true;
    case keys::kAltPgUp:
      HelpHistory(HistoryStep::PreviousTopic);
      return true;
    case keys::kAltPgDn:
      HelpHistory(HistoryStep::NextTopic);
      return true;
    case keys::kCtrlPgUp:
      ScrollHelpWindow(-1);
      return true;
    case keys::kCtrlPgDn:
      ScrollHelpWindow(1);
      return true;
    case keys::kEsc:
      // Esc counts as handled even with no help window open.
      if (Window() != nullptr) CloseHelpWindow();
      return true;
    default:
      break;
  }
  if (!inHelp) return false;
  switch (key) {
    case keys::kEnter:
      ContextHelp(w);
      return true;
    case keys::kTab:
      NextLink();
      return true;
    case keys::kShiftTab:
      PreviousLink();
      return true;
    default:
      return false;
  }
}

}  // namespace jov::help
