#pragma once
// Sending variables into the Vexon: the directory set-up run that applies
// VarManage (DSX script), the send run (SAX script) with one variable file
// per variable, and reading back which variables arrived.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/application.h"
#include "status/messages.h"
#include "transfer/transfer_context.h"

namespace jov {

// The three send sets (their numbers are the walk filters).
enum class SendSetKind : int16_t { All = 1, Changed = 2, Current = 3 };

// VarManage values.
constexpr int16_t kProtectVars = 1;
constexpr int16_t kReplaceVars = 2;
constexpr int16_t kClearDirs = 3;

// The variables of a set in list order; `current` is the variable the
// active edit window shows (Current only), when it is a variable window.
std::vector<Variable*> CollectSendSet(const Application& application, SendSetKind kind,
                                      Variable* current = nullptr);

// The error text of an invalid-syntax failure is at most this long.
constexpr size_t kMaxErrorText = 100;

struct SendResult {
  Variable* failed = nullptr;  // the first variable the log did not confirm
  std::string errorText;       // what the calculator rejected (invalid syntax)
  int16_t retries = 0;
};

// The directory set-up before a send: with VarManage ProtectVars checks that
// no variable of the set exists on the calculator; with ClearDirs (and the
// set all) clears each distinct directory of the set. Does nothing and
// returns 0 otherwise.
[[nodiscard]] ErrorCode SetUpDirectories(const TransferContext& context, const Application& application,
                                         const std::vector<Variable*>& set, SendSetKind kind, int16_t& retries);

// The send run. Send All first marks every variable with text changed; the
// log's index markers clear the flags of the variables that arrived. 0,
// -708 (invalid syntax: `result.failed` and `result.errorText` say where),
// or another ErrorCode.
[[nodiscard]] ErrorCode SendSet(const TransferContext& context, Application& application, const std::vector<Variable*>& set,
                                SendSetKind kind, SendResult& result);

// The transfer file of one variable: the header "%%VX: T(3)A(.)F(.);" with
// the modes, then the lines in portable form; a line that ends in a
// backslash joins the next one on the calculator.
[[nodiscard]] ErrorCode WriteVariableFile(platform::FileSystem& fs, Messages& messages, std::string_view path, int16_t angleMode,
                                          int16_t fractionMark, const PackedText& text);
// "%%VX: T(3)A(D)F(.);" for the modes.
std::string TransferHeader(int16_t angleMode, int16_t fractionMark);

// The rejected text from the error file the send fetched (xFkE): the line
// marked with the calculator's error pointer, without the marker and the
// string quotes; empty when there is none.
[[nodiscard]] ErrorCode ReadErrorText(const TransferContext& context, std::string_view errorFile, std::string& text);

}  // namespace jov
