/*
 * Checks command arguments and delivers results: the argument readers never touch the stack, and
 * the checked result writers test the value before dropping n levels and pushing it, so on failure
 * the arguments are still there.
 */
#include "sim/command_support.h"

#include <cmath>

#include "sim/number_text.h"

namespace jov::sim {

CalcError CountArg(const Object& o, size_t& n) {
  if (o.type != ObjType::Real) return CalcError::BadArgumentType;
  if (o.real < 0 || o.real > 1e9) return CalcError::BadArgumentValue;
  // Fractions are cut off, so 2.7 counts as 2.
  n = static_cast<size_t>(std::floor(o.real));
  return CalcError::None;
}

CalcError FlagArg(const Object& o, int& n) {
  if (o.type != ObjType::Real) return CalcError::BadArgumentType;
  // Truncated before the range test, so 0.5 becomes 0 and is refused, while -64.9 becomes -64 and
  // passes.
  double v = std::trunc(o.real);
  if (v == 0 || v < -64 || v > 64) return CalcError::BadArgumentValue;
  n = static_cast<int>(v);
  return CalcError::None;
}

void Replace(Calculator& c, size_t n, Object result) {
  c.Drop(n);
  c.Push(std::move(result));
}

CalcError NestedResult(Calculator& c, size_t n, Object result) {
  if (NestingDepth(result) > kMaxObjectDepth) return CalcError::InsufficientMemory;
  Replace(c, n, std::move(result));
  return CalcError::None;
}

CalcError RealResult(Calculator& c, size_t n, double v) {
  if (std::isnan(v)) return CalcError::UndefinedResult;
  if (std::isinf(v)) return CalcError::InfiniteResult;
  Replace(c, n, Object::Real(RoundReal(v)));
  return CalcError::None;
}

CalcError StringResult(Calculator& c, size_t n, std::string s) {
  if (s.size() > Calculator::kMaxStringLength) return CalcError::InsufficientMemory;
  Replace(c, n, Object::String(std::move(s)));
  return CalcError::None;
}

}  // namespace jov::sim
