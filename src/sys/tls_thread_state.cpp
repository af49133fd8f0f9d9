/*
 * Frees the calling thread's OpenSSL state now, via OPENSSL_thread_stop.
 */
#include "sys/tls_thread_state.h"

#include <openssl/crypto.h>

namespace pelmora {

void release_tls_thread_state() {
  OPENSSL_thread_stop();
}

}  // namespace pelmora
