/*
 * Joins the command groups into one table on first use and finds entries by exact name or by
 * position, so an index depends on the order of the groups.
 */
#include "sim/commands.h"

#include <vector>

namespace jov::sim {
namespace {

const std::vector<CommandDef>& Table() {
  static const std::vector<CommandDef> table = [] {
    std::vector<CommandDef> t;
    for (auto group : {StackCommands(), ArithmeticCommands(), LogicCommands(), ObjectCommands(),
                       MemoryCommands(), FlagCommands(), ProgramCommands()}) {
      t.insert(t.end(), group.begin(), group.end());
    }
    return t;
  }();
  return table;
}

}  // namespace

int FindCommand(std::string_view name) {
  const auto& t = Table();
  for (size_t i = 0; i < t.size(); ++i) {
    if (name == t[i].name) return static_cast<int>(i);
  }
  return -1;
}

// An index outside the table, FindCommand's -1 included, throws std::out_of_range.
const CommandDef& CommandAt(int index) { return Table().at(static_cast<size_t>(index)); }

}  // namespace jov::sim
