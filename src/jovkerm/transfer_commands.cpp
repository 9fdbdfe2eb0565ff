// The commands that talk to the other Kermit: send, get, receive, remote
// host, finish and bye.

#include "jovkerm/command_text.h"
#include "jovkerm/session.h"
#include "platform/clock.h"

namespace jov::jovkerm {

namespace {

// The name part of a DOS or host path: after the last '\', '/' or ':'.
std::string OwnName(std::string_view path) {
  // All three separators count, whichever system the path comes from: both "C:\DATA\A.TXT" and
  // "/data/A.TXT" give "A.TXT". A path that ends in a separator gives an empty name.
  const size_t cut = path.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace

// The file is opened before the line is made ready, so a wrong file name fails without touching
// the line. Between OpenForSending and a successful StartSend, each way out has to close the
// source here.
bool Session::Send(std::string_view args) {
  // "send FILE NAME": the name is the rest of the line, byte for byte.
  const Split parts = SplitWord(args);
  if (parts.word.empty()) return Fail("send needs a file name");
  const std::string asName = parts.rest.empty() ? OwnName(parts.word) : parts.rest;
  // Reached when no name was given and the file argument ends in a separator, as in "data/".
  if (asName.empty()) return Fail("send needs a name to store the file as");
  const auto path = LocalPath(parts.word);
  if (!path) return false;
  std::string error;
  if (!host_.OpenForSending(*path, error)) return Fail("Cannot open file " + parts.word + ": " + error);
  if (!ReadyLine(true)) {
    host_.CloseSource();
    return false;
  }
  log_.Progress("Sending " + parts.word + " as " + asName);
  // StartSend marks the source as open in the engine only once it has succeeded, and from then on
  // the engine closes it. After a refusal it is still ours to close.
  if (engine_.StartSend(asName, platform::MonotonicMilliseconds()) != kermit::Status::Ok) {
    host_.CloseSource();
    return Fail("Cannot start the transfer");
  }
  return FileTransfer(host_.sourceSize(), false);
}

bool Session::Get(std::string_view args, LineSource& source) {
  std::string remote;
  std::string local;
  if (TrimBlanks(args).empty()) {
    // The bare form: the next two lines, as they stand, whatever they begin with.
    if (!source.Next(remote) || !source.Next(local)) return Fail("get needs a remote name and a local file");
  } else {
    // On one line the first word is the remote name and all the rest the local one, so only the
    // local name can contain blanks. The bare form has no such limit.
    const Split parts = SplitWord(args);
    remote = parts.word;
    local = parts.rest;
  }
  if (remote.empty()) return Fail("get needs a remote name");
  // Without a local name the file takes the last part of the remote path: "/data/a.txt" is stored
  // as "a.txt".
  if (TrimBlanks(local).empty()) local = OwnName(remote);
  const auto path = LocalPath(local);
  if (!path) return false;
  if (!ReadyLine(true)) return false;
  // The destination is set before the engine starts, so it is in place when the first file
  // arrives.
  host_.ReceiveInto(*path);
  log_.Progress("Getting " + remote + " into " + std::string(TrimBlanks(local)));
  if (engine_.StartGet(remote, platform::MonotonicMilliseconds()) != kermit::Status::Ok) return Fail("Cannot start the transfer");
  return FileTransfer(0, true);
}

// Sends no request to the other side, unlike Get: the engine only waits for a sender to begin.
bool Session::Receive(std::string_view args) {
  const auto path = LocalPath(args);
  if (!path) return false;
  if (!ReadyLine(false)) return false;
  host_.ReceiveInto(*path);
  log_.Progress("Receiving into " + std::string(TrimBlanks(args)));
  if (engine_.StartReceive(platform::MonotonicMilliseconds()) != kermit::Status::Ok) return Fail("Cannot start the transfer");
  return FileTransfer(0, true);
}

// Joins continued lines into one command. RemoteHostLine sets continues anew for each line, and
// the loop also ends when the source has no more lines, in which case what was gathered so far is
// used.
bool Session::RemoteHost(std::string_view text, LineSource& source) {
  bool continues = false;
  std::string command = RemoteHostLine(text, continues);
  std::string next;
  while (continues && source.Next(next)) command += RemoteHostLine(next, continues);
  command = std::string(TrimBlanks(command));
  if (command.empty()) return Fail("remote host needs a command");
  if (!ReadyLine(true)) return false;
  // Drops the text of an earlier command, so that what is shown below belongs to this one.
  host_.ClearReply();
  if (engine_.StartHostCommand(command, platform::MonotonicMilliseconds()) != kermit::Status::Ok) return Fail("Cannot start the command");
  const bool ok = Transfer(true, true);
  if (ok) log_.Text(host_.replyText());
  return ok;
}

// The common path for commands that are a single kind byte without arguments; what is only the
// progress line for the user. An empty reply prints nothing here, while RemoteHost passes its
// reply to the log even when empty.
bool Session::Generic(uint8_t kind, std::string_view what) {
  if (!ReadyLine(true)) return false;
  host_.ClearReply();
  log_.Progress(what);
  if (engine_.StartGeneric(kind, {}, platform::MonotonicMilliseconds()) != kermit::Status::Ok) return Fail("Cannot start the command");
  const bool ok = Transfer(true, false);
  if (ok && !host_.replyText().empty()) log_.Text(host_.replyText());
  return ok;
}

}  // namespace jov::jovkerm
