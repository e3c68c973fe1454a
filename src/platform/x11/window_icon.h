// The program's icon as X11's task bars and window switchers take it, drawn at build time from
// the same picture as the icon that is installed beside the program.
#pragma once

#include <cstddef>
#include <cstdint>

// Laid out as _NET_WM_ICON holds it: for each size, its width and height, then its pixels row by
// row from the top, each 0xAARRGGBB with alpha not premultiplied. Sizes 16, 32, 48 and 64; none,
// with a length of 0, in a build without the tools that draw them.
struct windowIconPixels {
    const std::uint32_t* data;
    std::size_t length; // in elements, sizes and pixels together
};
windowIconPixels windowIcon();
