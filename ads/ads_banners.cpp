// The banner family of the ad service: one operation per size and position, all through
// replaceBanner, plus the hide operations.
#include "ads/ads_manager.h"

namespace vorn {

using adsdk::AdPosition;
using adsdk::AdSize;

// Maps a position to the member that holds its view, so showAdmobBanner and onDestroy can work
// from the enum alone. The pointer goes straight into this object, so writing through it changes
// the service's own field.
AdsManager::Banner* AdsManager::bannerField(AdPosition position) {
  switch (position) {
    case AdPosition::Top:
      return &bannerViewTop;
    case AdPosition::Bottom:
      return &bannerViewBottom;
    case AdPosition::TopLeft:
      return &bannerViewTopLeft;
    case AdPosition::TopRight:
      return &bannerViewTopRight;
    case AdPosition::BottomLeft:
      return &bannerViewBottomLeft;
    case AdPosition::BottomRight:
      return &bannerViewBottomRight;
    case AdPosition::Center:
      return &bannerViewCenter;
  }
  // Reached only by a value outside the cases above. showAdmobBanner tests for this null, while
  // onDestroy passes just the seven listed positions and dereferences without a test.
  return nullptr;
}

// The first parameter is unnamed and unread: the new view lands in the field that bannerField
// picks for the position. The old view must already be destroyed, which replaceBanner sees to.
void AdsManager::showAdmobBanner(Banner*, AdSize size, AdPosition position) {
  adsdk::AdRequest request;
  // The test unit is the starting value and stays in use when ShowTestAds is on, the list is
  // empty, or the entry whose turn it is holds an empty string.
  std::string id(adsdk::testBannerAdUnitId);
  if (!ShowTestAds) {
    size_t n = admobBannerIds.size();
    // bannerInc is also a scene setting, so it can arrive negative or past the end of the list.
    // Both bounds are checked before it is used as an index.
    if (bannerInc >= 0 && static_cast<size_t>(bannerInc) < n && !admobBannerIds[bannerInc].empty())
      id = admobBannerIds[bannerInc];
    // One counter serves all positions and sizes, so each banner request takes the next id. With
    // ids A, B, C and a counter of 0, top gets A, bottom gets B, center gets C, and the next
    // request gets A again.
    ++bannerInc;
    // Wraps after the last entry: with three ids, 2 becomes 3 and then 0. An empty list also ends
    // at 0, since 1 >= 0.
    if (static_cast<size_t>(bannerInc) >= n) bannerInc = 0;
  }
  Banner* field = bannerField(position);
  if (!field) return;  // not one of the seven positions: nothing is created
  auto view = std::make_shared<adsdk::BannerView>(id, size, position);
  view->loadAd(request);
  *field = view;
}

// The field and the position must name the same place. Passing bannerViewTop with
// AdPosition::Bottom would empty the top field and overwrite the bottom one without destroying the
// view it held.
void AdsManager::replaceBanner(Banner& field, AdSize size, AdPosition position) {
  // Destroyed explicitly, because dropping the shared pointer only gives up this reference and
  // another holder could keep the view alive.
  if (field) field->destroy();
  field.reset();
  showAdmobBanner(&field, size, position);
}

// Hiding leaves the view in its field. The next show at that position therefore destroys it and
// requests a new banner, which outside test mode also moves bannerInc on.
void AdsManager::hideAdMobBanner(const Banner& view) {
  if (view) view->hide();
}

namespace {
constexpr AdSize kStandard = AdSize::banner();
constexpr AdSize kRectangle = AdSize::mediumRectangle();
constexpr AdSize kSmart = AdSize::smartBanner();
constexpr AdSize kAdaptive = AdSize::anchoredAdaptive(AdSize::fullWidth);
}  // namespace

void AdsManager::showAdMobBannerTop() {
  replaceBanner(bannerViewTop, kStandard, AdPosition::Top);
}
void AdsManager::showAdMobBannerBottom() {
  replaceBanner(bannerViewBottom, kStandard, AdPosition::Bottom);
}
void AdsManager::showAdMobBannerTopLeft() {
  replaceBanner(bannerViewTopLeft, kStandard, AdPosition::TopLeft);
}
void AdsManager::showAdMobBannerTopRight() {
  replaceBanner(bannerViewTopRight, kStandard, AdPosition::TopRight);
}
void AdsManager::showAdMobBannerBottomLeft() {
  replaceBanner(bannerViewBottomLeft, kStandard, AdPosition::BottomLeft);
}
void AdsManager::showAdMobBannerBottomRight() {
  replaceBanner(bannerViewBottomRight, kStandard, AdPosition::BottomRight);
}
void AdsManager::showAdMobBannerCenter() {
  replaceBanner(bannerViewCenter, kStandard, AdPosition::Center);
}

// The sizes share one field per position, so a rectangle at the top replaces a standard, smart or
// adaptive banner there. The two never coexist.
void AdsManager::showAdMobRectangleBannerTop() {
  replaceBanner(bannerViewTop, kRectangle, AdPosition::Top);
}
void AdsManager::showAdMobRectangleBannerBottom() {
  replaceBanner(bannerViewBottom, kRectangle, AdPosition::Bottom);
}
void AdsManager::showAdMobRectangleBannerTopLeft() {
  replaceBanner(bannerViewTopLeft, kRectangle, AdPosition::TopLeft);
}
void AdsManager::showAdMobRectangleBannerTopRight() {
  replaceBanner(bannerViewTopRight, kRectangle, AdPosition::TopRight);
}
void AdsManager::showAdMobRectangleBannerBottomLeft() {
  replaceBanner(bannerViewBottomLeft, kRectangle, AdPosition::BottomLeft);
}
void AdsManager::showAdMobRectangleBannerBottomRight() {
  replaceBanner(bannerViewBottomRight, kRectangle, AdPosition::BottomRight);
}
void AdsManager::showAdMobRectangleBannerCenter() {
  replaceBanner(bannerViewCenter, kRectangle, AdPosition::Center);
}

void AdsManager::showAdMobSmartBannerTop() {
  replaceBanner(bannerViewTop, kSmart, AdPosition::Top);
}
void AdsManager::showAdMobSmartBannerBottom() {
  replaceBanner(bannerViewBottom, kSmart, AdPosition::Bottom);
}
void AdsManager::showAdMobSmartBannerTopLeft() {
  replaceBanner(bannerViewTopLeft, kSmart, AdPosition::TopLeft);
}
void AdsManager::showAdMobSmartBannerTopRight() {
  replaceBanner(bannerViewTopRight, kSmart, AdPosition::TopRight);
}
void AdsManager::showAdMobSmartBannerBottomLeft() {
  replaceBanner(bannerViewBottomLeft, kSmart, AdPosition::BottomLeft);
}
void AdsManager::showAdMobSmartBannerBottomRight() {
  replaceBanner(bannerViewBottomRight, kSmart, AdPosition::BottomRight);
}
void AdsManager::showAdMobSmartBannerCenter() {
  replaceBanner(bannerViewCenter, kSmart, AdPosition::Center);
}

void AdsManager::showAdmobAdpativeBannerTop() {
  replaceBanner(bannerViewTop, kAdaptive, AdPosition::Top);
}
void AdsManager::showAdmobAdpativeBannerBottom() {
  replaceBanner(bannerViewBottom, kAdaptive, AdPosition::Bottom);
}
void AdsManager::showAdmobAdpativeBannerCenter() {
  replaceBanner(bannerViewCenter, kAdaptive, AdPosition::Center);
}
void AdsManager::showAdmobAdpativeBannerTopLeft() {
  replaceBanner(bannerViewTopLeft, kAdaptive, AdPosition::TopLeft);
}
void AdsManager::showAdmobAdpativeBannerTopRight() {
  replaceBanner(bannerViewTopRight, kAdaptive, AdPosition::TopRight);
}
void AdsManager::showAdmobAdpativeBannerBottomLeft() {
  replaceBanner(bannerViewBottomLeft, kAdaptive, AdPosition::BottomLeft);
}
void AdsManager::showAdmobAdpativeBannerBottomRight() {
  replaceBanner(bannerViewBottomRight, kAdaptive, AdPosition::BottomRight);
}

void AdsManager::hideAdmobTopBanner() {
  hideAdMobBanner(bannerViewTop);
}
void AdsManager::hideAdmobBottomBanner() {
  hideAdMobBanner(bannerViewBottom);
}
void AdsManager::hideAdmobTopLeftBanner() {
  hideAdMobBanner(bannerViewTopLeft);
}
void AdsManager::hideAdmobTopRightBanner() {
  hideAdMobBanner(bannerViewTopRight);
}
void AdsManager::hideAdmobBottomLeftBanner() {
  hideAdMobBanner(bannerViewBottomLeft);
}
void AdsManager::hideAdmobBottomRightBanner() {
  hideAdMobBanner(bannerViewBottomRight);
}
void AdsManager::hideAdmobCenterBanner() {
  hideAdMobBanner(bannerViewCenter);
}

// Positions that never showed a banner hold null and are skipped by hideAdMobBanner, so this can
// be called at any time and repeated.
void AdsManager::hideAllAdmobBanners() {
  hideAdMobBanner(bannerViewTop);
  hideAdMobBanner(bannerViewBottom);
  hideAdMobBanner(bannerViewBottomLeft);
  hideAdMobBanner(bannerViewBottomRight);
  hideAdMobBanner(bannerViewCenter);
  hideAdMobBanner(bannerViewTopLeft);
  hideAdMobBanner(bannerViewTopRight);
}

}  // namespace vorn
