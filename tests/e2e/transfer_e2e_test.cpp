// The transfers of jov on a pseudo-terminal, read through libvterm, with
// vexsim serving the calculator: each scene starts jov on an application
// of its own, plays the user's keys and checks the screen, then the
// calculator's memory once vexsim has stopped, and the PC files.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e/jov_in_world.h"
#include "e2e/key_bytes.h"
#include "e2e/terminal_session.h"
#include "integration/calculator_memory.h"
#include "integration/programs.h"
#include "sim/binary_image.h"

namespace jov::e2e {
namespace {

// A deadline only: forty variables at 9600 baud under the sanitizers are slow.
constexpr int kWait = 30000;

enum class Do {
  Keys,   // key names (key_bytes.h), separated by blanks
  Type,   // text typed as it stands
  Click,  // left click at row, column
  See,    // the text appears on the screen (row -1: anywhere)
  Gone,   // the text is no longer on the screen
  Changes,  // the row holding the text shows something else, the text still on it
  Keep,   // once jov is quiet, the screen is kept
  Same,   // the screen is the one kept again
};

struct Step {
  Do what;
  std::string text;
  int row = -1;
  int column = 0;
};

// A calculator variable after the scene: its value, or none for absent.
struct Held {
  std::vector<std::string> directory;
  std::string name;
  std::optional<std::string> value;
};

// A PC file below the test's D: drive: written before the scene, or
// what it holds afterwards.
struct PcFile {
  enum class Holds { Bytes, BinaryImage, Nothing };
  std::string path;  // "WORK/OUT.VAR"
  std::string bytes;
  Holds holds = Holds::Bytes;
};

struct Scene {
  const char* name;
  std::string application;  // D:\WORK\PROG.APP
  std::vector<Step> steps;
  std::vector<Held> memory;
  std::vector<std::string> vexsim;  // its options
  std::vector<PcFile> before = {};
  std::vector<PcFile> after = {};
};

void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

Step Keys(std::string names) { return {Do::Keys, std::move(names)}; }
Step Type(std::string text) { return {Do::Type, std::move(text)}; }
Step Click(int row, int column) { return {Do::Click, "", row, column}; }
Step See(std::string text, int row = -1) { return {Do::See, std::move(text), row}; }
Step Gone(std::string text) { return {Do::Gone, std::move(text)}; }
Step Changes(std::string text) { return {Do::Changes, std::move(text)}; }
Step Keep() { return {Do::Keep, ""}; }
Step Same() { return {Do::Same, ""}; }

// The Immediate window's first text row on the 25-row screen.
constexpr int kImmediateRow = 21;
// The first text row of the (upper) edit window.
constexpr int kEditRow = 3;

class TransferE2eTest : public ::testing::TestWithParam<Scene> {
 protected:
  void SetUp() override {
    for (const char* program : {"jov", "jovkerm", "vexsim"}) {
      if (!integration::HaveProgram(program)) GTEST_SKIP() << program << " is not built yet";
    }
    world_.Write("WORK/PROG.APP", GetParam().application);
    for (const PcFile& file : GetParam().before) world_.Write(file.path, file.bytes);
    // No pause before each packet: a pseudo-terminal needs none.
    world_.Write("JOV.INI", "[DataCom]\r\nKermitPacketDelay = 0\r\n");
    ASSERT_TRUE(world_.StartVexsim(GetParam().vexsim));
    std::string error;
    ASSERT_TRUE(StartJovInWorld(session_, world_, {"D:\\WORK\\PROG.APP"}, error)) << error;
  }

