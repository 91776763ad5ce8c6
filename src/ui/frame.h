// One paint of the main window.
#pragma once

void PaintFrame();
