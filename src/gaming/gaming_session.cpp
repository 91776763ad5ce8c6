#include "gaming/gaming_session.h"

#include <cstring>
#include <cwchar>

#include "core/app_state.h"
#include "core/format.h"
#include "core/recovery_key.h"
#include "core/text.h"
#include "gaming/browsers.h"
#include "os/desktop.h"
#include "os/dialogs.h"
#include "os/process.h"
#include "os/registry.h"

namespace {

constexpr uint64_t kMinuteMs = 60000;
constexpr int32_t kLinkCountdownSeconds = 8;
constexpr size_t kConfirmationUnits = 960;

GamingSession& Session() {
    return appState.gaming;
}

void SetStatus(const wchar_t* text) {
    CopyText(Session().statusText, kStatusTextUnits, text);
}

// --- the record ------------------------------------------------------------------

uint32_t SerialiseTracked(uint8_t* bytes) {
    const GamingSession& session = Session();
    for (int32_t i = 0; i < session.trackedCount; ++i) {
        StoreBrowserRecord(session.trackedRecords[i], bytes + kBrowserRecordBytes * static_cast<uint32_t>(i));
    }
    return kBrowserRecordBytes * static_cast<uint32_t>(session.trackedCount);
}

// Brings the BrowserSession value in line: written, or deleted when nothing is
// tracked; never in a key that a link leads to, which is another program's.
bool WriteOrDeleteRecord(const uint8_t* bytes, uint32_t size) {
    if (CheckRecoveryKeyLink() != RecoveryKeyLink::Own) {
        return false;
    }
    os::ScopedRegistryKey key;
    if (os::CreateUserRegistryKey(kRecoverySubkey, key.Out()) != 0) {
        return false;
    }
    if (size > 0) {
        return os::SetRegistryValue(key.Get(), kBrowserSessionValue, os::kRegBinary, bytes, size) == 0;
    }
    const uint32_t deleted = os::DeleteRegistryValue(key.Get(), kBrowserSessionValue);
    return deleted == 0 || deleted == os::kErrorFileNotFound; // nothing to delete counts as done
}

uint32_t ReadRecord(uint8_t* bytes, uint32_t* size) {
    *size = kBrowserSessionMaxBytes;
    return os::GetUserRegistryValue(kRecoverySubkey, kBrowserSessionValue, os::kRestrictToBinary, bytes,
                                    size);
}

bool IsAbsent(uint32_t readResult) {
    return readResult == os::kErrorFileNotFound || readResult == os::kErrorPathNotFound;
}

// --- lowering ----------------------------------------------------------------------

// The records of the fresh list whose kind is selected, in list order.
int32_t CollectCandidates(BrowserProcessRecord* candidates) {
    const EligibleBrowserList& list = appState.eligibleBrowsers;
    int32_t count = 0;
    for (int32_t i = 0; i < list.count; ++i) {
        const BrowserKind kind = list.records[i].kind;
        if (kind >= 0 && kind < kBrowserKindCount && Session().selectedKinds[kind] != 0) {
            candidates[count++] = list.records[i];
        }
    }
    return count;
}

// Appends to text (960 units) and keeps it terminated whatever happens.
template <typename... Arguments> void Append(wchar_t* text, const wchar_t* format, Arguments... arguments) {
    const size_t used = std::wcslen(text);
    static_cast<void>(FormatText(text + used, kConfirmationUnits - used, format, arguments...));
}

void BuildConfirmation(wchar_t* text) {
    text[0] = L'\0';
    Append(text, L"Lower CPU priority from Normal to Below normal for %d minutes?\n\n",
           Session().durationMinutes);
    for (int kind = 0; kind < kBrowserKindCount; ++kind) {
        const int32_t processes = appState.eligibleBrowsers.processCount[kind];
        if (Session().selectedKinds[kind] != 0 && processes > 0) {
            Append(text, L"%ls   /   %d %ls\n", kBrowserKinds[kind].displayName, processes,
                   CountNoun(processes, L"process", L"processes"));
        }
    }
}

bool UserConfirmsSession(wchar_t* text) {
    Append(
        text, L"%ls",
        L"\nThis can reduce CPU competition. Browser playback or calls may stutter. No tabs close. New "
        L"processes stay unchanged.\n\nRestore on timeout, exit or linked window close. After a crash, reopen "
        L"Quillmarsh to review recovery.");
    return os::ShowMessageBox(appState.mainWindow, text, L"Review gaming session",
                              os::kMessageBoxYesNo | os::kMessageBoxSecondDefault) == os::kAnswerYes;
}

// Still the same process, at Normal, after however long the question stayed open.
bool StillEligible(const BrowserProcessRecord& candidate) {
    uint32_t openError = 0;
    const os::ScopedProcess process(
        os::OpenProcessWithAccess(candidate.processId, kRecheckBrowserAccess, &openError));
    if (!process) {
        return false;
    }
    const uint64_t identity = IdentifyBrowserProcess(process.Get(), candidate.kind);
    const uint32_t priorityClass = os::ReadPriorityClass(process.Get());
    return candidate.creationTime != 0 && identity == candidate.creationTime &&
           priorityClass == os::kNormalPriorityClass;
}

void TrackStillEligible(const BrowserProcessRecord* candidates, int32_t count) {
    GamingSession& session = Session();
    session.trackedCount = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (StillEligible(candidates[i])) {
            session.trackedRecords[session.trackedCount++] = candidates[i];
        }
    }
}

