// The browser writes no screenshot files: a page is captured by the browser itself.
#include "platform/window.h"

namespace ld {

bool SaveScreenshotPng(const std::string& path, const unsigned char*, int, int, int, std::string& error) {
  error = "screenshot: " + path + " is not written in the browser";
  return false;
}

}  // namespace ld
