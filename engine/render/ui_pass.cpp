// Draws the UI canvases that engine/ui lays out, back to front.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/nine_slice.h"
#include "engine/render/render_module.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"

namespace engine::render {

namespace {

TextStyle style_for(const ui::Text& t, float pixels_per_unit) {
    TextStyle s;
    s.size = float(std::max(t.font_size, 1)) * pixels_per_unit;
    // The alignment value is read as a cell of a 3 by 3 grid, row by row: the remainder picks the
    // column, the quotient the row. Value 5 gives column 2 and row 1, so right and middle.
    // Reordering the enumerators would break this.
    const int a = static_cast<int>(t.alignment);
    s.h = a % 3 == 0 ? HAlign::Left : a % 3 == 1 ? HAlign::Center : HAlign::Right;
    s.v = a / 3 == 0 ? VAlign::Top : a / 3 == 1 ? VAlign::Middle : VAlign::Bottom;
    s.wrap = true;
    return s;
}

void rotated_rect(Canvas2D& canvas, const glm::vec4& r, float degrees, glm::vec2 pivot, const glm::vec4& color,
                  const Texture* tex, const glm::vec4& uv) {
    // Angles this close to zero skip the trigonometry and go out as a plain axis-aligned
    // rectangle.
    if (std::abs(degrees) < 0.01f) {
        canvas.rect(r, color, tex, uv);
        return;
    }
    // Clockwise on screen with y down is a positive angle in the usual formula.
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    auto rot = [&](glm::vec2 p) {
        glm::vec2 d = p - pivot;
        return pivot + glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    };
    const glm::vec2 p[4] = {rot({r.x, r.y}), rot({r.x + r.z, r.y}), rot({r.x + r.z, r.y + r.w}), rot({r.x, r.y + r.w})};
    canvas.quad(p, color, tex, uv);
}

void draw_image(Canvas2D& canvas, const ui::Image& img, glm::vec4 r, float rotation, glm::vec2 pivot,
                float pixels_per_unit) {
    const glm::vec4 color = img.final_color();
    const Texture* tex = canvas.textures().get(img.sprite);
    glm::vec4 uv{0, 0, 1, 1};
    // Shrinks the rectangle to the texture's proportions and centres it; the size checks keep both
    // divisions away from zero. A square texture in a 200 by 100 rectangle gets width 100 and
    // moves right by 50. The pivot stays where the caller put it.
    if (img.preserve_aspect && tex && tex->width > 0 && tex->height > 0 && r.z > 0 && r.w > 0) {
        const float want = float(tex->width) / float(tex->height);
        if (r.z / r.w > want) {
            float w = r.w * want;
            r.x += (r.z - w) * 0.5f;
            r.z = w;
        } else {
            float h = r.z / want;
            r.y += (r.w - h) * 0.5f;
            r.w = h;
        }
    }
    if (img.filled) {
        const float f = std::clamp(img.fill_amount, 0.0f, 1.0f);
        if (f <= 0) return;
        if (img.fill_direction == ui::FillDirection::Horizontal) {
            r.z *= f;
            uv.z = f;
        } else {
            // Vertical fill grows from the bottom. With f = 0.25 and a height of 100, the top
            // moves down 75, the height becomes 25 and uv.y becomes 0.75. Unlike r, uv holds two
            // corners, not a corner and a size, so uv.w stays 1.
            r.y += r.w * (1 - f);
            r.w *= f;
            uv.y = 1 - f;
        }
    }
    // A filled image never gets here, so its cropped uv is not lost. All pieces turn about the one
    // shared pivot, which keeps them joined when rotated.
    if (img.slice_border > 0 && tex && !img.filled) {
        const float units = img.slice_units > 0 ? img.slice_units : img.slice_border * 0.5f;
        for (const SlicePiece& p : nine_slice(r, {tex->width, tex->height}, img.slice_border, units * pixels_per_unit))
            rotated_rect(canvas, p.rect, rotation, pivot, color, tex, p.uv);
        return;
    }
    rotated_rect(canvas, r, rotation, pivot, color, tex, uv);
}

}  // namespace

void RenderModule::draw_ui(Canvas2D& canvas, float scale) {
    auto* ui = engine_->module<ui::UiModule>();
    if (!ui) return;
    // Layout has to run before the elements are read below, or they would be drawn from the
    // previous layout.
    ui->layout_now();
    stats_.ui_elements = ui->elements().size();
    for (const ui::UiElement& el : ui->elements()) {
        if (!el.object || !el.object->active_in_hierarchy()) continue;
        const glm::vec4 r{el.screen.x * scale, el.screen.y * scale, el.screen.w * scale, el.screen.h * scale};
        glm::vec2 pivot = el.rect ? el.rect->screen_pivot() * scale : glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
        // Components draw in list order, so a later one on the same object covers an earlier one.
        for (auto& c : el.object->components()) {
            if (c->destroyed() || !c->enabled()) continue;
            if (auto* img = dynamic_cast<const ui::Image*>(c.get())) {
                draw_image(canvas, *img, r, el.rotation, pivot, el.scale * scale);
            } else if (auto* txt = dynamic_cast<const ui::Text*>(c.get())) {
                canvas.text(txt->text, r, txt->final_color(), style_for(*txt, el.scale * scale), txt->font);
            }
        }
    }
}

}  // namespace engine::render
