#include "core/canvas.h"

#include <algorithm>

#include "core/accessible.h"
#include "core/app_state.h"
#include "core/draw_list.h"
#include "core/palette.h"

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

// The colour the frame so far shows at a point: the last fill that holds it.
uint32_t FillAt(os::CanvasPoint point) {
    const os::DrawList& drawing = appState.frame.drawing;
    for (int i = drawing.count - 1; i >= 0; --i) {
        const os::DrawCommand& command = drawing.commands[i];
        if (command.kind == os::DrawKind::Fill && command.box.Contains(point)) {
            return command.colour;
        }
    }
    return palette::WindowBackground;
}

// One exact fill of the ring, in the ring colour that stands out from what lies
// under its middle: a light fill (a filled button, the current tab) takes the dark one.
void FillRingLine(const os::CanvasBox& line) {
    const uint32_t under = FillAt(os::CanvasPoint{line.CentreX(), line.CentreY()});
    FillRoundRect(line, 0,
                  ContrastRatio(palette::FocusRing, under) >= 3 ? palette::FocusRing
                                                                : palette::FocusRingOnLight);
}

// A frame one unit wide inside the box.
void DrawFocusRing(const os::CanvasBox& box) {
    FillRingLine(os::CanvasBox{box.x, box.y, box.width, 1});
    FillRingLine(os::CanvasBox{box.x, box.Bottom() - 1, box.width, 1});
    FillRingLine(os::CanvasBox{box.x, box.y, 1, box.height});
    FillRingLine(os::CanvasBox{box.Right() - 1, box.y, 1, box.height});
}

} // namespace

void CreateFonts() {
    for (int i = 0; i < kFontCount; ++i) {
        appState.fonts[i] = os::CreateUiFont(kFontSpecs[i].height, kFontSpecs[i].weight);
    }
}

void FillRoundRect(int x, int y, int width, int height, int diameter, uint32_t colour) {
    os::DrawCommand fill{};
    fill.kind = os::DrawKind::Fill;
    fill.box = os::CanvasBox{x, y, width, height};
    fill.colour = colour;
    fill.diameter = diameter;
    AppendDrawCommand(appState.frame.drawing, fill);
}

void FillColumns(int x, const os::ColumnSpan* spans, int count, uint32_t colour) {
    int top = kCanvasHeight;
    int bottom = 0;
    for (int i = 0; i < count; ++i) {
        if (spans[i].top < spans[i].bottom) {
            top = std::min(top, static_cast<int>(spans[i].top));
            bottom = std::max(bottom, static_cast<int>(spans[i].bottom));
        }
    }
    os::DrawCommand columns{};
    columns.kind = os::DrawKind::Columns;
    columns.box = os::CanvasBox{x, std::min(top, bottom), count, std::max(bottom - top, 0)};
    columns.colour = colour;
    columns.count = count;
    AppendColumnsCommand(appState.frame.drawing, columns, spans);
}

void FillSegmentRow(const SegmentRow& row, int lit, uint32_t litColour, uint32_t unlitColour) {
    os::DrawCommand segments{};
    segments.kind = os::DrawKind::Segments;
    segments.box = os::CanvasBox{row.segment.x, row.segment.y,
                                 row.pitch * (row.count - 1) + row.segment.width, row.segment.height};
    segments.colour = litColour;
    segments.unlitColour = unlitColour;
    segments.diameter = row.diameter;
    segments.segmentWidth = row.segment.width;
    segments.pitch = row.pitch;
    segments.count = row.count;
    segments.lit = lit < 0 ? 0 : lit > row.count ? row.count : lit;
    AppendDrawCommand(appState.frame.drawing, segments);
}

void DrawLabel(int x, int y, int width, int height, int fontIndex, uint32_t colour, const wchar_t* text,
               uint32_t flags) {
    os::DrawCommand label{};
    label.kind = os::DrawKind::Text;
    label.box = os::CanvasBox{x, y, width, height};
    label.colour = colour;
    label.font = fontIndex;
    label.flags = flags | kTextEndEllipsisNoPrefix;
    AppendDrawCommand(appState.frame.drawing, label, text);
}

namespace {

void DrawButtonLook(int x, int y, int width, int height, const wchar_t* text, CommandId id, bool primary) {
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

} // namespace

void DrawButton(int x, int y, int width, int height, const wchar_t* text, CommandId id, bool primary) {
    FrameRecord& frame = appState.frame;
    const int32_t area = frame.hitAreaCount;
    DrawButtonLook(x, y, width, height, text, id, primary);
    if (primary && frame.primaryArea < 0 && frame.hitAreaCount > area) {
        frame.primaryArea = area;
    }
}

// The on state's look is not the primary control's.
void DrawToggleButton(const os::CanvasBox& box, const wchar_t* text, CommandId id, bool on) {
    DrawButtonLook(box.x, box.y, box.width, box.height, text, id, on);
    FrameRecord& frame = appState.frame;
    if (on && frame.accessibleCount > 0) {
        frame.accessibleElements[frame.accessibleCount - 1].state |= os::kAccessibleTicked;
    }
}

void RegisterHitArea(int x, int y, int width, int height, CommandId id) {
    FrameRecord& frame = appState.frame;
    if (id < 0) {
        return;
    }
    if (frame.hitAreaCount >= kHitAreaCapacity) {
        frame.listFull = true;
        return;
    }
    frame.hitAreas[frame.hitAreaCount++] = HitArea{os::CanvasBox{x, y, width, height}, id};
}

void DrawFocusRings() {
    const FrameRecord& frame = appState.frame;
    for (int i = 0; i < frame.hitAreaCount; ++i) {
        const os::CanvasBox& box = frame.hitAreas[i].box;
        if (frame.hitAreas[i].id == appState.focusId) {
            DrawFocusRing(os::CanvasBox{box.x + 2, box.y + 2, box.width - 4, box.height - 4});
        }
    }
}

void DrawReadLabel(const os::CanvasBox& box, int fontIndex, uint32_t colour, const wchar_t* text,
                   uint32_t flags) {
    DrawLabel(box, fontIndex, colour, text, flags);
    AddAccessibleText(box, text, 0);
}

void DrawInfoRow(int y, const wchar_t* label, const wchar_t* value) {
    DrawLabel(50, y, 148, 33, kFontSmall, palette::SecondaryText, label, kTextSingleLine);
    DrawLabel(200, y, 675, 33, kFontBody, palette::PrimaryText, value, kTextSingleLine);
    AddAccessibleRowText(os::CanvasBox{50, y, 825, 33}, label, value);
}
