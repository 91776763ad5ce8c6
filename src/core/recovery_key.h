// The program's only persistent state: one registry key under HKEY_CURRENT_USER.
// The change engine keeps its recovery records there and Gaming Mode its
// BrowserSession value, each touching only its own values.
#pragma once

constexpr wchar_t kRecoverySubkey[] = L"Software\\Quillmarsh\\Recovery";
