#!/bin/sh
# Installs the build into a fresh prefix, checks what lands there, then starts the installed game
# headless with no overrides: it must read its content from the prefix and keep its save in the
# XDG data folder.
# Usage: check_install.sh <build-dir>
set -eu
build=$1
tmp=$(mktemp -d)
game=
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "install check: $*" >&2; [ -f "$tmp/log" ] && tail -n 20 "$tmp/log" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
p=$tmp/prefix
for f in bin/quillmere share/applications/quillmere.desktop share/icons/hicolor/256x256/apps/quillmere.png \
         share/quillmere/worldDatas.json share/quillmere/corvexConfig.json share/quillmere/permanentassets \
         share/quillmere/sounds; do
    [ -e "$p/$f" ] || fail "missing $f"
done
grep -q '^Exec=quillmere$' "$p/share/applications/quillmere.desktop" || fail "desktop entry does not start quillmere"
grep -q '^Icon=quillmere$' "$p/share/applications/quillmere.desktop" || fail "desktop entry names another icon"

# The installed game, from anywhere, with only the XDG folders to go by.
mkdir -p "$tmp/home" "$tmp/data" "$tmp/elsewhere"
cd "$tmp/elsewhere"
env -u QUILLMERE_APP_DIR -u QUILLMERE_STORAGE_DIR -u QUILLMERE_DOCUMENTS_DIR \
    HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QM_HEADLESS=1 \
    "$p/bin/quillmere" >"$tmp/log" 2>&1 &
game=$!
i=0
while ! grep -q "permanent assets loaded." "$tmp/log"; do
    kill -0 "$game" 2>/dev/null || fail "the installed game stopped"
    i=$((i + 1))
    [ $i -lt 600 ] || fail "the installed game never loaded its content"
    sleep 0.1
done
grep -q "content folder is missing" "$tmp/log" && fail "the installed game did not find its content"
grep -q "worldJsonLoadError" "$tmp/log" && fail "the level file did not load"
[ -f "$tmp/data/quillmere/quillmere.db" ] || fail "no save in the XDG data folder"
echo "install check: passed"
