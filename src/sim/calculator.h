#pragma once
// The calculator: its stack, user memory (HOME and the current directory),
// flags, I/O translation code and last errors, and the evaluator that runs
// command lines and programs on them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sim/display.h"
#include "sim/errors.h"
#include "sim/object.h"
#include "sim/parser.h"

namespace jov::sim {

// What the simulated user's {START} will do once server mode has ended.
enum class StartAction { None, SendArchive, ReceiveRestore };

// The commands of the library JOVXFER, looked up when a name is found
// nowhere in user memory.
class Library {
 public:
  virtual ~Library() = default;
  virtual const Object* Find(const std::string& name) const = 0;
};

class Calculator {
 public:
  static constexpr size_t kMaxStackDepth = 100000;
  static constexpr size_t kMaxStringLength = 1 << 20;
  static constexpr size_t kMaxMemoryBytes = 4 << 20;
  static constexpr uint64_t kStepBudget = 5'000'000;  // a runaway program is "Interrupted"
  static constexpr int kMaxNesting = 1000;

  Calculator();

  // A memory reset: empty HOME, the default flags, translation code 1.
  void ResetMemory();

  // Parses and runs a command line (calculator characters). On failure the
  // error is also what ERRN and ERRM report.
  CalcError ExecuteLine(std::string_view text);
  // Runs a command line already parsed.
  CalcError RunTopLevel(const Block& b);

  // Evaluation, as EVAL does it.
  CalcError Eval(const Object& o);
  // An object met in a program or command line.
  CalcError Execute(const Object& o);
  CalcError RunBlock(const Block& b);
  // Evaluates a name: local value, variable (found from the current
  // directory up to HOME), library command, or the name itself.
  CalcError EvalName(const Object& name, bool numeric);
  CalcError EvalExpr(const Expr& e, bool numeric);

  // The stack: level 1 is the last element.
  std::vector<Object>& Stack() { return stack_; }
  size_t Depth() const { return stack_.size(); }
  const Object& Level(size_t n) const { return stack_[stack_.size() - n]; }
  void Push(Object o);
  Object Pop();
  void Drop(size_t n);
  // "Too Few Arguments" unless n levels are there.
  CalcError Need(size_t n) const;

  // User memory.
  Directory& Home() { return *home_; }
  const Directory& Home() const { return *home_; }
  std::shared_ptr<Directory> HomePtr() const { return home_; }
  void ReplaceHome(std::shared_ptr<Directory> home);
  Directory& Current();
  const std::vector<std::string>& Path() const { return path_; }
  // The directory at a path below HOME, or nullptr.
  Directory* DirectoryAt(const std::vector<std::string>& path);
  [[nodiscard]] bool SetPath(std::vector<std::string> path);
  // A variable found from the current directory up to HOME, with the
  // path of the directory holding it.
  Object* Lookup(const std::string& name, std::vector<std::string>* where);
  // "Insufficient Memory" when user memory would grow past the limit.
  CalcError CheckMemory(size_t adding) const;

  // Local variables.
  void PushLocals(std::vector<std::pair<std::string, Object>> vars);
  void PopLocals();
  Object* FindLocal(const std::string& name);

  // Flags -64..-1 and 1..64.
  bool Flag(int n) const;
  void SetFlag(int n, bool on);
  uint64_t& SystemFlags() { return sysFlags_; }
  uint64_t& UserFlags() { return userFlags_; }

  DisplayOptions Display() const;
  ParseOptions Parsing() const;
  char AngleLetter() const;  // D, R or G
  double ToRadians(double v) const;
  double FromRadians(double v) const;

  // "n: object" per level, highest level first, each on one line, as it
  // goes over the line under the current translation code (a line end
  // inside a string shows as "\010").
  std::string StackReply() const;

  int transio = 1;
  std::string kerrm;  // the last Kermit error message (KERRM)
  StartAction startAction = StartAction::None;
  bool preparedWithFlags = false;

  // ERRN, ERRM.
  CalcError lastError = CalcError::None;
  std::string lastErrorMessage;
  CalcError Record(CalcError e);
  CalcError RecordUser(std::string message);
  std::string MessageOf(CalcError e) const;

  void SetLibrary(const Library* lib) { library_ = lib; }
  const Library* AttachedLibrary() const { return library_; }

 private:
  CalcError RunNode(const Node& n);
  CalcError RunLoop(const Node& n);
  CalcError PopTest(bool& truth);
  CalcError Nest();

  std::vector<Object> stack_;
  std::shared_ptr<Directory> home_;
  std::vector<std::string> path_;
  std::vector<std::vector<std::pair<std::string, Object>>> locals_;
  uint64_t sysFlags_ = 0;
  uint64_t userFlags_ = 0;
  uint64_t stepsLeft_ = kStepBudget;
  int nesting_ = 0;
  const Library* library_ = nullptr;
};

}  // namespace jov::sim
