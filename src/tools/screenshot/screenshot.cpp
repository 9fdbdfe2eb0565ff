/*
 * Chains font load, drawing and PNG write; each step runs only if the one before it succeeded, so
 * `error` tells of the first failure.
 */
#include "tools/screenshot/screenshot.h"

#include "tools/screenshot/cell_renderer.h"
#include "tools/screenshot/png_file.h"
#include "tools/screenshot/unifont.h"

namespace jov::screenshot {

bool SaveScreenshot(const ScreenCells& screen, const std::string& fontPath, const std::string& pngPath,
                    std::string& error) {
  Font font;
  Picture picture;
  return LoadUnifont(fontPath, GlyphsOf(screen), font, error) && RenderCells(screen, font, picture, error) &&
         WritePng(picture, pngPath, error);
}

}  // namespace jov::screenshot
