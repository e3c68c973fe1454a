// A build tool: writes the pixels of PNG pictures of the icon as the C++ source of windowIcon()
// (src/platform/x11/window_icon.h), so that the program carries them without reading any file.
//   icon_source OUTPUT.cpp ICON-16.png ICON-32.png ...
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <png.h>
#include <vector>

namespace {

// The PNG as 0xAARRGGBB words after its width and height; false if it cannot be read.
bool appendPixels(const char* path, std::vector<std::uint32_t>& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return false;
    image.format = PNG_FORMAT_RGBA; // straight alpha, 8 bits a channel, whatever the file holds
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        return false;
    out.push_back(image.width);
    out.push_back(image.height);
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
        out.push_back(std::uint32_t{bytes[i + 3]} << 24 | std::uint32_t{bytes[i]} << 16 |
                      std::uint32_t{bytes[i + 1]} << 8 | std::uint32_t{bytes[i + 2]});
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: icon_source OUTPUT.cpp ICON.png...\n";
        return 2;
    }
    std::vector<std::uint32_t> words;
    for (int i = 2; i < argc; ++i)
        if (!appendPixels(argv[i], words)) {
            std::cerr << "icon_source: cannot read " << argv[i] << " as PNG\n";
            return 1;
        }
    std::ofstream out(argv[1]);
    out << "// Made at build time by icon_source from the icon's pictures: not to be edited.\n"
           "#include \"platform/x11/window_icon.h\"\n\n"
           "namespace {\n"
           "const std::uint32_t pixels[] = {";
    for (std::size_t i = 0; i < words.size(); ++i) {
        char word[16];
        std::snprintf(word, sizeof word, "0x%08x,", static_cast<unsigned>(words[i]));
        out << (i % 8 == 0 ? "\n    " : " ") << word;
    }
    out << "\n};\n"
           "} // namespace\n\n"
           "windowIconPixels windowIcon() {\n"
           "    return {pixels, sizeof pixels / sizeof pixels[0]};\n"
           "}\n";
    out.close();
    if (!out) {
        std::cerr << "icon_source: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
