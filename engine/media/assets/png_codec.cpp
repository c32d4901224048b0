/*
 * Decodes PNG bytes to 8-bit RGBA and encodes such pixels back, through libpng. Decoding goes
 * through one shared opening step that fixes the output layout, after which rows are read either
 * all at once or in bands from top to bottom. Errors while reading jump back to the latest setjmp,
 * turn into a false return and only then into an exception, so no jump crosses a C++ destructor.
 * Size lookup and encoding use libpng's simplified png_image interface instead.
 */
#include "engine/media/assets/png_codec.h"

#include <csetjmp>
#include <cstring>
#include <png.h>
#include <stdexcept>
#include <string>

namespace mogu {

namespace {

// libpng's regular reader over a byte span. Its errors unwind by longjmp, so the calls that
// may fail live in small functions (below) whose frames hold nothing with a destructor.
struct PngReader {
    // Not a copy: the caller's bytes must stay valid until the last row is read.
    std::span<const uint8_t> bytes;
    std::size_t at = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    char message[200] = {};
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0;
    bool interlaced = false;
    std::size_t rowBytes = 0;
};

void readFn(png_structp png, png_bytep out, png_size_t length) {
    auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
    if (length > r->bytes.size() - r->at) png_error(png, "Read Error: file truncated");
    std::memcpy(out, r->bytes.data() + r->at, length);
    r->at += length;
}

[[noreturn]] void errorFn(png_structp png, png_const_charp message) {
    auto* r = static_cast<PngReader*>(png_get_error_ptr(png));
    // message starts zeroed and its last byte is never written, so long texts are cut at 199
    // characters and stay terminated.
    std::strncpy(r->message, message, sizeof r->message - 1);
    png_longjmp(png, 1);
}

void warningFn(png_structp, png_const_charp) {}

// Reads the header and sets up RGBA output, 16 bits per channel for 16-bit files (reduced
// here afterwards: libpng's own reduction scrambles interlaced rows).
bool readHeader(PngReader& r) {
    // Returns a second time, with a nonzero result, when a later libpng call here fails. Results
    // go into r, not locals, so nothing read after the jump is indeterminate.
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_set_read_fn(r.png, &r, readFn);
    png_read_info(r.png, r.info);
    const int colorType = png_get_color_type(r.png, r.info);
    r.bitDepth = png_get_bit_depth(r.png, r.info);
    r.interlaced = png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE;
    png_set_expand(r.png); // palette to RGB, small greys to 8 bits, tRNS to alpha
    if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(r.png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(r.png, r.info, PNG_INFO_tRNS))
        png_set_add_alpha(r.png, r.bitDepth == 16 ? 0xffff : 0xff, PNG_FILLER_AFTER);
    // Straight alpha; untagged files are sRGB, tagged ones are brought to sRGB.
    png_set_alpha_mode(r.png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_set_interlace_handling(r.png);
    // Must follow the transform requests above, as it makes rowbytes describe the converted
    // output.
    png_read_update_info(r.png, r.info);
    r.width = png_get_image_width(r.png, r.info);
    r.height = png_get_image_height(r.png, r.info);
    r.rowBytes = png_get_rowbytes(r.png, r.info);
    return true;
}

bool readRows(PngReader& r, png_bytepp rows) {
    // Each step sets its own jump target, because the one from readHeader died when that function
    // returned.
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_read_image(r.png, rows);
    return true;
}

// The next `count` rows of a file that is not interlaced.
bool readSomeRows(PngReader& r, png_bytepp rows, png_uint_32 count) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_read_rows(r.png, rows, nullptr, count);
    return true;
}

// Big-endian samples, taken as sRGB values: the nearest 8-bit value is v / 257 rounded.
void reduce16(const uint8_t* in, uint8_t* out, std::size_t samples) {
    for (std::size_t i = 0; i < samples; ++i) {
        const unsigned v = unsigned(in[2 * i]) << 8 | in[2 * i + 1];
        // Adding half the divisor rounds: 128 gives 513 / 514 = 0, 129 gives 515 / 514 = 1, and
        // 65535 gives 255.
        out[i] = static_cast<uint8_t>((2 * v + 257) / 514);
    }
}

// Frees libpng's state however decoding ends.
struct ReaderGuard {
    PngReader& r;
    ~ReaderGuard() { png_destroy_read_struct(&r.png, &r.info, nullptr); }
};

[[noreturn]] void fail(const PngReader& r) {
    throw std::runtime_error(std::string("Invalid PNG: ") + r.message);
}

// Makes libpng's state and reads the header; `r` must then be released by a ReaderGuard.
void open(PngReader& r, std::span<const uint8_t> bytes) {
    r.bytes = bytes;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, errorFn, warningFn);
    if (!r.png) throw std::runtime_error("Invalid PNG: out of memory");
    r.info = png_create_info_struct(r.png);
    if (!r.info) throw std::runtime_error("Invalid PNG: out of memory");
    if (!readHeader(r)) fail(r);
    const int channelBytes = r.bitDepth == 16 ? 2 : 1;
    // Buffers are sized and samples reduced on the basis of four channels, so another layout is
    // refused before rows are read. A 16-bit file 10 pixels wide must have 80 bytes per row.
    if (r.rowBytes != std::size_t(r.width) * 4 * channelBytes)
        throw std::runtime_error("Invalid PNG: unexpected row layout");
}

} // namespace

