#include "net/tls_read_ahead.h"

#include <openssl/ssl.h>

#include <string_view>

namespace pelmora {
namespace {

CURLcode read_ahead(CURL*, void* context, void*) {
  auto* ssl_context = static_cast<SSL_CTX*>(context);
  SSL_CTX_set_read_ahead(ssl_context, 1);
  SSL_CTX_set_default_read_buffer_len(ssl_context, kTlsReadAheadBytes);
  // libcurl lets OpenSSL free its buffers whenever they are empty; with read-ahead
  // that would allocate and free the read buffer for every few records.
  SSL_CTX_clear_mode(ssl_context, SSL_MODE_RELEASE_BUFFERS);
  return CURLE_OK;
}

}  // namespace

void enable_tls_read_ahead(CURL* easy) {
  // The context callback hands over the TLS library's own context, which is an
  // OpenSSL SSL_CTX only under OpenSSL.
  const char* tls = curl_version_info(CURLVERSION_NOW)->ssl_version;
  if (tls == nullptr || !std::string_view(tls).starts_with("OpenSSL/")) {
    return;
  }
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &read_ahead);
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
