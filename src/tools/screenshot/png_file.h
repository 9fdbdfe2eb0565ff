#pragma once
// A picture written as a PNG file.

#include <string>

#include "tools/screenshot/cell_renderer.h"

namespace jov::screenshot {

// Writes `picture` to `path` whole or not at all (a file beside it is
// renamed into place); false (and `error`) when it cannot.
bool WritePng(const Picture& picture, const std::string& path, std::string& error);

}  // namespace jov::screenshot
