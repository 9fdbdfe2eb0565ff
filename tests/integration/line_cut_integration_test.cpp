// The line cut at every step of every script: vexsim ends (its memory
// saved as it was) once it has received the k-th packet of the transfer,
// for each k of a whole run. The cut transfer is reported, or done whole
// when only the clean-up was cut off; it leaves no working file and never
// a wrong variable or file. The next run on a restored line succeeds and
// leaves the calculator without a working variable.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "integration/transfer_world.h"
#include "support/wait_for.h"
#include "transfer/file_transfer.h"
#include "transfer/get_variable.h"
#include "transfer/immediate.h"
#include "transfer/send.h"

namespace jov::integration {
namespace {

using ::testing::IsEmpty;

const std::string kText = "\"a line cut short\"";

enum class Script { Send, Get, Immediate, SendFromFile, GetToFile };

struct CutScript {
  const char* name;
  Script script;
};

class LineCut : public TransferWorld, public ::testing::WithParamInterface<CutScript> {
 protected:
  void SetUp() override {
    TransferWorld::SetUp();
    if (IsSkipped()) return;
    // A line that is gone is given up on soon.
    settings_.SetText(SettingId::CustomKermit, "set send timeout 1, set retry 1");
    world_.Write("WORK/V.VAR", "%%VX: T(3)A(D)F(.);\r\n" + kText + "\r\n");
    // The variable the gets fetch.
    ASSERT_TRUE(StartTraced());
    ASSERT_EQ(Run(Script::Send), kOk) << messages_.Buffer().Text();
    world_.StopVexsim();
  }

  bool StartTraced() {
    std::filesystem::remove(world_.Host("TRACE.TXT"));
    return world_.StartVexsim({"--log", world_.Host("TRACE.TXT").string()});
  }
  int PacketsReceived() const {
    const std::string trace = world_.Read("TRACE.TXT");
    int count = 0;
    for (size_t at = trace.find(" < "); at != std::string::npos; at = trace.find(" < ", at + 1)) ++count;
    return count;
  }

  // `n` names the variable a send stores, one for each cut.
  ErrorCode Run(Script script, int n = 0) {
    messages_ = Messages();
    int16_t retries = 0;
    switch (script) {
      case Script::Send: {
        Application app("D:\\WORK\\CUT.APP");
        app.installDir = "{ HOME CUT }";
        Variable* v = app.NewVariable(n == 0 ? "V" : "S" + std::to_string(n));
        EXPECT_EQ(v->text.AppendLine(kText), kOk);
        v->lineCount = 1;
        SendResult result;
        return SendSet(context_, app, CollectSendSet(app, SendSetKind::All), SendSetKind::All, result);
      }
      case Script::Get: {
        Application other("D:\\WORK\\OTHER.APP");
        Variable* got = nullptr;
        const ErrorCode code = GetVariable(context_, other, "{ HOME CUT V }", GetMode::Get, got, retries);
        if (code == kOk) {
          EXPECT_TRUE(got != nullptr && *got->text.begin() == kText);
        } else {
          EXPECT_EQ(got, nullptr);
        }
        return code;
      }
      case Script::Immediate: {
        ImmediateState state;
        PackedText answer;
        const ErrorCode code = ExecuteImmediate(context_, state, "D:\\WORK\\CUT.APP", "CLEAR 1 2 +", answer, retries);
        if (code == kOk) {
          EXPECT_EQ(std::string(*answer.begin()), "  1: 3");
        }
        return code;
      }
      case Script::SendFromFile:
        return SendFromFile(context_, "{ HOME CUT F" + std::to_string(n) + " }", "D:\\WORK\\V.VAR", retries);
      case Script::GetToFile: {
        std::filesystem::remove(world_.Host("WORK/OUT.VAR"));
        const ErrorCode code = GetToFile(context_, "{ HOME CUT V }", "D:\\WORK\\OUT.VAR", GetToFileMode::Ascii, retries);
        if (code == kOk) {
          EXPECT_EQ(world_.Read("WORK/OUT.VAR"), world_.Read("WORK/V.VAR"));
        } else {
          EXPECT_FALSE(std::filesystem::exists(world_.Host("WORK/OUT.VAR"))) << "a partial file is left";
        }
        return code;
      }
    }
    return kOk;
  }
};

TEST_P(LineCut, AtEveryStepIsReportedAndCleanedUpByTheNextRun) {
  const Script script = GetParam().script;
  // A whole run shows the steps: the packets the calculator receives.
  ASSERT_TRUE(StartTraced());
  ASSERT_EQ(Run(script), kOk) << messages_.Buffer().Text();
  world_.StopVexsim();
  const int steps = PacketsReceived();
  ASSERT_GT(steps, 3) << world_.Read("TRACE.TXT");

  for (int k = 1; k <= steps; ++k) {
    SCOPED_TRACE("cut after packet " + std::to_string(k));
    ASSERT_TRUE(StartTraced());
    ErrorCode cut = kOk;
    std::thread transfer([&] { cut = Run(script, k); });
    const bool reached = test::WaitFor([&] { return PacketsReceived() >= k; }, std::chrono::seconds(30));
    world_.StopVexsim();
    transfer.join();
    ASSERT_TRUE(reached) << world_.Read("TRACE.TXT");
    const std::string trace = world_.Read("TRACE.TXT");
    if (cut == kMessageFormatted) {
      EXPECT_FALSE(messages_.Buffer().Text().empty());
    }
    EXPECT_TRUE(TemporaryIsEmpty());
    // A send reported done is there; one reported failed is not there, or
    // whole. (The gets check what they got themselves.)
    const std::string stored = script == Script::Send ? "S" + std::to_string(k) : "F" + std::to_string(k);
    if (script == Script::Send || script == Script::SendFromFile) {
      CalculatorMemory memory = StoppedMemory();
      const std::optional<std::string> object = memory.Object({"CUT"}, stored);
      if (cut == kOk || object) {
        EXPECT_EQ(object, kText) << trace;
      }
    }

    // The next run, on a line that works again, leaves nothing behind.
    ASSERT_TRUE(StartTraced());
    EXPECT_EQ(Run(script, k), kOk) << messages_.Buffer().Text() << "\n" << trace;
    CalculatorMemory memory = StoppedMemory();
    EXPECT_THAT(memory.WorkingVariables(), IsEmpty()) << trace;
    EXPECT_EQ(memory.Object({"CUT"}, "V"), kText);
    if (script == Script::Send || script == Script::SendFromFile) {
      EXPECT_EQ(memory.Object({"CUT"}, stored), kText);
    }
    EXPECT_TRUE(TemporaryIsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachScript, LineCut,
    ::testing::Values(CutScript{"Send", Script::Send}, CutScript{"Get", Script::Get},
                      CutScript{"Immediate", Script::Immediate}, CutScript{"SendFromFile", Script::SendFromFile},
                      CutScript{"GetToFile", Script::GetToFile}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace jov::integration
