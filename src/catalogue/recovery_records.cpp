#include "catalogue/recovery_records.h"

#include <cwchar>

#include "catalogue/catalogue.h"
#include "catalogue/power_schemes.h"
#include "core/format.h"
#include "os/registry.h"

const wchar_t* const kRecoveryStateLabels[8] = {
    L"", L"Restore", L"Already set", L"Skipped", L"Verified", L"Retry", L"Store", L"Check log",
};

namespace {

// RecordWritten when the records would go into the program's own key.
RecordWrite CheckRecoveryKeyIsOwn() {
    switch (CheckRecoveryKeyLink()) {
    case RecoveryKeyLink::Own:
        return RecordWritten;
    case RecoveryKeyLink::Linked:
        return RecordKeyLinked;
    case RecoveryKeyLink::Unknown:
        break;
    }
    return RecordNotWritten;
}

// The durability probe, below the recovery key; a name already taken gets the
// next of these numbers.
constexpr wchar_t kDurabilityProbeSubkey[] = L"Software\\Quillmarsh\\Recovery\\DurabilityCheck";
constexpr int kDurabilityProbeNames = 8;
constexpr size_t kProbeSubkeyUnits = sizeof kDurabilityProbeSubkey / sizeof(wchar_t) + 4;

// Windows opens an existing volatile key without a word when asked for a lasting
// one, and a volatile key is gone, records and all, at the next restart. Below a
// volatile key it refuses a new lasting key, so a probe made and deleted again
// tells which kind the recovery key is. Only a probe made now tells, and only
// that one is deleted: a key of the name that exists already (an interrupted
// run's, or anyone's) is left as it is and the next name tried. RecordWritten:
// the key lasts and the record may go in.
RecordWrite CheckRecoveryKeyLasts() {
    for (int name = 1; name <= kDurabilityProbeNames; ++name) {
        wchar_t probe[kProbeSubkeyUnits];
        const bool named = name == 1 ? FormatText(probe, L"%ls", kDurabilityProbeSubkey)
                                     : FormatText(probe, L"%ls%d", kDurabilityProbeSubkey, name);
        if (!named) {
            return RecordNotWritten;
        }
        bool created = false;
        const uint32_t result = os::MakeUserRegistryKey(probe, &created);
        if (result == os::kErrorChildMustBeVolatile) {
            return RecordKeyVolatile;
        }
        if (result != 0) {
            return RecordNotWritten;
        }
        if (created) {
            os::DeleteUserRegistryKey(probe);
            return RecordWritten;
        }
    }
    return RecordNotWritten; // every name taken: nothing made now can tell
}

bool AcceptsText(int item, const wchar_t* text) {
    if (IsAppItem(item)) {
        return IsValidPackageFullName(text, catalogue[item].packageName, catalogue[item].publisherId);
    }
    if (item == kPlanItem) {
        // A saved Balanced or custom scheme is never restored.
        return std::wcscmp(text, kHighPerformanceScheme) == 0 || std::wcscmp(text, kPowerSaverScheme) == 0;
    }
    return std::wcscmp(text, L"on") == 0;
}

} // namespace

const wchar_t* RecoveryValueName(int item) {
    static const wchar_t* const kSettingNames[kSettingsItemCount] = {L"Plan", L"Controls", L"Windows"};
    return item < kSettingsItemCount ? kSettingNames[item] : catalogue[item].packageName;
}

RecordRead ReadRecoveryValue(int item, wchar_t* output) {
    // Zeroed first: Wine and Windows differ in whether they terminate a value
    // stored without its terminator, and the length below must not run past it.
    std::wmemset(output, L'\0', kRecoveryValueUnits);
    uint32_t size = kRecoveryValueUnits * sizeof(wchar_t);
    // Not expanded: a REG_EXPAND_SZ value stays itself and is refused, so what a
    // record means never depends on an environment variable.
    const uint32_t result = os::GetUserRegistryValue(kRecoverySubkey, RecoveryValueName(item),
                                                     os::kRestrictToSz | os::kNoExpand, output, &size);
    if (result == os::kErrorFileNotFound || result == os::kErrorPathNotFound) {
        output[0] = L'\0'; // whatever the call left there is not a record
        return RecordAbsent;
    }
    // The size must be exactly the text and one terminator: this rejects empty
    // values and values with embedded NULs.
    const size_t length = result == 0 ? wcsnlen(output, kRecoveryValueUnits) : 0;
    const bool wellFormed = result == 0 && size != 0 && output[0] != L'\0' && length < kRecoveryValueUnits &&
                            size == (length + 1) * sizeof(wchar_t);
    if (!wellFormed || !AcceptsText(item, output)) {
        output[0] = L'\0';
        return RecordUnusable;
    }
    return RecordValid;
}

RecordWrite WriteRecoveryRecord(int item, const wchar_t* text) {
    const RecordWrite own = CheckRecoveryKeyIsOwn();
    if (own != RecordWritten) {
        return own;
    }
    os::ScopedRegistryKey key;
    const uint32_t opened = os::CreateUserRegistryKey(kRecoverySubkey, key.Out());
    if (opened != 0) {
        return opened == os::kErrorChildMustBeVolatile ? RecordKeyVolatile : RecordNotWritten;
    }
    const RecordWrite lasts = CheckRecoveryKeyLasts();
    if (lasts != RecordWritten) {
        return lasts;
    }
    const uint32_t bytes = static_cast<uint32_t>((std::wcslen(text) + 1) * sizeof(wchar_t));
    return os::SetRegistryValue(key.Get(), RecoveryValueName(item), os::kRegSz, text, bytes) == 0
               ? RecordWritten
               : RecordNotWritten;
}

bool WriteRecoveryValue(int item, const wchar_t* text) {
    return WriteRecoveryRecord(item, text) == RecordWritten;
}

bool DeleteRecoveryValue(int item) {
    if (CheckRecoveryKeyIsOwn() != RecordWritten) {
        return false; // not a record of the program's
    }
    os::ScopedRegistryKey key;
    if (os::CreateUserRegistryKey(kRecoverySubkey, key.Out()) != 0) {
        return false;
    }
    return os::DeleteRegistryValue(key.Get(), RecoveryValueName(item)) == 0;
}

bool RecoveryValueMatchesEntry(int item) {
    wchar_t saved[kRecoveryValueUnits];
    return ReadRecoveryValue(item, saved) == RecordValid &&
           std::wcscmp(saved, appState.recoveryEntries[item].savedValue) == 0;
}

bool DeleteRecoveryValueIfEquals(int item, const wchar_t* text) {
    wchar_t saved[kRecoveryValueUnits];
    if (ReadRecoveryValue(item, saved) != RecordValid || std::wcscmp(saved, text) != 0) {
        return false;
    }
    return DeleteRecoveryValue(item);
}

const wchar_t* RecoveryStateLabel(RecoveryState state) {
    const int index = static_cast<int>(state);
    return index >= 0 && index < 8 ? kRecoveryStateLabels[index] : kRecoveryStateLabels[0];
}
