// The stand-in gameplay scene of gameplay_fixture.h, written out as scene-file text.
#include <string>

#include "gameplay_fixture.h"

namespace vorn::testing {
namespace {

// Builds the text of a JSON array of `n` quoted names numbered from 0: list("Level", 2, "/Start")
// gives ["Level0/Start", "Level1/Start"], and n = 0 gives []. Nothing is escaped, so prefix and
// suffix must hold no quotes or backslashes.
std::string list(const std::string& prefix, int n, const std::string& suffix = "") {
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += (i ? ", \"" : "\"") + prefix + std::to_string(i) + suffix + "\"";
  return s + "]";
}

// `more` is pasted in verbatim before the closing brace, so it must be empty or begin with a comma
// and continue as valid JSON members.
std::string hidden(const std::string& name, const std::string& more = "") {
  return R"({"name": ")" + name + R"(", "active": false)" + more + "}";
}

}  // namespace

std::string controllerScene() {
  std::string levels;
  // For i = 3 the start pose is position [33, 1, -15] with a yaw of 70.
  for (int i = 0; i < 10; ++i) {
    // Distinct start poses, none of them where the vehicles stand in the scene.
    const std::string start = R"({"name": "Start", "position": [)" + std::to_string(10 * i + 3) +
                              ", 1, " + std::to_string(-5 * i) + R"(], "rotation": [0, )" +
                              std::to_string(20 * i + 10) + ", 0]}";
    // Ending carries its own inactive flag, so switching its level on does not by itself show it.
    levels +=
        (i ? ", " : "") + hidden("Level" + std::to_string(i),
                                 R"(, "children": [)" + start + ", " + hidden("Ending") + "]");
  }
  std::string texts, sounds;
  for (int i = 0; i < 10; ++i) {
    texts += (i ? ", " : "") + hidden("Text" + std::to_string(i));
    // Each entry leads with its comma, unlike those in `texts`, because this string is appended
    // after CoinBox in the Sounds children.
    sounds += R"(, {"name": "Finish)" + std::to_string(i) +
              R"(", "components": [{"type": "SoundSource"}]})";
  }
  // The controller refers to objects by path, so the names and counts in these lists must match
  // the objects built above and below: "Texts/Text3" needs a child Text3 under Texts. The include
  // relies on the `common` link that GameplayAssets creates beside the scene.
  return R"({"objects": [
  {"include": "common/ads_service.json"},
  {"name": "GameManager", "components": [{"type": "GamePlay_Vorn_Kx",
    "Players": ["Car0", "Car1"],
    "Levels": )" +
         list("Level", 10) + R"(,
    "Level_No_Text": )" +
         list("Texts/Text", 10) + R"(,
    "Panels": ["Panels/Pause", "Panels/Complete", "Panels/Fail"],
    "Player_Positions": )" +
         list("Level", 10, "/Start") + R"(,
    "EndingScene": )" +
         list("Level", 10, "/Ending") + R"(,
    "LoadingPanel": "Loading",
    "coinbox": "Sounds/CoinBox", "coin": "Sounds/Coin",
    "TotalCoins": ["Labels/LevelCash", "Labels/TotalCash"],
    "FinishSounds": )" +
         list("Sounds/Finish", 10) + R"(}]},
  {"name": "Car0", "active": false, "position": [-40, 7, 9], "rotation": [5, 170, 3]},
  {"name": "Car1", "active": false, "position": [40, 7, 9]},
  )" + levels +
         R"(,
  {"name": "Texts", "children": [)" +
         texts + R"(]},
  {"name": "Panels", "children": [)" +
         hidden("Pause") + ", " + hidden("Complete") + ", " + hidden("Fail") + R"(]},
  )" + hidden("Loading") +
         R"(,
  {"name": "Sounds", "children": [{"name": "Coin", "components": [{"type": "SoundSource"}]},
    {"name": "CoinBox", "components": [{"type": "SoundSource"}]})" +
         sounds + R"(]},
  {"name": "Labels", "children": [
    {"name": "LevelCash", "components": [{"type": "TextLabel", "text": "0"}]},
    {"name": "TotalCash", "components": [{"type": "TextLabel", "text": "0"}]}]}
]})";
}

}  // namespace vorn::testing
