#include "os/canvas.h"

#include <windows.h>

#include "os/win32/gdi_canvas.h"
#include "os/win32/handles.h"
#include "os/win32/scoped.h"

namespace os {

namespace win32 {

bool BeginOffscreenCanvas(HDC target, int width, int height, OffscreenCanvas* canvas) {
    *canvas = OffscreenCanvas{target, nullptr, nullptr, nullptr, width, height};
    canvas->memory = CreateCompatibleDC(target);
    if (!canvas->memory) {
        return false;
    }
    canvas->bitmap = CreateCompatibleBitmap(target, width, height);
    if (!canvas->bitmap) {
        DeleteDC(canvas->memory);
        canvas->memory = nullptr;
        return false;
    }
    canvas->previousBitmap = SelectObject(canvas->memory, canvas->bitmap);
    SetMapMode(canvas->memory, MM_ANISOTROPIC);
    SetWindowExtEx(canvas->memory, kCanvasWidth, kCanvasHeight, nullptr);
    SetViewportExtEx(canvas->memory, width, height, nullptr);
    SelectObject(canvas->memory, GetStockObject(NULL_PEN)); // no shape is ever outlined
    SetBkMode(canvas->memory, TRANSPARENT);
    return true;
}

void FinishOffscreenCanvas(OffscreenCanvas* canvas) {
    SetMapMode(canvas->memory, MM_TEXT);
    BitBlt(canvas->target, 0, 0, canvas->width, canvas->height, canvas->memory, 0, 0, SRCCOPY);
    SelectObject(canvas->memory, canvas->previousBitmap);
    DeleteObject(canvas->bitmap);
    DeleteDC(canvas->memory);
    canvas->memory = nullptr;
    canvas->bitmap = nullptr;
}

} // namespace win32

namespace {

// One paint at a time, on the interface thread.
PAINTSTRUCT paintStruct;
win32::OffscreenCanvas windowCanvas;

} // namespace

DeviceContext BeginCanvasPaint(WindowHandle window) {
    HWND hwnd = win32::Native(window);
    HDC target = BeginPaint(hwnd, &paintStruct);
    RECT client{};
    GetClientRect(hwnd, &client);
    if (!target || !win32::BeginOffscreenCanvas(target, client.right, client.bottom, &windowCanvas)) {
        EndPaint(hwnd, &paintStruct);
        return nullptr;
    }
    return win32::Opaque<DeviceContext>(windowCanvas.memory);
}

void EndCanvasPaint(WindowHandle window) {
    win32::FinishOffscreenCanvas(&windowCanvas);
    EndPaint(win32::Native(window), &paintStruct);
}

FontHandle CreateUiFont(int height, int weight) {
    HFONT font =
        CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, L"Segoe UI");
    return win32::Opaque<FontHandle>(font);
}

void FillRoundRect(DeviceContext dc, int x, int y, int width, int height, int diameter, uint32_t colour) {
    HDC hdc = win32::Native(dc);
    win32::ScopedGdiObject brush(CreateSolidBrush(colour));
    win32::ScopedSelect selected(hdc, brush.Get());
    RoundRect(hdc, x, y, x + width, y + height, diameter, diameter);
}

void FillRectangle(DeviceContext dc, int x, int y, int width, int height, uint32_t colour) {
    win32::ScopedGdiObject brush(CreateSolidBrush(colour));
    RECT rect{x, y, x + width, y + height};
    FillRect(win32::Native(dc), &rect, static_cast<HBRUSH>(brush.Get()));
}

void DrawTextInRect(DeviceContext dc, FontHandle font, uint32_t colour, int x, int y, int width, int height,
                    const wchar_t* text, uint32_t flags) {
    HDC hdc = win32::Native(dc);
    win32::ScopedSelect selected(hdc, win32::Native(font));
    SetTextColor(hdc, colour);
    RECT rect{x, y, x + width, y + height};
    DrawTextW(hdc, text, -1, &rect, flags);
}

} // namespace os
