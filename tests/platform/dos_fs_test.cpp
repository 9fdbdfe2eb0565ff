/*
 * Checks how FileSystem maps DOS paths onto a host directory tree: drives, current directories,
 * 8.3 aliases, searches, attributes and file operations. Each test builds host files through the
 * tree, calls the file system with DOS paths, and compares its status codes and host paths, often
 * reading the tree again to see what really changed. The order of steps matters in the alias
 * tests: a name once shown stays bound to its host file, so a lookup or listing is part of the
 * setup for what follows. Drives are numbered from A as 1, and 0 stands for the current drive.
 */
#include "platform/dos_fs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_file.h"
#include "platform/host_tree.h"

namespace jov::platform {
namespace {

using testing::HostTree;

// C: is the tree, D: its folder "other"; the program starts in C:\WORK.
class DosFsTest : public ::testing::Test {
 protected:
  // The names cover the cases the tests need: mixed case that fits 8.3, a base name too long for
  // it, and a leading dot for the hidden attribute. D: lies inside C:, so a host path below
  // "other" could belong to either drive.
  void SetUp() override {
    tree.MakeDir("work/sub");
    tree.MakeDir("other");
    tree.Write("work/GAME.app", "game");
    tree.Write("work/Readme.TXT", "readme!");
    tree.Write("work/mylongname.app", "long");
    tree.Write("work/.hidden", "");
    fs = std::make_unique<FileSystem>(std::map<int, std::string>{{3, tree.Root()}, {4, tree.Path("other")}},
                                      tree.Path("work"));
  }
  // A failure is recorded but does not stop the test; the caller then compares whatever is in the
  // string.
  std::string Cwd(int drive = 0) const {
    std::string out;
    EXPECT_EQ(fs->GetCurrentDirectory(drive, out), DosStatus::Ok);
    return out;
  }
  // FindFirst only prepares the state; the first match, too, comes from FindNext. An empty result
  // can mean no match or a failed FindFirst, so tests that must tell these apart call FindFirst
  // themselves.
  std::vector<FoundFile> Find(std::string_view pattern, uint8_t attributes) const {
    FindState state;
    std::vector<FoundFile> out;
    if (Failed(fs->FindFirst(pattern, attributes, state))) return out;
    FoundFile file;
    while (fs->FindNext(state, file) == DosStatus::Ok) out.push_back(file);
    return out;
  }
  static std::vector<std::string> Names(const std::vector<FoundFile>& files) {
    std::vector<std::string> out;
    for (const FoundFile& f : files) out.push_back(f.name);
    return out;
  }

