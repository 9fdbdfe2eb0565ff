/*
 * Connects the help menu commands to the viewer. The handlers hold references, so `help` and
 * `windows` must outlive them.
 */
#include "help/help_commands.h"

namespace jov::help {

void RegisterHelpCommands(ui::CommandHandlers& handlers, HelpViewer& help, editor::WindowManager& windows) {
  // One handler serves three commands because the item's argument selects the topic.
  auto menuTopic = [&help](int16_t topic) -> int16_t {
    help.ShowHelpMenuTopic(topic);
    return 0;
  };
  handlers.Set(ui::Command::kHelpContents, menuTopic);
  handlers.Set(ui::Command::kHelpDictionary, menuTopic);
  handlers.Set(ui::Command::kHelpOnHelp, menuTopic);
  handlers.Set(ui::Command::kContextHelp, [&help, &windows](int16_t) -> int16_t {
    // Active() is asked at each call, so the window active at that moment is used.
    help.ContextHelp(windows.Active());
    return 0;
  });
  handlers.Set(ui::Command::kLastHelp, [&help](int16_t) -> int16_t {
    help.HelpHistory(HistoryStep::Back);
    return 0;
  });
  handlers.Set(ui::Command::kHelpWindow, [&help](int16_t) -> int16_t {
    help.ToggleHelpWindow();
    return 0;
  });
}

}  // namespace jov::help
