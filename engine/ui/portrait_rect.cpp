#include "engine/ui/portrait_rect.h"

#include <utility>

#include "engine/ui/rect_transform.h"

namespace engine::ui {

void PortraitRect::describe(Describer& d) {
    d.field("anchor_min", &PortraitRect::anchor_min).describe("on a tall screen; 0,0 = parent's bottom-left");
    d.field("anchor_max", &PortraitRect::anchor_max);
    d.field("pivot", &PortraitRect::pivot);
    d.field("anchored_position", &PortraitRect::anchored_position);
    d.field("size_delta", &PortraitRect::size_delta);
}

void PortraitRect::apply(RectTransform& rt, bool portrait) {
    if (portrait == swapped_) return;
    std::swap(rt.anchor_min, anchor_min);
    std::swap(rt.anchor_max, anchor_max);
    std::swap(rt.pivot, pivot);
    std::swap(rt.anchored_position, anchored_position);
    std::swap(rt.size_delta, size_delta);
    swapped_ = portrait;
}

}  // namespace engine::ui

VELMORA_COMPONENT_NAMED(engine::ui::PortraitRect, "PortraitRect")
