/*
 * Keeps a memory file's text and parses it again for every query, so no parsed state is shared
 * between calls. Load reports why a text cannot be read; the queries drop that reason and return
 * an empty result. WorkingVariables and UserVariables split what the recursive Walk visits by name
 * prefix.
 */
#include "integration/calculator_memory.h"

#include <functional>

#include "sim/calculator.h"
#include "sim/display.h"
#include "sim/memory_file.h"

namespace jov::integration {
// Each question loads the saved memory into a fresh calculator: the file is
// small, and the helper's users see none of the simulator's types.
bool CalculatorMemory::Load(const std::string& memoryFileText, std::string& error) {
  // Stored before parsing, so a failed Load still replaces the earlier text.
  text_ = memoryFileText;
  sim::Calculator calc;
  return sim::ReadMemoryFile(text_, calc, error);
}

std::optional<std::string> CalculatorMemory::Object(const std::vector<std::string>& directory,
                                                    const std::string& name) const {
  sim::Calculator calc;
  std::string error;
  if (!sim::ReadMemoryFile(text_, calc, error)) return std::nullopt;
  sim::Directory* dir = calc.DirectoryAt(directory);
  if (!dir) return std::nullopt;
  const sim::Object* object = dir->Find(name);
  if (!object) return std::nullopt;
  return sim::DisplayObject(*object, calc.Display());
}

std::vector<std::string> CalculatorMemory::Names(const std::vector<std::string>& directory) const {
  sim::Calculator calc;
  std::string error;
  std::vector<std::string> names;
  if (!sim::ReadMemoryFile(text_, calc, error)) return names;
  // An unknown directory gives the same empty list as an empty one or an unreadable text.
  if (sim::Directory* dir = calc.DirectoryAt(directory))
    for (const auto& [name, object] : dir->vars) names.push_back(name);
  return names;
}

void CalculatorMemory::Walk(
    const std::function<void(const std::string& path, const std::string& name, const std::string& shown)>& visit) const {
  sim::Calculator calc;
  std::string error;
  if (!sim::ReadMemoryFile(text_, calc, error)) return;
  // A std::function, so that the lambda can call itself. `where` is empty or ends in a slash: A
  // inside GAMES is visited as "GAMES/A", after "GAMES" itself.
  std::function<void(const sim::Directory&, const std::string&)> walk = [&](const sim::Directory& dir,
                                                                           const std::string& where) {
    for (const auto& [name, object] : dir.vars) {
      // A directory is shown by what it holds.
      const bool directory = object.type == sim::ObjType::Directory;
      visit(where + name, name, directory ? std::string("DIR") : sim::DisplayObject(object, calc.Display()));
      if (directory) walk(*object.dir, where + name + "/");
    }
  };
  walk(calc.Home(), "");
}

std::vector<std::string> CalculatorMemory::WorkingVariables() const {
  std::vector<std::string> found;
  Walk([&](const std::string& path, const std::string& name, const std::string&) {
    // Tests the last name only: A inside a directory xFD counts as a user variable, "xFD/A".
    if (name.starts_with("xF")) found.push_back(path);
  });
  return found;
}

std::map<std::string, std::string> CalculatorMemory::UserVariables() const {
  std::map<std::string, std::string> found;
  Walk([&](const std::string& path, const std::string& name, const std::string& shown) {
    // Directories are kept too, with "DIR" as their value, so comparing two maps also notices a
    // lost empty directory.
    if (!name.starts_with("xF")) found.emplace(path, shown);
  });
  return found;
}

}  // namespace jov::integration
