#pragma once
// Lays out the help files from checked sources (help/help_format.h has the
// layout). Lines are encoded with runs for repeated characters.

#include <string>
#include <vector>

#include "tools/hlpc/help_source.h"

namespace jov::hlpc {

// One encoded line, its ending 0 byte included.
std::string EncodeLine(const MarkedLine& line);

// The bytes of a topic file and of a short-help file. Both expect sources
// that passed the checks of help_source.h.
std::string BuildTopicFile(const std::vector<TopicSource>& topics);
std::string BuildShortHelpFile(const std::vector<ShortSource>& texts);

}  // namespace jov::hlpc
