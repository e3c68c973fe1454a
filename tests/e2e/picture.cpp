/*
 * Compares and converts 8-bit colours, and encodes pictures as still or animated PNG. Both writers
 * build the whole file in one string, signature first and then chunk by chunk, with zlib supplying
 * the compression and checksums. The path is opened only once encoding has succeeded, so a failed
 * encoding leaves an existing file untouched.
 */
#include "e2e/picture.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <zlib.h>

// The channels are promoted to int before subtracting, so 10 against 11 gives -1 and does not
// wrap.
bool near(rgb a, rgb b) {
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

rgb fromGl(float red, float green, float blue) {
    // Clamping comes before the cast, which could not hold values outside 0..255. Halves round up:
    // 0.5 gives 127.5, stored as 128.
    const auto channel = [](float c) {
        return static_cast<unsigned char>(std::lround(std::fmin(std::fmax(c, 0.0f), 1.0f) * 255));
    };
    return {channel(red), channel(green), channel(blue)};
}

namespace {
// Most significant byte first, as PNG wants its integers: 200 becomes 00 00 00 c8.
void putBig32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xff);
}

// The length counts data alone, while the checksum covers the four type letters as well.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    putBig32(out, static_cast<std::uint32_t>(
                      crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

// The image's rows, each led by filter type 0, deflated; empty on failure.
std::string deflated(const picture& image) {
    std::string raw;
    for (int y = 0; y < image.height; ++y) {
        raw += '\0';
        for (int x = 0; x < image.width; ++x) {
            const rgb p = image.at(x, y);
            raw += static_cast<char>(p.r);
            raw += static_cast<char>(p.g);
            raw += static_cast<char>(p.b);
        }
    }
    // compressBound gives the worst-case size, so the buffer is large enough; compress2 then
    // replaces packedSize with the length really used.
    uLongf packedSize = compressBound(raw.size());
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 9) != Z_OK)
        return {};
    packed.resize(packedSize);
    return packed;
}

std::string header(const picture& image) {
    std::string data;
    putBig32(data, static_cast<std::uint32_t>(image.width));
    putBig32(data, static_cast<std::uint32_t>(image.height));
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    data += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
    return data;
}

const std::string signature = "\x89PNG\r\n\x1a\n";

bool save(const std::string& png, const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    file << png;
    return static_cast<bool>(file);
}
} // namespace

bool writePng(const picture& image, const std::string& path) {
    const std::string packed = deflated(image);
    if (packed.empty())
        return false;
    std::string png = signature;
    putChunk(png, "IHDR", header(image));
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", "");
    return save(png, path);
}

bool writeAnimatedPng(const std::vector<picture>& frames, const std::vector<int>& delaysMs,
                      const std::string& path) {
    if (frames.empty() || frames.size() != delaysMs.size())
        return false;
    std::string png = signature;
    putChunk(png, "IHDR", header(frames[0]));
    std::string control;
    putBig32(control, static_cast<std::uint32_t>(frames.size()));
    putBig32(control, 0); // loop for ever
    putChunk(png, "acTL", control);
    // Three frames number their chunks fcTL 0, fcTL 1, fdAT 2, fcTL 3, fdAT 4; the first frame's
    // IDAT takes no number.
    std::uint32_t sequence = 0; // one count over fcTL and fdAT chunks
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const picture& frame = frames[i];
        // The one IHDR gives its size to the whole animation, so each frame must match the first.
        if (frame.width != frames[0].width || frame.height != frames[0].height)
            return false;
        std::string frameControl;
        putBig32(frameControl, sequence++);
        putBig32(frameControl, static_cast<std::uint32_t>(frame.width));
        putBig32(frameControl, static_cast<std::uint32_t>(frame.height));
        putBig32(frameControl, 0); // x offset
        putBig32(frameControl, 0); // y offset
        // The field has 16 bits, so a delay must lie within 0..65535: 1500 ms is written as 05 dc.
        const auto delay = static_cast<std::uint32_t>(delaysMs[i]);
        frameControl += static_cast<char>((delay >> 8) & 0xff);
        frameControl += static_cast<char>(delay & 0xff);
        frameControl += std::string("\x03\xe8", 2); // in thousandths of a second
        frameControl += std::string("\x00\x00", 2); // no disposal, no blending: the whole frame
        putChunk(png, "fcTL", frameControl);
        const std::string packed = deflated(frame);
        if (packed.empty())
            return false;
        if (i == 0) { // the first frame is also the still image that other viewers show
            putChunk(png, "IDAT", packed);
            continue;
        }
        std::string data;
        putBig32(data, sequence++);
        putChunk(png, "fdAT", data + packed);
    }
    putChunk(png, "IEND", "");
    return save(png, path);
}
