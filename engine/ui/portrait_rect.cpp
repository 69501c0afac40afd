/*
 * Swaps a RectTransform between its landscape placement and the portrait one held in this
 * component's fields. of and put copy the placement values out and in, and apply makes the
 * exchange when the screen's shape changes. upright_ says which placement is live, starting from
 * landscape.
 */
#include "engine/ui/portrait_rect.h"

#include "engine/ui/rect_transform.h"

namespace engine::ui {

void PortraitRect::describe(Describer& d) {
    d.field("anchor_min", &PortraitRect::anchor_min).describe("on a tall screen; 0,0 = parent's bottom-left");
    d.field("anchor_max", &PortraitRect::anchor_max);
    d.field("pivot", &PortraitRect::pivot);
    d.field("anchored_position", &PortraitRect::anchored_position);
    d.field("size_delta", &PortraitRect::size_delta);
}

PortraitRect::Placement PortraitRect::of(const RectTransform& rt) {
    return {rt.anchor_min, rt.anchor_max, rt.pivot, rt.anchored_position, rt.size_delta};
}

void PortraitRect::put(RectTransform& rt, const Placement& p) {
    rt.anchor_min = p.anchor_min;
    rt.anchor_max = p.anchor_max;
    rt.pivot = p.pivot;
    rt.anchored_position = p.anchored_position;
    rt.size_delta = p.size_delta;
}

void PortraitRect::apply(RectTransform& rt, bool portrait) {
    // A repeated call must do nothing: while upright, capturing rt again would store the portrait
    // placement in landscape_ and lose the real one.
    if (portrait == upright_) return;
    if (portrait) {
        landscape_ = of(rt);
        put(rt, {anchor_min, anchor_max, pivot, anchored_position, size_delta});
    } else {
        // The live values are saved before put overwrites them, and they replace any edits made to
        // these fields while upright.
        const Placement now = of(rt);
        anchor_min = now.anchor_min;
        anchor_max = now.anchor_max;
        pivot = now.pivot;
        anchored_position = now.anchored_position;
        size_delta = now.size_delta;
        put(rt, landscape_);
    }
    upright_ = portrait;
}

}  // namespace engine::ui

VELMORA_COMPONENT_NAMED(engine::ui::PortraitRect, "PortraitRect")
