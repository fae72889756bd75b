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

// Chosen body texture of body-texture family K, one family per showroom vehicle: "Truck" + K +
// "Texture" ("Truck1Texture" for the first vehicle's), formed by truckTextureKey().
inline constexpr std::string_view TruckTextureStem = "Truck";
inline constexpr std::string_view TruckTextureEnd = "Texture";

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
// The desktop window as the player left it: its windowed size in points and 1 for fullscreen.
inline constexpr std::string_view WindowWidth = "WindowWidth";
inline constexpr std::string_view WindowHeight = "WindowHeight";
inline constexpr std::string_view WindowFullscreen = "WindowFullscreen";
// "BestTime" + k: the fastest finish of level index k in milliseconds (absent: none yet).
inline constexpr std::string_view BestTimeBase = "BestTime";
// "Medal" + k: the best medal won on level index k, 1 bronze, 2 silver, 3 gold (absent: none).
inline constexpr std::string_view MedalBase = "Medal";
// "EngineUpgrade" + i and so on: the upgrade step bought for vehicle i, 1 to 3 (absent: none).
inline constexpr std::string_view EngineUpgradeBase = "EngineUpgrade";
inline constexpr std::string_view TyresUpgradeBase = "TyresUpgrade";
inline constexpr std::string_view SuspensionUpgradeBase = "SuspensionUpgrade";
inline constexpr std::string_view DriveUpgradeBase = "DriveUpgrade";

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

// The chosen body texture of body-texture family `family` (from 1): truckTextureKey(2) is
// "Truck2Texture". A family below 1 is a programmer error.
std::string truckTextureKey(int family);

}  // namespace vorn
