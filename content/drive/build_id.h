// Who made this binary: the linker's build id of the running program, as hex. Two builds of
// different code (or different compiler flags) differ, so a replay can tell that it was recorded
// by another build, whose physics need not repeat it.
#pragma once

#include <string>

namespace vorn {

const std::string& buildId();
const char* gameVersion();

}  // namespace vorn
