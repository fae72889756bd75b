/*
 * Binds the names used by scenes to the fields and handlers of the garage's components. The
 * controller's shop families are constant tables of member pointers; registerFamily walks a
 * family's two tables once per member, puts the member's number into each name and gives the type
 * builder an accessor or call bound to that number. The tables hold no controller, so a record is
 * looked up on the instance passed in at each access. The simpler components are registered
 * directly in registerGarageTypes, which also passes the registry on to the upgrade sheet.
 */
#include "garage/garage_types.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/game_table.h"
#include "engine/audio/sound_source.h"
#include "engine/scene/components/renderer.h"
#include "engine/ui/widgets.h"
#include "garage/garage_scene_ops.h"
#include "garage/garage_upgrades.h"
#include "garage/garage_vorn_kx.h"
#include "garage/garagerotation.h"
#include "garage/stored_look.h"
#include "garage/texture_changer.h"
#include "garage/vehicle_stats.h"

namespace vorn {
namespace {

using G = Garage_Vorn_Kx;

// The garage's shop families as data: per family, a table of its scene fields and one of its
// handlers, each under the name the scenes use. In the families with a member per vehicle (body
// paints, rims) '#' in a name stands for the member's number, K from 1, and the fields live in
// member K's record; the vehicle, flag and horn families have one member, the controller itself.
// A family's tables are registered in one loop over its members (registerFamily below).
template <class Record>
struct FieldRow {
  std::string_view name;
  // One alternative per field type in use. std::visit later hands the builder the exact pointer
  // type, so a field of a new type needs an alternative here before its row will compile.
  std::variant<std::vector<SceneObject*> Record::*, SceneObject * Record::*,
               std::vector<int> Record::*, TextLabel * Record::*, std::vector<Texture*> Record::*,
               Material * Record::*, std::vector<Material*> Record::*,
               std::vector<Renderer*> Record::*, SoundSource * Record::*>
      member;
};
// A one-member family's handler: the controller's own operation.
struct HandlerRow {
  std::string_view name;
  // The int, where there is one, is the argument that comes with the call, such as the button code
  // of RewardedInterstitialAd.
  std::variant<void (G::*)(), void (G::*)(int)> operation;
};
// A handler of a family with a member per vehicle: the family's operation, given the member.
struct MemberHandlerRow {
  std::string_view name;
  // The first int is the member number, fixed at registration, and only the second comes with the
  // call. A lone int therefore means something different here than in HandlerRow, which is why the
  // two row types are kept apart.
  std::variant<void (G::*)(int member), void (G::*)(int member, int arg)> operation;
};

// Rim_Buttons and Truck_Texture_Buttons sit here and not in the paint and rim tables because they
// are controller lists indexed by vehicle, one entry button each.
constexpr FieldRow<G> kVehicleFields[] = {
    {"Vehicle", &G::Vehicle},
    {"VehiclePosition", &G::VehiclePosition},
    {"VehiclePrice", &G::VehiclePrice},
    {"price", &G::price},
    {"lockImage", &G::lockImage},
    {"buyButton", &G::buyButton},
    {"WatchAdTruck", &G::WatchAdTruck},
    {"WatchAdTruckP", &G::WatchAdTruckP},
    {"selectButton", &G::selectButton},
    {"Panel", &G::Panel},
    {"Rim_Buttons", &G::Rim_Buttons},
    {"Truck_Texture_Buttons", &G::Truck_Texture_Buttons},
    {"PurchaseSound", &G::PurchaseSound},
};
// RewardedInterstitialAd is registered once and serves all the families, while each family's own
// table names the handler that grants its reward.
constexpr HandlerRow kVehicleHandlers[] = {
    {"SetVehicle", &G::SetVehicle},
    {"Left", &G::Left},
    {"Right", &G::Right},
    {"DisableAllVehicles", &G::DisableAllVehicles},
    {"VehicleReturnPosition", &G::VehicleReturnPosition},
    {"Ok", &G::Ok},
    {"Back", &G::Back},
    {"Buy", &G::Buy},
    {"SelectVehicle", &G::SelectVehicle},
    {"RewardedInterstitialAd", &G::RewardedInterstitialAd},
    {"RewardedVideo", &G::RewardedVideo},
    {"UnlockTruckReward", &G::UnlockTruckReward},
};

using Paints = G::BodyPaintShop;
// For member 1, "Truck#TextureButton" becomes "Truck1TextureButton" and reaches
// bodyShop(1).buttons.
constexpr FieldRow<Paints> kBodyPaintFields[] = {
    {"Truck#Texture", &Paints::textures},       {"Truck#Mat", &Paints::material},
    {"Truck#TexturePrice", &Paints::prices},    {"Truck#TexturePriceText", &Paints::priceText},
    {"Truck#TextureButton", &Paints::buttons},  {"BuyTruck#Tex", &Paints::buy},
    {"WatchAdTruck#Texture", &Paints::watchAd}, {"WatchAdTruck#TextureP", &Paints::watchAdP},
};
// The Lock and Unlock operations take a texture index after the family, so they become handlers
// with an argument; the other three become handlers without one.
constexpr MemberHandlerRow kBodyPaintHandlers[] = {
    {"Truck#TextureLock", &G::truckTextureLock},
    {"Truck#TextureUnlock", &G::truckTextureUnlock},
    {"BuyTruck#Texture", &G::buyTruckTexture},
    {"BackFromTruck#Panel", &G::backFromTruckPanel},
    {"UnlockTruckTexture#Reward", &G::unlockTruckTextureReward},
};

using Rims = G::RimShop;
constexpr FieldRow<Rims> kRimFields[] = {
    {"Rim#Rend", &Rims::renderers},         {"LockRim#Texture", &Rims::textures},
    {"Rim#TexturePrice", &Rims::prices},    {"Rim#TexturePriceText", &Rims::priceText},
    {"Rim#TextureButton", &Rims::buttons},  {"BuyRim#Tex", &Rims::buy},
    {"WatchAdRim#Texture", &Rims::watchAd}, {"WatchAdRim#TextureP", &Rims::watchAdP},
};
// A call of "Rim1TextureLock" with argument 4 runs rimTextureLock(1, 4).
constexpr MemberHandlerRow kRimHandlers[] = {
    {"Rim#TextureLock", &G::rimTextureLock},
    {"Rim#TextureUnlock", &G::rimTextureUnlock},
    {"BuyRim#Texture", &G::buyRimTexture},
    {"BackFromRim#Panel", &G::backFromRimPanel},
    {"UnlockRim#TextureReward", &G::unlockRimTextureReward},
};

constexpr FieldRow<G> kFlagFields[] = {
    {"FlagMat", &G::FlagMat},
    {"FlagTexture", &G::FlagTexture},
    {"LockFlagTexture", &G::LockFlagTexture},
    {"FlagTexturePrice", &G::FlagTexturePrice},
    {"FlagTexturePriceText", &G::FlagTexturePriceText},
    {"FlagTextureButton", &G::FlagTextureButton},
    {"BuyFlagTex", &G::BuyFlagTex},
    {"WatchAdFlagTexture", &G::WatchAdFlagTexture},
    {"WatchAdFlagTextureP", &G::WatchAdFlagTextureP},
};
// These operate on the controller directly, so the names carry no '#' and no member is passed.
constexpr HandlerRow kFlagHandlers[] = {
    {"FlagTextureLock", &G::FlagTextureLock},
    {"FlagTextureUnlock", &G::FlagTextureUnlock},
    {"BuyFlagTexture", &G::BuyFlagTexture},
    {"BackFromFlagPanel", &G::BackFromFlagPanel},
    {"UnlockFlagTextureReward", &G::UnlockFlagTextureReward},
};

// Horns have no texture list or material, only prices, buttons and labels.
constexpr FieldRow<G> kHornFields[] = {
    {"HornPrice", &G::HornPrice},     {"HornPriceText", &G::HornPriceText},
    {"HornButton", &G::HornButton},   {"BuyHornBtn", &G::BuyHornBtn},
    {"WatchAdHorn", &G::WatchAdHorn}, {"WatchAdHornP", &G::WatchAdHornP},
};
constexpr HandlerRow kHornHandlers[] = {
    {"HornLock", &G::HornLock},
    {"HornUnlock", &G::HornUnlock},
    {"BuyHornSound", &G::BuyHornSound},
    {"UnlockHornReward", &G::UnlockHornReward},
};

// Merges several lambdas into one visitor: it inherits from each and brings their call operators
// into one overload set, from which std::visit picks by the alternative held.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Lets the compiler deduce the lambda types from the braces; C++17 needs this guide for an
// aggregate.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The unused int gives both addHandler overloads the same call shape, so registerFamily can call
// either one without knowing the row type.
void addHandler(TypeBuilder<G>& g, const HandlerRow& row, int) {
  std::visit([&](auto operation) { g.handler(std::string(row.name), operation); }, row.operation);
}
// Binds the member number into the call. `op` and `member` are captured by value because the
// handler runs long after the registration loop has ended.
void addHandler(TypeBuilder<G>& g, const MemberHandlerRow& row, int member) {
  const std::string name = garage::numbered(row.name, member);
  std::visit(
      Overloaded{
          [&](void (G::*op)(int)) { g.handlerCall(name, [op, member](G& c) { (c.*op)(member); }); },
          [&](void (G::*op)(int, int)) {
            g.handlerCall(name, [op, member](G& c, int arg) { (c.*op)(member, arg); });
          }},
      row.operation);
}

// Registers members 1 to `members` of a family: `record(controller, K)` is member K's record.
template <class Record, size_t Fields, class Handler, size_t Handlers>
void registerFamily(TypeBuilder<G>& g, int members, Record& (*record)(G&, int),
                    const FieldRow<Record> (&fields)[Fields], const Handler (&handlers)[Handlers]) {
  // Counts from 1, as the scene names and the rimShop argument do.
  for (int member = 1; member <= members; ++member) {
    for (const FieldRow<Record>& row : fields)
      std::visit(
          [&](auto field) {
            // decltype(auto) keeps the result a reference, so the builder reaches the field itself
            // and not a copy. The captures are by value so that the getter can outlive the loop.
            auto get = [record, field, member](G& c) -> decltype(auto) {
              return (record(c, member).*field);
            };
            g.fieldAt(garage::numbered(row.name, member), get);
          },
          row.member);
    for (const Handler& row : handlers) addHandler(g, row, member);
  }
}

// The record of a one-member family is the controller itself; the number is ignored and is there
// only to match the signature registerFamily expects.
G& controller(G& g, int) {
  return g;
}
// A free function, since registerFamily takes a plain function pointer to find a member's record.
Paints& paintsOf(G& g, int family) {
  return g.bodyShop(family);
}
Rims& rimsOf(G& g, int family) {
  return g.rimShop(family);
}

}  // namespace

// Handler and field names registered here must match those the scenes use, so renaming one means
// changing the scenes as well.
void registerGarageTypes(TypeRegistry& r) {
  TypeBuilder<G> g = r.add<G>("Garage_Vorn_Kx");
  g.classWide(&G::resetUnlistedClassWide);
  // With a count of 1 the loop runs once, and names without a '#' have nothing to replace.
  registerFamily(g, 1, controller, kVehicleFields, kVehicleHandlers);
  registerFamily(g, game::kBodyFamilies, paintsOf, kBodyPaintFields, kBodyPaintHandlers);
  registerFamily(g, game::kRimFamilies, rimsOf, kRimFields, kRimHandlers);
  registerFamily(g, 1, controller, kFlagFields, kFlagHandlers);
  registerFamily(g, 1, controller, kHornFields, kHornHandlers);
  // The reward ticket and the vehicle on show, class-wide.
  g.staticField("_index", &G::_index)
      .staticField("rewardAmount", &G::rewardAmount)
      .staticField("unLockTruck", &G::unLockTruck)
      .staticField("unlockTruckTexture", &G::unlockTruckTexture)
      .staticField("unlockFlagTexture", &G::unlockFlagTexture)
      .staticField("unlockRimTexture", &G::unlockRimTexture)
      .staticField("unlockHorn", &G::unlockHorn);
  r.add<garagerotation>("garagerotation")
      .field("toRotate", &garagerotation::toRotate)
      .field("rotatespeed", &garagerotation::rotatespeed);
  r.add<TextureChanger>("TextureChanger")
      .field("textures", &TextureChanger::textures)
      .handler("ChangeTexture", &TextureChanger::ChangeTexture)
      .handler("SaveTexture", &TextureChanger::SaveTexture);
  using L = StoredLook;
  // StoredLook keeps its own paint and rim records, and registerFamily builds only for the
  // controller, so its numbered fields are added by hand. Their names repeat the controller's
  // where the content matches, as in "Truck#Mat" and "LockRim#Texture".
  TypeBuilder<L> look = r.add<L>("StoredLook");
  look.classWide(&L::resetUnlistedClassWide);
  using Textures = std::vector<Texture*>;
  for (int k = 1; k <= game::kBodyFamilies; ++k) {
    // The return type is spelled out as a reference; a plain lambda would return a copy of the
    // pointer, and setting the field would be lost.
    look.fieldAt(garage::numbered("Truck#Mat", k),
                 [k](L& l) -> Material*& { return l.body(k).material; });
    look.fieldAt(garage::numbered("Truck#Texture", k),
                 [k](L& l) -> Textures& { return l.body(k).textures; });
  }
  // A separate loop, because paints and rims each have their own family count.
  for (int k = 1; k <= game::kRimFamilies; ++k) {
    look.fieldAt(garage::numbered("Rim#Mat", k),
                 [k](L& l) -> Material*& { return l.rim(k).material; });
    look.fieldAt(garage::numbered("LockRim#Texture", k),
                 [k](L& l) -> Textures& { return l.rim(k).textures; });
  }
  look.field("FlagMat", &L::FlagMat)
      .field("FlagTexture", &L::FlagTexture)
      .handler("Apply", &L::Apply);
  // Only data is exposed here: the type registers no handlers.
  r.add<VehicleStats>("VehicleStats")
      .field("Speed", &VehicleStats::Speed)
      .field("Grip", &VehicleStats::Grip)
      .field("Strength", &VehicleStats::Strength)
      .field("SpeedSteps", &VehicleStats::SpeedSteps)
      .field("GripSteps", &VehicleStats::GripSteps)
      .field("StrengthSteps", &VehicleStats::StrengthSteps)
      .field("SpeedBar", &VehicleStats::SpeedBar)
      .field("GripBar", &VehicleStats::GripBar)
      .field("StrengthBar", &VehicleStats::StrengthBar)
      .field("barWidth", &VehicleStats::barWidth);
  registerGarageUpgradeTypes(r);
}

}  // namespace vorn
