#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and
# only those that are missing, and generates the German locale. Runs `apt-get
# update` once, and only when it has something to install.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format clang-tidy clang libclang-rt-14-dev
  qt6-base-dev qtkeychain-qt6-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libcurl4-openssl-dev libssl-dev openssl
  libgtest-dev libgmock-dev libcpp-httplib-dev libcli11-dev nlohmann-json3-dev libutfcpp-dev
  zlib1g-dev
  ffmpeg xvfb xauth xdotool x11-apps netpbm
  qt6-svg-dev desktop-file-utils appstream dpkg-dev dbus-daemon
  at-spi2-core python3-pyatspi
  gettext locales
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}. Run this script as root to install them." >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The German locale, so that LANG=de_DE.UTF-8 alone shows pelmora-dl in German; the
# tests also run it so when the locale is there.
if ! locale -a 2>/dev/null | grep -qx 'de_DE.utf8'; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "The locale de_DE.UTF-8 is missing. Run this script as root to generate it." >&2
    exit 0
  fi
  sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >>/etc/locale.gen
  locale-gen >/dev/null
fi
