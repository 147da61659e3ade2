#include "platform/assets/AtlasFile.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace plat {

namespace {

// Whole, non-negative numbers only; 12.0 passes, 12.5 and "12" do not.
bool readInt(const nlohmann::json& obj, const char* key, int& out) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) return false;
    if (it->is_number_integer()) {
        auto v = it->get<long long>();
        if (v < 0 || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    double d = it->get<double>();
    if (!std::isfinite(d) || d < 0 || d > std::numeric_limits<int>::max() || std::floor(d) != d) return false;
    out = static_cast<int>(d);
    return true;
}

// The page must sit beside its description: no folders, no way out of the asset folder.
bool isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

}  // namespace

bool AtlasFile::parse(const std::string& text, AtlasFile& out, std::string& error,
                      std::vector<std::string>* warnings) {
    out = AtlasFile{};
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    auto image = doc.find("image");
    if (image == doc.end() || !image->is_string()) {
        error = "no \"image\"";
        return false;
    }
    out.image = image->get<std::string>();
    if (!isPlainFileName(out.image)) {
        error = "\"image\" must be a file name beside the description: " + out.image;
        return false;
    }
    if (doc.contains("width") && !readInt(doc, "width", out.width)) {
        error = "bad \"width\"";
        return false;
    }
    if (doc.contains("height") && !readInt(doc, "height", out.height)) {
        error = "bad \"height\"";
        return false;
    }
    if (auto group = doc.find("group"); group != doc.end()) {
        if (!group->is_string()) {
            error = "bad \"group\"";
            return false;
        }
        out.group = group->get<std::string>();
    }
    auto frames = doc.find("frames");
    if (frames == doc.end() || !frames->is_object()) {
        error = "no \"frames\" object";
        return false;
    }
    for (auto it = frames->begin(); it != frames->end(); ++it) {
        AtlasFrame f;
        f.name = it.key();
        const auto& r = it.value();
        bool good = !f.name.empty() && r.is_object() && readInt(r, "x", f.x) && readInt(r, "y", f.y) &&
                    readInt(r, "w", f.w) && readInt(r, "h", f.h) && f.w > 0 && f.h > 0;
        if (good && out.width > 0 && out.height > 0)
            good = static_cast<long long>(f.x) + f.w <= out.width &&
                   static_cast<long long>(f.y) + f.h <= out.height;
        if (!good) {
            if (warnings) warnings->push_back("bad frame \"" + f.name + "\"");
            continue;
        }
        out.frames.push_back(std::move(f));
    }
    return true;
}

}  // namespace plat
