// The screenshot renderer on jov's real screen: the picture is read back
// from its PNG and its cells compared with the emulated screen's.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/screen_cells_capture.h"
#include "e2e/terminal_session.h"
#include "tools/screenshot/cell_renderer.h"
#include "tools/screenshot/pc_palette.h"
#include "tools/screenshot/screenshot.h"
#include "tools/screenshot/unifont.h"

namespace jov::e2e {
namespace {

namespace fs = std::filesystem;
using screenshot::Rgb;

// A picture as packed RGB, three bytes a pixel, rows from the top without padding. In a picture
// 640 wide, pixel (8, 1) starts at byte (640 + 8) * 3 = 1944. At checks no bounds, so coordinates
// must lie inside the picture.
struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  Rgb At(int x, int y) const {
    const uint8_t* p = &rgb[static_cast<size_t>((y * width + x) * 3)];
    return Rgb{p[0], p[1], p[2]};
  }
};

// Reads with libpng's simplified interface: the first call fills in the size, the second converts
// the pixels. On false, `decoded` may be partly filled.
bool ReadPng(const fs::path& path, DecodedPng& decoded) {
  png_image image;
  // libpng wants the structure zeroed and its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  // Must be set before PNG_IMAGE_SIZE, which computes the buffer size from the format.
  image.format = PNG_FORMAT_RGB;
  decoded.width = static_cast<int>(image.width);
  decoded.height = static_cast<int>(image.height);
  decoded.rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr) != 0;
}

Rgb Colour(int index) {
  Rgb colour{};
  EXPECT_TRUE(screenshot::PcColour(index, colour)) << index;
  return colour;
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // "P" and at most seven digits keep the name within the eight characters of a DOS name, as the
    // settings path below spells it in that form.
    work_ = fs::path("/tmp") / ("P" + std::to_string(getpid() % 10000000));
    // An earlier process with the same number may have left its directory behind.
    fs::remove_all(work_);
    fs::create_directories(work_);
  }
  void TearDown() override { fs::remove_all(work_); }
  fs::path work_;
};

TEST_F(ScreenshotTest, JovsScreenIsDrawnCellByCellInItsColours) {
  fs::copy_file(fs::path(JOV_BIN_DIR) / "DEMO.APP", work_ / "DEMO.APP");
  TerminalSession session;
  SessionOptions options;
  options.directory = work_.string();
  options.environment["JOVDRIVES"] = "C=/";
  // With C: standing for the host's root, this names the work directory itself, so the test
  // doesn't depend on settings elsewhere.
  options.environment["JOVINI"] = "C:\\TMP\\" + work_.filename().string();
  std::string error;
  ASSERT_TRUE(session.Start(std::string(JOV_BIN_DIR) + "/jov", {"DEMO.APP"}, options, error)) << error;
  ASSERT_TRUE(session.WaitForText("DEMO.APP", 5000)) << session.ScreenText();
  // The application's name can appear before the rest of the screen is drawn; the capture needs
  // the finished screen.
  session.WaitForQuiet(200, 5000);
  const screenshot::ScreenCells cells = CaptureCells(session);
  const fs::path png = work_ / "main.png";
  ASSERT_TRUE(screenshot::SaveScreenshot(cells, screenshot::kUnifontHex, png, error)) << error;

  DecodedPng picture;
  ASSERT_TRUE(ReadPng(png, picture));
  EXPECT_EQ(picture.width, 80 * screenshot::kCellWidth);
  EXPECT_EQ(picture.height, 25 * screenshot::kCellHeight);
  // The menu bar is black on blue, the variable window's text area black
  // on light grey.
  const auto file = session.Find("File");
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(session.Background(*file), 4);
  const CellPosition inWindow{12, 40};
  EXPECT_EQ(session.Background(inWindow), 7);
  // A letter on the menu bar, a place inside the window and the last cell of the screen, where a
  // wrong offset would show.
  for (const CellPosition at : {*file, inWindow, CellPosition{24, 79}}) {
    const screenshot::ScreenCell& cell = cells.At(at.row, at.column);
    const int left = at.column * screenshot::kCellWidth;
    const int top = at.row * screenshot::kCellHeight;
    // Unifont leaves a glyph's top row empty: the background shows there.
    EXPECT_EQ(picture.At(left, top), Colour(cell.background < 0 ? 0 : cell.background)) << at.row << "," << at.column;
    // A glyph shows as at least one pixel in the foreground colour, a blank as none. This only
    // tells them apart where a cell's two colours differ.
    bool inked = false;
    for (int y = 0; y < screenshot::kCellHeight; ++y) {
      for (int x = 0; x < screenshot::kCellWidth; ++x) {
        // A negative colour stands for the terminal's default, taken as 7 for the foreground and 0
        // for the background above.
        inked = inked || picture.At(left + x, top + y) == Colour(cell.foreground < 0 ? 7 : cell.foreground);
      }
    }
    EXPECT_EQ(inked, cell.glyph != U' ') << at.row << "," << at.column;
  }
}

