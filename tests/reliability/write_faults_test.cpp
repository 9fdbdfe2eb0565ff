// Every writer of a user's file, made to fail at each step of the writing:
// the files that were there stay as they were, nothing is left beside
// them, and the user hears what failed.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>

#include "config/settings_file.h"
#include "jovkerm/file_host.h"
#include "model/app_writer.h"
#include "model/directory_export.h"
#include "model/recovery_file.h"
#include "model/model_fixture.h"
#include "platform/file_faults.h"

namespace jov::testing {
namespace {

using platform::FileStep;

// Every file under the root with its bytes.
std::map<std::string, std::string> Snapshot(const platform::testing::HostTree& tree) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.Root())) {
    const std::string relative = std::filesystem::relative(entry.path(), tree.Root()).string();
    // Directories get a fixed mark in place of contents, so one left behind also makes two
    // snapshots differ.
    files[relative] = entry.is_regular_file() ? tree.Read(relative) : "<directory>";
  }
  return files;
}

Application& WithText(Application& app, int lines) {
  Variable* v = app.NewVariable("BIG");
  for (int i = 0; i < lines; ++i) {
    EXPECT_EQ(v->text.AppendLine("\"line " + std::to_string(i) + std::string(50, 'x') + "\""), kOk);
    // The count is kept beside the text and has to be raised by hand with each line appended.
    ++v->lineCount;
  }
  app.modified = 1;
  return app;
}

// One writer: `prepare` puts the old files in place, `write` writes over
// them and returns what the user is told ("" for success).
struct Writer {
  const char* name;
  std::function<void(ModelFixture&)> prepare;
  // Must return exactly the text that message gives for the failed step, since the two are
  // compared as strings.
  std::function<std::string(ModelFixture&)> write;
  std::function<std::string(const ModelFixture&, FileStep)> message;
};

// The writer's call is the argument for status, so it has finished before the message buffer is
// read here.
std::string Formatted(ModelFixture& f, ErrorCode status) { return status == kOk ? "" : f.Msgs().Buffer().Text(); }

// Large enough for the save to write its buffer out several times.
constexpr int kLines = 12000;

// Failures at Flush and Close are told as a failed close, those at other steps as a failed write:
// Sync gives "Cannot write to file C:\OLD.APP", Flush "Cannot close file C:\OLD.APP".
std::string SaveMessage(const char* path, FileStep step) {
  const bool atClose = step == FileStep::Flush || step == FileStep::Close;
  return std::string(atClose ? "Cannot close file " : "Cannot write to file ") + path;
}

const Writer kWriters[] = {
    {"application save",
     [](ModelFixture& f) { f.Tree().Write("OLD.APP", "// old application\r\n"); },
     [](ModelFixture& f) {
       Application app("C:\\OLD.APP");
       return Formatted(f, SaveApplication(f.Context(), "C:\\OLD.APP", WithText(app, kLines)));
     },
     [](const ModelFixture&, FileStep step) { return SaveMessage("C:\\OLD.APP", step); }},
    {"directory export",
     [](ModelFixture& f) { f.Tree().Write("OLD.VAR", "old directory file\r\n"); },
     [](ModelFixture& f) {
       Application app("C:\\OLD.APP");
       return Formatted(f, WriteDirectoryFile(f.Context(), WithText(app, kLines), "C:\\OLD.VAR", [](std::string_view) {}));
     },
     [](const ModelFixture&, FileStep step) {
       // The export has its own message for a failed Open; its other steps share the wording of
       // the application save.
       return step == FileStep::Open ? std::string("Cannot open file C:\\OLD.VAR") : SaveMessage("C:\\OLD.VAR", step);
     }},
    {"recovery file",
     [](ModelFixture& f) {
       // The old recovery file is made by the writer itself from a three-line application.
       // Checking its name makes sure that the write below goes over this same file: OLD.APP leads
       // to OLD.SAV both times.
       Application earlier("C:\\OLD.APP");
       std::string written;
       ASSERT_EQ(WriteRecoveryFile(f.Context(), WithText(earlier, 3), "C:\\", written), kOk);
       ASSERT_EQ(written, "C:\\OLD.SAV");
     },
     [](ModelFixture& f) {
       Application app("C:\\OLD.APP");
       std::string written;
       return Formatted(f, WriteRecoveryFile(f.Context(), WithText(app, kLines), "C:\\", written));
     },
     [](const ModelFixture&, FileStep step) { return SaveMessage("C:\\OLD.SAV", step); }},
    {"settings",
     [](ModelFixture& f) { f.Tree().Write("JOV.INI", "; mine\r\n[Editor]\r\nTabStops = 4\r\n"); },
     [](ModelFixture& f) {
       SettingsTable table;
       table.SetValue(SettingId::TabStops, 7);
       std::string reported;
       // The settings message is caught as it is reported, not read from the buffer as with the
       // writers above.
       f.Msgs().SetScreenReporter([&reported](const ReportText& r) { reported = r.text; });
       const ErrorCode status = SaveSettings(table, f.Fs(), f.Msgs(), "C:\\");
       // The reporter refers to a local string, so it must be taken out before this function
       // returns.
       f.Msgs().SetScreenReporter({});
       return status == kOk ? std::string() : reported;
     },
     [](const ModelFixture&, FileStep step) {
       // Three wordings: Open and the writing steps name JOVNEW.INI, while Sync and Rename give
       // the general message from the table.
       switch (step) {
         case FileStep::Open:
           return std::string("Cannot open file JOVNEW.INI");
         case FileStep::Sync:
         case FileStep::Rename:
           return std::string(MessageTableText(msg::kCannotWriteSettings));
         default:
           return std::string("Cannot write to file JOVNEW.INI");
       }
     }},
    {"received file",
     [](ModelFixture& f) { f.Tree().Write("GOT.TXT", "old received file"); },
     [](ModelFixture& f) {
       std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen("/dev/null", "w"), std::fclose);
       jovkerm::Log log(out.get());
       jovkerm::TransferDisplay display(log);
       jovkerm::FileHost host(log, display);
       host.ReceiveInto(f.Tree().Path("GOT.TXT"));
       std::string error;
       if (host.OpenSink(kermit::SinkKind::File, "GOT.TXT", error) != kermit::Status::Ok) return error;
       // Fifty chunks of 90 bytes make 4500 bytes, meant to need more than one write step, which
       // the test demands of each writer.
       const std::string chunk(90, 'r');
       for (int i = 0; i < 50; ++i) {
         const auto* bytes = reinterpret_cast<const uint8_t*>(chunk.data());
         if (host.WriteSink({bytes, chunk.size()}, error) != kermit::Status::Ok) return error;
       }
       // An error can still come up at the close, so success is claimed only after CloseSink has
       // agreed.
       return host.CloseSink(true, error) == kermit::Status::Ok ? std::string() : error;
     },
     [](const ModelFixture& f, FileStep step) {
       // A failed Rename is told like a failed Open, as "Cannot create". The reason at the end is
       // the text for EIO, the error the test injects.
       const bool creating = step == FileStep::Open || step == FileStep::Rename;
       return std::string(creating ? "Cannot create " : "Cannot write ") + f.Tree().Path("GOT.TXT") + ": " +
              std::strerror(EIO);
     }},
};

