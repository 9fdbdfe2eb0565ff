// jov itself on a pseudo-terminal, read through libvterm: each scene starts
// jov in a work directory of its own on a copy of DEMO.APP, plays keys,
// mouse actions, resizes and signals as a user's terminal makes them, and
// checks the screen, the exit status and the files left behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/key_bytes.h"
#include "e2e/terminal_session.h"

namespace jov::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kWait = 5000;

enum class Do {
  Keys,       // key names (key_bytes.h), separated by blanks
  Type,       // text typed as it stands
  Press,      // left button down at row, column
  DragTo,     // the pointer moves there with the button held
  Release,    // left button up at row, column
  Resize,     // the terminal becomes row x column
  Signal,     // the signal `row` (SIGHUP: the terminal window was closed)
  Close,      // the terminal goes away
  Restart,    // jov again in the same work directory, on the same file
  See,        // the text appears on the screen (row -1: anywhere)
  Gone,       // the text is no longer on the screen
  SeeAt,      // the text starts at row, column
  Titles,     // `row` window title lines name DEMO.APP
  Exit,       // jov ends with exit status `row`
  GivenBack,  // jov gave the terminal back: mouse reports off, the normal screen
  FileHas,    // the work directory's file `text` holds `more`
  FileLacks,  // ... does not hold `more`
  Background, // the cell at row, column has the background colour index `text`
};

struct Step {
  Step(Do w, std::string t = "", int r = -1, int c = 0, std::string m = "")
      : what(w), text(std::move(t)), row(r), column(c), more(std::move(m)) {}
  Do what;
  std::string text;
  int row;
  int column;
  std::string more;
};

struct Scene {
  Scene(const char* n, std::vector<Step> s, std::string i = "", std::vector<std::string> a = {"DEMO.APP"})
      : name(n), steps(std::move(s)), ini(std::move(i)), args(std::move(a)) {}
  const char* name;
  std::vector<Step> steps;
  std::string ini;  // JOV.INI of the work directory
  std::vector<std::string> args;
};

void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

Step Keys(std::string names) { return {Do::Keys, std::move(names)}; }
Step Type(std::string text) { return {Do::Type, std::move(text)}; }
Step See(std::string text, int row = -1) { return {Do::See, std::move(text), row}; }
Step SeeAt(std::string text, int row, int column) { return {Do::SeeAt, std::move(text), row, column}; }
Step Gone(std::string text) { return {Do::Gone, std::move(text)}; }
Step Exit(int status) { return {Do::Exit, "", status}; }
Step Titles(int count) { return {Do::Titles, "", count}; }
Step FileHas(std::string file, std::string text) { return {Do::FileHas, std::move(file), -1, 0, std::move(text)}; }
Step FileLacks(std::string file, std::string text) {
  return {Do::FileLacks, std::move(file), -1, 0, std::move(text)};
}
Step Background(int row, int column, int index) { return {Do::Background, std::to_string(index), row, column}; }
Step Mouse(Do what, int row, int column) { return {what, "", row, column}; }
Step Resize(int rows, int columns) { return {Do::Resize, "", rows, columns}; }

std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The status line's hints once an edit window is active.
const std::string kHints = "Shift+F8=Save   Ctrl+F8=Exit";
const std::string kNotSaved = "The current application is not saved.  Save it now?";
// A line of 100 characters, as a macro types it.
const std::string kLong100 = "12345678 12345678 12345678 12345678 12345678 12345678 12345678 12345678 "
                             "12345678 12345678 1234567890";

class JovE2eTest : public ::testing::TestWithParam<Scene> {
 protected:
  void SetUp() override {
    // A DOS name for the work directory: J, five digits, two digits.
    static int count = 0;
    const std::string name = "J" + std::to_string(getpid() % 100000) + std::to_string(10 + count++ % 90);
    work_ = fs::path("/tmp") / name;
    fs::remove_all(work_);
    fs::create_directories(work_);
    dosWork_ = "C:\\TMP\\" + name;
    fs::copy_file(fs::path(JOV_BIN_DIR) / "DEMO.APP", work_ / "DEMO.APP");
    if (!GetParam().ini.empty()) std::ofstream(work_ / "JOV.INI") << GetParam().ini;
  }
  void TearDown() override { fs::remove_all(work_); }

  void Start() {
    session_ = std::make_unique<TerminalSession>();
    SessionOptions options;
    options.directory = work_.string();
    options.environment["JOVDRIVES"] = "C=/";
    options.environment["JOVINI"] = dosWork_;
    std::string error;
    ASSERT_TRUE(session_->Start(std::string(JOV_BIN_DIR) + "/jov", GetParam().args, options, error)) << error;
  }

