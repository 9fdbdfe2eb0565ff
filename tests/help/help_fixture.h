#pragma once
// Help files built from source text for the tests.

#include <string>
#include <vector>

#include "tools/hlpc/help_source.h"
#include "tools/hlpc/help_writer.h"

namespace jov::hlpc::test {

// The topic file of `source`; the test fails on any problem in it.
std::string TopicFileOf(const std::string& source);
std::string ShortFileOf(const std::string& source);
// The problems hlpc finds in a source, formatted "file:line: text".
std::vector<std::string> TopicProblems(const std::string& source);
std::vector<std::string> ShortProblems(const std::string& source);

}  // namespace jov::hlpc::test
