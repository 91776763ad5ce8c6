// Finding the running browser processes Gaming Mode may lower.
#pragma once

#include "core/app_state.h"

// One supported browser; the table's order is the matching order and the order
// of the rows on the Gaming Mode page.
struct BrowserKindEntry {
    const wchar_t* displayName;
    const wchar_t* executableName;
};

// By BrowserKind.
constexpr BrowserKindEntry kBrowserKinds[kBrowserKindCount] = {
    {L"Chrome", L"chrome.exe"},
    {L"Edge", L"msedge.exe"},
    {L"Firefox", L"firefox.exe"},
    {L"Brave", L"brave.exe"},
};

// Rebuilds the list of eligible browser processes.
void EnumerateBrowsers();
