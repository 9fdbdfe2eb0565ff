/*
 * Connects a calculator to a Kermit transfer engine: files received become variables or the whole
 * user memory, variables are sent as files, and command text is executed. A received file passes
 * through OpenSink, WriteSink and CloseSink, gathers in sink_ and is interpreted only when
 * complete; a sent one is built whole in source_ and read out in pieces. receiving_ decides
 * whether the next file is a variable or a restore, and a get or a command ends the wait for a
 * restore. Note watches the engine's events for the trace and for the start of an exchange.
 */
#include "sim/calc_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "sim/binary_image.h"
#include "sim/charset.h"
#include "sim/commands.h"
#include "sim/display.h"
#include "sim/parser.h"

namespace jov::sim {
namespace {

using kermit::Status;

// Printable trace text: calculator characters beyond ASCII as escapes.
std::string Printable(std::string_view s) {
  std::string out;
  for (char ch : EncodeForLine(s, 3, true)) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 32 && c != '\n') {
      char buf[8];
      // Caret notation: byte 1 prints as ^A, since 1 + 64 is the code of A.
      std::snprintf(buf, sizeof buf, "^%c", c + 64);
      out += buf;
    } else if (c != '\r') {
      out += ch;
    }
  }
  return out;
}

}  // namespace

CalcHost::CalcHost(Calculator& calc, TraceFn trace) : calc_(calc), trace_(std::move(trace)) {}

void CalcHost::Trace(const std::string& line) const {
  if (trace_) trace_(line);
}

Status CalcHost::Refuse(CalcError e, std::string& error) {
  error = StandardMessage(e);
  calc_.kerrm = error;
  Trace("refused " + Printable(sinkName_) + ": " + error);
  return Status::Refused;
}

// A get or a command while a restore is awaited: the user declined the
// restore at the PC, and the next script has begun. The simulated user
// stops waiting and the calculator serves it.
void CalcHost::GiveUpRestore() {
  receiving_ = Receiving::Variable;
  Trace("restore given up: the other side is not sending it");
}

void CalcHost::PrepareArchive() {
  // Fills source_ directly, so ReadSource can serve the archive without OpenSource, which would
  // replace it with a variable.
  source_ = WriteBinaryImage(Object::Dir(calc_.HomePtr()));
  sourcePos_ = 0;
}

Status CalcHost::OpenSink(kermit::SinkKind kind, std::string_view name, std::string& error) {
  if (kind != kermit::SinkKind::File) {
    error = "Vexon shows no text";
    return Status::Refused;
  }
  sinkName_ = std::string(name);
  sink_.clear();
  // A restore skips these checks: nothing is stored under its name, as RestoreFile replaces the
  // whole memory.
  if (receiving_ == Receiving::Variable) {
    if (!IsVariableName(sinkName_)) {
      return Refuse(CalcError::InvalidName, error);
    }
    const Object* old = calc_.Current().Find(sinkName_);
    // Tested before flag -36, so that leave to overwrite does not extend to a directory.
    if (old && old->type == ObjType::Directory) {
      return Refuse(CalcError::DirectoryNotAllowed, error);
    }
    if (old && !calc_.Flag(-36)) {
      return Refuse(CalcError::NameConflict, error);
    }
  }
  sinkOpen_ = true;
  Trace("receiving " + Printable(sinkName_));
  return Status::Ok;
}

Status CalcHost::WriteSink(std::span<const uint8_t> data, std::string& error) {
  if (sink_.size() + data.size() > Calculator::kMaxMemoryBytes) {
    sink_.clear();
    // Marked closed here, so that a later CloseSink discards the file even if it is called
    // complete.
    sinkOpen_ = false;
    return Refuse(CalcError::InsufficientMemory, error);
  }
  sink_.append(reinterpret_cast<const char*>(data.data()), data.size());
  return Status::Ok;
}

Status CalcHost::CloseSink(bool complete, std::string& error) {
  bool wasOpen = sinkOpen_;
  sinkOpen_ = false;
  // receiving_ is left alone on this path, so a restore that broke off is still awaited.
  if (!complete || !wasOpen) {
    sink_.clear();
    Trace("file " + Printable(sinkName_) + " discarded");
    return Status::Ok;
  }
  Status s = receiving_ == Receiving::Restore ? RestoreFile(error) : StoreFile(error);
  sink_.clear();
  return s;
}

