#include "core/canvas.h"

#include "core/app_state.h"
#include "os/canvas.h"

namespace {

struct FontSpec {
    int height; // character height in canvas units
    int weight;
};

constexpr FontSpec kFontSpecs[kFontCount] = {
    {14, 600}, // chips, badges, hints, row labels
    {15, 400}, // body text, descriptions, values
    {16, 600}, // buttons, tabs, row titles, headings
    {21, 600}, // product name, large values
    {27, 600}, // page and busy titles
};

} // namespace

void CreateFonts() {
    for (int i = 0; i < kFontCount; ++i) {
        appState.fonts[i] = os::CreateUiFont(kFontSpecs[i].height, kFontSpecs[i].weight);
    }
}

void FillRoundRect(int x, int y, int width, int height, int diameter, uint32_t colour) {
    os::FillRoundRect(appState.memoryDc, x, y, width, height, diameter, colour);
}

void DrawLabel(int x, int y, int width, int height, int fontIndex, uint32_t colour, const wchar_t* text,
               uint32_t flags) {
    os::DrawTextInRect(appState.memoryDc, appState.fonts[fontIndex], colour, x, y, width, height, text,
                       flags | kTextEndEllipsisNoPrefix);
}
