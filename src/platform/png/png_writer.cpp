/*
 * Encodes RGBA pixels to PNG in memory and saves the result. SavePngFile lets EncodePng finish
 * before it opens the path, so a picture that cannot be encoded leaves an existing file as it was.
 * Both return false with the cause in `error`.
 */
#include "platform/png/png_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <spng.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace hf {

namespace {

struct CtxFree {
  void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};

}  // namespace

bool EncodePng(int width, int height, std::span<const std::uint8_t> rgba, std::vector<std::uint8_t>& png,
               std::string& error) {
  // The signs are tested first because a negative size would turn huge as size_t. A 2x3 picture
  // needs exactly 2 * 3 * 4 = 24 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
    error = "the picture's size does not match its pixels";
    return false;
  }
  std::unique_ptr<spng_ctx, CtxFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) {
    error = "not enough memory";
    return false;
  }
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(width);
  ihdr.height = static_cast<std::uint32_t>(height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  int rc = spng_set_ihdr(ctx.get(), &ihdr);
  // SPNG_FMT_PNG says the pixels already have the layout set in the header; the finalize flag adds
  // the closing chunk.
  if (rc == 0) rc = spng_encode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  if (rc != 0) {
    error = std::string("cannot encode: ") + spng_strerror(rc);
    return false;
  }
  std::size_t len = 0;
  void* buf = spng_get_png_buffer(ctx.get(), &len, &rc);
  if (!buf) {
    error = std::string("cannot encode: ") + spng_strerror(rc);
    return false;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(buf);
  png.assign(bytes, bytes + len);
  std::free(buf);  // the encoder hands its buffer over, allocated with malloc
  return true;
}

bool SavePngFile(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba,
                 std::string& error) {
  std::vector<std::uint8_t> png;
  if (!EncodePng(width, height, rgba, png, error)) {
    error = "cannot write \"" + path.string() + "\": " + error;
    return false;
  }
  auto fail = [&](const char* doing) {
    error = std::string("cannot ") + doing + " \"" + path.string() + "\": " + std::strerror(errno);
    return false;
  };
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("create");
  std::size_t done = 0;
  while (done < png.size()) {
    const ssize_t n = ::write(fd, png.data() + done, png.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // close may change errno, from which fail builds its message, so the cause of the failed
      // write is kept across it.
      const int saved = errno;
      ::close(fd);
      errno = saved;
      return fail("write");
    }
    // write may take only part: if 60 of 100 bytes went, the next call starts at 60.
    done += static_cast<std::size_t>(n);
  }
  // Some file systems report a failed write only at close.
  if (::close(fd) != 0) return fail("write");
  return true;
}

}  // namespace hf
