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

// What the decoder's error means for the person who gave the file.
PngRead Damaged(const std::string& what, int rc) {
  if (rc == SPNG_IO_EOF) return Fail(Quoted(what) + " is cut off: the file ends before its end chunk");
  return Fail(Quoted(what) + " is a damaged PNG file: " + spng_strerror(rc));
}

// The decoder stops reading once the picture's data is complete, so the file's end is checked
// here: after the chunks (whose lengths and checksums the decoder has checked), the end chunk
// must be there whole, empty, with its fixed checksum. An error line, or empty when it is; bytes
// after the end chunk are left alone.
std::string EndChunkFault(std::span<const std::uint8_t> bytes, const std::string& what) {
  static constexpr std::uint8_t kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
  std::size_t at = sizeof kSignature;
  while (bytes.size() - at >= 8) {
    const std::uint8_t* chunk = bytes.data() + at;
    if (std::memcmp(chunk + 4, "IEND", 4) == 0) {
      if (bytes.size() - at < sizeof kEnd) break;
      if (std::memcmp(chunk, kEnd, sizeof kEnd) != 0)
        return Quoted(what) + " is a damaged PNG file: a bad end chunk";
      return {};
    }
    const std::uint64_t length = BigEndian32(chunk);
    if (length + 12 > bytes.size() - at) break;
    at += std::size_t(length) + 12;
  }
  return Quoted(what) + " is cut off: the file ends before its end chunk";
}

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
      const std::uint32_t w = BigEndian32(bytes.data() + 16), h = BigEndian32(bytes.data() + 20);
      if (w == 0 || h == 0) return Fail(Quoted(what) + " has zero size");
      return Fail(Quoted(what) + " is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than " +
                  std::to_string(limits.maxSide) + "x" + std::to_string(limits.maxSide));
    }
    return Damaged(what, rc);
  }
  const std::uint64_t pixels = std::uint64_t(ihdr.width) * ihdr.height;
  if (pixels > limits.maxPixels) {
    return Fail(Quoted(what) + " is " + std::to_string(ihdr.width) + "x" + std::to_string(ihdr.height) +
                ", more than " + std::to_string(limits.maxPixels) + " pixels");
  }
  std::size_t size = 0;
  if (int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size); rc != 0) return Damaged(what, rc);
  PngImage img;
  img.width = static_cast<int>(ihdr.width);
  img.height = static_cast<int>(ihdr.height);
  img.rgba.resize(size);
  if (int rc = spng_decode_image(ctx.get(), img.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS); rc != 0)
    return Damaged(what, rc);
  // The chunks after the picture's data, up to the end chunk: this checks the checksum of the
  // last data chunk too, which the decoder has not reached when the picture is complete.
  if (int rc = spng_decode_chunks(ctx.get()); rc != 0) return Damaged(what, rc);
  if (std::string fault = EndChunkFault(bytes, what); !fault.empty()) return Fail(std::move(fault));
  return {std::move(img), {}};
}

PngRead ReadPngFile(const std::filesystem::path& path, const PngLimits& limits) {
  const std::string what = path.string();
  Fd f;
  // Without O_NONBLOCK, opening a named pipe waits for a writer, perhaps for ever; with it the
  // open returns at once and the pipe is refused below, as every other kind of file that is not
  // a regular one (a device, a socket) is. On a regular file the flag changes nothing.
  f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (f.fd < 0) return Fail("cannot open " + Quoted(what) + ": " + std::strerror(errno));
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return Fail("cannot read " + Quoted(what) + ": " + std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return Fail(Quoted(what) + " is a folder, not a PNG file");
  if (!S_ISREG(st.st_mode)) return Fail(Quoted(what) + " is not a regular file");
  if (static_cast<std::uint64_t>(st.st_size) > limits.maxFileBytes)
    return Fail(Quoted(what) + " is larger than " + std::to_string(limits.maxFileBytes) + " bytes");

  // The signature first: a file of something else is refused before it is read whole.
  std::vector<std::uint8_t> bytes(sizeof kSignature);
  std::size_t got = 0;
  if (!ReadUpTo(f.fd, bytes.data(), bytes.size(), got))
    return Fail("cannot read " + Quoted(what) + ": " + std::strerror(errno));
  if (got < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
    return Fail(Quoted(what) + " is not a PNG file");

  // The rest, in steps, never past the budget (the file may have grown since its size was read).
  std::size_t have = got;
  for (;;) {
    const std::size_t step = std::size_t(1) << 20;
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
