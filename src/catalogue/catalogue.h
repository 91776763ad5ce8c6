// The ten reversible changes, fixed at build time. An item's index is its identity
// everywhere: 0 the power plan, 1 and 2 the animation settings, 3 to 9 the Store apps.
#pragma once

#include "core/app_state.h"

constexpr int kPlanItem = 0;
constexpr int kControlsAnimationItem = 1; // animation inside controls (client area)
constexpr int kWindowAnimationItem = 2;   // minimise and restore
constexpr int kFirstAppItem = 3;
constexpr int kSettingsItemCount = 3; // items 0 to 2

struct CatalogueItem {
    const wchar_t* title;
    const wchar_t* description;
    const wchar_t* packageName; // app items only, else null
    const wchar_t* publisherId; // app items only, else null
    // The package full name the last scan found; empty when none. Written only by the scan.
    wchar_t installedFullName[kPackageNameUnits];
};

extern CatalogueItem catalogue[kCatalogueItemCount];

// What the restore direction shows for items 0 to 2 instead of title and description.
extern const wchar_t* const restoreTitles[kSettingsItemCount];
extern const wchar_t* const restoreDescriptions[kSettingsItemCount];

inline bool IsAppItem(int item) {
    return item >= kFirstAppItem && item < kCatalogueItemCount;
}

// Empties installedFullName of every item, as at process start.
void ClearInstalledFullNames();

// True when fullName is at most 239 units, starts with packageName and "_", ends
// with "_" and publisherId, is at least N + P + 5 units long, and holds only ASCII
// letters, digits, ".", "-" and "_". It is the only guard on the text placed between
// single quotes in the removal script, so nothing else may be let through.
bool IsValidPackageFullName(const wchar_t* fullName, const wchar_t* packageName, const wchar_t* publisherId);
