// Picture decoding: every kind of PNG to straight RGBA exactly, JPEG kinds to RGBA, and damaged
// files refused with a reason (never an exit, never a word on stderr).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace {

using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

// What one decode gave, bundled so a test can check the flag, size, pixels and error together.
struct Decoded {
    bool ok = false;
    int width = 0, height = 0;
    Bytes rgba;
    std::string error;
};

// Gives each call a fresh result, so pixels or an error from an earlier case cannot leak into the
// next.
Decoded decode(const Bytes& bytes) {
    Decoded d;
    d.ok = engine::Image::decodeMemory(bytes.data(), bytes.size(), d.rgba, d.width, d.height, d.error);
    return d;
}

// A file and the words its refusal must hold (none for a file that must decode).
struct Refusal {
    const char* name;
    Bytes bytes;
    // Matched as a substring, so an empty reason would match any error. The list of files that
    // must decode leaves it empty and never reads it.
    std::string reason;
};

// Each is refused with its reason and nothing is printed.
void expectRefused(const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture has to be closed by GetCapturedStderr before another can start, since
        // googletest allows one stderr capture at a time. Nothing between the two may return
        // early.
        testing::internal::CaptureStderr();
        Decoded d = decode(c.bytes);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(d.ok);
        EXPECT_THAT(d.error, HasSubstr(c.reason));
    }
}

// --- PNG files written with libpng (the writer only sees valid input) ---

struct PngKind {
    const char* name;
    int colorType;
    // Bits per sample, not per pixel. Below 8 bits several pixels share a byte, the leftmost in
    // the high bits.
    int depth;
    int width, height;
    Bytes samples;  // packed rows as stored, top row first, no filter bytes
    Bytes expected;  // RGBA
    bool interlaced = false;
    std::vector<png_color> palette = {};
    // Alpha for the leading palette entries. It may be shorter than the palette, and entries past
    // its end are opaque.
    Bytes paletteAlpha = {};
    // The one colour that is fully transparent, given in the file's own depth and not scaled to 8
    // bits.
    std::optional<png_color_16> transparent = {};
    double gamma = 0;
};

// libpng hands over the file in pieces of its own choosing. The io pointer is the output vector
// given to png_set_write_fn, which must outlive the write.
void appendBytes(png_structp png, png_bytep data, std::size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Builds the file in memory in libpng's required order: header, then the optional chunks, then
// png_write_info, then rows and end. No error handler is installed, and libpng's default one ends
// the process when no jump buffer is set, so a new kind must be valid for its colour type and
// depth.
Bytes writePng(const PngKind& k) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(k.width), png_uint_32(k.height), k.depth, k.colorType,
                 k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!k.palette.empty()) png_set_PLTE(png, info, k.palette.data(), int(k.palette.size()));
    if (!k.paletteAlpha.empty())
        png_set_tRNS(png, info, k.paletteAlpha.data(), int(k.paletteAlpha.size()), nullptr);
    if (k.transparent) png_set_tRNS(png, info, nullptr, 0, &*k.transparent);
    if (k.gamma > 0) png_set_gAMA(png, info, k.gamma);
    png_write_info(png, info);
    // Rounded up to whole bytes: three 4-bit pixels take 2 bytes, which is why a 3x2 picture of
    // that depth has 4 sample bytes.
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows;
    // libpng wants non-const row pointers while the kind is const, so the rows point into a copy.
    Bytes samples = k.samples;
    for (int y = 0; y < k.height; ++y) rows.push_back(samples.data() + std::size_t(y) * rowBytes);
    // Takes the whole picture and makes the Adam7 passes itself, so interlaced kinds list their
    // samples in plain row order too.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

png_color_16 greyKey(png_uint_16 grey) {
    png_color_16 c{};
    c.gray = grey;
    return c;
}

png_color_16 rgbKey(png_uint_16 r, png_uint_16 g, png_uint_16 b) {
    png_color_16 c{};
    c.red = r, c.green = g, c.blue = b;
    return c;
}

