/*
 * Makes the test certificates with OpenSSL: a P-256 key per certificate, a self-signed CA, a
 * server certificate issued by that CA, and a self-signed rogue certificate carrying the same
 * names. Any OpenSSL failure throws a runtime_error through check(). The first call to
 * test_certificates() builds them all once and also writes the CA to a PEM file; the keys,
 * certificates and that file are kept for the rest of the process.
 */
#include "test_certificates.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace pelmora::testing {
namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    throw std::runtime_error(std::string("test certificates: ") + what);
  }
}

EVP_PKEY* make_key() {
  // The key is an EC key on the NIST P-256 curve.
  EVP_PKEY* key = EVP_EC_gen("prime256v1");
  check(key != nullptr, "key generation");
  return key;
}

void add_extension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The issuer and the subject are both given so that "hash" can read the subject's public key and
  // "keyid:always" can read the issuer's key identifier; the public key must therefore be set
  // before this is called.
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  check(ext != nullptr, "extension");
  // X509_add_ext stores its own copy, so the local extension is freed right after.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A certificate for subject_cn with the key's public half, signed by signer_key and
// issued by issuer (itself when issuer is null).
X509* make_certificate(const char* subject_cn, EVP_PKEY* key, X509* issuer, EVP_PKEY* signer_key,
                       long serial, bool is_ca, const std::string& alt_names) {
  X509* cert = X509_new();
  check(cert != nullptr, "certificate");
  // The version field counts from zero, so 2 makes an X.509 v3 certificate, which the extensions
  // need.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
  // Valid from one hour ago, which allows for small clock differences, to seven days from now.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 7L * 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Pelmora test site"), -1, -1,
                             0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(subject_cn), -1, -1, 0);
  // A null issuer makes the certificate its own issuer, which gives a self-signed certificate.
  X509* issuing = issuer != nullptr ? issuer : cert;
  X509_set_issuer_name(cert, X509_get_subject_name(issuing));
  add_extension(cert, issuing, NID_subject_key_identifier, "hash");
  if (is_ca) {
    add_extension(cert, issuing, NID_basic_constraints, "critical,CA:TRUE");
    add_extension(cert, issuing, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    add_extension(cert, issuing, NID_basic_constraints, "critical,CA:FALSE");
    add_extension(cert, issuing, NID_key_usage, "critical,digitalSignature");
    add_extension(cert, issuing, NID_ext_key_usage, "serverAuth");
    add_extension(cert, issuing, NID_subject_alt_name, alt_names);
  }
  // A self-signed certificate has no separate authority whose key it could name.
  if (issuer != nullptr) {
    add_extension(cert, issuing, NID_authority_key_identifier, "keyid:always");
  }
  // Signing comes last because any later change to the certificate would invalidate the signature.
  check(X509_sign(cert, signer_key, EVP_sha256()) > 0, "signing");
  return cert;
}

std::string write_ca_file(X509* ca) {
  char dir[] = "/tmp/pelmora-test-ca-XXXXXX";
  check(mkdtemp(dir) != nullptr, "temporary folder");
  const std::string path = std::string(dir) + "/ca.pem";
  FILE* file = std::fopen(path.c_str(), "w");
  check(file != nullptr, "CA file");
  // The result is held until the file is closed, so the file is closed on failure as well.
  const bool written = PEM_write_X509(file, ca) == 1;
  std::fclose(file);
  check(written, "CA file");
  return path;
}

TestCertificates make_all() {
  std::string alt_names = "IP:127.0.0.1";
  for (const std::string& host : pelmora_host_names()) {
    alt_names += ",DNS:" + host;
  }
  TestCertificates made;
  EVP_PKEY* ca_key = make_key();
  made.ca = make_certificate("Pelmora test CA", ca_key, nullptr, ca_key, 1, true, "");
  made.server_key = make_key();
  made.server =
      make_certificate("www.pelmora.com", made.server_key, made.ca, ca_key, 2, false, alt_names);
  // Valid names, but signed by nobody the client trusts.
  made.rogue_key = make_key();
  made.rogue = make_certificate("www.pelmora.com", made.rogue_key, nullptr, made.rogue_key, 3,
                                false, alt_names);
  // The CA key is only needed to sign, so it is freed here; the server and rogue keys stay because
  // the servers need them.
  EVP_PKEY_free(ca_key);
  made.ca_pem_path = write_ca_file(made.ca);
  return made;
}

}  // namespace

const std::vector<std::string>& pelmora_host_names() {
  static const std::vector<std::string> names = {"www.pelmora.com", "pelmora.com",
                                                 "pelmora.tv",      "www.pelmora.tv",
                                                 "cdn.pelmora.com", "media.pelmora.tv"};
  return names;
}

const TestCertificates& test_certificates() {
  // A function-local static, so it is built once, even when several threads call this first.
  static const TestCertificates certificates = make_all();
  return certificates;
}

}  // namespace pelmora::testing
