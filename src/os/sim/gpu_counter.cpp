#include "os/gpu_counter.h"

#include <cstring>
#include <cwchar>

#include "os/sim/machine.h"

namespace os {

namespace {

constexpr wchar_t kGpuEnginePath[] = L"\\GPU Engine(*)\\Utilization Percentage";

int queryToken;
int counterToken;

PdhQuery QueryHandle() {
    return reinterpret_cast<PdhQuery>(&queryToken);
}

PdhCounter CounterHandle() {
    return reinterpret_cast<PdhCounter>(&counterToken);
}

bool QueryOpen(PdhQuery query) {
    return query == QueryHandle() && sim::machine().usage.openPdhQueries > 0;
}

// The items, then the names they point to, as PDH lays the array out.
size_t ArrayBytes(const std::vector<sim::GpuEngineItem>& items) {
    size_t bytes = items.size() * sizeof(CounterValueItem);
    for (const sim::GpuEngineItem& item : items) {
        bytes += (item.name.size() + 1) * sizeof(wchar_t);
    }
    return bytes;
}

void FillArray(const std::vector<sim::GpuEngineItem>& items, void* buffer) {
    CounterValueItem* records = static_cast<CounterValueItem*>(buffer);
    wchar_t* names = reinterpret_cast<wchar_t*>(records + items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        std::memcpy(names, items[i].name.c_str(), (items[i].name.size() + 1) * sizeof(wchar_t));
        records[i] = CounterValueItem{names, CounterValue{items[i].status, items[i].value}};
        names += items[i].name.size() + 1;
    }
}

} // namespace

uint32_t OpenPdhQuery(PdhQuery* query) {
    if (const uint32_t failure = sim::EnterCall(sim::Call::PdhOpenQueryW)) {
        return failure;
    }
    ++sim::machine().usage.openPdhQueries;
    *query = QueryHandle();
    return 0;
}

uint32_t AddPdhEnglishCounter(PdhQuery query, const wchar_t* path, PdhCounter* counter) {
    if (const uint32_t failure = sim::EnterCall(sim::Call::PdhAddEnglishCounterW)) {
        return failure;
    }
    sim::Machine& m = sim::machine();
    m.usage.pdhCounterPaths.push_back(path);
    if (!QueryOpen(query)) {
        return kPdhInvalidHandle;
    }
    if (!m.usage.gpuCounterExists || std::wcscmp(path, kGpuEnginePath) != 0) {
        return kPdhNoObject;
    }
    *counter = CounterHandle();
    return 0;
}

uint32_t CollectPdhQueryData(PdhQuery query) {
    if (const uint32_t failure = sim::EnterCall(sim::Call::PdhCollectQueryData)) {
        return failure;
    }
    return QueryOpen(query) ? 0 : kPdhInvalidHandle;
}

uint32_t GetPdhFormattedCounterArray(PdhCounter counter, uint32_t format, uint32_t* bufferSize,
                                     uint32_t* itemCount, void* buffer) {
    if (const uint32_t failure = sim::EnterCall(sim::Call::PdhGetFormattedCounterArrayW)) {
        return failure;
    }
    const sim::Machine& m = sim::machine();
    if (counter != CounterHandle() || m.usage.openPdhQueries == 0) {
        return kPdhInvalidHandle;
    }
    if (format != kPdhFormatDouble) {
        return kPdhInvalidArgument;
    }
    const size_t needed = ArrayBytes(m.usage.gpuEngineItems);
    if (buffer == nullptr || *bufferSize < needed) {
        *bufferSize = m.usage.gpuArraySizeAnswer.value_or(static_cast<uint32_t>(needed));
        *itemCount = static_cast<uint32_t>(m.usage.gpuEngineItems.size());
        return kPdhMoreData;
    }
    if (m.usage.gpuArrayFillResult != 0) {
        return m.usage.gpuArrayFillResult;
    }
    FillArray(m.usage.gpuEngineItems, buffer);
    *bufferSize = static_cast<uint32_t>(needed);
    *itemCount = static_cast<uint32_t>(m.usage.gpuEngineItems.size());
    return 0;
}

uint32_t ClosePdhQuery(PdhQuery query) {
    if (const uint32_t failure = sim::EnterCall(sim::Call::PdhCloseQuery)) {
        return failure;
    }
    if (!QueryOpen(query)) {
        return kPdhInvalidHandle;
    }
    --sim::machine().usage.openPdhQueries;
    return 0;
}

} // namespace os
