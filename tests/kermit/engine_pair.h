#pragma once
// Two engines on a loopback line, a client and a server, and the kind of
// file a calculator sends: the fixture of the engine tests.

#include <gtest/gtest.h>

#include <string>

#include "kermit/engine.h"
#include "kermit/loopback.h"
#include "kermit/memory_host.h"

namespace jov::kermit::testing {

// Bytes a calculator file may hold: every code, runs, the prefixes.
inline std::string SampleFile(size_t size) {
  std::string s;
  for (size_t i = 0; s.size() < size; ++i) {
    if (i % 50 == 0) s.append(30, static_cast<char>(i % 256));
    s.push_back(static_cast<char>((i * 37) % 256));
    if (i % 11 == 0) s += "#&~\r\n";
  }
  s.resize(size);
  return s;
}

struct Pair {
  explicit Pair(const Settings& client = {}, const Settings& server = {})
      : a(client, clientHost), b(server, serverHost), line(a, b) {
    EXPECT_EQ(b.StartServer(line.now()), Status::Ok);
  }
  Status Run(uint64_t limitMs = 600000) { return line.RunUntilADone(limitMs); }
  MemoryHost clientHost;
  MemoryHost serverHost;
  Engine a;
  Engine b;
  Loopback line;
};

}  // namespace jov::kermit::testing
