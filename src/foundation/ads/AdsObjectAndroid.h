#pragma once
// The Android ad object: the banner sits at the bottom edge.

#include "foundation/ads/AdsObjectMobile.h"

namespace Nuvra::ThirdParties::Ads {

class AdsObjectAndroid final : public AdsObjectMobile {
public:
    AdsObjectAndroid() : AdsObjectMobile(Nuvra::Platform::Services::AdEdge::Bottom) {}
};

}  // namespace Nuvra::ThirdParties::Ads