// Keeps what was lowered and what could not be put back at once; returns the
// number verified.
int32_t LowerTracked() {
    GamingSession& session = Session();
    int32_t kept = 0;
    int32_t verified = 0;
    for (int32_t i = 0; i < session.trackedCount; ++i) {
        const BrowserProcessRecord record = session.trackedRecords[i];
        bool keep = false;
        switch (ChangeRecordPriority(record, PriorityDirection::Lower)) {
        case PriorityOutcome::Verified:
            keep = true;
            ++verified;
            break;
        case PriorityOutcome::LeftAlone:
            break;
        case PriorityOutcome::Unresolved:
            keep = ChangeRecordPriority(record, PriorityDirection::Restore) == PriorityOutcome::Unresolved;
            break;
        }
        if (keep) {
            session.trackedRecords[kept++] = record;
        }
    }
    session.trackedCount = kept;
    return verified;
}

// --- the link ----------------------------------------------------------------------

bool IsForeignTopLevelWindow(os::WindowHandle window, uint32_t* processId) {
    *processId = 0;
    if (window == nullptr || window == appState.mainWindow || window == os::ShellWindow() ||
        window == os::DesktopWindow()) {
        return false;
    }
    return os::WindowOwner(window, processId) != 0 && *processId != os::CurrentProcessId();
}

void LinkForegroundWindow() {
    GamingSession& session = Session();
    const os::WindowHandle window = os::ForegroundWindow();
    uint32_t processId = 0;
    if (!IsForeignTopLevelWindow(window, &processId)) {
        SetStatus(L"No window linked. Try again and switch to your game within eight seconds.");
        return;
    }
    session.linkedWindow = window;
    session.linkedProcessId = processId;
    SetStatus(L"Linked to the selected window. Closing it ends this session.");
}

} // namespace

bool PersistBrowserSession() {
    uint8_t written[kBrowserSessionMaxBytes];
    const uint32_t size = SerialiseTracked(written);
    if (!WriteOrDeleteRecord(written, size)) {
        return false;
    }
    uint8_t readBack[kBrowserSessionMaxBytes];
    uint32_t readSize = 0;
    const uint32_t read = ReadRecord(readBack, &readSize);
    if (size == 0) {
        return IsAbsent(read);
    }
    return read == 0 && readSize == size && std::memcmp(readBack, written, size) == 0;
}

void StartGamingSession() {
    GamingSession& session = Session();
    if (!GamingSessionMayStart()) {
        return;
    }
    EnumerateBrowsers();
    wchar_t confirmation[kConfirmationUnits];
    BuildConfirmation(confirmation);
    BrowserProcessRecord candidates[kBrowserRecordCapacity];
    const int32_t candidateCount = CollectCandidates(candidates);
    if (candidateCount == 0) {
        SetStatus(L"No eligible processes found. Refresh and select a running browser.");
        return;
    }
    if (!UserConfirmsSession(confirmation)) {
        return;
    }
    TrackStillEligible(candidates, candidateCount);
    if (session.trackedCount == 0) {
        SetStatus(L"All selected processes changed or exited. Nothing applied.");
        return;
    }
    if (!PersistBrowserSession()) {
        session.trackedCount = 0;
        session.persistFailed = !PersistBrowserSession(); // now removes whatever was written
        SetStatus(L"Could not verify recovery information. No changes made.");
        return;
    }
    const int32_t verified = LowerTracked();
    session.persistFailed = !PersistBrowserSession();
    if (verified > 0) {
        // Counted from the lowering, not from the question.
        session.deadlineTick = os::TickCount() + static_cast<uint64_t>(session.durationMinutes) * kMinuteMs;
    }
    if (session.persistFailed) {
        SetStatus(L"Recovery log update failed. End the session and retry cleanup.");
    } else {
        FormatText(
            session.statusText,
            L"%d verified    /    %d skipped or unverified. Use Link window to end when a game closes.",
            verified, candidateCount - verified);
    }
}

