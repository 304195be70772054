#pragma once

#include "core/geometry.h"

namespace mirutena::core {

// The version dialog as designed, in client pixels. Its elements are listed
// here in the order the front ends create them, bottom of the stack first.
namespace verInfo {

inline constexpr Size clientSize { 222, 125 };
// The face size of the dialog's texts, and the larger one of its title.
inline constexpr int textPixelSize = 12;
inline constexpr int titlePixelSize = 16;

inline constexpr Rect creditPlace { 104, 96, 113, 17 }; // Label1
inline constexpr Rect addressPlace { 0, 112, 233, 17 }; // Label2
inline constexpr Rect titlePlace { 120, 8, 81, 57 }; // Label3
inline constexpr Rect logoPlace { 8, 8, 96, 96 }; // Image1, the logo's own size
inline constexpr Rect okPlace { 120, 64, 89, 25 }; // Command1

} // namespace verInfo

} // namespace mirutena::core
