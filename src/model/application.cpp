/*
 * Keeps variables sorted by path in a tree and, beside it, in a doubly linked list that callers
 * walk. An insertion goes into the tree first and Link then takes the neighbours from there; a
 * removal does Find, Unlink and erase, in that order. As the path is the sort key, a variable
 * already in the tree must get a new one through MoveVariable. The free functions create, filter,
 * name and delete on top of these methods.
 */
#include "model/application.h"

#include <charconv>
#include <new>

#include "config/settings.h"
#include "platform/allocation_faults.h"

namespace jov {

Application::~Application() {
  for (Variable* v : index_) delete v;
}

// Expects the variable to be in the tree already: its neighbours there become its list neighbours,
// and first_ follows when none stands before it.
void Application::Link(Index::iterator at) {
  Variable* v = *at;
  v->previous_ = at == index_.begin() ? nullptr : *std::prev(at);
  auto after = std::next(at);
  v->next_ = after == index_.end() ? nullptr : *after;
  if (v->previous_) {
    v->previous_->next_ = v;
  } else {
    first_ = v;
  }
  if (v->next_) v->next_->previous_ = v;
}

void Application::Unlink(Variable* v) {
  if (v->previous_) {
    v->previous_->next_ = v->next_;
  } else {
    first_ = v->next_;
  }
  if (v->next_) v->next_->previous_ = v->previous_;
  v->next_ = v->previous_ = nullptr;
}

// The tree finds the paths that compare equal, and the pointer picks the right variable among
// them. The lookup uses the variable's current path, so it may fail if that was altered in place.
Application::Index::iterator Application::Find(const Variable* variable) {
  auto [from, to] = index_.equal_range(std::string_view(variable->path));
  for (auto it = from; it != to; ++it) {
    if (*it == variable) return it;
  }
  return index_.end();
}

// Link, which cannot throw, runs only once the insertion has succeeded, so the catch deletes a
// variable that neither tree nor list refers to.
Variable* Application::NewVariable(std::string_view path) {
  Variable* v = nullptr;
  try {
    if (platform::AllocationFails()) throw std::bad_alloc();
    v = new Variable;
    v->path.assign(path);
    // Before the first one that compares equal: the newest stands first.
    auto at = index_.insert(index_.lower_bound(path), v);
    Link(at);
  } catch (const std::bad_alloc&) {
    delete v;
    return nullptr;
  }
  return v;
}

// Takes the successor and calls variableRemoved while the variable is still linked and readable. A
// variable that is not in this application gives nullptr, as removing the last one does.
Variable* Application::RemoveVariable(Variable* variable) {
  auto it = Find(variable);
  if (it == index_.end()) return nullptr;
  Variable* successor = variable->next_;
  if (variableRemoved) variableRemoved(*variable);
  Unlink(variable);
  index_.erase(it);
  delete variable;
  return successor;
}

ErrorCode Application::MoveVariable(Variable& variable, std::string_view newPath) {
  auto it = Find(&variable);
  if (it == index_.end()) return msg::kFatalError;
  // Copied before anything is touched, so a shortage of memory here leaves tree and list as they
  // were.
  std::string path;
  try {
    if (platform::AllocationFails()) throw std::bad_alloc();
    path.assign(newPath);
  } catch (const std::bad_alloc&) {
    return msg::kInsufficientMemory;
  }
  // Out of the tree before the path changes, since a key altered in place would break the sort
  // order.
  auto node = index_.extract(it);
  Unlink(&variable);
  variable.path = std::move(path);
  // The node is reused, so putting it back needs no memory.
  auto at = index_.insert(index_.lower_bound(std::string_view(variable.path)), std::move(node));
  Link(at);
  variable.changed = 1;
  modified = 1;
  return kOk;
}

Variable* Application::FindVariable(std::string_view path) const {
  auto [from, to] = index_.equal_range(path);
  for (auto it = from; it != to; ++it) {
    if ((*it)->path == path) return *it;
  }
  return nullptr;
}

Variable* Application::FirstFrom(std::string_view path) const {
  const auto it = index_.lower_bound(path);
  return it == index_.end() ? nullptr : *it;
}

std::unique_ptr<Application> NewApplication(std::string_view filePath, const SettingsTable& settings) {
  try {
    if (platform::AllocationFails()) throw std::bad_alloc();
    auto app = std::make_unique<Application>(std::string(filePath));
    app->angleMode = settings.Value(SettingId::Angle);
    app->fractionMark = settings.Value(SettingId::FractionMark);
    return app;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void FreeApplication(std::unique_ptr<Application>& application) {
  if (!application) return;
  for (Variable* v = application->First(); v;) v = application->RemoveVariable(v);
  application.reset();
}

namespace {

bool Passes(const Variable& v, VariableFilter filter) {
  switch (filter) {
    case VariableFilter::All:
      return true;
    case VariableFilter::NonEmpty:
      return v.lineCount > 0;
    case VariableFilter::NonEmptyChanged:
      return v.lineCount > 0 && v.changed;
    // Left to FirstVariable, which knows the window. NextVariable with this filter therefore runs
    // to the end and returns nullptr, which closes the walk after one variable.
    case VariableFilter::ActiveWindow:
      return false;
  }
  return false;
}

}  // namespace

Variable* FirstVariable(const Application& application, VariableFilter filter, const void* activeWindow) {
  if (filter == VariableFilter::ActiveWindow) {
    // Variables that no window shows hold a null window, so a null activeWindow would match the
    // first of those.
    if (!activeWindow) return nullptr;
    for (Variable* v = application.First(); v; v = v->Next()) {
      if (v->window == activeWindow) return v->lineCount > 0 ? v : nullptr;
    }
    return nullptr;
  }
  Variable* v = application.First();
  while (v && !Passes(*v, filter)) v = v->Next();
  return v;
}

Variable* NextVariable(const Variable* variable, VariableFilter filter) {
  Variable* v = variable ? variable->Next() : nullptr;
  while (v && !Passes(*v, filter)) v = v->Next();
  return v;
}

// UNNAMED alone counts as number 0 and leads to UNNAMED1; UNNAMED and UNNAMED7 lead to UNNAMED8,
// and UNNAMED999 leads to UNNAMED1. Names such as UNNAMED7A do not count.
std::string DefaultVariableName(const Application& application) {
  constexpr std::string_view kBase = "UNNAMED";
  constexpr long kLast = 999;
  long highest = -1;
  // The paths that begin with the base, in any case, are together in the
  // list: only they are walked, however long the list.
  for (const Variable* v = application.FirstFrom(kBase);
       v && ComparePaths(std::string_view(v->path).substr(0, kBase.size()), kBase) == 0; v = v->Next()) {
    std::string_view path = v->path;
    if (path.substr(0, kBase.size()) != kBase) continue;
    std::string_view digits = path.substr(kBase.size());
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
    long number = 0;
    if (!digits.empty()) {
      auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
      if (error != std::errc()) number = kLast;  // too many digits: past the range anyway
    }
    if (number > highest) highest = number;
  }
  if (highest < 0) return std::string(kBase);
  long next = highest + 1 > kLast ? 1 : highest + 1;
  return std::string(kBase) + std::to_string(next);
}

ErrorCode DeleteVariable(Application& application, Variable& variable, VariableWindows& windows) {
  bool shown = variable.window != nullptr;
  if (shown) {
    void* window = variable.window;
    windows.StoreWindow(window);
    // The next variable in list order that no window shows, wrapping round.
    Variable* other = nullptr;
    // With a single variable the wrap leads straight back to it, so the loop ends at once and
    // other stays null, which asks for a window without a variable.
    for (Variable* v = variable.Next() ? variable.Next() : application.First(); v && v != &variable;
         v = v->Next() ? v->Next() : application.First()) {
      if (!v->window) {
        other = v;
        break;
      }
    }
    if (!windows.LoadVariable(window, other)) return 1;
  }
  // An empty variable whose window moved on is removed by the editor.
  if (!shown || variable.lineCount > 0) application.RemoveVariable(&variable);
  application.modified = 1;
  return kOk;
}

}  // namespace jov
