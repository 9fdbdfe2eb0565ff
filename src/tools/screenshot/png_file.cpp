/*
 * Encodes the RGB bytes with libpng's simplified interface into a ".part" file, which is renamed
 * over the target or removed if a step fails.
 */
#include "tools/screenshot/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace jov::screenshot {

bool WritePng(const Picture& picture, const std::string& path, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  const std::string part = path + ".part";
  // The stride of 0 tells libpng that the rows are packed without padding, as Picture holds them.
  const bool written = png_image_write_to_file(&image, part.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
  if (!written) {
    error = "cannot write " + path + ": " + image.message;
    std::remove(part.c_str());
    return false;
  }
  if (std::rename(part.c_str(), path.c_str()) != 0) {
    // The text is built before the remove, which could change errno.
    error = "cannot write " + path + ": " + std::strerror(errno);
    std::remove(part.c_str());
    return false;
  }
  return true;
}

}  // namespace jov::screenshot
