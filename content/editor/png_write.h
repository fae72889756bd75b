// PNG files the level reader takes, written in memory: the 16-bit grayscale heightmap and the
// RGB surface map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

std::string pngGray16(int width, int height, const std::vector<uint16_t>& samples);
std::string pngRgb(int width, int height, const std::vector<uint8_t>& rgb);

// Base64 (RFC 4648, with padding) of bytes, and back; nothing back for text that is not base64.
std::string base64Encode(const std::string& bytes);
bool base64Decode(const std::string& text, std::string& bytes);

}  // namespace vorn
