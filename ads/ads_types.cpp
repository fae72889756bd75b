// The ad service's scene settings and the operations buttons may call.
#include "ads/ads_manager.h"

namespace vorn {

// Ties the names used in scene data to members of AdsManager. The strings are independent of the
// C++ identifiers, so renaming a method leaves its string as it was, and changing a string breaks
// whatever refers to it. Odd spellings such as "showAdmobAdpativeBannerTop" must therefore stay.
void registerAdsTypes(TypeRegistry& r) {
  using A = AdsManager;
  auto t = r.add<A>("AdsManager");
  // The reset clears the instance handle and the show count but leaves rewardDispatch alone, so an
  // installed dispatch survives it.
  t.classWide(&A::resetUnlistedClassWide);
  // Ids left empty here are replaced by test units in checkForAdIds, for the banner list only in
  // its first entry. bannerInc sets where the banner rotation starts: with three ids, a value of 2
  // begins with the third and then wraps to the first.
  t.field("admobBannerIds", &A::admobBannerIds)
      .field("admobRewardedInterstitialID", &A::admobRewardedInterstitialID)
      .field("admobInterstitialID", &A::admobInterstitialID)
      .field("admobRewardedVideoID", &A::admobRewardedVideoID)
      .field("ShowTestAds", &A::ShowTestAds)
      .field("bannerInc", &A::bannerInc);
  // ShowAdmobRewardedInterstitial drops the show number, so a reward earned through this handler
  // matches no ticket. Callers that issue tickets need showRewardedInterstitial, which is not
  // registered.
  t.handler("showAdmobInterstitial", &A::showAdmobInterstitial)
      .handler("ShowAdmobRewardedInterstitial", &A::ShowAdmobRewardedInterstitial)
      .handler("checkIfAdmobRewardedInterstitialIsLoaded",
               &A::checkIfAdmobRewardedInterstitialIsLoaded)
      .handler("ShowAdmobRewardedVideoAd", &A::ShowAdmobRewardedVideoAd)
      .handler("CheckIfAdmobRewardedVideoIsReady", &A::CheckIfAdmobRewardedVideoIsReady)
      .handler("loadAdMobInterstital", &A::loadAdMobInterstital)
      .handler("loadAdmobRewardedInterstitial", &A::loadAdmobRewardedInterstitial)
      .handler("LoadVideoAD", &A::LoadVideoAD);
  // The pointer type admits only methods that take nothing and return void. The two checks that
  // return bool could not be rows here and are registered one by one above.
  struct Op {
    const char* name;
    void (A::*fn)();
  };
  // A new banner operation needs a row here to be callable by name; declaring it in the class is
  // not enough.
  static const Op banners[] = {
      {"showAdMobBannerTop", &A::showAdMobBannerTop},
      {"showAdMobBannerBottom", &A::showAdMobBannerBottom},
      {"showAdMobBannerTopLeft", &A::showAdMobBannerTopLeft},
      {"showAdMobBannerTopRight", &A::showAdMobBannerTopRight},
      {"showAdMobBannerBottomLeft", &A::showAdMobBannerBottomLeft},
      {"showAdMobBannerBottomRight", &A::showAdMobBannerBottomRight},
      {"showAdMobBannerCenter", &A::showAdMobBannerCenter},
      {"showAdMobRectangleBannerTop", &A::showAdMobRectangleBannerTop},
      {"showAdMobRectangleBannerBottom", &A::showAdMobRectangleBannerBottom},
      {"showAdMobRectangleBannerTopLeft", &A::showAdMobRectangleBannerTopLeft},
      {"showAdMobRectangleBannerTopRight", &A::showAdMobRectangleBannerTopRight},
      {"showAdMobRectangleBannerBottomLeft", &A::showAdMobRectangleBannerBottomLeft},
      {"showAdMobRectangleBannerBottomRight", &A::showAdMobRectangleBannerBottomRight},
      {"showAdMobRectangleBannerCenter", &A::showAdMobRectangleBannerCenter},
      {"showAdMobSmartBannerTop", &A::showAdMobSmartBannerTop},
      {"showAdMobSmartBannerBottom", &A::showAdMobSmartBannerBottom},
      {"showAdMobSmartBannerTopLeft", &A::showAdMobSmartBannerTopLeft},
      {"showAdMobSmartBannerTopRight", &A::showAdMobSmartBannerTopRight},
      {"showAdMobSmartBannerBottomLeft", &A::showAdMobSmartBannerBottomLeft},
      {"showAdMobSmartBannerBottomRight", &A::showAdMobSmartBannerBottomRight},
      {"showAdMobSmartBannerCenter", &A::showAdMobSmartBannerCenter},
      {"showAdmobAdpativeBannerTop", &A::showAdmobAdpativeBannerTop},
      {"showAdmobAdpativeBannerBottom", &A::showAdmobAdpativeBannerBottom},
      {"showAdmobAdpativeBannerCenter", &A::showAdmobAdpativeBannerCenter},
      {"showAdmobAdpativeBannerTopLeft", &A::showAdmobAdpativeBannerTopLeft},
      {"showAdmobAdpativeBannerTopRight", &A::showAdmobAdpativeBannerTopRight},
      {"showAdmobAdpativeBannerBottomLeft", &A::showAdmobAdpativeBannerBottomLeft},
      {"showAdmobAdpativeBannerBottomRight", &A::showAdmobAdpativeBannerBottomRight},
      {"hideAdmobTopBanner", &A::hideAdmobTopBanner},
      {"hideAdmobBottomBanner", &A::hideAdmobBottomBanner},
      {"hideAdmobTopLeftBanner", &A::hideAdmobTopLeftBanner},
      {"hideAdmobTopRightBanner", &A::hideAdmobTopRightBanner},
      {"hideAdmobBottomLeftBanner", &A::hideAdmobBottomLeftBanner},
      {"hideAdmobBottomRightBanner", &A::hideAdmobBottomRightBanner},
      {"hideAdmobCenterBanner", &A::hideAdmobCenterBanner},
      {"hideAllAdmobBanners", &A::hideAllAdmobBanners},
  };
  for (const Op& op : banners) t.handler(op.name, op.fn);
}

}  // namespace vorn
