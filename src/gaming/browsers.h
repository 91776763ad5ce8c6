// Finding the running browser processes Gaming Mode may lower, knowing each one
// again later by its image path, user and creation time, and changing its
// priority class only when all three still match.
#pragma once

#include <cstdint>

#include "core/app_state.h"
#include "os/process.h"

// The index of one of the four browsers, in the table's order: the matching
// order and the order of the page's rows.
using BrowserKind = int32_t;

struct BrowserKindInfo {
    const wchar_t* displayName;
    const wchar_t* executableName;
};
extern const BrowserKindInfo kBrowserKinds[kBrowserKindCount];

// The first kind whose executable name equals name (ASCII case folded), or -1.
BrowserKind MatchBrowserExecutable(const wchar_t* name);

// A record in the registry is 16 bytes: process id (4, unsigned), kind (4,
// signed), creation time (8, unsigned), little-endian, no padding.
constexpr uint32_t kBrowserRecordBytes = 16;
void StoreBrowserRecord(const BrowserProcessRecord& record, uint8_t* bytes);
BrowserProcessRecord LoadBrowserRecord(const uint8_t* bytes);
bool SameBrowserRecord(const BrowserProcessRecord& left, const BrowserProcessRecord& right);

// Rebuilds appState.eligibleBrowsers: the browsers of this user in this
// session that run at Normal, at most 256, in snapshot order.
void EnumerateBrowsers();

// The process's creation time when it is that browser (by its full image path)
// and runs as this program's user; 0 otherwise. The handle needs
// kIdentifyBrowserAccess; the caller closes it.
constexpr uint32_t kIdentifyBrowserAccess =
    os::kQueryFullImagePathAccess | os::kOpenProcessTokenForQueryAccess | os::kReadProcessCreationTimeAccess;
uint64_t IdentifyBrowserProcess(os::ProcessHandle process, BrowserKind kind);

// What each open of a browser asks for: exactly the rights of the calls made on
// that handle. Listing identifies it and reads its class and working set; the
// check before a session identifies it and reads its class; a change does that
// and sets the class.
constexpr uint32_t kListBrowserAccess =
    kIdentifyBrowserAccess | os::kReadPriorityClassAccess | os::kReadWorkingSetSizeAccess;
constexpr uint32_t kRecheckBrowserAccess = kIdentifyBrowserAccess | os::kReadPriorityClassAccess;
constexpr uint32_t kChangeBrowserPriorityAccess =
    kIdentifyBrowserAccess | os::kReadPriorityClassAccess | os::kChangePriorityClassAccess;

enum class PriorityDirection {
    Lower,   // Normal to Below normal
    Restore, // Below normal to Normal
};

enum class PriorityOutcome : int32_t {
    Unresolved = -1, // not checked, or not made or not confirmed: keep the record
    LeftAlone = 0,   // nothing changed and nothing to do
    Verified = 1,    // changed and read back as the target class
};

PriorityOutcome ChangeRecordPriority(const BrowserProcessRecord& record, PriorityDirection direction);
