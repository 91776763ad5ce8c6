// The one way into a simulated port: the log, the hooks a test set before a
// call and the failures it injected.
#include <algorithm>

#include "os/sim/machine.h"

namespace sim {

void Machine::Fail(Call call, uint32_t code) {
    injectedFailures[call] = InjectedFailure{code, true, false};
}

void Machine::StopFailing(Call call) {
    const auto found = injectedFailures.find(call);
    if (found != injectedFailures.end()) {
        found->second.active = false;
    }
}

void Machine::BeforeCall(Call call, std::function<void()> action, int nth) {
    beforeCallHooks.push_back(CallHook{call, nth, std::move(action)});
}

namespace {

// The hooks due at this call, taken out of the machine in the order they were
// set. Hooks the actions set count from the next call on.
std::vector<std::function<void()>> TakeHooksDueAt(Call call) {
    std::vector<CallHook>& hooks = machine().beforeCallHooks;
    std::vector<std::function<void()>> due;
    for (CallHook& hook : hooks) {
        if (hook.call == call && --hook.callsLeft <= 0) {
            due.push_back(std::move(hook.action));
        }
    }
    hooks.erase(
        std::remove_if(hooks.begin(), hooks.end(), [](const CallHook& hook) { return hook.callsLeft <= 0; }),
        hooks.end());
    return due;
}

std::string LogEntry(Call call, const std::wstring& detail) {
    std::string entry = CallName(call);
    if (!detail.empty()) {
        entry += ' ';
        for (wchar_t unit : detail) {
            entry += unit < 0x80 ? static_cast<char>(unit) : '?';
        }
    }
    return entry;
}

} // namespace

uint32_t EnterCall(Call call, const std::wstring& detail) {
    // The hooks run first: they may change the machine the call then sees.
    for (const std::function<void()>& action : TakeHooksDueAt(call)) {
        action();
    }
    Machine& m = machine();
    m.calls.push_back(LogEntry(call, detail));
    const auto failing = m.injectedFailures.find(call);
    if (failing == m.injectedFailures.end() || !failing->second.active) {
        return 0;
    }
    failing->second.reached = true;
    return failing->second.code;
}

std::vector<std::string> UnreachedFailures() {
    const Machine& m = machine();
    std::vector<std::string> unreached;
    for (const auto& [call, failure] : m.injectedFailures) {
        if (!CanFail(call)) {
            unreached.push_back(std::string(CallName(call)) + " was told to fail with " +
                                std::to_string(failure.code) + " but has no way to fail");
        } else if (!failure.reached) {
            unreached.push_back(std::string(CallName(call)) + " was told to fail with " +
                                std::to_string(failure.code) + " but was never called");
        }
    }
    for (const CallHook& hook : m.beforeCallHooks) {
        unreached.push_back(std::string("the hook before ") + CallName(hook.call) + " never ran");
    }
    return unreached;
}

} // namespace sim
