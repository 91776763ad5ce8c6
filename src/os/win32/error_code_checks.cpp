// The error codes the portable code names are the ones Windows answers.
#include "os/errors.h"

#include <windows.h>

#include <pdhmsg.h>

namespace os {

static_assert(kErrorInvalidFunction == ERROR_INVALID_FUNCTION, "ERROR_INVALID_FUNCTION");
static_assert(kErrorFileNotFound == ERROR_FILE_NOT_FOUND, "ERROR_FILE_NOT_FOUND");
static_assert(kErrorPathNotFound == ERROR_PATH_NOT_FOUND, "ERROR_PATH_NOT_FOUND");
static_assert(kErrorAccessDenied == ERROR_ACCESS_DENIED, "ERROR_ACCESS_DENIED");
static_assert(kErrorInvalidHandle == ERROR_INVALID_HANDLE, "ERROR_INVALID_HANDLE");
static_assert(kErrorNotEnoughMemory == ERROR_NOT_ENOUGH_MEMORY, "ERROR_NOT_ENOUGH_MEMORY");
static_assert(kErrorSharingViolation == ERROR_SHARING_VIOLATION, "ERROR_SHARING_VIOLATION");
static_assert(kErrorInvalidParameter == ERROR_INVALID_PARAMETER, "ERROR_INVALID_PARAMETER");
static_assert(kErrorCallNotImplemented == ERROR_CALL_NOT_IMPLEMENTED, "ERROR_CALL_NOT_IMPLEMENTED");
static_assert(kErrorProcNotFound == ERROR_PROC_NOT_FOUND, "ERROR_PROC_NOT_FOUND");
static_assert(kErrorAlreadyExists == ERROR_ALREADY_EXISTS, "ERROR_ALREADY_EXISTS");
static_assert(kErrorMoreData == ERROR_MORE_DATA, "ERROR_MORE_DATA");
static_assert(kErrorChildMustBeVolatile == ERROR_CHILD_MUST_BE_VOLATILE, "ERROR_CHILD_MUST_BE_VOLATILE");
static_assert(kErrorInvalidWindowHandle == ERROR_INVALID_WINDOW_HANDLE, "ERROR_INVALID_WINDOW_HANDLE");
static_assert(kErrorNoSystemResources == ERROR_NO_SYSTEM_RESOURCES, "ERROR_NO_SYSTEM_RESOURCES");
static_assert(kErrorUnsupportedType == ERROR_UNSUPPORTED_TYPE, "ERROR_UNSUPPORTED_TYPE");

static_assert(kPdhMoreData == static_cast<uint32_t>(PDH_MORE_DATA), "PDH_MORE_DATA");
static_assert(kPdhNoObject == static_cast<uint32_t>(PDH_CSTATUS_NO_OBJECT), "PDH_CSTATUS_NO_OBJECT");
static_assert(kPdhInvalidHandle == static_cast<uint32_t>(PDH_INVALID_HANDLE), "PDH_INVALID_HANDLE");
static_assert(kPdhInvalidArgument == static_cast<uint32_t>(PDH_INVALID_ARGUMENT), "PDH_INVALID_ARGUMENT");

} // namespace os
