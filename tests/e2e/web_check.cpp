// Judges a picture of the web build's canvas, as the browser test captured it, by the window
// tests' sky model, so that one model judges both:
//   web_check PICTURE.png PLANETS_TXT MAX_STEPS
// Prints "steps FIRST LAST", the step counts from the start that put every body where the picture
// shows it, and exits 0 when nothing else is lit; otherwise says why on standard error and exits
// 1.
#include <iostream>
#include <png.h>
#include <string>
#include <vector>

#include "e2e/picture.h"
#include "e2e/sky_model.h"

namespace {

int fail(const std::string& why) {
    std::cerr << "web_check: " << why << "\n";
    return 1;
}

// Any PNG, as 8-bit RGB; the browser's screenshots carry alpha, which is opaque here.
bool readPng(const std::string& path, picture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        return false;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.clear();
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
        out.pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: web_check PICTURE.png PLANETS_TXT MAX_STEPS\n";
        return 2;
    }
    picture shown;
    if (!readPng(argv[1], shown))
        return fail(std::string("cannot read ") + argv[1]);
    const skyVerdict verdict =
        judgePicture(shown, recordsOfFile(argv[2]), std::stoi(argv[3]), argv[2]);
    if (!verdict.right())
        return fail(verdict.why);
    std::cout << "steps " << verdict.states.front().steps << " " << verdict.states.back().steps
              << "\n";
    return 0;
}
