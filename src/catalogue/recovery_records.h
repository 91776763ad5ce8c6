// Recovery records: one REG_SZ value per catalogue item under
// HKEY_CURRENT_USER\Software\Quillmarsh\Recovery, written before a change so that
// it can be undone later, also after a restart. The BrowserSession value in the
// same key belongs to Gaming Mode and is never touched here.
#pragma once

#include "core/app_state.h"
#include "core/recovery_key.h"

constexpr int kRecoveryValueUnits = kPackageNameUnits; // values are read into 240 units

// "Plan", "Controls", "Windows", or the item's package name.
const wchar_t* RecoveryValueName(int item);

enum RecordRead : int {
    RecordUnusable = -1, // a record exists but cannot be used
    RecordAbsent = 0,    // no value, or no key yet
    RecordValid = 1,     // its text is in output
};

// RecordValid: the text in output (kRecoveryValueUnits). RecordUnusable: any type
// but REG_SZ, REG_EXPAND_SZ included; too long, empty, an embedded NUL, or a text
// the item does not accept. output is empty unless the record is valid.
RecordRead ReadRecoveryValue(int item, wchar_t* output);

enum RecordWrite : int32_t {
    RecordWritten = 0,
    RecordNotWritten = 1,
    RecordKeyVolatile = 2, // the key, or one above it, is volatile: gone at the next restart
    RecordKeyLinked = 3,   // the key, or the program's key above it, is a registry link to another key
};

// Writes text as the item's value, creating the key when needed, but only into a
// key of the program's own (no link to another key) that survives a restart.
RecordWrite WriteRecoveryRecord(int item, const wchar_t* text);

// WriteRecoveryRecord gave RecordWritten.
bool WriteRecoveryValue(int item, const wchar_t* text);

// Deletes the item's value; false when there is none, it could not be deleted, or
// the key is a link to another key.
bool DeleteRecoveryValue(int item);

// The record is valid and still holds the entry's savedValue exactly.
bool RecoveryValueMatchesEntry(int item);

// Deletes the record only when it is valid and holds exactly text; otherwise
// returns false without touching the registry.
bool DeleteRecoveryValueIfEquals(int item, const wchar_t* text);

// "", "Restore", "Already set", "Skipped", "Verified", "Retry", "Store", "Check log".
extern const wchar_t* const kRecoveryStateLabels[8];
const wchar_t* RecoveryStateLabel(RecoveryState state);
