#!/usr/bin/env bash
# Runs a cross-built Windows program under wine in Zomir's own wine prefix (made on first use),
# with its exit code; CTest's emulator for the Windows build.
#   scripts/windows/wine-run.sh PROGRAM.exe [ARGUMENTS...]
# Windows' own platform ("-platform windows") needs an X display (DISPLAY); wine's desktop
# takes the display of the session's first program, so a session runs on one display.
# The prefix is $ZOMIR_WINEPREFIX, else a folder in the per-user cache. Wine passes no QT_*
# variable to the program: the prefix's user environment holds the ones every program needs,
# as the Linux tests have them: Qt's messages to the standard error stream rather than the
# debugger's, and the platform that needs no display, with Windows' own fonts ("-platform
# windows" on a program's command line asks for the real one).
set -euo pipefail
cache=${ZOMIR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zomir}
export WINEPREFIX=${ZOMIR_WINEPREFIX:-$cache/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
recipe=5  # raised whenever the set-up below changes
ready=$WINEPREFIX/.zomir-ready
if [ "$(cat "$ready" 2>/dev/null)" != $recipe ]; then
  mkdir -p "$WINEPREFIX"
  # One prefix is set up at a time, however many tests start at once.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ "$(cat "$ready" 2>/dev/null)" != $recipe ]; then
    wineboot -i >/dev/null 2>&1
    # The user's folders (Documents, Desktop, ...) are folders of the prefix, as on Windows,
    # not wine's links to the home folder: what a test saves in Documents stays in the prefix,
    # and Documents is not the Desktop.
    for link in "$WINEPREFIX/drive_c/users/$(id -un)"/*; do
      if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
    done
    wine reg add 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /d 1 /f >/dev/null 2>&1
    wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d minimal:enable_fonts /f >/dev/null 2>&1
    # Windows that no X window manager handles: wine places, activates and frames them itself,
    # as Windows does. A managed window that closes waits up to 2 s for a window manager to
    # acknowledge it, and the virtual display has none.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wineserver -w
    echo $recipe >"$ready"
  fi
  flock -u 9
fi
# `wine-run.sh --end-session` ends the prefix's wine processes: the next program starts a new
# session, whose desktop takes that program's display.
if [ "${1:-}" = --end-session ]; then
  exec wineserver -k
fi
exec wine "$@"
