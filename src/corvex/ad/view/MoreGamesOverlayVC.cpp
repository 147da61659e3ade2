#include "corvex/ad/view/MoreGamesOverlayVC.h"

#include "corvex/core/view/StandInStyle.h"

namespace qm {

namespace {

struct Tile {
    std::string name;
    std::uint32_t color;
};

const std::vector<Tile>& tiles() {
    static const std::vector<Tile> t{
        {"Block Drop", 0xd9534f}, {"Star Hop", 0x5bc0de}, {"Word Weave", 0xf0ad4e}, {"Gem Swap", 0x9b59b6}};
    return t;
}

}  // namespace

MoreGamesOverlayVC::MoreGamesOverlayVC(std::function<void()> onClose)
    : StandInSheetVC("More games", "Chartboost stand-in", StandInStyle::PANEL, BAND_COLOR,
                     std::move(onClose)) {
    setName("more games");
    const double w = sheetWidth();
    const double gap = 30, tileW = (w - 3 * gap) / 2, tileH = tileW * 0.8;
    const double top = contentTop() + 40;
    for (std::size_t i = 0; i < tiles().size(); ++i) {
        const double x = gap + (i % 2) * (tileW + gap), y = top + (i / 2) * (tileH + 90);
        addBox(x, y, tileW, tileH, tiles()[i].color);
        addText(tiles()[i].name.substr(0, 1), x, y, tileW, tileH, 120, StandInStyle::WHITE, true);
        addText(tiles()[i].name, x, y + tileH + 8, tileW, 50, 28, StandInStyle::TEXT, true);
    }
    addText("Sample page: a real network lists its own games here.", gap, top + 2 * (tileH + 90) + 10,
            w - 2 * gap, 50, 24, StandInStyle::MUTED);
}

const std::vector<std::string>& MoreGamesOverlayVC::gameNames() const {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (auto& t : tiles()) n.push_back(t.name);
        return n;
    }();
    return names;
}

}  // namespace qm
