#!/usr/bin/env bash
# Writes every text of pelmora-dl (each _("...") in src/cli) into a gettext template.
# Usage: extract.sh OUTPUT.pot
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
output=$(realpath -m "$1")
cd "$root"
mapfile -t sources < <(find src/cli -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=_ \
  --add-comments=TRANSLATORS: --sort-by-file --package-name=pelmora-dl \
  --msgid-bugs-address=support@brevando.com -o "$output" "${sources[@]}"
