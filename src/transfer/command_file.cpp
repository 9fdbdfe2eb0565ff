/*
 * Turns transfer steps into the lines of a Kermit command file. A command writer puts the step's
 * echoed marker first, then the command, then where wanted a jump to the label Error, which the
 * calling script must write itself. KermitCommandFile enforces the line limit and closes itself on
 * failure, so callers pass the first non-zero code straight up. The writers measure a command
 * before its marker goes out, so a command that is too long leaves no marker behind.
 */
#include "transfer/command_file.h"

#include <string>

#include "transfer/step_names.h"
#include "translate/text_translate.h"

namespace jov {
namespace {

// The file gets the backslashes and digits as text; Kermit turns them into CR and LF when it runs
// the echo.
constexpr std::string_view kLineEndEcho = "\\13\\10";
constexpr std::string_view kFailureJump = "if failure goto Error";
constexpr std::string_view kRemoteHost = "remote host ";

// A marker line: the Kermit program prints CR LF, the text, CR LF, so the
// marker stands on a line of its own in the log.
[[nodiscard]] ErrorCode WriteEchoedMarker(KermitCommandFile& file, std::string_view text) {
  std::string line = "echo ";
  line += kLineEndEcho;
  line += text;
  line += kLineEndEcho;
  return file.WriteLine(line);
}

// Without the check, the script runs on to its next line after a failed command.
[[nodiscard]] ErrorCode WriteFailureJump(KermitCommandFile& file, bool checkFailure) {
  return checkFailure ? file.WriteLine(kFailureJump) : kOk;
}

// The CustomKermit commands: cut at each comma, blanks after a comma
// skipped; the first empty command ends the list.
[[nodiscard]] ErrorCode WriteCustomCommands(KermitCommandFile& file, std::string_view custom) {
  size_t pos = 0;
  // "set a 1, set b 2,,set c 3" gives the lines "set a 1" and "set b 2"; the empty command between
  // the two commas stops the loop before the third.
  while (pos < custom.size()) {
    size_t comma = custom.find(',', pos);
    std::string_view command = custom.substr(pos, comma == std::string_view::npos ? custom.npos : comma - pos);
    if (command.empty()) break;
    if (ErrorCode rc = file.WriteLine(command)) return rc;
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
    while (pos < custom.size() && custom[pos] == ' ') ++pos;
  }
  return kOk;
}

}  // namespace

ErrorCode KermitCommandFile::Open(platform::FileSystem& fs, Messages& messages, std::string path) {
  // Kept by pointer, so the Messages object must outlive this one. Both members are set before the
  // open because its failure message already needs them.
  messages_ = &messages;
  path_ = std::move(path);
  // The temporary directory may be shared (TMP=/tmp): never write through
  // a link or into someone else's file planted under this name.
  if (platform::Failed(writer_.Open(fs, path_, platform::DosFile::Mode::WriteSafe))) return messages_->FormatMessageString(msg::kCannotOpenFile, path_);
  // Stays false after a failed open, so Close and CloseWith then have nothing to do.
  open_ = true;
  return kOk;
}

ErrorCode KermitCommandFile::WriteLine(std::string_view line) {
  // A line of 110 characters still passes; one of 111 closes the file.
  if (line.size() > kMaxKermitLine) return CloseWith(msg::kKermitLineTooLong);
  if (platform::Failed(writer_.WriteLine(line))) {
    // Cleared so that a later Close or CloseWith by the caller does not close the writer a second
    // time.
    open_ = false;
    (void)writer_.Close();  // the write failure is the one reported
    return messages_->FormatMessageString(msg::kCannotWriteFile, path_);
  }
  return kOk;
}

ErrorCode KermitCommandFile::Close() {
  if (!open_) return kOk;
  // Cleared before the outcome is known: a close that failed is not tried again.
  open_ = false;
  platform::DosStatus status = writer_.Close();
  if (platform::Failed(status)) {
    // A buffered write that failed only now is a write failure, not a close.
    if (status == platform::DosStatus::DiskFull || status == platform::DosStatus::WriteFault)
      return messages_->FormatMessageString(msg::kCannotWriteFile, path_);
    return messages_->FormatMessageString(msg::kCannotCloseFile, path_);
  }
  return kOk;
}

ErrorCode KermitCommandFile::CloseWith(ErrorCode code) {
  if (open_) {
    open_ = false;
    (void)writer_.Close();  // `code` is the failure to report
  }
  return code;
}

ErrorCode WriteSetupBlock(KermitCommandFile& file, const SettingsTable& settings) {
  if (ErrorCode rc = WriteStepMarker(file, step::kSetUpCommunication)) return rc;
  // The record is fetched whole because Kermit wants the parity as a word, which is looked up from
  // the stored number.
  const Settings& parity = settings.Record(SettingId::Parity);
  const std::string lines[] = {
      "set display serial",
      "set port " + std::to_string(settings.Value(SettingId::Port)),
      "set baud " + std::to_string(settings.Value(SettingId::Baud)),
      "set parity " + std::string(WordForValue(parity.def->words, parity.value)),
      "set block-check " + std::to_string(settings.Value(SettingId::Checksum)),
      "set send pause " + std::to_string(settings.Value(SettingId::KermitPacketDelay)),
      "set send timeout 5",
  };
  for (const std::string& line : lines) {
    if (ErrorCode rc = file.WriteLine(line)) return rc;
  }
  // These come last, so a "set" among them overrides the value written above.
  return WriteCustomCommands(file, settings.Text(SettingId::CustomKermit));
}

ErrorCode WriteStepMarker(KermitCommandFile& file, std::string_view stepName) {
  if (stepName.empty()) return kOk;
  return WriteEchoedMarker(file, std::string(marker::kStep) + std::string(stepName));
}

ErrorCode WriteIndexMarker(KermitCommandFile& file, int16_t number) {
  return WriteEchoedMarker(file, std::string(marker::kIndex) + std::to_string(number));
}

ErrorCode WriteDoneMarker(KermitCommandFile& file) { return WriteEchoedMarker(file, marker::kDone); }

ErrorCode RemoteHostText(std::string_view command, std::string& out) {
  // Checked before `out` is touched. The second check, on the escaped form, leaves the overlong
  // text in `out`.
  if (command.size() > kMaxKermitLine) return msg::kKermitLineTooLong;
  std::string portable = EncodePortable(command);
  out.clear();
  // This holds for an empty text too, so past this branch there is at least one character and
  // `out.back()` is defined.
  if (portable.find_first_not_of(" \t") == std::string::npos) {
    // A calculator comment: does nothing, but the server still answers
    // with its stack.
    out = "@";
    return kOk;
  }
  // The portable text "1;2-" becomes "1\;2- ", six characters from four, which is why the length
  // is checked again below.
  for (char c : portable) {
    if (c == ';') out += '\\';
    out += c;
  }
  // A final "-" would continue the line in the command language.
  if (out.back() == '-') out += ' ';
  if (out.size() > kMaxKermitLine) return msg::kKermitLineTooLong;
  return kOk;
}

ErrorCode WriteRemoteHost(KermitCommandFile& file, std::string_view stepName, std::string_view command,
                          bool checkFailure) {
  std::string text;
  if (ErrorCode rc = RemoteHostText(command, text)) return file.CloseWith(rc);
  // The prefix takes 12 of the 110 characters, so a text of 99 is refused here although
  // RemoteHostText let it through.
  if (kRemoteHost.size() + text.size() > kMaxKermitLine) return file.CloseWith(msg::kKermitLineTooLong);
  if (ErrorCode rc = WriteStepMarker(file, stepName)) return rc;
  if (ErrorCode rc = file.WriteLine(std::string(kRemoteHost) + text)) return rc;
  return WriteFailureJump(file, checkFailure);
}

ErrorCode WriteSend(KermitCommandFile& file, std::string_view stepName, std::string_view pcPath,
                    std::string_view calcName) {
  std::string line = "send ";
  line += pcPath;
  line += ' ';
  line += DecodeToCalc(calcName);
  // WriteLine would refuse the line as well, but only after the marker had been written. The
  // length counts the name in its calculator codes.
  if (line.size() > kMaxKermitLine) return file.CloseWith(msg::kKermitLineTooLong);
  if (ErrorCode rc = WriteStepMarker(file, stepName)) return rc;
  if (ErrorCode rc = file.WriteLine(line)) return rc;
  return WriteFailureJump(file, true);
}

ErrorCode WriteGet(KermitCommandFile& file, std::string_view stepName, std::string_view calcName,
                   std::string_view pcPath, bool checkFailure) {
  std::string name = DecodeToCalc(calcName);
  // The three parts go on separate lines but are counted as one command with a separator: with a
  // name of 10 characters the path may have 96, as 3 + 10 + 96 + 1 = 110.
  if (3 + name.size() + pcPath.size() + 1 > kMaxKermitLine) return file.CloseWith(msg::kKermitLineTooLong);
  if (ErrorCode rc = WriteStepMarker(file, stepName)) return rc;
  // A bare "get" takes the remote name and then the local one from the next two lines, so nothing
  // may come between them and their order is fixed.
  if (ErrorCode rc = file.WriteLine("get")) return rc;
  if (ErrorCode rc = file.WriteLine(name)) return rc;
  if (ErrorCode rc = file.WriteLine(pcPath)) return rc;
  return WriteFailureJump(file, checkFailure);
}

ErrorCode WriteReceive(KermitCommandFile& file, std::string_view stepName, std::string_view pcPath,
                       bool checkFailure) {
  std::string line = "receive ";
  // The path decides where the incoming file is stored, whatever name the sender gives it.
  line += pcPath;
  if (line.size() > kMaxKermitLine) return file.CloseWith(msg::kKermitLineTooLong);
  if (ErrorCode rc = WriteStepMarker(file, stepName)) return rc;
  if (ErrorCode rc = file.WriteLine(line)) return rc;
  return WriteFailureJump(file, checkFailure);
}

ErrorCode WriteFinish(KermitCommandFile& file) {
  if (ErrorCode rc = WriteStepMarker(file, step::kExitServer)) return rc;
  // No failure jump follows, so the script goes on to its next line, such as the done marker, even
  // if the finish fails.
  return file.WriteLine("finish");
}

}  // namespace jov
