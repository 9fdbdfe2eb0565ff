// jov itself on a pseudo-terminal, read through libvterm: each scene starts
// jov in a work directory of its own on a copy of DEMO.APP, plays keys,
// mouse actions, resizes and signals as a user's terminal makes them, and
// checks the screen, the exit status and the files left behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

// There are two sorts of steps: those that act on the terminal or the files, and those that check.
// The acting ones do not wait for jov to respond, so a scene puts a check such as See between an
// action and the next one that depends on it. Play has a case for each kind and no default; a new
// kind needs its case there.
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
  FileHas,    // the work directory's file `text` holds `more` (or comes to)
  FileLacks,  // ... does not hold `more`
  Background, // the cell at row, column has the background colour index `text`
  Write,      // the work directory's file `text` is made with `more`
  Remove,     // ... is removed
  FillDisk,   // a file FILLER takes the rest of the work directory's small disk
  Unchanged,  // the work directory's DEMO.APP is byte for byte the one it started with
  Hold,       // the work directory's file `text` is marked open, as another Jovix marks it
  Files,      // the work directory holds exactly the files named in `text` (blank-separated, sorted)
};

// One layout serves all kinds, so a field changes its meaning with `what`: `row` may be a screen
// row, a height, a count, an exit status or a signal number, and `text` a screen text, key names
// or a file name. The helper functions below put the values into the right places.
struct Step {
  // Not explicit and with defaults for all but the kind, so that a scene can write {Do::Restart}
  // or {Do::Signal, "", SIGHUP} among the helper calls. The default row of -1 is what See takes
  // for anywhere on the screen.
  Step(Do w, std::string t = "", int r = -1, int c = 0, std::string m = "")
      : what(w), text(std::move(t)), row(r), column(c), more(std::move(m)) {}
  Do what;
  std::string text;
  int row;
  int column;
  std::string more;
};

// Host leaves the work directory on the ordinary disk. Small is for scenes that fill it up, and
// needs the right to mount a file system.
enum class Disk : uint8_t { Host, Small };

struct Scene {
  // The later arguments are given by position: a scene that changes the command line must give the
  // settings too, as "" if it wants none. Empty `args` start jov without a file, which brings up
  // UNTITLED.APP, while leaving them out opens DEMO.APP.
  Scene(const char* n, std::vector<Step> s, std::string i = "", std::vector<std::string> a = {"DEMO.APP"},
        Disk d = Disk::Host)
      : name(n), steps(std::move(s)), ini(std::move(i)), args(std::move(a)), disk(d) {}
  const char* name;
  std::vector<Step> steps;
  std::string ini;  // JOV.INI of the work directory
  std::vector<std::string> args;
  Disk disk;  // Small: the work directory is a file system of its own, 64 KiB
};

// GoogleTest finds this function by the type's namespace and uses it wherever it prints the
// parameter. Without it, it would show the bytes of the Scene.
void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

// The names are turned into bytes only when the step is played, so a misspelt key fails its scene
// at that step.
Step Keys(std::string names) { return {Do::Keys, std::move(names)}; }
Step Type(std::string text) { return {Do::Type, std::move(text)}; }
// With a row, the text may stand at any column of it. Scenes that care about the start of a line
// put the window's left border into the text, as in "│DROP".
Step See(std::string text, int row = -1) { return {Do::See, std::move(text), row}; }
Step SeeAt(std::string text, int row, int column) { return {Do::SeeAt, std::move(text), row, column}; }
Step Gone(std::string text) { return {Do::Gone, std::move(text)}; }
Step Exit(int status) { return {Do::Exit, "", status}; }
Step Titles(int count) { return {Do::Titles, "", count}; }
// The file name goes into `text` and the words looked for into `more`; the -1 and 0 between them
// only fill the places of row and column.
Step FileHas(std::string file, std::string text) { return {Do::FileHas, std::move(file), -1, 0, std::move(text)}; }
Step FileLacks(std::string file, std::string text) {
  return {Do::FileLacks, std::move(file), -1, 0, std::move(text)};
}
// Row and column are taken by the cell, so the colour index travels as decimal text and Play turns
// it back into a number: Background(5, 10, 7) carries "7".
Step Background(int row, int column, int index) { return {Do::Background, std::to_string(index), row, column}; }
Step Write(std::string file, std::string text) { return {Do::Write, std::move(file), -1, 0, std::move(text)}; }
// For Press, DragTo and Release alike. A click is a Press and a Release at one cell, and a drag
// has DragTo between them.
Step Mouse(Do what, int row, int column) { return {what, "", row, column}; }
Step Resize(int rows, int columns) { return {Do::Resize, "", rows, columns}; }
Step Files(std::string names) { return {Do::Files, std::move(names)}; }