  std::string FileText(const std::string& name) const {
    std::ifstream in(work_ / name);
    std::stringstream s;
    s << in.rdbuf();
    // DOS text: its lines are looked at without their CRs.
    std::string text = s.str();
    std::erase(text, '\r');
    return text;
  }

  int TitleCount() const {
    int count = 0;
    for (int r = 0; r < 60; ++r) {
      if (session_->RowText(r).find("DEMO.APP: ") != std::string::npos) ++count;
    }
    return count;
  }

  void Play(const Step& s) {
    TerminalSession& t = *session_;
    const std::string screen = "\n" + t.ScreenText();
    switch (s.what) {
      case Do::Keys: {
        std::istringstream names(s.text);
        for (std::string key; names >> key;) {
          const std::string bytes = XtermKey(key);
          ASSERT_FALSE(bytes.empty()) << key;
          t.Send(bytes);
        }
        return;
      }
      case Do::Type:
        return t.Send(s.text);
      case Do::Press:
        return t.Press({s.row, s.column});
      case Do::DragTo:
        return t.Drag({s.row, s.column});
      case Do::Release:
        return t.Release({s.row, s.column});
      case Do::Resize:
        return t.Resize(s.row, s.column);
      case Do::Signal:
        kill(t.Pid(), s.row);
        return;
      case Do::Close:
        return t.CloseTerminal();
      case Do::Restart:
        return Start();
      case Do::See:
        if (s.row < 0) {
          EXPECT_TRUE(t.WaitForText(s.text, kWait)) << s.text << "\n" << t.ScreenText();
        } else {
          EXPECT_TRUE(t.WaitUntil([&] { return t.RowText(s.row).find(s.text) != std::string::npos; }, kWait))
              << s.text << " on row " << s.row << "\n" << t.ScreenText();
        }
        return;
      case Do::Gone:
        EXPECT_TRUE(t.WaitUntilGone(s.text, kWait)) << s.text << "\n" << t.ScreenText();
        return;
      case Do::SeeAt:
        EXPECT_TRUE(t.WaitUntil([&] { return t.Find(s.text) == CellPosition{s.row, s.column}; }, kWait))
            << s.text << " at " << s.row << "," << s.column << "\n" << t.ScreenText();
        return;
      case Do::Titles:
        EXPECT_TRUE(t.WaitUntil([&] { return TitleCount() == s.row; }, kWait)) << s.row << screen;
        return;
      case Do::Exit:
        EXPECT_EQ(t.WaitForExit(kWait), s.row) << t.ScreenText();
        return;
      case Do::GivenBack:
        EXPECT_NE(t.Written().rfind("\x1b[?1002l"), std::string::npos);
        EXPECT_NE(t.Written().rfind("\x1b[?1049l"), std::string::npos);
        return;
      case Do::FileHas:
        EXPECT_NE(FileText(s.text).find(s.more), std::string::npos) << s.text << ":\n" << FileText(s.text);
        return;
      case Do::FileLacks:
        EXPECT_EQ(FileText(s.text).find(s.more), std::string::npos) << s.text << ":\n" << FileText(s.text);
        return;
      case Do::Background:
        EXPECT_TRUE(t.WaitUntil([&] { return t.Background({s.row, s.column}) == std::stoi(s.text); }, kWait))
            << s.row << "," << s.column << " in " << s.text << ", not " << t.Background({s.row, s.column});
        return;
    }
  }

  fs::path work_;
  std::string dosWork_;
  std::unique_ptr<TerminalSession> session_;
};

TEST_P(JovE2eTest, Scene) {
  Start();
  for (const Step& step : GetParam().steps) {
    Play(step);
    if (HasFatalFailure()) return;
  }
}

