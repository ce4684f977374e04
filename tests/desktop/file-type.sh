#!/usr/bin/env bash
# Installs the build into a scratch prefix, builds the caches the package's dpkg triggers
# build (update-mime-database, update-desktop-database) and asks xdg-mime what a report is
# and what opens it.
#   file-type.sh BUILD_DIR REPORT.okz APP_ID REPORT_TYPE
# Everything XDG lives in the scratch folder; the system's own MIME database stays on the
# search path after it, as on any desktop, for the base types (text/plain) reports derive from.
# Needs no display.
set -euo pipefail
build=$1 fixture=$2 app_id=$3 type=$4

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/usr
cmake --install "$build" --prefix "$prefix" >/dev/null

export HOME=$scratch/home
export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config
export XDG_DATA_DIRS=$prefix/share:/usr/share XDG_CONFIG_DIRS=$scratch/etc/xdg
export XDG_RUNTIME_DIR=$scratch/run LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY DESKTOP_SESSION KDE_FULL_SESSION KDE_SESSION_VERSION \
  GNOME_DESKTOP_SESSION_ID MATE_DESKTOP_SESSION_ID LXQT_SESSION_CONFIG XDG_MENU_PREFIX
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

update-mime-database "$prefix/share/mime"
update-desktop-database "$prefix/share/applications"

status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

# The entry the metainfo launches is the installed desktop entry, and every type the metainfo
# says Zomir opens is one the entry takes.
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
launchable=$(xmllint --xpath 'string(/component/launchable[@type="desktop-id"])' "$metainfo")
[ "$launchable" = "$app_id.desktop" ] || fail "the metainfo launches '$launchable', not $app_id.desktop"
[ -f "$prefix/share/applications/$launchable" ] || fail "$launchable is not installed"
mapfile -t mediatypes < <(xmllint --xpath '/component/provides/mediatype/text()' "$metainfo"; echo)
[ -n "${mediatypes[0]}" ] || fail "the metainfo provides no media type"

# What update-desktop-database wrote for the file managers' "open with".
grep -qxF "$type=$app_id.desktop;" "$prefix/share/applications/mimeinfo.cache" ||
  fail "mimeinfo.cache does not give $type to $app_id.desktop"

# The same report under three names: a Windows-made report may carry an upper-case extension,
# and the same text under another extension must stay plain text.
files=$scratch/files
mkdir -p "$files"
cases=(
  "report.okz $type"
  "ОТЧЕТ.OKZ $type"
  "report.txt text/plain"
)

# xdg-mime with XDG_CURRENT_DESKTOP
#   X-Generic  asks `mimetype` (File::MimeInfo, libfile-mimeinfo-perl), which reads the shared
#              MIME database; without it xdg-mime falls back to `file`, which knows no .okz
#              and calls a report text/plain
#   GNOME      asks `gio info` (GLib's reading of the same database), as GNOME, Cinnamon, MATE,
#              Xfce and LXDE do
# and in both cases finds the default application in mimeapps.list and mimeinfo.cache.
for desktop in X-Generic GNOME; do
  for row in "${cases[@]}"; do
    name=${row% *} want=${row##* }
    cp "$fixture" "$files/$name"
    got=$(XDG_CURRENT_DESKTOP=$desktop xdg-mime query filetype "$files/$name" || true)
    [ "$got" = "$want" ] || fail "$desktop: xdg-mime query filetype $name gave '$got', not '$want'"
  done
  for mediatype in "${mediatypes[@]}"; do
    [ -n "$mediatype" ] || continue
    got=$(XDG_CURRENT_DESKTOP=$desktop xdg-mime query default "$mediatype" || true)
    [ "$got" = "$app_id.desktop" ] ||
      fail "$desktop: xdg-mime query default $mediatype gave '$got', not '$app_id.desktop'"
  done
done

# GIO, which the GTK file managers use, names the report's own icon first.
icons=$(gio info -a standard::icon "$files/report.okz" 2>&1 | sed -n 's/^ *standard::icon: //p' || true)
[ "${icons%%,*}" = "${type/\//-}" ] ||
  fail "gio gives the report the icons '$icons', not ${type/\//-} first"

# The menu entry's icon and the report's icon, drawn and at every size the theme lists.
entry_icon=$(sed -n 's/^Icon=//p' "$prefix/share/applications/$app_id.desktop")
for icon in "apps/$entry_icon" "mimetypes/${type/\//-}"; do
  [ -f "$prefix/share/icons/hicolor/scalable/$icon.svg" ] || fail "no scalable $icon.svg installed"
  for size in 16x16 24x24 32x32 48x48 64x64 128x128 256x256; do
    [ -f "$prefix/share/icons/hicolor/$size/$icon.png" ] || fail "no $size $icon.png installed"
  done
done

[ $status -eq 0 ] && echo "$type: opens with $app_id.desktop"
exit $status
