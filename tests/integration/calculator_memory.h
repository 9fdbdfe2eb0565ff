#pragma once
// What a transfer left in vexsim's memory, read from the memory file it
// saves at its end.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace jov::integration {

class CalculatorMemory {
 public:
  // False (with the reason in `error`) when the file cannot be read.
  bool Load(const std::string& memoryFileText, std::string& error);

  // The object of a variable in a directory below HOME ({} for HOME) in its
  // one-line form (calculator characters); nullopt when it is not there.
  std::optional<std::string> Object(const std::vector<std::string>& directory, const std::string& name) const;
  // The names of a directory, in memory order.
  std::vector<std::string> Names(const std::vector<std::string>& directory) const;
  // Every variable anywhere whose name begins with "xF" (a working variable
  // a script left behind), as "DIR/DIR/NAME".
  std::vector<std::string> WorkingVariables() const;
  // Every other variable anywhere, by "DIR/DIR/NAME", in its one-line form.
  std::map<std::string, std::string> UserVariables() const;

 private:
  // Calls `visit` with the path and object of every variable, directories
  // before what they hold; nothing when the file cannot be read.
  void Walk(const std::function<void(const std::string& path, const std::string& name, const std::string& shown)>& visit) const;

  std::string text_;
};

}  // namespace jov::integration
