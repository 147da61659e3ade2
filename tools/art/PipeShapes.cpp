#include "PipeShapes.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace art::pipe {

namespace {

constexpr Color kWaterDeep = rgb(0x1565C0);
constexpr Color kWater = rgb(0x1E88E5);
constexpr Color kWaterLight = rgb(0x5EC2FF);

void addPolyline(cairo_t* cr, const Polyline& p) {
    if (p.empty()) return;
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].x, p[i].y);
}

void strokeTubes(cairo_t* cr, const std::vector<const Tube*>& tubes, double width, Color c) {
    if (tubes.empty()) return;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width);
    setColor(cr, c);
    for (const Tube* t : tubes) {
        addPolyline(cr, t->path);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void fillChambers(cairo_t* cr, const std::vector<const Chamber*>& chambers, double grow, Color c) {
    if (chambers.empty()) return;
    cairo_save(cr);
    cairo_new_path(cr);
    for (const Chamber* ch : chambers) circle(cr, ch->c.x, ch->c.y, ch->r + grow);
    setColor(cr, c);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Bolt heads around a ring.
void bolts(cairo_t* cr, Point c, double r, int count, double start, double size, const Palette& p) {
    for (int i = 0; i < count; ++i) {
        double a = start + i * 2 * M_PI / count;
        double x = c.x + r * std::cos(a), y = c.y + r * std::sin(a);
        cairo_new_path(cr);
        circle(cr, x, y, size);
        fillPattern(cr, radial(x - size * 0.3, y - size * 0.3, 0, size * 1.3,
                               {{0, p.flangeLight}, {1, p.flangeShade}}));
        strokeKeep(cr, p.line, 1.5);
        cairo_new_path(cr);
    }
}

void chamberBody(cairo_t* cr, const Chamber& ch, const Palette& p) {
    Color rim = p.rim, light = p.rimLight, shade = p.rimShade;
    if (ch.kind == ChamberKind::Hub || ch.kind == ChamberKind::Cap) {
        rim = p.body;
        light = p.light;
        shade = p.shade;
    } else if (ch.kind == ChamberKind::Basin) {
        rim = p.basin;
        light = p.basinLight;
        shade = p.basinShade;
    } else if (ch.kind == ChamberKind::Goal) {
        rim = p.flange;
        light = p.flangeLight;
        shade = p.flangeShade;
    }
    cairo_save(cr);
    cairo_new_path(cr);
    circle(cr, ch.c.x, ch.c.y, ch.r);
    fillPattern(cr, radial(ch.c.x - ch.r * 0.35, ch.c.y - ch.r * 0.4, ch.r * 0.1, ch.r * 1.25,
                           {{0, light}, {0.55, rim}, {1, shade}}));
    cairo_new_path(cr);
    cairo_restore(cr);
}

void chamberDetails(cairo_t* cr, const Chamber& ch, const Palette& p) {
    switch (ch.kind) {
        case ChamberKind::Hub:
            bolts(cr, ch.c, (ch.r + ch.inner) / 2 + 1, 4, M_PI / 4, 3.2, p);
            break;
        case ChamberKind::Tank:
            bolts(cr, ch.c, (ch.r + ch.inner) / 2, 8, M_PI / 8, 2.8, p);
            break;
        case ChamberKind::Basin:
            bolts(cr, ch.c, (ch.r + ch.inner) / 2, 6, -M_PI / 2, 2.6, p);
            break;
        case ChamberKind::Goal: {
            // A ring of lights around the goal and a star waiting for the water.
            double rr = (ch.r + ch.inner) / 2;
            for (int i = 0; i < 12; ++i) {
                double a = i * M_PI / 6;
                cairo_new_path(cr);
                circle(cr, ch.c.x + rr * std::cos(a), ch.c.y + rr * std::sin(a), 2.6);
                setColor(cr, i % 2 ? p.rimLight : withAlpha(kWhite, 0.95));
                cairo_fill(cr);
            }
            cairo_new_path(cr);
            starPath(cr, ch.c.x, ch.c.y, ch.inner * 0.62, ch.inner * 0.28, 5);
            setColor(cr, withAlpha(p.flangeLight, 0.9));
            cairo_fill_preserve(cr);
            strokeKeep(cr, withAlpha(p.line, 0.6), 1.5);
            cairo_new_path(cr);
            break;
        }
        case ChamberKind::Node:
            bolts(cr, ch.c, (ch.r + ch.inner) / 2, 10, -M_PI / 2, 2.4, p);
            break;
        case ChamberKind::Cap: {
            // A screwed stopper: outline, dome and a slot.
            cairo_new_path(cr);
            circle(cr, ch.c.x, ch.c.y, ch.r + kLine / 2);
            strokeKeep(cr, p.line, kLine);
            cairo_new_path(cr);
            chamberBody(cr, ch, p);
            cairo_new_path(cr);
            circle(cr, ch.c.x, ch.c.y, ch.r * 0.62);
            fillPattern(
                cr, radial(ch.c.x - 4, ch.c.y - 5, 1, ch.r * 0.7, {{0, p.flangeLight}, {1, p.flangeShade}}));
            strokeKeep(cr, p.line, 2.5);
            cairo_new_path(cr);
            cairo_move_to(cr, ch.c.x - ch.r * 0.35, ch.c.y + ch.r * 0.35);
            cairo_line_to(cr, ch.c.x + ch.r * 0.35, ch.c.y - ch.r * 0.35);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            setColor(cr, p.line);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            break;
        }
    }
}

void flange(cairo_t* cr, const Flange& f, const Palette& p) {
    const double thick = 12, across = kBody + 16;
    cairo_save(cr);
    cairo_translate(cr, kMid, kMid);
    double angle = f.side == Side::Right  ? 0
                   : f.side == Side::Down ? M_PI / 2
                   : f.side == Side::Left ? M_PI
                                          : -M_PI / 2;
    cairo_rotate(cr, angle);
    // In this frame the open edge is at x = +60 and the tube runs along x.
    cairo_new_path(cr);
    roundRect(cr, kMid - thick, -across / 2, thick + 8, across, 4);
    fillPattern(cr, linear(0, -across / 2, 0, across / 2,
                           {{0, p.flangeLight}, {0.45, p.flange}, {1, p.flangeShade}}));
    strokeKeep(cr, p.line, 3);
    cairo_new_path(cr);
    for (double y : {-across / 2 + 6.5, across / 2 - 6.5}) {
        circle(cr, kMid - thick / 2, y, 2.4);
        setColor(cr, p.flangeShade);
        cairo_fill_preserve(cr);
        strokeKeep(cr, withAlpha(p.line, 0.7), 1);
        cairo_new_path(cr);
    }
    cairo_restore(cr);
}

cairo_surface_t* channelMask(const Piece& piece, int channel) {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, int(kTile), int(kTile));
    cairo_t* cr = cairo_create(mask);
    int layer = 0;
    std::vector<const Tube*> own;
    std::vector<const Chamber*> ownChambers;
    for (const Tube& t : piece.tubes)
        if (t.channel == channel) own.push_back(&t), layer = t.layer;
    for (const Chamber& c : piece.chambers)
        if (c.channel == channel && c.inner > 0) ownChambers.push_back(&c), layer = c.layer;
    strokeTubes(cr, own, kChannel, kWhite);
    for (const Chamber* c : ownChambers) {
        circle(cr, c->c.x, c->c.y, c->inner);
        setColor(cr, kWhite);
        cairo_fill(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    std::vector<const Tube*> over;
    std::vector<const Chamber*> overChambers;
    for (const Tube& t : piece.tubes)
        if (t.layer > layer) over.push_back(&t);
    for (const Chamber& c : piece.chambers)
        if (c.layer > layer || c.inner == 0) overChambers.push_back(&c);
    strokeTubes(cr, over, kBody + 2 * kLine, kWhite);
    fillChambers(cr, overChambers, kLine, kWhite);
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    return mask;
}

double polylineLength(const Polyline& p) {
    double len = 0;
    for (size_t i = 1; i < p.size(); ++i) len += std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
    return len;
}

Polyline partial(const Polyline& p, double share) {
    Polyline out;
    if (p.empty() || share <= 0) return out;
    double want = polylineLength(p) * std::min(1.0, share), done = 0;
    out.push_back(p[0]);
    for (size_t i = 1; i < p.size(); ++i) {
        double seg = std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
        if (done + seg >= want) {
            double t = seg > 0 ? (want - done) / seg : 0;
            out.push_back({p[i - 1].x + (p[i].x - p[i - 1].x) * t, p[i - 1].y + (p[i].y - p[i - 1].y) * t});
            return out;
        }
        done += seg;
        out.push_back(p[i]);
    }
    return out;
}

double share(double progress, double t0, double t1) {
    if (t1 <= t0) return progress >= t1 ? 1 : 0;
    return std::clamp((progress - t0) / (t1 - t0), 0.0, 1.0);
}

void waterStroke(cairo_t* cr, const Polyline& p, int frame) {
    if (p.size() < 2) return;
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    addPolyline(cr, p);
    strokeKeep(cr, kWaterDeep, kChannel + 10);
    strokeKeep(cr, kWater, kChannel - 6);
    strokeKeep(cr, kWaterLight, kChannel * 0.3);
    cairo_new_path(cr);
    // Sparkles that run with the water.
    addPolyline(cr, p);
    double dash[] = {5, 12};
    cairo_set_dash(cr, dash, 2, -frame * 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, withAlpha(kWhite, 0.75));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

Point edge(Side s) {
    switch (s) {
        case Side::Left:
            return {0, kMid};
        case Side::Right:
            return {kTile, kMid};
        case Side::Up:
            return {kMid, 0};
        case Side::Down:
            return {kMid, kTile};
    }
    return {kMid, kMid};
}

Polyline line(Point a, Point b) {
    return {a, b};
}

Polyline arc(Point c, double r, double a0, double a1) {
    Polyline p;
    int steps = std::max(2, int(std::abs(a1 - a0) / (M_PI / 60)));
    for (int i = 0; i <= steps; ++i) {
        double a = a0 + (a1 - a0) * i / steps;
        p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return p;
}

Polyline reversed(Polyline p) {
    std::reverse(p.begin(), p.end());
    return p;
}

const Palette& normalPalette() {
    static const Palette p{.line = kInk,
                           .body = rgb(0xB7C6D3),
                           .light = rgb(0xF4F8FB),
                           .shade = rgb(0x7C90A3),
                           .groove = rgb(0x4A6282),
                           .grooveShade = rgb(0x1A2638),
                           .flange = rgb(0xFFC23D),
                           .flangeLight = rgb(0xFFE8A3),
                           .flangeShade = rgb(0xCF8A16),
                           .rim = rgb(0x4FC3C9),
                           .rimLight = rgb(0xB6F1F1),
                           .rimShade = rgb(0x23858F),
                           .basin = rgb(0xE0864A),
                           .basinLight = rgb(0xFFC9A0),
                           .basinShade = rgb(0x9A4A1C),
                           .plate = true};
    return p;
}

const Palette& redPalette() {
    static const Palette p{.line = rgb(0x4A0D0D),
                           .body = rgb(0xFF6A5C),
                           .light = rgb(0xFFC4BC),
                           .shade = rgb(0xC52A22),
                           .groove = rgb(0x6B1717),
                           .grooveShade = rgb(0x3A0808),
                           .flange = rgb(0xFF4E2E),
                           .flangeLight = rgb(0xFFB199),
                           .flangeShade = rgb(0xB3261A),
                           .rim = rgb(0xFF5A4E),
                           .rimLight = rgb(0xFFC0B8),
                           .rimShade = rgb(0xB02018),
                           .basin = rgb(0xFF5A4E),
                           .basinLight = rgb(0xFFC0B8),
                           .basinShade = rgb(0xB02018)};
    return p;
}

// Nearly white everywhere: the game multiplies pure red into it for the rush-mode replay.
const Palette& glowPalette() {
    static const Palette p{.line = rgb(0xB8B8B8),
                           .body = rgb(0xFFFFFF),
                           .light = rgb(0xFFFFFF),
                           .shade = rgb(0xE2E2E2),
                           .groove = rgb(0xEDEDED),
                           .grooveShade = rgb(0xD0D0D0),
                           .flange = rgb(0xF6F6F6),
                           .flangeLight = rgb(0xFFFFFF),
                           .flangeShade = rgb(0xD6D6D6),
                           .rim = rgb(0xF6F6F6),
                           .rimLight = rgb(0xFFFFFF),
                           .rimShade = rgb(0xD6D6D6),
                           .basin = rgb(0xF6F6F6),
                           .basinLight = rgb(0xFFFFFF),
                           .basinShade = rgb(0xD6D6D6),
                           .halo = 0.55};
    return p;
}

void drawPiece(cairo_t* cr, const Piece& piece, const Palette& p, unsigned channels) {
    auto selected = [&](int channel) { return (channels >> channel) & 1u; };
    if (p.plate) {
        cairo_new_path(cr);
        roundRect(cr, 4, 4, kTile - 8, kTile - 8, 18);
        setColor(cr, withAlpha(kWhite, 0.16));
        cairo_fill_preserve(cr);
        strokeKeep(cr, withAlpha(kWhite, 0.32), 2);
        cairo_new_path(cr);
    }
    std::set<int> layers;
    for (const Tube& t : piece.tubes) layers.insert(t.layer);
    for (const Chamber& c : piece.chambers) layers.insert(c.layer);
    for (int layer : layers) {
        std::vector<const Tube*> tubes;
        std::vector<const Chamber*> chambers, caps;
        for (const Tube& t : piece.tubes)
            if (t.layer == layer && selected(t.channel)) tubes.push_back(&t);
        for (const Chamber& c : piece.chambers)
            if (c.layer == layer && selected(c.channel)) (c.inner > 0 ? chambers : caps).push_back(&c);
        if (tubes.empty() && chambers.empty() && caps.empty()) continue;

        cairo_push_group(cr);
        const double outer = kBody + 2 * kLine;
        if (p.halo > 0) {
            strokeTubes(cr, tubes, outer + 14, withAlpha(kWhite, p.halo * 0.5));
            strokeTubes(cr, tubes, outer + 7, withAlpha(kWhite, p.halo));
            fillChambers(cr, chambers, kLine + 7, withAlpha(kWhite, p.halo));
            fillChambers(cr, caps, kLine + 7, withAlpha(kWhite, p.halo));
        }
        // Shadow on whatever lies below.
        cairo_save(cr);
        cairo_translate(cr, 2, 4);
        strokeTubes(cr, tubes, outer, Color{0.02, 0.05, 0.12, p.plate ? 0.28 : 0.18});
        fillChambers(cr, chambers, kLine, Color{0.02, 0.05, 0.12, p.plate ? 0.28 : 0.18});
        fillChambers(cr, caps, kLine, Color{0.02, 0.05, 0.12, p.plate ? 0.28 : 0.18});
        cairo_restore(cr);
        strokeTubes(cr, tubes, outer, p.line);
        fillChambers(cr, chambers, kLine, p.line);
        strokeTubes(cr, tubes, kBody, p.body);
        // Light from the top left: a bright stripe and a dark one, kept inside the tube.
        cairo_push_group(cr);
        cairo_save(cr);
        cairo_translate(cr, -9, -9);
        strokeTubes(cr, tubes, 11, withAlpha(p.light, 0.9));
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, 10, 10);
        strokeTubes(cr, tubes, 13, withAlpha(p.shade, 0.85));
        cairo_restore(cr);
        cairo_pattern_t* stripes = cairo_pop_group(cr);
        cairo_surface_t* bodyMask = cairo_image_surface_create(CAIRO_FORMAT_A8, int(kTile), int(kTile));
        {
            cairo_t* m = cairo_create(bodyMask);
            strokeTubes(m, tubes, kBody, kWhite);
            cairo_destroy(m);
        }
        cairo_set_source(cr, stripes);
        cairo_mask_surface(cr, bodyMask, 0, 0);
        cairo_pattern_destroy(stripes);
        cairo_surface_destroy(bodyMask);

        for (const Chamber* c : chambers) chamberBody(cr, *c, p);
        for (const Flange& f : piece.flanges)
            if (f.layer == layer && selected(f.channel)) flange(cr, f, p);
        // The hollow groove: dark at its walls, lighter along its middle.
        const double widths[3] = {kChannel, kChannel * 0.62, kChannel * 0.25};
        // Tubes first, then the chambers' hollows over the tube ends inside them.
        for (int pass = 0; pass < 3; ++pass)
            strokeTubes(cr, tubes, widths[pass], mix(p.grooveShade, p.groove, pass / 2.0));
        for (int pass = 0; pass < 3; ++pass) {
            cairo_new_path(cr);
            for (const Chamber* ch : chambers)
                circle(cr, ch->c.x, ch->c.y, ch->inner - pass * ch->inner * 0.22);
            setColor(cr, mix(p.grooveShade, p.groove, pass / 2.0));
            cairo_fill(cr);
        }
        for (const Chamber* c : chambers) {
            if (c->kind != ChamberKind::Hub) {
                cairo_new_path(cr);
                circle(cr, c->c.x, c->c.y, c->inner);
                strokeKeep(cr, withAlpha(p.line, 0.8), 2);
                cairo_new_path(cr);
            }
            chamberDetails(cr, *c, p);
        }
        for (const Chamber* c : caps) chamberDetails(cr, *c, p);

        // Channels that pass over this layer but are not drawn leave a gap.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        std::vector<const Tube*> over;
        std::vector<const Chamber*> overChambers;
        for (const Tube& t : piece.tubes)
            if (t.layer > layer && !selected(t.channel)) over.push_back(&t);
        for (const Chamber& c : piece.chambers)
            if (c.layer > layer && !selected(c.channel)) overChambers.push_back(&c);
        strokeTubes(cr, over, outer, kWhite);
        fillChambers(cr, overChambers, kLine, kWhite);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    }
}

void fillWaterDisc(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_new_path(cr);
    circle(cr, cx, cy, r);
    // Deep enough that a white level number stays readable on it.
    fillPattern(cr, radial(cx - r * 0.3, cy - r * 0.35, r * 0.05, r * 1.1,
                           {{0, rgb(0x4FB3F6)}, {0.35, kWater}, {1, kWaterDeep}}));
    cairo_new_path(cr);
    cairo_restore(cr);
}

void drawWater(cairo_t* cr, const Piece& piece, const Flow& flow, double progress, int frame) {
    if (progress <= 0) return;
    std::set<int> channels;
    for (const Branch& b : flow.branches) channels.insert(b.channel);
    for (const Pool& p : flow.pools) channels.insert(p.channel);
    for (int channel : channels) {
        cairo_push_group(cr);
        for (const Pool& pool : flow.pools) {
            if (pool.channel != channel) continue;
            double s = share(progress, pool.t0, pool.t1);
            if (s <= 0) continue;
            double reach = (2 * pool.r + kChannel) * s;
            cairo_save(cr);
            cairo_new_path(cr);
            circle(cr, pool.c.x, pool.c.y, pool.r + 1);
            cairo_clip(cr);
            cairo_new_path(cr);
            circle(cr, pool.from.x, pool.from.y, reach);
            setColor(cr, kWaterDeep);
            cairo_fill(cr);
            cairo_new_path(cr);
            circle(cr, pool.from.x, pool.from.y, std::max(0.0, reach - 4));
            cairo_clip(cr);
            fillWaterDisc(cr, pool.c.x, pool.c.y, pool.r - 2);
            // Ripples turning with the frames.
            cairo_new_path(cr);
            for (int k = 0; k < 2; ++k) {
                double rr = pool.r * (0.45 + 0.3 * k);
                double a = frame * 0.12 + k * 2.1;
                cairo_new_sub_path(cr);
                cairo_arc(cr, pool.c.x, pool.c.y, rr, a, a + 0.9);
            }
            setColor(cr, withAlpha(kWhite, 0.55));
            cairo_set_line_width(cr, 2.5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        for (const Branch& b : flow.branches) {
            if (b.channel != channel) continue;
            waterStroke(cr, partial(b.path, share(progress, b.t0, b.t1)), frame);
        }
        cairo_pattern_t* water = cairo_pop_group(cr);
        cairo_surface_t* mask = channelMask(piece, channel);
        cairo_set_source(cr, water);
        cairo_mask_surface(cr, mask, 0, 0);
        cairo_pattern_destroy(water);
        cairo_surface_destroy(mask);
    }
}

}  // namespace art::pipe
