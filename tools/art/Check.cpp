#include "Check.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "NameTable.h"
#include "Registry.h"

namespace art {

namespace fs = std::filesystem;

namespace {

struct Frame {
    std::string name;
    int page = 0;
    int x = 0, y = 0, w = 0, h = 0;
};

struct PageInfo {
    std::string json;
    std::string image;
    int width = 0, height = 0;
    cairo_surface_t* pixels = nullptr;
    std::vector<int> frames;
};

bool isFrameSuffix(const std::string& rest) {
    return rest.size() == size_t(kFrameDigits) &&
           std::all_of(rest.begin(), rest.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool visible(const PageInfo& page, const Frame& f) {
    if (!page.pixels) return true;  // reported elsewhere
    const unsigned char* data = cairo_image_surface_get_data(page.pixels);
    int stride = cairo_image_surface_get_stride(page.pixels);
    for (int y = f.y; y < f.y + f.h; ++y)
        for (int x = f.x; x < f.x + f.w; ++x)
            if (data[y * stride + x * 4 + 3] != 0) return true;  // little-endian ARGB: alpha last
    return false;
}

bool readPages(const std::string& dir, std::vector<PageInfo>& pages, std::vector<Frame>& frames,
               std::vector<std::string>& problems) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        problems.push_back("no asset folder at " + dir);
        return false;
    }
    std::vector<fs::path> jsons;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string n = e.path().filename().string();
        if (n.rfind("atlas", 0) == 0 && e.path().extension() == ".json") jsons.push_back(e.path());
    }
    std::sort(jsons.begin(), jsons.end());
    if (jsons.empty()) {
        problems.push_back("no atlas*.json in " + dir);
        return false;
    }
    for (const fs::path& path : jsons) {
        PageInfo page;
        page.json = path.filename().string();
        nlohmann::json doc;
        try {
            std::ifstream in(path);
            doc = nlohmann::json::parse(in);
            page.image = doc.at("image").get<std::string>();
            page.width = doc.at("width").get<int>();
            page.height = doc.at("height").get<int>();
        } catch (const std::exception& e) {
            problems.push_back(page.json + ": unreadable (" + e.what() + ")");
            continue;
        }
        if (page.width <= 0 || page.height <= 0 || page.width > 2048 || page.height > 2048)
            problems.push_back(page.json + ": page size " + std::to_string(page.width) + "x" +
                               std::to_string(page.height) + " outside 1..2048");
        cairo_surface_t* png = cairo_image_surface_create_from_png((fs::path(dir) / page.image).c_str());
        if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
            problems.push_back(page.json + ": cannot read its image " + page.image);
            cairo_surface_destroy(png);
        } else if (cairo_image_surface_get_width(png) != page.width ||
                   cairo_image_surface_get_height(png) != page.height) {
            problems.push_back(page.json + ": image size differs from the stated size");
            cairo_surface_destroy(png);
        } else {
            cairo_surface_flush(png);
            page.pixels = png;
        }
        int pageIndex = int(pages.size());
        const nlohmann::json* list =
            doc.contains("frames") && doc["frames"].is_object() ? &doc["frames"] : nullptr;
        if (!list) {
            problems.push_back(page.json + ": no frames object");
        } else {
            for (auto it = list->begin(); it != list->end(); ++it) {
                Frame f;
                f.name = it.key();
                f.page = pageIndex;
                try {
                    f.x = it->at("x").get<int>();
                    f.y = it->at("y").get<int>();
                    f.w = it->at("w").get<int>();
                    f.h = it->at("h").get<int>();
                } catch (const std::exception&) {
                    problems.push_back(page.json + ": frame " + f.name + " lacks integer x, y, w, h");
                    continue;
                }
                if (f.w <= 0 || f.h <= 0 || f.x < 0 || f.y < 0 || f.x + f.w > page.width ||
                    f.y + f.h > page.height)
                    problems.push_back(page.json + ": frame " + f.name + " lies outside its page");
                page.frames.push_back(int(frames.size()));
                frames.push_back(f);
            }
        }
        pages.push_back(std::move(page));
    }
    return true;
}

void checkOverlaps(const std::vector<PageInfo>& pages, const std::vector<Frame>& frames,
                   std::vector<std::string>& problems) {
    for (const PageInfo& page : pages) {
        std::vector<int> order = page.frames;
        std::sort(order.begin(), order.end(), [&](int a, int b) { return frames[a].x < frames[b].x; });
        for (size_t i = 0; i < order.size(); ++i) {
            const Frame& a = frames[order[i]];
            for (size_t j = i + 1; j < order.size(); ++j) {
                const Frame& b = frames[order[j]];
                if (b.x >= a.x + a.w + 2) break;  // frames keep at least 2 px apart
                bool apart = b.y >= a.y + a.h + 2 || a.y >= b.y + b.h + 2 || b.x >= a.x + a.w + 2;
                if (!apart)
                    problems.push_back(page.json + ": frames " + a.name + " and " + b.name +
                                       " are closer than 2 px");
            }
        }
    }
}

