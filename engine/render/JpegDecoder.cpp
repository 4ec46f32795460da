#include "engine/render/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

namespace engine {

namespace {

// Progressive files can repeat scans without end; more than this is taken as damage.
constexpr int MAX_SCANS = 500;

// Everything libjpeg's error path touches is plain C state: the long jump back to the reading
// functions below skips no destructor.
struct JpegRead {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    bool created = false;
    char message[JMSG_LENGTH_MAX] = {};
};

// Replaces libjpeg's error exit, which would end the process.
[[noreturn]] void jpegErrorExit(j_common_ptr common) {
    auto* read = static_cast<JpegRead*>(common->client_data);
    (*common->err->format_message)(common, read->message);
    std::longjmp(read->jump, 1);
}

// Nothing is printed. A warning that rows are damaged or missing (the library would fill them in)
// refuses the picture; stray bytes between segments leave it whole and are passed over.
void jpegMessage(j_common_ptr common, int level) {
    if (level >= 0 || common->err->msg_code == JWRN_EXTRANEOUS_DATA) return;
    auto* read = static_cast<JpegRead*>(common->client_data);
    (*common->err->format_message)(common, read->message);
    std::longjmp(read->jump, 1);
}

void jpegProgress(j_common_ptr common) {
    if (!common->is_decompressor) return;
    auto* read = static_cast<JpegRead*>(common->client_data);
    if (read->info.input_scan_number <= MAX_SCANS) return;
    std::snprintf(read->message, sizeof read->message, "more than %d scans", MAX_SCANS);
    std::longjmp(read->jump, 1);
}

// The two reading steps return here when libjpeg reports an error; they hold no C++ objects.
bool readHeader(JpegRead* read, const std::uint8_t* data, std::size_t length) {
    if (setjmp(read->jump)) return false;
    jpeg_create_decompress(&read->info);
    read->created = true;
    read->info.client_data = read;
    read->info.progress = &read->progress;
    jpeg_mem_src(&read->info, data, static_cast<unsigned long>(length));
    jpeg_read_header(&read->info, TRUE);
    const bool cmyk = read->info.jpeg_color_space == JCS_CMYK || read->info.jpeg_color_space == JCS_YCCK;
    read->info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    return true;
}

bool readPixels(JpegRead* read, std::uint8_t* out, std::size_t rowBytes) {
    if (setjmp(read->jump)) return false;
    jpeg_start_decompress(&read->info);
    if (read->info.output_components != 4 || read->info.output_width * 4 != rowBytes) {
        std::snprintf(read->message, sizeof read->message, "unexpected row layout");
        return false;
    }
    while (read->info.output_scanline < read->info.output_height) {
        JSAMPROW row = out + std::size_t(read->info.output_scanline) * rowBytes;
        if (jpeg_read_scanlines(&read->info, &row, 1) != 1) {
            std::snprintf(read->message, sizeof read->message, "rows stop early");
            return false;
        }
    }
    // The end of the file is not read: trailing bytes after the last row do not spoil the picture.
    return true;
}

// x * y / 255, rounded.
std::uint8_t scaled(unsigned x, unsigned y) { return std::uint8_t((x * y + 127) / 255); }

}  // namespace

bool isJpegData(const std::uint8_t* data, std::size_t length) {
    return data && length >= 2 && data[0] == 0xFF && data[1] == 0xD8;
}

bool decodeJpeg(const std::uint8_t* data, std::size_t length, int maxSide, std::vector<std::uint8_t>& rgba,
                int& width, int& height, std::string& error) {
    JpegRead read;
    read.info.err = jpeg_std_error(&read.errors);
    read.errors.error_exit = jpegErrorExit;
    read.errors.emit_message = jpegMessage;
    read.progress.progress_monitor = jpegProgress;
    // The error handler finds its state through client_data, set before anything can fail.
    read.info.client_data = &read;
    struct Release {
        JpegRead& read;
        ~Release() {
            if (read.created) jpeg_destroy_decompress(&read.info);
        }
    } release{read};

    if (!readHeader(&read, data, length)) {
        error = read.message;
        return false;
    }
    const JDIMENSION w = read.info.image_width, h = read.info.image_height;
    if (w == 0 || h == 0 || w > JDIMENSION(maxSide) || h > JDIMENSION(maxSide)) {
        error = "picture size " + std::to_string(w) + "x" + std::to_string(h) + " out of range";
        return false;
    }
    std::vector<std::uint8_t> pixels(std::size_t(w) * h * 4);
    if (!readPixels(&read, pixels.data(), std::size_t(w) * 4)) {
        error = read.message;
        return false;
    }
    if (read.info.out_color_space == JCS_CMYK) {
        // Adobe's CMYK is stored inverted: each stored colour times the stored black is the light left.
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            const unsigned k = pixels[i + 3];
            for (std::size_t c = 0; c < 3; ++c) pixels[i + c] = scaled(pixels[i + c], k);
            pixels[i + 3] = 255;
        }
    }
    rgba = std::move(pixels);
    width = int(w);
    height = int(h);
    return true;
}

}  // namespace engine
