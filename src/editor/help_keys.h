#pragma once
// The keys the help system takes from the edit windows: F1 and its
// variants, Esc, the help window's links and browsing, the right mouse
// button. The help system installs itself in the window manager; the edit
// keys ask it first.

#include <cstdint>

namespace jov::editor {

struct ManagedWindow;

class HelpKeys {
 public:
  virtual ~HelpKeys() = default;
  // True when the key was a help key and has been handled.
  virtual bool HandleHelpKey(ManagedWindow& w, uint16_t key) = 0;
  // Help on the word at the cursor of `w` (after a right click moved it).
  virtual void ContextHelp(ManagedWindow& w) = 0;
};

}  // namespace jov::editor