class WriteFaults : public ::testing::TestWithParam<Writer> {
 protected:
  // Faults are armed for the process and not for a fixture, so an early exit from a test must not
  // leave one armed for the next.
  void TearDown() override { platform::DisarmFileFaults(); }
};

// Works in two passes. The first runs the writer undisturbed and counts how often it takes each
// step; the second runs it once per counted step, with just that one failing. A writer that takes
// Write three times is thus run with Write #1, #2 and #3 failing.
TEST_P(WriteFaults, AFailureAtAnyStepKeepsTheOldFileAndSaysWhatFailed) {
  const Writer& writer = GetParam();
  std::map<FileStep, int> steps;
  {
    ModelFixture f;
    writer.prepare(f);
    const auto before = Snapshot(f.Tree());
    platform::DisarmFileFaults();
    ASSERT_EQ(writer.write(f), "");
    for (FileStep step : platform::kFileSteps) steps[step] = platform::FileStepsTaken(step);
    // A writer that changed nothing would pass the later comparisons without proving anything.
    ASSERT_NE(Snapshot(f.Tree()), before) << "the writer wrote nothing to fail";
  }
  EXPECT_GT(steps[FileStep::Write], 1) << "more than one write to fail";
  int injected = 0;
  for (FileStep step : platform::kFileSteps) {
    // Counting starts at 1, and each round gets a fresh fixture, so no round sees files left by
    // another.
    for (int nth = 1; nth <= steps[step]; ++nth) {
      // Names the step and its number in each failure message of this round, for example "#2" for
      // the second time.
      SCOPED_TRACE(std::string(platform::FileStepName(step)) + " #" + std::to_string(nth));
      ModelFixture f;
      writer.prepare(f);
      const auto before = Snapshot(f.Tree());
      // Armed only after prepare, so the fault cannot hit the making of the old files.
      platform::ArmFileFault(step, nth, EIO);
      const std::string told = writer.write(f);
      // Disarmed before the checks, so that they run without an armed fault.
      platform::DisarmFileFaults();
      EXPECT_EQ(Snapshot(f.Tree()), before);
      EXPECT_EQ(told, writer.message(f, step));
      ++injected;
    }
  }
  // Every kind of step is taken by every writer, each at least once.
  for (FileStep step : platform::kFileSteps) EXPECT_GT(steps[step], 0) << platform::FileStepName(step);
  std::cout << writer.name << ": " << injected << " faults injected\n";
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, WriteFaults, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& param) {
                           std::string name = param.param.name;
                           // Blanks are not allowed in test names: "application save" becomes
                           // "application_save".
                           for (char& c : name) c = c == ' ' ? '_' : c;
                           return name;
                         });

}  // namespace
}  // namespace jov::testing
