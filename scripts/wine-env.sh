# Sourced: sets up Wine to run build/mingw/multitape.exe without a display,
# a network or any dialog, in a private prefix under build/.
#
#   source scripts/wine-env.sh     then: wine build/mingw/multitape.exe
#
# scripts/wine-test.sh runs the tests labelled wine in this environment.
#
# wine_start makes the prefix on first use (wineboot, about ten seconds) and
# keeps one wineserver running, so each wine start is quick; wine_stop ends
# that server and every Wine process of the prefix.

WINE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$WINE_ROOT/build/wine/prefix}
# No debug channels (this also silences the hint about a missing 32-bit
# Wine, which a 64-bit program does not need).
export WINEDEBUG=-all
# No Mono or Gecko: their installers would ask through a dialog.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Headless: the console program needs no window.
unset DISPLAY WAYLAND_DISPLAY

wine_start() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "creating the Wine prefix $WINEPREFIX"
    wineboot -i >"$WINEPREFIX.log" 2>&1 || {
      cat "$WINEPREFIX.log" >&2
      return 1
    }
    wineserver -w  # until the boot's own server has gone
  fi
  # Persistent until wine_stop; one that is already running is kept.
  wineserver -p 2>/dev/null || true
}

wine_stop() {
  wineserver -k 2>/dev/null || true
}
