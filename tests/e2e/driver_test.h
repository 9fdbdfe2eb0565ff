#pragma once
// A test of a driver program in a pseudo-terminal that writes its result
// to a file named by its first argument.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "e2e/terminal_session.h"

namespace jov::e2e {

class DriverTest : public ::testing::Test {
 protected:
  static constexpr int kWait = 5000;

  // Starts `program` and waits until it shows `readyText`.
  void StartDriver(const char* program, const char* name, std::string_view readyText,
                   const SessionOptions& options = {}) {
    resultPath_ = ::testing::TempDir() + "jov_" + name + "_" + std::to_string(getpid()) + ".txt";
    std::remove(resultPath_.c_str());
    std::string error;
    ASSERT_TRUE(session_.Start(program, {resultPath_}, options, error)) << error;
    ASSERT_TRUE(session_.WaitForText(readyText, kWait)) << session_.ScreenText();
  }
  void TearDown() override { std::remove(resultPath_.c_str()); }

  std::string Result() {
    std::ifstream in(resultPath_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  CellPosition At(std::string_view text) {
    const auto p = session_.Find(text);
    EXPECT_TRUE(p.has_value()) << text << "\n" << session_.ScreenText();
    return p.value_or(CellPosition{0, 0});
  }

  TerminalSession session_;
  std::string resultPath_;
};

}  // namespace jov::e2e
