#pragma once
// Algebraic expressions: infix text with + - * / ^, comparisons,
// parentheses and functions such as SIN(X).

#include <string>
#include <string_view>
#include <vector>

#include "sim/errors.h"
#include "sim/object.h"

namespace jov::sim {

struct AlgebraicParse {
  CalcError error = CalcError::None;
  Object object;  // a name for 'X', a real for '5', else an algebraic
};

// The text between the quotes of 'X^2+1'. Names in `locals` are local.
AlgebraicParse ParseAlgebraic(std::string_view text, char fractionMark,
                              const std::vector<std::string>& locals);

// The object an expression stands for, as the calculator keeps it: a name
// for 'X', a real for '5', else an algebraic.
Object ObjectOfExpr(Expr e);

// The infix text, without the quotes.
std::string FormatExpr(const Expr& e, char fractionMark);

// The expression of a real, a name or an algebraic; false for others.
[[nodiscard]] bool ExprOf(const Object& o, Expr& out);

// Whether the object takes part in symbolic arithmetic.
bool IsSymbolic(const Object& o);

// An algebraic of an operator or a function applied to expressions.
Object MakeSymbolic(const std::string& op, bool isFunction, std::vector<Expr> args);

// Whether a function name may be written NAME(...) in an algebraic.
bool IsAlgebraicFunction(std::string_view name, size_t& arity);

}  // namespace jov::sim
