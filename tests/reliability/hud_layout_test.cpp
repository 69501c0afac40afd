// Every screen of the shipped content, laid out at the window sizes players
// use (4:3, 720p, 1080p and a tall phone): no two controls a finger can
// press overlap, every control lies wholly on screen, every text is drawn
// large enough to read and stays inside the card or button it is on, and the
// pause and result screens keep their title and buttons clear of where the
// ads show.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/input/pointer_handler.h"
#include "engine/render/font.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "platform/ads_sdk/ad_types.h"
#include "tests/reliability/game_run.h"

namespace {

using engine::GuiRect;
using engine::SceneObject;

struct ScreenSize {
    int w, h;
    // The smallest text, in screen pixels, that reads at a glance there. A
    // 4:3 window shows the whole 1280-unit landscape layout in 800 pixels.
    float min_text_px;
};
const ScreenSize kSizes[] = {{800, 600, 11}, {1280, 720, 14}, {1920, 1080, 14}, {720, 1280, 14}};

struct Control {
    std::string path;
    GuiRect r;
};

bool overlap(const GuiRect& a, const GuiRect& b, float slack = 0.5f) {
    return a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h && b.y + slack < a.y + a.h;
}
bool same(const GuiRect& a, const GuiRect& b) {
    return std::abs(a.x - b.x) < 1 && std::abs(a.y - b.y) < 1 && std::abs(a.w - b.w) < 1 && std::abs(a.h - b.h) < 1;
}
std::string str(const GuiRect& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
    return s.str();
}

bool is_handler(const SceneObject& o) {
    for (auto& c : o.components())
        if (!c->destroyed() && c->enabled() && dynamic_cast<const engine::input::PointerHandler*>(c.get())) return true;
    return false;
}
bool is_hit_target(const SceneObject& o) {
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<const engine::ui::Graphic*>(c.get()))
            if (!g->destroyed() && g->enabled() && g->raycast_target) return true;
    return false;
}
bool under(const SceneObject& o, const SceneObject* root) {
    for (const SceneObject* p = &o; p; p = p->transform().parent_object())
        if (p == root) return true;
    return false;
}

// What a finger can press, as the UI's hit-test sees it: each press lands on
// a hit target and goes to the first handler at or above it, so a handler's
// area is the union of the targets that lead to it. Only controls under
// `root` (all when null) count; the ad overlay is the service's, not ours.
std::vector<Control> controls(engine::Engine& e, const SceneObject* root) {
    auto* ui = e.module<engine::ui::UiModule>();
    ui->layout_now();
    std::map<SceneObject*, GuiRect> area;
    std::vector<SceneObject*> order;
    for (const auto& el : ui->elements()) {
        SceneObject* o = el.object;
        if (!o || !o->active_in_hierarchy() || !is_hit_target(*o)) continue;
        if (root && !under(*o, root)) continue;
        SceneObject* h = o;
        while (h && !is_handler(*h)) h = h->transform().parent_object();
        if (!h || h->name() == "AdsOverlay" || h->path().rfind("AdsOverlay", 0) == 0) continue;
        auto it = area.find(h);
        if (it == area.end()) {
            area[h] = el.screen;
            order.push_back(h);
        } else {
            GuiRect& u = it->second;
            float x0 = std::min(u.x, el.screen.x), y0 = std::min(u.y, el.screen.y);
            float x1 = std::max(u.x + u.w, el.screen.x + el.screen.w),
                  y1 = std::max(u.y + u.h, el.screen.y + el.screen.h);
            u = {x0, y0, x1 - x0, y1 - y0};
        }
    }
    std::vector<Control> out;
    for (auto* h : order) out.push_back({h->path(), area[h]});
    return out;
}

// A lock overlay lies exactly over the button it locks: that cover is meant.
void expect_tidy(const std::vector<Control>& cs, const ScreenSize& s, const std::string& state) {
    for (std::size_t i = 0; i < cs.size(); ++i) {
        const GuiRect& r = cs[i].r;
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= s.w + 0.5f && r.y + r.h <= s.h + 0.5f)
            << state << ": " << cs[i].path << " " << str(r) << " is not wholly on screen";
        for (std::size_t j = i + 1; j < cs.size(); ++j)
            if (overlap(r, cs[j].r) && !same(r, cs[j].r))
                ADD_FAILURE() << state << ": " << cs[i].path << " " << str(r) << " overlaps " << cs[j].path << " "
                              << str(cs[j].r);
    }
}

