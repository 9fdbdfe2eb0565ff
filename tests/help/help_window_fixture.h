#pragma once
// The help window on the editor's screen: help files built from source
// text in a program directory of their own, and the help viewer installed
// in the window manager.

#include <memory>
#include <string>

#include "editor/window_fixture.h"
#include "help/help_files.h"
#include "help/help_fixture.h"
#include "help/help_viewer.h"
#include "support/run_program.h"

namespace jov::help {

class HelpWindowFixture : public editor::WindowFixture {
 protected:
  HelpWindowFixture() { EXPECT_EQ(windows_.SetUp(), kOk); }

  // Writes the help files and starts the viewer over them.
  void UseHelp(const std::string& topics, const std::string& moreTopics = "") {
    dir_.Write("JOV1.HLP", hlpc::test::TopicFileOf(topics));
    if (!moreTopics.empty()) dir_.Write("MORE.HLP", hlpc::test::TopicFileOf(moreTopics));
    files_ = std::make_unique<HelpFiles>(platform::FileSystem({{3, dir_.Path()}}, dir_.Path()), messages_, "C:");
    ASSERT_EQ(files_->FindHelpFiles(), kOk);
    viewer_ = std::make_unique<HelpViewer>(*files_, windows_, ui_, settings_);
  }

  editor::ManagedWindow* HelpWindow() { return windows_.FindKind(editor::WindowKind::Help); }
  std::string HelpTitle() { return HelpWindow() != nullptr ? HelpWindow()->edit.lineAtEntry : std::string(); }
  editor::ViewState HelpView() { return editor::GetView(HelpWindow()->edit); }
  void Press(uint16_t key) {
    device_.Key(key);
    RunUntilIdle();
  }

  jov::test::TempDir dir_;
  std::unique_ptr<HelpFiles> files_;
  std::unique_ptr<HelpViewer> viewer_;
};

}  // namespace jov::help
