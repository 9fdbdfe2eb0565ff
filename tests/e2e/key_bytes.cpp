/*
 * Turns key names into the escape sequences and control bytes a terminal program reads as input. A
 * list of names is split at blanks and each word goes through the single-key conversion, which
 * strips modifier prefixes, looks the rest up in a table of function and cursor keys, and then
 * tries the named plain keys and single characters. An empty result means an unknown name, and the
 * list conversion relies on that to stop.
 */
#include "e2e/key_bytes.h"

#include <array>
#include <sstream>

namespace jov::e2e {

namespace {

struct Named {
  std::string_view name;
  // Selects the form of the sequence: F5 becomes ESC [ 15 ~, while Up, with 0 here, ends in its
  // own letter.
  int number;  // CSI number ~, or 0 for a final letter
  char final;
};
constexpr std::array<Named, 22> kKeys = {{
    {"F1", 0, 'P'},    {"F2", 0, 'Q'},    {"F3", 0, 'R'},    {"F4", 0, 'S'},
    {"F5", 15, '~'},   {"F6", 17, '~'},   {"F7", 18, '~'},   {"F8", 19, '~'},
    {"F9", 20, '~'},   {"F10", 21, '~'},  {"F11", 23, '~'},  {"F12", 24, '~'},
    {"Up", 0, 'A'},    {"Down", 0, 'B'},  {"Right", 0, 'C'}, {"Left", 0, 'D'},
    {"Home", 0, 'H'},  {"End", 0, 'F'},   {"PgUp", 5, '~'},  {"PgDn", 6, '~'},
    {"Ins", 2, '~'},   {"Del", 3, '~'},
}};

}  // namespace

std::string XtermKey(std::string_view name) {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  for (;;) {
    // The size test wants at least one character after the prefix, so a bare "Shift+" stays whole
    // and ends as an unknown name.
    if (name.size() > 6 && name.substr(0, 6) == "Shift+") {
      shift = true;
      name.remove_prefix(6);
    } else if (name.size() > 5 && name.substr(0, 5) == "Ctrl+") {
      ctrl = true;
      name.remove_prefix(5);
    } else if (name.size() > 4 && name.substr(0, 4) == "Alt+") {
      alt = true;
      name.remove_prefix(4);
    } else {
      break;
    }
  }
  // xterm's modifier parameter is 1 plus a bit sum. Ctrl+Left gives 1 + 4 = 5 and so ESC [ 1 ; 5
  // D; Shift+F8 gives 2 and so ESC [ 19 ; 2 ~.
  const int modifier = 1 + (shift ? 1 : 0) + (alt ? 2 : 0) + (ctrl ? 4 : 0);
  for (const Named& k : kKeys) {
    if (k.name != name) continue;
    if (k.number == 0) {
      // Unmodified F1 to F4 (finals P to S) start with ESC O, the cursor keys, Home and End with
      // ESC [.
      if (modifier == 1) return std::string(k.final >= 'P' ? "\x1bO" : "\x1b[") + k.final;
      return "\x1b[1;" + std::to_string(modifier) + k.final;
    }
    std::string s = "\x1b[" + std::to_string(k.number);
    if (modifier != 1) s += ";" + std::to_string(modifier);
    return s + "~";
  }
  std::string plain;
  if (name == "Enter") {
    plain = "\r";
  } else if (name == "Tab") {
    if (shift) return "\x1b[Z";
    plain = "\t";
  } else if (name == "Esc") {
    plain = "\x1b";
  } else if (name == "Backspace") {
    plain = ctrl ? "\x08" : "\x7f";
  } else if (name == "Space") {
    plain = " ";
  } else if (name.size() == 1) {
    char c = name[0];
    if (ctrl && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 1);
    if (ctrl && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 1);
    // With Ctrl held too, a letter is already a control code here and no longer matches this
    // range.
    if (alt && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');  // Alt+X is Esc x
    plain = std::string(1, c);
  } else {
    return {};
  }
  return alt ? "\x1b" + plain : plain;
}

std::string XtermKeys(std::string_view names, std::string& unknown) {
  std::istringstream words{std::string(names)};
  std::string bytes;
  for (std::string key; words >> key;) {
    const std::string one = XtermKey(key);
    // The bytes gathered so far are dropped, so a caller gets the whole list or nothing.
    if (one.empty()) {
      unknown = key;
      return {};
    }
    bytes += one;
  }
  return bytes;
}

}  // namespace jov::e2e
