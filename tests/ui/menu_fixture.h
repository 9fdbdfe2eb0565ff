#pragma once
// The menu bar over the headless user interface, as start-up builds it,
// with an editor window (a mouse region over the whole screen, the focus)
// that opens it, and handlers that note what they were called with.

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "status/messages.h"
#include "ui/menu_bar.h"
#include "ui_fixture.h"

namespace jov::ui {

class MenuFixture : public UiFixture {
 protected:
  static constexpr int kEditor = 50;

  struct Call {
    Command command;
    int16_t argument;
    int commandInProgress;
    bool operator==(const Call&) const = default;
  };

  MenuFixture() : menu_(ui_, settings_, handlers_) {
    EXPECT_GE(input_.AddMouseRegion(kEditor, 0, 0, 24, 79), 0);
    input_.SetFocusWindow(kEditor);
    for (int c = 0; c < kCommandCount; ++c) HandleWith(static_cast<Command>(c), 0);
  }

  void Build(std::span<const Menu> table = MenuTable(), uint32_t macros = 0) {
    ASSERT_GT(menu_.CreateMenuBar(table, screen_.StatusWindow(), [this](int c) { OnHelp(c); }, macros,
                                  slot::kSystemText, slot::kSystemSelect, slot::kShortCutKey,
                                  slot::kShortCutKeySelect, slot::kShadow),
              0);
  }
  // The command notes its call and returns `result`.
  void HandleWith(Command command, int16_t result) {
    handlers_.Set(command, [this, command, result](int16_t argument) {
      calls_.push_back({command, argument, messages_.CommandInProgress()});
      return result;
    });
  }
  // The editor reads the event that opens the menu and runs it.
  int Run() {
    InputEvent e;
    for (;;) {
      const int code = NextEvent(kEditor, &e);
      if (code == ev::kNoEvent) {
        ADD_FAILURE() << "nothing opened the menu";
        return 1;
      }
      if (code == ev::kAltDown || code == ev::kLeftDown) return menu_.RunMenu(e);
    }
  }
  // What the screen shows while help is asked for (F1 inside the menu).
  void OnHelp(int context) {
    helpContexts_.push_back(context);
    shownAtHelp_ = ScreenText();
    rowsAtHelp_.clear();
    for (int r = 0; r < screen_.ScreenRows(); ++r) rowsAtHelp_.push_back(device_.RowText(r));
    barAtHelp_.clear();
    for (int c = 0; c < 80; ++c) barAtHelp_.push_back(device_.AttrAt(0, c));
  }
  console::HeadlessDevice& Alt(uint16_t altKey) {
    return device_.Shift(console::kAlt).Key(altKey, console::kAlt).Shift(0);
  }
  // Attribute of a slot, as the screen shows it.
  uint8_t Attr(int s) const { return kit_.SlotAttr(s); }
  std::string StatusText() { return Row(screen_.ScreenRows() - 1); }

  CommandHandlers handlers_;
  MenuBar menu_;
  std::vector<Call> calls_;
  std::vector<int> helpContexts_;
  std::string shownAtHelp_;
  std::vector<std::string> rowsAtHelp_;
  std::vector<uint8_t> barAtHelp_;
};

}  // namespace jov::ui
