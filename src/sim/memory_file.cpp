/*
 * Saves a calculator's memory as text and restores it. The writer puts out five header lines and
 * then the home directory in the readable layout, and encodes the whole. The reader takes the same
 * lines in the same fixed order, so a change to a key or to the order must be made on both sides.
 * It gathers everything in local variables and touches the calculator only after the last check
 * has passed.
 */
#include "sim/memory_file.h"

#include <cstdio>
#include <cstdlib>

#include "sim/charset.h"
#include "sim/display.h"
#include "sim/parser.h"

namespace jov::sim {
namespace {

// Written and compared as a whole line, so changing it makes files saved earlier unreadable.
constexpr std::string_view kFirstLine = "VEXSIM MEMORY 1";

std::string Hex16(uint64_t v) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(v));
  return buf;
}

// The next line (without its line end), or false at the end of the text.
bool NextLine(std::string_view& text, std::string_view& line) {
  if (text.empty()) return false;
  size_t eol = text.find('\n');
  // Without a line end, eol is npos and substr takes all that is left, so a last line lacking its
  // LF still counts.
  line = text.substr(0, eol);
  text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
  // Files with CR LF line ends are accepted too.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

bool ParseHex16(std::string_view s, uint64_t& v) {
  if (s.size() != 16) return false;
  v = 0;
  for (char c : s) {
    // Only upper-case digits are taken, as Hex16 writes them; a lower-case one gives -1 and fails.
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    // Each digit shifts the earlier ones up by 4 bits: 1F gives 1, then 16 + 15 = 31. Exactly 16
    // digits fill the 64 bits, so none is lost.
    v = v << 4 | static_cast<uint64_t>(d);
  }
  return true;
}

bool Field(std::string_view& text, std::string_view key, std::string_view& value) {
  std::string_view line;
  // The line is consumed even when the key does not match, so a caller cannot try another key
  // after a failure. The value is a view into the caller's text, not a copy.
  if (!NextLine(text, line) || line.substr(0, key.size()) != key) return false;
  value = line.substr(key.size());
  return true;
}

}  // namespace

std::string WriteMemoryFile(Calculator& c) {
  std::string out(kFirstLine);
  out += "\nTRANSIO " + std::to_string(c.transio);
  out += "\nSYSTEM FLAGS " + Hex16(c.SystemFlags());
  out += "\nUSER FLAGS " + Hex16(c.UserFlags());
  out += "\nPATH { HOME";
  for (const std::string& n : c.Path()) out += " " + n;
  out += " }\n";
  DisplayOptions opt;  // "." and decimal integers, whatever the flags say
  out += LayoutObject(Object::Dir(c.HomePtr()), opt);
  // The encoding covers the header as well, which is why the reader decodes the path and the body
  // before parsing them.
  return EncodeForLine(out, 3);
}

bool ReadMemoryFile(std::string_view text, Calculator& c, std::string& error) {
  std::string_view line;
  std::string_view value;
  if (!NextLine(text, line) || line != kFirstLine) {
    error = "not a vexsim memory file";
    return false;
  }
  // The size is tested first, so value[0] is read only when it exists.
  if (!Field(text, "TRANSIO ", value) || value.size() != 1 || value[0] < '0' || value[0] > '3') {
    error = "line 2: TRANSIO 0 to 3 expected";
    return false;
  }
  int transio = value[0] - '0';
  uint64_t sys = 0;
  uint64_t user = 0;
  if (!Field(text, "SYSTEM FLAGS ", value) || !ParseHex16(value, sys)) {
    error = "line 3: SYSTEM FLAGS and 16 hexadecimal digits expected";
    return false;
  }
  if (!Field(text, "USER FLAGS ", value) || !ParseHex16(value, user)) {
    error = "line 4: USER FLAGS and 16 hexadecimal digits expected";
    return false;
  }
  std::string_view pathText;
  if (!Field(text, "PATH ", pathText)) {
    error = "line 5: PATH expected";
    return false;
  }
  ParseOptions opt;
  Object path;
  // The order of the tests matters: the items are looked at only once the object is known to be a
  // list that is not empty. HOME reads as a command, not as a name.
  if (ParseOneObject(DecodeFromLine(pathText, 3), opt, path).error != CalcError::None ||
      path.type != ObjType::List || path.Items().empty() ||
      path.Items()[0].type != ObjType::Command || path.Items()[0].text != "HOME") {
    error = "line 5: PATH { HOME ... } expected";
    return false;
  }
  std::string body = DecodeFromLine(text, 3);
  Object home;
  ParseResult r = ParseOneObject(body, opt, home);
  if (r.error != CalcError::None || home.type != ObjType::Directory) {
    error = "the memory after line 5 is not one directory: " +
            EncodeForLine(SyntaxErrorMessage(body, r.errorOffset), 3, true);
    return false;
  }
  std::vector<std::string> names;
  // Starts at 1 to skip HOME, so a path of HOME alone leaves names empty.
  for (size_t i = 1; i < path.Items().size(); ++i) {
    if (path.Items()[i].type != ObjType::Name) {
      error = "line 5: PATH holds something other than names";
      return false;
    }
    names.push_back(path.Items()[i].text);
  }
  // The path is followed in the newly read tree, not in the calculator's present one. For { HOME
  // GAMES }, d moves from home to GAMES, and a missing name or one that is no directory ends the
  // read.
  const Directory* d = home.dir.get();
  for (const std::string& n : names) {
    const Object* v = d->Find(n);
    if (!v || v->type != ObjType::Directory) {
      error = "line 5: PATH names a directory that is not in memory";
      return false;
    }
    d = v->dir.get();
  }
  // The checks are done, so the changes start here. The reset comes first so that it cannot undo
  // what follows, and the new home must be in place before SetPath looks for the path's
  // directories in it.
  c.ResetMemory();
  c.ReplaceHome(home.dir);
  (void)c.SetPath(names);  // every directory of the path was found above
  c.transio = transio;
  c.SystemFlags() = sys;
  c.UserFlags() = user;
  return true;
}

}  // namespace jov::sim
