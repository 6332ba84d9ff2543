// The temporary files being written at this moment, removed when SIGINT or SIGTERM ends the
// process, so that an interrupted write leaves nothing behind.
#pragma once

namespace platform {

// Registers a temporary file for removal on SIGINT and SIGTERM (the handler is installed for
// a signal the first time, and only where the signal would end the process anyway). Gives a
// ticket for Forget, or -1 when all places are taken (the file is then not removed).
int RememberTemporaryFile(const char* path);
// Removes the registration; the path must stay valid until then.
void ForgetTemporaryFile(int ticket);

}  // namespace platform
