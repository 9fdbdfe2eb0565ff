// DOERR ERRM ERRN ERR0, and the transfer commands TRANSIO and KERRM.

#include "sim/command_support.h"
#include "sim/commands.h"

namespace jov::sim {
namespace {

// The argument is dropped only once it has been accepted, so a refused one stays on the stack. The
// returned code is itself the error that DOERR raises.
CalcError DoErr(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  Object o = c.Level(1);
  if (o.type == ObjType::String) {
    c.Drop(1);
    return c.RecordUser(o.text);
  }
  uint64_t n = 0;
  if (o.type == ObjType::Binary) {
    n = o.bin;
  } else if (o.type == ObjType::Real && o.real >= 1) {
    n = static_cast<uint64_t>(o.real);
  } else {
    return CalcError::BadArgumentType;
  }
  // Only the low 20 bits count: binary 0x100203 becomes 0x203, Bad Argument Value, and real 513.7
  // was already cut to 513 (0x201). Zero, UserError and unknown numbers have an empty message and
  // are refused.
  auto e = static_cast<CalcError>(n & 0xFFFFF);
  std::string msg = StandardMessage(e);
  if (msg.empty()) return CalcError::BadArgumentValue;
  c.Drop(1);
  return e;
}

CalcError Errm(Calculator& c) {
  c.Push(Object::String(c.lastErrorMessage));
  return CalcError::None;
}

CalcError Errn(Calculator& c) {
  c.Push(Object::Binary(static_cast<uint64_t>(c.lastError)));
  return CalcError::None;
}

CalcError Err0(Calculator& c) {
  c.lastError = CalcError::None;
  c.lastErrorMessage.clear();
  return CalcError::None;
}

CalcError Transio(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  const Object& o = c.Level(1);
  if (o.type != ObjType::Real) return CalcError::BadArgumentType;
  // The range tests run first, which keeps the cast to int within bounds; 2.5 casts to 2, differs
  // and is refused.
  if (o.real < 0 || o.real > 3 || o.real != static_cast<int>(o.real)) {
    return CalcError::BadArgumentValue;
  }
  // Read before the Drop, since o may refer to the very level that Drop removes.
  c.transio = static_cast<int>(o.real);
  c.Drop(1);
  return CalcError::None;
}

CalcError Kerrm(Calculator& c) {
  c.Push(Object::String(c.kerrm));
  return CalcError::None;
}

constexpr CommandDef kCommands[] = {
    {"DOERR", DoErr}, {"ERRM", Errm},       {"ERRN", Errn},
    {"ERR0", Err0},   {"TRANSIO", Transio}, {"KERRM", Kerrm},
};

}  // namespace

std::span<const CommandDef> ProgramCommands() { return kCommands; }

}  // namespace jov::sim
