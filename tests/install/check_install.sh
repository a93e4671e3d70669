#!/usr/bin/env bash
# Usage: check_install.sh BUILD_FOLDER PREFIX
# Installs BUILD_FOLDER into the emptied PREFIX and checks every installed
# file: the program runs, the desktop entry is valid and opens the window,
# the icon is SVG and the man page renders without warnings.
set -euo pipefail
build="$1" prefix="$2"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAILED: $*" >&2; exit 1; }
for file in bin/gleanory share/applications/gleanory.desktop \
    share/icons/hicolor/scalable/apps/gleanory.svg share/man/man1/gleanory.1; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done

[ -x "$prefix/bin/gleanory" ] || fail "bin/gleanory is not executable"
"$prefix/bin/gleanory" --version | grep -q '^gleanory [0-9]' || fail "the installed program does not run"

entry="$prefix/share/applications/gleanory.desktop"
desktop-file-validate --no-hints "$entry" || fail "desktop-file-validate rejects the entry"
grep -qx 'Exec=gleanory' "$entry" || fail "the entry does not open the window"
grep -qx 'Categories=Network;Utility;' "$entry" || fail "the entry's categories"
grep -q '^Name\[ja\]=' "$entry" || fail "the entry has no Japanese name"
grep -q '^Comment\[ja\]=' "$entry" || fail "the entry has no Japanese comment"
# The site is named only as the site names itself.
grep -qx 'Keywords=CSV;Q&A;Vexlo!Pondio;' "$entry" || fail "the entry's keywords"
grep -qx 'Keywords\[ja\]=CSV;質問;回答;Vexlo!Pondio;' "$entry" || fail "the entry's Japanese keywords"

grep -q '<svg ' "$prefix/share/icons/hicolor/scalable/apps/gleanory.svg" || fail "the icon is no SVG"

page="$prefix/share/man/man1/gleanory.1"
grep -q '@PROJECT_VERSION@' "$page" && fail "the man page's version is not filled in"
if command -v groff >/dev/null; then
  warnings="$(groff -man -Tutf8 -ww -z "$page" 2>&1)"
  [ -z "$warnings" ] || fail "groff warns about the man page: $warnings"
  rendered="$(groff -man -Tutf8 -P-bcu "$page" 2>/dev/null)"  # plain text, no overstriking
  for heading in COMMANDS OPTIONS "EXIT STATUS" ENVIRONMENT FILES; do
    grep -qx "$heading" <<<"$rendered" || fail "the man page has no $heading section"
  done
fi
echo "installed and checked in $prefix"
