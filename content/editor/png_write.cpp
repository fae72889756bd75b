/*
 * Builds PNG files and base64 text in memory. The RGB picture is left to stb's writer, but that
 * writer only makes 8-bit channels, so the 16-bit heightmap is put together by hand: rows are
 * packed, compressed with stb's deflate, and wrapped in checksummed chunks. The base64 pair lets
 * those bytes travel inside JSON text.
 */
#include "content/editor/png_write.h"

#include <stb_image_write.h>

// Debian's stb builds the writer's deflate into the library without declaring it.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len,
                                             int quality);

#include <array>
#include <cstdlib>

namespace vorn {
namespace {

// Covers the bytes from `from` to the end, so the caller can leave out what comes before. The
// table is built on the first call only.
uint32_t crc32(const std::string& bytes, size_t from) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      // Works out the remainder for one byte, lowest bit first, so the main loop can take a whole
      // byte per step.
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = from; i < bytes.size(); ++i)
    c = table[(c ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// PNG numbers are big-endian: 258 is written as the bytes 0, 0, 1, 2.
void be32(std::string& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xFF));
}

// `type` must be four letters. The length counts the data alone, while the checksum covers type
// and data, which is why `from` is taken after the length has been written.
void chunk(std::string& out, const char* type, const std::string& data) {
  be32(out, static_cast<uint32_t>(data.size()));
  const size_t from = out.size();
  out += type;
  out += data;
  be32(out, crc32(out, from));
}

// stb's write callback: `context` is the string given to pngRgb's call, and appending works for
// any number of pieces.
void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

}  // namespace

// `samples` must hold at least width × height values, row by row; the size is not checked.
std::string pngGray16(int width, int height, const std::vector<uint16_t>& samples) {
  // Each row: filter byte 0, then the samples big-endian.
  std::string raw;
  // A row takes one filter byte and two per sample, so 3 × 2 samples need 14 bytes.
  raw.reserve(size_t(height) * (size_t(width) * 2 + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < width; ++x) {
      const uint16_t v = samples[size_t(y) * size_t(width) + size_t(x)];
      raw.push_back(static_cast<char>(v >> 8));
      raw.push_back(static_cast<char>(v & 0xFF));
    }
  }
  int zlen = 0;
  // The compressed block comes from malloc, so it is released with free, after the IDAT chunk has
  // copied it.
  unsigned char* z = stbi_zlib_compress(reinterpret_cast<unsigned char*>(raw.data()),
                                        static_cast<int>(raw.size()), &zlen, 8);
  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  be32(header, uint32_t(width));
  be32(header, uint32_t(height));
  // The explicit length is needed: read as a C string, the literal would end at its first zero
  // byte.
  header += std::string("\x10\x00\x00\x00\x00",
                        5);  // 16 bits, grayscale, deflate, no filter, no interlace
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", std::string(reinterpret_cast<const char*>(z), size_t(zlen)));
  std::free(z);
  chunk(out, "IEND", "");
  return out;
}

std::string pngRgb(int width, int height, const std::vector<uint8_t>& rgb) {
  std::string out;
  stbi_write_png_to_func(appendBytes, &out, width, height, 3, rgb.data(), width * 3);
  return out;
}

namespace {
constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

// Three bytes become four digits. A short last group is filled with zero bits and marked with '=':
// "Ma" gives "TWE=".
std::string base64Encode(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) n |= uint8_t(bytes[i + 2]);
    out.push_back(kDigits[(n >> 18) & 63]);
    out.push_back(kDigits[(n >> 12) & 63]);
    out.push_back(i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=');
    out.push_back(i + 2 < bytes.size() ? kDigits[n & 63] : '=');
  }
  return out;
}

// An empty text decodes to no bytes and succeeds. After a bad digit, `bytes` may already hold the
// groups before it, so use it only when the result is true.
bool base64Decode(const std::string& text, std::string& bytes) {
  if (text.size() % 4 != 0) return false;
  bytes.clear();
  bytes.reserve(text.size() / 4 * 3);
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // '=' counts as padding only in the last group; anywhere else it has no value and the text is
    // refused.
    const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
    // Refuses a group such as "AB=C", where the third place is padded but the fourth is not.
    if (pad == 1 && text[i + 2] == '=') return false;
    uint32_t n = 0;
    for (int k = 0; k < 4; ++k) {
      // Padded places add zero bits, so the shifts below stay the same for every group: "TWE="
      // gives 0x4D6100, of which two bytes are kept.
      const int v = k >= 4 - pad ? 0 : value(text[i + size_t(k)]);
      if (v < 0) return false;
      n = n << 6 | uint32_t(v);
    }
    bytes.push_back(static_cast<char>(n >> 16));
    if (pad < 2) bytes.push_back(static_cast<char>((n >> 8) & 0xFF));
    if (pad < 1) bytes.push_back(static_cast<char>(n & 0xFF));
  }
  return true;
}

}  // namespace vorn