void EndGamingSession() {
    GamingSession& session = Session();
    int32_t kept = 0;
    int32_t restored = 0;
    for (int32_t i = 0; i < session.trackedCount; ++i) {
        const BrowserProcessRecord record = session.trackedRecords[i];
        const PriorityOutcome outcome = ChangeRecordPriority(record, PriorityDirection::Restore);
        if (outcome == PriorityOutcome::Unresolved) {
            session.trackedRecords[kept++] = record;
        } else if (outcome == PriorityOutcome::Verified) {
            ++restored;
        }
    }
    session.trackedCount = kept;
    session.deadlineTick = 0;
    session.linkedWindow = nullptr;
    session.linkedProcessId = 0;
    session.linkCountdown = 0;
    session.persistFailed = !PersistBrowserSession();
    FormatText(session.statusText,
               session.persistFailed
                   ? L"%d restored. %d unresolved. Recovery log update failed. Retry cleanup."
                   : L"%d restored. %d unresolved. Exited or externally changed processes left alone.",
               restored, kept);
}

void ReviewLeftoverSession() {
    GamingSession& session = Session();
    uint8_t stored[kBrowserSessionMaxBytes];
    uint32_t size = 0;
    const uint32_t read = ReadRecord(stored, &size);
    session.leftoverPending = false;
    if (IsAbsent(read)) {
        return;
    }
    session.leftoverPending = true;
    if (read != 0 || size == 0 || size > kBrowserSessionMaxBytes || size % kBrowserRecordBytes != 0) {
        SetStatus(
            L"Cannot verify the previous session. Priorities are unchanged. Retry after checking access.");
        return;
    }
    const int answer = os::ShowMessageBox(
        appState.mainWindow,
        L"A previous browser record remains. Its priority may have been changed manually.\n\nYes restores "
        L"matching Below normal browsers to Normal.\nNo clears the record without changing priorities.\nCancel "
        L"leaves both untouched for later review.",
        L"Previous Gaming Mode session", os::kMessageBoxYesNoCancel | os::kMessageBoxThirdDefault);
    if (answer != os::kAnswerYes && answer != os::kAnswerNo) {
        SetStatus(L"Previous priorities left untouched. Review the saved session before starting a new one.");
        return;
    }
    session.leftoverPending = false;
    session.trackedCount = 0;
    if (answer == os::kAnswerYes) {
        const int32_t count = static_cast<int32_t>(size / kBrowserRecordBytes);
        for (int32_t i = 0; i < count; ++i) {
            session.trackedRecords[i] =
                LoadBrowserRecord(stored + kBrowserRecordBytes * static_cast<uint32_t>(i));
        }
        session.trackedCount = count;
    }
    EndGamingSession();
}

void GamingSessionTick() {
    GamingSession& session = Session();
    if (!SessionRuns()) {
        return;
    }
    uint32_t owner = 0;
    if (session.linkedWindow != nullptr) {
        os::WindowOwner(session.linkedWindow, &owner); // a window that is gone has no owner
    }
    if (os::TickCount() >= session.deadlineTick ||
        (session.linkedWindow != nullptr && owner != session.linkedProcessId)) {
        EndGamingSession();
        if (!GamingRecoveryPending()) {
            EnumerateBrowsers(); // the page returns to the list, with the browsers running now
        }
        return;
    }
    if (session.linkCountdown > 0 && --session.linkCountdown == 0) {
        LinkForegroundWindow();
    }
}

void LinkOrUnlinkWindow() {
    GamingSession& session = Session();
    if (!SessionRuns()) {
        return;
    }
    if (session.linkedWindow != nullptr) {
        session.linkedWindow = nullptr;
        SetStatus(L"Window unlinked. Timer still active.");
        return;
    }
    session.linkCountdown = kLinkCountdownSeconds; // pressed again: the eight seconds start again
}

void EndReviewOrRetry() {
    if (Session().leftoverPending) {
        ReviewLeftoverSession();
    } else {
        EndGamingSession();
    }
    EnumerateBrowsers();
}

bool GamingRecoveryPending() {
    const GamingSession& session = Session();
    return !SessionRuns() && (session.trackedCount > 0 || session.leftoverPending || session.persistFailed);
}

bool GamingSessionMayStart() {
    const GamingSession& session = Session();
    return !SessionRuns() && session.trackedCount == 0 && !session.leftoverPending && !session.persistFailed;
}

uint64_t RemainingMinutes(uint64_t deadlineTick, uint64_t now) {
    // Rounded up without adding to the difference, which could wrap near the top of the range.
    return now >= deadlineTick ? 0 : (deadlineTick - now - 1) / kMinuteMs + 1;
}
