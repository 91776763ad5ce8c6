#include "scan/inventory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The source both the program and the stand-in PowerShell are built from, one
// piece a line.
std::vector<std::wstring> SourceLines() {
    const std::string here = __FILE__;
    std::ifstream file(here.substr(0, here.find_last_of('/')) + "/../../src/scan/inventory_script.ps1",
                       std::ios::binary);
    std::vector<std::wstring> lines;
    for (std::string line; std::getline(file, line);) {
        lines.emplace_back(line.begin(), line.end()); // the script is plain ASCII
    }
    return lines;
}

TEST(InventoryScript, IsOneLineOf3229CharactersWithoutADoubleQuote) {
    const std::wstring script = InventoryScript;
    EXPECT_EQ(script.size(), 3229u);
    EXPECT_EQ(script.find(L'"'), std::wstring::npos);
    EXPECT_EQ(script.find_first_of(L"\r\n"), std::wstring::npos);
}

TEST(InventoryScript, IsItsPiecesJoinedInOrder) {
    std::wstring joined;
    for (int i = 0; i < kInventoryScriptPieceCount; ++i) {
        const std::wstring piece = kInventoryScriptPieces[i];
        if (i + 1 < kInventoryScriptPieceCount) {
            EXPECT_EQ(piece.back(), L';') << "piece " << i + 1;
        }
        joined += piece;
    }
    EXPECT_EQ(joined, InventoryScript);
    // The build turned each source line into its piece unchanged (backslashes included).
    const std::vector<std::wstring> lines = SourceLines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kInventoryScriptPieceCount));
    for (int i = 0; i < kInventoryScriptPieceCount; ++i) {
        EXPECT_EQ(std::wstring(kInventoryScriptPieces[i]), lines[static_cast<size_t>(i)])
            << "piece " << i + 1;
    }
    EXPECT_EQ(std::wstring(kInventoryScriptPieces[0]), L"$ErrorActionPreference='Stop';");
    EXPECT_EQ(std::wstring(kInventoryScriptPieces[kInventoryScriptPieceCount - 1]), L"emit 'done' 1");
}

TEST(InventoryScript, EmitsItsKeysInOutputOrder) {
    const std::wstring script = InventoryScript;
    const wchar_t* const keys[] = {
        L"emit 'os'",      L"emit 'build'",  L"emit 'type'",     L"emit 'vendor'", L"emit 'cpu'",
        L"emit 'model'",   L"emit 'ram'",    L"emit 'desktop'",  L"emit 'board'",  L"emit ('gpu'",
        L"emit 'gpus'",    L"emit 'disk'",   L"emit 'low'",      L"emit 'drives'", L"emit 'startup'",
        L"emit 'bar'",     L"emit 'seen'",   L"emit 'pkg'",      L"emit 'apps'",   L"emit 'speed'",
        L"emit 'sticks'",  L"emit 'cores'",  L"emit 'pagefile'", L"emit 'net'",    L"emit ('load'",
        L"emit 'capture'", L"emit 'done' 1",
    };
    size_t previous = 0;
    for (const wchar_t* key : keys) {
        const size_t at = script.find(key);
        ASSERT_NE(at, std::wstring::npos) << "missing: " << std::string(key, key + std::wcslen(key));
        EXPECT_GT(at, previous) << std::string(key, key + std::wcslen(key));
        previous = at;
    }
}

// PowerShell's -f operator and a number's own ToString format in the user's culture
// ("31,2", "1.204", "1\u202F204"); the script's numbers go through inv, which formats
// without it, so every screen shows one number format.
TEST(InventoryScript, FormatsItsNumbersWithoutTheUsersCulture) {
    const std::wstring script = InventoryScript;
    EXPECT_NE(script.find(L"function inv($f){[string]::Format([cultureinfo]::InvariantCulture,$f,$args)};"),
              std::wstring::npos);
    EXPECT_EQ(script.find(L" -f "), std::wstring::npos);
    EXPECT_EQ(script.find(L"ToString("), std::wstring::npos);
    EXPECT_EQ(script.find(L"LinkSpeed"), std::wstring::npos); // the module's text, in the display language
    for (const wchar_t* format :
         {L"{0:N1} GB usable", L"{1:N0} of {2:N0} GB free", L"{1:N1}% CPU", L"{0:0.#} {1}"}) {
        const size_t at = script.find(format);
        ASSERT_NE(at, std::wstring::npos) << std::string(format, format + std::wcslen(format));
        const size_t call = script.rfind(L"inv '", at);
        EXPECT_NE(call, std::wstring::npos);
        EXPECT_GT(script.find(L'\'', call + 5), at); // inside that call's format text
    }
}

TEST(InventoryScript, NeverListsTheProgramItself) {
    const std::wstring script = InventoryScript;
    EXPECT_NE(script.find(L"-notin ('powershell','Quillmarsh','WmiPrvSE')"), std::wstring::npos);
    EXPECT_NE(script.find(L"[\\r\\n]"), std::wstring::npos); // the regex, not the control characters
}

} // namespace
