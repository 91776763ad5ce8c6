#include "scan/inventory.h"

#include <climits>
#include <cstring>
#include <cwchar>

#include "core/text.h"
#include "scan/powershell_runner.h"

constexpr const wchar_t* kInventoryScriptPieces[kInventoryScriptPieceCount] = {
    L"$ErrorActionPreference='Stop';",
    L"[Console]::OutputEncoding=[Text.UTF8Encoding]::new($false);",
    L"function emit($k,$v){if($null -ne $v){[Console]::WriteLine($k+'='+([string]$v -replace '[\\r\\n]',' '))}};",
    L"$o=Get-CimInstance Win32_OperatingSystem;",
    L"$c=@(Get-CimInstance Win32_Processor);",
    L"$m=Get-CimInstance Win32_ComputerSystem;",
    L"emit 'os' ($o.Caption+'   /   Build '+$o.BuildNumber);",
    L"emit 'build' $o.BuildNumber;",
    L"emit 'type' $o.ProductType;",
    L"if($c.Count -eq 1){emit 'vendor' $c[0].Manufacturer};",
    L"emit 'cpu' ($c[0].Name.Trim()+'   /   '+$m.NumberOfLogicalProcessors+' threads');",
    L"emit 'model' ($m.Manufacturer+' '+$m.Model);",
    L"emit 'ram' (('{0:N1} GB usable     {1:N1} GB available' -f ($m.TotalPhysicalMemory/1073741824),($o.FreePhysicalMemory/1048576)));",
    L"try {if($m.PCSystemType -in (1,3) -and !(Get-CimInstance Win32_Battery)){emit 'desktop' 1}}catch{};",
    L"try {emit 'board' ((Get-CimInstance Win32_BaseBoard|ForEach-Object {$_.Manufacturer+' '+$_.Product}) -join ', ')}catch{};",
    L"try {$i=0;foreach($g in Get-CimInstance Win32_VideoController){emit ('gpu'+$i) ($g.Name+'   /   '+$g.DriverVersion);$i++};emit 'gpus' $i}catch{};",
    L"try {emit 'disk' ((Get-CimInstance Win32_LogicalDisk -Filter 'DriveType=3'|ForEach-Object {'{0} {1:N0} of {2:N0} GB free' -f $_.DeviceID,($_.FreeSpace/1073741824),($_.Size/1073741824);if($_.DeviceID -eq $o.SystemDrive -and $_.FreeSpace -lt 21474836480){$script:low=1}}) -join '     ')}catch{};",
    L"emit 'low' $low;",
    L"try {emit 'drives' ((Get-CimInstance Win32_DiskDrive).Model -join ', ')}catch{};",
    L"try {emit 'startup' @(Get-CimInstance Win32_StartupCommand).Count}catch{};",
    L"try {emit 'bar' ([int][bool](Get-AppxPackage -Name Microsoft.XboxGamingOverlay))}catch{};",
    L"try {$pkgs=@(Get-AppxPackage -PackageTypeFilter Main);foreach($a in $pkgs){emit 'seen' $a.Name;if(!$a.NonRemovable -and !$a.IsFramework -and !$a.IsDevelopmentMode -and $a.Status -eq 'Ok'){emit 'pkg' $a.PackageFullName}};emit 'apps' 1}catch{};",
    L"try {$dimms=@(Get-CimInstance Win32_PhysicalMemory);emit 'speed' (($dimms | ForEach-Object {if($_.ConfiguredClockSpeed){[string]$_.ConfiguredClockSpeed}}) -join ' / ');emit 'sticks' $dimms.Count}catch{};",
    L"emit 'cores' $c[0].NumberOfCores;",
    L"try {emit 'pagefile' ([int]$m.AutomaticManagedPagefile)}catch{};",
    L"try {emit 'net' ((Get-NetAdapter -Physical | Where-Object {$_.Status -eq 'Up'} | ForEach-Object {$_.Name+'   /   '+$_.LinkSpeed}) -join '     ')}catch{};",
    L"try {$loads=@(Get-CimInstance Win32_PerfFormattedData_PerfProc_Process | Where-Object {$_.IDProcess -gt 4 -and $_.Name -notin ('powershell','Quillmarsh','WmiPrvSE')} | Sort-Object PercentProcessorTime -Descending | Select-Object -First 5);$j=0;foreach($proc in $loads){emit ('load'+$j) ('{0}     /     {1:N1}% CPU     /     {2:N0} MB private RAM' -f $proc.Name,($proc.PercentProcessorTime/$m.NumberOfLogicalProcessors),($proc.WorkingSetPrivate/1048576));$j++}}catch{};",
    L"try {emit 'capture' ((Get-Process -Name 'obs64','obs32','Hollowmere','NVIDIA Share','NVIDIA Overlay' -ErrorAction SilentlyContinue | Select-Object -ExpandProperty ProcessName -Unique) -join ', ')}catch{};",
    L"emit 'done' 1",
};

