/*
 * Turns infix text into an expression tree and a tree back into text. ParseAlgebraic runs a
 * recursive-descent parser, one method per level from Comparison down to Primary, checks the
 * nesting and returns the simplest object for the result. Format walks the tree and uses
 * Precedence to decide where parentheses are needed, so the parser's levels and those numbers have
 * to change together. ExprOf and MakeSymbolic take objects apart into expressions and build new
 * ones.
 */
#include "sim/algebraic.h"

#include <algorithm>
#include <memory>

#include "sim/charset.h"
#include "sim/number_text.h"

namespace jov::sim {
namespace {

struct FunctionDef {
  const char* name;
  size_t arity;
};

// Names match exactly, case included. Each arity is at least 1, which the argument loop in Primary
// needs in order to consume the closing parenthesis.
constexpr FunctionDef kFunctions[] = {
    {"SIN", 1},  {"COS", 1},  {"TAN", 1},   {"ASIN", 1}, {"ACOS", 1}, {"ATAN", 1},
    {"LN", 1},   {"LOG", 1},  {"EXP", 1},   {"ALOG", 1}, {"ABS", 1},  {"SQ", 1},
    {"INV", 1},  {"NEG", 1},  {"IP", 1},    {"FP", 1},   {"FLOOR", 1}, {"CEIL", 1},
    {"\x83", 1}, {"MOD", 2},  {"MIN", 2},   {"MAX", 2},
};

// Bytes from 128 up count as letters apart from the signs listed, so a name stops in front of a
// comparison sign even with no blank between them.
bool IsNameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 128 && c != cc::kLessEqual && c != cc::kGreaterEqual && c != cc::kNotEqual &&
          c != cc::kSquareRoot && c != cc::kArrow && c != cc::kProgramOpen &&
          c != cc::kProgramClose);
}

bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '_'; }

// How tightly an expression binds when printed, from 1 for comparisons to 9 for what stands alone.
// A negative number ranks with Negate, since its text starts with a minus: -5 raised to 2 must
// print as (-5)^2, because -5^2 reads as the negation of 5^2.
int Precedence(const Expr& e) {
  switch (e.kind) {
    case Expr::Kind::Number: return e.number < 0 ? 4 : 9;
    case Expr::Kind::Name:
    case Expr::Kind::Function: return 9;
    case Expr::Kind::Negate: return 4;
    case Expr::Kind::Operator:
      if (e.name == "+" || e.name == "-") return 2;
      if (e.name == "*" || e.name == "/") return 3;
      if (e.name == "^") return 5;
      return 1;
  }
  return 9;
}

// The reader takes up to two steps for one level of the expression ('\v/('
// is a function and a parenthesis): this bounds its own recursion, and the
// expression read is then held to the calculator's limit.
constexpr size_t kMaxSteps = 2 * kMaxObjectDepth + 2;

class AlgebraicParser {
 public:
  AlgebraicParser(std::string_view s, char mark, const std::vector<std::string>& locals)
      : s_(s), mark_(mark), locals_(locals) {}

  bool Parse(Expr& out) {
    if (!Comparison(out)) return false;
    SkipBlanks();
    return pos_ == s_.size();
  }

 private:
  void SkipBlanks() {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
  }

  // The operator at the current position, if it is one of `ops`.
  bool Peek(std::initializer_list<std::string_view> ops, std::string& which) {
    SkipBlanks();
    for (std::string_view op : ops) {
      if (s_.substr(pos_, op.size()) == op) {
        which = std::string(op);
        return true;
      }
    }
    return false;
  }

  static Expr Binary(std::string op, Expr a, Expr b) {
    Expr e;
    e.kind = Expr::Kind::Operator;
    e.name = std::move(op);
    e.args.push_back(std::move(a));
    e.args.push_back(std::move(b));
    return e;
  }

  bool Comparison(Expr& out) {
    if (++depth_ > kMaxSteps) return false;
    bool ok = ComparisonHere(out);
    --depth_;
    return ok;
  }

  bool ComparisonHere(Expr& out) {
    if (!Sum(out)) return false;
    std::string op;
    // At most one comparison is taken here, so A==B==C leaves text over and Parse fails, while
    // (A==B)==C is accepted.
    if (Peek({"==", "\x8B", "\x89", "\x8A", "<", ">"}, op)) {
      pos_ += op.size();
      Expr rhs;
      if (!Sum(rhs)) return false;
      out = Binary(op, std::move(out), std::move(rhs));
    }
    return true;
  }

  // One level of left-associative operators over the next level down.
  bool LeftAssociative(Expr& out, std::initializer_list<std::string_view> ops,
                       bool (AlgebraicParser::*operand)(Expr&)) {
    if (!(this->*operand)(out)) return false;
    std::string op;
    while (Peek(ops, op)) {
      // The operators passed to this method are one byte long. Folding into `out` on each turn
      // makes A-B-C into (A-B)-C.
      ++pos_;
      Expr rhs;
      if (!(this->*operand)(rhs)) return false;
      out = Binary(op, std::move(out), std::move(rhs));
    }
    return true;
  }

