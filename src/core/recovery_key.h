// The program's only persistent state: one registry key under HKEY_CURRENT_USER.
// The change engine keeps its recovery records there and Gaming Mode its
// BrowserSession value, each touching only its own values.
#pragma once

constexpr wchar_t kProgramSubkey[] = L"Software\\Quillmarsh";
constexpr wchar_t kRecoverySubkey[] = L"Software\\Quillmarsh\\Recovery";

enum class RecoveryKeyLink {
    Own,     // neither key is a link (a key not made yet is none)
    Linked,  // the program's key or the recovery key is a registry link
    Unknown, // it could not be told
};

// A registry link sends every open of it, and of the keys below it, to a key of
// another program: values written, and keys made and deleted, through the
// recovery key would be written, made and deleted there. So each of the two keys
// is opened as itself before anything is written.
RecoveryKeyLink CheckRecoveryKeyLink();
