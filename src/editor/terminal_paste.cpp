/*
 * Converts pasted Unicode text to PackedText bytes and inserts them as one block. PackPastedText
 * reads the text character by character and feeds a BlockBuilder, which tracks the column for tabs
 * and counts what is dropped. PasteFromTerminal supplies the starting column and the options,
 * passes the finished block to InsertText, and then tells the user about dropped characters.
 */
#include "editor/terminal_paste.h"

#include <algorithm>
#include <array>

#include "editor/insert_text.h"
#include "editor/view.h"
#include "model/packed_text.h"
#include "platform/codepage437.h"
#include "translate/char_tables.h"

namespace jov::editor {

namespace {

constexpr int kFirstCalcSymbol = 128;

bool IsControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }
bool IsCombiningMark(char32_t ch) { return ch >= 0x300 && ch < 0x370; }

// The calculator character whose glyph starts `text` (the longest glyph
// wins: x-bar is x with a combining macron), with its length; 0 for none.
std::pair<int, size_t> CalcCharAt(std::u32string_view text) {
  std::pair<int, size_t> best{0, 0};
  for (int code = kFirstCalcSymbol; code <= 255; ++code) {
    const std::u32string_view glyph = CalcCharGlyph(static_cast<uint8_t>(code));
    // The comparison is strict, so of two glyphs of equal length the lower code wins.
    if (!glyph.empty() && glyph.size() > best.second && text.starts_with(glyph)) best = {code, glyph.size()};
  }
  return best;
}

// Collects the packed bytes of one paste. The column counts bytes in the current line, from the
// paste's start column on the first line and from 0 on later ones. Finish moves the block out, so
// a builder serves for one paste.
class BlockBuilder {
 public:
  // At least 1, because Tab divides by it.
  BlockBuilder(int startColumn, int tabStops) : column_(startColumn), tabStops_(std::max(tabStops, 1)) {}

  void Put(std::string_view pcText) {
    block_.packed.append(pcText);
    column_ += static_cast<int>(pcText.size());
  }
  // With stops every 4, a tab at column 5 adds 3 blanks and one at column 8 adds 4.
  void Tab() { Put(std::string(static_cast<size_t>(tabStops_ - column_ % tabStops_), ' ')); }
  void EndLine() {
    block_.packed.push_back(PackedText::kLineEnd);
    column_ = 0;
  }
  void Drop() { ++block_.dropped; }
  PastedBlock Finish() {
    // An empty block gets no end marks and stays empty. "ab" ends as one line, while "ab" with a
    // line break after it gives a second, empty line.
    if (!block_.packed.empty()) {
      block_.packed.push_back(PackedText::kLineEnd);
      block_.packed.push_back(PackedText::kTextEnd);
    }
    return std::move(block_);
  }

 private:
  PastedBlock block_;
  int column_;
  int tabStops_;
};

}  // namespace

PastedBlock PackPastedText(std::u32string_view text, int startColumn, int tabStops, const CharOptions& options) {
  BlockBuilder block(startColumn, tabStops);
  size_t i = 0;
  while (i < text.size()) {
    const char32_t ch = text[i];
    if (ch == U'\r' || ch == U'\n') {
      block.EndLine();
      // CR LF is one break and is skipped as a pair; LF CR makes two.
      i += ch == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n' ? 2 : 1;
      continue;
    }
    ++i;
    if (ch == U'\t') {
      block.Tab();
      continue;
    }
    // Tab, CR and LF are control characters too, so their tests have to come before this one.
    if (IsControl(ch)) {
      block.Drop();  // an Esc or another control byte is no character of a text
      continue;
    }
    // Code page 437 bytes 0 to 2 cannot stand in a line. A combining mark
    // after the character may make it a calculator character of its own.
    const int pc = platform::UnicodeToCp437(ch);
    const bool marked = i < text.size() && IsCombiningMark(text[i]);
    // The glyph search is skipped for a code page character with no mark after it. `i` is already
    // past the character, hence the step back by 1.
    const auto [code, length] = pc > 2 && !marked ? std::pair<int, size_t>{0, 0} : CalcCharAt(text.substr(i - 1));
    // A code page character gives way to a calculator character only if the glyph also takes in
    // what follows. For x with a combining macron the two become one character; if no longer glyph
    // fits, the letter is put as it is and the mark is handled in the next turn.
    if (code != 0 && (pc <= 2 || length > 1)) {
      block.Put(CalcCharToText(static_cast<uint8_t>(code), options).View());
      i += length - 1;
    } else if (pc > 2) {
      block.Put(std::string(1, static_cast<char>(pc)));
    } else {
      block.Drop();
    }
  }
  return block.Finish();
}

std::string DroppedCharactersMessage(int dropped) {
  if (dropped == 1) return "1 pasted character is no Vexon character: left out";
  return std::to_string(dropped) + " pasted characters are no Vexon characters: left out";
}

int PasteFromTerminal(EditorState& state, ui::StatusLine& status, EditWindow& window, std::u32string_view text) {
  const ViewState view = GetView(window);
  // Tabs are counted from the line's end when the cursor is beyond it: cursor column 20 on a line
  // of length 5 gives 5.
  const int column = std::min<int>(view.cursorColumn, window.grid.LineLength(view.cursorRow));
  const CharOptions options{state.directChars, state.settings.IsOn(SettingId::ConvertSpecialChars)};
  const PastedBlock block = PackPastedText(text, column, state.settings.TabStops(), options);
  const int result = InsertText(state, window, block.packed, false);
  // Does not depend on the result, so dropped characters are announced even when InsertText fails.
  if (block.dropped > 0 && window.kind != WindowKind::Help) {  // the Help window refused it all
    state.tones.SignalTone(ui::kErrorTone);
    status.SetStatusText(DroppedCharactersMessage(block.dropped).c_str(), ui::kStatusTimed);
  }
  return result;
}

void RefuseLongPaste(EditorState& state, ui::StatusLine& status) {
  state.tones.SignalTone(ui::kErrorTone);
  status.SetStatusText(kPasteTooLongMessage, ui::kStatusTimed);
}

}  // namespace jov::editor
