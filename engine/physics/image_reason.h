// Why stb_image refused the last image: the decoder gives no reason for some damaged files, and
// every message about an unreadable picture needs one.
#pragma once

#include <stb_image.h>

#include <string>

namespace vorn {

inline std::string imageFailureReason() {
  const char* why = stbi_failure_reason();
  return why && *why ? why : "not an image the decoder can read";
}

}  // namespace vorn