void checkSize(const RequiredName& r, const Frame& f, std::vector<std::string>& problems) {
    if ((r.exactWidth && f.w != r.exactWidth) || (r.exactHeight && f.h != r.exactHeight))
        problems.push_back(f.name + " is " + std::to_string(f.w) + "x" + std::to_string(f.h) + ", must be " +
                           (r.exactWidth ? std::to_string(r.exactWidth) : "any") + "x" +
                           (r.exactHeight ? std::to_string(r.exactHeight) : "any"));
    if (f.w < r.minWidth || f.h < r.minHeight)
        problems.push_back(f.name + " is too small for its slicing (" + std::to_string(f.w) + "x" +
                           std::to_string(f.h) + ", needs at least " + std::to_string(r.minWidth) + "x" +
                           std::to_string(r.minHeight) + ")");
}

}  // namespace

bool checkAssetFolder(const std::string& dir, std::vector<std::string>& problems, std::string& summary) {
    std::vector<PageInfo> pages;
    std::vector<Frame> frames;
    if (!readPages(dir, pages, frames, problems)) return false;
    checkOverlaps(pages, frames, problems);

    const auto& required = requiredNames();
    std::map<std::string, const RequiredName*> singles, sequences;
    for (const RequiredName& r : required) (r.sequence ? sequences : singles)[r.name] = &r;

    std::map<std::string, int> byName;
    std::map<std::string, std::map<int, int>> sequenceFrames;  // prefix -> index -> frame
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        if (!byName.emplace(f.name, int(i)).second) {
            problems.push_back("frame name " + f.name + " appears twice");
            continue;
        }
        std::vector<std::string> prefixes;
        for (const auto& [prefix, r] : sequences)
            if (f.name.rfind(prefix, 0) == 0) prefixes.push_back(prefix);
        if (prefixes.size() > 1) {
            problems.push_back(f.name + " begins with several sequence prefixes (" + prefixes[0] + ", " +
                               prefixes[1] + ")");
        } else if (prefixes.size() == 1) {
            std::string rest = f.name.substr(prefixes[0].size());
            if (!isFrameSuffix(rest))
                problems.push_back(f.name + " begins with the sequence prefix " + prefixes[0] +
                                   " but is not one of its frames");
            else
                sequenceFrames[prefixes[0]][std::stoi(rest)] = int(i);
        } else if (!singles.count(f.name)) {
            problems.push_back(f.name + " is not a texture name of the game");
        }
    }

    int singlesFound = 0, sequencesFound = 0;
    for (const auto& [name, r] : singles) {
        auto it = byName.find(name);
        if (it == byName.end()) {
            problems.push_back("missing texture " + name);
            continue;
        }
        ++singlesFound;
        const Frame& f = frames[size_t(it->second)];
        checkSize(*r, f, problems);
        if (!visible(pages[size_t(f.page)], f)) problems.push_back(name + " is fully transparent");
    }
    for (const auto& [prefix, r] : sequences) {
        auto it = sequenceFrames.find(prefix);
        if (it == sequenceFrames.end()) {
            problems.push_back("missing frame sequence " + prefix);
            continue;
        }
        ++sequencesFound;
        const auto& indices = it->second;
        int count = int(indices.size());
        if (indices.rbegin()->first != count - 1)
            problems.push_back("sequence " + prefix + " has gaps in its frame numbers");
        if (count < r->minFrames)
            problems.push_back("sequence " + prefix + " has " + std::to_string(count) +
                               " frames, needs at least " + std::to_string(r->minFrames));
        const Frame& first = frames[size_t(indices.begin()->second)];
        for (const auto& [index, fi] : indices) {
            const Frame& f = frames[size_t(fi)];
            checkSize(*r, f, problems);
            if (f.w != first.w || f.h != first.h)
                problems.push_back("frames of " + prefix + " differ in size");
            if (index > 0 && !visible(pages[size_t(f.page)], f))
                problems.push_back(f.name + " is fully transparent");
        }
    }
    auto intro = byName.find(kIntroName);
    if (intro != byName.end() && pages[size_t(frames[size_t(intro->second)].page)].frames.size() != 1)
        problems.push_back(std::string(kIntroName) + " does not have a page of its own");

    summary = std::to_string(pages.size()) + " pages, " + std::to_string(frames.size()) + " frames, " +
              std::to_string(singlesFound) + " textures and " + std::to_string(sequencesFound) +
              " sequences of " + std::to_string(required.size()) + " names";
    for (PageInfo& p : pages)
        if (p.pixels) cairo_surface_destroy(p.pixels);
    return problems.empty();
}

}  // namespace art