  bool Sum(Expr& out) { return LeftAssociative(out, {"+", "-"}, &AlgebraicParser::Product); }
  bool Product(Expr& out) { return LeftAssociative(out, {"*", "/"}, &AlgebraicParser::Unary); }

  // The minus takes in a whole power, so -X^2 is the negation of X^2. Only a positive number is
  // folded into a negative one: --5 gives a Negate around -5, and -0 stays a Negate.
  bool Unary(Expr& out) {
    std::string op;
    if (Peek({"-"}, op)) {
      ++pos_;
      if (++depth_ > kMaxSteps) return false;
      bool ok = Unary(out);
      --depth_;
      if (!ok) return false;
      if (out.kind == Expr::Kind::Number && out.number > 0) {
        out.number = -out.number;  // '-5' is the number -5
        return true;
      }
      Expr neg;
      neg.kind = Expr::Kind::Negate;
      neg.args.push_back(std::move(out));
      out = std::move(neg);
      return true;
    }
    return Power(out);
  }

  bool Power(Expr& out) {
    if (!Primary(out)) return false;
    std::string op;
    if (Peek({"^"}, op)) {
      ++pos_;
      Expr rhs;
      if (++depth_ > kMaxSteps) return false;
      // The exponent goes back through Unary, which allows 2^-3 and makes powers group to the
      // right: 2^3^2 is 2^(3^2).
      bool ok = Unary(rhs);
      --depth_;
      if (!ok) return false;
      out = Binary("^", std::move(out), std::move(rhs));
    }
    return true;
  }