// What the renderer would draw of a text: the box around its glyphs, laid
// out as the UI pass lays them (wrapped at words, aligned in its rect).
class GlyphBoxes {
public:
    std::optional<GuiRect> box(const engine::ui::Text& t, const GuiRect& r, float px) {
        const engine::render::GlyphAtlas* atlas = atlas_for(t.font);
        if (!atlas) return std::nullopt;
        engine::render::TextStyle st;
        st.size = px;
        const int a = static_cast<int>(t.alignment);
        st.h = a % 3 == 0   ? engine::render::HAlign::Left
               : a % 3 == 1 ? engine::render::HAlign::Center
                            : engine::render::HAlign::Right;
        st.v = a / 3 == 0   ? engine::render::VAlign::Top
               : a / 3 == 1 ? engine::render::VAlign::Middle
                            : engine::render::VAlign::Bottom;
        const auto glyphs = engine::render::layout_text(*atlas, t.text, st, {r.x, r.y, r.w, r.h});
        if (glyphs.empty()) return std::nullopt;
        glm::vec2 lo = glyphs[0].p0, hi = glyphs[0].p1;
        for (const auto& g : glyphs) {
            lo = glm::min(lo, g.p0);
            hi = glm::max(hi, g.p1);
        }
        return GuiRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

private:
    // Layout scales with the size asked for, so one bake per font serves all.
    const engine::render::GlyphAtlas* atlas_for(const std::string& font) {
        auto it = atlases_.find(font);
        if (it != atlases_.end()) return it->second ? &*it->second : nullptr;
        std::optional<engine::render::GlyphAtlas> atlas;
        if (auto f = engine::render::FontFile::load(reliability::content_dir() / "fonts" / (font + ".ttf"), nullptr))
            atlas = f->bake(48);
        EXPECT_TRUE(atlas) << "font " << font << " does not load";
        return atlases_.emplace(font, std::move(atlas)).first->second ? &*atlases_[font] : nullptr;
    }
    std::map<std::string, std::optional<engine::render::GlyphAtlas>> atlases_;
};

bool inside(const GuiRect& in, const GuiRect& out, float slack = 1.0f) {
    return in.x >= out.x - slack && in.y >= out.y - slack && in.x + in.w <= out.x + out.w + slack &&
           in.y + in.h <= out.y + out.h + slack;
}
glm::vec2 centre(const GuiRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
bool holds(const GuiRect& r, glm::vec2 p) { return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h; }

const engine::ui::RectTransform* live_rect(const SceneObject& o) {
    if (!o.active_in_hierarchy()) return nullptr;
    auto* rt = o.get_component<engine::ui::RectTransform>();
    return rt && rt->laid_out() ? rt : nullptr;
}

// What a text is drawn on: the button or card that is its parent when it
// sits on it, else a "Card" beside it or beside one of its ancestors (a
// screen's rows lie over the card, not in it), else the screen.
GuiRect backing(const SceneObject& o, const GuiRect& own, const ScreenSize& s, std::string& what) {
    const glm::vec2 c = centre(own);
    if (const SceneObject* p = o.transform().parent_object())
        if (auto* rt = live_rect(*p); rt && p->get_component<engine::ui::Graphic>() && holds(rt->screen_rect(), c)) {
            what = p->path();
            return rt->screen_rect();
        }
    for (const SceneObject* a = o.transform().parent_object(); a; a = a->transform().parent_object())
        for (auto* ch : a->transform().children()) {
            const SceneObject& card = ch->object();
            if (card.name() != "Card" || &card == &o) continue;
            if (auto* rt = live_rect(card); rt && holds(rt->screen_rect(), c)) {
                what = card.path();
                return rt->screen_rect();
            }
        }
    what = "the screen";
    return {0, 0, float(s.w), float(s.h)};
}

// Every text on show under `root` (all when null): big enough, and its
// glyphs inside what it is drawn on.
void expect_readable(engine::Engine& e, const SceneObject* root, const ScreenSize& s, const std::string& state,
                     GlyphBoxes& glyphs) {
    auto* ui = e.module<engine::ui::UiModule>();
    ui->layout_now();
    for (const auto& el : ui->elements()) {
        SceneObject* o = el.object;
        if (!o || !o->active_in_hierarchy() || (root && !under(*o, root))) continue;
        if (o->path().rfind("AdsOverlay", 0) == 0) continue;
        auto* t = o->get_component<engine::ui::Text>();
        if (!t || !t->enabled() || t->text.empty() || t->final_color().w < 0.05f) continue;
        const float px = float(t->font_size) * el.scale;
        EXPECT_GE(px, s.min_text_px) << state << ": " << o->path() << " \"" << t->text << "\" is drawn at " << px
                                     << " px";
        std::string on;
        const GuiRect back = backing(*o, el.screen, s, on);
        if (auto box = glyphs.box(*t, el.screen, px)) {
            EXPECT_TRUE(inside(*box, back)) << state << ": " << o->path() << " \"" << t->text << "\" spills out of "
                                            << on << ": glyphs " << str(*box) << ", backing " << str(back);
        }
    }
}

// Where the banners show, in screen pixels: the top banner across the top
// and, on screens of at least 1280 x 720, the medium rectangle bottom-left.
std::vector<GuiRect> ad_areas(const ScreenSize& s) {
    using platform::ads::AdSize;
    const glm::vec2 screen(float(s.w), float(s.h));
    const float k = engine::ui::Canvas::scale_for(screen, {1280, 720}, 0.5f);  // the overlay's own canvas
    const int uw = int(screen.x / k), uh = int(screen.y / k);
    AdSize top = AdSize::current_orientation_anchored_adaptive(AdSize::kFullWidth).resolved(uw, uh);
    std::vector<GuiRect> out{{0, 0, float(s.w), top.height * k}};
    if (s.w >= 1280 && s.h >= 720) {
        AdSize rect = AdSize::medium_rectangle().resolved(uw, uh);
        out.push_back({0, s.h - rect.height * k, rect.width * k, rect.height * k});
    }
    return out;
}

class Layout : public ::testing::Test {
protected:
    reliability::TempDataDir data;
    GlyphBoxes glyphs;
    std::unique_ptr<engine::Engine> e;

    void open(const std::string& scene, const ScreenSize& s, double seconds) {
        std::string error;
        e = reliability::make_game(data.path(), error, {{"--screen", std::to_string(s.w) + "x" + std::to_string(s.h)}});
        ASSERT_TRUE(e) << error;
        ASSERT_TRUE(reliability::enter_scene(*e, scene, error)) << error;
        for (double t = 0; t < seconds; t += 1.0 / 60) e->frame(1.0 / 60);
    }
    void show(const std::string& path, bool on) {
        if (auto* o = e->find_any(path)) o->set_active(on);
    }
    bool exists(const std::string& path) { return e->find_any(path) != nullptr; }
};

class LevelLayout : public Layout, public ::testing::WithParamInterface<std::string> {};

// The in-level HUD in each of its states, then each screen on its own.
TEST_P(LevelLayout, ControlsNeitherOverlapNorLeaveTheScreenAndScreensStayClearOfAds) {
    const std::string scene = GetParam();
    const char* screens[] = {"Canvas/PausePanel", "Canvas/GameOverPanel", "Canvas/CompletePanel", "Canvas/RewardPanel",
                             "Canvas/RateUs_Panel"};
    for (const auto& s : kSizes) {
        const std::string size = scene + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
        open(scene, s, 0.5);
        if (HasFatalFailure()) return;
        show("Canvas/Loading_panel", false);
        expect_tidy(controls(*e, nullptr), s, size + ", playing");
        expect_readable(*e, nullptr, s, size + ", playing", glyphs);
        if (exists("HUD/AmbulanceHUD/AmbulanceControls/SteerButtons")) {
            // The button scheme swaps the wheel for two arrows.
            show("HUD/AmbulanceHUD/AmbulanceControls/Wheel", false);
            show("HUD/AmbulanceHUD/AmbulanceControls/SteerButtons", true);
            expect_tidy(controls(*e, nullptr), s, size + ", steering buttons");
        }
        if (exists("HUD/HeliControls") && exists("HUD/AmbulanceHUD")) {
            // After the hand-over the helicopter's controls replace the ambulance's.
            show("HUD/AmbulanceHUD", false);
            show("HUD/HeliControls", true);
            expect_tidy(controls(*e, nullptr), s, size + ", flying");
            expect_readable(*e, nullptr, s, size + ", flying", glyphs);
        }
        // The prompts that come and go over the HUD, each as it shows.
        for (const char* prompt : {"Canvas/PickupOverlay", "HUD/RotorWarning", "HUD/PickMsg", "HUD/PickButton",
                                   "HUD/DropButton", "HUD/Lesson"}) {
            SceneObject* o = e->find_any(prompt);
            if (!o) continue;
            const bool was = o->active_self();
            o->set_active(true);
            expect_tidy(controls(*e, nullptr), s, size + ", " + prompt);
            expect_readable(*e, nullptr, s, size + ", " + prompt, glyphs);
            o->set_active(was);
        }
        for (const char* panel : screens) {
            SceneObject* p = e->find_any(panel);
            if (!p) continue;
            for (const char* other : screens) show(other, false);
            p->set_active(true);
            // With a run recorded, the completion card offers its replay too.
            show("Canvas/CompletePanel/WatchReplayButton", true);
            show("Canvas/CompletePanel/SaveReplayButton", true);
            const auto cs = controls(*e, p);
            expect_tidy(cs, s, size + ", " + panel);
            expect_readable(*e, p, s, size + ", " + panel, glyphs);
            // A screen drawn on a card keeps every one of its buttons on the card.
            if (auto* card = e->find_any(std::string(panel) + "/Card"))
                if (auto* rt = card->get_component<engine::ui::RectTransform>()) {
                    const GuiRect c = rt->screen_rect();
                    for (const auto& b : cs)
                        EXPECT_TRUE(b.r.x >= c.x - 0.5f && b.r.y >= c.y - 0.5f && b.r.x + b.r.w <= c.x + c.w + 0.5f &&
                                    b.r.y + b.r.h <= c.y + c.h + 0.5f)
                            << size << ": " << b.path << " " << str(b.r) << " sticks out of its card " << str(c);
                }
            if (std::string(panel) == "Canvas/RewardPanel" || std::string(panel) == "Canvas/RateUs_Panel") continue;
            auto items = cs;
            // What a result says must stay readable too: its title and summary lines.
            for (const char* text : {"/Title", "/Summary", "/Reason"})
                if (auto* t = e->find_any(std::string(panel) + text))
                    if (auto* rt = t->get_component<engine::ui::RectTransform>())
                        items.push_back({t->path(), rt->screen_rect()});
            for (const auto& ad : ad_areas(s))
                for (const auto& c : items)
                    EXPECT_FALSE(overlap(c.r, ad))
                        << size << ": an ad at " << str(ad) << " covers " << c.path << " " << str(c.r);
            p->set_active(false);
        }
    }
}

TEST_F(Layout, SplashReadsAtEverySize) {
    for (const auto& s : kSizes) {
        open("Splash", s, 0.5);
        if (HasFatalFailure()) return;
        const std::string what = "Splash at " + std::to_string(s.w) + "x" + std::to_string(s.h);
        expect_tidy(controls(*e, nullptr), s, what);
        expect_readable(*e, nullptr, s, what, glyphs);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelLayout, ::testing::ValuesIn(reliability::level_list()),
                         reliability::param_name);

// The menu's screens, each shown on its own over the background.
TEST_F(Layout, MenuScreensNeitherOverlapNorLeaveTheScreen) {
    const std::vector<std::vector<std::string>> states = {
        {"Canvas/Mmenu"},
        {"Canvas/ModeScreen"},
        {"Canvas/SelectionScreen", "Canvas/normal"},
        {"Canvas/SelectionScreen", "Canvas/challenge"},
        {"Canvas/SelectionScreen", "Canvas/HeliRescue"},
        {"Canvas/Options"},
        {"Canvas/KeysPage"},
        {"Canvas/AccessPage"},
        {"Canvas/ModeScreen", "Canvas/ModeScreen/ModeInfoPanel"},
        {"Canvas/LoadingScrn"},
    };
    const char* all[] = {"Canvas/Mmenu",
                         "Canvas/ModeScreen",
                         "Canvas/SelectionScreen",
                         "Canvas/normal",
                         "Canvas/challenge",
                         "Canvas/HeliRescue",
                         "Canvas/Options",
                         "Canvas/LoadingScrn",
                         "Canvas/KeysPage",
                         "Canvas/AccessPage",
                         "Canvas/ModeScreen/ModeInfoPanel"};
    for (const auto& s : kSizes) {
        open("Menu", s, 0.5);
        if (HasFatalFailure()) return;
        for (const auto& state : states) {
            for (const char* o : all) show(o, false);
            for (const auto& o : state) show(o, true);
            const std::string what = "Menu at " + std::to_string(s.w) + "x" + std::to_string(s.h) + ", " + state.back();
            expect_tidy(controls(*e, nullptr), s, what);
            expect_readable(*e, nullptr, s, what, glyphs);
        }
    }
}

}  // namespace
