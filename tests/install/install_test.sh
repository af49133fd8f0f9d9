#!/usr/bin/env bash
# Installs the build into a temporary prefix as `cmake --install` does for a user, and
# checks what a desktop needs of it: the programs and the converter where they find
# it, a valid menu entry whose icon exists in every theme size, valid AppStream
# metainfo, the manual pages, the shell completions and the message catalogues.
# Usage: install_test.sh BUILD_DIR APP_ID CONVERTER_DIR_FROM_BIN
set -euo pipefail

build=$1
app_id=$2
converter_dir=$3

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

for program in pelmora-video-downloader pelmora-dl; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
done
# The programs look for the converter in this folder relative to their own.
[ -x "$prefix/bin/$converter_dir/transkit" ] || fail "transkit is not in bin/$converter_dir"
[ ! -e "$prefix/bin/transkit" ] || fail "transkit is on the command path"

desktop="$prefix/share/applications/$app_id.desktop"
[ -f "$desktop" ] || fail "the menu entry $desktop is missing"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$prefix/bin/${exec_line%% *}" ] || fail "Exec=$exec_line names no installed program"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ "$icon" = "$app_id" ] || fail "Icon=$icon is not the program's icon name"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}
for size in 16 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [ -f "$png" ] || fail "the ${size}px icon is missing"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$png is no PNG"
  [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png"), not ${size}x${size}"
done
svg="$prefix/share/icons/hicolor/scalable/apps/$icon.svg"
[ -f "$svg" ] || fail "the scalable icon is missing"
grep -q "<svg" "$svg" || fail "$svg is no SVG"
grep -q "<path\|<rect\|<polygon" "$svg" || fail "$svg draws nothing"

metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
[ -f "$metainfo" ] || fail "the metainfo $metainfo is missing"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch the menu entry"

manual="$prefix/share/man/man1/pelmora-dl.1.gz"
[ -f "$manual" ] || fail "the manual page is missing"
gzip -dc "$manual" | grep -q '^\.TH PELMORA-DL 1' || fail "$manual is no manual page of pelmora-dl"
# Every option that --help lists has its entry in the manual page (troff writes the
# hyphens of an option as "\-").
page=$(gzip -dc "$manual")
for option in $("$prefix/bin/pelmora-dl" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "${option//-/\\-}" <<<"$page" || fail "the manual page lacks $option"
done

# The window's manual pages, English and German; troff reads every page without a
# warning, as Debian's checks ask.
window_manual="$prefix/share/man/man1/pelmora-video-downloader.1.gz"
german_manual="$prefix/share/man/de/man1/pelmora-video-downloader.1.gz"
for page_file in "$window_manual" "$german_manual"; do
  [ -f "$page_file" ] || fail "the manual page $page_file is missing"
  gzip -dc "$page_file" | grep -q '^\.TH PELMORA-VIDEO-DOWNLOADER 1' ||
    fail "$page_file is no manual page of pelmora-video-downloader"
done
for page_file in "$manual" "$window_manual" "$german_manual"; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page_file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "troff warns about $page_file: $warnings"
done
gzip -dc "$window_manual" | grep -q '^\.SH DESKTOP SERVICES' || fail "the window's manual page lacks its desktop services"

# pelmora-dl's German catalogue, where the installed program looks for it.
LANGUAGE=de LC_ALL=C.UTF-8 "$prefix/bin/pelmora-dl" --help | grep -q '^Optionen:$' ||
  fail "the installed pelmora-dl does not find its German catalogue"

# The shell completions, where each shell looks for those of installed programs; bash's
# offers the options of --help.
bash_completion="$prefix/share/bash-completion/completions/pelmora-dl"
[ -f "$bash_completion" ] || fail "the bash completion is missing"
[ -f "$prefix/share/zsh/site-functions/_pelmora-dl" ] || fail "the zsh completion is missing"
[ -f "$prefix/share/fish/vendor_completions.d/pelmora-dl.fish" ] || fail "the fish completion is missing"
offered=$(bash -c 'source "$1"; COMP_WORDS=(pelmora-dl --); COMP_CWORD=1; _pelmora_dl; printf "%s\n" "${COMPREPLY[@]}"' _ "$bash_completion")
for option in $("$prefix/bin/pelmora-dl" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -qx -- "$option" <<<"$offered" || fail "the bash completion does not offer $option"
done

echo "installed and valid: $prefix"
