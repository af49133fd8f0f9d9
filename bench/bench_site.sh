# Shared by the benchmarks that serve Pelmora pages from a local nginx (sourced, not
# run): installing nginx, writing a page, and making a throwaway CA with the site's
# certificate for both host names.

# Installs nginx (Debian package nginx-light) when it is missing; needs root then.
install_nginx() {
  if ! command -v nginx >/dev/null; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -qq --no-install-recommends nginx-light >/dev/null || {
      apt-get update -qq && apt-get install -y -qq --no-install-recommends nginx-light >/dev/null
    }
  fi
}

# A page with the marks the grabber cuts its values from; the stream address is written
# as the site writes it, with escaped slashes.
write_page() {  # file title-name stream-address
  cat > "$1" <<PAGE
<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Bench $2, part 1 - Pelmora</title></head>
<body><div class="video-info">
<div class="views"><i class="pm-icon eye cobalt-dark"></i><span> 1 </span></div>
<div class="rb-new__info" data-tooltip="Added to favourites">1</div></div>
<script>var player = {"videoModel":{"id":1,"duration":60,"hd":true},"sources":{"480p":"${3//\//\\/}"}};</script>
</body></html>
PAGE
}

# FOLDER/ca.pem (the CA), FOLDER/site.pem and FOLDER/site.key (www and cdn.pelmora.com).
make_certificates() {  # folder
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Pelmora bench CA" \
    -keyout "$1/ca.key" -out "$1/ca.pem" 2>/dev/null
  openssl req -newkey rsa:2048 -nodes -subj "/CN=www.pelmora.com" \
    -keyout "$1/site.key" -out "$1/site.csr" 2>/dev/null
  printf 'subjectAltName=DNS:www.pelmora.com,DNS:cdn.pelmora.com\n' > "$1/site.ext"
  openssl x509 -req -in "$1/site.csr" -CA "$1/ca.pem" -CAkey "$1/ca.key" \
    -CAcreateserial -days 2 -extfile "$1/site.ext" -out "$1/site.pem" 2>/dev/null
}
