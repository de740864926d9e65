#pragma once
// The iOS ad object: the banner sits at the top edge.

#include "foundation/ads/AdsObjectMobile.h"

namespace Nuvra::ThirdParties::Ads {

class AdsObjectIOS final : public AdsObjectMobile {
public:
    AdsObjectIOS() : AdsObjectMobile(Nuvra::Platform::Services::AdEdge::Top) {}
};

}  // namespace Nuvra::ThirdParties::Ads
