// DUP DUP2 DUPN DROP DROP2 DROPN SWAP OVER ROT ROLL ROLLD PICK DEPTH CLEAR

#include <algorithm>

#include "sim/command_support.h"
#include "sim/commands.h"

namespace jov::sim {
namespace {

// The count on level 1 and, below it, at least that many levels.
CalcError CountAndLevels(Calculator& c, size_t& n, size_t extra = 0) {
  // Level 1 must exist before it can be read as a count. The last check includes the count itself:
  // a count of 3 needs 4 levels, plus any extra.
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  if (CalcError e = CountArg(c.Level(1), n); e != CalcError::None) return e;
  return c.Need(n + 1 + extra);
}

CalcError Dup(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  c.Push(c.Level(1));
  return CalcError::None;
}

CalcError Dup2(Calculator& c) {
  if (CalcError e = c.Need(2); e != CalcError::None) return e;
  Object a = c.Level(2);
  c.Push(std::move(a));
  // The first push moved the old level 1 up to level 2, so the same index now gives the other
  // object: A B becomes A B A, then A B A B.
  c.Push(c.Level(2));
  return CalcError::None;
}

CalcError DupN(Calculator& c) {
  size_t n = 0;
  if (CalcError e = CountAndLevels(c, n); e != CalcError::None) return e;
  c.Drop(1);
  auto& s = c.Stack();
  // The count is already gone, so the n objects are the last n of the stack. They are copied out
  // first because pushing can invalidate iterators into s.
  std::vector<Object> top(s.end() - static_cast<long>(n), s.end());
  for (auto& o : top) c.Push(std::move(o));
  return CalcError::None;
}

CalcError DropOne(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  c.Drop(1);
  return CalcError::None;
}

CalcError Drop2(Calculator& c) {
  if (CalcError e = c.Need(2); e != CalcError::None) return e;
  c.Drop(2);
  return CalcError::None;
}

CalcError DropN(Calculator& c) {
  size_t n = 0;
  if (CalcError e = CountAndLevels(c, n); e != CalcError::None) return e;
  // The count goes together with the n levels, so a count of 0 removes only itself.
  c.Drop(n + 1);
  return CalcError::None;
}

CalcError Swap(Calculator& c) {
  if (CalcError e = c.Need(2); e != CalcError::None) return e;
  auto& s = c.Stack();
  std::swap(s[s.size() - 1], s[s.size() - 2]);
  return CalcError::None;
}

CalcError Over(Calculator& c) {
  if (CalcError e = c.Need(2); e != CalcError::None) return e;
  c.Push(c.Level(2));
  return CalcError::None;
}

// Moves level n to level 1.
void RollUp(Calculator& c, size_t n) {
  auto& s = c.Stack();
  // Moving 0 or 1 levels changes nothing, and with n = 0 the middle iterator below would lie past
  // the end.
  if (n < 2) return;
  // Level 1 is at the end of the stack, so rotating left by one brings the deepest of the n levels
  // there: A B C with n = 3 becomes B C A.
  std::rotate(s.end() - static_cast<long>(n), s.end() - static_cast<long>(n) + 1, s.end());
}

// Moves level 1 to level n.
void RollDown(Calculator& c, size_t n) {
  auto& s = c.Stack();
  if (n < 2) return;
  // The inverse of RollUp: A B C with n = 3 becomes C A B.
  std::rotate(s.end() - static_cast<long>(n), s.end() - 1, s.end());
}

CalcError Rot(Calculator& c) {
  if (CalcError e = c.Need(3); e != CalcError::None) return e;
  RollUp(c, 3);
  return CalcError::None;
}

CalcError Roll(Calculator& c) {
  size_t n = 0;
  if (CalcError e = CountAndLevels(c, n); e != CalcError::None) return e;
  // The count must go before the roll, or it would be counted as level 1 and be moved itself.
  c.Drop(1);
  RollUp(c, n);
  return CalcError::None;
}

CalcError RollD(Calculator& c) {
  size_t n = 0;
  if (CalcError e = CountAndLevels(c, n); e != CalcError::None) return e;
  c.Drop(1);
  RollDown(c, n);
  return CalcError::None;
}

CalcError Pick(Calculator& c) {
  size_t n = 0;
  if (CalcError e = CountAndLevels(c, n); e != CalcError::None) return e;
  // With 0, the index n + 1 below would pick the count itself.
  if (n == 0) return CalcError::BadArgumentValue;
  // The count still occupies level 1, so the wanted object is one level deeper: for A B 2 this
  // reads level 3, A. It is copied out before Replace changes the stack.
  Object o = c.Level(n + 1);
  Replace(c, 1, std::move(o));
  return CalcError::None;
}

CalcError Depth(Calculator& c) {
  // The depth is taken before the push, so the result does not count itself; an empty stack gives
  // 0.
  c.Push(Object::Real(static_cast<double>(c.Depth())));
  return CalcError::None;
}

CalcError Clear(Calculator& c) {
  c.Stack().clear();
  return CalcError::None;
}

constexpr CommandDef kCommands[] = {
    {"DUP", Dup},     {"DUP2", Dup2},   {"DUPN", DupN}, {"DROP", DropOne}, {"DROP2", Drop2},
    {"DROPN", DropN}, {"SWAP", Swap},   {"OVER", Over}, {"ROT", Rot},      {"ROLL", Roll},
    {"ROLLD", RollD}, {"PICK", Pick},   {"DEPTH", Depth}, {"CLEAR", Clear},
};

}  // namespace

std::span<const CommandDef> StackCommands() { return kCommands; }

}  // namespace jov::sim
