#!/usr/bin/env bash
# Builds a scratch shared MIME database from one package file and checks what it learnt.
#   mime-database.sh PACKAGE.xml TYPE GLOB ICON
# update-mime-database reports a misspelt element or attribute on stderr and still exits 0,
# so any message fails here; then the type must be declared with its glob, its icon and
# text/plain as its parent.
set -euo pipefail
package=$1 type=$2 glob=$3 icon=$4

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/mime/packages"
cp "$package" "$scratch/mime/packages/"

status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

# The scratch folder is on the search path, or update-mime-database says that it is not.
messages=$(XDG_DATA_DIRS=$scratch XDG_DATA_HOME=$scratch update-mime-database "$scratch/mime" 2>&1)
[ -z "$messages" ] || fail "update-mime-database: $messages"

db=$scratch/mime
grep -qxF "$type" "$db/types" || fail "$type is not declared"
grep -qF ":$type:$glob" "$db/globs2" || fail "$type has no glob $glob"
grep -qxF "$type:$icon" "$db/icons" || fail "$type has no icon $icon"
grep -qxF "$type text/plain" "$db/subclasses" || fail "$type is not a kind of text/plain"
[ -f "$db/$type.xml" ] || fail "no description $db/$type.xml was written"

[ $status -eq 0 ] && echo "$type: $glob, icon $icon, a kind of text/plain"
exit $status
