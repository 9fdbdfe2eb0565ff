// + - * / ^ and the real functions; names and algebraics make algebraics.

#include <cmath>

#include "sim/algebraic.h"
#include "sim/command_support.h"
#include "sim/commands.h"
#include "sim/display.h"

namespace jov::sim {
namespace {


// Both arguments as expressions: an algebraic of the operator. False when
// they are not both expressions.
bool Symbolic(Calculator& c, const std::string& op, bool function, CalcError& e) {
  // Level 2 becomes the left operand, so A B - gives A-B. At least one side must be symbolic and
  // ExprOf must accept both. On false, `e` is left alone, so callers set it beforehand to the
  // error they want to return. True means only that a result was tried: `e` may still hold
  // NestedResult's refusal.
  const Object& a = c.Level(2);
  const Object& b = c.Level(1);
  if (!IsSymbolic(a) && !IsSymbolic(b)) return false;
  Expr x;
  Expr y;
  if (!ExprOf(a, x) || !ExprOf(b, y)) return false;
  e = NestedResult(c, 2, MakeSymbolic(op, function, {std::move(x), std::move(y)}));
  return true;
}

std::string TextOf(Calculator& c, const Object& o) {
  return o.type == ObjType::String ? o.text : DisplayObject(o, c.Display());
}

// Unsigned 64-bit arithmetic that wraps: 3 - 5 gives 18446744073709551614, and 7 / 2 gives 3.
// Errors return before Replace, so both arguments stay on the stack. There is no integer power, so
// ^ falls to the default case.
CalcError BinaryInts(Calculator& c, char op, uint64_t a, uint64_t b) {
  uint64_t r = 0;
  switch (op) {
    case '+': r = a + b; break;
    case '-': r = a - b; break;
    case '*': r = a * b; break;
    case '/':
      if (b == 0) return CalcError::InfiniteResult;
      r = a / b;
      break;
    default: return CalcError::BadArgumentType;
  }
  Replace(c, 2, Object::Binary(r));
  return CalcError::None;
}

uint64_t AsBinary(const Object& o) {
  if (o.type == ObjType::Binary) return o.bin;
  // Reals lose their fraction and are held to the range: 2.7 gives 2, -3 gives 0, 2e19 gives
  // UINT64_MAX. The limit of 1.8e19 lies just under 2^64, because casting a double beyond the
  // uint64_t range is undefined.
  return o.real <= 0 ? 0 : o.real >= 1.8e19 ? UINT64_MAX : static_cast<uint64_t>(o.real);
}

// Tries the type pairs in a fixed order: two reals, then integers, then for + lists and strings,
// and last expressions. The order decides mixed cases: a string added to a list becomes an
// element, and a string added to a name joins text instead of building an algebraic.
CalcError Arith(Calculator& c, char op) {
  if (CalcError e = c.Need(2); e != CalcError::None) return e;
  const Object& a = c.Level(2);
  const Object& b = c.Level(1);
  if (a.type == ObjType::Real && b.type == ObjType::Real) {
    double x = a.real;
    double y = b.real;
    switch (op) {
      case '+': return RealResult(c, 2, x + y);
      case '-': return RealResult(c, 2, x - y);
      case '*': return RealResult(c, 2, x * y);
      case '/':
        // Tested before dividing so that the two cases get their own errors: 0/0 is undefined, 5/0
        // infinite.
        if (y == 0) return x == 0 ? CalcError::UndefinedResult : CalcError::InfiniteResult;
        return RealResult(c, 2, x / y);
      default:
        // Cases that std::pow would answer with an infinity or a NaN: 0 ^ -1 and -8 ^ 0.5 are
        // refused here, while -2 ^ 3 passes because 3 is whole, and gives -8.
        if (x == 0 && y < 0) return CalcError::InfiniteResult;
        if (x < 0 && y != std::floor(y)) return CalcError::BadArgumentValue;
        return RealResult(c, 2, std::pow(x, y));
    }
  }
  // Two reals have already returned, so at least one side is a binary integer here and the other
  // is converted to match: binary 5 + real 2.7 gives binary 7.
  bool ints = (a.type == ObjType::Binary || a.type == ObjType::Real) &&
              (b.type == ObjType::Binary || b.type == ObjType::Real);
  if (ints) return BinaryInts(c, op, AsBinary(a), AsBinary(b));
  if (op == '+') {
    if (a.type == ObjType::List || b.type == ObjType::List) {
      // Copies the elements in stack order, a non-list counting as one element: { 1 2 } + 3 gives
      // { 1 2 3 }, and 1 + { 2 3 } gives the same. `a` and `b` refer to stack levels, so the new
      // list must be complete before NestedResult replaces them.
      std::vector<Object> items;
      for (const Object* side : {&a, &b}) {
        if (side->type == ObjType::List) {
          items.insert(items.end(), side->Items().begin(), side->Items().end());
        } else {
          items.push_back(*side);
        }
      }
      return NestedResult(c, 2, Object::List(std::move(items)));
    }
    if (a.type == ObjType::String || b.type == ObjType::String) {
      return StringResult(c, 2, TextOf(c, a) + TextOf(c, b));
    }
  }
  // The error that stands if Symbolic declines; otherwise Symbolic overwrites it with the outcome
  // of its own result.
  CalcError e = CalcError::BadArgumentType;
  Symbolic(c, std::string(1, op), false, e);
  return e;
}

CalcError Add(Calculator& c) { return Arith(c, '+'); }
CalcError Sub(Calculator& c) { return Arith(c, '-'); }
CalcError Mul(Calculator& c) { return Arith(c, '*'); }
CalcError Div(Calculator& c) { return Arith(c, '/'); }
CalcError Pow(Calculator& c) { return Arith(c, '^'); }

// A function of one real; names and algebraics give an algebraic.
template <typename F>
CalcError Unary(Calculator& c, const char* name, F f) {
  // `f` writes its result through its last parameter or returns an error, which leaves the
  // argument on the stack. RealResult then deals with results that the calculator cannot hold, so
  // `f` needs to test only its own domain.
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  const Object& a = c.Level(1);
  if (a.type == ObjType::Real) {
    double r = 0;
    if (CalcError e = f(c, a.real, r); e != CalcError::None) return e;
    return RealResult(c, 1, r);
  }
  Expr x;
  if (IsSymbolic(a) && ExprOf(a, x)) {
    std::string n = name;
    // NEG is built as an operator, every other name as a function.
    return NestedResult(c, 1, MakeSymbolic(n, n != "NEG", {std::move(x)}));
  }
  return CalcError::BadArgumentType;
}

// Body must set `r` or return an error, and must end in a return. A comma in it has to stand
// inside parentheses, or the preprocessor would take it for another macro argument.
#define JOV_UNARY(Fn, Name, Body)                                               \
  CalcError Fn(Calculator& c) {                                                 \
    return Unary(c, Name, [](Calculator& calc, double x, double& r) -> CalcError { \
      (void)calc;                                                               \
      Body                                                                      \
    });                                                                         \
  }

// IP and FP cut toward zero while FLOOR goes down: for -2.5 they give -2, -0.5 and -3. Angles pass
// through ToRadians on the way in and FromRadians on the way out, so the trigonometric functions
// follow the calculator's angle mode.
JOV_UNARY(Abs, "ABS", r = std::fabs(x); return CalcError::None;)
JOV_UNARY(Sq, "SQ", r = x * x; return CalcError::None;)
JOV_UNARY(Ip, "IP", r = std::trunc(x); return CalcError::None;)
JOV_UNARY(Fp, "FP", r = x - std::trunc(x); return CalcError::None;)
JOV_UNARY(Floor, "FLOOR", r = std::floor(x); return CalcError::None;)
JOV_UNARY(Ceil, "CEIL", r = std::ceil(x); return CalcError::None;)
JOV_UNARY(Exp, "EXP", r = std::exp(x); return CalcError::None;)
JOV_UNARY(Alog, "ALOG", r = std::pow(10.0, x); return CalcError::None;)
JOV_UNARY(Sin, "SIN", r = std::sin(calc.ToRadians(x)); return CalcError::None;)
JOV_UNARY(Cos, "COS", r = std::cos(calc.ToRadians(x)); return CalcError::None;)
JOV_UNARY(Tan, "TAN", r = std::tan(calc.ToRadians(x)); return CalcError::None;)
JOV_UNARY(Atan, "ATAN", r = calc.FromRadians(std::atan(x)); return CalcError::None;)
JOV_UNARY(Inv, "INV", if (x == 0) return CalcError::InfiniteResult; r = 1 / x;
          return CalcError::None;)
JOV_UNARY(Sqrt, "\x83", if (x < 0) return CalcError::BadArgumentValue; r = std::sqrt(x);
          return CalcError::None;)
JOV_UNARY(Asin, "ASIN", if (x < -1 || x > 1) return CalcError::BadArgumentValue;
          r = calc.FromRadians(std::asin(x)); return CalcError::None;)
JOV_UNARY(Acos, "ACOS", if (x < -1 || x > 1) return CalcError::BadArgumentValue;
          r = calc.FromRadians(std::acos(x)); return CalcError::None;)
JOV_UNARY(Ln, "LN", if (x == 0) return CalcError::InfiniteResult;
          if (x < 0) return CalcError::BadArgumentValue; r = std::log(x); return CalcError::None;)
JOV_UNARY(Log, "LOG", if (x == 0) return CalcError::InfiniteResult;
          if (x < 0) return CalcError::BadArgumentValue; r = std::log10(x);
          return CalcError::None;)

#undef JOV_UNARY

CalcError Neg(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  // Unary takes no binary integers, so they are handled first, by two's complement: 1 becomes the
  // value with all 64 bits set, and 0 wraps back to 0.
  if (c.Level(1).type == ObjType::Binary) {
    Replace(c, 1, Object::Binary(~c.Level(1).bin + 1));
    return CalcError::None;
  }
  return Unary(c, "NEG", [](Calculator&, double x, double& r) {
    r = -x;
    return CalcError::None;
  });
}

// MOD MIN MAX: two reals, or an algebraic function of two arguments.
template <typename F>
CalcError TwoReals(Calculator& c, const char* name, F f) {
  // `f` cannot report an error, so it must give a usable value for every pair of reals. Other
  // arguments go to Symbolic, as a function instead of an operator.
  if (CalcError e = c.Need(2); e != CalcError::None) return e;
  const Object& a = c.Level(2);
  const Object& b = c.Level(1);
  if (a.type == ObjType::Real && b.type == ObjType::Real) return RealResult(c, 2, f(a.real, b.real));
  CalcError e = CalcError::BadArgumentType;
  Symbolic(c, name, true, e);
  return e;
}

CalcError Mod(Calculator& c) {
  // Rounding the quotient down gives the result the sign of the divisor: -7 MOD 3 is -7 - 3 * -3 =
  // 2, and 7 MOD -3 is -2. A zero divisor returns x and so avoids the division.
  return TwoReals(c, "MOD", [](double x, double y) { return y == 0 ? x : x - y * std::floor(x / y); });
}
CalcError Min(Calculator& c) {
  return TwoReals(c, "MIN", [](double x, double y) { return std::fmin(x, y); });
}
CalcError Max(Calculator& c) {
  return TwoReals(c, "MAX", [](double x, double y) { return std::fmax(x, y); });
}

CalcError Pi(Calculator& c) {
  c.Push(Object::Real(3.14159265359));
  return CalcError::None;
}

CalcError ToNum(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  // A copy, because the argument leaves the stack before it is evaluated and must be put back if
  // that fails.
  Object a = c.Level(1);
  if (a.type == ObjType::Algebraic || a.type == ObjType::Name) {
    size_t depth = c.Depth();
    c.Drop(1);
    CalcError e = a.type == ObjType::Name ? c.EvalName(a, true) : c.EvalExpr(*a.expr, true);
    if (e != CalcError::None) {
      // Removes what a failed evaluation left above the argument's old place, then restores the
      // argument: with depth 3 and 4 objects left, the stack is cut to 2 and grows back to 3. The
      // min keeps resize from adding blank objects when evaluation took more than it left.
      c.Stack().resize(std::min(c.Stack().size(), depth - 1));
      c.Push(std::move(a));
    }
    return e;
  }
  // Any other type counts as evaluated already and stays as it is, without an error.
  return CalcError::None;
}

// R→B and B→R.
CalcError RealToBinary(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  if (c.Level(1).type != ObjType::Real) return CalcError::BadArgumentType;
  Replace(c, 1, Object::Binary(AsBinary(c.Level(1))));
  return CalcError::None;
}

CalcError BinaryToReal(Calculator& c) {
  if (CalcError e = c.Need(1); e != CalcError::None) return e;
  if (c.Level(1).type != ObjType::Binary) return CalcError::BadArgumentType;
  // A double holds whole numbers exactly only up to 2^53; larger integers may be rounded.
  return RealResult(c, 1, static_cast<double>(c.Level(1).bin));
}

// "R\x8D" "B" is written in two pieces because B is a hexadecimal digit and would otherwise be
// read as part of the escape. N and R are not, so the other names need no split.
constexpr CommandDef kCommands[] = {
    {"+", Add},       {"-", Sub},         {"*", Mul},      {"/", Div},      {"^", Pow},
    {"NEG", Neg},     {"ABS", Abs},       {"INV", Inv},    {"SQ", Sq},      {"\x83", Sqrt},
    {"MOD", Mod},     {"IP", Ip},         {"FP", Fp},      {"FLOOR", Floor}, {"CEIL", Ceil},
    {"MIN", Min},     {"MAX", Max},       {"SIN", Sin},    {"COS", Cos},    {"TAN", Tan},
    {"ASIN", Asin},   {"ACOS", Acos},     {"ATAN", Atan},  {"LN", Ln},      {"LOG", Log},
    {"EXP", Exp},     {"ALOG", Alog},     {"\x87", Pi},    {"\x8DNUM", ToNum},
    {"R\x8D" "B", RealToBinary}, {"B\x8DR", BinaryToReal},
};

}  // namespace

std::span<const CommandDef> ArithmeticCommands() { return kCommands; }

}  // namespace jov::sim
