/*
 * Runs command lines and programs on a stack, with user memory, locals and flags as shared state.
 * A parsed line is a block whose nodes are control structures or single objects; objects go
 * through Execute, which pushes data and runs commands, while Eval also runs programs, expressions
 * and lists. An error stops the run and travels up the nested calls until an error-catching node
 * or the caller takes it. One step budget and one nesting count apply to a whole run.
 */
#include "sim/calculator.h"

#include <cmath>

#include "sim/algebraic.h"
#include "sim/charset.h"
#include "sim/commands.h"
#include "sim/number_text.h"

namespace jov::sim {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Counts one level of nesting for as long as it lives.
class NestGuard {
 public:
  explicit NestGuard(int& n) : n_(n) { ++n_; }
  ~NestGuard() { --n_; }
  NestGuard(const NestGuard&) = delete;
  NestGuard& operator=(const NestGuard&) = delete;

 private:
  int& n_;
};

// Removes the newest frame of locals on every way out of a scope, errors included. Construct it
// only after PushLocals, or it would take away the caller's frame.
class LocalsGuard {
 public:
  explicit LocalsGuard(Calculator& c) : c_(c) {}
  ~LocalsGuard() { c_.PopLocals(); }
  LocalsGuard(const LocalsGuard&) = delete;
  LocalsGuard& operator=(const LocalsGuard&) = delete;

 private:
  Calculator& c_;
};

}  // namespace

Calculator::Calculator() { ResetMemory(); }

// Makes a new HOME rather than emptying the old one, so a holder of the old shared pointer keeps
// its tree.
void Calculator::ResetMemory() {
  stack_.clear();
  home_ = std::make_shared<Directory>();
  path_.clear();
  locals_.clear();
  sysFlags_ = 0;
  userFlags_ = 0;
  transio = 1;
  kerrm.clear();
  startAction = StartAction::None;
  lastError = CalcError::None;
  lastErrorMessage.clear();
}

CalcError Calculator::ExecuteLine(std::string_view text) {
  Block b;
  ParseResult r = ParseCommandLine(text, Parsing(), b);
  if (r.error != CalcError::None) return Record(r.error);
  return RunTopLevel(b);
}

// Not for use from inside a running program: it would refill the budget, zero the nesting count
// under live guards and drop locals still in use.
CalcError Calculator::RunTopLevel(const Block& b) {
  stepsLeft_ = kStepBudget;
  nesting_ = 0;
  locals_.clear();
  return RunBlock(b);
}

void Calculator::Push(Object o) {
  // A name on the stack is just a name; put into a list it evaluates again.
  if (o.type == ObjType::Name) o.quoted = false;
  stack_.push_back(std::move(o));
}

Object Calculator::Pop() {
  Object o = std::move(stack_.back());
  stack_.pop_back();
  return o;
}

void Calculator::Drop(size_t n) { stack_.resize(stack_.size() - n); }

CalcError Calculator::Need(size_t n) const {
  return stack_.size() < n ? CalcError::TooFewArguments : CalcError::None;
}

// A user error passes through untouched, because RecordUser has already stored its own text. None
// leaves the last error standing, so it can still be reported after later successes.
CalcError Calculator::Record(CalcError e) {
  if (e != CalcError::None && e != CalcError::UserError) {
    lastError = e;
    lastErrorMessage = StandardMessage(e);
  }
  return e;
}

CalcError Calculator::RecordUser(std::string message) {
  lastError = CalcError::UserError;
  lastErrorMessage = std::move(message);
  return CalcError::UserError;
}

std::string Calculator::MessageOf(CalcError e) const {
  if (e == lastError) return lastErrorMessage;
  return StandardMessage(e);
}

// Only tests the limit; the caller must follow it with a NestGuard, which does the counting. With
// nesting_ at 999 one more level is allowed, at 1000 it is refused.
CalcError Calculator::Nest() {
  return nesting_ >= kMaxNesting ? CalcError::InsufficientMemory : CalcError::None;
}

CalcError Calculator::Execute(const Object& o) {
  if (stepsLeft_ == 0) return Record(CalcError::Interrupted);
  --stepsLeft_;
  switch (o.type) {
    case ObjType::Command: {
      CalcError e = CommandAt(o.command).fn(*this);
      // The oldest levels are kept and the newest cut off, and the command reports a failure
      // although it has already run.
      if (e == CalcError::None && stack_.size() > kMaxStackDepth) {
        stack_.resize(kMaxStackDepth);
        e = CalcError::InsufficientMemory;
      }
      return Record(e);
    }
    case ObjType::Name:
      if (o.quoted) {
        Push(o);
        return CalcError::None;
      }
      return EvalName(o, false);
    default:
      Push(o);
      return CalcError::None;
  }
}

