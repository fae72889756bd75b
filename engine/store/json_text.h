// JSON text for the store dump: string quoting that always yields valid JSON, whatever bytes a
// key or value holds.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

// Appends `text` as a quoted JSON string. Quotes, backslashes and control characters are escaped;
// valid UTF-8 passes through unchanged; each byte that is not part of valid UTF-8 becomes U+FFFD,
// so a save edited from outside still dumps as parseable JSON.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace vorn