  HostTree tree;
  // Made in SetUp because the drive map needs the tree's paths. Declared after the tree, it is
  // destroyed before it.
  std::unique_ptr<FileSystem> fs;
};

TEST_F(DosFsTest, StartsInTheHostDirectoryOfTheLongestMatchingDrive) {
  EXPECT_EQ(fs->CurrentDrive(), 3);
  EXPECT_EQ(Cwd(), "C:\\WORK");
  // The start directory sets the current directory of its own drive only; the other drive begins
  // at its root.
  EXPECT_EQ(Cwd(4), "D:\\");
  tree.MakeDir("other/deep");
  FileSystem inD({{3, tree.Root()}, {4, tree.Path("other")}}, tree.Path("other/deep"));
  // The folder is below both mapped roots. The longer root wins, which gives D:\DEEP and not
  // C:\OTHER\DEEP.
  EXPECT_EQ(inD.CurrentDrive(), 4);
  std::string dir;
  EXPECT_EQ(inD.GetCurrentDirectory(0, dir), DosStatus::Ok);
  EXPECT_EQ(dir, "D:\\DEEP");
  EXPECT_EQ(fs->GetCurrentDirectory(5, dir), DosStatus::InvalidDrive);
}

TEST_F(DosFsTest, ADriveReachedThroughALinkMatchesRealHostPaths) {
  ASSERT_EQ(symlink(tree.Path("other").c_str(), tree.Path("link").c_str()), 0);
  tree.MakeDir("other/deep");
  // The host's current directory comes without links, as getcwd gives it.
  FileSystem linked({{4, tree.Path("link")}}, tree.Path("other/deep"));
  EXPECT_EQ(linked.CurrentDrive(), 4);
  std::string dir;
  EXPECT_EQ(linked.GetCurrentDirectory(0, dir), DosStatus::Ok);
  EXPECT_EQ(dir, "D:\\DEEP");
  // The file does not exist, so its path must be matched through the folder that does; the missing
  // last part is simply put in upper case.
  EXPECT_EQ(linked.DosPathOfHost(tree.Path("other/deep/new.app")), "D:\\DEEP\\NEW.APP");
  EXPECT_EQ(linked.DosPathOfHost(tree.Path("link/deep")), "D:\\DEEP");
}

TEST_F(DosFsTest, EachDriveKeepsItsCurrentDirectory) {
  tree.MakeDir("other/inbox");
  tree.Write("other/inbox/X.APP", "x");
  // A path with a drive letter but no leading backslash starts from that drive's own current
  // directory, here D:\.
  EXPECT_EQ(fs->ChangeDirectory("d:inbox"), DosStatus::Ok);
  EXPECT_EQ(fs->CurrentDrive(), 3);  // changing D's directory does not select D
  EXPECT_EQ(Cwd(), "C:\\WORK");
  EXPECT_EQ(Cwd(4), "D:\\INBOX");
  EXPECT_TRUE(fs->FileExists("D:X.APP"));

  fs->SelectDrive(4);
  EXPECT_EQ(fs->CurrentDrive(), 4);
  EXPECT_TRUE(fs->FileExists("X.APP"));
  EXPECT_TRUE(fs->FileExists("C:GAME.APP"));  // C: still in \WORK
  fs->SelectDrive(26);                         // not mapped: the drive stays
  EXPECT_EQ(fs->CurrentDrive(), 4);
  // Only two drives are mapped, yet the count is 4: it reaches up to D, number 4, and so includes
  // the unmapped A and B.
  EXPECT_EQ(fs->LogicalDriveCount(), 4);
  EXPECT_FALSE(fs->DriveExists(1));
  EXPECT_EQ(fs->DisketteDriveCount(), 0);

  EXPECT_EQ(fs->ChangeDirectory("C:\\"), DosStatus::Ok);
  EXPECT_EQ(Cwd(3), "C:\\");
  // D is still selected, since changing C's directory did not select C. This goes from D:\INBOX to
  // D:\, and the next ".." fails because nothing is above a root.
  EXPECT_EQ(fs->ChangeDirectory(".."), DosStatus::Ok);
  EXPECT_EQ(Cwd(4), "D:\\");
  EXPECT_EQ(fs->ChangeDirectory(".."), DosStatus::PathNotFound);
  EXPECT_EQ(fs->ChangeDirectory("C:\\WORK\\GAME.APP"), DosStatus::PathNotFound);
  EXPECT_EQ(fs->ChangeDirectory("Q:\\"), DosStatus::InvalidDrive);
}

TEST_F(DosFsTest, NamesMatchWithoutRegardToCase) {
  // The result has the host's spelling, not the caller's, so that it opens the existing file on a
  // case-sensitive host.
  EXPECT_EQ(fs->HostPath("c:\\work\\game.APP"), tree.Path("work/GAME.app"));
  EXPECT_EQ(fs->HostPath("readme.txt"), tree.Path("work/Readme.TXT"));
  EXPECT_EQ(fs->HostPath("C:/Work/Sub"), tree.Path("work/sub"));
  EXPECT_TRUE(fs->FileExists("Game.App"));
  EXPECT_FALSE(fs->FileExists("SUB"));
  EXPECT_TRUE(fs->DirectoryExists("sub"));
  EXPECT_TRUE(fs->FileExists("GAME.APP."));  // a trailing point is no extension
}

TEST_F(DosFsTest, AliasesAppearInListingsAndResolveBack) {
  // "mylongname" has ten characters, so the alias keeps the first six and adds ~1.
  EXPECT_EQ(Names(Find("*.APP", 0)), (std::vector<std::string>{"GAME.APP", "MYLONG~1.APP"}));
  EXPECT_EQ(fs->HostPath("C:\\WORK\\mylong~1.app"), tree.Path("work/mylongname.app"));
  EXPECT_EQ(fs->DosPathOfHost(tree.Path("work/mylongname.app")), "C:\\WORK\\MYLONG~1.APP");
  EXPECT_EQ(fs->DosPathOfHost(tree.Path("other/new.txt")), "D:\\NEW.TXT");  // not there yet
  EXPECT_EQ(fs->DosPathOfHost(tree.Path("work/./sub/../GAME.app")), "C:\\WORK\\GAME.APP");
  EXPECT_EQ(fs->DosPathOfHost("/nowhere/else"), std::nullopt);
  // The long name itself is no DOS name.
  EXPECT_FALSE(fs->FileExists("MYLONGNAME.APP"));
}

TEST_F(DosFsTest, AFileSavedThroughItsAliasIsTheFileThatWasOpened) {
  TextFileReader reader;
  ASSERT_EQ(reader.Open(*fs, "MYLONG~1.APP"), DosStatus::Ok);
  std::string line;
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "long");
  EXPECT_EQ(reader.Close(), DosStatus::Ok);
  // Another program adds a file that sorts first and would take ~1.
  tree.Write("work/mylong a.app", "someone else's");
  // The writer names the file by its full path, the reader by a relative one; both must reach the
  // same host file through the alias.
  TextFileWriter writer;
  ASSERT_EQ(writer.Open(*fs, "C:\\WORK\\MYLONG~1.APP"), DosStatus::Ok);
  EXPECT_EQ(writer.WriteLine("saved"), DosStatus::Ok);
  ASSERT_EQ(writer.Close(), DosStatus::Ok);
  EXPECT_EQ(tree.Read("work/mylongname.app"), "saved\r\n");
  EXPECT_EQ(tree.Read("work/mylong a.app"), "someone else's");
  // The newcomer gets ~2 although its host name sorts first (a space comes before "n"), because ~1
  // was given out when the reader opened the file.
  EXPECT_EQ(Names(Find("MYLONG*.APP", 0)), (std::vector<std::string>{"MYLONG~1.APP", "MYLONG~2.APP"}));
  EXPECT_EQ(fs->DosPathOfHost(tree.Path("work/mylong a.app")), "C:\\WORK\\MYLONG~2.APP");
  // Copies of the file system share what was shown.
  const FileSystem copy = *fs;
  EXPECT_EQ(copy.HostPath("MYLONG~1.APP"), tree.Path("work/mylongname.app"));

