// The TLS library keeps state per thread (its random generators, its error queue) and
// frees it from the thread's exit handlers. A worker reports its end before its thread
// has exited, so a program that ends right after that report could end while the
// library still holds a worker's state. Releasing it before the report closes that gap.
#pragma once

namespace pelmora {

// Frees the calling thread's TLS library state; the library makes it anew if the
// thread uses TLS again.
void release_tls_thread_state();

}  // namespace pelmora