CalcError Calculator::Eval(const Object& o) {
  if (Nest() != CalcError::None) return Record(CalcError::InsufficientMemory);
  NestGuard guard(nesting_);
  switch (o.type) {
    case ObjType::Name: return EvalName(o, false);
    case ObjType::Command: return Execute(o);
    case ObjType::Program: return RunBlock(*o.program);
    case ObjType::Algebraic: return EvalExpr(*o.expr, false);
    case ObjType::List:
      for (const Object& e : o.Items()) {
        if (CalcError err = Execute(e); err != CalcError::None) return err;
      }
      return CalcError::None;
    default:
      Push(o);
      return CalcError::None;
  }
}

CalcError Calculator::EvalName(const Object& name, bool numeric) {
  // A local's value is pushed as it is, even a program, whereas a program found in a variable is
  // run.
  if (Object* local = FindLocal(name.text)) {
    Push(*local);
    return CalcError::None;
  }
  if (name.local) return Record(CalcError::UndefinedLocalName);
  std::vector<std::string> where;
  if (Object* v = Lookup(name.text, &where)) {
    // Counting a level here stops a variable that holds its own name: the chain ends at
    // kMaxNesting with Insufficient Memory instead of recursing without end.
    if (Nest() != CalcError::None) return Record(CalcError::InsufficientMemory);
    NestGuard guard(nesting_);
    Object value = *v;  // the variable may change while it runs
    switch (value.type) {
      case ObjType::Program: return RunBlock(*value.program);
      case ObjType::Directory:
        where.push_back(name.text);
        (void)SetPath(std::move(where));  // found there just now: it exists
        return CalcError::None;
      case ObjType::Name: return EvalName(value, numeric);
      case ObjType::Algebraic: return EvalExpr(*value.expr, numeric);
      case ObjType::Command: return Execute(value);
      default: Push(std::move(value)); return CalcError::None;
    }
  }
  if (library_) {
    if (const Object* cmd = library_->Find(name.text)) {
      if (Nest() != CalcError::None) return Record(CalcError::InsufficientMemory);
      NestGuard guard(nesting_);
      return Eval(*cmd);
    }
  }
  if (numeric) return Record(CalcError::UndefinedName);
  Push(Object::Name(name.text));
  return CalcError::None;
}

CalcError Calculator::EvalExpr(const Expr& e, bool numeric) {
  if (Nest() != CalcError::None) return Record(CalcError::InsufficientMemory);
  NestGuard guard(nesting_);
  switch (e.kind) {
    case Expr::Kind::Number: Push(Object::Real(e.number)); return CalcError::None;
    case Expr::Kind::Name:
      if (e.name == "\x87" && !FindLocal(e.name) && !Lookup(e.name, nullptr)) {
        Push(Object::Real(3.14159265359));
        return CalcError::None;
      }
      return EvalName(Object::Name(e.name, false, e.local), numeric);
    default: break;
  }
  // Arguments are evaluated left to right onto the stack, then the operator runs as an ordinary
  // command: 2+3 pushes 2, pushes 3 and executes +. On failure partial results above depth are
  // removed; the min covers levels already consumed below that mark, where resize would otherwise
  // add empty objects.
  size_t depth = stack_.size();
  for (const Expr& a : e.args) {
    if (CalcError err = EvalExpr(a, numeric); err != CalcError::None) {
      stack_.resize(std::min(stack_.size(), depth));
      return err;
    }
  }
  std::string op = e.kind == Expr::Kind::Negate ? "NEG" : e.name;
  int cmd = FindCommand(op);
  if (cmd < 0) return Record(CalcError::InvalidUserFunction);
  CalcError err = Execute(Object::Command(cmd, op));
  if (err != CalcError::None) stack_.resize(std::min(stack_.size(), depth));
  return err;
}

CalcError Calculator::RunBlock(const Block& b) {
  if (Nest() != CalcError::None) return Record(CalcError::InsufficientMemory);
  NestGuard guard(nesting_);
  for (const Node& n : b.nodes) {
    if (CalcError e = RunNode(n); e != CalcError::None) return e;
  }
  return CalcError::None;
}

// The object is popped only once its type is accepted, so after Bad Argument Type it is still on
// the stack. Any nonzero real or binary counts as true.
CalcError Calculator::PopTest(bool& truth) {
  if (stack_.empty()) return Record(CalcError::TooFewArguments);
  const Object& t = stack_.back();
  if (t.type == ObjType::Real) {
    truth = t.real != 0;
  } else if (t.type == ObjType::Binary) {
    truth = t.bin != 0;
  } else {
    return Record(CalcError::BadArgumentType);
  }
  stack_.pop_back();
  return CalcError::None;
}

