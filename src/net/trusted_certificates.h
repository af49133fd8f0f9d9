// The CA certificates that the TLS connections of one run trust, read once. A CA
// bundle of a few hundred certificates takes tens of milliseconds of processor time
// to parse; read for every connection, it costs a batch of small downloads more than
// the transfers themselves. The store read here verifies the peers of every TLS
// connection of the run and is never changed after it was read, so connections on
// any thread may use it at once.
#pragma once

#include <mutex>
#include <string>

struct ssl_ctx_st;
struct x509_store_st;

namespace pelmora {

class TrustedCertificates {
 public:
  // `bundle` is a PEM file of trusted CAs; empty trusts the CA file and folder that
  // libcurl was built to use, the system's.
  explicit TrustedCertificates(std::string bundle);
  ~TrustedCertificates();
  TrustedCertificates(const TrustedCertificates&) = delete;
  TrustedCertificates& operator=(const TrustedCertificates&) = delete;

  // Reads the certificates on the first call and makes the TLS context verify its
  // peers with them. False, with problem() saying why, when they cannot be read.
  // Safe from any thread.
  bool install(ssl_ctx_st* context);
  // Why the certificates could not be read; empty while they could.
  std::string problem();

 private:
  void load();

  const std::string bundle_;
  std::once_flag loaded_;
  x509_store_st* store_ = nullptr;
  std::string problem_;
};

}  // namespace pelmora