// The screen of 25 rows: the menu bar on row 0, the character bar's row 1,
// the edit window's title on row 2 and its text from row 3, the Immediate
// window's title on row 20 and its text on rows 21 to 23, the status line.
const Scene kScenes[] = {
    {"StartUpScreen",
     {See("File  Edit  Search  View  Variable  Transfer  Options", 0),
      See("┌────────────────────────────── DEMO.APP: GREET ───────────────────────────────┐", 2),
      See("│\"Hello from Jovix\"", 3), See("├────────────────────────────── Vexon Immediate", 20),
      See(" Jovix 0.1", 24), Keys("Ctrl+F8"), Exit(0), {Do::GivenBack}}},
    {"CharacterBarClickPutsItsCharacterAtTheCursor",
     {See("▲  «  »  →  angle  π  derivative", 1), Keys("Down"), Type("2"), Mouse(Do::Press, 1, 19),
      Mouse(Do::Release, 1, 19), See("│2π", 4), Mouse(Do::Press, 1, 79), Mouse(Do::Release, 1, 79),
      See("▲  δ  ε", 1), Mouse(Do::Press, 1, 4), Mouse(Do::Release, 1, 4), See("│2πδ", 4), Mouse(Do::Press, 1, 0),
      Mouse(Do::Release, 1, 0), See("▲  «  »", 1), Keys("Alt+W"), See("•Vexon Character Bar"), Keys("Enter"),
      Gone("derivative"), See("DEMO.APP: GREET", 1), Keys("Alt+W"), See(" Vexon Character Bar"),
      Gone("•Vexon Character Bar"), Keys("Esc"), Gone(" Vexon Character Bar"), Keys("Shift+F8"), See("DEMO.APP: 4 variable(s)"),
      FileHas("DEMO.APP", "\n2\\pi\\Gd\n"), Keys("Ctrl+F8"), Exit(0)}},
    {"PasteVexonCharacterShowsTheHiddenBarForItsChoice",
     {See("DEMO.APP: GREET", 2), Keys("F7"), See("DEMO.APP: GREET", 1), Gone("derivative"), Keys("Down Alt+Ins"),
      See("Esc=Cancel   Arrow=Next character   Enter=Paste character   F1=Help", 24), See("▲  «", 1),
      Keys("End Right Right Enter"), Gone("Arrow=Next character"), See("DEMO.APP: GREET", 1), Gone("derivative"),
      See("│ε", 3), Keys("Alt+Ins Left Enter"), See("│εδ", 3), Keys("Alt+Ins Ctrl+End Enter"), See("│εδ\\010", 3), Keys("Alt+Ins"),
      See("Arrow=Next character", 24), Keys("Esc"), Gone("Arrow=Next character"), Gone("derivative"),
      Keys("Shift+F8"), See("DEMO.APP: 4 variable(s)"), FileHas("DEMO.APP", "\n\\Ge\\Gd\\010\n"),
      Keys("Ctrl+F8"), Exit(0)}},
    {"EditorOptionsAlignTheNextCommentAndAreSavedAtExit",
     {See("DEMO.APP: GREET", 2), Keys("Alt+O"), Type("e"), See("Comment Alignment Column:"),
      Keys("Tab Tab Tab End Backspace Backspace Backspace Backspace"), Type("20"), Keys("Enter"),
      Gone("Comment Alignment Column:"), Keys("Down"), Type("dup @ c"), Keys("Up"), SeeAt("@ c", 4, 20),
      Keys("Ctrl+F8"), See(kNotSaved), Keys("n"), Exit(0), FileHas("JOV.INI", "CommentAlign = 20"),
      FileHas("JOV.INI", "; aligned my way\n")},
     "; aligned my way\r\n[Editor]\r\nCommentAlign = 41\r\n"},
    {"ColorsDialogRepaintsTheScreenInTheChosenSet",
     {See("DEMO.APP: GREET", 2), Background(5, 10, 7), Keys("Alt+O"), Type("l"),
      See("(Light letters on a dark background)"), Keys("Tab Space Enter"), Gone("(Light letters"),
      Background(5, 10, 4), Keys("Ctrl+F8"), Exit(0), FileHas("JOV.INI", "ColorSet = Night"),
      FileHas("JOV.INI", "; the user's own colours\n")},
     "; the user's own colours\r\n[Colors]\r\nColorSet = Day\r\n"},
    {"TransferAndCommunicationOptionsReachTheFiles",
     {See("DEMO.APP: GREET", 2), Keys("Alt+O"), Type("t"), See("Vexon Installation Directory:"),
      Keys("End Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace"), Type("{ HOME WORK }"), Keys("Enter"), Gone("Vexon Installation Directory:"),
      Keys("Alt+O"), Type("c"), See(" Serial Port "), Keys("Tab Space Enter"), Gone(" Serial Port "),
      Keys("Shift+F8"), See("DEMO.APP: 4 variable(s)"), FileHas("DEMO.APP", "/InstallDir { HOME WORK }"),
      Keys("Ctrl+F8"), Exit(0), FileHas("JOV.INI", "Port = COM2")}},
    {"TypedLineIsCommittedInCapitalsWithItsCommentAligned",
     {See("DEMO.APP: GREET"), Keys("Down"), Type("dup swap @ both kept"), See("│dup swap @ both kept", 4),
      Keys("Up"), See("│DUP SWAP", 4), SeeAt("@ both kept", 4, 41), Keys("Shift+F8"),
      See("DEMO.APP: 4 variable(s)"), FileHas("DEMO.APP", "DUP SWAP" + std::string(32, ' ') + "@ both kept"),
      Keys("Ctrl+F8"), Exit(0)}},
    {"LongLineBreaksIntoRowsEndingInABackslash",
     {See("DEMO.APP: GREET"), Keys("Down Ctrl+L"),
      See("│" + kLong100.substr(0, 77) + "\\", 4), See("│" + kLong100.substr(77) + " ", 5), Keys("Ctrl+F8"),
      See(kNotSaved), Keys("n"), Exit(0)},
     "[macros]\nC+L = " + kLong100 + "\n"},
    {"SplitAndUnsplit",
     {Titles(1), Keys("Shift+F6"), Titles(2), See("├", 11), Keys("Shift+F6"), Titles(1), Keys("Alt+W"),
      See(" Split Edit Window        Shift+F6"), Keys("Down Down Down Down Down Enter"), Titles(2), Keys("Alt+W"),
      See("•Split Edit Window        Shift+F6"), Keys("Down Down Down Down Down Enter"), Titles(1),
      Keys("Ctrl+F8"), Exit(0)}},
    {"EnlargeAndReduce",
     {See("Vexon Immediate", 20), Keys("F4"), See("Vexon Immediate", 21), Keys("Shift+F4 Shift+F4"),
      See("Vexon Immediate", 19), Keys("Ctrl+F8"), Exit(0)}},
    {"ImmediateWindowOpensWithItsRows",
     {See("Vexon Immediate", 20), Keys("Shift+F7"), Gone("Vexon Immediate"), See("│", 20),
      Keys("Shift+F7"), See("Vexon Immediate", 20), Type("1 2 +"), See("│1 2 +", 21), Keys("Ctrl+F8"),
      Exit(0)}},
    {"DraggingATitleLine",
     {See("Vexon Immediate", 20), Mouse(Do::Press, 20, 40), Mouse(Do::DragTo, 15, 40),
      Mouse(Do::Release, 15, 40), See("Vexon Immediate", 15), See("│", 20), Keys("Ctrl+F8"), Exit(0)}},
    {"ResizeWithHighResTakesTheFullHeightAndKeepsTheBox",
     {See("Vexon Immediate", 20), Resize(35, 80), See("Vexon Immediate", 30), See(" Jovix 0.1", 34),
      Type("x"), Keys("Ctrl+F8"), See(kNotSaved), Resize(22, 80), See("Jovix needs a terminal"),
      Resize(25, 80), See(kNotSaved), See("Esc=Cancel", 24), Keys("Esc"), Gone(kNotSaved),
      See("Vexon Immediate", 20), See(kHints, 24), Keys("Ctrl+F8"), See(kNotSaved), Keys("n"), Exit(0)},
     "[Environment]\nHighRes = Yes\n"},
    {"ExitWithUnsavedChangesYesSaves",
     {See("DEMO.APP: GREET"), Keys("Down"), Type("drop"), Keys("Ctrl+F8"), See(kNotSaved), Keys("y"), Exit(0),
      FileHas("DEMO.APP", "\nDROP\n")}},
    {"ExitWithUnsavedChangesNoLeavesTheFile",
     {See("DEMO.APP: GREET"), Keys("Down"), Type("drop"), Keys("Ctrl+F8"), See(kNotSaved), Keys("n"), Exit(0),
      FileLacks("DEMO.APP", "DROP")}},
    {"ExitWithUnsavedChangesCancelStays",
     {See("DEMO.APP: GREET"), Keys("Down"), Type("drop"), Keys("Ctrl+F8"), See(kNotSaved), Keys("Esc"),
      Gone(kNotSaved), Type(" swap"), See("│DROP swap", 4), Keys("F10 Enter Up Enter"), See(kNotSaved),
      Keys("n"), Exit(0)}},
    {"SaveAsGivesTheApplicationANewFile",
     {See("DEMO.APP: GREET"), Keys("Down"), Type("drop"), Keys("F8"), See("Save As"), Keys("End " + Repeat("Backspace ", 40)),
      Type("COPY.APP\r"), See("COPY.APP: GREET", 2), FileHas("COPY.APP", "\nDROP\n"), FileLacks("DEMO.APP", "DROP"),
      Keys("Ctrl+F8"), Exit(0)}},
    {"OpenApplicationFromTheFileMenu",
     {See("UNTITLED.APP: "), Keys("Alt+F"), See("Open Application..."), Type("o"), See("File Name:"),
      Keys("End " + Repeat("Backspace ", 5)), Type("DEMO.APP\r"), See("DEMO.APP: GREET", 2), See("│\"Hello from Jovix\"", 3),
      Keys("Ctrl+F8"), Exit(0)},
     "",
     {}},
    {"BadSettingsLineIsReportedOnceTheScreenIsUp",
     {See("Invalid data in initialization file JOV.INI,"), See("starting on line 3"), Keys("Enter"),
      See("DEMO.APP: GREET", 2), Keys("Ctrl+F8"), Exit(0)},
     "[Editor]\nCommentAlign = 30\nAutoIndent = perhaps\n"},
    {"ExitWritesTheSettingsAndANextStartUsesThem",
     {See("Vexon Immediate", 20), Keys("Shift+F7"), Gone("Vexon Immediate"), Keys("Ctrl+F8"), Exit(0),
      FileHas("JOV.INI", "ShowImmedWin = No"), {Do::Restart}, See("DEMO.APP: GREET", 2), See("│", 20),
      Gone("Vexon Immediate"), Keys("Ctrl+F8"), Exit(0)}},
    {"HelpContentsFromTheHelpMenu",
     {See("DEMO.APP: GREET"), Keys("Alt+H Enter"), See("Jovix Help: Contents"), See("Vexon Immediate"),
      Keys("Esc"), Gone("Jovix Help: Contents"), See(kHints, 24), Keys("Ctrl+F8"), Exit(0)}},
    {"MenuBarOpensWithAClick",
     {See("DEMO.APP: GREET"), Mouse(Do::Press, 0, 3), Mouse(Do::Release, 0, 3), See("Save As...       F8"),
      Keys("Esc"), Gone("Save As...       F8"), Keys("Ctrl+F8"), Exit(0)}},
    {"InvalidFilePathStopsBeforeTheScreen",
     {See("Error 303:"), See("Invalid file path NOSUCH\\X.APP"), Exit(2)},
     "",
     {"NOSUCH\\X.APP"}},
    {"AbsentFileKeepsTheUntitledApplication",
     {See("Cannot open file C:\\TMP\\"), See("ABSENT.APP"), Keys("Enter"), See("UNTITLED.APP: "), Keys("Ctrl+F8"),
      Exit(0)},
     "",
     {"ABSENT.APP"}},
    {"HangUpLeavesARecoveryFileThatTheNextStartOffers",
     {See("DEMO.APP: GREET"), Keys("Down"), Type("2 dup *"), See("│2 dup *", 4), {Do::Signal, "", SIGHUP}, Exit(1),
      FileHas("DEMO.SAV", "// Vexon Jovix Recovery File"), FileHas("DEMO.SAV", "\n2 DUP *\n"),
      FileLacks("DEMO.APP", "DUP *"), {Do::Restart}, See("Open them instead?"), Keys("y"), See("│2 DUP *", 4),
      Keys("Shift+F8"), Keys("Ctrl+F8"), Exit(0), FileHas("DEMO.APP", "\n2 DUP *\n"), FileLacks("DEMO.SAV", "2")}},
    {"TerminationLeavesARecoveryFile",
     {See("DEMO.APP: GREET"), Keys("Down"), Type("3 swap"), See("│3 swap", 4), {Do::Signal, "", SIGTERM}, Exit(1), {Do::GivenBack},
      FileHas("DEMO.SAV", "\n3 SWAP\n"), FileLacks("DEMO.APP", "SWAP")}},
    {"AClosedTerminalLeavesARecoveryFile",
     {See("DEMO.APP: GREET"), Keys("Down"), Type("4 over"), See("│4 over", 4), {Do::Close}, Exit(1),
      FileHas("DEMO.SAV", "\n4 OVER\n")}},
    {"NothingToRecoverLeavesNoFile",
     {See("DEMO.APP: GREET"), {Do::Signal, "", SIGHUP}, Exit(1), FileLacks("DEMO.SAV", "/")}},
};

INSTANTIATE_TEST_SUITE_P(Jov, JovE2eTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& scene) { return std::string(scene.param.name); });

}  // namespace
}  // namespace jov::e2e