namespace {

constexpr size_t PiecesLength() {
    size_t length = 0;
    for (const wchar_t* piece : kInventoryScriptPieces) {
        while (piece[0] != L'\0') {
            ++piece;
            ++length;
        }
    }
    return length;
}

struct JoinedScript {
    wchar_t text[PiecesLength() + 1];
};

constexpr JoinedScript JoinPieces() {
    JoinedScript joined{};
    size_t at = 0;
    for (const wchar_t* piece : kInventoryScriptPieces) {
        for (; piece[0] != L'\0'; ++piece) {
            joined.text[at++] = piece[0];
        }
    }
    joined.text[at] = L'\0';
    return joined;
}

constexpr JoinedScript kJoinedScript = JoinPieces();

constexpr size_t kTokenUnits = 2048;

bool IsLineBreak(char byte) {
    return byte == '\r' || byte == '\n';
}

void StoreLine(const wchar_t* token, size_t keyLength, const wchar_t* value, PackageLineHandler packageLine) {
    InventoryStore& store = appState.inventory;
    if (keyLength == 4 && std::wcsncmp(token, L"seen", 4) == 0) {
        if (packageLine != nullptr) {
            packageLine(PackageLine::Seen, value);
        }
        return;
    }
    if (keyLength == 3 && std::wcsncmp(token, L"pkg", 3) == 0) {
        if (packageLine != nullptr) {
            packageLine(PackageLine::Pkg, value);
        }
        return;
    }
    if (store.count >= kInventoryCapacity || keyLength > kInventoryKeyUnits - 1) {
        return;
    }
    wchar_t* key = store.keys[store.count];
    std::wmemcpy(key, token, keyLength);
    key[keyLength] = L'\0';
    CopyText(store.values[store.count], kInventoryValueUnits, value);
    ++store.count;
}

} // namespace

const wchar_t* const InventoryScript = kJoinedScript.text;

const wchar_t kUnavailable[] = L"Unavailable";

const wchar_t* LookupInventory(const wchar_t* key) {
    const InventoryStore& store = appState.inventory;
    for (int i = 0; i < store.count; ++i) {
        if (std::wcscmp(store.keys[i], key) == 0) {
            return store.values[i];
        }
    }
    return kUnavailable;
}

int32_t LenientNumber(const wchar_t* text) {
    while (*text == L' ' || (*text >= L'\t' && *text <= L'\r')) {
        ++text;
    }
    const bool negative = *text == L'-';
    if (*text == L'-' || *text == L'+') {
        ++text;
    }
    int64_t magnitude = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        if (magnitude <= INT32_MAX) { // beyond that the result saturates anyway
            magnitude = magnitude * 10 + (*text - L'0');
        }
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

int32_t LookupInventoryNumber(const wchar_t* key) {
    return LenientNumber(LookupInventory(key));
}

void ParseInventoryOutput(PackageLineHandler packageLine) {
    // The runner always terminates the buffer; the bound only keeps a missing
    // terminator from reading past it.
    const char* bytes = PowerShellOutput;
    const size_t total = strnlen(bytes, kPowerShellOutputBytes);
    wchar_t token[kTokenUnits];
    for (size_t start = 0; start < total;) {
        if (IsLineBreak(bytes[start])) {
            ++start; // a run of separators counts as one, so blank lines vanish
            continue;
        }
        size_t end = start;
        while (end < total && !IsLineBreak(bytes[end])) {
            ++end;
        }
        size_t units = 0;
        if (DecodeUtf8(bytes + start, end - start, token, kTokenUnits, &units)) {
            const wchar_t* equals = std::wcschr(token, L'=');
            if (equals != nullptr) {
                StoreLine(token, static_cast<size_t>(equals - token), equals + 1, packageLine);
            }
        }
        start = end;
    }
}
