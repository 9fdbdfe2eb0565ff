// The memory file of --memory and --dump. Properties: a file that reads is
// written as a file that reads to the same memory and writes the same
// text; a file that does not read leaves the calculator as it was and
// says why.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sim/calculator.h"
#include "sim/memory_file.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  jov::sim::Calculator calc;
  const std::string before = jov::sim::WriteMemoryFile(calc);
  std::string error;
  if (!jov::sim::ReadMemoryFile(text, calc, error)) {
    Check(!error.empty());
    Check(jov::sim::WriteMemoryFile(calc) == before);
    return 0;
  }
  const std::string written = jov::sim::WriteMemoryFile(calc);
  jov::sim::Calculator again;
  Check(jov::sim::ReadMemoryFile(written, again, error));
  Check(jov::sim::WriteMemoryFile(again) == written);
  Check(again.Path() == calc.Path());
  return 0;
}
