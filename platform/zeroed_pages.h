// Zero-filled memory straight from the system, for a large table of which a run uses the
// start: its pages take memory only once they are written.
#pragma once

#include <cstddef>

namespace platform {

// `size` zero-filled bytes, or null when the system refuses. Given back with FreeZeroedPages
// and the same size.
void* AllocateZeroedPages(std::size_t size);
void FreeZeroedPages(void* data, std::size_t size);

}  // namespace platform
