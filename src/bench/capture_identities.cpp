#include "bench/capture_identities.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

CaptureLineReader::CaptureLineReader(ByteSource source) : line_{}, raw_{}, first_(true) {
    StartLines(lines_, source);
}

int CaptureLineReader::Next(char** fields, const char** raw) {
    size_t length = 0;
    char* text = NextLine(lines_, line_, &length);
    if (text == nullptr) {
        return -1;
    }
    TerminateLine(text, length);
    if (first_ && length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
        text += 3;
    }
    first_ = false;
    if (raw != nullptr) {
        const size_t kept = std::min(std::strlen(text), sizeof raw_ - 1);
        std::memcpy(raw_, text, kept);
        raw_[kept] = '\0';
        *raw = raw_;
    }
    const int count = SplitCsvLine(text, fields);
    return count < 0 ? 0 : count;
}

int CaptureLineReader::Header(char** fields, const char** raw) {
    for (;;) {
        const char* line = nullptr;
        const int count = Next(fields, &line);
        if (raw != nullptr) {
            *raw = line;
        }
        if (count < 0 || line == nullptr || line[0] != '/' || line[1] != '/') {
            return count;
        }
    }
}

namespace {

// Open addressing over the identities by a hash of their three values.
constexpr uint32_t kIdentitySlots = 2 * kTalliedIdentities;

uint32_t HashValues(const char* const values[3]) {
    uint32_t hash = 2166136261u;
    for (int i = 0; i < 3; ++i) {
        for (const char* at = values[i]; *at != '\0'; ++at) {
            hash = (hash ^ static_cast<unsigned char>(*at)) * 16777619u;
        }
        hash = (hash ^ 0xFFu) * 16777619u; // a separator no value holds
    }
    return hash;
}

bool SameValues(const CaptureIdentityTally& tally, const CaptureIdentity& identity,
                const char* const values[3]) {
    return std::strcmp(tally.Text(identity.application), values[0]) == 0 &&
           std::strcmp(tally.Text(identity.processId), values[1]) == 0 &&
           std::strcmp(tally.Text(identity.swapChain), values[2]) == 0;
}

// Copies value into the tally's text; false when memory ran out.
bool KeepText(CaptureIdentityTally& tally, const char* value, size_t* offset) {
    const size_t length = std::strlen(value) + 1;
    if (tally.textUsed + length > tally.textCapacity) {
        const size_t capacity = std::max(tally.textCapacity * 2, tally.textUsed + length + 4096);
        void* grown = std::realloc(tally.text.get(), capacity);
        if (grown == nullptr) {
            return false;
        }
        static_cast<void>(tally.text.release());
        tally.text.reset(static_cast<char*>(grown));
        tally.textCapacity = capacity;
    }
    std::memcpy(tally.text.get() + tally.textUsed, value, length);
    *offset = tally.textUsed;
    tally.textUsed += length;
    return true;
}

bool AddIdentity(CaptureIdentityTally& tally, const char* const values[3]) {
    CaptureIdentity& identity = tally.identities.get()[tally.identityCount];
    identity.frames = 1;
    identity.applicationIndex = -1;
    if (!KeepText(tally, values[0], &identity.application) ||
        !KeepText(tally, values[1], &identity.processId) ||
        !KeepText(tally, values[2], &identity.swapChain)) {
        return false;
    }
    ++tally.identityCount;
    return true;
}

// Each identity's application, in the order the applications first appear.
void GroupByApplication(CaptureIdentityTally& tally) {
    CaptureIdentity* identities = tally.identities.get();
    CaptureApplication* applications = tally.applications.get();
    for (int32_t i = 0; i < tally.identityCount; ++i) {
        CaptureIdentity& identity = identities[i];
        int32_t at = 0;
        while (at < tally.applicationCount &&
               std::strcmp(tally.Text(applications[at].name), tally.Text(identity.application)) != 0) {
            ++at;
        }
        if (at == tally.applicationCount) {
            applications[at] = CaptureApplication{identity.application, 0, 0};
            ++tally.applicationCount;
        }
        applications[at].frames += identity.frames;
        ++applications[at].identityCount;
        identity.applicationIndex = at;
    }
}

void Empty(CaptureIdentityTally& tally) {
    tally.text.reset();
    tally.identities.reset();
    tally.applications.reset();
    tally.textUsed = 0;
    tally.textCapacity = 0;
    tally.identityCount = 0;
    tally.applicationCount = 0;
    tally.others = 0;
}

} // namespace

bool TallyCaptureIdentities(ByteSource source, CaptureIdentityTally* tally) {
    Empty(*tally);
    tally->identities.reset(
        static_cast<CaptureIdentity*>(std::malloc(sizeof(CaptureIdentity) * kTalliedIdentities)));
    tally->applications.reset(
        static_cast<CaptureApplication*>(std::malloc(sizeof(CaptureApplication) * kTalliedIdentities)));
    const ScopedMemory<int32_t> slots(static_cast<int32_t*>(std::malloc(sizeof(int32_t) * kIdentitySlots)));
    const ScopedMemory<CaptureLineReader> lines(
        static_cast<CaptureLineReader*>(std::malloc(sizeof(CaptureLineReader))));
    if (tally->identities == nullptr || tally->applications == nullptr || slots == nullptr ||
        lines == nullptr) {
        Empty(*tally);
        return false;
    }
    for (uint32_t slot = 0; slot < kIdentitySlots; ++slot) {
        slots.get()[slot] = -1;
    }
    CaptureLineReader& reader = *new (lines.get()) CaptureLineReader(source);
    char* fields[kCsvFieldCapacity];
    const int headerCount = reader.Header(fields, nullptr);
    const int columns[3] = {FindCsvColumn(fields, headerCount, "Application"),
                            FindCsvColumn(fields, headerCount, "ProcessID"),
                            FindCsvColumn(fields, headerCount, "SwapChainAddress")};
    for (;;) {
        const int count = reader.Next(fields, nullptr);
        if (count < 0) {
            break;
        }
        if (count <= 1 && (count == 0 || fields[0][0] == '\0')) {
            continue; // blank
        }
        const char* values[3];
        for (int i = 0; i < 3; ++i) {
            values[i] = columns[i] >= 0 && columns[i] < count ? fields[columns[i]] : "";
        }
        uint32_t slot = HashValues(values) % kIdentitySlots;
        while (slots.get()[slot] >= 0 &&
               !SameValues(*tally, tally->identities.get()[slots.get()[slot]], values)) {
            slot = (slot + 1) % kIdentitySlots;
        }
        if (slots.get()[slot] >= 0) {
            ++tally->identities.get()[slots.get()[slot]].frames;
        } else if (tally->identityCount < kTalliedIdentities) {
            if (!AddIdentity(*tally, values)) {
                Empty(*tally);
                return false;
            }
            slots.get()[slot] = tally->identityCount - 1;
        } else {
            ++tally->others;
        }
    }
    GroupByApplication(*tally);
    return true;
}
