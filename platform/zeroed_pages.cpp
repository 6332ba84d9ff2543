/*
 * Maps and unmaps private anonymous memory, rounding the size to whole pages both times.
 */
#include "platform/zeroed_pages.h"

#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

std::size_t PageRounded(std::size_t size) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // With 4096-byte pages, 1 gives 4096 and 4097 gives 8192.
  return (size + page - 1) / page * page;
}

}  // namespace

void* AllocateZeroedPages(std::size_t size) {
  void* data = ::mmap(nullptr, PageRounded(size), PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // mmap reports failure as MAP_FAILED, which is not null.
  return data == MAP_FAILED ? nullptr : data;
}

void FreeZeroedPages(void* data, std::size_t size) {
  if (data != nullptr) ::munmap(data, PageRounded(size));
}

}  // namespace platform
