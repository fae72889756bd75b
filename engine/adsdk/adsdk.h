// Everything a client of the simulated advertising SDK uses.
#pragma once

#include "engine/adsdk/ad_sdk.h"
#include "engine/adsdk/ad_types.h"
#include "engine/adsdk/banner_view.h"
#include "engine/adsdk/event.h"
#include "engine/adsdk/interstitial_ad.h"
#include "engine/adsdk/mobile_ads.h"
#include "engine/adsdk/rewarded_ad.h"
#include "engine/adsdk/rewarded_interstitial_ad.h"
#include "engine/adsdk/sdk_settings.h"
#include "engine/adsdk/sdk_state.h"
