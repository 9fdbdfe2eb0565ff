/*
 * Feeds faulty and correct help source to the compiler's parser and checks, and looks at the
 * problems they report. The fixture names the sources t.topics and s.short, so the expected texts
 * start with that name and a line number. No help file is built here: a good source is one whose
 * problem list is empty.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "help/help_fixture.h"

namespace jov::hlpc {
namespace {

using test::ShortProblems;
using test::TopicProblems;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(HlpcSourceTest, BadTopicSourcesAreRejectedAtTheirLine) {
  struct Case {
    const char* what;
    std::string source;
    std::string problem;
  };
  // One more than fits. The other lengths in the table, 79 for a name and 77 for a title, also
  // pass their limits by just one.
  const std::string longLine(74, 'x');
  const Case cases[] = {
      {"duplicate name", ".topic A\nx\n.topic b\n.alias a\ny\n", "t.topics:4: duplicate topic name \"a\" (first at t.topics:1)"},
      {"missing link", ".topic A\nsee\n\nalso @{Nowhere}\n", "t.topics:4: link to missing topic \"Nowhere\""},
      {"line too long", ".topic A\n" + longLine + "\n", "t.topics:2: line of 74 characters; the help window shows 73"},
      {"text first", "stray\n.topic A\nx\n", "t.topics:1: text before the first .topic"},
      {"unknown directive", ".topic A\n.5 is a number\n", "t.topics:2: unknown directive"},
      {"link not closed", ".topic A\n@{A\n", "t.topics:2: link without its closing }"},
      {"empty link", ".topic A\n@{}\n", "t.topics:2: empty link name"},
      {"bold left on", ".topic A\n@*bold\n", "t.topics:1: bold text (@*) not switched off"},
      {"bad code", ".topic A\n@#3x\n", "t.topics:2: @# needs three decimal digits"},
      {"link mark code", ".topic A\n@#002\n", "t.topics:2: characters 0 to 2 cannot be written"},
      {"link mark glyph", ".topic A\n\u263A\n", "t.topics:2: characters 1 and 2 mark links"},
      {"no code page form", ".topic A\n\u20AC\n", "t.topics:2: U+20AC has no code page 437 form"},
      {"tab", ".topic A\n\tx\n", "t.topics:2: a tab"},
      {"bad UTF-8", ".topic A\n\xC3\n", "t.topics:2: invalid UTF-8"},
      {"no text", ".topic A\n\n.topic B\nx\n", "t.topics:1: topic \"A\" has no text"},
      {"name too long", ".topic " + std::string(79, 'n') + "\nx\n", "t.topics:1: name longer than 78"},
      {"frame name", ".topic \u2500\u2500\nx\n", "t.topics:1: a name of frame characters only"},
      {"browse name", ".topic Browse@#025\nx\n", "t.topics:1: \"Browse\u2193\" is a browse button's name"},
      {"late alias", ".topic A\nx\n.alias B\n", "t.topics:3: .alias belongs right after .topic"},
      {"two titles", ".topic A\n.title B\n.title C\nx\n", "t.topics:3: .title belongs right after .topic, once"},
      {"long title", ".topic A\n.title " + std::string(77, 't') + "\nx\n", "t.topics:2: title longer than 76"},
  };
  // A rejected line may leave a topic without text: that is reported too.
  for (const Case& c : cases) {
    EXPECT_THAT(TopicProblems(c.source), Contains(HasSubstr(c.problem))) << c.what;
  }
}

TEST(HlpcSourceTest, EveryProblemOfASourceIsReported) {
  // Two missing links, and "a" as a duplicate of "A", since case is ignored. Checking goes on
  // after the first problem.
  EXPECT_EQ(TopicProblems(".topic A\n@{B}\n@{C}\n.topic a\nx\n").size(), 3u);
}

TEST(HlpcSourceTest, ATopicFitsAHelpWindowWithItsEndMark) {
  // 248 rows at the widest line length: the lines and the end mark's row.
  auto topicOf = [](int lines) {
    std::string source = ".topic A\n";
    for (int i = 0; i < lines; ++i) source += "line\n";
    return source;
  };
  // The two calls enclose the limit: 247 lines and the end mark fill the 248 rows, and one more
  // line is refused.
  EXPECT_TRUE(TopicProblems(topicOf(247)).empty());
  EXPECT_THAT(TopicProblems(topicOf(248)),
              ElementsAre(HasSubstr("t.topics:1: topic has 248 lines; a help window holds 247")));
}

TEST(HlpcSourceTest, GoodTopicMarkupIsAccepted) {
  // The two lower-case links find "A" and its alias without regard to case. Browse and Back links
  // need no topic of that name, @x is plain text, and a text line that starts with a dot has it
  // doubled.
  EXPECT_TRUE(TopicProblems("; a comment\n.topic A\n.alias \u2192NUM\n.title The A\n\n"
                            "@*Bold@* @{a} @{\u2192num} @@ @x @{Browse@#024} @{@#027back}\n..dot\n")
                  .empty());
}

TEST(HlpcSourceTest, BadShortSourcesAreRejectedAtTheirLine) {
  struct Case {
    const char* what;
    std::string source;
    std::string problem;
  };
  // In "duplicate" the context 6 on the same line is accepted; only 5 is reported, together with
  // the place where it came first.
  const Case cases[] = {
      {"context 0", ".context 0\nx\n", "s.short:1: context 0 is outside 1 to 2999"},
      {"context 3000", ".context 5 3000\nx\n", "s.short:1: context 3000 is outside 1 to 2999"},
      {"not a number", ".context 12a\nx\n", "s.short:1: .context needs one or more numbers"},
      {"duplicate", ".context 5\nx\n.context 6 5\ny\n", "s.short:3: duplicate context 5 (first at s.short:1)"},
      {"too wide", ".context 5\n" + std::string(57, 'w') + "\n", "s.short:2: line of 57 characters; short help shows 56"},
      {"no links", ".context 5\n@{x}\n", "s.short:2: bold text and links belong in topics only"},
      {"long title", ".context 5\n.title " + std::string(45, 't') + "\n", "s.short:2: title longer than 44"},
      {"text first", "x\n.context 5\n", "s.short:1: text before the first .context"},
  };
  for (const Case& c : cases) {
    // ElementsAre demands exactly one problem per source. A context without text is thus no
    // problem of its own: the "long title" source has no text line, yet only its title is
    // reported.
    EXPECT_THAT(ShortProblems(c.source), ElementsAre(HasSubstr(c.problem))) << c.what;
  }
}

}  // namespace
}  // namespace jov::hlpc
