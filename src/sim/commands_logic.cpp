// == ≠ < > ≤ ≥ SAME AND OR NOT XOR

#include "sim/algebraic.h"
#include "sim/command_support.h"
#include "sim/commands.h"

namespace jov::sim {
namespace {

Object Truth(bool t) { return Object::Real(t ? 1 : 0); }

bool Numeric(const Object& o) { return o.type == ObjType::Real || o.type == ObjType::Binary; }

// Call only after Numeric has accepted the object: any other type would have its `bin` field read.
double AsReal(const Object& o) {
  return o.type == ObjType::Real ? o.real : static_cast<double>(o.bin);
}

// Numbers compare by value across the two types, so real 5 equals binary 5. Everything else is
// left to SameObject.
bool Equal(const Object& a, const Object& b) {
  if (Numeric(a) && Numeric(b)) return AsReal(a) == AsReal(b);
  return SameObject(a, b);
}

// Takes objects of any type and answers 1 or 0. Names and algebraics are compared too, whereas <
// and its relatives build an algebraic from them.
CalcError Eq(Calculator& c) {
  if (CalcError e = c.Need(2); e != CalcError::None) return e;
  Replace(c, 2, Truth(Equal(c.Level(2), c.Level(1))));
  return CalcError::None;
}

CalcError Ne(Calculator& c) {
  if (CalcError e = c.Need(2); e != CalcError::None) return e;
  Replace(c, 2, Truth(!Equal(c.Level(2), c.Level(1))));
  return CalcError::None;
}

CalcError Same(Calculator& c) {
  if (CalcError e = c.Need(2); e != CalcError::None) return e;
  // Goes straight to SameObject, without the conversion of numbers that == makes.
  Replace(c, 2, Truth(SameObject(c.Level(2), c.Level(1))));
  return CalcError::None;
}

// -1, 0 or 1 into `order`; false when the two cannot be ordered.
bool Order(const Object& a, const Object& b, int& order) {
  if (Numeric(a) && Numeric(b)) {
    double x = AsReal(a);
    double y = AsReal(b);
    order = x < y ? -1 : x > y ? 1 : 0;
    return true;
  }
  if (a.type == ObjType::String && b.type == ObjType::String) {
    // Compares byte by byte as unsigned values, so characters from 0x80 up sort after ASCII, and a
    // prefix comes before the longer string: "AB" < "ABC".
    int r = a.text.compare(b.text);
    order = r < 0 ? -1 : r > 0 ? 1 : 0;
    return true;
  }
  return false;
}

// `test` turns the -1, 0 or 1 from Order into the answer, so the four commands differ only in that
// test and in the operator text. Pairs that cannot be ordered become an algebraic if one side is
// symbolic and both convert; otherwise they are refused with the stack unchanged.
CalcError Compare(Calculator& c, const char* op, bool (*test)(int)) {
  if (CalcError e = c.Need(2); e != CalcError::None) return e;
  int order = 0;
  if (Order(c.Level(2), c.Level(1), order)) {
    Replace(c, 2, Truth(test(order)));
    return CalcError::None;
  }
  Expr x;
  Expr y;
  if ((IsSymbolic(c.Level(2)) || IsSymbolic(c.Level(1))) && ExprOf(c.Level(2), x) &&
      ExprOf(c.Level(1), y)) {
    return NestedResult(c, 2, MakeSymbolic(op, false, {std::move(x), std::move(y)}));
  }
  return CalcError::BadArgumentType;
}

CalcError Lt(Calculator& c) { return Compare(c, "<", [](int o) { return o < 0; }); }
CalcError Gt(Calculator& c) { return Compare(c, ">", [](int o) { return o > 0; }); }
CalcError Le(Calculator& c) { return Compare(c, "\x89", [](int o) { return o <= 0; }); }
CalcError Ge(Calculator& c) { return Compare(c, "\x8A", [](int o) { return o >= 0; }); }

// Reals as truth values, binary integers bit by bit.
CalcError Logic(Calculator& c, bool (*truth)(bool, bool), uint64_t (*bits)(uint64_t, uint64_t)) {
  // Both arguments must be of the same type, since the two types mean different operations: 6 AND
  // 3 gives 1 for reals but 2 for binary integers. A mixed pair is refused, unlike in the
  // comparisons.
  if (CalcError e = c.Need(2); e != CalcError::None) return e;
  const Object& a = c.Level(2);
  const Object& b = c.Level(1);
  if (a.type == ObjType::Binary && b.type == ObjType::Binary) {
    Replace(c, 2, Object::Binary(bits(a.bin, b.bin)));
    return CalcError::None;
  }
  if (a.type == ObjType::Real && b.type == ObjType::Real) {
    // Each real is reduced to zero or nonzero first, so `truth` sees plain bools; that is why XOR
    // can be written as !=.
    Replace(c, 2, Truth(truth(a.real != 0, b.real != 0)));
    return CalcError::None;
  }
  return CalcError::BadArgumentType;
}

// The lambdas here and below must not capture anything, or they would not convert to the function
// pointers that Logic takes.
CalcError And(Calculator& c) {
  return Logic(c, [](bool x, bool y) { return x && y; }, [](uint64_t x, uint64_t y) { return x & y; });
}
CalcError Or(Calculator& c) {
  return Logic(c, [](bool x, bool y) { return x || y; }, [](uint64_t x, uint64_t y) { return x | y; });
}
CalcError Xor(Calculator& c) {
  return Logic(c, [](bool x, bool y) { return x != y; }, [](uint64_t x, uint64_t y) { return x ^ y; });
}

CalcError Not(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  const Object& a = c.Level(1);
  if (a.type == ObjType::Binary) {
    // Inverts all 64 bits, so 0 becomes the largest value. For a real, NOT gives 1 for 0 and 0 for
    // anything else.
    Replace(c, 1, Object::Binary(~a.bin));
    return CalcError::None;
  }
  if (a.type != ObjType::Real) return CalcError::BadArgumentType;
  Replace(c, 1, Truth(a.real == 0));
  return CalcError::None;
}

// The bytes for ≤ and ≥ are the same ones that Le and Ge pass as operator text.
constexpr CommandDef kCommands[] = {
    {"==", Eq},  {"\x8B", Ne},  {"<", Lt},     {">", Gt},   {"\x89", Le}, {"\x8A", Ge},
    {"SAME", Same}, {"AND", And}, {"OR", Or}, {"NOT", Not}, {"XOR", Xor},
};

}  // namespace

std::span<const CommandDef> LogicCommands() { return kCommands; }

}  // namespace jov::sim