// PNG is lossless, so the comparison is exact. Expected values are worked out by hand from the
// stored bits rather than taken from a second decoder.
TEST(ImageDecode, PngOfEveryKindGivesItsStraightRgba) {
    // Small greys are stretched to 0..255: 4-bit 0x3F holds 3 and 15, times 17 gives 51 and 255,
    // and key 3 clears the first. 16-bit samples keep their high byte without rounding, so 0x01FF
    // gives 0x01. The key must be compared before that cut: 0x1234 and 0x1235 both become 0x12,
    // yet one is transparent. Palette byte 0x18 holds the indices 0, 1, 2, and the third has no
    // alpha listed, so it is 255.
    const PngKind kinds[] = {
        {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, 3, 1, {0xA0}, {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        {"grey 2-bit", PNG_COLOR_TYPE_GRAY, 2, 4, 1, {0x1B},
         {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255}},
        {"grey 4-bit, one grey transparent", PNG_COLOR_TYPE_GRAY, 4, 2, 1, {0x3F},
         {51, 51, 51, 0, 255, 255, 255, 255}, false, {}, {}, greyKey(3)},
        {"grey 16-bit keeps the high byte", PNG_COLOR_TYPE_GRAY, 16, 2, 1, {0x12, 0x34, 0xFF, 0x01},
         {0x12, 0x12, 0x12, 255, 0xFF, 0xFF, 0xFF, 255}},
        {"grey 16-bit transparent by all 16 bits", PNG_COLOR_TYPE_GRAY, 16, 2, 1, {0x12, 0x34, 0x12, 0x35},
         {0x12, 0x12, 0x12, 0, 0x12, 0x12, 0x12, 255}, false, {}, {}, greyKey(0x1234)},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2, 1, {7, 9, 200, 255}, {7, 7, 7, 9, 200, 200, 200, 255}},
        {"grey and alpha 16-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 16, 1, 1, {0xAB, 0xCD, 0x80, 0x7F},
         {0xAB, 0xAB, 0xAB, 0x80}},
        {"palette 2-bit, alpha for the first entries only", PNG_COLOR_TYPE_PALETTE, 2, 3, 1, {0x18},
         {10, 20, 30, 40, 200, 100, 50, 0, 1, 2, 3, 255}, false, {{10, 20, 30}, {200, 100, 50}, {1, 2, 3}},
         {40, 0}},
        {"palette 8-bit", PNG_COLOR_TYPE_PALETTE, 8, 2, 1, {1, 0}, {4, 5, 6, 255, 7, 8, 9, 255}, false,
         {{7, 8, 9}, {4, 5, 6}}},
        {"RGB, one colour transparent", PNG_COLOR_TYPE_RGB, 8, 2, 1, {1, 2, 3, 1, 2, 4}, {1, 2, 3, 0, 1, 2, 4, 255},
         false, {}, {}, rgbKey(1, 2, 3)},
        {"RGB 16-bit", PNG_COLOR_TYPE_RGB, 16, 1, 1, {0x01, 0xFF, 0x80, 0x00, 0xFE, 0x99}, {0x01, 0x80, 0xFE, 255}},
        {"RGBA 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 3, 5, 7}},
        {"RGBA with a gamma chunk (not applied)", PNG_COLOR_TYPE_RGB_ALPHA, 8, 1, 1, {100, 150, 200, 50},
         {100, 150, 200, 50}, false, {}, {}, {}, 0.45455},
        {"RGBA interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, 3, 3,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
          19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
          19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36},
         true},
        {"grey 4-bit interlaced", PNG_COLOR_TYPE_GRAY, 4, 3, 2, {0x12, 0x30, 0x45, 0x60},
         {17, 17, 17, 255, 34, 34, 34, 255, 51, 51, 51, 255, 68, 68, 68, 255, 85, 85, 85, 255, 102, 102, 102, 255},
         true},
    };
    for (const PngKind& k : kinds) {
        SCOPED_TRACE(k.name);
        Decoded d = decode(writePng(k));
        // Stops the whole test at the first kind refused, as size and pixels mean nothing after a
        // failure.
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.width, k.width);
        EXPECT_EQ(d.height, k.height);
        EXPECT_EQ(d.rgba, k.expected);
    }
}

// The offset of the first chunk of a type (its length field), or npos.
std::size_t chunkAt(const Bytes& png, const char* type) {
    // Starts past the 8-byte signature. The bound keeps the length and type fields readable.
    for (std::size_t at = 8; at + 8 <= png.size();) {
        // Chunk lengths are big-endian and count the data alone.
        const std::size_t length = std::size_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        if (std::equal(type, type + 4, png.begin() + long(at + 4))) return at;
        // 12 is the length, type and checksum fields of 4 bytes each. IHDR at 8 with 13 data bytes
        // puts the next chunk at 33.
        at += 12 + length;
    }
    return std::string::npos;
}