Status CalcHost::StoreFile(std::string& error) {
  Object value;
  if (IsBinaryImage(sink_)) {
    if (ReadBinaryImage(sink_, value) != CalcError::None) {
      return Refuse(CalcError::InvalidSyntax, error);
    }
  } else {
    TransferHeader h;
    h.transio = calc_.transio;
    h.fractionMark = calc_.Display().fractionMark;
    // A DOS text file may end with Ctrl+Z, which is dropped; one with text
    // after it is a character of a string (a variable got and sent back).
    std::string_view whole(sink_);
    // For an empty file or one of nothing but Ctrl+Z the search gives npos, and npos + 1 wraps to
    // 0, which leaves an empty text.
    whole = whole.substr(0, whole.find_last_not_of('\x1A') + 1);
    std::string_view body = SplitTransferHeader(whole, h);
    std::string text = DecodeFromLine(body, std::max(h.transio, 1));
    ParseOptions opt = calc_.Parsing();
    opt.fractionMark = h.fractionMark;
    ParseResult r = ParseOneObject(text, opt, value);
    if (r.error != CalcError::None) {
      // The message names the rejected text, so that Jovix can find it.
      error = StandardMessage(CalcError::InvalidSyntax);
      // kerrm gets the detailed message while the caller gets the standard one, which is why
      // Refuse is not used here.
      calc_.kerrm = SyntaxErrorMessage(text, r.errorOffset);
      Trace("refused " + Printable(sinkName_) + ": " + Printable(calc_.kerrm));
      return Status::Refused;
    }
  }
  // The path counts towards the depth: with three entries in it and a value four deep, 7 must stay
  // under the limit. Both tests come before Put, so a refusal leaves an old variable in place.
  if (calc_.CheckMemory(ObjectSize(value)) != CalcError::None ||
      calc_.Path().size() + NestingDepth(value) >= kMaxObjectDepth) {
    return Refuse(CalcError::InsufficientMemory, error);
  }
  calc_.Current().Put(sinkName_, std::move(value));
  Trace("stored " + Printable(sinkName_));
  return Status::Ok;
}

Status CalcHost::RestoreFile(std::string& error) {
  receiving_ = Receiving::Variable;  // restored or not, back to server mode
  Object home;
  if (ReadBinaryImage(sink_, home) != CalcError::None || home.type != ObjType::Directory) {
    return Refuse(CalcError::InvalidSyntax, error);
  }
  calc_.ReplaceHome(home.dir);
  Trace("user memory restored");
  return Status::Ok;
}

std::string CalcHost::VariableFile(const Object& value) const {
  if (calc_.Flag(-35)) return WriteBinaryImage(value);
  DisplayOptions opt = calc_.Display();
  // With transio 3 and a point as the fraction mark, the header starts with %%VX: T(3) and ends
  // with F(.); on a line of its own. The binary form has no such header.
  std::string header = "%%VX: T(" + std::to_string(calc_.transio) + ")A(" + calc_.AngleLetter() +
                       ")F(" + opt.fractionMark + ");";
  return EncodeForLine(header + "\n" + LayoutObject(value, opt), std::max(calc_.transio, 1));
}

Status CalcHost::OpenSource(std::string_view name, std::string& error) {
  if (receiving_ == Receiving::Restore) GiveUpRestore();
  const Object* v = calc_.Current().Find(std::string(name));
  if (!v) {
    error = StandardMessage(CalcError::UndefinedName);
    return Status::Refused;
  }
  // Built in full now, so later changes to the variable do not reach the file being sent.
  source_ = VariableFile(*v);
  sourcePos_ = 0;
  Trace("sending " + Printable(name));
  return Status::Ok;
}

Status CalcHost::ReadSource(std::span<uint8_t> buffer, size_t& got, std::string&) {
  // Gives 0 once all is read: 250 bytes through a buffer of 100 come as 100, 100, 50, then 0.
  got = std::min(buffer.size(), source_.size() - sourcePos_);
  std::memcpy(buffer.data(), source_.data() + sourcePos_, got);
  sourcePos_ += got;
  return Status::Ok;
}

void CalcHost::CloseSource() {
  source_.clear();
  sourcePos_ = 0;
}

Status CalcHost::HostCommand(std::string_view command, std::string& reply, std::string& error) {
  if (receiving_ == Receiving::Restore) GiveUpRestore();
  std::string text = DecodeFromLine(command, calc_.transio);
  Trace("command " + Printable(text));
  CalcError e = calc_.ExecuteLine(text);
  if (e != CalcError::None) {
    error = calc_.MessageOf(e);
    Trace("error " + Printable(error));
    return Status::Refused;
  }
  reply = calc_.StackReply();
  return Status::Ok;
}

bool CalcHost::TakeExchangeBegun() {
  bool begun = exchangeBegun_;
  // Reading clears the mark, so a start is reported to one call only.
  exchangeBegun_ = false;
  return begun;
}

void CalcHost::Note(const Event& event) {
  // This comes before the test of trace_, so the start of an exchange is noticed with tracing off
  // as well.
  if (event.kind == Event::PacketReceived && event.packet &&
      std::string_view("SIRCGK").find(static_cast<char>(event.packet->type)) != std::string_view::npos) {
    exchangeBegun_ = true;
  }
  if (!trace_) return;
  switch (event.kind) {
    case Event::PacketSent:
    case Event::PacketReceived:
      if (event.packet) {
        const kermit::Packet& p = *event.packet;
        std::string data(p.data.begin(), p.data.end());
        Trace(std::string(event.kind == Event::PacketSent ? "> " : "< ") +
              static_cast<char>(p.type) + " " + std::to_string(p.seq) + " " + Printable(data));
      }
      return;
    case Event::Retry: Trace("retry"); return;
    case Event::TransferFailed: Trace("transfer failed: " + Printable(event.name)); return;
    default: return;
  }
}

}  // namespace jov::sim
