// The calculator's text reader, as a file sent to vexsim and a host command
// line reach it. The first byte picks the fraction mark, the base of
// binary integers and the translation code; the rest is the text.
//
// Properties: an object read shows as a text that reads back to an object
// showing the same (the readable layout of "get" always, the stack display
// unless a string holds a double quote); a variable that "get" sends back, sent again, is stored as the
// same object; line translation gives back what it was given.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "sim/calc_host.h"
#include "sim/calculator.h"
#include "sim/charset.h"
#include "sim/display.h"
#include "sim/parser.h"

namespace {

using namespace jov::sim;

void Check(bool ok) {
  if (!ok) std::abort();
}

// Reads `text` back and returns its display; aborts when it does not read.
std::string Reread(const std::string& text, const ParseOptions& popt, const DisplayOptions& dopt) {
  Object again;
  Check(ParseOneObject(text, popt, again).error == CalcError::None);
  return DisplayObject(again, dopt);
}

// A string holding a double quote shows between quotes, as on the
// calculator, and so its one-line form cannot read back.
bool HoldsQuoteString(const Object& o);

bool BlockHoldsQuoteString(const Block& b) {
  for (const Node& n : b.nodes) {
    if (HoldsQuoteString(n.obj)) return true;
    for (const Block& part : n.parts) {
      if (BlockHoldsQuoteString(part)) return true;
    }
  }
  return false;
}

bool HoldsQuoteString(const Object& o) {
  switch (o.type) {
    case ObjType::String: return o.text.find('"') != std::string::npos;
    case ObjType::List:
      for (const Object& item : o.Items()) {
        if (HoldsQuoteString(item)) return true;
      }
      return false;
    case ObjType::Program: return o.program && BlockHoldsQuoteString(*o.program);
    case ObjType::Directory:
      for (const auto& var : o.dir->vars) {
        if (HoldsQuoteString(var.second)) return true;
      }
      return false;
    default: return false;
  }
}

void CheckTextRoundTrip(std::string_view text, const ParseOptions& popt, const DisplayOptions& dopt) {
  Object o;
  ParseResult r = ParseOneObject(text, popt, o);
  if (r.error != CalcError::None) {
    Check(r.errorOffset <= text.size());
    SyntaxErrorMessage(text, r.errorOffset);
    return;
  }
  // Reals keep 12 digits in their text: the first display may round, the
  // second must not change anything.
  const std::string shown = DisplayObject(o, dopt);
  if (!HoldsQuoteString(o)) Check(Reread(shown, popt, dopt) == shown);
  Check(Reread(LayoutObject(o, dopt), popt, dopt) == shown);
}

// The file as Kermit hands it to the calculator, then "get" of what it
// stored, sent back under another name.
void CheckStoreAndGet(std::string_view file, int transio, bool binary) {
  Calculator calc;
  calc.transio = transio;
  if (binary) calc.SystemFlags() |= uint64_t{1} << 34;  // flag -35
  CalcHost host(calc);
  auto store = [&](std::string_view name, std::string_view bytes) {
    std::string error;
    Check(host.OpenSink(jov::kermit::SinkKind::File, name, error) == jov::kermit::Status::Ok);
    auto span = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    Check(host.WriteSink(span, error) == jov::kermit::Status::Ok);
    return host.CloseSink(true, error) == jov::kermit::Status::Ok;
  };
  if (!store("A", file)) return;
  const Object* a = calc.Current().Find("A");
  Check(a != nullptr);
  const std::string sent = host.VariableFile(*a);
  Check(store("B", sent));
  const Object* b = calc.Current().Find("B");
  Check(b != nullptr);
  a = calc.Current().Find("A");
  Check(DisplayObject(*a, calc.Display()) == DisplayObject(*b, calc.Display()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t pick = data[0];
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  ParseOptions popt;
  popt.fractionMark = (pick & 1) ? ',' : '.';
  popt.binaryBase = (pick & 2) ? 16 : 10;
  DisplayOptions dopt;
  dopt.fractionMark = popt.fractionMark;
  dopt.binaryBase = popt.binaryBase;
  const int transio = (pick >> 2) & 3;

  Block line;
  ParseResult r = ParseCommandLine(text, popt, line);
  Check(r.error == CalcError::None || r.errorOffset <= text.size());
  CheckTextRoundTrip(text, popt, dopt);

  TransferHeader header;
  std::string_view body = SplitTransferHeader(text, header);
  Check(body.size() <= text.size());
  const std::string decoded = DecodeFromLine(text, transio);
  if (transio >= 2) {
    Check(DecodeFromLine(EncodeForLine(decoded, transio), transio) == decoded);
    Check(DecodeFromLine(EncodeForLine(decoded, transio, true), transio) == decoded);
  }

  CheckStoreAndGet(text, transio, (pick & 16) != 0);
  return 0;
}
