#pragma once
// The file dialogs over a real temporary tree (file_dialog_tree.h)
// through the platform file system, with its drive map as JOVDRIVES
// gives it.
//
// Every short help shown (of the dialog and of its message boxes) is
// recorded with the screen of that moment, so a script can press F1 to
// prove which box is up and what it shows.

#include <map>
#include <string>
#include <vector>

#include "model/paths.h"
#include "platform/dos_fs.h"
#include "platform/host_tree.h"
#include "ui/file_dialog.h"
#include "ui/file_dialog_tree.h"
#include "ui/ui_fixture.h"

namespace jov::ui {

class FileDialogFixture : public UiFixture {
 protected:
  // Where the centred 18 by 60 box puts its inside on the 25 by 80 screen.
  static constexpr int kBoxTop = 3;
  static constexpr int kBoxLeft = 10;

  FileDialogFixture() {
    testing::BuildFileDialogTree(tree_);
    std::string problem;
    auto drives = platform::FileSystem::ParseDriveMap(testing::FileDialogDrives(tree_), problem);
    EXPECT_TRUE(drives.has_value()) << problem;
    fs_ = std::make_unique<platform::FileSystem>(drives.value_or(std::map<int, std::string>{}),
                                                 tree_.Path("c/WORK"));
    paths_ = std::make_unique<PathState>(*fs_);
    paths_->FindDrives();
    editor_ = kit_.OpenWindow(20, 80, slot::kEditWinText);
    input_.SetFocusWindow(editor_);
    auto record = [this](int context) { helps_.push_back({context, ScreenText()}); };
    boxes_->SetHelp(record);
    context_ = std::make_unique<FileDialogContext>(FileDialogContext{ui_, *fs_, *paths_, record});
    messages_.SetScreenReporter(ui_.reports.Hook(messages_));
  }

  // A script of keys: plain characters, and {clear} (the whole field),
  // {enter}, {esc}, {tab}, {stab} (Shift+Tab), {down}, {end}, {f1}, {click:ROW:COLUMN} (a cell
  // inside the box).
  void Script(std::string_view script) {
    while (!script.empty()) {
      if (script[0] != '{') {
        device_.Key(static_cast<uint8_t>(script[0]));
        script.remove_prefix(1);
        continue;
      }
      const size_t close = script.find('}');
      const std::string token(script.substr(1, close - 1));
      script.remove_prefix(close + 1);
      if (token == "clear") {
        device_.Key(keys::kHome);
        for (int i = 0; i < 60; ++i) device_.Key(keys::kDel);
      } else if (token.rfind("click:", 0) == 0) {
        const size_t colon = token.find(':', 6);
        device_.Click(kBoxTop + std::stoi(token.substr(6, colon - 6)), kBoxLeft + std::stoi(token.substr(colon + 1)));
      } else {
        static const std::map<std::string, uint16_t> named = {
            {"enter", keys::kEnter}, {"esc", keys::kEsc}, {"tab", keys::kTab}, {"stab", keys::kShiftTab},
            {"down", keys::kDown},   {"end", keys::kEnd}, {"f1", keys::kF1}};
        ASSERT_TRUE(named.contains(token)) << token;
        device_.Key(named.at(token));
      }
    }
  }
  std::string Cwd() {
    std::string directory;
    EXPECT_EQ(fs_->GetCurrentDirectory(0, directory), platform::DosStatus::Ok);
    return directory;
  }
  std::vector<int> HelpContexts() const {
    std::vector<int> contexts;
    for (const auto& h : helps_) contexts.push_back(h.context);
    return contexts;
  }

  struct Help {
    int context;
    std::string screen;
  };

  platform::testing::HostTree tree_;
  std::unique_ptr<platform::FileSystem> fs_;
  std::unique_ptr<PathState> paths_;
  std::unique_ptr<FileDialogContext> context_;
  kit::Handle editor_ = 0;
  std::vector<Help> helps_;
};

}  // namespace jov::ui
