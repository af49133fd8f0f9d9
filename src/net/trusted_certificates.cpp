#include "net/trusted_certificates.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace pelmora {
namespace {

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

// The CA file and folder that libcurl trusts when it is told nothing else.
void libcurl_defaults(std::string& file, std::string& folder) {
  const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) {
    return;
  }
  char* found = nullptr;
  if (curl_easy_getinfo(easy.get(), CURLINFO_CAINFO, &found) == CURLE_OK && found != nullptr) {
    file = found;
  }
  found = nullptr;
  if (curl_easy_getinfo(easy.get(), CURLINFO_CAPATH, &found) == CURLE_OK && found != nullptr) {
    folder = found;
  }
}

// Works out each loaded certificate's extensions now. OpenSSL caches them on the
// certificate the first time a chain is checked, and in the store that every
// connection shares that first time would be a write under the store's lock that
// concurrent handshakes read without it.
void cache_extensions(X509_STORE* store) {
  X509_STORE_lock(store);
  STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(store);
  for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i) {
    if (X509* certificate = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, i))) {
      X509_check_purpose(certificate, -1, 0);
    }
  }
  X509_STORE_unlock(store);
}

}  // namespace

TrustedCertificates::TrustedCertificates(std::string bundle) : bundle_(std::move(bundle)) {}

TrustedCertificates::~TrustedCertificates() {
  X509_STORE_free(store_);
}

void TrustedCertificates::load() {
  std::string file = bundle_;
  std::string folder;
  if (file.empty()) {
    libcurl_defaults(file, folder);
  }
  store_ = X509_STORE_new();
  if (store_ == nullptr) {
    problem_ = "could not make a certificate store";
    return;
  }
  // A bundle replaces the system's CAs, as the network settings say; the system's
  // folder is only looked up when the file given is the system's.
  if (!file.empty() && X509_STORE_load_file(store_, file.c_str()) != 1) {
    problem_ = "could not read the trusted certificates in " + file;
    return;
  }
  if (!folder.empty() && X509_STORE_load_path(store_, folder.c_str()) != 1) {
    problem_ = "could not read the trusted certificates in " + folder;
    return;
  }
  if (file.empty() && folder.empty() && X509_STORE_set_default_paths(store_) != 1) {
    problem_ = "could not find the system's trusted certificates";
    return;
  }
  // Chains are built from the trusted certificates first, and a trusted intermediate
  // is an anchor of its own, as libcurl sets up its stores.
  X509_STORE_set_flags(store_, X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN);
  cache_extensions(store_);
}

bool TrustedCertificates::install(ssl_ctx_st* context) {
  std::call_once(loaded_, [this] { load(); });
  if (!problem_.empty()) {
    return false;
  }
  // The context's own store stays empty; libcurl may set its options there.
  return SSL_CTX_set1_verify_cert_store(context, store_) == 1;
}

std::string TrustedCertificates::problem() {
  std::call_once(loaded_, [this] { load(); });
  return problem_;
}

}  // namespace pelmora
