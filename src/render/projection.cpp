#include "render/projection.h"

viewBox orthoBox(int width, int height) {
    const double h = viewHalfSize;
    // A window with no area shows nothing; the square box keeps the infinite ratio out of GL.
    if (width <= 0 || height <= 0)
        return {-h, h, -h, h};
    if (width > height) {
        const auto aspect = static_cast<float>(width * 1.0 / height);
        return {-h * aspect, h * aspect, -h, h};
    }
    const auto aspect = static_cast<float>(height * 1.0 / width);
    return {-h, h, -h * aspect, h * aspect};
}
