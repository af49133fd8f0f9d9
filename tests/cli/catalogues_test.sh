#!/usr/bin/env bash
# Fails when a text of pelmora-dl is missing from a language's catalogue (absent,
# untranslated or fuzzy), when a catalogue does not compile cleanly (placeholders that
# differ from the English text's), or when po/pelmora-dl.pot no longer holds the texts
# of the sources.
# Usage: catalogues_test.sh SOURCE_DIR
set -euo pipefail

root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

bash "$root/po/extract.sh" "$work/today.pot"
if ! msgcmp --use-untranslated "$root/po/pelmora-dl.pot" "$work/today.pot" ||
  ! msgcmp --use-untranslated "$work/today.pot" "$root/po/pelmora-dl.pot"; then
  echo "FAIL: po/pelmora-dl.pot is out of date: cmake --build build --target pelmora_dl_pot" >&2
  status=1
fi

while read -r language; do
  catalogue="$root/po/$language.po"
  if ! msgfmt --check -o /dev/null "$catalogue"; then
    echo "FAIL: po/$language.po does not compile cleanly" >&2
    status=1
  fi
  # Untranslated and fuzzy entries count as missing.
  if ! msgcmp "$catalogue" "$work/today.pot"; then
    echo "FAIL: po/$language.po lacks the texts above" >&2
    status=1
  fi
done < <(grep -E '^[a-zA-Z]' "$root/po/LINGUAS")

exit $status
