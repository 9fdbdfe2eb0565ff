// The sample applications of examples/, as installed: jov /D and jov /S
// take each of them, every variable arrives in vexsim's memory where its
// path puts it, and the programs do on the calculator what their comments
// say.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "integration/transfer_world.h"
#include "model/app_reader.h"
#include "model/app_writer.h"
#include "transfer/immediate.h"
#include "translate/text_translate.h"

namespace jov::integration {
namespace {

struct CalculatorRun {
  std::string commandLine;
  std::vector<std::string> answer;  // the lines the calculator printed
};

struct Example {
  const char* file;
  std::vector<CalculatorRun> runs;
};

void PrintTo(const Example& example, std::ostream* out) { *out << example.file; }

std::string InstalledExample(const std::string& file) {
  std::ifstream in(BinDir() / "examples" / file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The names of a path's list (or the plain name alone).
std::vector<std::string> Names(std::string_view path) {
  std::vector<std::string> names;
  std::istringstream words{std::string(path)};
  for (std::string word; words >> word;) {
    if (word != "{" && word != "}") names.push_back(DecodeToCalc(word));
  }
  return names;
}

// The calculator directory below HOME that a variable is sent into: its
// own path from HOME, or the installation directory and its parent path.
std::vector<std::string> DirectoryOf(const Application& app, const Variable& v, std::string& name) {
  std::vector<std::string> path = Names(v.path);
  std::vector<std::string> directory;
  if (path.front() != "HOME") directory = Names(app.installDir.value_or(""));
  if (!directory.empty() && directory.front() == "HOME") directory.erase(directory.begin());
  directory.insert(directory.end(), path.begin() + (path.front() == "HOME" ? 1 : 0), path.end() - 1);
  name = path.back();
  return directory;
}

std::vector<std::string> Lines(const PackedText& text) {
  std::vector<std::string> lines;
  for (std::string_view line : text) lines.emplace_back(line);
  return lines;
}

class Examples : public JovWorld, public ::testing::WithParamInterface<Example> {};

TEST_P(Examples, AreSentWholeAndTheirProgramsRun) {
  const Example& example = GetParam();
  std::string text = InstalledExample(example.file);
  ASSERT_FALSE(text.empty()) << example.file << " is not installed in " << (BinDir() / "examples");
  world_.Write(std::string("WORK/") + example.file, text);
  const std::string dosPath = std::string("D:\\WORK\\") + example.file;

  ProgramRun exported = world_.Jov({"/D", dosPath});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out + exported.err, "");

  ASSERT_TRUE(world_.StartVexsim());
  ProgramRun sent = world_.Jov({"/S", dosPath});
  EXPECT_EQ(sent.status, 0) << sent.out << sent.err;
  EXPECT_EQ(sent.err, "");

  ImmediateState state;
  PackedText answer;
  int16_t retries = 0;
  for (const CalculatorRun& run : example.runs) {
    ASSERT_EQ(ExecuteImmediate(context_, state, dosPath, run.commandLine, answer, retries), kOk)
        << messages_.Buffer().Text();
    EXPECT_EQ(Lines(answer), run.answer) << run.commandLine;
  }

  CalculatorMemory memory = StoppedMemory();
  std::unique_ptr<Application> app;
  ASSERT_EQ(ReadApplicationFile(FileContext{*fs_, settings_, messages_}, dosPath, app), kOk) << messages_.Buffer().Text();
  ASSERT_GT(app->VariableCount(), 2u);
  for (const Variable* v = app->First(); v; v = v->Next()) {
    std::string name;
    std::vector<std::string> directory = DirectoryOf(*app, *v, name);
    EXPECT_NE(memory.Object(directory, name), std::nullopt) << v->path;
  }
  // The variables stand as Jovix writes them (comments aligned, no line
  // cut), so opening and saving an example changes none of them.
  const std::string savedPath = "D:\\WORK\\SAVED.APP";
  ASSERT_EQ(SaveApplication(FileContext{*fs_, settings_, messages_}, savedPath, *app), kOk) << messages_.Buffer().Text();
  std::string saved = world_.Read("WORK/SAVED.APP");
  constexpr std::string_view kFirstVariable = "\r\n//\r\n/Var ";
  ASSERT_NE(text.find(kFirstVariable), std::string::npos);
  EXPECT_EQ(saved.substr(saved.find(kFirstVariable)), text.substr(text.find(kFirstVariable)));
  EXPECT_THAT(memory.WorkingVariables(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Installed, Examples,
    ::testing::Values(
        // The game starts itself after sending (/AutoExec): the calculator
        // is in { HOME GAMES NIM } with a heap of 21 stones.
        Example{
            "NIM.APP",
            {{"", {"  1: \"Heap of 21 stones: take 1 to 3 with n TAKE\""}},
             {"CLEAR 5 NEW DROP 1 TAKE", {"  1: \"I take 1, 3 left\""}},
             {"CLEAR 4 TAKE", {"  1: \"Take 1 to 3 stones\""}},
             {"CLEAR 3 TAKE", {"  1: \"You took the last stone: you win\""}},
             {"CLEAR 6 NEW DROP 1 TAKE 2 TAKE", {"  2: \"I take 1, 4 left\"", "  1: \"I took the last stone: I win\""}},
             {"CLEAR PATH HEAP", {"  2: { HOME GAMES NIM }", "  1: 0"}}}},
        Example{"MATH.APP",
                {{"{ HOME MATH } EVAL CLEAR 1 -3 2 QUAD 2 ROOT 0 ROOT 10 \\GSSQ",
                  {"  5: 2", "  4: 1", "  3: 1.41421356238", "  2: 0", "  1: 385"}},
                 {"CLEAR 1 CIRCLE \\pi DEGREES", {"  3: 3.14159265359", "  2: 6.28318530718", "  1: \"180\xF8\""}},
                 {"CLEAR 1 0 1 QUAD", {"  Error: No real roots"}},
                 {"{ HOME MATH TEST } EVAL CLEAR CHECKS", {"  1: { 1 1 1 1 }"}}}},
        // The library lands where the calculator is (HOME), so every
        // directory finds it.
        Example{"UTIL.APP",
                {{"CLEAR 12 18 GCD 4 6 LCM 0 FACT 5 FACT", {"  4: 6", "  3: 12", "  2: 1", "  1: 120"}},
                 {"CLEAR 91 ISPRIME 97 ISPRIME 30 PRIMES", {"  3: 0", "  2: 1", "  1: { 2 3 5 7 11 13 17 19 23 29 }"}},
                 {"CLEAR 'SUB1' CRDIR { HOME SUB1 } EVAL 21 14 GCD", {"  1: 7"}}}}),
    [](const auto& param) {
      std::string name = param.param.file;
      return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace jov::integration
