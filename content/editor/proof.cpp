/*
 * Draws conclusions from a level's test runs and stores them as JSON. completeProof expects the
 * runs to be filled in, and derives from them the pickups nobody took and the medal times. A
 * single run and a whole proof share the same JSON form for a run, and damaged text comes back as
 * nothing instead of as an exception.
 */
#include "content/editor/proof.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

namespace vorn {
namespace {

using json = nlohmann::json;

// The order must follow RunEnd, because the enum value is the index both ways. These words are
// also what saved proofs hold, so rewording one makes older proofs unreadable.
constexpr std::array kEndNames{"finished", "stuck", "flipped", "fell", "failed"};

// Medal times are whole half seconds, as the game's own levels have them.
constexpr double kStep = 0.5;
constexpr double kSilverSlack = 1.03;

// Rounds up to a half second: 61.2 s becomes 61500 ms. The inner rounding to a millionth of a step
// keeps floating-point noise from lifting an exact 61.5 to 62.
int upMs(double seconds) {
  return int(std::lround(std::ceil(std::round(seconds / kStep * 1e6) / 1e6) * kStep * 1000));
}
// The same downwards: 61.2 s becomes 61000 ms, and an exact 61.5 stays.
int downMs(double seconds) {
  return int(std::lround(std::floor(std::round(seconds / kStep * 1e6) / 1e6) * kStep * 1000));
}

}  // namespace

const char* runEndName(RunEnd e) {
  return kEndNames[static_cast<size_t>(e)];
}

std::optional<RunEnd> runEndNamed(const std::string& name) {
  for (size_t i = 0; i < kEndNames.size(); ++i)
    if (name == kEndNames[i]) return static_cast<RunEnd>(i);
  return std::nullopt;
}

// One finishing vehicle is enough; without runs the level is not proven.
bool ProofResult::proven() const {
  return std::any_of(runs.begin(), runs.end(),
                     [](const VehicleRun& r) { return r.end == RunEnd::Finished; });
}

void completeProof(ProofResult& proof, int coinCount, int boxCount) {
  // A pickup is missed when no run took it, and runs that did not finish count too. With three
  // coins and runs that took {0} and {0, 2}, coin 1 is missed. The member pointer lets coins and
  // boxes share the search.
  auto missed = [&](int count, std::vector<int> VehicleRun::*taken) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
      if (std::none_of(proof.runs.begin(), proof.runs.end(), [&](const VehicleRun& r) {
            return std::find((r.*taken).begin(), (r.*taken).end(), i) != (r.*taken).end();
          }))
        out.push_back(i);
    return out;
  };
  proof.coinsMissed = missed(coinCount, &VehicleRun::coinsTaken);
  proof.boxesMissed = missed(boxCount, &VehicleRun::boxesTaken);
  // Cleared first, so that a proof without a finished run ends with no medal times.
  proof.silverMs = proof.goldMs = 0;
  double base = -1, fastest = -1, slowest = -1;
  for (const VehicleRun& r : proof.runs) {
    if (r.end != RunEnd::Finished || r.runMs <= 0) continue;
    const double s = r.runMs / 1000.0;
    // Vehicle 0 sets the measure for silver; when it did not finish, the slowest finisher takes
    // its place below.
    if (r.vehicle == 0) base = s;
    fastest = fastest < 0 ? s : std::min(fastest, s);
    slowest = std::max(slowest, s);
  }
  if (fastest < 0) return;
  if (base < 0) base = slowest;
  // With a base of 60 s and a fastest run of 55.2 s, silver is 61.8 rounded up to 62 s, and gold
  // is 55.5 s.
  proof.silverMs = upMs(base * kSilverSlack);
  proof.goldMs = upMs(fastest);
  // Gold must lie at least half a second under the base time. If the base run of 60 s is also the
  // fastest, gold drops from 60 to 59.5 s.
  if (proof.goldMs > std::lround((base - kStep) * 1000)) proof.goldMs = downMs(base - kStep);
  // A run under a second leaves no half second to go under: gold is then half of silver's time.
  if (proof.goldMs <= 0 || proof.goldMs >= proof.silverMs) proof.goldMs = proof.silverMs / 2;
}

namespace {

json runJson(const VehicleRun& r) {
  return {{"vehicle", r.vehicle},
          {"end", runEndName(r.end)},
          {"runMs", r.runMs},
          {"routeAt", r.routeAt},
          {"where", {r.where.x, r.where.y, r.where.z}},
          {"coinsTaken", r.coinsTaken},
          {"boxesTaken", r.boxesTaken},
          {"message", r.message}};
}

// Only the vehicle and a known end are required; other missing fields take defaults. A field of
// the wrong type throws, and both callers catch that.
std::optional<VehicleRun> runFromJson(const json& j) {
  if (!j.is_object()) return std::nullopt;
  VehicleRun r;
  r.vehicle = j.value("vehicle", -1);
  std::optional<RunEnd> end = runEndNamed(j.value("end", std::string()));
  if (r.vehicle < 0 || !end) return std::nullopt;
  r.end = *end;
  r.runMs = j.value("runMs", 0);
  r.routeAt = j.value("routeAt", 0.f);
  // A position that is not a list of three is passed over, and the default stays.
  if (j.contains("where") && j["where"].is_array() && j["where"].size() == 3)
    r.where = {j["where"][0].get<float>(), j["where"][1].get<float>(), j["where"][2].get<float>()};
  r.coinsTaken = j.value("coinsTaken", std::vector<int>());
  r.boxesTaken = j.value("boxesTaken", std::vector<int>());
  r.message = j.value("message", std::string());
  return r;
}

}  // namespace

std::string vehicleRunToJson(const VehicleRun& run) {
  return runJson(run).dump();
}

std::optional<VehicleRun> vehicleRunFromJson(const std::string& text) {
  try {
    return runFromJson(json::parse(text));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string proofToJson(const ProofResult& p) {
  json runs = json::array();
  for (const VehicleRun& r : p.runs) runs.push_back(runJson(r));
  // The hash as text: JSON numbers do not hold 64 bits everywhere.
  json doc = {{"levelHash", std::to_string(p.levelHash)},
              {"runs", runs},
              {"coinsMissed", p.coinsMissed},
              {"boxesMissed", p.boxesMissed},
              {"silverMs", p.silverMs},
              {"goldMs", p.goldMs}};
  return doc.dump(1) + "\n";
}

std::optional<ProofResult> proofFromJson(const std::string& text, std::string* error) {
  try {
    json j = json::parse(text);
    ProofResult p;
    // at() throws when the key is missing and stoull when the text does not start with a number;
    // both end in the handler below.
    p.levelHash = std::stoull(j.at("levelHash").get<std::string>());
    for (const json& r : j.at("runs")) {
      std::optional<VehicleRun> run = runFromJson(r);
      // One bad run refuses the whole proof, since dropping it would leave results that no longer
      // fit the runs.
      if (!run) throw std::runtime_error("a run without its vehicle or its end");
      p.runs.push_back(*run);
    }
    // Missed pickups and medal times are taken as saved, not worked out again from the runs.
    p.coinsMissed = j.value("coinsMissed", std::vector<int>());
    p.boxesMissed = j.value("boxesMissed", std::vector<int>());
    p.silverMs = j.value("silverMs", 0);
    p.goldMs = j.value("goldMs", 0);
    return p;
  } catch (const std::exception& e) {
    *error = std::string("a damaged proof: ") + e.what();
    return std::nullopt;
  }
}

}  // namespace vorn
