#pragma once
// The fixture of the integration tests: a World with vexsim, skipped until
// the programs are built, and a transfer context for running the
// operations in-process against the same calculator (the Kermit program
// still runs for real).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "config/settings.h"
#include "integration/calculator_memory.h"
#include "integration/programs.h"
#include "platform/dos_fs.h"
#include "transfer/transfer_context.h"

namespace jov::integration {

class TransferWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"jovkerm", "vexsim"})
      if (!HaveProgram(program)) GTEST_SKIP() << program << " is not built in " << BinDir() << " yet";
    if (!std::filesystem::exists(BinDir() / "GTOSDIR.XFU")) GTEST_SKIP() << "the XFU files are not in " << BinDir();
    // The Kermit program run in-process finds the port and the drives here.
    setenv("JOVDRIVES", ("C=/;D=" + world_.Root().string()).c_str(), 1);
    setenv("JOVCOM1", world_.Host("COM1").c_str(), 1);
    fs_ = std::make_unique<platform::FileSystem>(
        std::map<int, std::string>{{3, "/"}, {4, world_.Root().string()}}, world_.Root().string());
    context_ = MakeTransferContext(*fs_, settings_, messages_, fs_->DosPathOfHost(BinDir().string()).value_or(""), "D:\\TMP",
                                   false, false);
    // No pause before each packet: a pseudo-terminal needs none, and the
    // tests stay quick.
    settings_.SetValue(SettingId::KermitPacketDelay, 0);
  }

  CalculatorMemory StoppedMemory() {
    world_.StopVexsim();
    CalculatorMemory memory;
    std::string error;
    EXPECT_TRUE(memory.Load(world_.Memory(), error)) << error;
    return memory;
  }

  bool TemporaryIsEmpty() const { return std::filesystem::is_empty(world_.Host("TMP")); }

  World world_;
  std::unique_ptr<platform::FileSystem> fs_;
  SettingsTable settings_;
  Messages messages_;
  TransferContext context_;
};

// For the tests that run jov itself.
class JovWorld : public TransferWorld {
 protected:
  void SetUp() override {
    if (!HaveProgram("jov")) GTEST_SKIP() << "jov is not built in " << BinDir() << " yet";
    TransferWorld::SetUp();
  }
};

// The calculator's program brackets (its characters 171 and 187).
inline const std::string kOpen = "\xAB";
inline const std::string kClose = "\xBB";

}  // namespace jov::integration
