// A window's picture as read back from the X server, 8 bits per channel, rows from the top.
#pragma once

#include <string>
#include <vector>

struct rgb {
    unsigned char r, g, b;
    bool operator==(const rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const rgb& o) const { return !(*this == o); }
    bool isBlack() const { return r == 0 && g == 0 && b == 0; }
};

// Within one step of 8-bit rounding of each channel.
bool near(rgb a, rgb b);

// A GL colour of 0..1 channels as the window holds it.
rgb fromGl(float red, float green, float blue);

struct picture {
    int width = 0, height = 0;
    std::vector<rgb> pixels;

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool operator==(const picture& o) const {
        return width == o.width && height == o.height && pixels == o.pixels;
    }
    bool operator!=(const picture& o) const { return !(*this == o); }
};

// Writes an 8-bit RGB PNG; false on failure.
bool writePng(const picture& image, const std::string& path);

// Writes an animated PNG of frames of one size, each shown for its delay, looping for ever; its
// first frame is what viewers without animation show. False on failure.
bool writeAnimatedPng(const std::vector<picture>& frames, const std::vector<int>& delaysMs,
                      const std::string& path);
