// The arithmetic of the orthographic view; no GL here.
#pragma once

// Half the world extent shown across the window's shorter side, in world units.
inline constexpr float viewHalfSize = 15.0f;

// glOrtho's left, right, bottom and top.
struct viewBox {
    double left, right, bottom, top;
};

// The box that shows -viewHalfSize..viewHalfSize across the shorter side of a window of width x
// height pixels, and proportionally more across the longer one. Always finite.
viewBox orthoBox(int width, int height);
