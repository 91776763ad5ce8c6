#include "changes/copy_after_removal.h"

#include <cwchar>

#include "catalogue/catalogue.h"
#include "core/format.h"
#include "core/text.h"
#include "os/process.h"
#include "os/registry.h"

namespace {

constexpr wchar_t kPackageStore[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Appx\\AppxAllUserStore";
constexpr wchar_t kProvisioned[] = L"Applications"; // installed for every new account
constexpr uint32_t kTokenUserBytes = 256;
constexpr uint32_t kSidUnits = 192;
constexpr int kAccountLimit = 64; // more accounts than this: the store is not read whole

struct StoreNames {
    wchar_t names[kAccountLimit][os::kRegistryKeyNameUnits + 1];
    int count;
    bool overflowed;
};

void KeepName(void* context, const wchar_t* name) {
    StoreNames& store = *static_cast<StoreNames*>(context);
    // An account's key is named by its SID; the store's own keys are not.
    if (std::wcsncmp(name, L"S-1-", 4) != 0) {
        return;
    }
    if (store.count == kAccountLimit) {
        store.overflowed = true;
        return;
    }
    CopyText(store.names[store.count++], os::kRegistryKeyNameUnits + 1, name);
}

struct PackageSearch {
    const CatalogueItem* item;
    bool found;
};

void MatchPackage(void* context, const wchar_t* name) {
    PackageSearch& search = *static_cast<PackageSearch*>(context);
    search.found =
        search.found || IsValidPackageFullName(name, search.item->packageName, search.item->publisherId);
}

// 1: a key below the store holds a package of the item; 0: none; -1: the key
// could not be listed.
int HoldsPackage(const wchar_t* keyName, const CatalogueItem& item) {
    wchar_t path[sizeof kPackageStore / sizeof(wchar_t) + os::kRegistryKeyNameUnits + 1];
    FormatText(path, L"%ls\\%ls", kPackageStore, keyName);
    PackageSearch search{&item, false};
    if (os::ListMachineRegistrySubKeys(path, MatchPackage, &search) != 0) {
        return -1;
    }
    return search.found ? 1 : 0;
}

bool ReadOwnSid(wchar_t (&sid)[kSidUnits]) {
    os::ScopedAccessToken token;
    alignas(8) uint8_t user[kTokenUserBytes];
    return os::OpenOwnProcessTokenForQuery(token.Out()) &&
           os::ReadTokenUser(token.Get(), user, kTokenUserBytes) &&
           os::TokenUserSidText(user, sid, kSidUnits);
}

} // namespace

CopyAfterRemoval FindCopyAfterRemoval(int item) {
    const CatalogueItem& app = catalogue[item];
    wchar_t ownSid[kSidUnits];
    StoreNames accounts{};
    if (!ReadOwnSid(ownSid) || os::ListMachineRegistrySubKeys(kPackageStore, KeepName, &accounts) != 0 ||
        accounts.overflowed) {
        return CopyUnknown;
    }
    const int provisioned = HoldsPackage(kProvisioned, app);
    if (provisioned != 0) {
        return provisioned == 1 ? CopyStays : CopyUnknown;
    }
    bool ownAccountHolds = false;
    for (int account = 0; account < accounts.count; ++account) {
        const int holds = HoldsPackage(accounts.names[account], app);
        if (holds < 0) {
            return CopyUnknown; // another account's packages cannot be read
        }
        const bool own = std::wcscmp(accounts.names[account], ownSid) == 0;
        if (holds == 1 && !own) {
            return CopyStays;
        }
        ownAccountHolds = ownAccountHolds || (holds == 1 && own);
    }
    // The store must show the package for this account: else it does not
    // reflect the packages, and says nothing of the others either.
    return ownAccountHolds ? NoCopyStays : CopyUnknown;
}
