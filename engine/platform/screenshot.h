// Writes the GL back buffer (read before the swap) as a PNG: pack alignment 1, rows flipped so
// that the file's first row is the top of the picture.
#pragma once

#include <string>

namespace vorn {

// Needs the window's GL context current. False with one log line on failure.
bool saveBackBufferPng(const std::string& path, int width, int height);

// "vorn-YYYYMMDD-HHMMSS-mmm.png" for the local time now.
std::string timestampedScreenshotName();

}  // namespace vorn
