// What the Windows suite may change of the user it runs as: the program's registry
// tree, the active power scheme and both animation settings. A listener takes them
// before each test and puts them back after it, so a run on a real PC loses nothing.
// The state taken is also kept on disk until it is put back: after a crash in the
// middle of a test, the next run puts it back before anything else.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/power.h"

namespace win32_suite {

struct RegistryValue {
    std::wstring name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    bool operator==(const RegistryValue& other) const {
        return name == other.name && type == other.type && data == other.data;
    }
};

// One key with every value (type and bytes) and every subkey, each list by name.
struct RegistryTree {
    std::wstring name;
    std::vector<RegistryValue> values;
    std::vector<RegistryTree> subkeys;
    bool operator==(const RegistryTree& other) const {
        return name == other.name && values == other.values && subkeys == other.subkeys;
    }
};

// HKEY_CURRENT_USER\Software\Quillmarsh, or nothing when the key does not exist.
struct UserState {
    bool programKeyExists = false;
    RegistryTree programKey;
    bool hasPowerScheme = false; // false where the power calls do not answer
    os::Guid powerScheme{};
    bool hasClientAreaAnimation = false;
    int32_t clientAreaAnimation = 0;
    bool hasMinimizeAnimation = false;
    int32_t minimizeAnimation = 0;
};

// Reads the state; false when the program's key exists but cannot be read whole.
bool ReadUserState(UserState* state);

// Writes back what differs from STATE; each part that could not be put back is
// added to PROBLEMS.
void RestoreUserState(const UserState& state, std::vector<std::string>* problems);

// The copy on disk: %LOCALAPPDATA%\QuillmarshTests\user-state.bin. Saving writes
// a new file and renames it over the old one, so a crash leaves one whole copy.
bool SaveUserStateCopy(const UserState& state);
// False when there is no copy or it cannot be read whole.
bool LoadUserStateCopy(UserState* state);
void DeleteUserStateCopy();

// Puts back a copy that a run which ended in the middle of a test left, then
// deletes it. False (with the reason on stderr) when a copy exists but cannot be
// read or put back: the suite must not start over it.
bool RestoreLeftUserState();

// Takes the state at the start of every test and restores it at its end. A state
// that cannot be read stops the run before the test; one that cannot be restored
// is reported on stderr and fails the run.
class UserStateGuard : public testing::EmptyTestEventListener {
  public:
    // Saves the state on disk too; ends the run when it cannot be saved.
    void OnTestStart(const testing::TestInfo& test) override;
    void OnTestEnd(const testing::TestInfo& test) override;
    bool AllRestored() const { return allRestored_; }

  private:
    UserState saved_;
    bool allRestored_ = true;
};

} // namespace win32_suite
