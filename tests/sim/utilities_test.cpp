// The transfer utilities, as the scripts call them: sent from their XFU
// files, or as the commands of the library JOVXFER. Every script must leave
// the calculator as it found it, apart from what it transferred.

#include <gtest/gtest.h>

#include "sim/client_link.h"
#include "sim/library.h"

namespace jov::sim {
namespace {

using kermit::Status;
using testing::ClientLink;

struct Utility {
  const char* file;
  const char* variable;
  const char* command;
};

constexpr Utility kGtoSDir{"GTOSDIR.XFU", "xFgD", "xFigSd"};
constexpr Utility kGtoSIDir{"GTOSIDIR.XFU", "xFgI", "xFigSi"};
constexpr Utility kGtoGDir{"GTOGDIR.XFU", "xFgD", "xFigGd"};
constexpr Utility kGtoGIDir{"GTOGIDIR.XFU", "xFgI", "xFigGi"};
constexpr Utility kGtoPIDir{"GTOPIDIR.XFU", "xFgP", "xFigP"};
constexpr Utility kProtVars{"PROTVARS.XFU", "xFpV", "xFipV"};
constexpr Utility kClrDirs{"CLRDIRS.XFU", "xFcD", "xFicD"};

// The counted-string path argument of a path.
std::string Arg(const std::string& path) {
  // The count must be the exact length of the path: { HOME D B } has 12 characters, giving C$ 12 {
  // HOME D B }. The name to call follows on the same line, so the count tells where the string
  // ends.
  return "C$ " + std::to_string(path.size()) + " " + path;
}

// Order matters: PATH runs before HOME, so xFxD gets the directory the calculator was in, and RCLF
// runs before -36 SF, so xFsF gets the flags as they were.
const char* const kSaveStates = "remote host 3 TRANSIO PATH HOME 'xFxD' STO RCLF 'xFsF' STO -36 SF";
// The flags and the path are read before PURGE deletes the variables that hold them. The path
// waits on the stack below the list until EVAL goes back to it.
const char* const kSendCleanUp =
    "remote host HOME xFsF STOF xFxD { xFxD xFsF xFiD xFgD xFkE } PURGE EVAL";
const char* const kGetCleanUp = "remote host HOME xFsF STOF xFxD { xFxD xFsF xFiD xFgD } PURGE EVAL";

// Working variables ("xF...") anywhere in a directory.
void FindWorkingVariables(const Directory& d, const std::string& where, std::string& found) {
  // A find is listed with its path: xFgD left in directory D of HOME adds "D/xFgD ". Just the
  // start of the name is compared.
  for (const auto& [name, v] : d.vars) {
    if (name.rfind("xF", 0) == 0) found += where + name + " ";
    if (v.type == ObjType::Directory) FindWorkingVariables(*v.dir, where + name + "/", found);
  }
}

// Each TEST_P runs twice: with false the utilities are sent as files and called by variable name,
// with true they are called as library commands. Start must come before ExpectRestored, which
// compares with what Start recorded.
class UtilitiesTest : public ::testing::TestWithParam<bool> {
 protected:
  UtilitiesTest() { calc.SetLibrary(&library); }

  bool Enhanced() const { return GetParam(); }

  // The send of a utility (none with enhanced transfer).
  void Utility(std::vector<std::string>& lines, const jov::sim::Utility& u) const {
    // This method hides the struct of the same name inside the class, hence the qualified
    // jov::sim::Utility.
    if (!Enhanced()) lines.push_back(std::string("send ") + u.file + " " + u.variable);
  }

  // The call of a utility with its path argument.
  std::string Call(const std::string& pathArgument, const jov::sim::Utility& u) const {
    // For { A } and PROTVARS.XFU sent as a file this gives "remote host C$ 5 { A } xFpV". The
    // prefix is 12 characters long; tests that expect an error cut it off with substr(12) and pass
    // the rest to link.Host, to read the message.
    return "remote host " + pathArgument + " " + (Enhanced() ? u.command : u.variable);
  }

