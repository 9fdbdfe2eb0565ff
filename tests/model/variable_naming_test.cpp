/*
 * Checks how a typed variable name is judged and how the variables of an application are listed.
 * Each typed text goes through CheckVariableName, which brings it to canonical form and then looks
 * it up in the current application and, when merging, in the merged one as well. The fixture fills
 * both applications with overlapping names, so every verdict can be reached from the same data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/application.h"
#include "model/variable_naming.h"

namespace jov {
namespace {

struct NameCase {
  const char* typed;
  bool merging;
  NameVerdict verdict;
  const char* path;
};

class VariableNaming : public ::testing::Test {
 protected:
  void SetUp() override {
    // The literal is split because B is a hexadecimal digit and would otherwise be read as part of
    // the \xae escape.
    for (const char* p : {"GREET", "{ HOME DIR X }", "A\xae" "B"}) ASSERT_NE(current.NewVariable(p), nullptr);
    // GREET and { HOME DIR X } stand in both applications and NEWONE in this one alone, which
    // separates a clash from a name that is free to merge.
    for (const char* p : {"GREET", "NEWONE", "{ HOME DIR X }"}) ASSERT_NE(merged.NewVariable(p), nullptr);
    chars.convertSpecialChars = true;
  }
  Application current{"C:\\CUR.APP"};
  Application merged{"C:\\MRG.APP"};
  CharOptions chars;
};

TEST_F(VariableNaming, TypedPathsAreNormalisedThenComparedExactly) {
  // The table keeps a pointer into this string, so it must outlive the cases.
  const std::string tooLong(81, 'N');
  const std::vector<NameCase> cases = {
      {"GREET", false, NameVerdict::Exists, "GREET"},
      {"  GREET  ", false, NameVerdict::Exists, "GREET"},
      {"greet", false, NameVerdict::Unused, "greet"},  // exact, not case-blind
      {"{HOME   DIR X}", false, NameVerdict::Exists, "{ HOME DIR X }"},
      {"{ HOME DIR }", false, NameVerdict::Unused, "{ HOME DIR }"},
      {"{ X }", false, NameVerdict::Unused, "X"},       // one name in braces is the plain name
      {"A<<B", false, NameVerdict::Exists, "A\xae" "B"},  // the digraph is converted
      {"", false, NameVerdict::Invalid, ""},
      {"{ HOME", false, NameVerdict::Invalid, ""},
      {"A B", false, NameVerdict::Invalid, ""},
      {"}", false, NameVerdict::Invalid, ""},
      {tooLong.c_str(), false, NameVerdict::Invalid, ""},
      {"NEWONE", true, NameVerdict::Unused, "NEWONE"},
      {"GREET", true, NameVerdict::Exists, "GREET"},
      {"{ HOME DIR X }", true, NameVerdict::Exists, "{ HOME DIR X }"},
      {"ABSENT", true, NameVerdict::NotInMergedFile, "ABSENT"},
      {"A<<B", true, NameVerdict::NotInMergedFile, "A\xae" "B"},
      {"{ HOME", true, NameVerdict::Invalid, ""},
  };
  for (const NameCase& c : cases) {
    // A null merged application means a plain name check. When merging, absence from the merged
    // file outranks a clash: A<<B exists in the current application yet gives NotInMergedFile. An
    // invalid name leaves the path empty.
    const NameCheck check = CheckVariableName(c.typed, chars, current, c.merging ? &merged : nullptr);
    EXPECT_EQ(check.verdict, c.verdict) << c.typed;
    EXPECT_EQ(check.path, c.path) << c.typed;
  }
}

TEST_F(VariableNaming, DigraphsStayWhenConversionIsOff) {
  chars.convertSpecialChars = false;
  const NameCheck check = CheckVariableName("A<<B", chars, current, nullptr);
  EXPECT_EQ(check.verdict, NameVerdict::Unused);
  EXPECT_EQ(check.path, "A<<B");
}

TEST_F(VariableNaming, TheListHasABlankBeforeEachPathInListOrder) {
  PackedText list;
  ASSERT_EQ(VariableList(current, list), kOk);
  std::vector<std::string> entries;
  for (std::string_view line : list) entries.emplace_back(line);
  EXPECT_EQ(entries, (std::vector<std::string>{" A\xae" "B", " GREET", " { HOME DIR X }"}));
  Application empty{"C:\\E.APP"};
  // The list still holds three entries here, so this also shows that VariableList clears it first.
  ASSERT_EQ(VariableList(empty, list), kOk);
  EXPECT_FALSE(list.HasText());
}

}  // namespace
}  // namespace jov
