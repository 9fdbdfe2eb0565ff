/*
 * Writes the variable's lines or the whole application to a file in a fresh private directory,
 * copies that file to the printer, then removes both. Each step runs only if the one before
 * succeeded, except the removal, which follows every attempt to write. The first error met is the
 * one returned.
 */
#include "startup/print_job.h"

#include "model/app_writer.h"
#include "model/paths.h"
#include "platform/dos_file.h"
#include "platform/private_directory.h"

namespace jov {
namespace {

using platform::Failed;

ErrorCode WriteVariableLines(const FileContext& files, std::string_view path, const Variable& variable) {
  platform::TextFileWriter file;
  if (Failed(file.Open(files.fs, path))) return files.messages.FormatMessageString(msg::kCannotWriteFile, path);
  for (const std::string_view line : variable.text) {
    if (Failed(file.WriteLine(line))) break;
  }
  // Taken before Close, so a failed write is reported as such even if closing fails too; the close
  // error appears only after good writes.
  const bool written = !Failed(file.Status());
  if (Failed(file.Close()) && written) return files.messages.FormatMessageString(msg::kCannotCloseFile, path);
  return written ? kOk : files.messages.FormatMessageString(msg::kCannotWriteFile, path);
}

// Copies the temporary file to the printer.
ErrorCode CopyToPrinter(const FileContext& files, std::string_view path, std::string_view heading) {
  platform::TextFileReader source;
  if (Failed(source.Open(files.fs, path))) return files.messages.FormatMessageString(msg::kCannotReadFile, path);
  platform::TextFileWriter printer;
  bool printed = !Failed(printer.Open(files.fs, "LPT1"));
  // The chain stops at the first failure: if LPT1 does not open, neither the heading nor any line
  // is written.
  printed = printed && !Failed(printer.WriteLine(heading)) && !Failed(printer.WriteLine(""));
  std::string line;
  while (printed && source.ReadLine(line)) printed = !Failed(printer.WriteLine(line));
  // A printer that was opened is closed: the command behind it is waited for.
  printed = !Failed(printer.Close()) && printed;
  // ReadLine ends the loop at the end of the file and on an error alike; the status tells them
  // apart. A printer failure outranks a read failure, which outranks a close failure.
  const bool read = !Failed(source.Status());
  const bool closed = !Failed(source.Close());
  if (!printed) return msg::kCannotPrint;
  if (!read) return files.messages.FormatMessageString(msg::kCannotReadFile, path);
  if (!closed) return files.messages.FormatMessageString(msg::kCannotCloseFile, path);
  return kOk;
}

}  // namespace

ErrorCode PrintThroughTemporaryFile(const FileContext& files, std::string_view temporaryDirectory,
                                    const PrintJob& job) {
  std::string directory;
  if (Failed(platform::MakePrivateDirectory(files.fs, temporaryDirectory, "JVP", directory))) {
    return files.messages.FormatMessageString(msg::kCannotWriteFile, JoinPath(temporaryDirectory, "PRINT.PRT"));
  }
  const std::string path = JoinPath(directory, "PRINT.PRT");
  ErrorCode status = job.variable != nullptr ? WriteVariableLines(files, path, *job.variable)
                                             : SaveApplication(files, path, *job.application);
  if (status == kOk) status = CopyToPrinter(files, path, job.heading);
  // The file must go before its directory, which can only be removed empty. A file that was never
  // created is no error, and a failed delete is returned only when nothing failed earlier.
  const platform::DosStatus deleted = files.fs.Delete(path);
  if (Failed(deleted) && deleted != platform::DosStatus::FileNotFound && status == kOk) {
    status = files.messages.FormatMessageString(msg::kCannotRemoveFile, path);
  }
  (void)files.fs.RemoveDirectory(directory);
  return status;
}

}  // namespace jov
