// The Apply task: plan again, change item by item, verify.
#pragma once

void RunApplyTask();
