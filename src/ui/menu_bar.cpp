/*
 * Runs the menu as a modal loop: RunMenu takes the mouse and the focus, then hands each event to
 * BarEvent while pulldown_ is 0 and to PulldownEvent while a pull-down is open, until a step other
 * than Stay ends it. The handlers share title_ and item_, both counted from 1 with 0 for none, and
 * the drawing methods paint from them. When an item is chosen, mouse and focus go back first, then
 * Choose finds the command's handler and returns its result. RunMenu needs the window that a
 * successful CreateMenuBar leaves in bar_.
 */
#include "ui/menu_bar.h"

#include <algorithm>
#include <cctype>

#include "platform/key_codes.h"
#include "status/messages.h"

namespace jov::ui {

namespace {
constexpr int kFirstTitleColumn = 2;
constexpr int kPulldownTop = 2;  // inner top row of a pull-down
constexpr uint8_t kCheckMark = 7;
constexpr uint8_t kSeparatorChar = 0xC4;

// The letter a key stands for in a menu (Alt+letter read as the letter);
// 0 for none.
char MenuLetter(int code) {
  // std::toupper is defined only for unsigned char values and EOF, so the range test keeps larger
  // key codes and negative event codes away from it.
  if (code > 0 && code <= 0xFF) return static_cast<char>(std::toupper(code));
  return static_cast<char>(keys::LetterOfAltKey(static_cast<uint16_t>(code)));
}
}  // namespace

// Replaces what the command had before; an empty handler makes Find report none again. The command
// indexes the array directly, so it must be below kCount.
void CommandHandlers::Set(Command command, CommandHandler handler) {
  handlers_[static_cast<size_t>(command)] = std::move(handler);
}

// Returns null for kCount, which separators carry, and for a command whose slot is empty. The
// pointer leads into the array itself, so it must not outlive this object.
const CommandHandler* CommandHandlers::Find(Command command) const {
  if (command >= Command::kCount) return nullptr;
  const CommandHandler& h = handlers_[static_cast<size_t>(command)];
  return h ? &h : nullptr;
}

MenuBar::MenuBar(UserInterface& ui, SettingsTable& settings, const CommandHandlers& handlers)
    : ui_(ui), kit_(ui.kit), handlers_(handlers) {
  // These pointers lead straight into the settings records, so choosing the item changes the
  // setting itself, and the settings table must outlive the menu.
  flags_[static_cast<size_t>(CheckFlag::kShowCharBar)] = &settings.Record(SettingId::ShowCharBar).value;
  flags_[static_cast<size_t>(CheckFlag::kShowImmedWin)] = &settings.Record(SettingId::ShowImmedWin).value;
}

MenuBar::~MenuBar() {
  ClosePulldown();
  if (bar_ > 0) kit_.CloseWindow(bar_);
}

// Only the pointer is kept, so the value must live as long as the menu. While a flag is unbound or
// null, its item shows no check mark and Choose reports it as unavailable.
void MenuBar::BindCheckFlag(CheckFlag flag, int16_t* value) { flags_[static_cast<size_t>(flag)] = value; }

int MenuBar::CreateMenuBar(std::span<const Menu> table, kit::Handle statusWindow, std::function<void(int)> help,
                           uint32_t macroLetters, int normalSlot, int selectedSlot, int hotSlot, int hotSelectedSlot,
                           int shadowSlot) {
  // The span is a view, not a copy: the menu table must stay in place for as long as the menu bar
  // is used.
  table_ = table;
  status_ = statusWindow;
  help_ = std::move(help);
  macroLetters_ = macroLetters;
  normal_ = normalSlot;
  selected_ = selectedSlot;
  hot_ = hotSlot;
  hotSelected_ = hotSelectedSlot;
  shadow_ = shadowSlot;
  titles_.clear();
  int column = kFirstTitleColumn;
  for (const Menu& m : table_) {
    Title t{ParseHotText(m.title), column};
    const int length = static_cast<int>(t.hot.text.size());
    // Each title is painted with one blank on either side, hence the steps of length + 2: a
    // four-letter title at column 2 covers columns 1 to 6 and the next one starts at 8. A
    // right-end title ignores the running column and leaves the last screen column free.
    if (m.argument == kRightEnd) t.column = kit::kScreenColumns - 2 - length;
    column = t.column + length + 2;
    titles_.push_back(std::move(t));
  }
  // MarkDuplicates works on a plain list of hot texts, so the titles are copied out and only the
  // duplicate marks are copied back.
  std::vector<HotText> hot;
  for (const Title& t : titles_) hot.push_back(t.hot);
  MarkDuplicates(hot);
  for (size_t i = 0; i < titles_.size(); ++i) titles_[i].hot.duplicate = hot[i].duplicate;
  const kit::Handle h = kit_.OpenWindow(1, kit::kScreenColumns, normal_);
  if (h < 0) return h;
  bar_ = h;
  kit_.MoveWindow(bar_, 0, 0);
  for (const Title& t : titles_) kit_.WriteText(bar_, 0, t.column, -1, t.hot.text);
  DrawBar();
  kit_.ShowWindow(bar_, true);
  return bar_;
}

// Hot letters are painted only while no pull-down is open, because letters then pick items and not
// titles. Callers must therefore update pulldown_ before they redraw.
void MenuBar::DrawBar() {
  for (size_t i = 0; i < titles_.size(); ++i) {
    const Title& t = titles_[i];
    const bool selected = static_cast<int>(i) + 1 == title_;
    const int length = static_cast<int>(t.hot.text.size());
    kit_.PaintAttribute(bar_, 0, t.column - 1, selected ? selected_ : normal_, length + 2);
    if (pulldown_ == 0 && t.hot.hotIndex >= 0) {
      kit_.PaintAttribute(bar_, 0, t.column + t.hot.hotIndex, selected ? hotSelected_ : hot_, 1);
    }
  }
  if (title_ > 0) ShowHint(table_[static_cast<size_t>(title_ - 1)].hint);
}

void MenuBar::ShowHint(std::string_view hint) {
  ui_.status.SetStatusText(std::string(hint).c_str(), kStatusMessage);
}

// Returns the title's number from 1, or 0 for none. The blank on either side counts as part of the
// title, the same cells that DrawBar highlights.
int MenuBar::TitleAt(int row, int column) const {
  if (row != 0) return 0;
  for (size_t i = 0; i < titles_.size(); ++i) {
    const Title& t = titles_[i];
    if (column >= t.column - 1 && column <= t.column + static_cast<int>(t.hot.text.size())) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

int16_t* MenuBar::FlagOf(const MenuItem& item) const {
  return item.flag == CheckFlag::kNone ? nullptr : flags_[static_cast<size_t>(item.flag)];
}

// Opens the pull-down of title_, which must be at least 1, in place of the one now open. If the
// window cannot be opened, the kit's negative code comes back and pulldown_ stays 0, so the bar is
// again the active level.
int MenuBar::OpenPulldown(int item) {
  ClosePulldown();
  const Menu& menu = table_[static_cast<size_t>(title_ - 1)];
  items_.clear();
  int longest = 0;
  for (const MenuItem& it : menu.items) {
    if (it.text.empty()) break;
    items_.push_back(ParseHotText(it.text));
    longest = std::max(longest, static_cast<int>(items_.back().text.size()));
  }
  MarkDuplicates(items_);
  const int rows = static_cast<int>(items_.size());
  width_ = longest + 2;
  // Long pull-downs move left to stay on the screen: with a longest text of 30 the start is at
  // most column 47, so the text ends at 76 and its right blank falls on 77.
  left_ = std::min(titles_[static_cast<size_t>(title_ - 1)].column, 77 - longest);
  const kit::Handle h = kit_.OpenWindow(rows, width_, normal_);
  if (h < 0) return h;
  pulldown_ = h;
  kit_.SetFrame(h, normal_, kit::kSingleFrame);
  kit_.SetShadow(h, shadow_);
  kit_.MoveWindow(h, kPulldownTop, left_ - 1);
  for (int r = 0; r < rows; ++r) {
    const MenuItem& it = menu.items[static_cast<size_t>(r)];
    // A text without a hot letter is a separator. It still takes up a row, so row r on the screen,
    // items_[r] and menu.items[r] stay in step.
    if (items_[static_cast<size_t>(r)].hotIndex < 0) {
      for (int c = 0; c < width_; ++c) kit_.PutChar(h, r, c, -1, kSeparatorChar);
      continue;
    }
    kit_.WriteText(h, r, 1, -1, items_[static_cast<size_t>(r)].text);
    const int16_t* flag = FlagOf(it);
    if (flag != nullptr && *flag != 0) kit_.PutChar(h, r, 0, -1, kCheckMark);
  }
  // Must follow ClosePulldown, which sets item_ to 0.
  item_ = item;
  kit_.ShowWindow(h, true);
  DrawBar();
  DrawItems();
  return 0;
}

// Also clears item_, so a caller that still needs the chosen item must read it first.
void MenuBar::ClosePulldown() {
  if (pulldown_ == 0) return;
  kit_.CloseWindow(pulldown_);
  pulldown_ = 0;
  item_ = 0;
}

void MenuBar::DrawItems() {
  for (size_t i = 0; i < items_.size(); ++i) {
    const HotText& t = items_[i];
    if (t.hotIndex < 0) continue;
    const int r = static_cast<int>(i);
    const bool selected = r + 1 == item_;
    kit_.PaintAttribute(pulldown_, r, 0, selected ? selected_ : normal_, width_);
    kit_.PaintAttribute(pulldown_, r, 1 + t.hotIndex, selected ? hotSelected_ : hot_, 1);
  }
  if (item_ > 0) {
    ShowHint(table_[static_cast<size_t>(title_ - 1)].items[static_cast<size_t>(item_ - 1)].hint);
  } else {
    ShowHint(table_[static_cast<size_t>(title_ - 1)].hint);
  }
}

void MenuBar::SelectTitle(int title) {
  title_ = title;
  DrawBar();
}

int MenuBar::FirstItem() const { return MoveItem(0, 1); }

// Steps with wrap-around and passes over separators. From 0 a step of 1 gives item 1, and from 1 a
// step of -1 gives the last item. At most n tries are made, so a menu without a selectable item
// ends with 0 and does not loop.
int MenuBar::MoveItem(int from, int step) const {
  const int n = static_cast<int>(items_.size());
  int i = from;
  for (int tries = 0; tries < n; ++tries) {
    i = ((i - 1 + step) % n + n) % n + 1;
    if (items_[static_cast<size_t>(i - 1)].hotIndex >= 0) return i;
  }
  return 0;
}

// Sets the selection from the stored pointer position. Another title opens its pull-down, the
// title already open clears the item, and a separator or any place outside sets overNothing_,
// which a release reads as leaving the menu.
void MenuBar::TrackPointer() {
  overNothing_ = false;
  const int t = TitleAt(pointerRow_, pointerColumn_);
  if (t != 0) {
    if (t != title_) {
      title_ = t;
      failure_ = OpenPulldown(0);
      return;
    }
    item_ = 0;
  } else {
    const int r = pointerRow_ - kPulldownTop;
    // The window is width_ columns wide from left_ - 1: with left_ 10 and width_ 32 it covers
    // columns 9 to 40.
    const bool inside = r >= 0 && r < static_cast<int>(items_.size()) && pointerColumn_ >= left_ - 1 &&
                        pointerColumn_ <= left_ + width_ - 2;
    if (inside && items_[static_cast<size_t>(r)].hotIndex >= 0) {
      item_ = r + 1;
    } else {
      item_ = 0;
      overNothing_ = true;
    }
  }
  DrawItems();
}

MenuBar::Step MenuBar::BarLetter(int code, const InputEvent& e) {
  const char letter = MenuLetter(code);
  const bool alt = (e.shift & keys::kAlt) != 0 || keys::LetterOfAltKey(static_cast<uint16_t>(code)) != 0;
  const bool macro = letter >= 'A' && letter <= 'Z' && (macroLetters_ >> (letter - 'A') & 1) != 0;
  std::vector<HotText> hot;
  for (const Title& t : titles_) hot.push_back(t.hot);
  // Adding the size keeps the start index from going negative when no title is selected: with 8
  // titles and title_ 0 it is 7.
  const int found = letter != 0 ? NextWithLetter(hot, title_ - 1 + static_cast<int>(hot.size()), letter) : -1;
  if (alt && firstPass_ && (macro || found < 0)) {
    // Alt still held from the press that opened the menu: the key is the
    // editor's (a macro, or a shortcut such as Alt+F2).
    ui_.input.PostEvent(0, ev::kKey, code, 0, 0, e.shift);
    return Step::Leave;
  }
  firstPass_ = false;
  if (found < 0) {
    ui_.tones.SignalTone(kErrorTone);
    return Step::Stay;
  }
  title_ = found + 1;
  // When several titles share the letter, it only moves the selection and Enter opens the menu.
  if (titles_[static_cast<size_t>(found)].hot.duplicate) {
    DrawBar();
    return Step::Stay;
  }
  failure_ = OpenPulldown(0);
  if (failure_ != 0) return Step::Leave;
  item_ = FirstItem();
  DrawItems();
  return Step::Stay;
}

MenuBar::Step MenuBar::BarEvent(int code, const InputEvent& e) {
  const int titles = static_cast<int>(titles_.size());
  switch (code) {
    case ev::kAltDown:
      altDown_ = true;
      return Step::Stay;
    case ev::kAltUp:
      // altDown_ is set only by a press made inside the menu, so a second Alt tap leaves, while
      // the release of the Alt that opened the menu selects a title.
      if (altDown_) return Step::Leave;
      firstPass_ = false;
      SelectTitle(title_ == 0 ? 1 : title_);
      return Step::Stay;
    case ev::kLeftDown:
      // A press below the bar leaves the menu. On the bar only the position is stored here, and
      // RunMenu opens the pull-down on its next pass.
      if (e.param1 != 0) return Step::Leave;
      tracking_ = true;
      pointerRow_ = e.param1;
      pointerColumn_ = e.param2;
      return Step::Stay;
    case ev::kMouseMove:
      pointerRow_ = e.param1;
      pointerColumn_ = e.param2;
      return Step::Stay;
    case ev::kLeftUp:
      // Released on the bar away from every title.
      return tracking_ ? Step::Leave : Step::Stay;
    case ev::kShiftChange:
    case ev::kMouseEnter:
    case ev::kMouseLeave:
    case ev::kRightDown:
    case ev::kRightUp:
      return Step::Stay;
    default:
      break;
  }
  if (code < 0) return Step::Stay;
  if (code == keys::kEsc) return Step::Leave;
  if (code == keys::kF1) {
    firstPass_ = false;
    SelectTitle(title_ == 0 ? 1 : title_);
    // Help gets 100 times the title number, so the third title passes 300. The redraw afterwards
    // puts the title's hint back in the status line.
    if (help_) help_(100 * title_);
    DrawBar();
    return Step::Stay;
  }
  if (code == keys::kLeft || code == keys::kRight) {
    firstPass_ = false;
    const int step = code == keys::kRight ? 1 : -1;
    // With nothing selected, Right takes the first title and Left the last. Otherwise the
    // selection wraps: with 8 titles, Left from 1 gives (0 - 1 + 8) % 8 + 1 = 8.
    SelectTitle(title_ == 0 ? (step > 0 ? 1 : titles) : (title_ - 1 + step + titles) % titles + 1);
    return Step::Stay;
  }
  if (code == keys::kEnter || code == keys::kDown) {
    firstPass_ = false;
    if (title_ == 0) title_ = 1;
    failure_ = OpenPulldown(0);
    if (failure_ != 0) return Step::Leave;
    item_ = FirstItem();
    DrawItems();
    return Step::Stay;
  }
  return BarLetter(code, e);
}

MenuBar::Step MenuBar::PulldownLetter(int code) {
  const char letter = MenuLetter(code);
  const int found = letter != 0 ? NextWithLetter(items_, item_ - 1 + static_cast<int>(items_.size()), letter) : -1;
  if (found < 0) {
    ui_.tones.SignalTone(kErrorTone);
    return Step::Stay;
  }
  // Set before returning Choose, since Choose takes the item from item_. A letter shared by
  // several items only moves the selection.
  item_ = found + 1;
  if (!items_[static_cast<size_t>(found)].duplicate) return Step::Choose;
  DrawItems();
  return Step::Stay;
}

MenuBar::Step MenuBar::PulldownEvent(int code, const InputEvent& e) {
  const int titles = static_cast<int>(titles_.size());
  switch (code) {
    case ev::kAltDown:
      altDown_ = true;
      return Step::Stay;
    case ev::kAltUp:
      if (!altDown_) return Step::Stay;  // the release of the Alt that opened the menu
      // An Alt tap goes up one level, back to the bar with its title still selected; another tap
      // there leaves the menu.
      altDown_ = false;
      ClosePulldown();
      DrawBar();
      return Step::Stay;
    case ev::kLeftDown:
    case ev::kMouseMove:
      if (code == ev::kLeftDown) tracking_ = true;
      // Movement without a held button is ignored, so the pointer does not disturb a selection
      // made with the keys.
      if (!tracking_) return Step::Stay;
      pointerRow_ = e.param1;
      pointerColumn_ = e.param2;
      TrackPointer();
      return failure_ != 0 ? Step::Leave : Step::Stay;
    case ev::kLeftUp:
      if (!tracking_) return Step::Stay;
      pointerRow_ = e.param1;
      pointerColumn_ = e.param2;
      TrackPointer();
      // If the pull-down stays open, a tracking_ left true would make RunMenu produce another
      // release on its next pass.
      tracking_ = false;
      if (failure_ != 0) return Step::Leave;
      if (item_ > 0) return Step::Choose;
      if (overNothing_) return Step::Leave;
      item_ = FirstItem();  // over its own title: the pull-down stays open
      DrawItems();
      return Step::Stay;
    default:
      break;
  }
  if (code < 0) return Step::Stay;
  if (code == keys::kEsc) return Step::Leave;
  if (code == keys::kUp || code == keys::kDown) {
    // Up with no item selected starts from 1, so that it wraps to the last item; starting from 0
    // would land one row short of it.
    item_ = MoveItem(item_ == 0 && code == keys::kUp ? 1 : item_, code == keys::kDown ? 1 : -1);
    DrawItems();
    return Step::Stay;
  }
  if (code == keys::kEnter) return item_ > 0 ? Step::Choose : Step::Stay;
  if (code == keys::kLeft || code == keys::kRight) {
    title_ = (title_ - 1 + (code == keys::kRight ? 1 : -1) + titles) % titles + 1;
    failure_ = OpenPulldown(0);
    if (failure_ != 0) return Step::Leave;
    item_ = FirstItem();
    DrawItems();
    return Step::Stay;
  }
  if (code == keys::kF1) {
    if (help_) help_(100 * title_ + item_);
    DrawItems();
    return Step::Stay;
  }
  return PulldownLetter(code);
}

int MenuBar::RunMenu(const InputEvent& opening) {
  if (bar_ <= 0) return kit::kBadHandle;
  // Comes before anything is changed, so a failed capture can return at once with nothing to undo.
  if (ui_.input.CaptureMouse(bar_) != 0) return kit::kOutOfMemory;
  const int previousFocus = ui_.input.SetFocusWindow(bar_);
  title_ = 0;
  item_ = 0;
  tracking_ = false;
  overNothing_ = false;
  altDown_ = false;
  failure_ = 0;
  firstPass_ = true;
  ui_.messages.SetCommandInProgress(0);
  if (opening.code == ev::kLeftDown) {
    tracking_ = true;
    pointerRow_ = opening.param1;
    pointerColumn_ = opening.param2;
  } else if (opening.code != ev::kAltDown) {
    // Stands in for the release of an Alt tap: BarEvent finds altDown_ false and selects the first
    // title.
    ui_.input.PostEvent(bar_, ev::kAltUp, 0, 0, 0, 0);
  }
  Step step = Step::Stay;
  while (step == Step::Stay) {
    if (tracking_ && pulldown_ == 0) {
      const int t = TitleAt(pointerRow_, pointerColumn_);
      if (t != 0) {
        title_ = t;
        failure_ = OpenPulldown(0);
        // step is still Stay here, so the result below is the failure code and no command runs.
        if (failure_ != 0) break;
      }
    }
    if (tracking_ && !(kit_.MouseButtons() & keys::kLeftButton)) {
      // The button came up before the capture was made (its release went
      // to the window below): the release happened where the pointer is.
      const InputEvent up{static_cast<int16_t>(bar_), ev::kLeftUp, static_cast<int16_t>(kit_.PointerRow()),
                          static_cast<int16_t>(kit_.PointerColumn()), kCaptureRegion, 0, {}};
      step = pulldown_ != 0 ? PulldownEvent(ev::kLeftUp, up) : BarEvent(ev::kLeftUp, up);
      if (step != Step::Stay) break;
    }
    InputEvent e;
    const int code = ui_.input.GetEvent(bar_, &e);
    if (code == ev::kNoEvent) {
      ui_.status.CheckStatusTimeout();
      continue;
    }
    // A key between an Alt press and its release makes it no Alt tap.
    if (code >= 0) altDown_ = false;
    step = pulldown_ != 0 ? PulldownEvent(code, e) : BarEvent(code, e);
  }
  // Focus and mouse are given back before the command runs, so a dialog it opens does not work
  // under the menu's capture. Leave comes after Choose because Choose still needs title_ and
  // item_.
  ui_.input.SetFocusWindow(previousFocus);
  ui_.input.ReleaseMouse();
  const int result = step == Step::Choose ? Choose() : failure_;
  Leave();
  return result;
}

int MenuBar::Choose() {
  // The item is taken from the table before ClosePulldown clears item_; the reference stays good
  // because it points into the table, not into items_.
  const Menu& menu = table_[static_cast<size_t>(title_ - 1)];
  const MenuItem& item = menu.items[static_cast<size_t>(item_ - 1)];
  ClosePulldown();
  ui_.status.SetStatusText("", kStatusMessage);
  const CommandHandler* handler = handlers_.Find(item.command);
  int16_t* flag = FlagOf(item);
  if (handler == nullptr || (item.flag != CheckFlag::kNone && flag == nullptr)) {
    // Said plainly rather than doing nothing: the command is not built in.
    const std::string name = CommandName(item.text);
    (void)ui_.boxes.ShowMessage(" " + name + " ", kCommandUnavailable, 0);  // a notice: any answer will do
    return 0;
  }
  // The flag is flipped before the handler runs, so a kPassFlag item hands over the new state: a
  // flag of 0 becomes 1 and the handler gets 1. Other items get the table's argument even if they
  // have a flag.
  if (flag != nullptr) *flag = *flag == 0 ? 1 : 0;
  const int16_t argument = item.argument == kPassFlag && flag != nullptr ? *flag : item.argument;
  ui_.messages.SetCommandInProgress(item.commandTitle);
  const int16_t result = (*handler)(argument);
  // A failure keeps its title until the caller has reported it.
  if (result >= 0) ui_.messages.SetCommandInProgress(0);
  return result;
}

void MenuBar::Leave() {
  ClosePulldown();
  title_ = 0;
  item_ = 0;
  tracking_ = false;
  // What the chosen command said stays for its time.
  if (!ui_.status.TimedMessageShown()) ui_.status.SetStatusText("", kStatusMessage);
  DrawBar();
}

}  // namespace jov::ui
