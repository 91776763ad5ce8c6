#include "core/canvas.h"

#include "core/accessible.h"
#include "core/app_state.h"
#include "core/palette.h"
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

constexpr int kButtonDiameter = 14;
constexpr int kButtonInnerDiameter = 12;

// A frame one unit wide inside the rectangle, from four exact fills.
void DrawFocusRing(int x, int y, int width, int height) {
    FillRoundRect(x, y, width, 1, 0, palette::FocusRing);
    FillRoundRect(x, y + height - 1, width, 1, 0, palette::FocusRing);
    FillRoundRect(x, y, 1, height, 0, palette::FocusRing);
    FillRoundRect(x + width - 1, y, 1, height, 0, palette::FocusRing);
}

} // namespace

void CreateFonts() {
    for (int i = 0; i < kFontCount; ++i) {
        appState.fonts[i] = os::CreateUiFont(kFontSpecs[i].height, kFontSpecs[i].weight);
    }
}

void FillRoundRect(int x, int y, int width, int height, int diameter, uint32_t colour) {
    // With the null pen RoundRect leaves the right and bottom device pixel
    // unfilled, which would swallow every divider one unit high.
    if (diameter == 0) {
        os::FillRectangle(appState.memoryDc, x, y, width, height, colour);
        return;
    }
    os::FillRoundRect(appState.memoryDc, x, y, width, height, diameter, colour);
}

bool PaintReaches(const os::CanvasBox& box) {
    return os::CanvasPaintReaches(appState.memoryDc, box);
}

bool PaintLiesWithin(const os::CanvasBox& box) {
    return os::CanvasPaintWithin(appState.memoryDc, box);
}

void FillSegmentRow(const os::SegmentRow& row, int lit, uint32_t litColour, uint32_t unlitColour) {
    os::FillSegmentRow(appState.memoryDc, row, lit, litColour, unlitColour);
}

void DrawLabel(int x, int y, int width, int height, int fontIndex, uint32_t colour, const wchar_t* text,
               uint32_t flags) {
    os::DrawTextInRect(appState.memoryDc, appState.fonts[fontIndex], colour, x, y, width, height, text,
                       flags | kTextEndEllipsisNoPrefix);
}

void DrawButton(int x, int y, int width, int height, const wchar_t* text, CommandId id, bool primary) {
    const bool hovered = id == appState.hoverId;
    uint32_t textColour;
    if (id < 0) {
        FillRoundRect(x, y, width, height, kButtonDiameter, palette::DisabledFill);
        textColour = palette::SecondaryText;
    } else if (primary) {
        FillRoundRect(x, y, width, height, kButtonDiameter, hovered ? palette::AccentHover : palette::Accent);
        textColour = palette::PanelFill; // dark text on the light fill, hovered or not
    } else {
        // The outline is the outer fill showing one unit around the inner one.
        FillRoundRect(x, y, width, height, kButtonDiameter, hovered ? palette::Accent : palette::Border);
        FillRoundRect(x + 1, y + 1, width - 2, height - 2, kButtonInnerDiameter,
                      hovered ? palette::SelectedFill : palette::PanelFill);
        textColour = hovered ? palette::Accent : palette::PrimaryText;
    }
    DrawLabel(x, y, width, height, kFontButton, textColour, text, kTextCentred);
    RegisterHitArea(x, y, width, height, id);
    AddAccessibleElement(os::CanvasBox{x, y, width, height}, id < 0 ? cmd::None : id,
                         os::AccessibleRole::PushButton,
                         id < 0 ? os::kAccessibleUnavailable : os::kAccessibleFocusable, text);
}

void DrawToggleButton(const os::CanvasBox& box, const wchar_t* text, CommandId id, bool on) {
    DrawButton(box, text, id, on);
    if (on && appState.accessibleCount > 0) {
        appState.accessibleElements[appState.accessibleCount - 1].state |= os::kAccessibleTicked;
    }
}

void RegisterHitArea(int x, int y, int width, int height, CommandId id) {
    if (id < 0 || appState.hitAreaCount >= kHitAreaCapacity) {
        return;
    }
    appState.hitAreas[appState.hitAreaCount++] = HitArea{x, y, x + width, y + height, id};
}

void DrawFocusRings() {
    for (int i = 0; i < appState.hitAreaCount; ++i) {
        const HitArea& area = appState.hitAreas[i];
        if (area.id == appState.focusId) {
            DrawFocusRing(area.left + 2, area.top + 2, area.right - area.left - 4,
                          area.bottom - area.top - 4);
        }
    }
}

void DrawInfoRow(int y, const wchar_t* label, const wchar_t* value) {
    DrawLabel(50, y, 148, 33, kFontSmall, palette::SecondaryText, label, kTextSingleLine);
    DrawLabel(200, y, 675, 33, kFontBody, palette::PrimaryText, value, kTextSingleLine);
}
