#include "net/tls_read_ahead.h"

#include <openssl/ssl.h>

namespace pelmora {

void set_tls_read_ahead(ssl_ctx_st* context) {
  SSL_CTX_set_read_ahead(context, 1);
  SSL_CTX_set_default_read_buffer_len(context, kTlsReadAheadBytes);
  // libcurl lets OpenSSL free its buffers whenever they are empty; with read-ahead
  // that would allocate and free the read buffer for every few records.
  SSL_CTX_clear_mode(context, SSL_MODE_RELEASE_BUFFERS);
}

bool tls_input_waiting(CURL* easy) {
  curl_tlssessioninfo* session = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_TLS_SSL_PTR, &session) != CURLE_OK || session == nullptr ||
      session->backend != CURLSSLBACKEND_OPENSSL || session->internals == nullptr) {
    return false;
  }
  return SSL_has_pending(static_cast<SSL*>(session->internals)) == 1;
}

}  // namespace pelmora
