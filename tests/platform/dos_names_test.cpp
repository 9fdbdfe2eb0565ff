#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include "platform/dos_fs.h"

namespace jov::platform {
namespace {

TEST(DosNames, ValidNames) {
  struct Case {
    const char* name;
    bool valid;
  };
  const Case cases[] = {
      {"PROG.APP", true}, {"prog.app", true}, {"A", true}, {"ABCDEFGH.XYZ", true}, {"A-B_$~!.{}", true},
      {"ABCDEFGHI", false}, {"A.ABCD", false}, {"A.B.C", false}, {".APP", false}, {"A.", false},
      {"MY FILE", false}, {"a+b", false}, {"", false}, {"*.APP", false}, {"caf\xc3\xa9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDos83Name(c.name), c.valid) << c.name;
  EXPECT_TRUE(IsDos83Pattern("*.APP"));
  EXPECT_TRUE(IsDos83Pattern("PROG??.*"));
  EXPECT_FALSE(IsDos83Pattern("TOOLONGNAME*.APP"));
}

TEST(DosNames, AliasesFollowTheSortedNamesOfTheDirectory) {
  // Given in any order, the names get the same DOS names.
  ShownNames shown;
  const std::vector<NamedEntry> entries = AssignDosNames(
      {"mylongname2.app", "prog.app", "MYLONG~1.APP", "mylongname1.app", "PROG.APP", ".bashrc", "notes.text",
       "my file.txt", "archive.tar.gz"},
      shown);
  std::map<std::string, std::string> dosOf;
  for (const NamedEntry& e : entries) dosOf[e.host] = e.dos;
  EXPECT_EQ(dosOf["PROG.APP"], "PROG.APP");
  EXPECT_EQ(dosOf["prog.app"], "PROG~1.APP");  // same name once upper-cased: the later one
  EXPECT_EQ(dosOf["MYLONG~1.APP"], "MYLONG~1.APP");  // a real 8.3 name wins over an alias
  EXPECT_EQ(dosOf["mylongname1.app"], "MYLONG~2.APP");
  EXPECT_EQ(dosOf["mylongname2.app"], "MYLONG~3.APP");
  EXPECT_EQ(dosOf[".bashrc"], "BASHRC~1");
  EXPECT_EQ(dosOf["notes.text"], "NOTES~1.TEX");
  EXPECT_EQ(dosOf["my file.txt"], "MYFILE~1.TXT");
  EXPECT_EQ(dosOf["archive.tar.gz"], "ARCHIV~1.GZ");
}

TEST(DosNames, ManyCollisionsShortenTheBase) {
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) names.push_back("longname" + std::to_string(100 + i) + ".txt");
  ShownNames shown;
  const std::vector<NamedEntry> entries = AssignDosNames(names, shown);
  EXPECT_EQ(entries[0].dos, "LONGNA~1.TXT");
  EXPECT_EQ(entries[9].dos, "LONGN~10.TXT");
  EXPECT_EQ(entries[11].dos, "LONGN~12.TXT");
}

TEST(DosNames, AliasNumbersGoOnPastANameTakenAndIntoThreeDigits) {
  std::vector<std::string> names{"LONGN~50.TXT"};
  for (int i = 0; i < 105; ++i) names.push_back("longname" + std::to_string(100 + i) + ".txt");
  ShownNames shown;
  std::map<std::string, std::string> dosOf;
  for (const NamedEntry& e : AssignDosNames(names, shown)) dosOf[e.host] = e.dos;
  EXPECT_EQ(dosOf["longname108.txt"], "LONGNA~9.TXT");
  EXPECT_EQ(dosOf["longname148.txt"], "LONGN~49.TXT");
  EXPECT_EQ(dosOf["longname149.txt"], "LONGN~51.TXT");  // ~50 is a file's own name
  EXPECT_EQ(dosOf["longname197.txt"], "LONGN~99.TXT");
  EXPECT_EQ(dosOf["longname198.txt"], "LONG~100.TXT");
  EXPECT_EQ(dosOf["longname204.txt"], "LONG~106.TXT");
}

// What each listing of one directory shows, while files come and go.
TEST(DosNames, AShownNameStaysWithItsFileForTheRun) {
  ShownNames shown;
  auto dosOf = [&shown](std::vector<std::string> names) {
    std::map<std::string, std::string> out;
    for (const NamedEntry& e : AssignDosNames(std::move(names), shown)) out[e.host] = e.dos;
    return out;
  };
  EXPECT_EQ(dosOf({"mylongname.app", "a.app"})["mylongname.app"], "MYLONG~1.APP");
  // Newcomers that sort first take neither the alias nor the 8.3 name.
  auto later = dosOf({"mylongname.app", "a.app", "A.APP", "mylong a.app"});
  EXPECT_EQ(later["mylongname.app"], "MYLONG~1.APP");
  EXPECT_EQ(later["mylong a.app"], "MYLONG~2.APP");
  EXPECT_EQ(later["a.app"], "A.APP");
  EXPECT_EQ(later["A.APP"], "A~1.APP");
  // The file is gone: its alias stays reserved against a newcomer ...
  auto gone = dosOf({"a.app", "A.APP", "mylong a.app", "mylong b.app"});
  EXPECT_EQ(gone["mylong b.app"], "MYLONG~3.APP");
  // A host name that comes back (rewritten by another program) gets it back.
  EXPECT_EQ(dosOf({"a.app", "mylong b.app", "mylongname.app"})["mylongname.app"], "MYLONG~1.APP");
  // Gone again, only a file of exactly that name (saved through the alias)
  // takes it over; the old host name then counts as new.
  auto saved = dosOf({"a.app", "mylong b.app", "mylong~1.app", "MYLONG~1.APP"});
  EXPECT_EQ(saved["MYLONG~1.APP"], "MYLONG~1.APP");
  EXPECT_EQ(saved["mylong~1.app"], "MYLONG~4.APP");
  EXPECT_EQ(dosOf({"MYLONG~1.APP", "mylongname.app"})["mylongname.app"], "MYLONG~5.APP");
  // A fresh run derives everything from the sorted names again.
  ShownNames fresh;
  AssignDosNames({"mylongname.app", "mylong a.app"}, fresh);
  EXPECT_EQ(fresh, (ShownNames{{"mylong a.app", "MYLONG~1.APP"}, {"mylongname.app", "MYLONG~2.APP"}}));
}

TEST(DosNames, WildcardsInTheDosManner) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "PROG.APP", true},   {"*.*", "README", true},      {"*.APP", "PROG.APP", true},
      {"*.APP", "PROG.AP", false}, {"*.app", "PROG.APP", true},  {"*", "README", true},
      {"*", "PROG.APP", false},    {"P*.A*", "PROG.APP", true},  {"P*X.APP", "PROG.APP", true},
      {"A?.APP", "A.APP", true},   {"A?.APP", "AB.APP", true},   {"A?.APP", "ABC.APP", false},
      {"???.*", "AB.X", true},     {"PROG.APP", "PROG.APP", true}, {"PROG.APP", "PROG2.APP", false},
      {"*.*", "..", true},         {"*.APP", "..", false},       {"PROG.", "PROG", true},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesDosPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

}  // namespace
}  // namespace jov::platform
