#include "catalogue/catalogue.h"

#include <cwchar>

namespace {
constexpr wchar_t kPublisherId[] = L"8wekyb3d8bbwe";
constexpr wchar_t kPackageNameUnitsAllowed[] =
    L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.-_";
} // namespace

CatalogueItem catalogue[kCatalogueItemCount] = {
    {L"Windows Balanced",
     L"Switch the system power plan. This can lift Power saver limits or let an X3D desktop scale down at idle. Sleep timings may change.",
     nullptr,
     nullptr,
     {}},
    {L"Reduce interface motion",
     L"Turn off animation inside compatible Windows controls. Menus can feel quicker. This does not change game rendering.",
     nullptr,
     nullptr,
     {}},
    {L"Skip window transitions",
     L"Disable minimise and restore animations for this account. Moving between desktop windows feels more immediate.",
     nullptr,
     nullptr,
     {}},
    {L"Microsoft News",
     L"Remove the news reader and its feeds from this account. This clears an app you may never open.",
     L"Microsoft.BingNews",
     kPublisherId,
     {}},
    {L"Microsoft Weather",
     L"Remove the standalone forecast app to reduce clutter. Saved local locations may be lost.",
     L"Microsoft.BingWeather",
     kPublisherId,
     {}},
    {L"Solitaire Collection",
     L"Remove the card games to reclaim local space. Unsynced progress may be lost.",
     L"Microsoft.MicrosoftSolitaireCollection",
     kPublisherId,
     {}},
    {L"Feedback Hub",
     L"Remove the feedback client to tidy Start. You will lose the built-in route to file Windows feedback.",
     L"Microsoft.WindowsFeedbackHub",
     kPublisherId,
     {}},
    {L"Tips",
     L"Remove the Windows tutorial app to clear unused guides from Start.",
     L"Microsoft.Getstarted",
     kPublisherId,
     {}},
    {L"Microsoft 365 hub",
     L"Remove the hub and its shortcuts. Separately installed Office desktop programs stay in place.",
     L"Microsoft.MicrosoftOfficeHub",
     kPublisherId,
     {}},
    {L"Microsoft To Do",
     L"Remove the task manager to clear an unused app. Sync your lists first.",
     L"Microsoft.Todos",
     kPublisherId,
     {}},
};

const wchar_t* const restoreTitles[kSettingsItemCount] = {
    L"Restore previous power plan",
    L"Restore interface motion",
    L"Restore window transitions",
};

const wchar_t* const restoreDescriptions[kSettingsItemCount] = {
    L"Return to the plan saved before switching to Balanced.",
    L"Allow compatible controls to animate again.",
    L"Animate windows when you minimise or restore them.",
};

void ClearInstalledFullNames() {
    for (CatalogueItem& item : catalogue) {
        item.installedFullName[0] = L'\0';
    }
}

bool IsValidPackageFullName(const wchar_t* fullName, const wchar_t* packageName, const wchar_t* publisherId) {
    if (fullName == nullptr || packageName == nullptr || publisherId == nullptr) {
        return false;
    }
    const size_t length = std::wcslen(fullName);
    const size_t nameLength = std::wcslen(packageName);
    const size_t publisherLength = std::wcslen(publisherId);
    if (length > kPackageNameUnits - 1 || length < nameLength + publisherLength + 5) {
        return false;
    }
    if (std::wcsncmp(fullName, packageName, nameLength) != 0 || fullName[nameLength] != L'_') {
        return false;
    }
    const size_t publisherStart = length - publisherLength;
    if (std::wcscmp(fullName + publisherStart, publisherId) != 0 || fullName[publisherStart - 1] != L'_') {
        return false;
    }
    return std::wcsspn(fullName, kPackageNameUnitsAllowed) == length;
}