TEST_F(ScreenshotTest, BadInputIsRefusedWithoutAPicture) {
  const screenshot::ScreenCells blank{1, 1, {{U'A', 7, 1}}};
  struct Case {
    const char* name;
    std::string font;  // the .hex text ("" for a missing file)
    screenshot::ScreenCells screen;
    const char* message;
  };
  // The ":1:" in a message is the line of the font file. The last case has a well-formed glyph, so
  // that only colour 16, one past the highest index 15, can be refused.
  const std::vector<Case> cases = {
      {"missing font", "", blank, "cannot read the font"},
      {"not a glyph", "0041:00001818\n", blank, ":1: not a glyph"},
      {"no colon", "00410000000000000000000000000000000\n", blank, ":1: not a glyph"},
      {"colour beyond 16", "0041:0000000018242442427E424242420000\n", {1, 1, {{U'A', 16, 1}}},
       "not one of the 16 PC colours"},
  };
  for (const Case& c : cases) {
    const fs::path font = work_ / "font.hex";
    // Keeps the font of the previous case from being read in this one.
    fs::remove(font);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // renderer opens the file.
    if (!c.font.empty()) std::ofstream(font) << c.font;
    const fs::path png = work_ / "out.png";
    std::string error;
    EXPECT_FALSE(screenshot::SaveScreenshot(c.screen, font, png, error)) << c.name;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    EXPECT_FALSE(fs::exists(png)) << c.name;
    // The partly written file must not be left behind either.
    EXPECT_FALSE(fs::exists(png.string() + ".part")) << c.name;
  }
}

TEST_F(ScreenshotTest, WideGlyphsAreSqueezedAndMissingOnesShownAsTheReplacement) {
  screenshot::Font font;
  std::string error;
  // The second glyph has 14 * 4 + 4 + 4 = 64 digits, four to a row, which makes it 16 pixels wide.
  // Its row 14 is C000, the two leftmost pixels.
  std::ofstream(work_ / "font.hex") << "0041:0000000018242442427E424242420000\n"
                                    << "4E00:" << std::string(14 * 4, '0') << "C000" << std::string(4, '0') << "\n"
                                    << "FFFD:FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\n";
  ASSERT_TRUE(screenshot::LoadUnifont(work_ / "font.hex", {U'A', U'\u4E00', U'\uFFFD'}, font, error)) << error;
  // Cells are 8 pixels wide: the wide glyph fills x 0 to 7, the character absent from the font 8
  // to 15, and "A" 16 to 23.
  const screenshot::ScreenCells screen{1, 3, {{U'\u4E00', 15, 0}, {U'\u00B6', 15, 0}, {U'A', 15, 0}}};
  screenshot::Picture picture;
  ASSERT_TRUE(screenshot::RenderCells(screen, font, picture, error)) << error;
  // The red byte is enough, as the cells are white (15) on black (0).
  const auto lit = [&](int x, int y) { return picture.rgb[static_cast<size_t>((y * picture.width + x) * 3)] == 0xFF; };
  // The wide glyph's two leftmost pixels of row 14 become the cell's leftmost one.
  EXPECT_TRUE(lit(0, 14));
  // Source pixels 2 and 3 are clear, so the next pixel of the squeezed glyph stays dark.
  EXPECT_FALSE(lit(1, 14));
  // A character the font lacks is drawn as the replacement glyph: all lit.
  EXPECT_TRUE(lit(8, 0) && lit(15, 15));
  // "A": row 7's bits 01000010.
  EXPECT_TRUE(lit(17, 7) && lit(22, 7));
  EXPECT_FALSE(lit(16, 7) || lit(19, 7));
}

}  // namespace
}  // namespace jov::e2e