  void Play(const Step& s) {
    switch (s.what) {
      case Do::Keys: {
        std::string unknown;
        const std::string bytes = XtermKeys(s.text, unknown);
        ASSERT_FALSE(bytes.empty()) << unknown;
        return session_.Send(bytes);
      }
      case Do::Type:
        return session_.Send(s.text);
      case Do::Click:
        return session_.Click({s.row, s.column});
      case Do::See:
        if (s.row < 0) {
          EXPECT_TRUE(session_.WaitForText(s.text, kWait)) << s.text << "\n" << session_.ScreenText();
        } else {
          EXPECT_TRUE(session_.WaitUntil([&] { return session_.RowText(s.row).find(s.text) != std::string::npos; },
                                         kWait))
              << s.text << " on row " << s.row << "\n" << session_.ScreenText();
        }
        return;
      case Do::Gone:
        EXPECT_TRUE(session_.WaitUntilGone(s.text, kWait)) << s.text << "\n" << session_.ScreenText();
        return;
      case Do::Changes: {
        ASSERT_TRUE(session_.WaitForText(s.text, kWait)) << s.text << "\n" << session_.ScreenText();
        const std::optional<CellPosition> at = session_.Find(s.text);
        ASSERT_TRUE(at.has_value()) << s.text << " went at once\n" << session_.ScreenText();
        const int row = at->row;
        const std::string before = session_.RowText(row);
        EXPECT_TRUE(session_.WaitUntil(
            [&] {
              const std::string now = session_.RowText(row);
              return now != before && now.find(s.text) != std::string::npos;
            },
            kWait))
            << s.text << " on row " << row << " stays " << before << "\n" << session_.ScreenText();
        return;
      }
      case Do::Keep:
        session_.WaitForQuiet(100, kWait);
        kept_ = session_.ScreenText();
        return;
      case Do::Same:
        EXPECT_TRUE(session_.WaitUntil([&] { return session_.ScreenText() == kept_; }, kWait))
            << kept_ << "\n---\n" << session_.ScreenText();
        return;
    }
  }

