/*
 * Runs source text held in a string through the help compiler's parse and check steps, in that
 * order, and hands back either all problems as formatted text or the finished help file.
 */
#include "help/help_fixture.h"

#include <gtest/gtest.h>

namespace jov::hlpc::test {
namespace {

std::vector<std::string> Formatted(const Diagnostics& problems) {
  std::vector<std::string> out;
  for (const Diagnostic& d : problems) out.push_back(d.Format());
  return out;
}

}  // namespace

std::vector<std::string> TopicProblems(const std::string& source) {
  std::vector<TopicSource> topics;
  Diagnostics problems;
  ParseTopicSource("t.topics", source, topics, problems);
  CheckTopics(topics, problems);
  return Formatted(problems);
}

std::vector<std::string> ShortProblems(const std::string& source) {
  std::vector<ShortSource> texts;
  Diagnostics problems;
  ParseShortSource("s.short", source, texts, problems);
  CheckShortTexts(texts, problems);
  return Formatted(problems);
}

std::string TopicFileOf(const std::string& source) {
  std::vector<TopicSource> topics;
  Diagnostics problems;
  ParseTopicSource("t.topics", source, topics, problems);
  CheckTopics(topics, problems);
  // gtest evaluates the streamed part only on failure, so front() is not called on an empty list.
  // ASSERT cannot be used in a function that returns a value, so the build below runs even after a
  // failure.
  EXPECT_TRUE(problems.empty()) << problems.front().Format();
  return BuildTopicFile(topics);
}

std::string ShortFileOf(const std::string& source) {
  std::vector<ShortSource> texts;
  Diagnostics problems;
  ParseShortSource("s.short", source, texts, problems);
  CheckShortTexts(texts, problems);
  EXPECT_TRUE(problems.empty()) << problems.front().Format();
  return BuildShortHelpFile(texts);
}

}  // namespace jov::hlpc::test
