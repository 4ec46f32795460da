/*
 * Decodes PNG bytes from memory by driving libpng in two steps, the header first and the pixels
 * second. One state struct carries the handles, the read position and the error text through both
 * steps and their callbacks. An error in libpng jumps back into the running step, which returns
 * false, and the decoder then hands the text to its caller. The size check and the pixel buffer
 * come between the steps because both need the header's size.
 */
#include "engine/render/PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Everything libpng's error path touches is plain C state: its long jump back to the reading
// function below skips no destructor.
struct PngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    char message[160] = {};
};

// libpng requires that this handler never returns, so it copies the text into the state, cut to
// fit, and jumps to the setjmp of the running step.
[[noreturn]] void pngError(png_structp png, png_const_charp message) {
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(read->message, sizeof read->message, "%s", message && *message ? message : "damaged PNG");
    png_longjmp(png, 1);
}

// Warnings (a bad ancillary chunk, a stray palette index) leave the picture readable.
void pngWarning(png_structp, png_const_charp) {}

void pngReadBytes(png_structp png, png_bytep out, std::size_t count) {
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    // pos never passes size, so the subtraction cannot wrap: with size 100 and pos 90, a request
    // for 20 bytes fails because 10 remain.
    if (count > read->size - read->pos) png_error(png, "file ends early");
    std::memcpy(out, read->data + read->pos, count);
    read->pos += count;
}

// The two reading steps return here when libpng reports an error; they hold no C++ objects.
bool readHeader(PngRead* read, png_uint_32* width, png_uint_32* height) {
    if (setjmp(png_jmpbuf(read->png))) return false;
    png_set_read_fn(read->png, read, pngReadBytes);
    png_read_info(read->png, read->info);
    *width = png_get_image_width(read->png, read->info);
    *height = png_get_image_height(read->png, read->info);
    return true;
}

bool readPixels(PngRead* read, png_bytep* rows, png_uint_32 width) {
    // The jump target set in readHeader died when that function returned, so this step needs its
    // own.
    if (setjmp(png_jmpbuf(read->png))) return false;
    png_set_expand(read->png);  // palette to RGB, grey below 8 bits to 8, transparency to alpha
    png_set_strip_16(read->png);
    png_set_gray_to_rgb(read->png);
    // Adds an opaque alpha byte only where the picture has no alpha by now, giving four bytes per
    // pixel.
    png_set_add_alpha(read->png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(read->png);
    png_read_update_info(read->png, read->info);
    // The caller laid out its rows for width * 4 bytes, so a longer row would write past them.
    if (png_get_rowbytes(read->png, read->info) != png_size_t(width) * 4) png_error(read->png, "unexpected row layout");
    png_read_image(read->png, rows);
    return true;
}

}  // namespace

bool isPngData(const std::uint8_t* data, std::size_t length) {
    return data && length >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

bool decodePng(const std::uint8_t* data, std::size_t length, int maxSide, std::vector<std::uint8_t>& rgba,
               int& width, int& height, std::string& error) {
    // Declared before release and so destroyed after it: the cleanup still finds the handles on
    // every return path.
    PngRead read;
    read.data = data;
    read.size = length;
    struct Release {
        PngRead& read;
        ~Release() { png_destroy_read_struct(&read.png, &read.info, nullptr); }
    } release{read};
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, pngError, pngWarning);
    if (read.png) read.info = png_create_info_struct(read.png);
    if (!read.png || !read.info) {
        error = "cannot start the PNG decoder";
        return false;
    }

    png_uint_32 w = 0, h = 0;
    if (!readHeader(&read, &w, &h)) {
        error = read.message;
        return false;
    }
    if (w == 0 || h == 0 || w > png_uint_32(maxSide) || h > png_uint_32(maxSide)) {
        error = "picture size " + std::to_string(w) + "x" + std::to_string(h) + " out of range";
        return false;
    }
    std::vector<std::uint8_t> pixels(std::size_t(w) * h * 4);
    std::vector<png_bytep> rows(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + std::size_t(y) * w * 4;
    if (!readPixels(&read, rows.data(), w)) {
        error = read.message;
        return false;
    }
    // The outputs are written only on full success; a failure changes nothing but the error text.
    rgba = std::move(pixels);
    width = int(w);
    height = int(h);
    return true;
}

}  // namespace engine
