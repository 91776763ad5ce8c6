// The cases on which the simulated process ports and the real ones answer
// alike: tests/win32/process_twin_test.cpp runs them against Windows (under
// Wine), tests/os/sim_process_twin_test.cpp against the simulated machine. Each
// case opens one process with one set of rights and makes every call of the
// seam on that handle; a call whose right the handle lacks fails on both. The
// rows hold Windows' answers; where Wine answers otherwise, the Windows test
// says so and why.
//
// Left out: a class change of a process that has exited. Wine makes it and
// reads it back, the simulated machine refuses it; which Windows does is not
// checked here.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "gaming/browsers.h"
#include "os/process.h"

namespace process_twin {

// The process a case opens. The child is started by the test and ended by it;
// it is the only process a case changes.
enum class Subject {
    OwnProcess,
    Child,
    ChildThatExited, // opened while it ran, then ended by the test
    NoProcess,       // an id no process has
};

// The machine a case runs on.
class Machine {
  public:
    virtual ~Machine() = default;
    // Starts the child at Normal priority; false when it could not be started.
    virtual bool StartChild() = 0;
    // Ends the child and waits until it has exited.
    virtual void EndChild() = 0;
    virtual uint32_t OwnId() const = 0;
    virtual uint32_t ChildId() const = 0;
    // The image path and the creation time of the subject as this test knows
    // them without the seam (the starter's own handle, the module's path).
    virtual std::wstring ImagePathOf(Subject subject) const = 0;
    virtual uint64_t CreationTimeOf(Subject subject) const = 0;
};

// Process ids are multiples of four; an odd one never names a process.
constexpr uint32_t kIdNoProcessHas = 0x7FFFFFF1;

inline uint32_t IdOf(const Machine& machine, Subject subject) {
    switch (subject) {
    case Subject::OwnProcess:
        return machine.OwnId();
    case Subject::Child:
    case Subject::ChildThatExited:
        return machine.ChildId();
    case Subject::NoProcess:
        break;
    }
    return kIdNoProcessHas;
}

constexpr uint32_t kNormal = os::kNormalPriorityClass;
constexpr uint32_t kBelowNormal = os::kBelowNormalPriorityClass;

// What the read ports answer on the handle.
struct Reads {
    bool imagePath;
    bool token;
    bool creationTime;
    uint32_t priorityClass; // 0: refused
    bool workingSet;
};
constexpr Reads kEveryReadAtNormal{true, true, true, kNormal, true};
constexpr Reads kNoRead{false, false, false, 0, false};

// A class change on the handle and the class read back after it.
struct Change {
    uint32_t to; // 0: no change is tried
    bool works;
    uint32_t classAfter;
};
constexpr Change kNoChange{0, false, 0};

struct Case {
    const char* name;
    Subject subject;
    uint32_t access;
    uint32_t openError; // 0: the process opens
    Reads reads;
    Change change;
};

const Case kCases[] = {
    {"OwnProcessWithTheListingRights", Subject::OwnProcess, kListBrowserAccess, 0, kEveryReadAtNormal,
     kNoChange},
    {"ChildWithTheListingRights", Subject::Child, kListBrowserAccess, 0, kEveryReadAtNormal,
     Change{kBelowNormal, false, kNormal}},
    {"ChildWithTheChangeRights", Subject::Child, kChangeBrowserPriorityAccess, 0, kEveryReadAtNormal,
     Change{kBelowNormal, true, kBelowNormal}},
    {"ChildWithTheChangeRightAlone", Subject::Child, os::kChangePriorityClassAccess, 0, kNoRead,
     Change{kBelowNormal, true, kBelowNormal}},
    {"ChildThatExitedWithTheListingRights", Subject::ChildThatExited, kListBrowserAccess, 0,
     kEveryReadAtNormal, kNoChange},
    {"AnIdNoProcessHas", Subject::NoProcess, kListBrowserAccess, os::kErrorInvalidParameter, kNoRead,
     kNoChange},
};

inline std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// A failed case names itself rather than printing its bytes.
inline void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

inline void ExpectTheSameUserAsThisProgram(os::AccessToken token) {
    os::ScopedAccessToken own;
    ASSERT_TRUE(os::OpenOwnProcessTokenForQuery(own.Out()));
    alignas(8) uint8_t ownUser[256];
    alignas(8) uint8_t user[256];
    ASSERT_TRUE(os::ReadTokenUser(own.Get(), ownUser, sizeof ownUser));
    ASSERT_TRUE(os::ReadTokenUser(token, user, sizeof user));
    EXPECT_TRUE(os::TokenUsersEqual(ownUser, user));
}

// Each read port on the handle, judged against the case.
inline void ExpectReads(const Case& c, Machine& machine, os::ProcessHandle process) {
    wchar_t path[1024];
    uint32_t units = 1024;
    const bool pathRead = os::QueryFullImagePath(process, path, &units);
    EXPECT_EQ(pathRead, c.reads.imagePath);
    if (pathRead) {
        EXPECT_EQ(std::wstring(path, units), machine.ImagePathOf(c.subject));
    }

    os::ScopedAccessToken token;
    const bool tokenOpened = os::OpenProcessTokenForQuery(process, token.Out());
    EXPECT_EQ(tokenOpened, c.reads.token);
    if (tokenOpened) {
        ExpectTheSameUserAsThisProgram(token.Get());
    }

    uint64_t created = 0;
    const bool timeRead = os::ReadProcessCreationTime(process, &created);
    EXPECT_EQ(timeRead, c.reads.creationTime);
    if (timeRead) {
        EXPECT_EQ(created, machine.CreationTimeOf(c.subject));
    }

    EXPECT_EQ(os::ReadPriorityClass(process), c.reads.priorityClass);

    uint64_t workingSet = 0;
    const bool workingSetRead = os::ReadWorkingSetSize(process, &workingSet);
    EXPECT_EQ(workingSetRead, c.reads.workingSet);
    // Once it has exited, Wine reads 0 bytes and the simulated machine the last
    // size; the program reads the size of processes it has just found running.
    if (workingSetRead && c.subject != Subject::ChildThatExited) {
        EXPECT_GT(workingSet, 0u);
    }
}

// The class read back through the case's handle when it may read it, else
// through a second handle with only the reading right.
inline uint32_t ClassReadBack(const Case& c, uint32_t processId, os::ProcessHandle process) {
    if ((c.access & os::kReadPriorityClassAccess) == os::kReadPriorityClassAccess) {
        return os::ReadPriorityClass(process);
    }
    uint32_t error = 0;
    const os::ScopedProcess reader(
        os::OpenProcessWithAccess(processId, os::kReadPriorityClassAccess, &error));
    return reader ? os::ReadPriorityClass(reader.Get()) : 0;
}

inline void RunCase(const Case& c, Machine& machine) {
    if (c.subject == Subject::Child || c.subject == Subject::ChildThatExited) {
        ASSERT_TRUE(machine.StartChild());
    }
    const uint32_t processId = IdOf(machine, c.subject);
    uint32_t error = ~0u;
    const os::ScopedProcess process(os::OpenProcessWithAccess(processId, c.access, &error));
    EXPECT_EQ(error, c.openError);
    if (c.openError != 0) {
        EXPECT_FALSE(process);
        return;
    }
    ASSERT_TRUE(process);
    if (c.subject == Subject::ChildThatExited) {
        machine.EndChild();
    }
    ExpectReads(c, machine, process.Get());
    if (c.change.to != 0) {
        EXPECT_EQ(os::ChangePriorityClass(process.Get(), c.change.to), c.change.works);
        EXPECT_EQ(ClassReadBack(c, processId, process.Get()), c.change.classAfter);
    }
}

} // namespace process_twin
