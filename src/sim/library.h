#pragma once
// The library JOVXFER: the transfer utilities as calculator commands, each
// running the program of its XFU file.

#include <map>
#include <string>

#include "sim/calculator.h"

namespace jov::sim {

class Jovxfer : public Library {
 public:
  // Reads the built-in utility programs; a program that does not read is a
  // build fault and leaves its command out (ok() is then false).
  Jovxfer();
  const Object* Find(const std::string& name) const override;
  bool Ok() const { return ok_; }

 private:
  std::map<std::string, Object> commands_;
  bool ok_ = true;
};

// The program of a calculator text file (transfer header, then one object).
CalcError ReadProgramFile(std::string_view text, Object& out);

}  // namespace jov::sim
