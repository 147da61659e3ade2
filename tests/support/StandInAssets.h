#pragma once

#include <map>
#include <string>
#include <vector>

#include "modules/resources/model/IAssetModel.h"
#include "platform/display/Texture.h"

namespace qmtest {

// Textures of believable sizes for the names the frame asks for (flat colours); every other
// name gets a 64 x 64 square. Sound requests are noted.
class StandInAssets : public qm::IAssetModel {
  public:
    plat::TexturePtr getTexture(const std::string& name) override {
        static const std::map<std::string, std::pair<int, int>> sizes = {
            {"popup_bg_1", {256, 256}},       {"popup_coin_bg", {100, 50}}, {"obj_coin_front", {100, 100}},
            {"popup_button_close", {80, 80}}, {"button_bg_1", {240, 110}},
        };
        auto it = sizes.find(name);
        auto [w, h] = it == sizes.end() ? std::pair<int, int>{64, 64} : it->second;
        return plat::Texture::solid(w, h, 0x3366ccff, name);
    }
    std::vector<plat::TexturePtr> getTextures(const std::string& prefix) override {
        return {getTexture(prefix)};
    }
    void playSound(const std::string& soundName, double, int) override { sounds.push_back(soundName); }
    void stopSound(const std::string&) override {}

    std::vector<std::string> sounds;
};

}  // namespace qmtest
