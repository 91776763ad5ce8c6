// The simulated process ports on the cases Windows answers under Wine in
// tests/win32/process_twin_test.cpp (tests/support/process_twin_cases.h).
#include "os/process.h"
#include "support/process_twin_cases.h"
#include "support/sim_test.h"

namespace {

using process_twin::Subject;

constexpr uint32_t kChildId = 612;
constexpr uint64_t kOwnCreationTime = 133500000000000000;
constexpr uint64_t kChildCreationTime = 133500000123456789;
const wchar_t kOwnImagePath[] = L"C:\\Program Files\\Quillmarsh\\Quillmarsh.exe";
const wchar_t kChildImagePath[] = L"C:\\Users\\Player\\AppData\\Local\\Temp\\test_browser.exe";

sim::Process RunningProcess(uint32_t id, const wchar_t* imagePath, uint64_t creationTime) {
    sim::Process process;
    process.id = id;
    process.imagePath = imagePath;
    process.snapshotName = process.imagePath.substr(process.imagePath.find_last_of(L'\\') + 1);
    process.creationTime = creationTime;
    process.workingSetBytes = 24u << 20;
    return process;
}

// This program's own process as an entry of the table, like the real one, and
// the child as a process of the same user at Normal.
class SimulatedMachine : public process_twin::Machine {
  public:
    SimulatedMachine() {
        sim::AddProcess(
            RunningProcess(sim::machine().processTable.currentProcessId, kOwnImagePath, kOwnCreationTime));
    }
    bool StartChild() override {
        return sim::AddProcess(RunningProcess(kChildId, kChildImagePath, kChildCreationTime)) == kChildId;
    }
    void EndChild() override { sim::EndProcess(kChildId); }
    uint32_t OwnId() const override { return sim::machine().processTable.currentProcessId; }
    uint32_t ChildId() const override { return kChildId; }
    std::wstring ImagePathOf(Subject subject) const override {
        return subject == Subject::OwnProcess ? kOwnImagePath : kChildImagePath;
    }
    uint64_t CreationTimeOf(Subject subject) const override {
        return subject == Subject::OwnProcess ? kOwnCreationTime : kChildCreationTime;
    }
};

class SimProcessTwin : public SimTest, public testing::WithParamInterface<process_twin::Case> {};

TEST_P(SimProcessTwin, AnswersAsWindows) {
    SimulatedMachine simulated;
    process_twin::RunCase(GetParam(), simulated);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimProcessTwin, testing::ValuesIn(process_twin::kCases),
                         process_twin::CaseName);

} // namespace
