/*
 * Mirrors the runtime's list of visible ads as engine UI objects. Each sync asks for the list,
 * builds objects for new ids, refreshes known ones and destroys those whose id is no longer
 * listed. Presses go back to the runtime by ad id, and the result shows up in a later sync, so the
 * overlay keeps no ad state beyond what it has built.
 */
#include "platform/ads_sdk/ads_overlay.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/engine.h"
#include "engine/input/pointer_handler.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/ads_sdk/ads_runtime.h"

namespace platform::ads {
namespace {

glm::vec4 rgba(const Colour& c) { return {c.r, c.g, c.b, c.a}; }

// A press released over an ad's area opens the ad (or closes it).
class AdTarget : public engine::Component, public engine::input::PointerHandler {
public:
    enum class Action { Open, Close };
    // Holds the id instead of the unit: the runtime looks it up at the moment of the press and
    // ignores one that has left the screen.
    AdTarget(AdsRuntime& rt, std::uint64_t id, Action a) : runtime_(rt), id_(id), action_(a) {}
    void pointer_down(const engine::input::PointerEvent&) override {}
    void pointer_up(const engine::input::PointerEvent& e) override {
        // A press dragged off the ad before release counts as cancelled.
        if (!e.inside) return;
        if (action_ == Action::Open)
            runtime_.click(id_);
        else
            runtime_.close(id_);
    }

private:
    AdsRuntime& runtime_;
    std::uint64_t id_;
    Action action_;
};

// Places a child by its top-left corner and size in the parent's units
// (origin top-left, y down, as the service lays ads out).
engine::SceneObject& child(engine::Engine& eng, engine::SceneObject& parent, const char* name, glm::vec2 pos,
                           glm::vec2 size) {
    // Anchor and pivot are both the top-left corner, and y is negated because anchored positions
    // grow upwards: pos {12, 50} becomes {12, -50}.
    auto& o = eng.create_object(name, &parent);
    auto& rt = o.add_component<engine::ui::RectTransform>();
    rt.set_anchors({0, 1}, {0, 1});
    rt.pivot = {0, 1};
    rt.anchored_position = {pos.x, -pos.y};
    rt.size_delta = size;
    return o;
}

engine::ui::Text& label(engine::Engine& eng, engine::SceneObject& parent, const char* name, glm::vec2 pos,
                        glm::vec2 size, const std::string& text, int font_size, glm::vec4 colour,
                        engine::ui::TextAlignment align = engine::ui::TextAlignment::MiddleLeft) {
    auto& t = child(eng, parent, name, pos, size).add_component<engine::ui::Text>();
    t.text = text;
    t.font_size = font_size;
    t.color = colour;
    t.alignment = align;
    return t;
}

engine::ui::Image& panel(engine::Engine& eng, engine::SceneObject& parent, const char* name, glm::vec2 pos,
                         glm::vec2 size, glm::vec4 colour) {
    auto& img = child(eng, parent, name, pos, size).add_component<engine::ui::Image>();
    img.color = colour;
    return img;
}

std::string countdown_text(const AdDrawItem& item) {
    if (item.finished) return "Reward earned";
    // Rounded up, so 0.2 seconds left still reads "1 s" and the count does not show 0 while time
    // remains.
    return "Reward in " + std::to_string(int(std::ceil(item.seconds_left))) + " s";
}

}  // namespace

AdsOverlay::AdsOverlay(engine::Engine& engine, AdsRuntime& runtime) : engine_(engine), runtime_(runtime) {}

AdsOverlay::~AdsOverlay() {
    // The reference may already be empty if the engine destroyed the object first.
    if (auto* r = root_.get()) engine_.destroy(*r);
}

void AdsOverlay::sync() {
    // Runs on the first sync and again if the root has been destroyed. The entries in shown_
    // belonged to the old root, so they are dropped and every listed ad is built anew below.
    if (!root_) {
        auto& r = engine_.create_object("AdsOverlay");
        r.set_keep_across_loads(true);
        r.add_component<engine::ui::Canvas>().sort_order = kSortOrder;
        root_.reset(&r);
        shown_.clear();
    }
    auto* canvas = root_->get_component<engine::ui::Canvas>();
    glm::vec2 size = canvas ? canvas->size() : glm::vec2(1280, 720);
    auto items = runtime_.draw_items(int(size.x), int(size.y));
    // A full-screen ad covers the whole app, its banners included: a banner
    // shown meanwhile waits underneath instead of being drawn over the ad.
    if (std::any_of(items.begin(), items.end(), [](auto& i) { return i.kind != AdKind::Banner; }))
        std::erase_if(items, [](auto& i) { return i.kind == AdKind::Banner; });

    // Ids seen in this pass; the loop at the end removes whatever is shown but not among them.
    std::set<std::uint64_t> live;
    for (auto& item : items) {
        live.insert(item.id);
        auto it = shown_.find(item.id);
        // A video that has just been watched through is rebuilt with its close label.
        if (it != shown_.end() && (!it->second.object || it->second.finished != item.finished)) {
            // The entry can outlive its object, so the object is checked before it is destroyed.
            // Either way the entry goes, and the ad falls through to build.
            if (auto* o = it->second.object.get()) engine_.destroy(*o);
            shown_.erase(it);
            it = shown_.end();
        }
        if (it == shown_.end()) {
            build(*root_, item);
        } else {
            refresh(*it->second.object, item);
        }
    }
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (!live.count(it->first)) {
            if (auto* o = it->second.object.get()) engine_.destroy(*o);
            // erase hands back the next iterator; advancing the erased one would be invalid.
            it = shown_.erase(it);
        } else {
            ++it;
        }
    }
}

