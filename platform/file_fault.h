// What the file layer's reading and writing share: the test seam and the system's reason.
#pragma once

#include <string>

#include "platform/file.h"

namespace platform {

// True (and errno set) when the test seam wants this step to fail.
bool FaultInjected(FileFault step);
// Waits while the test seam stalls writes.
void WaitWhileStalled();
// The system's text for errno, from strerror_r: strerror shares one buffer between threads.
std::string SystemReason();

}  // namespace platform
