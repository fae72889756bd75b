/*
 * Fills a ScriptHost's callbacks from a live GameSession, so that script commands act on the
 * running game. The lambdas and the editor pointer refer to what the session hands out, so the
 * host must not be used once the session is gone.
 */
#include "app/script_wiring.h"

#include <string>

#include "app/editor/editor_session.h"
#include "engine/adsdk/ad_sdk.h"
#include "engine/physics/vehicle.h"

namespace vorn {
namespace {

std::string adOnShow(const adsdk::AdSdk& sdk) {
  auto shown = sdk.shownAd();
  return shown ? std::string(adsdk::adFormatName(shown->format)) : "none";
}

std::string bannerState(const adsdk::AdSdk& sdk, const std::string& position) {
  auto pos = adsdk::adPositionFromName(position);
  // An unknown position name gives an empty string, which keeps it apart from "none", a valid
  // position with no banner on screen.
  if (!pos) return "";
  auto b = sdk.bannerAt(*pos);
  if (!b) return "none";
  switch (b->state) {
    case adsdk::BannerStatus::Shown:
      return "shown";
    case adsdk::BannerStatus::Hidden:
      return "hidden";
    default:
      return "none";  // requested but not (yet) on screen
  }
}

// The player's vehicle is the first one active in the hierarchy.
bool warpVehicle(Runtime& rt, Vec3 position, Quat rotation) {
  for (Scene* s : rt.scenes()) {
    Vehicle* found = nullptr;
    s->forEachObject([&](SceneObject& o) {
      // The walk goes on after a match, so !found is what keeps the first vehicle.
      if (!found && o.activeInHierarchy())
        if (auto* v = o.getComponent<Vehicle>(); v && v->enabled()) found = v;
    });
    if (found) {
      found->teleport(position, rotation);
      return true;
    }
  }
  return false;
}

}  // namespace

void connectScriptHost(ScriptHost& host, GameSession& session) {
  Runtime& rt = session.runtime();
  adsdk::AdSdk& sdk = session.ads();
  host.warpVehicle = [&rt](Vec3 p, Quat q) { return warpVehicle(rt, p, q); };
  host.adOnShow = [&sdk] { return adOnShow(sdk); };
  host.bannerState = [&sdk](const std::string& p) { return bannerState(sdk, p); };
  host.adCommand = [&sdk](bool earn) { return earn ? sdk.earnShownAd() : sdk.closeShownAd(); };
  DriveControl& drive = session.drive();
  // `autopilot SECONDS` hands back to whoever drove before (the player, or --autopilot).
  host.autopilot = [&drive, before = drive.mode()](bool on) mutable {
    if (on && !drive.current()) return false;
    if (on) before = drive.mode();
    drive.setMode(on ? DriveControl::Mode::Autopilot : before);
    return true;
  };
  host.levelFinished = [&drive] { return drive.current() && drive.current()->finished(); };
  host.editor = &session.editor();
  // With an error code, a failed read leaves gameBinary empty instead of throwing.
  std::error_code ec;
  host.gameBinary = std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

}  // namespace vorn
