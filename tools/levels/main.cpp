// The level tool: makes the worlds, levels and world map path of "worldDatas.json" from a seed,
// and checks a level file (the shipped one, or one edited by hand) against the game's rules.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "LevelChecker.h"
#include "LevelFile.h"
#include "LevelGenerator.h"
#include "MapLayout.h"
#include "Profile.h"
#include "Rules.h"

namespace {

constexpr std::uint64_t kDefaultSeed = 12;

void usage() {
    std::cerr << "usage: qm_levels_tool --generate --out FILE [--seed N] [--levels N]\n"
                 "       qm_levels_tool --check FILE [--quiet]\n"
                 "       qm_levels_tool --show FILE\n"
                 "       qm_levels_tool --map [--levels N]\n";
}

bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

int check(const std::string& path, bool quiet) {
    std::string text;
    if (!readText(path, text)) {
        std::cerr << path << ": cannot be read\n";
        return 2;
    }
    const levels::CheckReport report = levels::checkLevelFile(text);
    if (!quiet)
        for (const std::string& line : report.figures) std::cout << line << "\n";
    for (const std::string& line : report.problems) std::cerr << path << ": " << line << "\n";
    if (!report.ok()) {
        std::cerr << path << ": " << report.problems.size() << " problem(s)\n";
        return 1;
    }
    if (!quiet) std::cout << path << ": every rule holds\n";
    return 0;
}

int generate(const std::string& out, std::uint64_t seed, int levelsPerWorld) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<qm::WorldDataVO>> worlds;
    for (int w = 0; w < levels::rules::WORLDS; ++w) {
        auto world = std::make_shared<qm::WorldDataVO>();
        world->id = static_cast<std::uint32_t>(w);
        world->name = levels::worldNames()[static_cast<std::size_t>(w)];
        for (int l = 0; l < levelsPerWorld; ++l) {
            const levels::Profile profile = levels::profileFor(w, l, levelsPerWorld);
            const std::uint64_t levelSeed = seed * 1000003u + static_cast<std::uint64_t>(w * 1000 + l);
            levels::GeneratedLevel made = levels::generateLevel(profile, levelSeed);
            if (!made.level) {
                std::cerr << "world " << w << " level " << l << ": no board met the profile after "
                          << made.attempts << " attempts\n";
                return 1;
            }
            const auto& m = made.metrics;
            std::cout << "world " << w << " level " << l << ": way of " << m.finishStep << ", " << m.taps
                      << " taps";
            if (m.coins)
                std::cout << " (with the coin " << m.coinFinishStep << ", " << m.coinTaps << " taps)";
            std::cout << ", first turn at step " << m.firstTurnStep << ", " << made.level->totalTime << " s, "
                      << made.attempts << " attempt(s)\n";
            world->levels.push_back(made.level);
        }
        worlds.push_back(world);
    }
    std::string error;
    const auto path = levels::layoutMap(std::vector<int>(levels::rules::WORLDS, levelsPerWorld), error);
    if (path.empty()) {
        std::cerr << "map: " << error << "\n";
        return 1;
    }
    const std::string text = levels::writeLevelFile(1, worlds, path);
    std::ofstream file(out, std::ios::binary);
    if (!(file << text)) {
        std::cerr << out << ": cannot be written\n";
        return 2;
    }
    file.close();
    std::cout << "wrote " << out << " in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() << " s\n";
    return check(out, false);
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode, file, out;
    std::uint64_t seed = kDefaultSeed;
    int levelsPerWorld = 20;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--generate" || a == "--map") {
            mode = a;
        } else if (a == "--check" || a == "--show") {
            mode = a;
            file = value();
        } else if (a == "--out") {
            out = value();
        } else if (a == "--seed") {
            seed = std::strtoull(value().c_str(), nullptr, 10);
        } else if (a == "--levels") {
            levelsPerWorld = std::atoi(value().c_str());
        } else if (a == "--quiet") {
            quiet = true;
        } else {
            usage();
            return 2;
        }
    }
    if (mode == "--generate" && !out.empty() && levelsPerWorld > 0)
        return generate(out, seed, levelsPerWorld);
    if (mode == "--check" && !file.empty()) return check(file, quiet);
    if (mode == "--show" && !file.empty()) {
        std::string text;
        if (!readText(file, text)) {
            std::cerr << file << ": cannot be read\n";
            return 2;
        }
        std::cout << levels::describeLevels(text);
        return 0;
    }
    if (mode == "--map") {
        std::string error;
        const auto path = levels::layoutMap(std::vector<int>(levels::rules::WORLDS, levelsPerWorld), error);
        if (path.empty()) {
            std::cerr << "map: " << error << "\n";
            return 1;
        }
        std::cout << levels::drawMap(path);
        return 0;
    }
    usage();
    return 2;
}
