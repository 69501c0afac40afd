/*
 * Lists the fields of Image and Text for the reflection system; each calls describe_graphic first,
 * so both carry the shared colour and raycast settings ahead of their own.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine::ui {

// tint is left out: it is runtime state that final_color() multiplies into color.
void Graphic::describe_graphic(Describer& d) {
    d.field("color", &Graphic::color).describe("rgba 0..1");
    d.field("raycast_target", &Graphic::raycast_target).describe("takes pointer presses and hides what is behind");
}

void Image::describe(Describer& d) {
    describe_graphic(d);
    d.field("sprite", &Image::sprite).describe("content/sprites/<name>.png");
    d.field("filled", &Image::filled);
    // The numbers are the FillDirection values, so this text and the enum have to change together.
    d.field("fill_direction", &Image::fill_direction).describe("0 left to right, 1 bottom to top");
    d.field("fill_amount", &Image::fill_amount);
    d.field("preserve_aspect", &Image::preserve_aspect);
    d.field("slice_border", &Image::slice_border).describe("nine-slice border in texels; 0 stretches");
    // A slice_border of 16 with slice_units at 0 is drawn 8 canvas units wide.
    d.field("slice_units", &Image::slice_units).describe("drawn border in canvas units; 0: half the texels");
}

void Text::describe(Describer& d) {
    describe_graphic(d);
    d.field("text", &Text::text);
    d.field("font", &Text::font).describe("content/fonts/<name>.ttf");
    d.field("font_size", &Text::font_size);
    d.field("alignment", &Text::alignment).describe("0..8: upper/middle/lower x left/center/right");
}

}  // namespace engine::ui

VELMORA_COMPONENT_NAMED(engine::ui::Image, "Image")
VELMORA_COMPONENT_NAMED(engine::ui::Text, "Text")
