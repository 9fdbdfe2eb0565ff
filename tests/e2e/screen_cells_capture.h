#pragma once
// The cells of a session's emulated screen, for a screenshot.

#include "e2e/terminal_session.h"
#include "tools/screenshot/screen_cells.h"

namespace jov::e2e {

screenshot::ScreenCells CaptureCells(const TerminalSession& session);

}  // namespace jov::e2e
