// libFuzzer's entry point for one target; the build names it with HF_FUZZ_TARGET.
#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return hf::fuzz::HF_FUZZ_TARGET(data, size);
}
