#include "model/line_tokenizer.h"

namespace jov {

namespace {

// A character whose text for the calculator is an escape: a lone
// backslash before it would join that escape once written.
bool BecomesEscape(int c, bool escape) {
  return (c >= 0 && c < 32 && c != '\t' && c != '\n') || c >= 127 || (escape && c == '@');
}

}  // namespace

LineTokenizer::LineTokenizer(TextInput& in, const TextLineOptions& options)
    : in_(in), options_(options), slashRule_(options.escape || options.protectLeadingSlash) {}

LineToken LineTokenizer::Escape() {
  raw_[0] = '\\';
  size_t got = 1;
  // No escape takes a control character, so it never reaches past the
  // line: the three characters after the backslash may be looked at as
  // they stand in the buffer, and only those it takes are read.
  const std::string_view ahead = in_.Buffered();
  const bool inBuffer = ahead.size() >= raw_.size() - 1;
  if (inBuffer) {
    ahead.copy(raw_.data() + 1, raw_.size() - 1);
    got = raw_.size();
  }
  while (got < raw_.size()) {
    const int d = in_.Get();
    if (d == TextInput::kEnd) break;
    if (d == '\n') {
      in_.Unget(d);
      break;
    }
    raw_[got++] = static_cast<char>(d);
  }
  const ConvertedPiece converted = in_.Canonicalize(std::string_view(raw_.data(), got), options_.chars);
  const size_t consumed = converted.consumed < 1 ? 1 : static_cast<size_t>(converted.consumed);
  if (inBuffer) {
    in_.Skip(consumed - 1);
  } else {
    for (size_t i = got; i-- > consumed;) PutBack(raw_[i]);
  }
  piece_ = converted.piece;
  std::string_view text = piece_.View();
  if (text == "\\" && BecomesEscape(in_.Peek(), options_.escape)) text = "\\092";
  return {LineToken::Kind::Escape, text, std::string_view(raw_.data(), consumed)};
}

LineToken LineTokenizer::Single(int c, bool first) {
  raw_[0] = static_cast<char>(c);
  const std::string_view raw(raw_.data(), 1);
  if (c == '\t' && !options_.escape) return {LineToken::Kind::Tab, {}, raw};
  // A comment sign under the escape flag, and a "/" that would read back
  // as a directive, go as their escapes.
  if (c == '@' && options_.escape) return {LineToken::Kind::CalcChar, "\\064", raw};
  if (c == '/' && first && slashRule_) return {LineToken::Kind::CalcChar, "\\047", raw};
  if (c >= 32 && c < 127) return {LineToken::Kind::Plain, raw, raw};
  piece_ = CalcCharToText(static_cast<uint8_t>(c), options_.chars);
  return {LineToken::Kind::CalcChar, piece_.View(), raw};
}

void LineTokenizer::PutBack(const LineToken& token) {
  for (size_t i = token.raw.size(); i-- > 0;) PutBack(token.raw[i]);
}

}  // namespace jov
