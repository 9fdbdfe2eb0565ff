/*
 * Runs text through TextFileWriter, TextFileReader and DosFile and compares it with the raw bytes
 * in a host tree. Writing must turn line feeds into CR LF; reading must accept both line ends and
 * stop at Ctrl+Z. The later cases check how a status travels: a failed open or write is still
 * reported by the reader's or writer's Close, whereas a DosFile that failed to open has no handle
 * to close.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/dos_file.h"
#include "platform/host_tree.h"

namespace jov::platform {
namespace {

using testing::HostTree;

class TextFileTest : public ::testing::Test {
 protected:
  // Puts the bytes on the host unchanged, then reads until ReadLine gives false. That false also
  // stands for a failure, so the status is checked to show that the loop stopped at the end of the
  // text.
  std::vector<std::string> ReadLines(const std::string& bytes) {
    tree.Write("IN.TXT", bytes);
    TextFileReader reader;
    EXPECT_EQ(reader.Open(fs, "IN.TXT"), DosStatus::Ok);
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line)) lines.push_back(line);
    EXPECT_EQ(reader.Status(), DosStatus::Ok);
    EXPECT_EQ(reader.Close(), DosStatus::Ok);
    return lines;
  }

  HostTree tree;
  // Drive 3 is C: and drive 5 is E:; names without a drive also end up in the tree.
  FileSystem fs{{{3, tree.Root()}, {5, "/dev"}}, tree.Root()};
};

TEST_F(TextFileTest, WritesCrLfAndReadsItBack) {
  TextFileWriter writer;
  ASSERT_EQ(writer.Open(fs, "C:\\OUT.TXT"), DosStatus::Ok);
  EXPECT_EQ(writer.WriteLine("// Vexon Jovix Application"), DosStatus::Ok);
  // The line feed inside the text becomes CR LF, but "three" stays an open line until the empty
  // WriteLine below ends it.
  EXPECT_EQ(writer.Write("two\nthree"), DosStatus::Ok);
  EXPECT_EQ(writer.WriteLine(""), DosStatus::Ok);
  EXPECT_EQ(writer.WriteLine("\xE0\x01"), DosStatus::Ok);  // bytes as they are
  EXPECT_EQ(writer.Close(), DosStatus::Ok);
  EXPECT_EQ(tree.Read("OUT.TXT"), "// Vexon Jovix Application\r\ntwo\r\nthree\r\n\xE0\x01\r\n");
  EXPECT_EQ(ReadLines(tree.Read("OUT.TXT")),
            (std::vector<std::string>{"// Vexon Jovix Application", "two", "three", "\xE0\x01"}));
}

TEST_F(TextFileTest, ReadsLineEndsAndCtrlZInTheDosManner) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // The last case passes its lengths explicitly, since the NUL would otherwise cut the literal
  // short: 5 bytes in, 3 bytes of text out.
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},                       // bare line feeds
      {"a\r\nb", {"a", "b"}},                       // no line end after the last line
      {"a\r\n\r\n\nb", {"a", "", "", "b"}},         // empty lines are lines
      {"a\r\nb\x1A\r\nc\r\n", {"a", "b"}},          // Ctrl+Z ends the file
      {"a\r\nb\x1A" "c\r\n", {"a", "b"}},         // also within a line
      {"\x1A", {}},
      {"", {}},
      {"a\rb\r\n", {"a\rb"}},                       // a lone CR is text
      {std::string("n\0l\r\n", 5), {std::string("n\0l", 3)}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadLines(c.bytes), c.lines) << ::testing::PrintToString(c.bytes);
}

TEST_F(TextFileTest, CrLfSplitBetweenTwoReads) {
  // The reader fills its buffer 4096 bytes at a time.
  const std::string first(4095, 'x');
  // 4095 letters and the CR fill the first 4096 bytes, so the LF comes only with the next read and
  // the CR must be held until then.
  EXPECT_EQ(ReadLines(first + "\r\ny"), (std::vector<std::string>{first, "y"}));
  // Here the held CR meets the end of the file instead, and must come back as text.
  EXPECT_EQ(ReadLines(first + "\r"), (std::vector<std::string>{first + "\r"}));
}

TEST_F(TextFileTest, ReadCharGivesOneLineFeedPerLineEnd) {
  // In "\n\r" the CR follows the line feed and so is text. The literal is split before "d" because
  // d is a hex digit and would join the \x1A escape.
  tree.Write("IN.TXT", "a\r\nb\n\rc\x1A" "d");
  TextFileReader reader;
  ASSERT_EQ(reader.Open(fs, "in.txt"), DosStatus::Ok);
  std::string seen;
  for (int c = reader.ReadChar(); c >= 0; c = reader.ReadChar()) seen += static_cast<char>(c);
  EXPECT_EQ(seen, "a\nb\n\rc");
  // The end is lasting: asking again does not go on to the "d" behind Ctrl+Z.
  EXPECT_EQ(reader.ReadChar(), -1);
  EXPECT_EQ(reader.Close(), DosStatus::Ok);
}

TEST_F(TextFileTest, OpenFailuresSayWhy) {
  TextFileReader reader;
  EXPECT_EQ(reader.Open(fs, "MISSING.TXT"), DosStatus::FileNotFound);
  std::string line;
  EXPECT_FALSE(reader.ReadLine(line));
  EXPECT_EQ(reader.Close(), DosStatus::FileNotFound);
  EXPECT_EQ(reader.Open(fs, "C:\\NOWHERE\\A.TXT"), DosStatus::PathNotFound);
  tree.MakeDir("DIR");
  EXPECT_EQ(reader.Open(fs, "DIR"), DosStatus::AccessDenied);
  ASSERT_EQ(mkfifo(tree.Path("PIPE").c_str(), 0600), 0);  // opening it would wait forever
  EXPECT_EQ(reader.Open(fs, "PIPE"), DosStatus::AccessDenied);
  TextFileWriter toPipe;
  EXPECT_EQ(toPipe.Open(fs, "PIPE"), DosStatus::AccessDenied);
  EXPECT_EQ(reader.Open(fs, "Q:\\A.TXT"), DosStatus::InvalidDrive);

  DosFile file;
  EXPECT_EQ(file.Open(fs, "C:\\NEW.TXT", DosFile::Mode::CreateNew), DosStatus::Ok);
  EXPECT_EQ(file.Close(), DosStatus::Ok);
  EXPECT_EQ(file.Open(fs, "C:\\NEW.TXT", DosFile::Mode::CreateNew), DosStatus::FileExists);
  // The refused second open left nothing open, so there is no handle to close.
  EXPECT_EQ(file.Close(), DosStatus::InvalidHandle);

  // A read-only file is not written, whoever runs Jovix; it can be read.
  chmod(tree.Path("NEW.TXT").c_str(), 0444);
  // Root may write to a mode 0444 file on the host, so the host's own permission check is not
  // enough for this refusal.
  for (DosFile::Mode mode : {DosFile::Mode::Write, DosFile::Mode::Append, DosFile::Mode::WriteSafe}) {
    EXPECT_EQ(file.Open(fs, "NEW.TXT", mode), DosStatus::AccessDenied);
  }
  EXPECT_EQ(file.Open(fs, "NEW.TXT", DosFile::Mode::Read), DosStatus::Ok);
  // The file is still open from the line above, and a second open on the same object is refused.
  EXPECT_EQ(file.Open(fs, "NEW.TXT", DosFile::Mode::Read), DosStatus::InvalidFunction);
}

TEST_F(TextFileTest, AFullDiskIsReportedAndKept) {
  // E: is /dev, so E:\FULL is the device that is always full.
  TextFileWriter writer;
  ASSERT_EQ(writer.Open(fs, "E:\\FULL"), DosStatus::Ok);
  DosStatus status = DosStatus::Ok;
  // At 26 bytes a line with its CR LF, the limit allows 52000 bytes, so buffering may delay the
  // first failure. The loop's own status is not checked; Close must report the full disk either
  // way.
  for (int i = 0; i < 2000 && !Failed(status); ++i) status = writer.WriteLine("a line that does not fit");
  const DosStatus closed = writer.Close();
  EXPECT_EQ(closed, DosStatus::DiskFull);
  // The failure outlasts Close, so a later write reports it again.
  EXPECT_EQ(writer.WriteLine("more"), DosStatus::DiskFull);
  EXPECT_EQ(writer.Status(), DosStatus::DiskFull);
}

TEST_F(TextFileTest, AppendAddsToTheEnd) {
  tree.Write("LOG.TXT", "one\r\n");
  TextFileWriter writer;
  // The lower-case name must find the existing LOG.TXT; a second file would leave that one with
  // only its first line.
  ASSERT_EQ(writer.Open(fs, "log.txt", DosFile::Mode::Append), DosStatus::Ok);
  EXPECT_EQ(writer.WriteLine("two"), DosStatus::Ok);
  EXPECT_EQ(writer.Close(), DosStatus::Ok);
  EXPECT_EQ(tree.Read("LOG.TXT"), "one\r\ntwo\r\n");
}

}  // namespace
}  // namespace jov::platform
