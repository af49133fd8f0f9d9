#!/usr/bin/env bash
# Extracts pelmora-dl's texts into po/pelmora-dl.pot again and merges them into every
# language's .po: new texts arrive untranslated, changed ones marked fuzzy for review.
set -euo pipefail

po=$(cd "$(dirname "$0")" && pwd)
bash "$po/extract.sh" "$po/pelmora-dl.pot"
grep -E '^[a-zA-Z]' "$po/LINGUAS" | while read -r language; do
  msgmerge --quiet --update --backup=none "$po/$language.po" "$po/pelmora-dl.pot"
done