TEST(ImageDecode, DamagedPngsAreRefusedWithAReason) {
    Bytes rgba(64 * 64 * 4);
    // 7 and 251 share no factor, so the values run through 251 different bytes before repeating.
    // The edits below need more than 52 bytes of compressed data to stay inside the chunk.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = std::uint8_t(i * 7 % 251);
    const Bytes good = writePng({"good", PNG_COLOR_TYPE_RGB_ALPHA, 8, 64, 64, rgba, rgba});
    // Shows the undamaged file decodes, so the refusals made from it come from the damage.
    ASSERT_TRUE(decode(good).ok);
    const std::size_t ihdr = chunkAt(good, "IHDR"), idat = chunkAt(good, "IDAT");
    ASSERT_NE(ihdr, std::string::npos);
    ASSERT_NE(idat, std::string::npos);

    std::vector<Refusal> cases;
    // Keeps the chunk's 8 bytes of length and type and 32 bytes of its data.
    cases.push_back({"cut in the pixel data", Bytes(good.begin(), good.begin() + long(idat + 40)), "file ends early"});
    Bytes badCrc = good;
    // Skips 8 bytes of length and type and the 13 of header data, landing on the first checksum
    // byte. The header itself stays valid.
    badCrc[ihdr + 8 + 13] ^= 0x55;
    cases.push_back({"header checksum wrong", badCrc, "IHDR: CRC error"});
    Bytes badData = good;
    // Starts 4 bytes into the data, so the 2-byte zlib header survives and the damage falls on the
    // compressed stream behind it.
    for (std::size_t i = idat + 12; i < idat + 60; ++i) badData[i] ^= 0xA5;
    const std::size_t idatLength = std::size_t(good[idat]) << 24 | good[idat + 1] << 16 | good[idat + 2] << 8 | good[idat + 3];
    // A PNG checksum covers the type and the data but not the length, hence the start at +4 and
    // the extra 4 bytes. With the old checksum the file would be refused for that, and the inflate
    // error would go untested.
    const uLong crc = crc32(0, badData.data() + idat + 4, uInt(4 + idatLength));  // a checksum that fits
    for (int i = 0; i < 4; ++i) badData[idat + 8 + idatLength + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
    cases.push_back({"pixel data scrambled", badData, "IDAT: "});
    // One pixel over the limit, in a single row to keep the file small. The expected pixels are
    // empty because a refused file has none to compare.
    const Bytes wide = writePng({"wide", PNG_COLOR_TYPE_GRAY, 8, 8193, 1, Bytes(8193, 9), {}});
    cases.push_back({"wider than 8192", wide, "picture size 8193x1 out of range"});
    cases.push_back({"signature only", Bytes(good.begin(), good.begin() + 8), "file ends early"});

    expectRefused(cases);
}

// --- JPEG files written with libjpeg (the writer only sees valid input) ---

struct JpegKind {
    J_COLOR_SPACE input;
    int components;
    int width, height;
    Bytes samples;  // one colour repeated over the picture when it holds one pixel
    J_COLOR_SPACE stored = JCS_UNKNOWN;  // the file's colour space: the library's default when unknown
    // A progressive scan script; when empty the file is written without one.
    std::vector<jpeg_scan_info> scans = {};
};

// The standard error manager exits the process on a fatal error, so kinds must be valid. The
// returned bytes are a copy, and the buffer libjpeg allocated is freed here.
Bytes writeJpeg(const JpegKind& k) {
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    // A null buffer of size 0 makes libjpeg allocate and grow its own.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = JDIMENSION(k.width);
    c.image_height = JDIMENSION(k.height);
    c.input_components = k.components;
    c.in_color_space = k.input;
    // Reads the input colour space, so that must be set first. It also resets the stored colour
    // space, the quality and the scan script, so those settings must follow it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    if (k.stored != JCS_UNKNOWN) jpeg_set_colorspace(&c, k.stored);
    if (!k.scans.empty()) {
        // libjpeg keeps this pointer, so the script must live until the compression is finished.
        c.scan_info = k.scans.data();
        c.num_scans = int(k.scans.size());
    }
    jpeg_start_compress(&c, TRUE);
    const std::size_t rowBytes = std::size_t(k.width) * std::size_t(k.components);
    Bytes row(rowBytes);
    for (int y = 0; y < k.height; ++y) {
        // One pixel's worth of samples is repeated along the row; otherwise the samples must cover
        // the full picture.
        for (std::size_t i = 0; i < rowBytes; ++i)
            row[i] = k.samples.size() == std::size_t(k.components) ? k.samples[i % std::size_t(k.components)]
                                                                    : k.samples[std::size_t(y) * rowBytes + i];
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    // Buffer and size are final only after this call. Destroying the compressor does not free the
    // buffer.
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// JPEG is lossy, so colours may be off by 3, while alpha is not stored in the file and must be
// exactly 255. One flat colour per picture avoids edges that would add larger errors.
TEST(ImageDecode, JpegKindsGiveOpaqueRgb) {
    struct Case {
        const char* name;
        JpegKind kind;
        std::uint8_t r, g, b;
    };
    // For the inverted CMYK each colour is scaled by black: with 128, 255 gives 255 * 128 / 255 =
    // 128 and 128 gives 64. YCCK starts from the same ink values and must end at the same RGB, so
    // its extra colour conversion has to be undone.
    const Case cases[] = {
        {"RGB", {JCS_RGB, 3, 16, 16, {200, 40, 90}}, 200, 40, 90},
        {"grey spread over the colours", {JCS_GRAYSCALE, 1, 16, 16, {77}}, 77, 77, 77},
        // Adobe's CMYK is stored inverted: 255 is no ink.
        {"CMYK", {JCS_CMYK, 4, 16, 16, {255, 128, 0, 255}}, 255, 128, 0},
        {"CMYK with half the black", {JCS_CMYK, 4, 16, 16, {255, 128, 0, 128}}, 128, 64, 0},
        {"YCCK", {JCS_CMYK, 4, 16, 16, {255, 128, 0, 128}, JCS_YCCK}, 128, 64, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = decode(writeJpeg(c.kind));
        ASSERT_TRUE(d.ok) << d.error;
        ASSERT_EQ(d.width, 16);
        ASSERT_EQ(d.height, 16);
        for (std::size_t i = 0; i < d.rgba.size(); i += 4) {
            ASSERT_NEAR(d.rgba[i], c.r, 3) << "pixel " << i / 4;
            ASSERT_NEAR(d.rgba[i + 1], c.g, 3) << "pixel " << i / 4;
            ASSERT_NEAR(d.rgba[i + 2], c.b, 3) << "pixel " << i / 4;
            ASSERT_EQ(d.rgba[i + 3], 255) << "pixel " << i / 4;
        }
    }
}

// The offset of each marker's 0xFF, in file order (entropy-coded data skipped).
std::vector<std::size_t> jpegMarkers(const Bytes& jpeg) {
    // Expects a complete, well-formed file, since a segment's length bytes are read right after
    // its marker.
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
        // In scan data 0xFF 0x00 stands for a plain 0xFF byte, and a run of 0xFF is padding before
        // a marker.
        if (jpeg[i] != 0xFF || jpeg[i + 1] == 0x00 || jpeg[i + 1] == 0xFF) continue;
        if (jpeg[i + 1] >= 0xD0 && jpeg[i + 1] <= 0xD7) continue;  // restart markers sit inside scans
        at.push_back(i);
        // Start and end markers carry no length. For others the length counts its own two bytes:
        // with 67 the next marker is at i + 69, reached by adding 68 here and 1 in the loop. After
        // a scan header this lands in the coded data, which is then walked byte by byte.
        if (jpeg[i + 1] != 0xD8 && jpeg[i + 1] != 0xD9) i += 1 + (std::size_t(jpeg[i + 2]) << 8 | jpeg[i + 3]);
    }
    return at;
}

std::size_t firstMarker(const Bytes& jpeg, std::uint8_t code) {
    for (std::size_t at : jpegMarkers(jpeg))
        if (jpeg[at + 1] == code) return at;
    return std::string::npos;
}

TEST(ImageDecode, DamagedJpegsAreRefusedWithAReasonAndStrayBytesPassedOver) {
    Bytes grey(32 * 16);
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = std::uint8_t(i * 13 % 256);
    const Bytes good = writeJpeg({JCS_GRAYSCALE, 1, 32, 16, grey});
    ASSERT_TRUE(decode(good).ok);
    const std::size_t dht = firstMarker(good, 0xC4), sof = firstMarker(good, 0xC0);
    ASSERT_NE(dht, std::string::npos);
    ASSERT_NE(sof, std::string::npos);

    // Every coefficient on its own, refined bit by bit: 631 valid scans.
    std::vector<jpeg_scan_info> script = {{1, {0}, 0, 0, 0, 0}};
    // Each of the 63 AC coefficients takes one first scan and nine refinements, so 63 * 10 plus
    // the DC scan makes 631.
    for (int k = 1; k < 64; ++k) {
        // The first scan leaves out the lowest 9 bits, and each refinement then adds one bit, from
        // 8 down to 0.
        script.push_back({1, {0}, k, k, 0, 9});
        for (int bit = 8; bit >= 0; --bit) script.push_back({1, {0}, k, k, bit + 1, bit});
    }
    ASSERT_EQ(script.size(), 631u);
    const Bytes manyScans = writeJpeg({JCS_GRAYSCALE, 1, 8, 8, {90}, JCS_UNKNOWN, script});
    // The DC scan plus all ten scans of coefficients 1 and 2, well under the limit.
    const Bytes fewScans = writeJpeg({JCS_GRAYSCALE, 1, 8, 8, {90}, JCS_UNKNOWN, {script.begin(), script.begin() + 21}});

    std::vector<Refusal> refused;
    refused.push_back({"cut in the middle", Bytes(good.begin(), good.begin() + long(good.size() / 2)),
                       "Premature end of JPEG file"});
    Bytes tooManyCodes = good;
    // The 16 code counts, one per code length, start after the marker, the length and the table
    // id. At 255 each they add up to 4080, more than the 256 symbols a table can hold.
    std::fill(tooManyCodes.begin() + long(dht + 5), tooManyCodes.begin() + long(dht + 21), 0xFF);
    refused.push_back({"a Huffman table with more codes than it holds", tooManyCodes, "Bogus Huffman table definition"});
    Bytes overfull = good;
    // Looks from length 2 upward for a count of at least three to take codes from; the table must
    // have one.
    std::size_t longer = dht + 6;
    while (overfull[longer] < 3) ++longer;
    overfull[longer] = std::uint8_t(overfull[longer] - 3);
    // Moving codes keeps their total, so the count check still passes: counts 0, 1, 5 become 3, 1,
    // 2. One bit has room for just two codes, so the fault shows when the codes are built.
    overfull[dht + 5] = std::uint8_t(overfull[dht + 5] + 3);  // three codes of one bit
    refused.push_back({"a Huffman table whose codes overflow their lengths", overfull, "Bogus Huffman table definition"});
    Bytes wide = good;
    // Width sits after the marker, length, precision and height, high byte first: 35 * 256 + 40 =
    // 9000. The height stays 16, as the message shows.
    wide[sof + 7] = 9000 >> 8;
    wide[sof + 8] = 9000 & 0xFF;
    refused.push_back({"wider than 8192", wide, "picture size 9000x16 out of range"});
    refused.push_back({"631 scans", manyScans, "more than 500 scans"});
    refused.push_back({"start and end markers only", {0xFF, 0xD8, 0xFF, 0xD9}, "JPEG datastream contains no image"});

    expectRefused(refused);

    const std::vector<std::size_t> scans = [&] {
        std::vector<std::size_t> at;
        for (std::size_t m : jpegMarkers(fewScans))
            if (fewScans[m + 1] == 0xDA) at.push_back(m);
        return at;
    }();
    // Also proves that the marker walk finds every scan, which the insertion point below relies
    // on.
    ASSERT_EQ(scans.size(), 21u);
    Bytes strayBetweenScans = fewScans;
    // Put right before the sixth scan header, where a marker is due. None of the bytes is 0xFF, so
    // they cannot be taken for one.
    strayBetweenScans.insert(strayBetweenScans.begin() + long(scans[5]), {0x12, 0x34, 0x56});
    Bytes trailing = good;
    // Begins like a second picture, so this also checks that decoding ends at the first end
    // marker.
    trailing.insert(trailing.end(), {0xFF, 0xD8, 0x00, 0x01, 0x02});
    const Refusal passed[] = {
        {"21 scans", fewScans, ""},
        {"stray bytes between two scans", strayBetweenScans, ""},
        {"bytes after the end marker", trailing, ""},
    };
    for (const Refusal& c : passed) {
        SCOPED_TRACE(c.name);
        // Passing over stray bytes must be silent as well, so stderr is checked for files that
        // decode too.
        testing::internal::CaptureStderr();
        Decoded d = decode(c.bytes);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(d.ok) << d.error;
    }
    // Success alone would not show whether the extra bytes changed the picture, so the pixels are
    // compared with those of the untouched file.
    EXPECT_EQ(decode(trailing).rgba, decode(good).rgba);
    EXPECT_EQ(decode(strayBetweenScans).rgba, decode(fewScans).rgba);
}

}  // namespace