// Creates a background panel that carries the open action, then one of three layouts inside it:
// strip, rectangle or full screen. Child positions are worked out here from the item's size and
// are not recomputed by refresh, which moves and resizes only the background.
void AdsOverlay::build(engine::SceneObject& parent, const AdDrawItem& item) {
    using engine::ui::TextAlignment;
    const auto& ad = item.ad;
    glm::vec2 size(float(item.w), float(item.h));
    auto& bg = panel(engine_, parent, "Ad", {float(item.x), float(item.y)}, size, rgba(ad.background));
    auto& root = bg.object();
    glm::vec4 fg = rgba(ad.foreground), accent = rgba(ad.accent);
    root.add_component<AdTarget>(runtime_, item.id, AdTarget::Action::Open);

    if (item.kind == AdKind::Banner && !item.rectangle) {
        // For a 320 x 50 strip the badge is 34 x 25 at y 12.5, the title starts at 52 and is 144
        // wide, and the tagline starts at 196 and is 100 wide, ending 24 short of the edge.
        float h = size.y;
        // Decorative panels take no raycasts, so a press on them reaches the background and its
        // open action.
        panel(engine_, root, "Badge", {6, h * 0.25f}, {34, h * 0.5f}, accent).raycast_target = false;
        label(engine_, root, "BadgeText", {6, h * 0.25f}, {34, h * 0.5f}, "Ad", int(h * 0.3f), rgba(ad.background),
              TextAlignment::MiddleCenter);
        label(engine_, root, "Title", {52, 0}, {size.x * 0.45f, h}, ad.title, int(h * 0.45f), fg);
        label(engine_, root, "Tagline", {52 + size.x * 0.45f, 0}, {size.x * 0.5f - 60, h}, ad.tagline, int(h * 0.3f),
              fg);
    } else if (item.kind == AdKind::Banner) {
        panel(engine_, root, "Band", {0, 0}, {size.x, 40}, accent).raycast_target = false;
        label(engine_, root, "Title", {12, 0}, {size.x - 24, 40}, ad.title, 22, rgba(ad.background));
        label(engine_, root, "Tagline", {12, 50}, {size.x - 24, 110}, ad.tagline, 18, fg, TextAlignment::UpperLeft);
        // In a 300 x 250 rectangle this is a 180 x 50 button at {60, 180}, leaving 20 units below
        // it.
        panel(engine_, root, "Install", {size.x * 0.2f, size.y - 70}, {size.x * 0.6f, 50}, accent).raycast_target =
            false;
        label(engine_, root, "InstallText", {size.x * 0.2f, size.y - 70}, {size.x * 0.6f, 50}, "Play now", 22,
              rgba(ad.background), TextAlignment::MiddleCenter);
    } else {
        label(engine_, root, "Title", {size.x * 0.1f, size.y * 0.22f}, {size.x * 0.8f, 90}, ad.title, 64, fg,
              TextAlignment::MiddleCenter);
        label(engine_, root, "Tagline", {size.x * 0.1f, size.y * 0.22f + 100}, {size.x * 0.8f, 60}, ad.tagline, 30, fg,
              TextAlignment::MiddleCenter);
        panel(engine_, root, "Install", {size.x * 0.35f, size.y * 0.62f}, {size.x * 0.3f, 80}, accent).raycast_target =
            false;
        label(engine_, root, "InstallText", {size.x * 0.35f, size.y * 0.62f}, {size.x * 0.3f, 80}, "Play now", 34,
              rgba(ad.background), TextAlignment::MiddleCenter);
        // Promotions are marked as ads, as store rules ask.
        float badge_x = item.kind == AdKind::RewardedVideo ? size.x - 200 : 20;
        // A video's countdown occupies the left corner, so its badge moves right: on a 1280 wide
        // screen it spans 1080 to 1130, 20 short of the close button at 1150.
        panel(engine_, root, "Badge", {badge_x, 24}, {50, 40}, accent).raycast_target = false;
        label(engine_, root, "BadgeText", {badge_x, 24}, {50, 40}, "Ad", 24, rgba(ad.background),
              TextAlignment::MiddleCenter);
        if (item.kind == AdKind::RewardedVideo) {
            label(engine_, root, "Countdown", {20, 20}, {360, 50}, countdown_text(item), 30, fg);
            auto& bar = panel(engine_, root, "Progress", {0, size.y - 12}, {size.x, 12}, accent);
            bar.raycast_target = false;
            // Makes the panel draw only the share given by fill_amount, which refresh updates.
            bar.filled = true;
        }
        // The close button sits on its own object so that its press does not open the ad.
        std::string close = item.kind == AdKind::RewardedVideo && !item.finished ? "Skip" : "X";
        // The label is chosen at build time only, which is why sync rebuilds a video once it has
        // finished.
        auto& btn = panel(engine_, root, "Close", {size.x - 130, 16}, {110, 56}, glm::vec4(0, 0, 0, 0.6f));
        btn.object().add_component<AdTarget>(runtime_, item.id, AdTarget::Action::Close);
        label(engine_, btn.object(), "CloseText", {0, 0}, {110, 56}, close, 28, glm::vec4(1),
              TextAlignment::MiddleCenter);
    }
    // Stores the finished flag this layout was built for; sync compares it with the next item to
    // decide on a rebuild.
    shown_[item.id] = {engine::Ref<engine::SceneObject>(&root), item.finished};
    // Sets the progress bar at once rather than leaving it at its initial fill until the next
    // sync.
    refresh(root, item);
}

// Finds the countdown and the bar by name among the direct children, so the names given in build
// must stay the same as those tested here.
void AdsOverlay::refresh(engine::SceneObject& obj, const AdDrawItem& item) {
    if (auto* rt = obj.get_component<engine::ui::RectTransform>()) {
        rt->anchored_position = {float(item.x), -float(item.y)};
        rt->size_delta = {float(item.w), float(item.h)};
    }
    if (item.kind != AdKind::RewardedVideo) return;
    for (auto* t : obj.transform().children()) {
        auto& o = t->object();
        if (o.name() == "Countdown")
            if (auto* text = o.get_component<engine::ui::Text>()) text->text = countdown_text(item);
        if (o.name() == "Progress")
            if (auto* img = o.get_component<engine::ui::Image>()) {
                double total = runtime_.config().video_seconds;
                // With a 10 second video and 2.5 seconds left the bar is 0.75 full. A video of
                // zero length shows a full bar and avoids the division by zero.
                img->fill_amount = total > 0 ? float(1.0 - item.seconds_left / total) : 1.0f;
            }
    }
}

}  // namespace platform::ads
