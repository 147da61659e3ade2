#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "corvex/core/config/LocationDataVO.h"
#include "platform/core/Trackable.h"
#include "platform/io/HttpClient.h"

namespace qm {

// Reads one copy of the ad-location configuration: the shipped file (a relative name, read from
// the application folder) or its remote copy (an https address). One object per load; it reports
// the outcome once, to the callback: true when the document was read and walked to its end
// (whether or not it holds an entry for this game), false on any failure.
//
// The map is replaced only by a whole document: the walk builds the new map aside and puts it in
// place when it has read every entry, so a broken or cut-off copy never replaces a good map.
class ConfigDataParser : public plat::Trackable {
  public:
    using Callback = std::function<void(bool)>;

    // How remote copies are fetched: https only with certificate checks, a time limit and a
    // size cap. Tests point the trust at their own server.
    static plat::HttpOptions defaultRemoteOptions();
    static inline plat::HttpOptions remoteOptions = defaultRemoteOptions();

    ConfigDataParser() = default;
    ~ConfigDataParser() override;
    ConfigDataParser(const ConfigDataParser&) = delete;
    ConfigDataParser& operator=(const ConfigDataParser&) = delete;

    // Starts the load and returns. When it cannot start the callback runs at once, inside this
    // call; otherwise on a later frame.
    void loadJSON(const std::string& url, Callback callback);
    // The remote copy: an https address only; anything else (a path, another scheme) is refused.
    void loadRemoteJSON(const std::string& url, Callback callback);
    bool isLoading() const { return _fileRequest != 0 || _httpRequest != 0; }

    // Parses and walks one received text, replaces the map when it holds an entry for this game,
    // and reports to the callback.
    void completeHandler(const std::string& text);

    // The outcome of walking one document: the map of its last entry for this game, if any.
    struct Walk {
        bool ok = false;
        std::string error;
        std::optional<std::map<std::string, LocationDataVO>> map;
    };
    static Walk parseData(const nlohmann::json& document);

    // A whole number read from a text or a JSON number, the fraction dropped toward zero; 0 for
    // a missing value or one that is not a finite number inside the 32-bit range.
    static std::int32_t toInt(const nlohmann::json* value);

  private:
    void fail(const std::string& why);
    void report(bool success);

    Callback _callback;
    std::uint64_t _fileRequest = 0;
    plat::HttpRequestId _httpRequest = 0;
};

}  // namespace qm