// Scenes use it with "Backspace ", whose blank at the end separates the key names: two times give
// "Backspace Backspace ". Scenes take a count no smaller than the text to be erased, often a
// larger one, as further Backspaces in an empty field change nothing. Zero times give an empty
// string.
std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The status line's hints once an edit window is active.
const std::string kHints = "Shift+F8=Save   Ctrl+F8=Exit";
// The status line after a Save.
const std::string kSaved = "DEMO.APP: ";
// This and the other strings here must be defined above kScenes. Objects of one source file are
// set up in the order of their definitions, and the scenes copy these strings while they are
// built.
const std::string kNotSaved = "The current application is not saved.  Save it now?";
// A line of 100 characters, as a macro types it.
const std::string kLong100 = "12345678 12345678 12345678 12345678 12345678 12345678 12345678 12345678 "
                             "12345678 12345678 1234567890";

// A scene's whole state lies in the work directory and the session. The directory lives from SetUp
// to TearDown, while the session can be replaced in between, which is how a second jov finds the
// settings and recovery files of the first.
class JovE2eTest : public ::testing::TestWithParam<Scene> {
 protected:
  void SetUp() override {
    // A DOS name for the work directory: J, five digits, two digits.
    static int count = 0;
    // At most 1 + 5 + 2 = 8 characters, the longest a DOS name may be. Process 123456 gives
    // J2345610 for its first scene and J2345611 for the next. The last two digits run from 10 to
    // 99 and then start over, by which time TearDown has removed the earlier directory.
    const std::string name = "J" + std::to_string(getpid() % 100000) + std::to_string(10 + count++ % 90);
    work_ = fs::path("/tmp") / name;
    // An earlier process with the same last digits may have left a directory behind. Files in it
    // would disturb the scenes that list the directory or expect a file to be absent.
    fs::remove_all(work_);
    fs::create_directories(work_);
    if (GetParam().disk == Disk::Small) {
      // Mounting usually needs root, so a refusal skips the scene and does not fail it. GTEST_SKIP
      // leaves SetUp at once and the scene is not played, but TearDown still runs.
      if (::mount("tmpfs", work_.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "a small file system cannot be mounted here: " << std::strerror(errno);
      }
      // Set only once the mount has succeeded, so that TearDown unmounts nothing it does not own.
      mounted_ = true;
    }
    // The same directory as work_, as jov sees it: with drive C: mapped to the host's root,
    // /tmp/J2345610 is C:\TMP\J2345610. Scenes look for the beginning of this path in messages and
    // links.
    dosWork_ = "C:\\TMP\\" + name;
    // Copied after the mount, since a file put there before would be hidden under the new file
    // system. Each scene changes its own copy, and the original stays as the standard for
    // Unchanged.
    fs::copy_file(fs::path(JOV_BIN_DIR) / "DEMO.APP", work_ / "DEMO.APP");
    // Without settings in the scene no file is made, so jov starts on its defaults. The unnamed
    // stream is closed at the end of the statement, before jov is started.
    if (!GetParam().ini.empty()) std::ofstream(work_ / "JOV.INI") << GetParam().ini;
  }
  void TearDown() override {
    // Closing the descriptor also gives up the lock that Hold took on it.
    if (held_ >= 0) ::close(held_);
    // Detached: a jov that a failed scene left running may still be in it.
    if (mounted_) ::umount2(work_.c_str(), MNT_DETACH);
    // Comes after the unmounting, because a directory that is still a mount point cannot be
    // removed.
    fs::remove_all(work_);
  }

  void Start() {
    // Serves the first start and Restart. Assigning the new session destroys the old one, so its
    // output and its exit status are gone; whatever a scene wants to know of the first run it
    // checks before Restart.
    session_ = std::make_unique<TerminalSession>();
    SessionOptions options;
    options.directory = work_.string();
    options.environment["JOVDRIVES"] = "C=/";
    // Names the directory that jov takes JOV.INI from and writes it to, in DOS form, since jov
    // reads it through its drives. Without it a run might use the settings of the user who runs
    // the tests.
    options.environment["JOVINI"] = dosWork_;
    // DOS Shell runs a shell of the host.
    options.environment["COMSPEC"] = "/bin/sh";
    std::string error;
    ASSERT_TRUE(session_->Start(std::string(JOV_BIN_DIR) + "/jov", GetParam().args, options, error)) << error;
  }

  std::string FileText(const std::string& name) const {
    // A file that is not there gives an empty text and no error. FileHas can therefore wait for a
    // file to appear, and FileLacks passes when there is none, as NothingToRecoverLeavesNoFile
    // needs.
    std::ifstream in(work_ / name);
    std::stringstream s;
    s << in.rdbuf();
    // DOS text: its lines are looked at without their CRs.
    std::string text = s.str();
    // Lets a scene look for "\nDROP\n" as a whole line although the file has "\r\nDROP\r\n". A
    // check that depends on the line ends must use Unchanged, which compares the bytes.
    std::erase(text, '\r');
    return text;
  }

  int TitleCount() const {
    int count = 0;
    // Sixty rows are more than the tallest screen of the scenes, which is 35. The status line
    // after a Save begins with the same "DEMO.APP: " and would be counted as a title, so Titles
    // belongs before a Save.
    for (int r = 0; r < 60; ++r) {
      if (session_->RowText(r).find("DEMO.APP: ") != std::string::npos) ++count;
    }
    return count;
  }

  // Plays one step on the current session. It returns nothing because the ASSERT macros need a
  // void function, and the calls that are returned give nothing either. A failed ASSERT leaves
  // only this function; the loop in the test has to ask for it.
  void Play(const Step& s) {
    TerminalSession& t = *session_;
    // The screen as it was before the step, used in the message of Titles. The other checks print
    // the screen as it is once their wait has failed.
    const std::string screen = "\n" + t.ScreenText();
    switch (s.what) {
      case Do::Keys: {
        std::string unknown;
        const std::string bytes = XtermKeys(s.text, unknown);
        // No bytes at all mean that a name was not known, and the message shows which. Sending
        // nothing in silence would only make a later check fail, far from the cause.
        ASSERT_FALSE(bytes.empty()) << unknown;
        return t.Send(bytes);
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
        // Rows first, then columns: Resize(35, 80) makes the screen taller and keeps its width.
        return t.Resize(s.row, s.column);
      case Do::Signal:
        // Sent to the process of jov itself, past the terminal. The call does not wait for the
        // signal to act, so Exit follows it in the scenes and the files are looked at after that.
        kill(t.Pid(), s.row);
        return;
      case Do::Close:
        return t.CloseTerminal();
      case Do::Restart:
        // The work directory and its files stay as the first run left them, and the arguments are
        // the same. Scenes put Exit before it, so that the first jov has written its files before
        // the second reads them.
        return Start();
      case Do::See:
        // A negative row asks for the text anywhere on the screen. Otherwise that one row must
        // contain it, which matters when the same words also stand elsewhere: "DEMO.APP: GREET" on
        // row 2 is the title below the character bar, and on row 1 the title when the bar is
        // hidden.
        if (s.row < 0) {
          EXPECT_TRUE(t.WaitForText(s.text, kWait)) << s.text << "\n" << t.ScreenText();
        } else {
          EXPECT_TRUE(t.WaitUntil([&] { return t.RowText(s.row).find(s.text) != std::string::npos; }, kWait))
              << s.text << " on row " << s.row << "\n" << t.ScreenText();
        }
        return;
      case Do::Gone:
        // Passes at once if the text was never there, so a scene first waits to See it when its
        // going away is the point.
        EXPECT_TRUE(t.WaitUntilGone(s.text, kWait)) << s.text << "\n" << t.ScreenText();
        return;
      case Do::SeeAt:
        // A text that is not found compares unequal to the cell, so the wait simply goes on. The
        // window's border takes column 0, so screen column 41 is the 41st character of the line:
        // DUP SWAP has 8, 32 blanks follow, and the @ comes next.
        EXPECT_TRUE(t.WaitUntil([&] { return t.Find(s.text) == CellPosition{s.row, s.column}; }, kWait))
            << s.text << " at " << s.row << "," << s.column << "\n" << t.ScreenText();
        return;
      case Do::Titles:
        EXPECT_TRUE(t.WaitUntil([&] { return TitleCount() == s.row; }, kWait)) << s.row << screen;
        return;
      case Do::Exit:
        // Waits for the end as well as comparing the status. It is thus the point after which the
        // checks that look only once, such as FileLacks, Files and GivenBack, see what jov finally
        // left.
        EXPECT_EQ(t.WaitForExit(kWait), s.row) << t.ScreenText();
        return;
      case Do::GivenBack:
        // Searches the whole output once, without waiting, so it stands after Exit in the scenes.
        // The first sequence ends the mouse reports and the second leaves the alternate screen; a
        // jov that died without cleaning up would have sent neither.
        EXPECT_NE(t.Written().rfind("\x1b[?1002l"), std::string::npos);
        EXPECT_NE(t.Written().rfind("\x1b[?1049l"), std::string::npos);
        return;
      case Do::FileHas:
        // A file jov is still writing gets there.
        EXPECT_TRUE(t.WaitUntil([&] { return FileText(s.text).find(s.more) != std::string::npos; }, kWait))
            << s.text << ":\n" << FileText(s.text);
        return;
      case Do::FileLacks:
        // Looks only once, since waiting cannot prove that something will not come. A step before
        // it must show that jov has finished writing, such as Exit, or FileHas on the file that
        // was saved.
        EXPECT_EQ(FileText(s.text).find(s.more), std::string::npos) << s.text << ":\n" << FileText(s.text);
        return;
      case Do::Background:
        // The wait covers the time the terminal needs to receive the new colours. In the colours
        // scene the cell at row 5, column 10 goes from index 7 to index 4, with no change to the
        // text there.
        EXPECT_TRUE(t.WaitUntil([&] { return t.Background({s.row, s.column}) == std::stoi(s.text); }, kWait))
            << s.row << "," << s.column << " in " << s.text << ", not " << t.Background({s.row, s.column});
        return;
      case Do::Write:
        // Replaces a file that exists. Before jov has anything open it prepares input for the
        // scene; on DEMO.APP in the middle of a scene it plays the other program that changes the
        // file on the disk. The text is written as it stands, without CRs.
        std::ofstream(work_ / s.text) << s.more;
        return;
      case Do::Hold:
        // Reading is enough to lock with flock. O_CLOEXEC keeps the descriptor out of a jov
        // started later, which would otherwise share the lock and keep it alive after this process
        // had closed its own.
        held_ = ::open((work_ / s.text).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held_, 0);
        // The lock belongs to this opening of the file, so jov, which opens the file itself, meets
        // it as a foreign one. LOCK_NB makes a lock that is already taken fail the scene where it
        // would otherwise wait without end. held_ has room for one descriptor, so a scene can hold
        // one file.
        ASSERT_EQ(::flock(held_, LOCK_EX | LOCK_NB), 0);
        return;
      case Do::Remove:
        // A file that is not there is no error here. The disk scene uses it to give back the space
        // FILLER took.
        fs::remove(work_ / s.text);
        return;
      case Do::Files: {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(work_)) names.push_back(entry.path().filename());
        // The order in which a directory lists its entries is not fixed, so the names are sorted
        // before they are joined. A scene must give them in the same order, by character code:
        // "DEMO.APP ED.SH JOV.INI".
        std::sort(names.begin(), names.end());
        std::string all;
        for (const std::string& name : names) all += (all.empty() ? "" : " ") + name;
        // The whole list is compared, so a working file that jov left behind fails the scene
        // without being named in it. It looks once and belongs after Exit.
        EXPECT_EQ(all, s.text);
        return;
      }
      case Do::FillDisk: {
        std::ofstream filler(work_ / "FILLER", std::ios::binary);
        const std::string block(4096, 'F');
        // Each block is flushed, because a full disk shows only when the bytes leave the stream's
        // buffer. The loop ends at the first block that does not fit. It has no other limit, so
        // the step is only for scenes with Disk::Small, where 64 KiB are at most 16 blocks of 4096
        // bytes; on the host's disk it would take all the free space.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
        // An empty FILLER would mean that no space was taken, and the failed Save the scene waits
        // for would prove nothing.
        ASSERT_GT(fs::file_size(work_ / "FILLER"), 0u);
        return;
      }
      case Do::Unchanged: {
        std::ifstream original(fs::path(JOV_BIN_DIR) / "DEMO.APP", std::ios::binary);
        std::ifstream now(work_ / "DEMO.APP", std::ios::binary);
        std::stringstream a;
        std::stringstream b;
        a << original.rdbuf();
        b << now.rdbuf();
        // Compares every byte, CRs included, with the file the copy was made from. After a failed
        // Save this shows that DEMO.APP was neither cut short nor partly overwritten.
        EXPECT_EQ(a.str(), b.str());
        return;
      }
    }
  }

  fs::path work_;
  bool mounted_ = false;
  // The descriptor of the file that Hold has locked, or -1 for none. It stays open until TearDown,
  // because closing it would end the lock.
  int held_ = -1;
  std::string dosWork_;
  // A pointer, because there is no session before Start and because Restart puts a new one in
  // place of the old.
  std::unique_ptr<TerminalSession> session_;
};

TEST_P(JovE2eTest, Scene) {
  Start();
  for (const Step& step : GetParam().steps) {
    Play(step);
    // A failed ASSERT in Play, or in the Start that Restart calls, ends only that function, so the
    // scene is stopped here. After a failed EXPECT it goes on, and the later steps report what
    // they find as well.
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
      See(" Jovix 1.0", 24), Keys("Ctrl+F8"), Exit(0), {Do::GivenBack}}},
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
    {"AMacroMovesToTabStopsAndLeavesTheCursorAtItsMark",
     {See("DEMO.APP: GREET"), Keys("Down Ctrl+T"), Type("X"), See("│A BX", 4), See("│C D", 5), Keys("Ctrl+F8"),
      See(kNotSaved), Keys("n"), Exit(0)},
     "[macros]\nC+T = A\\tB\\c\\nC\\t\\t\\TD\n"},
    {"CutLineAndPasteBringTheLineBack",
     {See("│\"Hello from Jovix\"", 3), Keys("Ctrl+Del"), Gone("Hello from Jovix"), Keys("Shift+Ins"),
      See("│\"Hello from Jovix\"", 3), Keys("Ctrl+F8"), See(kNotSaved), Keys("n"), Exit(0)}},
    {"ACommandLineOpensANewVariable",
     {See("DEMO.APP: GREET"), Keys("Down"), Type("/NEWV"), Keys("Enter"), See("DEMO.APP: NEWV"),
      Keys("Ctrl+F2"), See("DEMO.APP: GREET"), Keys("Ctrl+F8"), See(kNotSaved), Keys("n"), Exit(0)}},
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
     {See("Vexon Immediate", 20), Resize(35, 80), See("Vexon Immediate", 30), See(" Jovix 1.0", 34),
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
    // DEMO.APP's variables in path order: GREET, HYPOT, { GAMES BEST }, { GAMES DICE }.
    {"FindGoesRoundTheVariablesWithWhiteSpaceInTheText",
     {See("DEMO.APP: GREET"), Keys("Ctrl+F3"), See("Find What:"), Type("start\\wrand\r"),
      See("DEMO.APP: { GAMES DICE }", 2), See("r:003/006 c:015", 24), Keys("Ctrl+F3"), See("Find What:"),
      Keys("End " + Repeat("Backspace ", 12)), Type("Jovix\r"), See("DEMO.APP: GREET", 2), See("r:001/001 c:018", 24),
      Keys("F3"), See("r:001/001 c:018", 24), Gone("Cannot find search text"), Keys("Ctrl+F8"), Exit(0)}},
    {"FindSelectedSearchesForTheSelectedText",
     {See("DEMO.APP: GREET"), Keys("Ctrl+F3"), See("Find What:"), Type("sq\r"), See("DEMO.APP: HYPOT", 2),
      See("r:002/004 c:009", 24), Keys("Shift+F3"), See("r:002/004 c:014", 24), Keys("Shift+F3"),
      See("r:002/004 c:009", 24), Keys("Ctrl+F8"), Exit(0)}},
    // The Change dialog's Change All button is on screen row 16, column 51.
    {"ChangeAllWithTheSearchTextInTheReplacementChangesEachOnce",
     {See("DEMO.APP: GREET"), Keys("Alt+S"), See("Change..."), Type("c"), See("Change To:"), Type("SQ\tSQ SQ"),
      Mouse(Do::Press, 16, 51), Mouse(Do::Release, 16, 51), See("2 occurrence(s) changed"), Keys("Enter"),
      Gone("occurrence(s)"), Keys("Shift+F8"), See("DEMO.APP: 4 variable(s)"),
      FileHas("DEMO.APP", "\\<< a SQ SQ b SQ SQ + \\v/"), Keys("Ctrl+F8"), Exit(0)}},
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
    // Hang-up and termination in every state of the screen: the terminal is
    // given back, the unsaved changes are in the recovery file, and no
    // working file is left beside them.
    {"HangUpInADialog",
     {See("DEMO.APP: GREET"), Keys("Down"), Type("5 rot"), Keys("F2"), See("Open Variable"),
      {Do::Signal, "", SIGHUP}, Exit(1), {Do::GivenBack}, FileHas("DEMO.SAV", "\n5 ROT\n"),
      FileLacks("DEMO.APP", "ROT"), Files("DEMO.APP DEMO.SAV")}},
    {"TerminationInAMenu",
     {See("DEMO.APP: GREET"), Keys("Down"), Type("6 rot"), Keys("Alt+F"), See("Open Application..."),
      {Do::Signal, "", SIGTERM}, Exit(1), {Do::GivenBack}, FileHas("DEMO.SAV", "\n6 ROT\n"),
      Files("DEMO.APP DEMO.SAV")}},
    {"HangUpInAMessageBox",
     {See("DEMO.APP: GREET"), Keys("Down"), Type("7 rot"), Keys("Ctrl+F8"), See(kNotSaved),
      {Do::Signal, "", SIGHUP}, Exit(1), {Do::GivenBack}, FileHas("DEMO.SAV", "\n7 ROT\n"),
      Files("DEMO.APP DEMO.SAV")}},
    {"TerminationInAMessageBoxWithNothingUnsaved",
     {See("DEMO.APP: GREET"), Keys("Alt+F2"), See("New Variable"), Keys("End Backspace Backspace Backspace Backspace "
      "Backspace Backspace Backspace"), Type("HYPOT\r"), See("Do you want to replace it?"), {Do::Signal, "", SIGTERM},
      Exit(1), {Do::GivenBack}, Files("DEMO.APP")}},
    // The shell is ended with Jovix: it gets the hang-up too.
    {"HangUpInTheShell",
     {See("DEMO.APP: GREET"), Keys("Down"), Type("8 rot"), Keys("Alt+F"), Type("d"), See("To exit DOS"),
      Type("echo SHELL$((40+2))\r"), See("SHELL42"), {Do::Signal, "", SIGHUP}, Exit(1), {Do::GivenBack},
      FileHas("DEMO.SAV", "\n8 ROT\n"), Files("DEMO.APP DEMO.SAV")}},
    {"TerminationInTheShell",
     {See("DEMO.APP: GREET"), Keys("Alt+F"), Type("d"), See("To exit DOS"), Type("echo SHELL$((40+3))\r"),
      See("SHELL43"), {Do::Signal, "", SIGTERM}, Exit(1), {Do::GivenBack}, Files("DEMO.APP")}},
    // The custom editor works on the saved application: nothing is left
    // unsaved while it runs.
    {"HangUpInTheCustomEditor",
     {Write("ED.SH", "echo EDITOR RUNNING\nread answer\n"), See("DEMO.APP: GREET"), Keys("Down"), Type("9 rot"),
      Keys("Alt+E"), Type("e"), See("EDITOR RUNNING"), {Do::Signal, "", SIGHUP}, Exit(1), {Do::GivenBack},
      FileHas("DEMO.APP", "\n9 ROT\n"), Files("DEMO.APP ED.SH JOV.INI")},
     "[Editor]\nCustomEditor = sh ED.SH\n"},
    // The Kermit program beside jov, at its prompt: ended with Jovix too.
    {"HangUpInTheKermitShell",
     {See("DEMO.APP: GREET"), Keys("Down"), Type("11 rot"), Keys("Alt+T"), Type("k"), See("To exit Kermit"),
      See("Jovkerm> "), {Do::Signal, "", SIGHUP}, Exit(1), {Do::GivenBack}, FileHas("DEMO.SAV", "\n11 ROT\n"),
      Files("DEMO.APP DEMO.SAV")}},
    {"AClosedTerminalInTheShell",
     {See("DEMO.APP: GREET"), Keys("Down"), Type("10 rot"), Keys("Alt+F"), Type("d"), See("To exit DOS"),
      Type("echo SHELL$((40+4))\r"), See("SHELL44"), {Do::Close}, Exit(1), FileHas("DEMO.SAV", "\n10 ROT\n"),
      Files("DEMO.APP DEMO.SAV")}},
    {"FailedOpenLeavesAnEmptyApplication",
     {Write("BAD.APP", "// Vexon Jovix Application\n/Var {\n"), See("DEMO.APP: GREET"), Keys("Alt+F"),
      See("Open Application..."), Type("o"), See("File Name:"), Keys("End " + Repeat("Backspace ", 5)),
      Type("BAD.APP\r"), See("Invalid variable path on line"), Keys("Enter"), See("UNTITLED.APP: ", 2),
      Keys("Ctrl+F8"), Exit(0)}},
    {"MergeAsTextPutsTheLinesBeforeTheCursorLine",
     {Write("NOTES.TXT", "1 2 +\nDROP\n"), See("DEMO.APP: GREET"), Keys("Alt+F"), See("Merge..."), Type("m"),
      See("Merge As Text"), Keys("End " + Repeat("Backspace ", 5)), Type("NOTES.TXT\r"),
      See("NOTES.TXT: 2 line(s)", 24), See("│1 2 +", 3), See("│DROP", 4), See("│\"Hello from Jovix\"", 5),
      Keys("Shift+F8"), See("DEMO.APP: 4 variable(s)", 24),
      FileHas("DEMO.APP", "/Var GREET\n1 2 +\nDROP\n\"Hello from Jovix\"\n"), Keys("Ctrl+F8"), Exit(0)}},
    {"MergeVariableAsksAboutTheAngleModeAndEditsInSplit",
     {Write("OTHER.APP", "// Vexon Jovix Application\n/Angle Radians\n/Var NEWV\n1 2 +\n//\n/Var GREET\n9\n"),
      See("DEMO.APP: GREET"), Keys("Alt+F"), Type("m"), See("( ) Merge Variable"), Mouse(Do::Press, 18, 32),
      Mouse(Do::Release, 18, 32), See("(•) Merge Variable"), See("[*.APP"), Mouse(Do::Press, 4, 30),
      Mouse(Do::Release, 4, 30), Keys("End " + Repeat("Backspace ", 5)), Type("OTHER.APP\r"),
      See("Application specifies incompatible angle mode."), Type("y"), See(" Merge Variable "), See("[GREET"),
      Keys("End " + Repeat("Backspace ", 5)), Type("NEWV"), Keys("Shift+Tab Shift+Tab Shift+Tab Enter"),
      See("DEMO.APP: NEWV"), See("DEMO.APP: GREET"), See("│1 2 +"), Keys("Shift+F8"), See(kSaved, 24),
      FileHas("DEMO.APP", "/Var NEWV\n1 2 +\n"), FileHas("DEMO.APP", "/Angle Degrees"),
      FileHas("DEMO.APP", "\"Hello from Jovix\""), Keys("Ctrl+F8"), Exit(0)}},
    {"MergeVariableWithAnotherFractionMarkCanBeDeclined",
     {Write("OTHER.APP", "// Vexon Jovix Application\n/FractionMark ,\n/Var NEWV\n1\n"), See("DEMO.APP: GREET"),
      Keys("Alt+F"), Type("m"), See("( ) Merge Variable"), Mouse(Do::Press, 18, 32), Mouse(Do::Release, 18, 32),
      See("(•) Merge Variable"), Mouse(Do::Press, 4, 30), Mouse(Do::Release, 4, 30),
      Keys("End " + Repeat("Backspace ", 5)), Type("OTHER.APP\r"),
      See("Application specifies incompatible fraction mark."), Type("n"), Gone("incompatible"),
      See("DEMO.APP: GREET", 2), Keys("Ctrl+F8"), Exit(0), FileLacks("DEMO.APP", "NEWV")}},
    {"SaveOfANewApplicationAsksForItsName",
     {See("UNTITLED.APP: "), Type("1 2 +"), See("│1 2 +", 3), Keys("Shift+F8"), See("Save As"), See("[UNTITLED.APP"),
      Keys("End " + Repeat("Backspace ", 12)), Type("NEW.APP\r"), See("NEW.APP: UNNAMED", 2),
      FileHas("NEW.APP", "\n1 2 +\n"), Keys("Enter"), Type("DROP"), Keys("Shift+F8"), FileHas("NEW.APP", "\nDROP\n"),
      Gone("File Name:"), Keys("Ctrl+F8"), Exit(0)},
     "",
     {}},
    {"LinkAsksBeforeReplacingTheText",
     {Write("LINKED.VAR", "x\n"), See("DEMO.APP: GREET"), Keys("Alt+F"), Type("l"),
      See("Variable already exists.  Do you want to replace it?"), Type("n"), See("│\"Hello from Jovix\"", 3),
      Keys("Alt+F"), Type("l"), See("Do you want to replace it?"), Type("y"), See("*.VAR"),
      Keys("End " + Repeat("Backspace ", 5)), Type("LINKED.VAR\r"), See("DEMO.APP: GREET (Linked)", 2),
      See("│C:\\TMP\\", 3), Keys("Shift+F8"), See(kSaved, 24), FileHas("DEMO.APP", "/Link C:\\TMP\\"), Keys("Ctrl+F8"), Exit(0)}},
    {"NewVariableWithABadPathIsRefused",
     {See("DEMO.APP: GREET"), Keys("Alt+F2"), See("New Variable"), See("[UNNAMED"),
      Keys("End " + Repeat("Backspace ", 7)), Type("{ HOME\r"), See("Invalid variable path"), Keys("Enter"),
      Gone("Invalid variable path"), Keys("End"), Type(" NEWV }\r"), See("DEMO.APP: { HOME NEWV }", 2),
      Type("42"), Keys("Shift+F8"), See(kSaved, 24), FileHas("DEMO.APP", "/Var { HOME NEWV }\n42\n"), Keys("Ctrl+F8"), Exit(0)}},
    {"NewVariableReplacesAnExistingOneWhenAskedTo",
     {See("DEMO.APP: GREET"), Keys("Alt+F2"), See("[UNNAMED"), Keys("End " + Repeat("Backspace ", 7)),
      Type("HYPOT\r"), See("Variable already exists.  Do you want to replace it?"), Type("n"),
      Gone("Do you want to replace it?"), See("[HYPOT"), Keys("Enter"), See("Do you want to replace it?"), Type("y"),
      See("DEMO.APP: HYPOT", 2), Gone("the two legs"), Keys("Ctrl+F8"), See(kNotSaved), Type("n"), Exit(0)}},
    {"NameMoveVariableTakesItsSortedPlace",
     {See("DEMO.APP: GREET"), Keys("Alt+V"), Type("a"), See("New Variable Name:"), Keys("Home"),
      Type("{ HOME DIR "), Keys("End"), Type(" }\r"), See("DEMO.APP: { HOME DIR GREET }", 2), Keys("Shift+F8"), See(kSaved, 24),
      FileHas("DEMO.APP", "/Var { GAMES DICE }"), FileHas("DEMO.APP", "/Var { HOME DIR GREET }\n\"Hello"),
      FileLacks("DEMO.APP", "/Var GREET"), Keys("Ctrl+F8"), Exit(0)}},
    {"OpenVariableRefusesTheShownOneAndCreatesANewOne",
     {See("DEMO.APP: GREET"), Keys("F2"), See("Open Variable"), Keys("Enter"),
      See("Variable is already being edited"), Keys("Enter"), Gone("Variable is already being edited"),
      Keys("End"), Type("2\r"), See("Variable does not exist.  Do you want to create it?"), Type("y"),
      See("DEMO.APP: GREET2", 2), Keys("F2"), Keys("End Backspace Enter"), See("DEMO.APP: GREET", 2),
      See("│\"Hello from Jovix\"", 3), Keys("Ctrl+F8"), Exit(0)}},
    {"SaveAsksBeforeWritingOverAFileChangedOnTheDisk",
     {See("DEMO.APP: GREET"), Keys("Down"), Type("drop"), Write("DEMO.APP", "// Vexon Jovix Application\n/Var X\n1\n"),
      Keys("Shift+F8"), See("DEMO.APP was changed on the disk by another program"), Type("n"),
      Gone("changed on the disk"), FileHas("DEMO.APP", "/Var X\n1\n"), Keys("Shift+F8"),
      See("DEMO.APP was changed on the disk by another program"), Type("y"), See(kSaved, 24),
      FileHas("DEMO.APP", "\nDROP\n"), Type("2"), Keys("Shift+F8"), FileHas("DEMO.APP", "\nDROP2\n"),
      Gone("changed on the disk"),
      Keys("Ctrl+F8"), Exit(0)}},
    {"FailedSaveOnAFullDiskLeavesTheFileAndTheChanges",
     {See("DEMO.APP: GREET"), Keys("Down"), Type("drop"), {Do::FillDisk}, Keys("Shift+F8"),
      See("Cannot close file C:\\TMP\\"), Keys("Enter"), Gone("Cannot close file"), {Do::Unchanged},
      {Do::Remove, "FILLER"}, Keys("Ctrl+F8"), See(kNotSaved), Type("n"), Exit(0), {Do::Unchanged}},
     "",
     {"DEMO.APP"},
     Disk::Small},
    {"OpeningAFileOpenInAnotherJovixWarns",
     {See("UNTITLED.APP: "), {Do::Hold, "DEMO.APP"}, Keys("Alt+F"), See("Open Application..."), Type("o"),
      See("File Name:"), Keys("End " + Repeat("Backspace ", 5)), Type("DEMO.APP\r"),
      See("DEMO.APP is open in another Jovix too."), Keys("Enter"), Gone("another Jovix"),
      See("DEMO.APP: GREET", 2), Keys("Ctrl+F8"), Exit(0)},
     "",
     {}},
    {"SaveAsAnExistingFileAsksBeforeOverwritingIt",
     {Write("OTHER.APP", "// Vexon Jovix Application\n/Var X\n1\n"), See("DEMO.APP: GREET"), Keys("Down"),
      Type("drop"), Keys("F8"), See("Save As"), Keys("End " + Repeat("Backspace ", 40)), Type("OTHER.APP\r"),
      See("File already exists.  Do you want to overwrite it?"), Type("n"), Gone("overwrite it?"),
      FileHas("OTHER.APP", "/Var X\n1\n"), Keys("Enter"), See("File already exists.  Do you want to overwrite it?"),
      Type("y"), See("OTHER.APP: GREET", 2), FileHas("OTHER.APP", "\nDROP\n"), FileLacks("DEMO.APP", "DROP"),
      Keys("Ctrl+F8"), Exit(0)}},
    {"NewApplicationAsksAboutUnsavedChanges",
     {See("DEMO.APP: GREET"), Keys("Down"), Type("drop"), Keys("Alt+F"), Type("n"), See(kNotSaved), Keys("Esc"),
      Gone(kNotSaved), See("DEMO.APP: GREET", 2), See("│DROP", 4), Keys("Alt+F"), Type("n"), See(kNotSaved),
      Type("n"), See("UNTITLED.APP: ", 2), FileLacks("DEMO.APP", "DROP"), Keys("Ctrl+F8"), Exit(0)}},
    {"DeleteVariableStaysOpenForSeveralDeletions",
     {See("DEMO.APP: GREET"), Keys("Alt+V"), See("Delete Variable..."), Type("d"), See("[GREET"), Keys("Enter"),
      See("[HYPOT"), Keys("Enter"), See("[{ GAMES BEST }"), Keys("Esc"), Gone("Variable Name:"),
      See("DEMO.APP: { GAMES BEST }", 2), Keys("Shift+F8"), See(kSaved, 24), FileLacks("DEMO.APP", "/Var GREET"),
      FileLacks("DEMO.APP", "/Var HYPOT"), FileHas("DEMO.APP", "/Var { GAMES BEST }"), Keys("Ctrl+F8"), Exit(0)}},
};

// Makes a test of each scene, with the scene's name at the end of the test's name, so that one can
// be picked with a filter. GoogleTest accepts only letters, digits and underscores there and wants
// each name once, so a new scene needs a name of its own without blanks or signs.
INSTANTIATE_TEST_SUITE_P(Jov, JovE2eTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& scene) { return std::string(scene.param.name); });

}  // namespace
}  // namespace jov::e2e
