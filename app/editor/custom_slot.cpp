/*
 * Loads the custom level as the document to return, then takes two array lengths from the slot's
 * own file to decide which child names to add.
 */
#include "app/editor/custom_slot.h"

#include <nlohmann/json.hpp>
#include <set>

#include "content/level/level_file.h"
#include "content/level/level_limits.h"
#include "engine/base/bounded_file.h"

namespace vorn {

using json = nlohmann::json;

std::string readCustomLevelInSlot(const std::filesystem::path& assetDir,
                                  const std::string& slotFile,
                                  const std::filesystem::path& customFile,
                                  const std::string& name) {
  json doc = json::parse(readLevelFile(assetDir, customFile.string(), name));
  BoundedRead slot = readBoundedFile(assetDir / slotFile, kMaxLevelFileBytes);
  // A slot file that cannot be read or parsed gives a value that is not an object, and the custom
  // level is returned unpadded.
  const json own = slot.ok ? json::parse(slot.bytes, nullptr, false) : json();
  if (!own.is_object() || !doc.contains("objects") || doc["objects"].empty()) return doc.dump();
  json& root = doc["objects"][0];
  std::set<std::string> names;
  for (const json& c : root["children"]) names.insert(c.value("name", ""));
  // Names count from 0: with three coins in the slot and Coin0 and Coin1 in the custom level, only
  // Coin2 is added.
  auto standIns = [&](const char* key, const char* prefix) {
    const size_t count = own.contains(key) && own[key].is_array() ? own[key].size() : 0;
    for (size_t i = 0; i < count; ++i) {
      const std::string n = prefix + std::to_string(i);
      if (!names.count(n)) root["children"].push_back({{"name", n}, {"active", false}});
    }
  };
  standIns("coins", "Coin");
  standIns("boxes", "CoinBox");
  return doc.dump();
}

}  // namespace vorn
