// Lets TLS read ahead: OpenSSL then takes many records off the socket in one read
// instead of two reads for each record, its header and its body. The records it took
// wait in its buffer, where a wait on the socket cannot see them, so whoever drives
// the transfer asks tls_input_waiting() before it waits.
#pragma once

#include <curl/curl.h>

struct ssl_ctx_st;

namespace pelmora {

// How much TLS reads from the socket at once: a few records.
inline constexpr long kTlsReadAheadBytes = 64L * 1024;

// Turns read-ahead on for the connections of an OpenSSL context.
void set_tls_read_ahead(ssl_ctx_st* context);

// Whether the handle's TLS connection holds received bytes that were not read yet.
bool tls_input_waiting(CURL* easy);

}  // namespace pelmora
