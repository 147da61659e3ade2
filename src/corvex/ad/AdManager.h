#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "corvex/ad/IAdModel.h"
#include "corvex/core/config/LocationDataVO.h"

namespace qm {

// Turns a request for an ad location into a call on the ad model of the network that serves
// it, as the ad-location map says. Silent before the library has started.
class AdManager {
  public:
    // Shows the ad the location's record names: nothing without a record, for publisher
    // "none", for a publisher without a model or for a type other than the three.
    void showAd(const std::string& location, bool force = false);
    // Asks the location's network to prepare an interstitial or a video.
    void cacheAd(const std::string& location);
    // The banner calls always go to the "admob" model.
    void destroyBanner();
    void toggleVisibility(bool visible);

    // Stores the model under the publisher's name (replacing one of that name) and starts it.
    void registerModel(const std::string& adPublisher, std::shared_ptr<IAdModel> adModel);
    IAdModel* model(const std::string& adPublisher) const;

  private:
    // The model that the location's record names (the record kept aside); null where routing stops.
    IAdModel* route(const std::string& location);

    std::map<std::string, std::shared_ptr<IAdModel>> _adModels;
    std::optional<LocationDataVO> _tempLocationData;
};

}  // namespace qm