ImageData decodePng(std::span<const uint8_t> bytes) {
    PngReader r;
    ReaderGuard guard{r};
    open(r, bytes);

    const int channelBytes = r.bitDepth == 16 ? 2 : 1;
    std::vector<uint8_t> pixels(r.rowBytes * r.height);
    std::vector<png_bytep> rows(r.height);
    for (png_uint_32 y = 0; y < r.height; ++y)
        rows[y] = pixels.data() + y * r.rowBytes;
    if (!readRows(r, rows.data())) fail(r);

    ImageData out;
    out.width = static_cast<int>(r.width);
    out.height = static_cast<int>(r.height);
    if (channelBytes == 1) {
        out.data = std::move(pixels);
    } else {
        out.data.resize(pixels.size() / 2);
        reduce16(pixels.data(), out.data.data(), out.data.size());
    }
    return out;
}

struct PngRowReader::State {
    // r comes before guard so that it is destroyed after it. Living on the heap keeps r at a fixed
    // address, which libpng holds for its callbacks.
    PngReader r;
    ReaderGuard guard{r};
    png_uint_32 rowsRead = 0;
    std::vector<uint8_t> wide; // one band of 16-bit samples
    std::vector<png_bytep> rows;
};

PngRowReader::PngRowReader(std::span<const uint8_t> bytes) : state_(std::make_unique<State>()) {
    open(state_->r, bytes);
    // Early interlaced passes touch rows all over the picture, so bands cannot be completed from
    // top to bottom. state_ is already built, so throwing here still frees libpng's state.
    if (state_->r.interlaced) throw std::runtime_error("Invalid PNG: interlaced rows");
}

PngRowReader::~PngRowReader() = default;

int PngRowReader::width() const {
    return static_cast<int>(state_->r.width);
}

int PngRowReader::height() const {
    return static_cast<int>(state_->r.height);
}

void PngRowReader::readRows(uint8_t* out, int count) {
    State& s = *state_;
    PngReader& r = s.r;
    if (count <= 0) return;
    // rowsRead never exceeds height, so the subtraction cannot wrap: with 131 rows and 128 read,
    // asking for 4 throws.
    if (png_uint_32(count) > r.height - s.rowsRead)
        throw std::runtime_error("Invalid PNG: read past the last row");
    const bool wide = r.bitDepth == 16;
    if (wide) s.wide.resize(r.rowBytes * count);
    s.rows.resize(count);
    // 16-bit rows go through s.wide, twice the size of the output; 8-bit rows are written straight
    // to out, which needs width * 4 * count bytes in both cases.
    uint8_t* to = wide ? s.wide.data() : out;
    for (int y = 0; y < count; ++y)
        s.rows[y] = to + y * r.rowBytes;
    if (!readSomeRows(r, s.rows.data(), png_uint_32(count))) fail(r);
    s.rowsRead += count;
    if (wide) reduce16(s.wide.data(), out, s.wide.size() / 2);
}

std::optional<std::pair<int, int>> pngSize(std::span<const uint8_t> bytes) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    // Parses the header without decoding pixels, so damage further on is not noticed.
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return std::nullopt;
    std::pair<int, int> size(static_cast<int>(img.width), static_cast<int>(img.height));
    png_image_free(&img);
    return size;
}

std::vector<uint8_t> encodePng(const ImageData& image) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(image.width);
    img.height = static_cast<png_uint_32>(image.height);
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // A null buffer only asks for the size; the second call then writes the data. Row stride 0
    // means tightly packed rows, so image.data must hold width * height * 4 bytes.
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, image.data.data(), 0, nullptr))
        throw std::runtime_error(std::string("PNG encoding failed: ") + img.message);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, image.data.data(), 0, nullptr))
        throw std::runtime_error(std::string("PNG encoding failed: ") + img.message);
    out.resize(size);
    return out;
}

} // namespace mogu
