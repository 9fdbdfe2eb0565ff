/*
 * Builds a table of commands from the program texts held in memory and looks them up by name. The
 * constructor parses the file of each entry once, and Find only reads the finished map. An entry
 * whose file is absent, unreadable or not a program is left out and clears ok_, while the others
 * still load.
 */
#include "sim/library.h"

#include <cstring>

#include "sim/charset.h"
#include "sim/parser.h"
#include "sim/xfu_files.h"

namespace jov::sim {
namespace {

struct Entry {
  const char* command;
  const char* file;
};

constexpr Entry kEntries[] = {
    {"xFigSd", "GTOSDIR"}, {"xFigSi", "GTOSIDIR"}, {"xFigGd", "GTOGDIR"}, {"xFigGi", "GTOGIDIR"},
    {"xFigP", "GTOPIDIR"}, {"xFipV", "PROTVARS"},  {"xFicD", "CLRDIRS"},  {"xFibP", "BACKUP"},
    {"xFibFp", "BACKUPWF"}, {"xFirP", "RESTORE"},
};

}  // namespace

CalcError ReadProgramFile(std::string_view text, Object& out) {
  TransferHeader h;
  // The header must be split off first, because it supplies both the translation code for decoding
  // the body and the fraction mark for parsing it.
  std::string_view body = SplitTransferHeader(text, h);
  ParseOptions opt;
  opt.fractionMark = h.fractionMark;
  return ParseOneObject(DecodeFromLine(body, h.transio), opt, out).error;
}

Jovxfer::Jovxfer() {
  for (const Entry& e : kEntries) {
    bool found = false;
    for (const XfuFile& f : XfuFiles()) {
      if (std::strcmp(f.name, e.file) != 0) continue;
      Object program;
      // Parsing alone is not enough: a file holding, say, a list reads without error but is no
      // command.
      if (ReadProgramFile(f.text, program) == CalcError::None && program.type == ObjType::Program) {
        commands_[e.command] = std::move(program);
        found = true;
      }
    }
    if (!found) ok_ = false;
  }
}

// The pointer leads into the map, which does not change after construction, so it holds as long as
// the library object does. An unknown name gives null.
const Object* Jovxfer::Find(const std::string& name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

}  // namespace jov::sim
