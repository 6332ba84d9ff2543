// The temporary files being written at this moment, removed when a signal ends the process, so
// that an interrupted write leaves nothing behind.
#pragma once

#include <sys/types.h>

#include <span>

namespace platform {

// How many temporary files can be registered at once: as many as files can be written at once
// (a collection runs at most this many threads and keeps at most this many outputs written
// but not yet in place).
inline constexpr int kMaxWritesAtOnce = 256;

// The signals that end the process by default and are sent to it from outside (SIGHUP, SIGINT,
// SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ): the process still
// ends by them, with the same status, after the registered temporary files are removed. The
// faults of the program itself (SIGSEGV, SIGABRT, ...) are left alone.
std::span<const int> EndingSignals();

// Makes the temporary file `path` (a new file, opened for writing and closed on exec, with
// `mode` less the umask) and registers a copy of the path, so that the file is removed when one
// of the ending signals ends the process before ForgetTemporaryFile. Gives the descriptor and
// sets `ticket`, or gives -1 with errno set: the system's reason, or EAGAIN when
// kMaxWritesAtOnce files are registered already.
//
// The removal is installed for each signal that has its default action when a file is made; a
// program that ignores or handles a signal itself keeps doing so.
int CreateTemporaryFile(const char* path, mode_t mode, int& ticket);
// Ends the registration: the file was renamed or removed. A ticket of -1 does nothing.
void ForgetTemporaryFile(int ticket);

}  // namespace platform
