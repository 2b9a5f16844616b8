// The log's text block: lines are appended in place and the older half moves out in one go.
#include "platform/log_lines.h"

#include <algorithm>

namespace ld {

LogLines::LogLines(std::size_t maxLines, std::size_t maxBytes) : maxLines_(maxLines), maxBytes_(maxBytes) {
  text_.reserve(maxBytes_);
  starts_.reserve(maxLines_);
}

void LogLines::push(std::string_view line) {
  if (!starts_.empty() && (starts_.size() >= maxLines_ || text_.size() + line.size() > maxBytes_))
    dropOlderHalf();
  starts_.push_back(static_cast<uint32_t>(text_.size()));
  // A line longer than the whole block still goes in whole: the block grows for it.
  text_.insert(text_.end(), line.begin(), line.end());
}

void LogLines::dropOlderHalf() {
  const std::size_t drop = std::max<std::size_t>(1, starts_.size() / 2);
  const std::size_t cut = drop < starts_.size() ? starts_[drop] : text_.size();
  text_.erase(text_.begin(), text_.begin() + static_cast<long>(cut));
  starts_.erase(starts_.begin(), starts_.begin() + static_cast<long>(drop));
  for (uint32_t& s : starts_) s -= static_cast<uint32_t>(cut);
  dropped_ += drop;
}

}  // namespace ld
