/*
 * Names four kinds of ad and fixes the integer of each.
 */
#pragma once

namespace Nuvra::ThirdParties::Ads {

enum class AdTypes { BANNER = 0, INTERSTITIAL = 1, VIDEOINTERSTITIAL = 2, VIDEOREWARDED = 3 };

}  // namespace Nuvra::ThirdParties::Ads