  // Sets up user memory, flags and the current directory to start from.
  void Start(const std::string& setup) {
    auto r = link.Host(setup);
    ASSERT_EQ(r.status, Status::Ok) << r.message;
    ASSERT_EQ(link.Host("CLEAR").status, Status::Ok);
    // Taken after the setup and CLEAR, so a flag set by the setup belongs to the state that a
    // script must bring back.
    flagsBefore = calc.SystemFlags();
    pathBefore = calc.Path();
  }

  // Nothing of the script stays behind.
  void ExpectRestored() {
    std::string found;
    FindWorkingVariables(calc.Home(), "", found);
    EXPECT_EQ(found, "");
    EXPECT_EQ(calc.SystemFlags(), flagsBefore);
    EXPECT_EQ(calc.Path(), pathBefore);
    EXPECT_EQ(calc.Depth(), 0u);
  }

  std::string Show(const std::string& command) {
    auto r = link.Host(command);
    std::string text = r.status == Status::Ok ? r.text : "Error: " + r.message;
    link.Host("CLEAR");
    return text;
  }

  Calculator calc;
  Jovxfer library;
  ClientLink link{calc};
  uint64_t flagsBefore = 0;
  std::vector<std::string> pathBefore;
};

TEST_P(UtilitiesTest, LibraryReadsEveryUtility) { EXPECT_TRUE(library.Ok()); }

// The send of the example: variables A and { HOME D B }, no installation
// directory, from a calculator that was in { HOME W }.
TEST_P(UtilitiesTest, SendIntoCurrentAndHomeDirectories) {
  Start("'W' CRDIR W");
  std::vector<std::string> lines{kSaveStates};
  Utility(lines, kGtoSDir);
  // Without an installation directory the saved path also serves as xFiD. DUP keeps a copy for
  // EVAL, which returns to W, so A is stored there.
  lines.push_back("remote host HOME xFxD DUP 'xFiD' STO EVAL");
  ASSERT_EQ(testing::RunRemoteLines(link, lines), "");
  ASSERT_EQ(link.Send("%%VX: T(3)A(D)F(.);\r\n\\<< 1 \\>>\r\n", "A").status, Status::Ok);
  ASSERT_EQ(testing::RunRemoteLines(link, {Call(Arg("{ HOME D B }"), kGtoSDir)}), "");
  ASSERT_EQ(link.Send("%%VX: T(3)A(D)F(.);\r\n\"b\"\r\n", "B").status, Status::Ok);
  ASSERT_EQ(testing::RunRemoteLines(link, {kSendCleanUp}), "");
  ExpectRestored();
  EXPECT_EQ(Show("'A' RCL HOME D 'B' RCL W"), "2: \\<< 1 \\>>\r\n1: \"b\"\r\n");
}

// An installation directory: created where it is missing, the base of the
// relative variable paths; a relative installation path starts from where
// the calculator was.
TEST_P(UtilitiesTest, SendIntoInstallationDirectory) {
  Start("'W' CRDIR W -51 SF");
  std::vector<std::string> lines{kSaveStates};
  Utility(lines, kGtoSDir);
  Utility(lines, kGtoSIDir);
  lines.push_back(Call(Arg("{ INST }"), kGtoSIDir));
  // PART is created under INST, and { Y } below starts again from INST rather than from PART: the
  // final check finds Y before it enters PART.
  lines.push_back(Call(Arg("{ PART X }"), kGtoSDir));
  ASSERT_EQ(testing::RunRemoteLines(link, lines), "");
  ASSERT_EQ(link.Send("%%VX: T(3)A(D)F(,);\r\n2,5\r\n", "X").status, Status::Ok);
  ASSERT_EQ(testing::RunRemoteLines(link, {Call(Arg("{ Y }"), kGtoSDir)}), "");
  ASSERT_EQ(link.Send("7", "Y").status, Status::Ok);
  ASSERT_EQ(testing::RunRemoteLines(link, {kSendCleanUp}), "");
  ExpectRestored();
  EXPECT_EQ(Show("INST Y PART X { HOME W } EVAL"), "2: 7\r\n1: 2,5\r\n");
}

TEST_P(UtilitiesTest, ProtectFindsAnExistingVariable) {
  Start("'INST' CRDIR INST 1 'A' STO HOME");
  std::vector<std::string> lines{kSaveStates};
  Utility(lines, kProtVars);
  Utility(lines, kGtoPIDir);
  lines.push_back(Call(Arg("{ HOME INST }"), kGtoPIDir));
  lines.push_back(Call(Arg("{ B }"), kProtVars));
  lines.push_back(Call(Arg("{ HOME INST NEW }"), kProtVars));
  ASSERT_EQ(testing::RunRemoteLines(link, lines), "");
  // A exists in INST, so this call must fail. The purge list below does not name xFgP, so
  // ExpectRestored also checks that this variable is already gone.
  EXPECT_EQ(link.Host(Call(Arg("{ A }"), kProtVars).substr(12)).message, "Name Conflict");
  ASSERT_EQ(testing::RunRemoteLines(
                link, {"remote host HOME xFsF STOF xFxD { xFxD xFsF xFpV } PURGE EVAL"}),
            "");
  ExpectRestored();
}

TEST_P(UtilitiesTest, ProtectThenSendLeavesNothingBehind) {
  Start("HOME");
  std::vector<std::string> lines{kSaveStates};
  Utility(lines, kProtVars);
  Utility(lines, kGtoPIDir);
  lines.push_back(Call(Arg("{ HOME INST }"), kGtoPIDir));  // missing: stays in HOME
  lines.push_back(Call(Arg("{ A }"), kProtVars));
  lines.push_back("remote host HOME xFsF STOF xFxD { xFxD xFsF xFpV } PURGE EVAL");
  // The second script may save its states only after the first has restored and purged; otherwise
  // it would record the first one's flags as the original ones.
  lines.push_back(kSaveStates);
  Utility(lines, kGtoSIDir);
  lines.push_back(Call(Arg("{ HOME INST }"), kGtoSIDir));
  lines.push_back(kSendCleanUp);
  ASSERT_EQ(testing::RunRemoteLines(link, lines), "");
  ExpectRestored();
  EXPECT_EQ(Show("HOME 'INST' VTYPE"), "1: 15\r\n");
}

TEST_P(UtilitiesTest, ClearDirsEmptiesSubdirectoriesButNeverHome) {
  Start("'KEEP' 'K' STO 'INST' CRDIR INST 'PART' CRDIR PART 1 'X' STO 'DEEP' CRDIR HOME");
  std::vector<std::string> lines{kSaveStates};
  Utility(lines, kClrDirs);
  Utility(lines, kGtoSIDir);
  lines.push_back(Call(Arg("{ HOME INST }"), kGtoSIDir));
  // Clearing { PART } must remove X and the nested DEEP but leave PART itself, empty. { HOME }
  // must leave K alone, and { NONE }, which does not exist, must not fail.
  lines.push_back(Call(Arg("{ PART }"), kClrDirs));
  lines.push_back(Call(Arg("{ HOME }"), kClrDirs));
  lines.push_back(Call(Arg("{ NONE }"), kClrDirs));
  lines.push_back("remote host HOME xFsF STOF xFxD { xFxD xFsF xFiD xFcD } PURGE EVAL");
  ASSERT_EQ(testing::RunRemoteLines(link, lines), "");
  ExpectRestored();
  EXPECT_EQ(Show("{ HOME INST PART } EVAL VARS HOME K"), "2: { }\r\n1: 'KEEP'\r\n");
}

TEST_P(UtilitiesTest, GetFindsTheVariableWithTheApplicationsModes) {
  Start("'D' CRDIR D 1.5 'B' STO HOME 'W' CRDIR W");
  // The mode flags are changed after RCLF, so the clean-up undoes them. They shape what is sent:
  // the stored 1.5 goes out as 1,5 under the header A(R)F(,).
  std::vector<std::string> lines{
      "remote host 3 TRANSIO PATH HOME 'xFxD' STO RCLF 'xFsF' STO -35 CF -36 SF -17 SF -18 CF -51 SF"};
  Utility(lines, kGtoGDir);
  lines.push_back("remote host HOME xFxD DUP 'xFiD' STO EVAL");
  lines.push_back(Call(Arg("{ HOME D B }"), kGtoGDir));
  ASSERT_EQ(testing::RunRemoteLines(link, lines), "");
  auto got = link.Get("B");
  ASSERT_EQ(got.status, Status::Ok) << got.message;
  EXPECT_EQ(got.text, "%%VX: T(3)A(R)F(,);\r\n1,5\r\n");
  EXPECT_EQ(link.Host(Call(Arg("{ HOME D Z }"), kGtoGDir).substr(12)).message, "Undefined Name");
  EXPECT_EQ(link.Host(Call(Arg("{ HOME Q B }"), kGtoGDir).substr(12)).message, "Undefined Name");
  ASSERT_EQ(testing::RunRemoteLines(link, {kGetCleanUp}), "");
  ExpectRestored();
}

TEST_P(UtilitiesTest, UpdateFindsTheVariableInTheInstallationDirectory) {
  Start("'INST' CRDIR INST 'X' 'X' STO HOME");
  std::vector<std::string> lines{kSaveStates};
  Utility(lines, kGtoGDir);
  Utility(lines, kGtoGIDir);
  lines.push_back(Call(Arg("{ HOME INST }"), kGtoGIDir));
  lines.push_back(Call(Arg("{ X }"), kGtoGDir));
  ASSERT_EQ(testing::RunRemoteLines(link, lines), "");
  EXPECT_EQ(link.Get("X").text, "%%VX: T(3)A(D)F(.);\r\n'X'\r\n");
  // The utility purged itself: a second call needs it sent again.
  if (!Enhanced()) {
    // The calls before left the calculator in INST, so HOME comes first to put xFgI there.
    // kGetCleanUp does not purge xFgI, so the utility must be gone even after its call fails.
    link.Host("HOME");
    ASSERT_EQ(link.Send(testing::XfuText(kGtoGIDir.file), "xFgI").status, Status::Ok);
  }
  EXPECT_EQ(link.Host(Call(Arg("{ HOME NONE }"), kGtoGIDir).substr(12)).message, "Undefined Name");
  ASSERT_EQ(testing::RunRemoteLines(link, {kGetCleanUp}), "");
  ExpectRestored();
}

TEST_P(UtilitiesTest, WrongArgumentsGiveTheUsualErrors) {
  Start("-36 SF");
  const std::pair<const char*, const char*> cases[] = {
      {"", "Error: Too Few Arguments"},
      {"5 ", "Error: Bad Argument Type"},
      {"\"{ }\" ", "Error: Bad Argument Value"},
  };
  for (const auto* u : {&kGtoSDir, &kGtoSIDir, &kGtoGDir, &kGtoGIDir, &kGtoPIDir, &kProtVars,
                        &kClrDirs}) {
    // In turn: nothing on the stack, a number instead of a string, and a string whose path list is
    // empty. Show clears the stack after each, so the first case of the next utility finds it
    // empty.
    for (const auto& [argument, error] : cases) {
      // Sent again every time: some utilities purge themselves.
      if (!Enhanced()) {
        ASSERT_EQ(link.Send(testing::XfuText(u->file), u->variable).status, Status::Ok);
      }
      std::string name = Enhanced() ? u->command : u->variable;
      EXPECT_EQ(Show(argument + name), error) << u->file;
    }
  }
}

// A library command is found after user memory; without the library the
// name is only a name.
TEST(Library, AbsentLibraryLeavesTheName) {
  Calculator calc;
  EXPECT_EQ(calc.ExecuteLine("xFigSd"), CalcError::None);
  ASSERT_EQ(calc.Depth(), 1u);
  EXPECT_EQ(calc.Level(1).type, ObjType::Name);
}

INSTANTIATE_TEST_SUITE_P(Transfer, UtilitiesTest, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Enhanced" : "Files"; });

}  // namespace
}  // namespace jov::sim
