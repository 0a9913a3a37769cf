#pragma once

// The time that every clock in the artwork shows: shortly after ten past ten,
// the usual pose of a clock in a picture, with the hands open upward and no
// numeral hidden. The minute hand lies on a diagonal, which stays clean even
// on the 32-pixel icon.
inline constexpr double shownMinutes = 7.5;
inline constexpr double shownHours = 10.0 + shownMinutes / 60.0;
inline constexpr double shownSeconds = 37.0;
