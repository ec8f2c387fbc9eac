/*
 * Turns PNG bytes into RGBA pixels, or into one line of error text. ReadPngFile loads a path into
 * memory under the byte budget, checking the signature first, and hands the bytes to DecodePng,
 * which can also be called directly and so checks the signature itself. DecodePng reads the
 * header, holds the sizes against the limits and only then allocates and decodes. The descriptor
 * and the decoder context have owners that release them on every early return.
 */
#include "platform/png/png_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <spng.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace hf {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

struct CtxFree {
  void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};

// Builds the value byte by byte, so the host's byte order and the pointer's alignment do not
// matter: 00 00 01 02 gives 258.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

PngRead Fail(std::string line) { return {std::nullopt, std::move(line)}; }

std::string Quoted(const std::string& what) { return "\"" + what + "\""; }

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads up to `want` bytes; fewer only at the end of the file.
bool ReadUpTo(int fd, std::uint8_t* out, std::size_t want, std::size_t& got) {
  got = 0;
  while (got < want) {
    // A pipe may hand over less than was asked for, so reading goes on until the buffer is full or
    // read returns 0.
    const ssize_t n = ::read(fd, out + got, want - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

PngRead DecodePng(std::span<const std::uint8_t> bytes, const std::string& what, const PngLimits& limits) {
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
    return Fail(Quoted(what) + " is not a PNG file");
  std::unique_ptr<spng_ctx, CtxFree> ctx(spng_ctx_new(0));
  if (!ctx) return Fail("not enough memory to read " + Quoted(what));
  spng_set_image_limits(ctx.get(), limits.maxSide, limits.maxSide);
  spng_set_chunk_limits(ctx.get(), limits.maxChunkBytes, limits.maxChunkBytes * 4);
  // Damaged critical chunks are errors; damaged ancillary ones (text, colour hints) are dropped.
  spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
  if (int rc = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()); rc != 0)
    return Fail("cannot read " + Quoted(what) + ": " + spng_strerror(rc));

  spng_ihdr ihdr{};
  if (int rc = spng_get_ihdr(ctx.get(), &ihdr); rc != 0) {
    if ((rc == SPNG_EWIDTH || rc == SPNG_EHEIGHT || rc == SPNG_EUSER_WIDTH || rc == SPNG_EUSER_HEIGHT) &&
        bytes.size() >= 24) {
      // The decoder refused the header, so the sizes for the message come from the raw bytes: 8 of
      // signature, 4 of chunk length and 4 of chunk type put the width at 16 and the height at 20.
      const std::uint32_t w = BigEndian32(bytes.data() + 16), h = BigEndian32(bytes.data() + 20);
      if (w == 0 || h == 0) return Fail(Quoted(what) + " has zero size");
      return Fail(Quoted(what) + " is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than " +
                  std::to_string(limits.maxSide) + "x" + std::to_string(limits.maxSide));
    }
    return Fail(Quoted(what) + " is a damaged PNG file: " + spng_strerror(rc));
  }
  // Widened before multiplying, as 65536 x 65536 would wrap to 0 in 32 bits. Both sides may pass
  // and the area still fail: 16384 x 16384 is 268435456 pixels, above the default 33554432.
  const std::uint64_t pixels = std::uint64_t(ihdr.width) * ihdr.height;
  if (pixels > limits.maxPixels) {
    return Fail(Quoted(what) + " is " + std::to_string(ihdr.width) + "x" + std::to_string(ihdr.height) +
                ", more than " + std::to_string(limits.maxPixels) + " pixels");
  }
  std::size_t size = 0;
  if (int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size); rc != 0)
    return Fail(Quoted(what) + " is a damaged PNG file: " + spng_strerror(rc));
  PngImage img;
  img.width = static_cast<int>(ihdr.width);
  img.height = static_cast<int>(ihdr.height);
  img.rgba.resize(size);
  // SPNG_DECODE_TRNS carries the file's transparency chunk into the alpha channel; without it
  // those pixels would come out opaque.
  if (int rc = spng_decode_image(ctx.get(), img.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS); rc != 0)
    return Fail(Quoted(what) + " is a damaged PNG file: " + spng_strerror(rc));
  return {std::move(img), {}};
}

PngRead ReadPngFile(const std::filesystem::path& path, const PngLimits& limits) {
  const std::string what = path.string();
  Fd f;
  f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (f.fd < 0) return Fail("cannot open " + Quoted(what) + ": " + std::strerror(errno));
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return Fail("cannot read " + Quoted(what) + ": " + std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return Fail(Quoted(what) + " is a folder, not a PNG file");
  // An early refusal that saves the reading; a file that grows afterwards is still caught by the
  // count below.
  if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > limits.maxFileBytes)
    return Fail(Quoted(what) + " is larger than " + std::to_string(limits.maxFileBytes) + " bytes");

  // The signature first: a device or a pipe that never ends is refused before anything else.
  std::vector<std::uint8_t> bytes(sizeof kSignature);
  std::size_t got = 0;
  if (!ReadUpTo(f.fd, bytes.data(), bytes.size(), got))
    return Fail("cannot read " + Quoted(what) + ": " + std::strerror(errno));
  if (got < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
    return Fail(Quoted(what) + " is not a PNG file");

  // The rest, in steps, never past the budget (a pipe or a device has no size to check first).
  std::size_t have = got;
  for (;;) {
    const std::size_t step = std::size_t(1) << 20;
    // One byte past the budget is let in, to tell a file of exactly maxFileBytes from a longer
    // one. With a budget of 100, a 100-byte file leaves the 101-byte buffer one short and ends the
    // loop; a longer one fills it and is refused below.
    if (have >= limits.maxFileBytes + 1) break;
    bytes.resize(std::min(have + step, limits.maxFileBytes + 1));
    if (!ReadUpTo(f.fd, bytes.data() + have, bytes.size() - have, got))
      return Fail("cannot read " + Quoted(what) + ": " + std::strerror(errno));
    have += got;
    if (have < bytes.size()) break;  // the end of the file
  }
  if (have > limits.maxFileBytes)
    return Fail(Quoted(what) + " is larger than " + std::to_string(limits.maxFileBytes) + " bytes");
  bytes.resize(have);
  return DecodePng(bytes, what, limits);
}

}  // namespace hf
