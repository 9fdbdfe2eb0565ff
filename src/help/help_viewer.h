#pragma once
// The help window: topics from the topic files shown in a window at the
// bottom of the editor's screen, their links, browsing, the history of
// the topics shown, and context help on the word at the cursor. It takes
// its keys from the edit windows (F1, Shift+F1, Ctrl+F1, Esc, Alt+PgUp,
// Alt+PgDn, Ctrl+PgUp, Ctrl+PgDn, and in the help window Tab, Shift+Tab
// and Enter) once installed in the window manager.
//
//   help::HelpViewer help(files, windows, ui, settings);  // installs itself
//   menu.BindCheckFlag(ui::CheckFlag::kHelpWindowOpen, help.OpenFlag());

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "editor/help_keys.h"
#include "editor/window_manager.h"
#include "help/help_files.h"
#include "help/help_page.h"
#include "help/topic_ring.h"
#include "ui/user_interface.h"

namespace jov::help {

enum class HistoryStep { PreviousTopic = 1, NextTopic = 2, Back = 3 };

class HelpViewer : public editor::HelpKeys {
 public:
  HelpViewer(const HelpFiles& files, editor::WindowManager& windows, ui::UserInterface& ui,
             SettingsTable& settings);
  ~HelpViewer() override;
  HelpViewer(const HelpViewer&) = delete;
  HelpViewer& operator=(const HelpViewer&) = delete;

  // Looks the name up in the topic files and shows the topic; in the help
  // window the names of the browse and back links step instead. A name of
  // frame characters only sounds the error tone; failures are reported.
  void ShowHelpTopic(std::string_view name);
  void ShowHelpAt(HelpLocation where);
  void HelpHistory(HistoryStep step);
  // The Help menu's topics: 0 "Contents", 1 "Vexon Command Dictionary",
  // 2 "Help on Help".
  void ShowHelpMenuTopic(int n);
  // The View menu's Help Window: closes it, or shows the last topic again.
  void ToggleHelpWindow();
  void CloseHelpWindow();
  // The cursor of the help window to the next link, or back to the one
  // before (Tab, Shift+Tab).
  void NextLink();
  void PreviousLink();

  // The check flag of the View menu's Help Window item.
  int16_t* OpenFlag() { return &open_; }
  std::optional<HelpLocation> Shown() const { return shown_; }

  // editor::HelpKeys
  bool HandleHelpKey(editor::ManagedWindow& w, uint16_t key) override;
  void ContextHelp(editor::ManagedWindow& w) override;

 private:
  editor::ManagedWindow* Window() { return windows_.FindKind(editor::WindowKind::Help); }
  void Show(HelpLocation where, const HelpTopic& topic);
  size_t TopicWidth() const;
  void ScrollHelpWindow(int direction);
  void RefreshFlag() { open_ = Window() != nullptr ? 1 : 0; }
  void Refuse();
  using LinkSearch = std::optional<TextCell> (*)(const std::vector<std::string>&, TextCell);
  void MoveToLink(LinkSearch search);

  const HelpFiles& files_;
  editor::WindowManager& windows_;
  ui::UserInterface& ui_;
  SettingsTable& settings_;
  TopicRing history_;
  std::optional<HelpLocation> shown_;
  uint32_t previous_ = 0;
  uint32_t next_ = 0;
  int16_t open_ = 0;
};

}  // namespace jov::help
