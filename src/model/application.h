#pragma once
// The application in memory: the application file's path, the calculator
// modes, the installation directory and auto-execute command, and the
// variables in list order. The application owns its variables and all
// their strings; the editor's windows refer to variables but never own
// them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "model/packed_text.h"
#include "model/variable_path.h"
#include "status/messages.h"

namespace jov {

class SettingsTable;

// Angle modes and fraction marks as the application stores them.
constexpr int16_t kAngleDegrees = 1;
constexpr int16_t kAngleRadians = 2;
constexpr int16_t kAngleGrads = 3;
constexpr int16_t kFractionPoint = 1;
constexpr int16_t kFractionComma = 2;

constexpr std::string_view kUntitledApplication = "UNTITLED.APP";
constexpr size_t kMaxAutoExecLength = 80;
constexpr size_t kMaxLinkLength = 78;

class Application;

struct Variable {
  std::string path;   // canonical; unique within the application (exact)
  PackedText text;    // none: an empty variable; linked: one line, the PC file
  int16_t linked = 0;
  // Lines in text. Wider than the editor's 16 bits: an application file
  // may hold a variable longer than an edit window can show.
  int32_t lineCount = 0;
  int16_t cursorLine = 0;
  int16_t cursorColumn = 0;
  int16_t firstShownLine = 0;
  int16_t firstShownColumn = 0;
  int16_t changed = 1;     // not yet sent to the calculator
  void* window = nullptr;  // the edit window showing it (the editor's)

  Variable* Next() const { return next_; }
  Variable* Previous() const { return previous_; }

 private:
  friend class Application;
  Variable* next_ = nullptr;
  Variable* previous_ = nullptr;
};

// Which variables a walk visits.
enum class VariableFilter : int16_t {
  All = 0,
  NonEmpty = 1,            // line count above 0
  NonEmptyChanged = 2,     // and changed since sent
  ActiveWindow = 3,        // FirstVariable only: the one the active window shows
};

class Application {
 public:
  std::string filePath;
  int16_t angleMode = kAngleDegrees;
  int16_t fractionMark = kFractionPoint;
  std::optional<std::string> installDir;  // canonical calculator path
  std::optional<std::string> autoExec;    // at most 80 characters
  int16_t modified = 0;
  // Told before a variable is freed, so windows that remember it as their
  // last-viewed variable forget it.
  std::function<void(const Variable&)> variableRemoved;

  explicit Application(std::string path) : filePath(std::move(path)) {}
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application();

  Variable* First() const { return first_; }
  size_t VariableCount() const { return index_.size(); }

  // A new empty variable (changed, no window) in sorted position, before
  // any that compares equal. The caller has normalised the path and checked
  // that it is unused, and marks the application modified where its
  // command changes the document. nullptr when memory is short.
  Variable* NewVariable(std::string_view path);
  // Unlinks and frees one variable; returns its successor.
  Variable* RemoveVariable(Variable* variable);
  // Name/Move: a new path, a new place in the list, marked changed; the
  // application is modified. -301 when memory is short (nothing changed).
  [[nodiscard]] ErrorCode MoveVariable(Variable& variable, std::string_view newPath);

  // The variable with exactly this path, or nullptr.
  Variable* FindVariable(std::string_view path) const;
  // The first variable in list order whose path sorts at or after `path`.
  Variable* FirstFrom(std::string_view path) const;
  bool IsPathUnused(std::string_view path) const { return FindVariable(path) == nullptr; }

 private:
  struct Order {
    using is_transparent = void;
    bool operator()(const Variable* a, const Variable* b) const { return ComparePaths(a->path, b->path) < 0; }
    bool operator()(const Variable* a, std::string_view b) const { return ComparePaths(a->path, b) < 0; }
    bool operator()(std::string_view a, const Variable* b) const { return ComparePaths(a, b->path) < 0; }
  };
  using Index = std::multiset<Variable*, Order>;
  void Link(Index::iterator at);
  void Unlink(Variable* variable);
  Index::iterator Find(const Variable* variable);

  // The list order is kept by a balanced tree, so that reading thousands of
  // variables stays quick; the next/previous links mirror it.
  Index index_;
  Variable* first_ = nullptr;
};

// A new application named by `filePath`, with the angle mode and fraction
// mark of the settings Angle and FractionMark; nullptr when memory is short.
std::unique_ptr<Application> NewApplication(std::string_view filePath, const SettingsTable& settings);

// Removes every variable (telling variableRemoved) and frees the record.
void FreeApplication(std::unique_ptr<Application>& application);

// Walks the list. ActiveWindow passes the non-empty variable whose window
// is `activeWindow` (the active edit window, when it is a variable window).
Variable* FirstVariable(const Application& application, VariableFilter filter,
                        const void* activeWindow = nullptr);
Variable* NextVariable(const Variable* variable, VariableFilter filter);

// The name for text that arrives without a path: UNNAMED, or UNNAMED and
// one more than the highest number in use, starting again at 1 after 999.
std::string DefaultVariableName(const Application& application);

// What DeleteVariable needs of the edit windows.
class VariableWindows {
 public:
  virtual ~VariableWindows() = default;
  // Stores the window's text and view into the variable it shows.
  virtual void StoreWindow(void* window) = 0;
  // Shows `variable` (or no variable) in the window; false when that fails.
  virtual bool LoadVariable(void* window, Variable* variable) = 0;
};

// The Delete Variable command's removal: 0 done, 1 cancelled (the window
// that showed it could not take another variable).
[[nodiscard]] ErrorCode DeleteVariable(Application& application, Variable& variable, VariableWindows& windows);

}  // namespace jov
