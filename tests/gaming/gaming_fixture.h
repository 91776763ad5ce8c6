// A simulated PC with browsers running, for the Gaming Mode suites.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "gaming/browsers.h"
#include "support/sim_test.h"

constexpr BrowserKind kChrome = 0;
constexpr BrowserKind kEdge = 1;
constexpr BrowserKind kFirefox = 2;
constexpr BrowserKind kBrave = 3;
constexpr wchar_t kOtherUser[] = L"S-1-5-21-3623811015-3361044348-30300820-1002";

// Every process differs in its creation time, derived from its id.
inline uint64_t CreatedAt(uint32_t id) {
    return 133500000000000000ull + 10000000ull * id;
}

// A browser of this user in this session at Normal.
inline uint32_t Browser(uint32_t id, const wchar_t* executable, uint64_t workingSetBytes = 200ull << 20) {
    return sim::AddProcess(sim::BrowserProcess(id, executable, CreatedAt(id), workingSetBytes));
}

inline sim::Process& Running(uint32_t id) {
    sim::Process* process = sim::FindProcess(id);
    if (process == nullptr) {
        ADD_FAILURE() << "no process " << id;
        static sim::Process none;
        return none;
    }
    return *process;
}

inline uint32_t ClassOf(uint32_t id) {
    return Running(id).priorityClass;
}

inline BrowserProcessRecord RecordOf(uint32_t id, BrowserKind kind) {
    return BrowserProcessRecord{id, kind, CreatedAt(id)};
}

// Calls logged whose entry starts with prefix.
inline int CallCount(const std::string& prefix) {
    int count = 0;
    for (const std::string& call : sim::machine().calls) {
        count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return count;
}

inline bool operator==(const BrowserProcessRecord& left, const BrowserProcessRecord& right) {
    return SameBrowserRecord(left, right);
}

inline std::ostream& operator<<(std::ostream& out, const BrowserProcessRecord& record) {
    return out << "{" << record.processId << ", " << record.kind << ", " << record.creationTime << "}";
}

inline std::ostream& operator<<(std::ostream& out, PriorityOutcome outcome) {
    return out << static_cast<int>(outcome);
}

class GamingTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        appState.busyPhase = Idle;
        machine().window.created = true; // the main window exists
        appState.mainWindow = sim::MainWindowHandle();
    }
};
