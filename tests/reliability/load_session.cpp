/*
 * Drives the editor, its dialogs and the transfer code without a real screen, on one generated
 * application. The constructor prepares directories, environment, settings and command handlers;
 * Open must then succeed before the other steps, which work on the application the window manager
 * holds. Input is queued on the headless device and consumed by the event loop or by the dialog a
 * command runs. Windows are stored before text is checked, saved or sent, because edits reach the
 * variable only then.
 */
#include "reliability/load_session.h"

#include <cstdlib>
#include <filesystem>

#include "editor/current_line.h"
#include "editor/edit_keys.h"
#include "editor/editor_commands.h"
#include "editor/selection.h"
#include "editor/text_buffer.h"
#include "editor/view.h"
#include "model/app_reader.h"
#include "model/app_writer.h"
#include "platform/key_codes.h"
#include "transfer/send.h"

namespace jov::reliability {
namespace {

constexpr const char* kApplication = "D:\\WORK\\LOAD.APP";
// Last in the list, so that a search from the first variable walks them all.
constexpr const char* kLongest = "{ ZZ LONGEST }";
// The Change dialog's Change All button on the 25-row screen.
constexpr int kChangeAllRow = 16;
constexpr int kChangeAllColumn = 51;

// Overwrites the head of the first line and the tail of the last in place, so each line keeps the
// length of `body`. `body` must be at least as long as either piece, and with one line both land
// on it.
void AddVariable(std::string& file, const std::string& path, int lines, const std::string& body,
                 std::string_view last) {
  file += "/Var " + path + "\r\n";
  for (int n = 0; n < lines; ++n) {
    std::string line = body;
    if (n == 0) line.replace(0, kInEveryVariable.size(), kInEveryVariable);
    if (n == lines - 1) line.replace(line.size() - last.size(), last.size(), last);
    file += line + "\r\n";
  }
}

}  // namespace

std::string LoadApplicationText(int variables, const SettingsTable& settings) {
  // One character under the line length, the same for each line; a typed or replaced text that
  // made a line longer would change what is measured.
  const std::string body(static_cast<size_t>(settings.LineLength()) - 1, 'x');
  std::string file = "/InstallDir { HOME LOAD }\r\n";
  for (int i = 0; i < variables; ++i)
    AddVariable(file, "{ DIR" + std::to_string(i % 50) + " VAR" + std::to_string(i) + " }", 3, body, "\"");
  // A window takes one line fewer than its rows.
  AddVariable(file, kLongest, settings.MaxLineCount() - 1, body, std::string(kOnlyInLongest) + "\"");
  return file;
}

LoadSession::LoadSession(integration::World& world, const std::string& applicationText)
    : world_(world),
      fs_({{3, "/"}, {4, world.Root().string()}}, world.Root().string()),
      loop_(windows_, ui_, [this](editor::WindowManager& wm, editor::ManagedWindow& w, const ui::InputEvent& e) {
        // Runs only when the loop passes an event on, so naming handlers_ here is fine although
        // they are registered further down.
        editor::HandleEditKey(wm, w, e, handlers_);
      }) {
  std::filesystem::create_directories(world_.Host("TMP"));
  std::filesystem::create_directories(world_.Host("WORK"));
  world_.Write("WORK/LOAD.APP", applicationText);
  // The Kermit program finds the port and the drives here.
  setenv("JOVDRIVES", ("C=/;D=" + world_.Root().string()).c_str(), 1);
  setenv("JOVCOM1", world_.Host("COM1").c_str(), 1);
  settings_.SetValue(SettingId::ShowImmedWin, 0);
  settings_.SetValue(SettingId::KermitPacketDelay, 0);
  transfer_ = MakeTransferContext(fs_, settings_, messages_,
                                  fs_.DosPathOfHost(integration::BinDir().string()).value_or(""), "D:\\TMP", false,
                                  false);
  editor::RegisterEditorCommands(handlers_, windows_);
  // A constructor has no status to return, so the outcome is kept for Open, which refuses to start
  // without it.
  ready_ = ui_.SetUp(false) == 0 && windows_.SetUp() == kOk;
}

bool LoadSession::Open() {
  std::unique_ptr<Application> opened;
  if (!ready_ || ReadApplicationFile(files_, kApplication, opened) != kOk) return false;
  // Cleared marks let Type prove its edit by a nonzero mark, and leave Send Changed only what was
  // typed afterwards.
  for (Variable* v = opened->First(); v != nullptr; v = v->Next()) v->changed = 0;
  opened->modified = 0;
  // Taken before the move: the window manager owns the application from ShowApplication on.
  Variable* first = opened->First();
  if (!windows_.ShowApplication(std::move(opened))) return false;
  kit_.Flush();
  return windows_.Active().edit.variable == first;
}

void LoadSession::RunUntilIdle() {
  // Ends after three idle rounds in a row; a busy round starts the count again, so idle, idle,
  // busy needs three more.
  for (int idle = 0; idle < 3;) idle = loop_.RunRound() ? 0 : idle + 1;
}

std::string LoadSession::Shown() {
  const Variable* v = windows_.Active().edit.variable;
  return v != nullptr ? v->path : std::string();
}

// `index` counts from 0 along the list; one past the end gives false before anything is typed.
bool LoadSession::Type(int index, std::string_view line) {
  Variable* v = App().First();
  for (int i = 0; i < index && v != nullptr; ++i) v = v->Next();
  if (v == nullptr) return false;
  editor::EditorState& state = windows_.State();
  editor::EditWindow& w = windows_.Active().edit;
  if (LoadVariable(state, w, v) != kOk) return false;
  editor::SetCursorClamped(w, 0, 0);
  editor::EnterLine(state, w, 0);
  // A new line above the first (which is full), typed and left.
  device_.Key(keys::kEnter).Key(keys::kUp).Keys(line).Key(keys::kDown);
  RunUntilIdle();
  // Copies the window's text into the variable; the check below reads the variable, not the
  // screen.
  windows_.StoreAllWindows();
  const std::string_view first = *v->text.begin();
  return v->changed != 0 && first.find(line) != std::string_view::npos;
}

bool LoadSession::FindInLongest() {
  editor::EditWindow& w = windows_.Active().edit;
  if (LoadVariable(windows_.State(), w, App().First()) != kOk) return false;
  search_.searchText = kOnlyInLongest;
  search_.scope = editor::kSearchApplication;
  // The result must be exactly 1, and the selected text is compared too, so a hit elsewhere does
  // not pass.
  if (editor::FindOccurrence(windows_, search_, true, false, false, true) != 1) return false;
  return Shown() == kLongest && editor::SelectionFirstRowText(windows_.State()) == kOnlyInLongest;
}

int LoadSession::ChangeInEveryVariable() {
  editor::EditWindow& w = windows_.Active().edit;
  if (LoadVariable(windows_.State(), w, App().First()) != kOk) return -1;
  search_.searchText = kInEveryVariable;
  search_.scope = editor::kSearchApplication;
  // Six characters, as many as kInEveryVariable, so full lines stay within the line length.
  std::string replacement = "\"CHNGD";
  replacement.push_back(PackedText::kLineEnd);
  replacement.push_back(PackedText::kTextEnd);
  if (search_.replacement.Assign(replacement) != kOk) return -1;
  // Queued before the command starts, since ChangeCommand returns only when its dialog is
  // finished.
  device_.Key(keys::kTab).Click(kChangeAllRow, kChangeAllColumn).Key(keys::kEnter);
  if (editor::ChangeCommand(searchCommands_) != 0) return -1;
  const std::string told = messages_.Buffer().Text();
  const size_t digit = told.find_first_of("0123456789");
  // The count is read from the message shown to the user: the first run of digits, or -1 when
  // there is none.
  return digit == std::string::npos ? -1 : std::stoi(told.substr(digit));
}

bool LoadSession::Save() {
  windows_.StoreAllWindows();
  return SaveApplication(files_, kApplication, App()) == kOk;
}

ErrorCode LoadSession::Send(SendSetKind kind) {
  windows_.StoreAllWindows();
  SendResult result;
  return SendSet(transfer_, App(), CollectSendSet(App(), kind), kind, result);
}

}  // namespace jov::reliability
