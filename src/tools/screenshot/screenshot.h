#pragma once
// A screen's cells to a PNG file, drawn with Unifont's glyphs.

#include <string>

#include "tools/screenshot/screen_cells.h"

namespace jov::screenshot {

// The .hex font the build found.
inline constexpr const char* kUnifontHex = JOV_UNIFONT_HEX;

bool SaveScreenshot(const ScreenCells& screen, const std::string& fontPath, const std::string& pngPath,
                    std::string& error);

}  // namespace jov::screenshot
