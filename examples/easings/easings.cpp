// Easings: each of the engine's easings drives a marker along a track. A loop restarts the
// tweens every period, alternating direction; labels sit on their tracks through anchors;
// the title uses styled spans and the footer wraps and centres a paragraph.
#include "examples/easings/easings.h"

#include <cmath>
#include <memory>
#include <string>

namespace mogu::examples {

namespace {

const Color kInk(230, 234, 242);
const Color kDim(115, 125, 145);
const Color kTrack(44, 50, 66);
const Color kAccent(255, 200, 90);

constexpr int kPerColumn = 16;
constexpr double kTop = 84, kRow = 28, kColumn = 300;

GameObjPtr addText(Engine& k, const std::string& s, TextCompOptions o, Vec2 at, Anchor a,
                   Color c = kInk) {
    return k.add({k.text(s, std::move(o)), pos(at), anchor(std::move(a)), color(c)});
}

} // namespace

EngineOptions easingsOptions() {
    EngineOptions o;
    o.width = 600;
    o.height = 600;
    o.background = Color(16, 18, 26);
    return o;
}

void runEasings(Engine& k) {
    // Title: spans colour the easing words and make one word ripple over time.
    TextCompOptions title;
    title.size = 24;
    title.styles["hl"] = [](int, const std::string&) { return CharTransform{.color = kAccent}; };
    title.styles["wave"] = [&k](int i, const std::string&) {
        return CharTransform{.pos = Vec2(0, std::sin(k.time() * 6 + i * 0.7) * 3),
                             .color = Color(120, 200, 255)};
    };
    addText(k, "[hl]Easings[/hl]: how each tween [wave]moves[/wave]", title, {300, 20}, "top");

    TextCompOptions small;
    small.size = 12;
    auto cycle = addText(k, "", small, {584, 56}, "right", kDim);

    struct Marker {
        GameObjPtr obj;
        Easing ease;
        double x0;
    };
    auto markers = std::make_shared<std::vector<Marker>>();
    const auto& all = easings::all();
    for (size_t i = 0; i < all.size(); ++i) {
        const double col = double(i / kPerColumn) * kColumn;
        const double y = kTop + double(i % kPerColumn) * kRow;
        const double x0 = col + kEasingsTrackStart;
        // The name ends just left of its track: anchored by its right edge.
        addText(k, all[i].first, small, {x0 - 10, y}, "right", kDim);
        k.add({rect(kEasingsTrackLen, 2), pos(x0, y), anchor("left"), color(kTrack)});
        auto m = k.add({rect(12, 12, {.radius = 6}), pos(x0, y), anchor("center"),
                        color(lerp(Color(90, 200, 255), kAccent, double(i) / all.size())), "marker",
                        all[i].first});
        markers->push_back({m, all[i].second, x0});
    }

    // Every period, one tween per marker, alternating direction.
    auto count = std::make_shared<int>(0);
    auto run = [&k, markers, count, cycle] {
        const bool back = *count % 2 == 1;
        ++*count;
        cycle->set("text", "cycle " + std::to_string(*count));
        for (const Marker& m : *markers) {
            GameObj* o = m.obj.get();
            const double a = back ? m.x0 + kEasingsTrackLen : m.x0;
            const double b = back ? m.x0 : m.x0 + kEasingsTrackLen;
            const double y = o->memberOr<Vec2>("pos", {}).y;
            k.tween<double>(
                a, b, kEasingsRun, [o, y](const double& x) { o->set("pos", Vec2(x, y)); }, m.ease);
        }
    };
    // The loop's first call comes at once, then one every period.
    k.loop(kEasingsPeriod, run);

    // A paragraph wrapped to a width and centred under the tracks.
    TextCompOptions para;
    para.size = 13;
    para.width = 560;
    para.align = "center";
    para.lineSpacing = 4;
    addText(k,
            "Each marker is a tween from one end of its track to the other, restarted by a "
            "loop every 2.2 seconds. Back and elastic curves overshoot and still land on the end.",
            para, {300, 548}, "top", kDim);
}

} // namespace mogu::examples
