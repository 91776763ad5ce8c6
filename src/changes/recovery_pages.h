// The recovery review and the recovery report of Revert all.
#pragma once

// Paints everything below the header in the two recovery views.
void PaintRecoveryPages();