  integration::World world_;
  TerminalSession session_;
  std::string kept_;
};

TEST_P(TransferE2eTest, Scene) {
  for (const Step& step : GetParam().steps) {
    Play(step);
    if (HasFailure()) return;
  }
  world_.StopVexsim();
  integration::CalculatorMemory memory;
  std::string error;
  ASSERT_TRUE(memory.Load(world_.Memory(), error)) << error;
  for (const Held& held : GetParam().memory) {
    EXPECT_EQ(memory.Object(held.directory, held.name), held.value) << held.name;
  }
  EXPECT_TRUE(memory.WorkingVariables().empty());
  EXPECT_TRUE(std::filesystem::is_empty(world_.Host("TMP")));
  for (const PcFile& file : GetParam().after) {
    if (file.holds == PcFile::Holds::BinaryImage) {
      EXPECT_TRUE(sim::IsBinaryImage(world_.Read(file.path))) << file.path;
    } else if (file.holds == PcFile::Holds::Nothing) {
      EXPECT_FALSE(std::filesystem::exists(world_.Host(file.path))) << file.path;
    } else {
      EXPECT_EQ(world_.Read(file.path), file.bytes) << file.path;
    }
  }
}

// Forty variables in a directory, each with a few lines.
std::string Forty() {
  std::string application;
  for (int i = 1; i <= 40; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    application += "/Var { HOME G V" + n + " }\r\n\"variable " + n + " of forty, with some text to send\"\r\n";
  }
  return application;
}

// The calculator's memory after the forty have travelled.
std::vector<Held> FortyHeld() {
  std::vector<Held> held;
  for (int i = 1; i <= 40; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    held.push_back({{"G"}, "V" + n, "\"variable " + n + " of forty, with some text to send\""});
  }
  return held;
}

const std::string kThree = "/Var A\r\n1\r\n/Var B\r\n2\r\n/Var C\r\n3\r\n";
// A line of 77 characters, the Immediate window's 78 columns less one: its
// "\\" is written "\092" when it is committed, and then it passes the row.
const std::string kTooLongOnceTranslated = "N 1 + 'N' STO \"" + std::string(59, 'y') + "\\\\\"";
const std::string kTwoInD = "/Var { HOME D X }\r\n1\r\n/Var { HOME D Y }\r\n2\r\n";

// A program as a calculator text file, as the calculator gives it back
// in ASCII mode, and as its memory holds it.
const std::string kProgramFile = "%%VX: T(3)A(D)F(.);\r\n\\<< 1 + \\>>\r\n";
const std::string kProgramGot = "%%VX: T(3)A(D)F(.);\r\n\\<<\r\n  1 +\r\n\\>>\r\n";
const std::string kProgramHeld = "\xAB 1 + \xBB";

std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts) {
  std::vector<Step> steps;
  for (const std::vector<Step>& part : parts) steps.insert(steps.end(), part.begin(), part.end());
  return steps;
}

// The file dialogs' field starts with "*.VAR": emptied, then `name`.
std::vector<Step> FileName(const std::string& name) { return {Keys("Home Del Del Del Del Del"), Type(name)}; }
// Send From File, until its transfer is over: back from Send File over
// Help, Cancel and OK to Send As Vexon Variable (Tab would pass the
// lists, which fill in their entries).
std::vector<Step> SendFromFile(const std::string& file, const std::string& sendAs, const std::string& shown) {
  return Join({{Keys("Alt+T F"), See("Send File:")}, FileName(file),
               {Keys("Shift+Tab Shift+Tab Shift+Tab Shift+Tab"), Type(sendAs), Keys("Enter"),
                See("Sending variable " + shown), Gone("To cancel, press")}});
}
// Get To File up to the file's name, in the mode the dialog shows.
std::vector<Step> GetToFile(const std::string& variable, const std::string& file) {
  return Join({{Keys("Alt+T T"), See("Save As File:"), Type(variable), Keys("Tab")}, FileName(file)});
}
// The calculator's memory at the start: HOME holds BIG, a long string.
std::string BigString() {
  return "VEXSIM MEMORY 1\r\nTRANSIO 1\r\nSYSTEM FLAGS 0000000000000000\r\nUSER FLAGS 0000000000000000\r\n"
         "PATH { HOME }\r\nDIR\r\n  BIG\r\n    \"" +
         std::string(6000, 'x') + "\"\r\nEND\r\n";
}
const std::vector<Step> kGetRuns = {Keys("Enter"), See("Getting variable PROG"), Gone("To cancel, press")};
// Back from Save As File over the variable, Help, Cancel and OK.
const Step kToBinary = Keys("Shift+Tab Shift+Tab Shift+Tab Shift+Tab Shift+Tab Space");

const Scene kScenes[] = {
    {"ImmediateWindowShowsTheStack",
     kThree,
     {See("PROG.APP: A"), Click(kImmediateRow, 1), Type("1 2 +"), Keys("Enter"), See("  1: 3", kImmediateRow + 1)},
     {},
     {}},
    // A program typed with its digraphs is stored and run; an error of the
    // calculator is shown as the answer's own line.
    {"ImmediateWindowStoresAndRunsAProgram",
     kThree,
     {See("PROG.APP: A"), Click(kImmediateRow, 1), Type("\\<< 6 7 * \\>> 'P' STO P"), Keys("Enter"),
      See("  1: 42", kImmediateRow + 1)},
     {{{}, "P", "\xAB 6 7 * \xBB"}},  // the calculator's « and »
     {}},
    {"ImmediateWindowShowsTheCalculatorsError",
     kThree,
     {See("PROG.APP: A"), Click(kImmediateRow, 1), Type("CLEAR DROP"), Keys("Enter"), See("Error:", kImmediateRow + 1)},
     {},
     {}},
    // After Send All, C is changed on the calculator only; then A is
    // edited and a new variable typed in the split view: Send Changed
    // sends those two, after the question about the unnamed one. Keys
    // typed during a send wait for its end: a second F5 finds nothing
    // changed once the send is over.
    {"SendChangedSendsTheEditedVariablesOnly",
     kThree,
     {See("PROG.APP: A"), Keys("Shift+F5 F5"), See("No variables have changed"), Keys("Enter"),
      Gone("No variables have changed"), Click(kImmediateRow, 1), Type("CLEAR 99 'C' STO 77"), Keys("Enter"),
      See("1: 77"), Click(kEditRow, 1), Keys("Home"), Type("4"), Keys("Shift+F6"), See("PROG.APP: UNNAMED"), Type("5"),
      Keys("F5"), See("One or more variables are not named"), Type("y"), Keys("F5"),
      See("No variables have changed"), Keys("Enter"), Gone("No variables have changed"), Click(kImmediateRow, 1), Keys("Down Down Down Down"),
      Type("CLEAR A UNNAMED"), Keys("Enter"), See("2: 41"), See("1: 5")},
     {{{}, "A", "41"}, {{}, "B", "2"}, {{}, "C", "99"}, {{}, "UNNAMED", "5"}},
     {}},
    {"RejectedTextIsShownWithItsMessage",
     "/Var GOOD\r\n1\r\n/Var { HOME D BAD }\r\n\\<< 1 2 + \\>> \\>>\r\n/Var OTHER\r\n2\r\n",
     {See("PROG.APP: GOOD"), Keys("Shift+F5"), See("invalid syntax in variable data"),
      See("Use Search menu Find Next command"), See("PROG.APP: { HOME D BAD }"), Keys("Enter"),
      Gone("invalid syntax")},
     {{{}, "GOOD", "1"}, {{"D"}, "BAD", std::nullopt}},
     {}},
    // Forty variables at 9600 baud take a while: Q comes in the middle.
    {"QCancelsASendAndTheCalculatorIsCleanedUp",
     Forty(),
     {See("PROG.APP: { HOME G V01 }"), Keys("Shift+F5"), See("Sending 40 variable(s)"), See("Sending variable "),
      Type("q"), See("Kermit error message: Interrupted"), See("Cannot ")},
     {{{"G"}, "V40", std::nullopt}},
     {"--baud", "9600"}},
    // A blank name sends the file under its own name, less ".VAR".
    {"SendFromFileUnderItsOwnNameAndAsAPath",
     kThree,
     Join({{See("PROG.APP: A")}, SendFromFile("WORK\\PROG", "", "PROG "),
           SendFromFile("WORK\\PROG.VAR", "{ G P }", "{ G P }")}),
     {{{}, "PROG", kProgramHeld}, {{"G"}, "P", kProgramHeld}},
     {},
     {{"WORK/PROG.VAR", kProgramFile}}},
    // ASCII, then binary (kept for the next time, where the question
    // about an existing file is answered No and the dialog left); the
    // binary image goes back as it came.
    {"GetToFileInBothModesAndTheImageGoesBack",
     kThree,
     Join({{See("PROG.APP: A")}, SendFromFile("WORK\\PROG", "", "PROG "), GetToFile("PROG", "WORK\\OUT"), kGetRuns,
           GetToFile("PROG", "WORK\\BIN"), {kToBinary}, kGetRuns, GetToFile("PROG", "WORK\\OUT"),
           {Keys("Enter"), See("File already exists"), Type("n"), Gone("File already exists"), Keys("Esc"),
            Gone("Save As File:")},
           SendFromFile("WORK\\BIN.VAR", "R", "R")}),
     {{{}, "PROG", kProgramHeld}, {{}, "R", kProgramHeld}},
     {},
     {{"WORK/PROG.VAR", kProgramFile}},
     {{"WORK/OUT.VAR", kProgramGot}, {"WORK/BIN.VAR", "", PcFile::Holds::BinaryImage}}},
    // At 9600 baud the long string takes seconds: Q comes while it
    // arrives, and the part that came is not kept.
    {"QCancelsAGetToFileAndLeavesNoFile",
     kThree,
     Join({{See("PROG.APP: A")}, GetToFile("BIG", "WORK\\BIG"),
           {Keys("Enter"), See("Getting variable BIG"), See("Get variable"), Type("q"),
            See("Kermit error message: Interrupted"), See("Cannot get variable")}}),
     {{{}, "BIG", "\"" + std::string(6000, 'x') + "\""}},
     {"--baud", "9600"},
     {{"MEMORY.TXT", BigString()}},
     {{"WORK/BIG.VAR", "", PcFile::Holds::Nothing}}},
    // The scenes of Send All, Update Variable, the live progress window
    // and the Immediate window's limit.
    // A is changed on the calculator between two Send Alls: the second
    // sends it again though nothing changed in the application.
    {"SendAllSendsEveryVariableAndClearsTheFlags",
     "/Var A\r\n1\r\n/Var { HOME D B }\r\n\"two\"\r\n/Var { HOME D E C }\r\n\\<< 1 2 + \\>>\r\n",
     {See("PROG.APP: A"), Keys("Shift+F5"), See("Sending 3 variable(s)"), Gone("Sending 3 variable(s)"),
      Click(kImmediateRow, 1), Type("99 'A' STO A"), Keys("Enter"), See("1: 99", kImmediateRow + 1),
      Keys("Shift+F5"), See("Sending 3 variable(s)"), Gone("Sending 3 variable(s)"), Keys("F5"),
      See("No variables have changed"), Keys("Enter"), Gone("No variables have changed"), Type("CLEAR A"),
      Keys("Enter"), See("1: 1")},
     {{{}, "A", "1"}, {{"D"}, "B", "\"two\""}, {{"D", "E"}, "C", "\xAB 1 2 + \xBB"}},
     {}},
    // X comes into the application and is shown; asked for again, No to
    // replacing it keeps the dialog open for another name.
    {"GetVariableAddsItAndNoToReplacingKeepsTheDialog",
     "/Var A\r\n1\r\n",
     {See("PROG.APP: A"), Click(kImmediateRow, 1), Type("5 'X' STO 7"), Keys("Enter"),
      See("1: 7", kImmediateRow + 1), Click(kEditRow, 1), Keys("Alt+T"), See("Get Variable..."), Type("g"),
      See("Get Vexon Variable:"), Type("X"), Keys("Enter"), See("PROG.APP: X"), See("│5 ", kEditRow),
      Gone("Getting variable"), Keys("Alt+T"), See("Get Variable..."), Type("g"), See("Get Vexon Variable:"),
      Type("X"), Keys("Enter"), See("Variable already exists"), Type("n"), Gone("Variable already exists"),
      See("Get Vexon Variable: [X"), Keys("Esc"), Gone("Get Vexon Variable:"), See("PROG.APP: X")},
     {{{}, "X", "5"}},
     {}},
    // The calculator's A beside the application's, the application's above.
    {"UpdateVariableShowsTheCalculatorsVersionBesideTheApplications",
     "/Var A\r\n1\r\n/Var B\r\n2\r\n",
     {See("PROG.APP: A"), Click(kImmediateRow, 1), Type("\"calc\" 'A' STO A"), Keys("Enter"),
      See("1: \"calc\"", kImmediateRow + 1), Click(kEditRow, 1), Keys("Alt+T"), See("Update Variable..."),
      Type("u"), See("Variable Name: [A "), Keys("Enter"), See("PROG.APP: A?NEW", 11), See("│\"calc\"", 12),
      See("PROG.APP: A ", 2), See("│1 ", kEditRow), Gone("Updating variable")},
     {{{}, "A", "\"calc\""}},
     {}},
    // Split already, B below: the copy goes below, B itself above.
    {"UpdateVariableInASplitEditorPutsTheCopyBelow",
     "/Var A\r\n1\r\n/Var B\r\n2\r\n",
     {See("PROG.APP: A"), Keys("Shift+F6"), See("PROG.APP: UNNAMED", 11), Keys("Shift+F2"), See("PROG.APP: B", 11),
      Click(kImmediateRow, 1), Type("\"calcB\" 'B' STO 7"), Keys("Enter"), See("1: 7", kImmediateRow + 1),
      Click(12, 1), Keys("Alt+T"), See("Update Variable..."), Type("u"), See("Variable Name: [B "), Keys("Enter"),
      See("PROG.APP: B?NEW", 11), See("│\"calcB\"", 12), See("PROG.APP: B ", 2), See("│2 ", kEditRow)},
     {{{}, "B", "\"calcB\""}},
     {}},
    // The step and what moved change while the forty go, at 9600 baud.
    {"ProgressWindowFollowsASendOfForty",
     Forty(),
     {See("PROG.APP: { HOME G V01 }"), Keys("Shift+F5"), See("Sending 40 variable(s)"),
      See("Sending variable "), See(" of 40: HOME/G/V"), Changes(" of 40: HOME/G/V"), See(" bytes moved, "),
      Changes(" bytes moved, "), Gone("Sending 40 variable(s)"), Keys("F5"), See("No variables have changed"),
      Keys("Enter"), Gone("No variables have changed")},
     FortyHeld(),
     {"--baud", "9600"}},
    // The line runs once shortened: N counts the runs.
    {"ImmediateLineTooLongOnceTranslatedRunsNothing",
     kThree,
     {See("PROG.APP: A"), Click(kImmediateRow, 1), Type("0 'N' STO N"), Keys("Enter"),
      See("1: 0", kImmediateRow + 1), Type(kTooLongOnceTranslated), Keys("Enter"), See("Error 504:"),
      See("Translated Vexon Immediate input line"), See("cannot exceed one line"), Keys("Enter"),
      Gone("Error 504:"), See(kTooLongOnceTranslated, kImmediateRow + 2), Keys("Backspace Backspace Backspace"),
      Type("\""), Keys("Enter"), See("1: \"" + std::string(59, 'y') + "\"")},
     {{{}, "N", "1"}},
     {}},
    // The Kermit program on the terminal, found beside jov: a command to
    // the calculator and one of its own, then the screen as it was.
    {"KermitShellHandsTheTerminalOverAndTakesItBack",
     kThree,
     {See("PROG.APP: A"), Keys("Alt+T"), See("Kermit Shell"), Keys("Esc"), Gone("Kermit Shell"), Keep(), Keys("Alt+T"),
      See("Kermit Shell"), Type("k"), See("To exit Kermit, type EXIT and press Enter"), See("Jovkerm> "),
      Gone("PROG.APP: A"), Type("remote host 6 7 * DUP 'K' STO\r"), See("1: 42"), Type("show\r"),
      See("Block check"), Type("exit\r"), Same()},
     {{{}, "K", "42"}},
     {}},
    // Turned on through its question (No leaves it off) and check mark, the
    // send calls the calculator's library; F5 typed meanwhile finds nothing
    // left to send.
    {"EnhancedTransferSendsThroughTheLibrary",
     kTwoInD,
     {See("PROG.APP: { HOME D X }"), Keys("Alt+T"), See("Enhanced Transfer"), Type("e"),
      See("Do you still want to turn on enhanced transfer?"), Type("n"), Gone("Do you still"), Keys("Alt+T"),
      See("│ Enhanced Transfer"), Type("e"), See("Do you still want to turn on enhanced transfer?"), Keys("Enter"),
      Gone("Do you still"), Keys("Alt+T"),
      See("•Enhanced Transfer"), Keys("Esc"), Gone("Kermit Shell"), Keys("Shift+F5 F5"),
      See("No variables have changed"), Keys("Enter"), Gone("No variables have changed")},
     {{{"D"}, "X", "1"}, {{"D"}, "Y", "2"}},
     {}},
    {"EnhancedTransferWithoutTheLibraryFailsAndSaysWhy",
     kTwoInD,
     {See("PROG.APP: { HOME D X }"), Keys("Alt+T"), See("Enhanced Transfer"), Type("e"),
      See("Do you still want to turn on enhanced transfer?"), Keys("Enter"), Gone("Do you still"), Keys("Shift+F5"),
      See("Cannot find transfer utilities library JOVXFER;"), See("Vexon error message: JOVXFER not present"),
      Keys("Enter"), Gone("JOVXFER not present")},
     {{{"D"}, "X", std::nullopt}, {{"D"}, "Y", std::nullopt}},
     {"--no-library"}},
};

INSTANTIATE_TEST_SUITE_P(Transfers, TransferE2eTest, ::testing::ValuesIn(kScenes),
                         [](const auto& scene) { return std::string(scene.param.name); });

}  // namespace
}  // namespace jov::e2e