  bool Primary(Expr& out) {
    SkipBlanks();
    if (pos_ >= s_.size()) return false;
    auto c = static_cast<unsigned char>(s_[pos_]);
    out = Expr{};
    if (c == '(') {
      ++pos_;
      if (!Comparison(out)) return false;
      SkipBlanks();
      if (pos_ >= s_.size() || s_[pos_] != ')') return false;
      ++pos_;
      return true;
    }
    if (c == cc::kSquareRoot) {
      ++pos_;
      Expr arg;
      if (++depth_ > kMaxSteps) return false;
      // The root applies to the next primary alone, so a power after it applies to the root: the
      // sign before X^2 means the root of X, squared.
      bool ok = Primary(arg);
      --depth_;
      if (!ok) return false;
      out.kind = Expr::Kind::Function;
      out.name.assign(1, static_cast<char>(cc::kSquareRoot));
      out.args.push_back(std::move(arg));
      return true;
    }
    if ((c >= '0' && c <= '9') || static_cast<char>(c) == mark_) {
      size_t start = pos_;
      // A sign belongs to the number only straight after E: 1E-5 is read whole, while 1-5 stops
      // before the minus.
      while (pos_ < s_.size() &&
             ((s_[pos_] >= '0' && s_[pos_] <= '9') || s_[pos_] == mark_ || s_[pos_] == 'E' ||
              ((s_[pos_] == '-' || s_[pos_] == '+') && pos_ > start && s_[pos_ - 1] == 'E'))) {
        ++pos_;
      }
      auto v = ParseReal(s_.substr(start, pos_ - start), mark_);
      if (!v) return false;
      out.kind = Expr::Kind::Number;
      out.number = *v;
      return true;
    }
    if (!IsNameStart(c)) return false;
    size_t start = pos_;
    while (pos_ < s_.size() && IsNameChar(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    std::string name(s_.substr(start, pos_ - start));
    SkipBlanks();
    // A name followed by a parenthesis has to be in kFunctions, so X(2) is refused. Without the
    // parenthesis even SIN is read as a plain name.
    if (pos_ < s_.size() && s_[pos_] == '(') {
      size_t arity = 0;
      if (!IsAlgebraicFunction(name, arity)) return false;
      ++pos_;
      out.kind = Expr::Kind::Function;
      out.name = name;
      // The comma cannot separate arguments when it is the fraction mark: MOD(7,2) is then written
      // MOD(7;2).
      char sep = mark_ == ',' ? ';' : ',';
      for (size_t i = 0; i < arity; ++i) {
        Expr arg;
        if (!Comparison(arg)) return false;
        out.args.push_back(std::move(arg));
        SkipBlanks();
        char want = i + 1 < arity ? sep : ')';
        if (pos_ >= s_.size() || s_[pos_] != want) return false;
        ++pos_;
      }
      return true;
    }
    out.kind = Expr::Kind::Name;
    out.name = name;
    out.local = std::find(locals_.begin(), locals_.end(), name) != locals_.end();
    return true;
  }

  std::string_view s_;
  size_t pos_ = 0;
  char mark_;
  const std::vector<std::string>& locals_;
  size_t depth_ = 0;
};

void Format(const Expr& e, char mark, std::string& out);

void FormatOperand(const Expr& child, bool parens, char mark, std::string& out) {
  if (parens) out += '(';
  Format(child, mark, out);
  if (parens) out += ')';
}

void Format(const Expr& e, char mark, std::string& out) {
  switch (e.kind) {
    case Expr::Kind::Number:
      out += FormatReal(e.number, mark);
      return;
    case Expr::Kind::Name:
      out += e.name;
      return;
    case Expr::Kind::Negate:
      out += '-';
      FormatOperand(e.args[0], Precedence(e.args[0]) < 9, mark, out);
      return;
    case Expr::Kind::Function:
      out += e.name;
      // Only a name or a number that is not negative follows this sign bare; a function or
      // anything that binds less tightly gets parentheses, as X+1 does.
      if (e.name == "\x83" && Precedence(e.args[0]) == 9 && e.args[0].kind != Expr::Kind::Function) {
        Format(e.args[0], mark, out);
        return;
      }
      out += '(';
      for (size_t i = 0; i < e.args.size(); ++i) {
        if (i) out += mark == ',' ? ';' : ',';
        Format(e.args[i], mark, out);
      }
      out += ')';
      return;
    case Expr::Kind::Operator: {
      int p = Precedence(e);
      const Expr& a = e.args[0];
      const Expr& b = e.args[1];
      bool power = e.name == "^";
      // On the side where equal operators do not group, equal precedence needs parentheses: right
      // of a minus and left of a power. So A-(B-C) and (A^B)^C keep theirs, while A-B-C and A^B^C
      // print bare.
      bool leftParens = power ? Precedence(a) <= p : Precedence(a) < p;
      bool rightParens = power ? Precedence(b) < p : Precedence(b) <= p;
      if (p == 1) leftParens = rightParens = false;
      // The parser takes only one comparison per level, so a comparison on either side of another
      // is put in parentheses.
      if (p == 1 && Precedence(a) <= 1) leftParens = true;
      if (p == 1 && Precedence(b) <= 1) rightParens = true;
      FormatOperand(a, leftParens, mark, out);
      out += e.name;
      FormatOperand(b, rightParens, mark, out);
      return;
    }
  }
}

}  // namespace

AlgebraicParse ParseAlgebraic(std::string_view text, char fractionMark,
                              const std::vector<std::string>& locals) {
  AlgebraicParse r;
  Expr e;
  AlgebraicParser p(text, fractionMark, locals);
  if (!p.Parse(e)) {
    r.error = CalcError::InvalidSyntax;
    return r;
  }
  auto whole = std::make_shared<const Expr>(std::move(e));
  // The depth is measured on the expression wrapped as an algebraic, before ObjectOfExpr may
  // reduce it to a name or a real.
  if (NestingDepth(Object::Algebraic(whole)) > kMaxObjectDepth) {
    r.error = CalcError::InvalidSyntax;
    return r;
  }
  r.object = ObjectOfExpr(*whole);
  return r;
}

Object ObjectOfExpr(Expr e) {
  if (e.kind == Expr::Kind::Name) return Object::Name(e.name, true, e.local);
  if (e.kind == Expr::Kind::Number) return Object::Real(e.number);
  return Object::Algebraic(std::make_shared<const Expr>(std::move(e)));
}

std::string FormatExpr(const Expr& e, char fractionMark) {
  std::string out;
  Format(e, fractionMark, out);
  return out;
}

bool ExprOf(const Object& o, Expr& out) {
  out = Expr{};
  switch (o.type) {
    case ObjType::Real:
      out.kind = Expr::Kind::Number;
      out.number = o.real;
      return true;
    case ObjType::Name:
      out.kind = Expr::Kind::Name;
      out.name = o.text;
      out.local = o.local;
      return true;
    case ObjType::Algebraic:
      out = *o.expr;
      return true;
    default:
      return false;
  }
}

bool IsSymbolic(const Object& o) { return o.type == ObjType::Name || o.type == ObjType::Algebraic; }

// An operator other than a one-argument NEG needs two args, which the caller has to supply, since
// Format reads args[0] and args[1]. NEG becomes a nameless Negate, but with isFunction set it
// stays a function and prints as NEG(X).
Object MakeSymbolic(const std::string& op, bool isFunction, std::vector<Expr> args) {
  auto e = std::make_shared<Expr>();
  e->kind = isFunction ? Expr::Kind::Function
            : (op == "NEG" && args.size() == 1) ? Expr::Kind::Negate
                                                 : Expr::Kind::Operator;
  if (e->kind != Expr::Kind::Negate) e->name = op;
  e->args = std::move(args);
  return Object::Algebraic(std::move(e));
}

bool IsAlgebraicFunction(std::string_view name, size_t& arity) {
  for (const FunctionDef& f : kFunctions) {
    if (name == f.name) {
      arity = f.arity;
      return true;
    }
  }
  return false;
}

}  // namespace jov::sim
