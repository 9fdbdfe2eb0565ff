#pragma once
// The utility files shipped in data/xfu, built into the program so that the
// library JOVXFER runs exactly what Jovix sends.

#include <span>

namespace jov::sim {

struct XfuFile {
  const char* name;  // DOS file name without its extension: "GTOSDIR"
  const char* text;  // the whole file
};

std::span<const XfuFile> XfuFiles();

}  // namespace jov::sim
