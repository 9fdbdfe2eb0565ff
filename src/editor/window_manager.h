#pragma once
// The editor's screen: a frame behind a stack of edit windows between the
// menu bar and the status line (at most two variable windows, one
// Immediate window after them, one Help window at the bottom), the active
// window, and the operations that open, close, resize and activate them.
// It owns the editor's shared state and the application being edited;
// everything else (screen, input, settings, conversions) is passed in.

#include <memory>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "editor/editor_state.h"
#include "editor/help_keys.h"
#include "editor/window_stack.h"
#include "model/application.h"
#include "ui/user_interface.h"

namespace jov::editor {

// An edit window with its place on the screen and its screen handles.
struct ManagedWindow {
  EditWindow edit;
  WindowPlace place;
  int16_t drawnTitleRow = 0;  // where the title was last drawn (0: nowhere)
  int mouseRegion = 0;
  int scrollBar = 0;
};

// Internal error numbers.
constexpr long kNoWindowToActivate = 2335;
constexpr long kNoRoomForCharBar = 2333;

constexpr const char* kEditStatusText = "Shift+F8=Save   Ctrl+F8=Exit   F1=Context-sensitive Help";
constexpr const char* kHelpStatusText = "Esc=Cancel Help   Tab=Next link   Enter,F1=Help on topic";

class WindowManager : private EditorLinks {
 public:
  WindowManager(ui::UserInterface& ui, SettingsTable& settings);
  ~WindowManager() override;
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // The frame and the first variable window showing a new application,
  // and the Immediate window when ShowImmedWin is on. -301 when memory is
  // short.
  [[nodiscard]] ErrorCode SetUp();

  EditorState& State() { return state_; }
  ui::UserInterface& Ui() { return ui_; }
  Application& CurrentApplication() { return *application_; }
  kit::Handle FrameWindow() const { return frame_; }
  ScreenArea Area() const;

  // --- the list, top to bottom
  size_t WindowCount() const { return windows_.size(); }
  ManagedWindow& WindowAt(size_t i) { return *windows_[i]; }
  ManagedWindow& Active() { return *active_; }
  size_t IndexOf(const ManagedWindow& w) const;
  ManagedWindow* FindKind(WindowKind kind);
  // The window whose text rows or title row hold the screen row.
  ManagedWindow* WindowAtRow(int row);
  bool IsSplit() const { return split_; }

  // --- windows
  ManagedWindow* CreateWindowAfter(size_t index, WindowKind kind, int height);
  void CloseWindow(ManagedWindow& w);
  [[nodiscard]] ErrorCode SetWindowHeight(ManagedWindow& w, int height);
  void ResizeWindow(ManagedWindow& w, int d);
  [[nodiscard]] ErrorCode LayOutWindows();
  void ActivateWindow(ManagedWindow& w);
  void DrawTitle(ManagedWindow& w);
  void DrawAllTitles();
  // Moves a title line to a screen row (the title drag); false when the
  // windows on either side would lose their last text row.
  bool MoveTitleTo(ManagedWindow& w, int row);

  // --- the commands
  // Commits the current line and makes `w` the active window with its
  // cursor's row as the current line (a click in another window).
  void Focus(ManagedWindow& w);
  void NextWindow();
  int SplitWindow();  // 0 done, 1 refused
  void UnsplitWindows();
  void ToggleSplit();
  void ToggleImmediateWindow();
  // The Help window at the bottom of the screen with `rows` text rows (at
  // most half of it), or the open one resized; active, titled with the
  // topic. None when there is no room.
  ManagedWindow* OpenHelpWindow(std::string_view topicTitle, int rows);
  void CloseHelpWindow();
  // The help system's keys, asked before the edit keys (none: no help).
  void SetHelpKeys(HelpKeys* keys) { helpKeys_ = keys; }
  HelpKeys* GetHelpKeys() const { return helpKeys_; }
  void StoreAllWindows();
  // The window side of New Application; false when it failed (the caller
  // ends the program: nothing can be shown).
  bool ResetForNewApplication();
  // The window side of Open Application: `application` replaces the
  // current one and its first variable (a new empty one when it has none)
  // is shown in the first window; false as for ResetForNewApplication.
  bool ShowApplication(std::unique_ptr<Application> application);
  // The screen has another number of rows: the frame and the window stack
  // follow (the last windows give or take the rows), without taking the
  // focus from a box that may be open.
  void FollowScreenRows();

  // Ins: Insert/Replace switches, and the cursor's shape with it.
  void ToggleTypingMode();
  // Row 1 for the character bar (on: the first window with two text rows
  // gives one, the windows above it move down; -300 with 2333 reported
  // when none has them) or back to the first window (off). Sets
  // ShowCharBar to what the screen now shows.
  [[nodiscard]] ErrorCode SetCharBarRow(bool on);

  // The scroll bar of the active window follows its cursor row.
  void UpdateScrollBar();

 private:
  // EditorLinks: what the text operations ask of the editor.
  void ClearSelection() override;
  void EnterLine(EditWindow& window, int16_t row) override;
  int16_t MarkLineChanged(EditWindow& window) override;
  [[nodiscard]] ErrorCode CommitIfDirty(EditWindow& window, int16_t row, bool fromEnter) override;
  void DrawTitle(EditWindow& window) override;
  void ShowCursorState(EditWindow& window) override;

  ManagedWindow* Owner(const EditWindow& window);
  std::vector<WindowPlace*> Places();
  [[nodiscard]] ErrorCode OpenTextWindow(ManagedWindow& w);
  // The text window on the window's rows, its view kept and clamped.
  void PlaceTextWindow(ManagedWindow& w);
  // The scroll bar (hidden) and the mouse region of a laid-out window.
  [[nodiscard]] ErrorCode AddScreenParts(ManagedWindow& w);
  void RemoveScreenParts(ManagedWindow& w);
  void RestoreFrameRow(int row);
  // The frame's mouse region over the rows the windows have.
  [[nodiscard]] ErrorCode PlaceFrameRegion();
  void CommitCurrentLine();
  // After a change of the active window: its cursor's row is the current line.
  void EnterActiveLine();
  size_t VariableWindowCount() const;

  ui::UserInterface& ui_;
  SettingsTable& settings_;
  EditorState state_;
  std::unique_ptr<Application> application_;
  std::vector<std::unique_ptr<ManagedWindow>> windows_;
  ManagedWindow* active_ = nullptr;
  kit::Handle frame_ = 0;
  int frameRegion_ = 0;
  bool split_ = false;
  HelpKeys* helpKeys_ = nullptr;
};

}  // namespace jov::editor