CalcError Calculator::RunNode(const Node& n) {
  bool t = false;
  CalcError e = CalcError::None;
  switch (n.kind) {
    case Node::Kind::Object: return Execute(n.obj);
    case Node::Kind::If:
      if ((e = RunBlock(n.parts[0])) != CalcError::None || (e = PopTest(t)) != CalcError::None) {
        return e;
      }
      if (t) return RunBlock(n.parts[1]);
      return n.hasElse ? RunBlock(n.parts[2]) : CalcError::None;
    case Node::Kind::Case: {
      // Parts come as pairs of test and body, with the default last: five parts give 5 / 2 = 2
      // pairs and parts[4] as the default. The first true test ends the search.
      size_t pairs = n.parts.size() / 2;
      for (size_t i = 0; i < pairs; ++i) {
        if ((e = RunBlock(n.parts[2 * i])) != CalcError::None ||
            (e = PopTest(t)) != CalcError::None) {
          return e;
        }
        if (t) return RunBlock(n.parts[2 * i + 1]);
      }
      return n.hasElse ? RunBlock(n.parts.back()) : CalcError::None;
    }
    case Node::Kind::IfErr: {
      // A runaway program stays interrupted; anything else is caught.
      e = RunBlock(n.parts[0]);
      if (e == CalcError::Interrupted) return e;
      // The handler starts with the stack as the failed block left it; locals bound in that block
      // have already been popped by their guards.
      if (e != CalcError::None) return RunBlock(n.parts[1]);
      return n.hasElse ? RunBlock(n.parts[2]) : CalcError::None;
    }
    case Node::Kind::For:
    case Node::Kind::Start: return RunLoop(n);
    case Node::Kind::While:
      for (;;) {
        if ((e = RunBlock(n.parts[0])) != CalcError::None || (e = PopTest(t)) != CalcError::None) {
          return e;
        }
        if (!t) return CalcError::None;
        if ((e = RunBlock(n.parts[1])) != CalcError::None) return e;
      }
    case Node::Kind::Do:
      for (;;) {
        if ((e = RunBlock(n.parts[0])) != CalcError::None || (e = RunBlock(n.parts[1])) != CalcError::None ||
            (e = PopTest(t)) != CalcError::None) {
          return e;
        }
        if (t) return CalcError::None;
      }
    case Node::Kind::Local: {
      size_t count = n.names.size();
      if (stack_.size() < count) return Record(CalcError::TooFewArguments);
      std::vector<std::pair<std::string, Object>> vars;
      for (size_t i = 0; i < count; ++i) {
        // The deepest of the count levels goes to the first name: with 1 and 2 on the stack and
        // names a b, a gets 1 and b gets 2.
        vars.emplace_back(n.names[i], stack_[stack_.size() - count + i]);
      }
      Drop(count);
      PushLocals(std::move(vars));
      LocalsGuard guard(*this);
      if (n.obj.type == ObjType::Program) return RunBlock(*n.obj.program);
      return Eval(n.obj);
    }
  }
  return CalcError::None;
}

CalcError Calculator::RunLoop(const Node& n) {
  if (stack_.size() < 2) return Record(CalcError::TooFewArguments);
  const Object& a = Level(2);
  const Object& b = Level(1);
  if (a.type != ObjType::Real || b.type != ObjType::Real) return Record(CalcError::BadArgumentType);
  double counter = a.real;
  double end = b.real;
  Drop(2);
  bool named = n.kind == Node::Kind::For;
  if (named) PushLocals({{n.var, Object::Real(counter)}});
  // Unbinds the counter on every return below; a Start loop binds no name, so there it must do
  // nothing.
  struct PopIf {
    Calculator& c;
    bool on;
    ~PopIf() {
      if (on) c.PopLocals();
    }
  } pop{*this, named};
  for (;;) {
    if (CalcError e = RunBlock(n.parts[0]); e != CalcError::None) return e;
    double step = 1;
    if (n.step) {
      if (stack_.empty()) return Record(CalcError::TooFewArguments);
      if (stack_.back().type != ObjType::Real) return Record(CalcError::BadArgumentType);
      step = Pop().real;
    }
    // The body may have stored into the loop variable, so the counter is read back before
    // stepping.
    if (named) {
      Object* v = FindLocal(n.var);
      if (!v || v->type != ObjType::Real) return Record(CalcError::BadArgumentType);
      counter = v->real;
    }
    counter = RoundReal(counter + step);
    if (named) *FindLocal(n.var) = Object::Real(counter);
    // The sign of the step picks the direction, and the test comes after the body, which therefore
    // runs at least once. From 10 to 1 with step -4 it sees 10, 6 and 2, then -2 < 1 ends the
    // loop.
    if (step >= 0 ? counter > end : counter < end) return CalcError::None;
  }
}

void Calculator::PushLocals(std::vector<std::pair<std::string, Object>> vars) {
  locals_.push_back(std::move(vars));
}

void Calculator::PopLocals() {
  if (!locals_.empty()) locals_.pop_back();
}

