#include "os/gpu_counter.h"

#include <windows.h>

#include <pdh.h>
#include <pdhmsg.h>

#include <cstddef>

#include "os/win32/handles.h"
#include "os/win32/system32.h"

namespace os {

static_assert(kPdhFormatDouble == PDH_FMT_DOUBLE, "PDH_FMT_DOUBLE");
static_assert(kPdhStatusValidData == PDH_CSTATUS_VALID_DATA, "PDH_CSTATUS_VALID_DATA");
static_assert(kPdhStatusNewData == PDH_CSTATUS_NEW_DATA, "PDH_CSTATUS_NEW_DATA");

static_assert(sizeof(CounterValueItem) == sizeof(PDH_FMT_COUNTERVALUE_ITEM_W), "the PDH item layout");
static_assert(offsetof(CounterValueItem, name) == offsetof(PDH_FMT_COUNTERVALUE_ITEM_W, szName), "name");
static_assert(offsetof(CounterValueItem, value) == offsetof(PDH_FMT_COUNTERVALUE_ITEM_W, FmtValue), "value");
static_assert(offsetof(CounterValue, status) == offsetof(PDH_FMT_COUNTERVALUE, CStatus), "status");
static_assert(offsetof(CounterValue, doubleValue) == offsetof(PDH_FMT_COUNTERVALUE, doubleValue), "double");

namespace {

template <typename Function> Function BindPdh(const char* name) {
    return win32::BindSystem32<Function>(L"pdh.dll", name);
}

} // namespace

uint32_t OpenPdhQuery(PdhQuery* query) {
    using Function = PDH_STATUS(WINAPI*)(LPCWSTR, DWORD_PTR, PDH_HQUERY*);
    static const auto openQuery = BindPdh<Function>("PdhOpenQueryW");
    if (!openQuery) {
        return ERROR_PROC_NOT_FOUND;
    }
    PDH_HQUERY handle = nullptr;
    const PDH_STATUS status = openQuery(nullptr, 0, &handle);
    *query = win32::Opaque<PdhQuery>(handle);
    return static_cast<uint32_t>(status);
}

uint32_t AddPdhEnglishCounter(PdhQuery query, const wchar_t* path, PdhCounter* counter) {
    using Function = PDH_STATUS(WINAPI*)(PDH_HQUERY, LPCWSTR, DWORD_PTR, PDH_HCOUNTER*);
    static const auto addCounter = BindPdh<Function>("PdhAddEnglishCounterW");
    if (!addCounter) {
        return ERROR_PROC_NOT_FOUND;
    }
    PDH_HCOUNTER handle = nullptr;
    const PDH_STATUS status = addCounter(win32::Native(query), path, 0, &handle);
    *counter = win32::Opaque<PdhCounter>(handle);
    return static_cast<uint32_t>(status);
}

uint32_t CollectPdhQueryData(PdhQuery query) {
    using Function = PDH_STATUS(WINAPI*)(PDH_HQUERY);
    static const auto collect = BindPdh<Function>("PdhCollectQueryData");
    if (!collect) {
        return ERROR_PROC_NOT_FOUND;
    }
    return static_cast<uint32_t>(collect(win32::Native(query)));
}

uint32_t GetPdhFormattedCounterArray(PdhCounter counter, uint32_t format, uint32_t* bufferSize,
                                     uint32_t* itemCount, void* buffer) {
    using Function = PDH_STATUS(WINAPI*)(PDH_HCOUNTER, DWORD, LPDWORD, LPDWORD, PPDH_FMT_COUNTERVALUE_ITEM_W);
    static const auto getArray = BindPdh<Function>("PdhGetFormattedCounterArrayW");
    if (!getArray) {
        return ERROR_PROC_NOT_FOUND;
    }
    DWORD size = *bufferSize;
    DWORD count = *itemCount;
    const PDH_STATUS status = getArray(win32::Native(counter), format, &size, &count,
                                       static_cast<PPDH_FMT_COUNTERVALUE_ITEM_W>(buffer));
    *bufferSize = size;
    *itemCount = count;
    return static_cast<uint32_t>(status);
}

uint32_t ClosePdhQuery(PdhQuery query) {
    using Function = PDH_STATUS(WINAPI*)(PDH_HQUERY);
    static const auto closeQuery = BindPdh<Function>("PdhCloseQuery");
    if (!closeQuery) {
        return ERROR_PROC_NOT_FOUND;
    }
    return static_cast<uint32_t>(closeQuery(win32::Native(query)));
}

} // namespace os
