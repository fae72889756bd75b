// Every key the game saves under, written once. Saves from earlier runs are read back under these
// exact texts, so a constant's value must never change. Each name is its key's text; a name
// ending in Base is the stem of a family of keys formed with compositeKey().
#pragma once

#include <string>
#include <string_view>

namespace vorn {

namespace keys {

// Coins and first-run flags.
inline constexpr std::string_view TotalCash = "TotalCash";
inline constexpr std::string_view LevelCash = "LevelCash";
inline constexpr std::string_view RewardCoins = "RewardCoins";
inline constexpr std::string_view StartButtonOnce = "StartButtonOnce";

// Progress and ownership flags: "Level" + k, "Vehicle" + i.
inline constexpr std::string_view LevelBase = "Level";
inline constexpr std::string_view VehicleBase = "Vehicle";
inline constexpr std::string_view UnlockAllCars = "UnlockAllCars";

// Chosen body texture of body-texture families 1 to 4, one family per showroom vehicle.
inline constexpr std::string_view Truck1Texture = "Truck1Texture";
inline constexpr std::string_view Truck2Texture = "Truck2Texture";
inline constexpr std::string_view Truck3Texture = "Truck3Texture";
inline constexpr std::string_view Truck4Texture = "Truck4Texture";

// The plain key holds the chosen index; the same text as a Base stems the per-item flags.
inline constexpr std::string_view FlagTexture = "FlagTexture";
inline constexpr std::string_view FlagTextureBase = "FlagTexture";
inline constexpr std::string_view RimTexture = "RimTexture";
inline constexpr std::string_view RimTextureBase = "RimTexture";
inline constexpr std::string_view BuyHorn = "BuyHorn";
inline constexpr std::string_view BuyHornBase = "BuyHorn";

inline constexpr std::string_view CurrentTextureIndex = "CurrentTextureIndex";
inline constexpr std::string_view MobileControl = "MobileControl";

// Sound settings (the main menu's music switch and volume sliders). Absent means the default:
// music on, every volume at 100.
inline constexpr std::string_view MusicOff = "MusicOff";        // 1 = the player turned music off
inline constexpr std::string_view VolumeMusic = "VolumeMusic";  // 0..100 per group
inline constexpr std::string_view VolumeEffects = "VolumeEffects";
inline constexpr std::string_view VolumeEngine = "VolumeEngine";
inline constexpr std::string_view VolumeUi = "VolumeUi";

// Driving settings and records. Absent means the default: the follow camera, the pedals, full
// sensitivity and quality, the start countdown on, no best time yet.
inline constexpr std::string_view CameraMode = "CameraMode";        // 0 follow, 1 chase
inline constexpr std::string_view ControlScheme = "ControlScheme";  // 0 pedals, 1 tilt, 2 keyboard
inline constexpr std::string_view CameraSensitivity = "CameraSensitivity";  // percent; absent = 100
inline constexpr std::string_view GraphicsQuality = "GraphicsQuality";  // 0 high, 1 medium, 2 low
inline constexpr std::string_view CountdownOff = "CountdownOff";        // 1 = levels start at once
// "BestTime" + k: the fastest finish of level index k in milliseconds (absent: none yet).
inline constexpr std::string_view BestTimeBase = "BestTime";

// Profile.
inline constexpr std::string_view pic = "pic";
inline constexpr std::string_view name = "name";
inline constexpr std::string_view Zorvik = "Zorvik";

}  // namespace keys

// What an absent keys::name reads as; the only string key read with a default of its own.
inline constexpr std::string_view kDefaultPlayerName = "Player Name";

// `base` followed directly by `index` in decimal: compositeKey(keys::LevelBase, 3) is "Level3".
// Indexes count from 0; a negative one is a programmer error.
std::string compositeKey(std::string_view base, int index);

}  // namespace vorn