  // Deleted, its alias does not pass to the newcomer: a save through it
  // creates a file of that name.
  ASSERT_EQ(fs->Delete("MYLONG~1.APP"), DosStatus::Ok);
  // With no file behind the alias, the result is the path where a new file would be created. The
  // newcomer keeps ~2.
  EXPECT_EQ(fs->HostPath("MYLONG~1.APP"), tree.Path("work/MYLONG~1.APP"));
  EXPECT_EQ(fs->HostPath("MYLONG~2.APP"), tree.Path("work/mylong a.app"));
}

// A plain name is looked up without listing its directory; spellings that
// differ only in case, and names shown before, still decide as a listing
// would.
TEST_F(DosFsTest, SpellingsThatDifferInCaseKeepTheNamesTheyWereShownBy) {
  // Both there from the start: the upper-case spelling has the name.
  tree.Write("work/DUP.TXT", "upper");
  tree.Write("work/dup.txt", "lower");
  EXPECT_EQ(fs->HostPath("dup.txt"), tree.Path("work/DUP.TXT"));
  EXPECT_EQ(Names(Find("DU*.TXT", 0)), (std::vector<std::string>{"DUP.TXT", "DUP~1.TXT"}));
  // Shown first by its lower-case spelling, a name stays with it when the
  // upper-case one comes.
  tree.Write("work/low.txt", "first");
  // This lookup is what binds LOW.TXT to the lower-case file. Without it the upper-case spelling
  // written next would take the name, as DUP.TXT did above.
  EXPECT_EQ(fs->HostPath("LOW.TXT"), tree.Path("work/low.txt"));
  tree.Write("work/LOW.TXT", "second");
  EXPECT_EQ(fs->HostPath("LOW.TXT"), tree.Path("work/low.txt"));
  // Gone, it passes to a file of exactly that name only.
  ASSERT_EQ(unlink(tree.Path("work/low.txt").c_str()), 0);
  EXPECT_EQ(fs->HostPath("LOW.TXT"), tree.Path("work/LOW.TXT"));
  // Not there: a new file of the upper-case name, in a directory that is there.
  EXPECT_EQ(fs->HostPath("C:\\WORK\\SUB\\FRESH.TXT"), tree.Path("work/sub/FRESH.TXT"));
  // Only the last part of a path may be missing; a missing folder gives no host path at all.
  EXPECT_EQ(fs->HostPath("C:\\WORK\\GONE\\FRESH.TXT"), std::nullopt);
}

TEST_F(DosFsTest, TheCurrentDirectoryKeepsItsAlias) {
  tree.MakeDir("work/mylongdir1");
  // Entering the directory by its alias binds ~1 to mylongdir1 before the second directory
  // appears.
  ASSERT_EQ(fs->ChangeDirectory("MYLONG~1"), DosStatus::Ok);
  tree.MakeDir("work/mylongdir0");  // sorts first: the next run calls it ~1
  EXPECT_EQ(Cwd(), "C:\\WORK\\MYLONG~1");
  EXPECT_EQ(fs->HostPath("."), tree.Path("work/mylongdir1"));
  EXPECT_EQ(fs->HostPath("..\\MYLONG~2"), tree.Path("work/mylongdir0"));
}

TEST_F(DosFsTest, NewFilesGetTheirDosName) {
  EXPECT_EQ(fs->HostPath("new.app"), tree.Path("work/NEW.APP"));
  EXPECT_EQ(fs->HostPath("C:\\MISSING\\NEW.APP"), std::nullopt);
  // Eleven characters do not fit the eight of a DOS name, and a new file is not given an alias in
  // its place.
  EXPECT_EQ(fs->HostPath("TOOLONGNAME.APP"), std::nullopt);
  EXPECT_EQ(fs->HostPath("Q:\\A.APP"), std::nullopt);
  std::string host;
  // Starts as true so that the later check proves the call has set it to false.
  bool exists = true;
  // HostPath gives the same empty result for each kind of failure; HostPathOf tells them apart by
  // status.
  EXPECT_EQ(fs->HostPathOf("C:\\MISSING\\NEW.APP", host, exists), DosStatus::PathNotFound);
  EXPECT_EQ(fs->HostPathOf("new.app", host, exists), DosStatus::Ok);
  EXPECT_FALSE(exists);
  // NUL is the null device in whatever directory and with whatever extension it is named.
  EXPECT_EQ(fs->HostPath("NUL"), "/dev/null");
  EXPECT_EQ(fs->HostPath("C:\\WORK\\nul.txt"), "/dev/null");
}

TEST_F(DosFsTest, FullDosPaths) {
  struct Case {
    const char* path;
    std::optional<std::string> full;
  };
  const Case cases[] = {
      {"game.app", "C:\\WORK\\GAME.APP"},   {"..\\other\\x.app", "C:\\OTHER\\X.APP"},
      {"\\a\\.\\b", "C:\\A\\B"},            {"D:a", "D:\\A"},
      {"c:", "C:\\WORK"},                   {"C:\\..", std::nullopt},
      {"Q:\\X", std::nullopt},              {"mylong~1.app", "C:\\WORK\\MYLONG~1.APP"},
  };
  // The folders need not exist: \a\.\b becomes C:\A\B. Climbing above the root, as C:\.. does,
  // gives no path.
  for (const Case& c : cases) EXPECT_EQ(fs->FullDosPath(c.path), c.full) << c.path;
}

TEST_F(DosFsTest, FindFirstAndNextWithAttributes) {
  chmod(tree.Path("work/Readme.TXT").c_str(), 0444);
  const std::vector<FoundFile> normal = Find("C:\\WORK\\*.*", 0);
  ASSERT_EQ(Names(normal), (std::vector<std::string>{"GAME.APP", "MYLONG~1.APP", "README.TXT"}));
  EXPECT_EQ(normal[0].attributes, 0);
  EXPECT_EQ(normal[0].size, 4u);
  EXPECT_EQ(normal[2].attributes, kAttrReadOnly);  // read-only files always match

  const std::vector<FoundFile> all = Find("*.*", kAttrDirectory | kAttrHidden);
  EXPECT_EQ(Names(all), (std::vector<std::string>{".", "..", "GAME.APP", "HIDDEN~1", "MYLONG~1.APP",
                                                  "README.TXT", "SUB"}));
  EXPECT_EQ(all[3].attributes, kAttrHidden);
  EXPECT_EQ(all[6].attributes, kAttrDirectory);
  // The four are GAME.APP, HIDDEN~1, MYLONG~1.APP and README.TXT.
  EXPECT_EQ(Names(Find("*.*", kAttrHidden)).size(), 4u);  // no directories without asking
  // A pattern without a point matches only names without an extension, unlike *.*, which matches
  // names with or without one.
  EXPECT_EQ(Names(Find("*", kAttrDirectory)), (std::vector<std::string>{".", "..", "SUB"}));
  // The root has no "." and "..".
  EXPECT_EQ(Names(Find("C:\\*.*", kAttrDirectory)), (std::vector<std::string>{"OTHER", "WORK"}));
  EXPECT_EQ(Names(Find("C:\\WORK\\GAME.APP", 0)), (std::vector<std::string>{"GAME.APP"}));

  FindState state;
  // A search without a match already fails here, so Ok from FindFirst means that there is at least
  // one file to fetch.
  EXPECT_EQ(fs->FindFirst("*.XYZ", 0, state), DosStatus::NoMoreFiles);
  EXPECT_EQ(fs->FindFirst("C:\\NOWHERE\\*.*", 0, state), DosStatus::PathNotFound);
  EXPECT_EQ(fs->FindFirst("Q:*.*", 0, state), DosStatus::InvalidDrive);
  ASSERT_EQ(fs->FindFirst("G*.APP", 0, state), DosStatus::Ok);
  FoundFile file;
  EXPECT_EQ(fs->FindNext(state, file), DosStatus::Ok);
  EXPECT_EQ(fs->FindNext(state, file), DosStatus::NoMoreFiles);
  // A finished search stays finished, however often it is asked again.
  EXPECT_EQ(fs->FindNext(state, file), DosStatus::NoMoreFiles);
}

TEST_F(DosFsTest, SystemAndCombinedAttributes) {
  ASSERT_EQ(mkfifo(tree.Path("work/pipe").c_str(), 0600), 0);
  tree.Write("work/.locked", "");
  chmod(tree.Path("work/.locked").c_str(), 0444);
  EXPECT_EQ(Names(Find("*", 0)), std::vector<std::string>{});  // a pipe is no file to open
  const std::vector<FoundFile> system = Find("*", kAttrSystem | kAttrHidden);
  ASSERT_EQ(Names(system), (std::vector<std::string>{"HIDDEN~1", "LOCKED~1", "PIPE"}));
  EXPECT_EQ(system[1].attributes, kAttrHidden | kAttrReadOnly);
  EXPECT_EQ(system[2].attributes, kAttrSystem);
  EXPECT_EQ(system[2].size, 0u);
  uint8_t attributes = 0;
  EXPECT_EQ(fs->GetAttributes("LOCKED~1", attributes), DosStatus::Ok);
  EXPECT_EQ(attributes, kAttrHidden | kAttrReadOnly);
  EXPECT_EQ(fs->GetAttributes("NUL", attributes), DosStatus::Ok);
  // The variable still held the hidden and read-only bits, so 0 shows that the call wrote it.
  EXPECT_EQ(attributes, 0);
  EXPECT_EQ(fs->GetAttributes("NOSUCH", attributes), DosStatus::FileNotFound);
}

TEST_F(DosFsTest, FreeSpaceOfADriveWhoseDirectoryIsGone) {
  tree.MakeDir("gone");
  FileSystem withGone({{3, tree.Root()}, {7, tree.Path("gone")}}, tree.Root());
  // Removed only after the file system was built with it. The drive stays mapped, so the answer is
  // NotReady and not InvalidDrive.
  std::filesystem::remove(tree.Path("gone"));
  uint64_t free = 0;
  EXPECT_EQ(withGone.FreeSpace(3, free), DosStatus::Ok);
  EXPECT_GT(free, 0u);
  EXPECT_EQ(withGone.FreeSpace(7, free), DosStatus::NotReady);
}

TEST_F(DosFsTest, RenameRefusesOrAtomicallyReplacesAnExistingFile) {
  tree.Write("work/jov.ini", "old");
  tree.Write("work/JOVNEW.INI", "new");
  // Without the third argument an existing target is refused, and jov.ini counts as JOV.INI
  // although its host spelling differs.
  EXPECT_EQ(fs->Rename("JOVNEW.INI", "JOV.INI"), DosStatus::AccessDenied);
  EXPECT_EQ(tree.Read("work/jov.ini"), "old");
  EXPECT_EQ(tree.Read("work/JOVNEW.INI"), "new");

  EXPECT_EQ(fs->Rename("JOVNEW.INI", "JOV.INI", true), DosStatus::Ok);
  EXPECT_EQ(tree.Read("work/jov.ini"), "new");  // the old host name is kept
  EXPECT_FALSE(tree.Exists("work/JOVNEW.INI"));
  EXPECT_FALSE(tree.Exists("work/JOV.INI"));

  chmod(tree.Path("work/Readme.TXT").c_str(), 0444);
  tree.Write("work/NEW.TXT", "new");
  // A host rename looks at the permissions of the directory, not of the target file, so the
  // read-only attribute has to be checked separately even when replacing is allowed.
  EXPECT_EQ(fs->Rename("NEW.TXT", "README.TXT", true), DosStatus::AccessDenied);
  EXPECT_EQ(tree.Read("work/Readme.TXT"), "readme!");

  EXPECT_EQ(fs->Rename("GAME.APP", "sub\\moved.app"), DosStatus::Ok);
  EXPECT_EQ(tree.Read("work/sub/MOVED.APP"), "game");
  // Both drives are in one host tree, where a plain rename could work; the differing drive letters
  // alone decide.
  EXPECT_EQ(fs->Rename("README.TXT", "D:\\README.TXT"), DosStatus::NotSameDevice);
  EXPECT_EQ(fs->Rename("NOSUCH.APP", "X.APP"), DosStatus::FileNotFound);
  EXPECT_EQ(fs->Rename("README.TXT", "NOWHERE\\X.APP"), DosStatus::PathNotFound);
}

TEST_F(DosFsTest, DeleteAndMakeDirectory) {
  EXPECT_EQ(fs->Delete("game.app"), DosStatus::Ok);
  EXPECT_FALSE(tree.Exists("work/GAME.app"));
  EXPECT_EQ(fs->Delete("game.app"), DosStatus::FileNotFound);
  EXPECT_EQ(fs->Delete("NOWHERE\\GAME.APP"), DosStatus::PathNotFound);
  // Delete is for files; a directory is refused and not reported as missing.
  EXPECT_EQ(fs->Delete("SUB"), DosStatus::AccessDenied);
  chmod(tree.Path("work/Readme.TXT").c_str(), 0444);
  EXPECT_EQ(fs->Delete("README.TXT"), DosStatus::AccessDenied);  // also for root
  EXPECT_TRUE(tree.Exists("work/Readme.TXT"));

  EXPECT_EQ(fs->MakeDirectory("newdir"), DosStatus::Ok);
  EXPECT_TRUE(fs->DirectoryExists("C:\\WORK\\NEWDIR"));
  // The folder is created in upper case on the host although it was asked for in lower case.
  EXPECT_TRUE(tree.Exists("work/NEWDIR"));
  EXPECT_EQ(fs->MakeDirectory("NEWDIR"), DosStatus::AccessDenied);
  EXPECT_EQ(fs->MakeDirectory("NOWHERE\\X"), DosStatus::PathNotFound);

  uint8_t attributes = 0;
  EXPECT_EQ(fs->GetAttributes("NEWDIR", attributes), DosStatus::Ok);
  EXPECT_EQ(attributes, kAttrDirectory);
  uint64_t free = 0;
  EXPECT_EQ(fs->FreeSpace(0, free), DosStatus::Ok);
  EXPECT_GT(free, 0u);
  EXPECT_EQ(fs->FreeSpace(9, free), DosStatus::InvalidDrive);
}

}  // namespace
}  // namespace jov::platform
