// The two Store app scripts: removing one installed main package for the current
// account, and checking (or registering again) an app. Their texts are
// app_register_script.ps1 and app_remove_script.ps1, shared with the Wine
// stand-in through the generated os/app_scripts_text.h.
#pragma once

#include <cstdint>

constexpr int kAppScriptUnits = 1800;

enum AppCheckResult : int32_t {
    AppMissing = 1,
    AppPresent = 2,
    AppCheckFailed = 3,
};

enum AppRemoveResult : int32_t {
    AppRemoved = 1,
    AppAlreadyAbsent = 2,
    AppRemoveFailed = 3,
};

// Fills the register script for app item 3 to 9 into script (kAppScriptUnits).
// False when the item is no app item or the text does not fit.
bool FillAppRegisterScript(int item, bool registerApp, wchar_t* script);

// Fills the removal script; false, with script empty, unless fullName passes
// IsValidPackageFullName for the item (the only guard on the text between the
// script's single quotes) and the text fits.
bool FillAppRemoveScript(int item, const wchar_t* fullName, wchar_t* script);

// Runs the register script: AppMissing or AppPresent only for a successful run
// whose whole output is the word and one line end (CR LF or LF); anything else,
// or a failed run, is AppCheckFailed. With registerApp it first registers the
// family again when no main package of the name is installed.
AppCheckResult CheckOrRegisterApp(int item, bool registerApp);

// Runs the removal script for exactly fullName. A successful run is
// AppAlreadyAbsent when exactly one line of its output is "ALREADY_ABSENT" alone
// (warning lines may stand before or after it) and AppRemoved when it printed
// nothing; any other output, a failed run or a script that could not be filled
// is AppRemoveFailed.
AppRemoveResult RemoveApp(int item, const wchar_t* fullName);
