// SF CF FS? FC? FS?C FC?C RCLF STOF, and the mode commands that set flags.

#include "sim/command_support.h"
#include "sim/commands.h"

namespace jov::sim {
namespace {

// `change` is 1 to set the flag, -1 to clear it and 0 to leave it. `wantSet` is the state that
// answers 1, and it matters only with `pushState`. The flag number is checked before anything is
// dropped, so a bad argument stays on the stack.
CalcError FlagCommand(Calculator& c, bool pushState, bool wantSet, int change) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  int n = 0;
  if (CalcError e = FlagArg(c.Level(1), n); e != CalcError::None) return e;
  // Read before the change, so the test-and-clear commands report the old state: FS?C on a set
  // flag pushes 1 and then clears it, while FC?C pushes 0 and clears it.
  bool was = c.Flag(n);
  c.Drop(1);
  if (pushState) c.Push(Object::Real(was == wantSet ? 1 : 0));
  if (change != 0) c.SetFlag(n, change > 0);
  return CalcError::None;
}

CalcError Sf(Calculator& c) { return FlagCommand(c, false, true, 1); }
CalcError Cf(Calculator& c) { return FlagCommand(c, false, true, -1); }
CalcError FsQ(Calculator& c) { return FlagCommand(c, true, true, 0); }
CalcError FcQ(Calculator& c) { return FlagCommand(c, true, false, 0); }
CalcError FsQC(Calculator& c) { return FlagCommand(c, true, true, -1); }
CalcError FcQC(Calculator& c) { return FlagCommand(c, true, false, -1); }

CalcError Rclf(Calculator& c) {
  // System flags first, user flags second: the order in which STOF reads them back.
  c.Push(Object::List({Object::Binary(c.SystemFlags()), Object::Binary(c.UserFlags())}));
  return CalcError::None;
}

CalcError Stof(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  const Object& o = c.Level(1);
  // A lone binary integer replaces the system flags and leaves the user flags alone, as does a
  // list of one element.
  if (o.type == ObjType::Binary) {
    c.SystemFlags() = o.bin;
    c.Drop(1);
    return CalcError::None;
  }
  if (o.type != ObjType::List) return CalcError::BadArgumentType;
  const auto& items = o.Items();
  if (items.empty() || items.size() > 2) return CalcError::BadArgumentValue;
  // Every element is checked before the first write, so a refused list changes no flags.
  for (const Object& i : items) {
    if (i.type != ObjType::Binary) return CalcError::BadArgumentType;
  }
  c.SystemFlags() = items[0].bin;
  if (items.size() == 2) c.UserFlags() = items[1].bin;
  // Last, because `items` refers into the list on the stack.
  c.Drop(1);
  return CalcError::None;
}

// Each mode writes both flags of its pair, so nothing of the previous mode remains.
CalcError Modes(Calculator& c, int flagA, bool a, int flagB, bool b) {
  c.SetFlag(flagA, a);
  c.SetFlag(flagB, b);
  return CalcError::None;
}

// Angle mode: both flags clear for degrees, -17 alone for radians, -18 alone for grads.
CalcError Deg(Calculator& c) { return Modes(c, -17, false, -18, false); }
CalcError Rad(Calculator& c) { return Modes(c, -17, true, -18, false); }
CalcError Grad(Calculator& c) { return Modes(c, -17, false, -18, true); }
// Number base: both flags clear for decimal, both set for hexadecimal, -11 alone for octal, -12
// alone for binary.
CalcError Dec(Calculator& c) { return Modes(c, -11, false, -12, false); }
CalcError Hex(Calculator& c) { return Modes(c, -11, true, -12, true); }
CalcError Oct(Calculator& c) { return Modes(c, -11, true, -12, false); }
CalcError Bin(Calculator& c) { return Modes(c, -11, false, -12, true); }

constexpr CommandDef kCommands[] = {
    {"SF", Sf},     {"CF", Cf},     {"FS?", FsQ}, {"FC?", FcQ}, {"FS?C", FsQC}, {"FC?C", FcQC},
    {"RCLF", Rclf}, {"STOF", Stof}, {"DEG", Deg}, {"RAD", Rad}, {"GRAD", Grad}, {"DEC", Dec},
    {"HEX", Hex},   {"OCT", Oct},   {"BIN", Bin},
};

}  // namespace

std::span<const CommandDef> FlagCommands() { return kCommands; }

}  // namespace jov::sim
