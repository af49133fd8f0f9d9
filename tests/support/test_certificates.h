// Certificates for the local test site, made once per test process with OpenSSL: a
// throwaway CA, a server certificate signed by it for the Pelmora host names and
// 127.0.0.1, and a self-signed certificate for the same names that clients must
// refuse. The CA is also written to a PEM file for PELMORA_CA_BUNDLE.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>
#include <vector>

namespace pelmora::testing {

// The host names the server certificate is valid for.
const std::vector<std::string>& pelmora_host_names();

struct TestCertificates {
  X509* ca = nullptr;
  X509* server = nullptr;
  EVP_PKEY* server_key = nullptr;
  X509* rogue = nullptr;
  EVP_PKEY* rogue_key = nullptr;
  std::string ca_pem_path;
};

// Made on first use; lives until the process ends.
const TestCertificates& test_certificates();

}  // namespace pelmora::testing
