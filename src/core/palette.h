// The palette, as GDI colour values (0x00BBGGRR) made from #RRGGBB.
#pragma once

#include <cstdint>

constexpr uint32_t Rgb(uint32_t hex) {
    return ((hex >> 16) & 0xFF) | (hex & 0xFF00) | ((hex & 0xFF) << 16);
}

namespace palette {
constexpr uint32_t WindowBackground = Rgb(0x0D1119);
constexpr uint32_t HeaderBand = Rgb(0x0A0E16);
constexpr uint32_t PanelFill = Rgb(0x19202E);
constexpr uint32_t Border = Rgb(0x2F3B50);
constexpr uint32_t SelectedFill = Rgb(0x1B3151);
constexpr uint32_t Accent = Rgb(0x89B8FF);
constexpr uint32_t AccentHover = Rgb(0xACCEFF);
constexpr uint32_t LightAccent = Rgb(0x99D3FF);
constexpr uint32_t PrimaryText = Rgb(0xF0F5FF);
constexpr uint32_t SecondaryText = Rgb(0xB1C0D8);
constexpr uint32_t Warning = Rgb(0xFFC172);
constexpr uint32_t FocusRing = Rgb(0xF0902D);
// The ring on a light fill (a filled button, the current tab): 3:1 against the
// fill and against the window background, where FocusRing would show 1.2:1.
constexpr uint32_t FocusRingOnLight = Rgb(0x964E1A);
constexpr uint32_t DisabledFill = Rgb(0x202838);
constexpr uint32_t BadgeFill = Rgb(0x1C2A41);
constexpr uint32_t LogoTile = Rgb(0x3B62F3);
constexpr uint32_t GpuAccent = Rgb(0xBA97FF);
constexpr uint32_t RamAccent = Rgb(0x4FE0C0);
} // namespace palette

// The contrast ratio of two colours by their relative luminance (sRGB), from 1 to 21.
double ContrastRatio(uint32_t first, uint32_t second);
