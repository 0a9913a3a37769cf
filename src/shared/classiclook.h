#pragma once

// The look of the classic desktop program the demonstration imitates: Qt's
// built-in "Windows" style over a button-face grey palette.
void applyClassicLook();