// Searches from the innermost frame outward, so an inner binding hides an outer one and a called
// program sees its caller's locals. The pointer is good only while that frame exists.
Object* Calculator::FindLocal(const std::string& name) {
  for (auto frame = locals_.rbegin(); frame != locals_.rend(); ++frame) {
    for (auto& [n, v] : *frame) {
      if (n == name) return &v;
    }
  }
  return nullptr;
}

// The path names directories of the old tree, so it is cleared too. The new home must not be null,
// since Home dereferences it.
void Calculator::ReplaceHome(std::shared_ptr<Directory> home) {
  home_ = std::move(home);
  path_.clear();
}

// An empty path gives HOME itself. Paths are kept as names and walked anew on each call, so a
// directory deleted meanwhile shows up as nullptr rather than as a stale pointer.
Directory* Calculator::DirectoryAt(const std::vector<std::string>& path) {
  Directory* d = home_.get();
  for (const std::string& name : path) {
    Object* v = d->Find(name);
    if (!v || v->type != ObjType::Directory) return nullptr;
    d = v->dir.get();
  }
  return d;
}

Directory& Calculator::Current() {
  Directory* d = DirectoryAt(path_);
  if (!d) {
    path_.clear();  // the directory went away under us: back to HOME
    return *home_;
  }
  return *d;
}

bool Calculator::SetPath(std::vector<std::string> path) {
  if (!DirectoryAt(path)) return false;
  path_ = std::move(path);
  return true;
}

// From path A, B it looks in B, then A, then HOME, and the first hit wins. The output where is
// written only on success.
Object* Calculator::Lookup(const std::string& name, std::vector<std::string>* where) {
  std::vector<std::string> p = path_;
  for (;;) {
    Directory* d = DirectoryAt(p);
    if (d) {
      if (Object* v = d->Find(name)) {
        if (where) *where = p;
        return v;
      }
    }
    if (p.empty()) return nullptr;
    p.pop_back();
  }
}

CalcError Calculator::CheckMemory(size_t adding) const {
  return ObjectSize(Object::Dir(home_)) + adding > kMaxMemoryBytes ? CalcError::InsufficientMemory
                                                                    : CalcError::None;
}

// Flag -1 is bit 0 and flag -64 is bit 63 of the system word; 1 to 64 map the same way in the user
// word. Zero reads as clear.
bool Calculator::Flag(int n) const {
  if (n < 0 && n >= -64) return (sysFlags_ >> (-n - 1)) & 1;
  if (n > 0 && n <= 64) return (userFlags_ >> (n - 1)) & 1;
  return false;
}

void Calculator::SetFlag(int n, bool on) {
  uint64_t* word = n < 0 ? &sysFlags_ : &userFlags_;
  int bit = n < 0 ? -n - 1 : n - 1;
  if (bit < 0 || bit > 63) return;
  uint64_t mask = uint64_t{1} << bit;
  *word = on ? (*word | mask) : (*word & ~mask);
}

DisplayOptions Calculator::Display() const {
  DisplayOptions d;
  d.fractionMark = Flag(-51) ? ',' : '.';
  bool f11 = Flag(-11);
  bool f12 = Flag(-12);
  d.binaryBase = f11 && f12 ? 16 : f11 ? 8 : f12 ? 2 : 10;
  return d;
}

// Taken from Display so that numbers are read with the same fraction mark and binary base they are
// shown with.
ParseOptions Calculator::Parsing() const {
  DisplayOptions d = Display();
  ParseOptions p;
  p.fractionMark = d.fractionMark;
  p.binaryBase = d.binaryBase;
  return p;
}

// Flag -17 wins, so -18 matters only while -17 is clear.
char Calculator::AngleLetter() const {
  if (Flag(-17)) return 'R';
  return Flag(-18) ? 'G' : 'D';
}

// In degrees 90 gives 90 * kPi / 180 = kPi / 2; in mode G 100 gives the same.
double Calculator::ToRadians(double v) const {
  switch (AngleLetter()) {
    case 'R': return v;
    case 'G': return v * kPi / 200;
    default: return v * kPi / 180;
  }
}

double Calculator::FromRadians(double v) const {
  switch (AngleLetter()) {
    case 'R': return v;
    case 'G': return v * 200 / kPi;
    default: return v * 180 / kPi;
  }
}

std::string Calculator::StackReply() const {
  std::string out;
  DisplayOptions opt = Display();
  for (size_t level = stack_.size(); level >= 1; --level) {
    out += std::to_string(level);
    out += ": ";
    out += EncodeForLine(DisplayObject(Level(level), opt), transio, true);
    // Added after encoding, so the row's own line end is not turned into an escape.
    out += transio >= 1 ? "\r\n" : "\n";
  }
  return out;
}

}  // namespace jov::sim
