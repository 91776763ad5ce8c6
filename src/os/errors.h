// The Win32 and PDH error codes the program, the simulated machine and the
// tests speak of, each named once. The Win32 adapter checks them against the
// Windows headers.
#pragma once

#include <cstdint>

namespace os {

constexpr uint32_t kErrorInvalidFunction = 1;        // ERROR_INVALID_FUNCTION
constexpr uint32_t kErrorFileNotFound = 2;           // ERROR_FILE_NOT_FOUND
constexpr uint32_t kErrorPathNotFound = 3;           // ERROR_PATH_NOT_FOUND
constexpr uint32_t kErrorAccessDenied = 5;           // ERROR_ACCESS_DENIED
constexpr uint32_t kErrorInvalidHandle = 6;          // ERROR_INVALID_HANDLE
constexpr uint32_t kErrorNotEnoughMemory = 8;        // ERROR_NOT_ENOUGH_MEMORY
constexpr uint32_t kErrorSharingViolation = 32;      // ERROR_SHARING_VIOLATION
constexpr uint32_t kErrorInvalidParameter = 87;      // ERROR_INVALID_PARAMETER
constexpr uint32_t kErrorCallNotImplemented = 120;   // ERROR_CALL_NOT_IMPLEMENTED
constexpr uint32_t kErrorProcNotFound = 127;         // ERROR_PROC_NOT_FOUND
constexpr uint32_t kErrorAlreadyExists = 183;        // ERROR_ALREADY_EXISTS
constexpr uint32_t kErrorMoreData = 234;             // ERROR_MORE_DATA
constexpr uint32_t kErrorChildMustBeVolatile = 1021; // ERROR_CHILD_MUST_BE_VOLATILE
constexpr uint32_t kErrorInvalidWindowHandle = 1400; // ERROR_INVALID_WINDOW_HANDLE
constexpr uint32_t kErrorNoSystemResources = 1450;   // ERROR_NO_SYSTEM_RESOURCES
constexpr uint32_t kErrorUnsupportedType = 1630;     // ERROR_UNSUPPORTED_TYPE

constexpr uint32_t kPdhMoreData = 0x800007D2;        // PDH_MORE_DATA
constexpr uint32_t kPdhNoObject = 0xC0000BB8;        // PDH_CSTATUS_NO_OBJECT
constexpr uint32_t kPdhInvalidHandle = 0xC0000BBC;   // PDH_INVALID_HANDLE
constexpr uint32_t kPdhInvalidArgument = 0xC0000BBD; // PDH_INVALID_ARGUMENT

} // namespace os
