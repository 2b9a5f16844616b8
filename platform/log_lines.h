#pragma once
// The debug log's lines, kept in one block of text reserved up front: writing a line allocates
// nothing, so a long session's log costs the frame no heap work.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

namespace ld {

/// The most recent lines of a log, bounded in count and in bytes; read them any time.
class LogLines {
 public:
  /// Keeps at most `maxLines` lines and about `maxBytes` of text (the older half goes first).
  LogLines(std::size_t maxLines, std::size_t maxBytes);

  /// Appends a line, dropping the older half of the kept lines first when either bound is met.
  void push(std::string_view line);
  /// Lines kept now.
  std::size_t size() const { return starts_.size(); }
  /// Whether no line is kept.
  bool empty() const { return starts_.empty(); }
  /// Lines dropped from the front since the log was made.
  std::size_t dropped() const { return dropped_; }
  /// The kept line `i` (0 is the oldest kept); valid until the next push.
  std::string_view operator[](std::size_t i) const {
    const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : text_.size();
    return {text_.data() + starts_[i], end - starts_[i]};
  }
  /// The newest line; only when not empty.
  std::string_view back() const { return (*this)[size() - 1]; }

  /// Walks the kept lines oldest first.
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;
    iterator() = default;
    iterator(const LogLines* log, std::size_t i) : log_(log), i_(i) {}
    std::string_view operator*() const { return (*log_)[i_]; }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    iterator operator++(int) {
      iterator was = *this;
      ++i_;
      return was;
    }
    bool operator==(const iterator& o) const { return i_ == o.i_; }

   private:
    const LogLines* log_ = nullptr;
    std::size_t i_ = 0;
  };
  /// The oldest kept line.
  iterator begin() const { return {this, 0}; }
  /// Past the newest line.
  iterator end() const { return {this, size()}; }

 private:
  void dropOlderHalf();
  std::size_t maxLines_, maxBytes_;
  std::vector<char> text_;
  std::vector<uint32_t> starts_;  // the block stays far below 4 GiB
  std::size_t dropped_ = 0;
};

}  // namespace ld
