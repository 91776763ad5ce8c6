// What the Windows suite's canvas tests share: frames read back from GDI as
// pixels, and a fresh AppState with the fonts that start-up makes once.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/app_state.h"
#include "core/canvas.h"
#include "os/win32/gdi_canvas.h"
#include "os/win32/handles.h"

namespace gdi_pixels {

// Replays the frame the painters built (appState.frame) into canvas, clipped to
// clip (bitmap pixels; null: nowhere), the client pixel at origin the bitmap's first.
inline void ReplayFrame(os::win32::GdiCanvas& canvas, HRGN clip = nullptr, POINT origin = POINT{0, 0}) {
    HFONT fonts[kFontCount];
    for (int i = 0; i < kFontCount; ++i) {
        fonts[i] = os::win32::Native(appState.fonts[i]);
    }
    canvas.Replay(appState.frame.drawing, fonts, clip, origin);
}

// What copy puts into a width x height 32-bit DIB at (0, 0), as 0xRRGGBB, rows
// from the top. Empty when GDI refused the DIB.
inline std::vector<uint32_t> Read(int width, int height, const std::function<void(HDC target)>& copy) {
    HDC screen = GetDC(nullptr);
    HDC target = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<uint32_t> pixels;
    if (bitmap) {
        HGDIOBJ previous = SelectObject(target, bitmap);
        copy(target);
        GdiFlush();
        const uint32_t* first = static_cast<const uint32_t*>(bits);
        pixels.assign(first, first + static_cast<size_t>(width) * height);
        for (uint32_t& pixel : pixels) {
            pixel &= 0xFFFFFF;
        }
        SelectObject(target, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(target);
    return pixels;
}

// ResetAppState, with the five fonts made once for the process as at start-up.
inline void ResetAppStateWithFonts() {
    static os::FontHandle fonts[kFontCount];
    static bool made = false;
    if (!made) {
        ResetAppState();
        CreateFonts();
        for (int i = 0; i < kFontCount; ++i) {
            fonts[i] = appState.fonts[i];
        }
        made = true;
    }
    ResetAppState();
    for (int i = 0; i < kFontCount; ++i) {
        appState.fonts[i] = fonts[i];
    }
}

} // namespace gdi_pixels
