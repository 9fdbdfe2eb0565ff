/*
 * Builds and walks packed lines held in one string. Text enters through Assign or AppendLine,
 * which put the end mark last, and the iterator stops just before that mark. Without text, begin()
 * and end() are equal.
 */
#include "model/packed_text.h"

#include <cstring>
#include <new>

#include "platform/allocation_faults.h"

namespace jov {

// Pulls a position past the end back to it, so that the comparison with end() works even after a
// last line without a NUL.
void PackedText::LineIterator::Settle() {
  if (at_ >= end_) {
    at_ = end_;
    line_ = {};
    return;
  }
  const void* nul = std::memchr(at_, kLineEnd, static_cast<size_t>(end_ - at_));
  const char* stop = nul ? static_cast<const char*>(nul) : end_;
  line_ = std::string_view(at_, static_cast<size_t>(stop - at_));
}

PackedText::LineIterator PackedText::begin() const {
  // The end mark is not part of any line.
  const char* base = data_.data();
  const char* stop = data_.empty() ? base : base + data_.size() - 1;
  return LineIterator(base, stop);
}

PackedText::LineIterator PackedText::end() const {
  const char* base = data_.data();
  const char* stop = data_.empty() ? base : base + data_.size() - 1;
  return LineIterator(stop, stop);
}

size_t PackedText::LineCount() const {
  size_t count = 0;
  for (char c : data_) count += c == kLineEnd;
  return count;
}

// Empty input gives no text rather than a lone end mark, and bytes that already close with one get
// no second.
ErrorCode PackedText::Assign(std::string_view packed) {
  try {
    if (packed.size() + 1 > data_.capacity() && platform::AllocationFails()) throw std::bad_alloc();
    data_.assign(packed);
  } catch (const std::bad_alloc&) {
    data_.clear();
    data_.shrink_to_fit();
    return msg::kInsufficientMemory;
  }
  if (!data_.empty() && data_.back() != kTextEnd) data_.push_back(kTextEnd);
  return kOk;
}

ErrorCode PackedText::AppendLine(std::string_view line) {
  try {
    if (data_.size() + line.size() + 2 > data_.capacity() && platform::AllocationFails()) throw std::bad_alloc();
    // The end mark moves behind the new line.
    if (!data_.empty()) data_.pop_back();
    data_.append(line);
    data_.push_back(kLineEnd);
    data_.push_back(kTextEnd);
  } catch (const std::bad_alloc&) {
    // The old end mark may already be gone here, so the rest is dropped rather than kept without
    // one.
    data_.clear();
    data_.shrink_to_fit();
    return msg::kInsufficientMemory;
  }
  return kOk;
}

void PackedText::ShrinkToFit() {
  try {
    data_.shrink_to_fit();
  } catch (const std::bad_alloc&) {
    // Keeping the larger block loses nothing.
  }
}

}  // namespace jov
