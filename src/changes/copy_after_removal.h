// Whether a copy of an app's package stays on this PC once it is removed for
// this account. Revert all registers an app again from such a copy; without
// one it can only point to the Store, and the review says so by name.
#pragma once

#include "core/app_state.h"

// What the machine's package store tells a standard user, read from the names
// of its registry keys: a package provisioned for new accounts, or installed
// for another account, keeps its files. NoCopyStays only when every key could
// be read and this account is the only one that holds the package; anything
// the store does not show plainly is CopyUnknown, and the review says nothing.
CopyAfterRemoval FindCopyAfterRemoval(int item);
