#include "changes/apply.h"

void RunApplyTask() {
    // Applying lands with the change engine.
}
