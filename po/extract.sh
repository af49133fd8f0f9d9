#!/usr/bin/env bash
# Writes every text of pelmora-dl into a gettext template: each _("...") in src/cli and
# each text of the core marked PELMORA_TEXT(context, "...") (the reasons it shows).
# Usage: extract.sh OUTPUT.pot
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
output=$(realpath -m "$1")
cd "$root"
mapfile -t sources < <(find src/cli src/download src/grab src/net src/session \
  -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=_ --keyword=PELMORA_TEXT:2 \
  --add-comments=TRANSLATORS: --sort-by-file --package-name=pelmora-dl \
  --msgid-bugs-address=support@brevando.com -o "$output" "${sources[@]}"
