#include "gaming/browsers.h"

#include "core/text.h"

const BrowserKindInfo kBrowserKinds[kBrowserKindCount] = {
    {L"Chrome", L"chrome.exe"},
    {L"Edge", L"msedge.exe"},
    {L"Firefox", L"firefox.exe"},
    {L"Brave", L"brave.exe"},
};

namespace {

constexpr uint32_t kImagePathUnits = 2048;
constexpr uint32_t kTokenUserBytes = 256;

struct ClassChange {
    uint32_t expectedNow;
    uint32_t target;
};

ClassChange ClassChangeFor(PriorityDirection direction) {
    return direction == PriorityDirection::Lower
               ? ClassChange{os::kNormalPriorityClass, os::kBelowNormalPriorityClass}
               : ClassChange{os::kBelowNormalPriorityClass, os::kNormalPriorityClass};
}

void StoreLittleEndian(uint64_t value, int bytes, uint8_t* out) {
    for (int i = 0; i < bytes; ++i) {
        out[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

uint64_t LoadLittleEndian(const uint8_t* in, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= static_cast<uint64_t>(in[i]) << (8 * i);
    }
    return value;
}

// The file name of a full path, or null when the path has no backslash.
const wchar_t* FileNameOf(const wchar_t* path) {
    const wchar_t* name = nullptr;
    for (const wchar_t* unit = path; *unit != L'\0'; ++unit) {
        if (*unit == L'\\') {
            name = unit + 1;
        }
    }
    return name;
}

bool ImageIsBrowser(os::ProcessHandle process, BrowserKind kind) {
    wchar_t path[kImagePathUnits];
    uint32_t units = kImagePathUnits;
    if (!os::QueryFullImagePath(process, path, &units)) {
        return false;
    }
    path[kImagePathUnits - 1] = L'\0';
    const wchar_t* name = FileNameOf(path);
    return name != nullptr && MatchBrowserExecutable(name) == kind;
}

// Both tokens' users, each read into 256 bytes, are one SID.
bool RunsAsThisUser(os::ProcessHandle process) {
    os::ScopedAccessToken ownToken;
    os::ScopedAccessToken targetToken;
    if (!os::OpenOwnProcessTokenForQuery(ownToken.Out()) ||
        !os::OpenProcessTokenForQuery(process, targetToken.Out())) {
        return false;
    }
    alignas(8) uint8_t ownUser[kTokenUserBytes];
    alignas(8) uint8_t targetUser[kTokenUserBytes];
    return os::ReadTokenUser(ownToken.Get(), ownUser, kTokenUserBytes) &&
           os::ReadTokenUser(targetToken.Get(), targetUser, kTokenUserBytes) &&
           os::TokenUsersEqual(ownUser, targetUser);
}

// --- enumeration -------------------------------------------------------------------

void ClearList(EligibleBrowserList& list) {
    list.count = 0;
    for (int kind = 0; kind < kBrowserKindCount; ++kind) {
        list.processCount[kind] = 0;
        list.workingSetMiB[kind] = 0;
    }
}

// Lists one snapshot entry when it is eligible: a browser executable in our own
// session, opened for query, identified, at normal priority.
void ConsiderEntry(const os::ProcessEntry& entry, uint32_t ownSession, EligibleBrowserList& list) {
    const BrowserKind kind = MatchBrowserExecutable(entry.executableName);
    if (kind < 0) {
        return;
    }
    uint32_t session = 0;
    if (!os::ProcessSessionId(entry.processId, &session) || session != ownSession) {
        return;
    }
    uint32_t openError = 0;
    const os::ScopedProcess process(
        os::OpenProcessWithAccess(entry.processId, kListBrowserAccess, &openError));
    if (!process) {
        return;
    }
    const uint64_t creationTime = IdentifyBrowserProcess(process.Get(), kind);
    if (creationTime == 0 || os::ReadPriorityClass(process.Get()) != os::kNormalPriorityClass) {
        return;
    }
    list.records[list.count++] = BrowserProcessRecord{entry.processId, kind, creationTime};
    ++list.processCount[kind];
    uint64_t workingSet = 0;
    if (os::ReadWorkingSetSize(process.Get(), &workingSet)) {
        list.workingSetMiB[kind] += workingSet >> 20;
    }
}

} // namespace

BrowserKind MatchBrowserExecutable(const wchar_t* name) {
    for (int kind = 0; kind < kBrowserKindCount; ++kind) {
        if (EqualsAsciiNoCase(name, kBrowserKinds[kind].executableName)) {
            return kind;
        }
    }
    return -1;
}

void StoreBrowserRecord(const BrowserProcessRecord& record, uint8_t* bytes) {
    StoreLittleEndian(record.processId, 4, bytes);
    StoreLittleEndian(static_cast<uint32_t>(record.kind), 4, bytes + 4);
    StoreLittleEndian(record.creationTime, 8, bytes + 8);
}

BrowserProcessRecord LoadBrowserRecord(const uint8_t* bytes) {
    BrowserProcessRecord record{};
    record.processId = static_cast<uint32_t>(LoadLittleEndian(bytes, 4));
    record.kind = static_cast<int32_t>(static_cast<uint32_t>(LoadLittleEndian(bytes + 4, 4)));
    record.creationTime = LoadLittleEndian(bytes + 8, 8);
    return record;
}

bool SameBrowserRecord(const BrowserProcessRecord& left, const BrowserProcessRecord& right) {
    return left.processId == right.processId && left.kind == right.kind &&
           left.creationTime == right.creationTime;
}

uint64_t IdentifyBrowserProcess(os::ProcessHandle process, BrowserKind kind) {
    if (static_cast<uint32_t>(kind) >= kBrowserKindCount) {
        return 0;
    }
    if (!ImageIsBrowser(process, kind) || !RunsAsThisUser(process)) {
        return 0;
    }
    uint64_t creationTime = 0;
    return os::ReadProcessCreationTime(process, &creationTime) ? creationTime : 0;
}

void EnumerateBrowsers() {
    EligibleBrowserList& list = appState.eligibleBrowsers;
    ClearList(list);
    uint32_t ownSession = 0;
    if (!os::ProcessSessionId(os::CurrentProcessId(), &ownSession)) {
        return;
    }
    const os::ScopedProcessSnapshot snapshot(os::CreateProcessSnapshot());
    if (!snapshot) {
        return;
    }
    os::ProcessEntry entry{};
    for (bool more = os::FirstSnapshotProcess(snapshot.Get(), &entry);
         more && list.count < kBrowserRecordCapacity;
         more = os::NextSnapshotProcess(snapshot.Get(), &entry)) {
        ConsiderEntry(entry, ownSession, list);
    }
}

PriorityOutcome ChangeRecordPriority(const BrowserProcessRecord& record, PriorityDirection direction) {
    uint32_t openError = 0;
    const os::ScopedProcess process(
        os::OpenProcessWithAccess(record.processId, kChangeBrowserPriorityAccess, &openError));
    if (!process) {
        return openError == os::kErrorInvalidParameter ? PriorityOutcome::LeftAlone
                                                       : PriorityOutcome::Unresolved;
    }
    const uint64_t identity = IdentifyBrowserProcess(process.Get(), record.kind);
    const uint32_t currentClass = os::ReadPriorityClass(process.Get());
    PriorityOutcome outcome =
        identity == 0 || currentClass == 0 ? PriorityOutcome::Unresolved : PriorityOutcome::LeftAlone;
    const ClassChange change = ClassChangeFor(direction);
    if (currentClass == change.expectedNow && record.creationTime != 0 && identity == record.creationTime) {
        if (os::ChangePriorityClass(process.Get(), change.target)) {
            outcome = os::ReadPriorityClass(process.Get()) == change.target ? PriorityOutcome::Verified
                                                                            : PriorityOutcome::Unresolved;
        } else {
            // A failed lowering changed nothing; a failed restore leaves the process lowered.
            outcome = direction == PriorityDirection::Lower ? PriorityOutcome::LeftAlone
                                                            : PriorityOutcome::Unresolved;
        }
    }
    return outcome;
}
