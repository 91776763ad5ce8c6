// The Performance Data Helper calls behind the GPU engine counter. pdh.dll is
// bound at run time from System32; a missing DLL or function is a failed call
// (ERROR_PROC_NOT_FOUND, 127). Results are PDH status codes, 0 for success.
#pragma once

#include "os/os_types.h"
#include "os/scoped_handle.h"

namespace os {

struct PdhQueryTag;
struct PdhCounterTag;
using PdhQuery = PdhQueryTag*;
using PdhCounter = PdhCounterTag*;

constexpr uint32_t kPdhFormatDouble = 0x200; // PDH_FMT_DOUBLE
constexpr uint32_t kPdhStatusValidData = 0;  // PDH_CSTATUS_VALID_DATA
constexpr uint32_t kPdhStatusNewData = 1;    // PDH_CSTATUS_NEW_DATA

// Laid out as PDH_FMT_COUNTERVALUE_ITEM_W with a double value: the instance name,
// then the counter status and the value. The array the counter hands back is a
// run of these, followed by the names they point to.
struct CounterValue {
    uint32_t status;
    double doubleValue;
};
struct CounterValueItem {
    const wchar_t* name;
    CounterValue value;
};

// PdhOpenQueryW(no data source, user data 0, query).
uint32_t OpenPdhQuery(PdhQuery* query);

// PdhAddEnglishCounterW(query, path, user data 0, counter).
uint32_t AddPdhEnglishCounter(PdhQuery query, const wchar_t* path, PdhCounter* counter);

// PdhCollectQueryData(query).
uint32_t CollectPdhQueryData(PdhQuery query);

// PdhGetFormattedCounterArrayW(counter, format, bufferSize, itemCount, buffer).
// With no buffer it reports in bufferSize the bytes the array needs.
uint32_t GetPdhFormattedCounterArray(PdhCounter counter, uint32_t format, uint32_t* bufferSize,
                                     uint32_t* itemCount, void* buffer);

// PdhCloseQuery(query); its counters go with it.
uint32_t ClosePdhQuery(PdhQuery query);

// A query closed with PdhCloseQuery on every path out of its owner's scope.
using ScopedPdhQuery = ScopedHandle<PdhQuery, ClosePdhQuery>;

} // namespace os
