#include "app/app.h"
#include "platform/core/host_page.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Each battle's ground takes a private copy of a 17.6 MB picture at its first frame. Keeping
  // large blocks in the heap (instead of fresh mappings that fault in page by page) lets the
  // copy reuse memory the program already touched, which keeps that frame within its budget.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
  const int code = hf::RunApp(argc, argv);
  // In the browser the frames go on after RunApp has handed them to the page, so a return means
  // the game stopped before it began (an option from the page's address it refused): the page
  // says so on its cover rather than loading for ever.
  hf::HostPage::Post({{"type", "stopped"}, {"exit_code", code}});
  return code;
}
