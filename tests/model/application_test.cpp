/*
 * Pins down the application model: the ordered, doubly linked list of variables, the filters that
 * walk it, the naming of new variables, deletion while windows show them, and the packed text they
 * hold. The list tests build an Application with NewVariable, act on it, and compare the walk from
 * First() along Next() with the paths expected. The deletion tests pass in a fake for the editor
 * windows, which changes line counts on request and records what it was told to load, so both the
 * model and the calls made to the windows can be checked.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "config/settings.h"
#include "model/application.h"

namespace jov {
namespace {

std::vector<std::string> Paths(const Application& app) {
  std::vector<std::string> out;
  for (const Variable* v = app.First(); v; v = v->Next()) out.push_back(v->path);
  return out;
}

// The links both ways agree with each other.
void ExpectLinked(const Application& app) {
  // Starts as null, so the first variable must report no predecessor; each later one must point
  // back to the variable just visited.
  const Variable* previous = nullptr;
  size_t count = 0;
  for (const Variable* v = app.First(); v; v = v->Next()) {
    EXPECT_EQ(v->Previous(), previous) << v->path;
    previous = v;
    ++count;
  }
  EXPECT_EQ(count, app.VariableCount());
}

TEST(Application, NewTakesTheModesFromTheSettings) {
  SettingsTable settings;
  settings.SetValue(SettingId::Angle, kAngleGrads);
  settings.SetValue(SettingId::FractionMark, kFractionComma);
  auto app = NewApplication("C:\\A.APP", settings);
  ASSERT_TRUE(app);
  EXPECT_EQ(app->filePath, "C:\\A.APP");
  EXPECT_EQ(app->angleMode, kAngleGrads);
  EXPECT_EQ(app->fractionMark, kFractionComma);
  EXPECT_EQ(app->modified, 0);
  EXPECT_EQ(app->First(), nullptr);
}

TEST(Application, InsertsInListOrderNewestFirstAmongEquals) {
  Application app("X.APP");
  // Added out of order, so a list that merely appended or prepended would not pass the comparison
  // below.
  for (const char* path : {"b", "A", "{ HOME X }", "A1", "#X"}) ASSERT_TRUE(app.NewVariable(path));
  EXPECT_EQ(Paths(app), (std::vector<std::string>{"#X", "A", "A1", "b", "{ HOME X }"}));
  // Two spellings of one name live side by side: ABC is added second yet must stand directly
  // before abc. Lookups do tell case apart, so each spelling finds its own variable and a third,
  // Abc, still counts as unused.
  Variable* lower = app.NewVariable("abc");
  Variable* upper = app.NewVariable("ABC");
  EXPECT_EQ(upper->Next(), lower);
  EXPECT_EQ(app.FindVariable("abc"), lower);
  EXPECT_EQ(app.FindVariable("ABC"), upper);
  EXPECT_TRUE(app.IsPathUnused("Abc"));
  ExpectLinked(app);
  // A new variable counts as changed from the start, although it has no lines yet and no window
  // shows it.
  Variable* v = app.FindVariable("A");
  EXPECT_EQ(v->changed, 1);
  EXPECT_EQ(v->lineCount, 0);
  EXPECT_EQ(v->window, nullptr);
}

TEST(Application, RemoveReturnsTheSuccessorAndTellsTheWindows) {
  Application app("X.APP");
  std::vector<std::string> told;
  // Copies the path inside the callback, so the check at the end does not depend on a removed
  // variable still existing.
  app.variableRemoved = [&told](const Variable& v) { told.push_back(v.path); };
  for (const char* path : {"A", "B", "C"}) app.NewVariable(path);
  // Removing B yields C; removing A then yields C as well, because B is already gone; removing the
  // last one yields null.
  EXPECT_EQ(app.RemoveVariable(app.FindVariable("B"))->path, "C");
  EXPECT_EQ(app.RemoveVariable(app.FindVariable("A"))->path, "C");
  EXPECT_EQ(app.First()->path, "C");
  EXPECT_EQ(app.RemoveVariable(app.FindVariable("C")), nullptr);
  EXPECT_EQ(app.First(), nullptr);
  EXPECT_EQ(told, (std::vector<std::string>{"B", "A", "C"}));
}

TEST(Application, MoveGoesToTheSortedPlaceAndMarksChanged) {
  Application app("X.APP");
  for (const char* path : {"A", "M", "Z"}) app.NewVariable(path);
  Variable* a = app.FindVariable("A");
  // A new variable starts with the mark set, so without this reset the check for 1 below would
  // prove nothing about MoveVariable.
  a->changed = 0;
  ASSERT_EQ(app.MoveVariable(*a, "{ HOME DIR X }"), kOk);
  EXPECT_EQ(Paths(app), (std::vector<std::string>{"M", "Z", "{ HOME DIR X }"}));
  EXPECT_EQ(a->changed, 1);
  EXPECT_EQ(app.modified, 1);
  // The variable keeps its identity: the pointer taken before the move is found under the new
  // path, and the old path finds nothing.
  EXPECT_EQ(app.FindVariable("{ HOME DIR X }"), a);
  EXPECT_EQ(app.FindVariable("A"), nullptr);
  ExpectLinked(app);
}

TEST(Application, FiltersPickNonEmptyChangedAndTheActiveWindow) {
  Application app("X.APP");
  Variable* empty = app.NewVariable("A");
  Variable* sent = app.NewVariable("B");
  Variable* changed = app.NewVariable("C");
  // A is empty, B has a line but is not changed, C has a line and is changed. All therefore starts
  // at A, NonEmpty at B and NonEmptyChanged at C.
  sent->lineCount = changed->lineCount = 1;
  sent->changed = 0;
  // Only its address is used, as the model holds windows as plain pointers.
  int window = 0;
  EXPECT_EQ(FirstVariable(app, VariableFilter::All), empty);
  EXPECT_EQ(FirstVariable(app, VariableFilter::NonEmpty), sent);
  EXPECT_EQ(NextVariable(sent, VariableFilter::NonEmpty), changed);
  EXPECT_EQ(FirstVariable(app, VariableFilter::NonEmptyChanged), changed);
  EXPECT_EQ(NextVariable(changed, VariableFilter::NonEmptyChanged), nullptr);
  empty->window = &window;
  EXPECT_EQ(FirstVariable(app, VariableFilter::ActiveWindow, &window), nullptr);  // shown, but empty
  changed->window = &window;
  empty->window = nullptr;
  EXPECT_EQ(FirstVariable(app, VariableFilter::ActiveWindow, &window), changed);
}

TEST(DefaultVariableName, NumbersAfterTheHighestAndWraps) {
  struct Case {
    std::vector<const char*> existing;
    const char* expected;
  };
  // The number follows the highest one found after UNNAMED, with the bare name counting as 0: 7
  // gives UNNAMED8, while UNNAMEDX has no number and is passed over. After 999, or a number too
  // long to be one, counting starts again at 1. In the last case 4 and 6 count but the lower-case
  // 7 does not, so the answer is UNNAMED7.
  const Case cases[] = {
      {{}, "UNNAMED"},
      {{"OTHER"}, "UNNAMED"},
      {{"UNNAMED"}, "UNNAMED1"},
      {{"UNNAMED", "UNNAMED7", "UNNAMEDX"}, "UNNAMED8"},
      {{"UNNAMED999"}, "UNNAMED1"},
      {{"unnamed5", "UNNAMED2"}, "UNNAMED3"},  // case-sensitive
      {{"UNNAMED12345678901234567890"}, "UNNAMED1"},
      // Among neighbours in list order, and past lower-case ones between.
      {{"A", "UNNAMEC", "unnamed", "UNNAMED4", "unnamed7", "UNNAMED6", "UNNAMEDZ", "UNNAMEE", "Z"}, "UNNAMED7"},
  };
  for (const Case& c : cases) {
    Application app("X.APP");
    for (const char* path : c.existing) app.NewVariable(path);
    // The first existing path tells a failing case apart; front() must not be called on the empty
    // list of the first case.
    EXPECT_EQ(DefaultVariableName(app), c.expected) << (c.existing.empty() ? "" : c.existing.front());
  }
}

// Windows that remember what they were asked to show.
class FakeWindows : public VariableWindows {
 public:
  std::map<void*, int32_t> storedLines;  // what StoreWindow writes back
  bool loadFails = false;
  std::vector<Variable*> loaded;

  void StoreWindow(void* window) override {
    // A window without an entry leaves its variable's line count as it is.
    for (auto& [w, lines] : storedLines) {
      if (w == window) shownIn[w]->lineCount = lines;
    }
  }
  bool LoadVariable(void* window, Variable* variable) override {
    // Refuses before any link is touched, so a failed load leaves the window showing what it
    // showed.
    if (loadFails) return false;
    // Needs an earlier Show with a variable for this window, or this would go through a null
    // pointer. The old variable is detached before the new one is attached, so loading the same
    // one again leaves it attached.
    shownIn[window]->window = nullptr;
    if (variable) variable->window = window;
    shownIn[window] = variable;
    loaded.push_back(variable);
    return true;
  }
  // Sets both directions of the link without adding to loaded, which then holds only what the
  // tested code asked for.
  void Show(void* window, Variable* v) {
    v->window = window;
    shownIn[window] = v;
  }
  std::map<void*, Variable*> shownIn;
};

TEST(DeleteVariable, AShownVariableGivesItsWindowTheNextUnshownOne) {
  Application app("X.APP");
  Variable* a = app.NewVariable("A");
  Variable* b = app.NewVariable("B");
  Variable* c = app.NewVariable("C");
  a->lineCount = b->lineCount = c->lineCount = 2;
  int main = 0;
  int split = 0;
  FakeWindows windows;
  windows.Show(&main, b);
  windows.Show(&split, c);
  ASSERT_EQ(DeleteVariable(app, *b, windows), kOk);
  // C is shown in the split window, so the search wraps round to A.
  EXPECT_EQ(windows.loaded, (std::vector<Variable*>{a}));
  EXPECT_EQ(Paths(app), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(app.modified, 1);
}

TEST(DeleteVariable, KeepsAnEmptyShownVariableForTheEditorAndCancelsOnFailure) {
  Application app("X.APP");
  Variable* a = app.NewVariable("A");
  a->lineCount = 3;
  int main = 0;
  FakeWindows windows;
  windows.Show(&main, a);
  windows.storedLines[&main] = 0;  // the user emptied the window
  // Storing the window turns A's 3 lines into 0. No other variable can take its place, so the
  // window is given null.
  ASSERT_EQ(DeleteVariable(app, *a, windows), kOk);
  EXPECT_EQ(windows.loaded, (std::vector<Variable*>{nullptr}));
  EXPECT_EQ(app.VariableCount(), 1u);  // removed by the editor when it lets go

  Application other("Y.APP");
  Variable* x = other.NewVariable("X");
  windows.Show(&main, x);
  windows.storedLines.clear();
  windows.loadFails = true;
  // A refused load cancels the deletion before the model changes: X is still listed and modified
  // is still 0.
  EXPECT_EQ(DeleteVariable(other, *x, windows), 1);
  EXPECT_EQ(other.VariableCount(), 1u);
  EXPECT_EQ(other.modified, 0);
}

TEST(DeleteVariable, AnUnshownVariableIsRemoved) {
  Application app("X.APP");
  Variable* a = app.NewVariable("A");
  FakeWindows windows;
  EXPECT_EQ(DeleteVariable(app, *a, windows), kOk);
  EXPECT_EQ(app.VariableCount(), 0u);
  EXPECT_TRUE(windows.loaded.empty());
}

TEST(PackedText, HoldsLinesEndedByNulAndOneEndMark) {
  PackedText text;
  EXPECT_FALSE(text.HasText());
  EXPECT_EQ(text.begin() != text.end(), false);
  ASSERT_EQ(text.AppendLine("1"), kOk);
  ASSERT_EQ(text.AppendLine(""), kOk);
  ASSERT_EQ(text.AppendLine("abc"), kOk);
  // The length is given because a view built from the bare literal would stop at the first NUL.
  // The 8 bytes are 2 for "1", 1 for the empty line, 4 for "abc" and 1 for the end mark.
  EXPECT_EQ(text.Bytes(), std::string_view("1\0\0abc\0\x01", 8));
  EXPECT_EQ(text.Length(), 8u);
  EXPECT_EQ(text.LineCount(), 3u);
  std::vector<std::string> lines;
  for (std::string_view line : text) lines.emplace_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "", "abc"}));
  PackedText copy;
  ASSERT_EQ(copy.Assign(text.Bytes()), kOk);
  EXPECT_EQ(copy.Bytes(), text.Bytes());
}

}  // namespace
}  // namespace jov
