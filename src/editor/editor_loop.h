#pragma once
// The editor's main loop: the events of every edit window and of the
// frame (title lines dragged with the mouse), one wait per idle round.
// Pastes from the terminal and the mouse wheel are handled here, before
// the key handler: pasted text is never taken as keys.

#include <functional>
#include <vector>

#include "editor/window_manager.h"
#include "ui/user_interface.h"

namespace jov::editor {

// Handles an event of the active window (the edit keys).
using EventHandler = std::function<void(WindowManager&, ManagedWindow&, const ui::InputEvent&)>;

class EditorLoop {
 public:
  EditorLoop(WindowManager& windows, ui::UserInterface& ui, EventHandler handler);

  // One round: waits for input only when no window has an event queued,
  // then handles one event; a round without one gives the status line its
  // time. Returns whether an event was handled.
  bool RunRound();
  // Rounds until `done` says so (the program ends through Exit).
  void Run(const std::function<bool()>& done);

  bool Dragging() const { return dragged_ != nullptr; }

  // A window outside the edit windows whose events go to `handler`: the
  // menu bar's row (a press there opens the menu), the character bar.
  void SetBar(kit::Handle bar, std::function<void(const ui::InputEvent&)> handler);

 private:
  bool AnyEventWaiting() const;
  void Dispatch(ManagedWindow& w, const ui::InputEvent& event);
  void HandleFrameEvent(const ui::InputEvent& event);
  void FollowDrag();

  WindowManager& windows_;
  ui::UserInterface& ui_;
  EventHandler handler_;
  ManagedWindow* dragged_ = nullptr;
  struct Bar {
    kit::Handle window;
    std::function<void(const ui::InputEvent&)> handler;
  };
  std::vector<Bar> bars_;
  int lastCursorRow_ = -1;
};

}  // namespace jov::editor
