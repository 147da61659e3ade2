#include "corvex/core/config/ConfigDataParser.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "corvex/core/CorvexConfig.h"
#include "platform/core/Log.h"
#include "platform/io/FileLoader.h"

namespace qm {

namespace {

using json = nlohmann::json;

bool isAddress(const std::string& url) {
    return url.find("://") != std::string::npos || url.rfind("file:", 0) == 0;
}

bool isHttps(const std::string& url) {
    if (url.size() < 8) return false;
    std::string scheme = url.substr(0, 8);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "https://";
}

std::string trimmed(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

const json* member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A text member; unset when missing, null or not a text.
std::optional<std::string> text(const json& row, const char* key) {
    const json* v = member(row, key);
    if (!v || v->is_null()) return std::nullopt;
    if (!v->is_string()) {
        plat::Log::line(std::string("ConfigDataParser: \"") + key + "\" is not a text; left unset");
        return std::nullopt;
    }
    return v->get<std::string>();
}

// A list member; a missing or null one counts as empty. Anything else is a walk error.
const json& list(const json& object, const char* key) {
    static const json empty = json::array();
    const json* v = member(object, key);
    if (!v || v->is_null()) return empty;
    if (!v->is_array()) throw std::runtime_error(std::string("\"") + key + "\" is not a list");
    return *v;
}

std::string describe(const LocationDataVO& r) {
    auto t = [](const std::optional<std::string>& s) { return s ? *s : std::string("(unset)"); };
    return "location " + t(r.location) + ", publisher " + t(r.publisher) + ", adType " + t(r.adType) +
           ", position " + t(r.position) + ", frequency " + std::to_string(r.frequency) +
           ", requestCounter " + std::to_string(r.requestCounter) + ", timeout " + std::to_string(r.timeout);
}

}  // namespace

plat::HttpOptions ConfigDataParser::defaultRemoteOptions() {
    plat::HttpOptions o;
    o.httpsOnly = true;
    o.timeoutMs = 15000;
    o.connectTimeoutMs = 10000;
    o.maxBytes = 256 * 1024;
    o.maxRedirects = 3;
    return o;
}

ConfigDataParser::~ConfigDataParser() {
    if (_fileRequest) plat::FileLoader::main().cancel(_fileRequest);
    if (_httpRequest) plat::HttpClient::main().cancel(_httpRequest);
}

void ConfigDataParser::loadJSON(const std::string& url, Callback callback) {
    _callback = std::move(callback);
    if (url.empty()) return fail("no address");
    if (isAddress(url)) {
        if (!isHttps(url)) return fail("only https addresses are fetched");
        _httpRequest = plat::HttpClient::main().get(
            url,
            [this](plat::HttpResponse& response) {
                _httpRequest = 0;
                if (!response.ok) return fail(response.error);
                completeHandler(response.text());
            },
            remoteOptions, this);
        return;
    }
    _fileRequest = plat::FileLoader::main().read(
        url,
        [this](plat::FileResult& result) {
            _fileRequest = 0;
            if (!result.ok) return fail(result.error);
            completeHandler(result.text());
        },
        this);
}

void ConfigDataParser::loadRemoteJSON(const std::string& url, Callback callback) {
    // A relative name would be read from the disk and applied as if it had come from the server.
    if (!url.empty() && !isHttps(url)) {
        _callback = std::move(callback);
        return fail("only https addresses are fetched");
    }
    loadJSON(url, std::move(callback));
}

void ConfigDataParser::fail(const std::string& why) {
    plat::Log::line("ConfigDataParser Cannot load : " + why);
    report(false);
}

void ConfigDataParser::report(bool success) {
    // One answer per load, even when the callback fails.
    Callback callback = std::move(_callback);
    _callback = nullptr;
    if (!callback) return;
    try {
        callback(success);
    } catch (const std::exception& e) {
        plat::Log::line("ConfigDataParserCompleteHandlerError:1-2");
        plat::Log::line(e.what());
    } catch (...) {
        plat::Log::line("ConfigDataParserCompleteHandlerError:1-2");
    }
}

void ConfigDataParser::completeHandler(const std::string& text) {
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        plat::Log::line("ConfigDataParserCompleteHandlerError:1-1");
        return report(false);
    }
    Walk walk = parseData(document);
    if (!walk.ok) {
        plat::Log::line("ConfigDataParserCompleteHandlerError:2");
        plat::Log::line(walk.error);
        return report(false);
    }
    if (walk.map) CorvexConfig::AdLocationMap = std::move(*walk.map);
    report(true);
}

ConfigDataParser::Walk ConfigDataParser::parseData(const json& document) {
    Walk walk;
    try {
        if (!document.is_object()) throw std::runtime_error("the document is not an object");
        for (const json& game : list(document, "games")) {
            if (!game.is_object()) throw std::runtime_error("a game entry is not an object");
            const json* id = member(game, "gameId");
            if (!id || !id->is_string() || id->get<std::string>() != CorvexConfig::GameID) continue;
            std::map<std::string, LocationDataVO> map;
            for (const json& row : list(game, "adLocations")) {
                if (!row.is_object()) throw std::runtime_error("an ad location row is not an object");
                LocationDataVO record;
                record.location = text(row, "location");
                record.publisher = text(row, "publisher");
                record.adType = text(row, "adType");
                record.position = text(row, "position");
                record.frequency = toInt(member(row, "frequency"));
                record.requestCounter = toInt(member(row, "requestCounter"));
                record.timeout = toInt(member(row, "timeout"));
                plat::Log::line("ConfigDataParser: " + describe(record));
                if (!record.location) {
                    plat::Log::line(
                        "ConfigDataParser: a row without a location cannot be asked for; skipped");
                    continue;
                }
                map[*record.location] = record;
            }
            walk.map = std::move(map);  // a later entry for this game wins whole
        }
        walk.ok = true;
    } catch (const std::exception& e) {
        walk.ok = false;
        walk.error = e.what();
        walk.map.reset();
    }
    return walk;
}

std::int32_t ConfigDataParser::toInt(const json* value) {
    if (!value || value->is_null()) return 0;
    double number = 0;
    if (value->is_number()) {
        number = value->get<double>();
    } else if (value->is_string()) {
        const std::string t = trimmed(value->get<std::string>());
        if (t.empty()) return 0;
        char* end = nullptr;
        number = std::strtod(t.c_str(), &end);
        if (end != t.c_str() + t.size()) number = std::numeric_limits<double>::quiet_NaN();
    } else {
        number = std::numeric_limits<double>::quiet_NaN();
    }
    const double whole = std::trunc(number);
    if (!std::isfinite(whole) || whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max()) {
        plat::Log::line("ConfigDataParser: " + value->dump().substr(0, 40) +
                        " is not a whole number in range; read as 0");
        return 0;
    }
    return static_cast<std::int32_t>(whole);
}

}  // namespace qm
