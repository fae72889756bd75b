/*
 * Holds two constant tables, one row per biome and one per surface, and returns references into
 * them by enum value. A row's position is its only key, so reordering rows or enum values alone
 * swaps looks or driving.
 */
#include "content/editor/biomes.h"

namespace vorn {
namespace {

// In the surfaces' order: grass, dirt, mud, rock, gravel, water.
constexpr BiomeLook kLooks[] = {
    {{"longgrass", nullptr, nullptr, nullptr, nullptr, nullptr},
     {140, 184, 230},
     0.004,
     50,
     -30,
     false,
     {},
     {}},
    {{"scrub", "dust", nullptr, "redrock", "sand", nullptr},
     {226, 196, 158},
     0.0045,
     64,
     25,
     true,
     {255, 242, 209},
     {107, 97, 87}},
    {{"needles", "gravel", nullptr, nullptr, nullptr, nullptr},
     {150, 172, 168},
     0.009,
     38,
     -65,
     true,
     {235, 242, 224},
     {77, 92, 92}},
    {{"snow", "scree", nullptr, nullptr, nullptr, nullptr},
     {232, 152, 118},
     0.006,
     14,
     70,
     true,
     {255, 184, 128},
     {82, 82, 107}},
};
// Catches a missing or extra row, not a misplaced one.
static_assert(std::size(kLooks) == kBiomeCount);

// Same surface order as the pictures above: the fourth row, rock, has the highest grip, 1.1.
constexpr SurfaceDrive kDrives[] = {
    {{86, 140, 58}, 0.75, 0.1, 0.003}, {{152, 112, 72}, 1.0, 0.02, 0},
    {{82, 58, 36}, 0.45, 0.35, 0.01},  {{128, 126, 120}, 1.1, 0.015, 0},
    {{176, 168, 150}, 0.75, 0.05, 0},  {{62, 108, 158}, 0.7, 0.06, 0.02},
};
static_assert(std::size(kDrives) == kPaintCount);

}  // namespace

// The index is not checked, so `b` must be below kBiomeCount.
const BiomeLook& biomeLook(Biome b) {
  return kLooks[static_cast<size_t>(b)];
}

const SurfaceDrive& surfaceDrive(Paint p) {
  return kDrives[static_cast<size_t>(p)];
}

}  // namespace vorn
