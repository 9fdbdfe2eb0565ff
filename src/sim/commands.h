#pragma once
// The table of built-in commands. Names are in calculator characters
// ("\x8DNUM" is →NUM).

#include <span>
#include <string_view>

#include "sim/errors.h"

namespace jov::sim {

class Calculator;
using CommandFn = CalcError (*)(Calculator&);

struct CommandDef {
  const char* name;
  CommandFn fn;
};

// Index of a command by its name, or -1.
int FindCommand(std::string_view name);
const CommandDef& CommandAt(int index);

// Each group of commands lives in its own file.
std::span<const CommandDef> StackCommands();
std::span<const CommandDef> ArithmeticCommands();
std::span<const CommandDef> LogicCommands();
std::span<const CommandDef> ObjectCommands();
std::span<const CommandDef> MemoryCommands();
std::span<const CommandDef> FlagCommands();
std::span<const CommandDef> ProgramCommands();

}  // namespace jov::sim
