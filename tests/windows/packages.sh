#!/usr/bin/env bash
# The Windows packages under wine, in a throw-away prefix of their own (the shared one of the
# other tests stays clean):
#   packages.sh prefix PREFIX PROBE_PLUGINS      make the prefix; every Qt program in it runs on
#                                                the platform without a display and with the
#                                                ReportProbe style from PROBE_PLUGINS
#   packages.sh zip PREFIX ZIP REPORTS           the portable zip unpacked into a folder with
#                                                Cyrillic letters and spaces, its program run,
#                                                also on the Windows platform (Xvfb)
#   packages.sh installer PREFIX SETUP FOLDER REPORTS
#                                                the installer and uninstaller, silent (/S):
#                                                files (those of FOLDER), shortcut, file type,
#                                                Add/Remove Programs entry, the program run;
#                                                then nothing left
#   packages.sh remove PREFIX                    the prefix removed
# REPORTS is the tests' report folder (three.okz). Wine passes no QT_* variable on from here:
# the prefix's user environment holds them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../scripts/windows/wine-run.sh
command=$1
export ZOMIR_WINEPREFIX=$2 WINEPREFIX=$2
export WINEDEBUG=-all
# No menu entries or MIME types of the shortcut and the file type in the user's own desktop.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
shift 2

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
expect_equal() {  # what, expected, actual
  if [ "$2" != "$3" ]; then
    fail "$1"
    diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") >&2 || true
  fi
}
finish() {
  wineserver -w
  if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
}

# The report three.okz as the probe prints it once the report window shows it.
report_rows='window: Отчет
row 1: К-1|12.11|41.02|0.00|0.00|40|52.11|41.02|66.32|3483|---|---
row 2: Щит №2|12.11|41.02|1,234.57|3.40|0|1,246.68|44.42|1,247.47|185|176|Тср < 0,4 с
row 3: ТП-5а|1.60|4.30|0.50|0.10|15|17.10|4.40|17.66|13081|660|Тср < 5 с
rows: 14'
# A folder whose name holds Cyrillic letters and spaces, on drive C: of the prefix.
odd_folder="Зомир и отчёты/Папка с пробелами"
odd_folder_windows='C:\Зомир и отчёты\Папка с пробелами'

# The program's --version and a report opened from the command line (through the probe), in a
# Cyrillic folder with spaces; PROGRAM is its Windows path, OPTIONS Qt's for the second run.
check_program() {  # PROGRAM REPORTS [OPTIONS...]
  local program=$1 reports=$2
  shift 2
  expect_equal "$program --version" "zomir 2.1" "$("$wine_run" "$program" --version)"
  mkdir -p "$WINEPREFIX/drive_c/$odd_folder"
  cp "$reports/three.okz" "$WINEPREFIX/drive_c/$odd_folder/отчёт №3.okz"
  local out status=0
  out=$("$wine_run" "$program" "$@" "$odd_folder_windows\\отчёт №3.okz" | tr -d '\r') || status=$?
  expect_equal "$program $* shows the report's rows (exit code $status)" "$report_rows" "$out"
}

# Starts Xvfb on a free display for the Windows platform; sets `display`.
start_xvfb() {
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  xvfb=$!
  # The prefix's programs end before their display does.
  trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    [ -s "$number_file" ] && break
    kill -0 $xvfb 2>/dev/null || break
    sleep 0.1
  done
  display=":$(head -n1 "$number_file")"
  rm -f "$number_file"
  [ "$display" != ":" ] || { echo "Xvfb did not start" >&2; exit 1; }
}

# A registry key and what is under it as `reg export` writes it (UTF-16; values in the order
# of their names), in UTF-8 and with HKLM for HKEY_LOCAL_MACHINE; empty when there is no such
# key.
registry() {
  local file=$WINEPREFIX/drive_c/zomir-test.reg
  rm -f "$file"
  wine reg export "$1" 'C:\zomir-test.reg' /reg:64 /y >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r' | sed '1d;/^$/d;s/^\[HKEY_LOCAL_MACHINE\\/[HKLM\\/'
  rm -f "$file"
}

case $command in
prefix)
  probe_plugins=$1
  rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"
  "$wine_run" cmd /c exit 0  # makes the prefix
  probe=$(winepath -w "$probe_plugins")
  for variable in "QT_PLUGIN_PATH=$probe" QT_QPA_PLATFORM=minimal QT_STYLE_OVERRIDE=zomirprobe; do
    wine reg add 'HKCU\Environment' /v "${variable%%=*}" /d "${variable#*=}" /f >/dev/null
  done
  finish
  ;;

zip)
  zip=$1 reports=$2
  unpacked="$WINEPREFIX/drive_c/$odd_folder/Программы"
  rm -rf "$unpacked"
  mkdir -p "$unpacked"
  unzip -q "$zip" -d "$unpacked"
  name=$(basename "$zip" .zip)
  [ -f "$unpacked/$name/zomir.exe" ] || fail "the zip holds no $name/zomir.exe"
  for file in qt.conf Qt-LGPL.txt LGPL-3.txt GPL-3.txt platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
    [ -f "$unpacked/$name/$file" ] || fail "the zip holds no $name/$file"
  done
  program="$odd_folder_windows\\Программы\\$name\\zomir.exe"
  check_program "$program" "$reports"
  # --version from a console (a terminal of its own: wine gives cmd a console), not a pipe.
  console=$(cd "$unpacked/$name" && script -qc "'$wine_run' cmd /c zomir.exe --version" /dev/null |
    tr -d '\r' | sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g')
  expect_equal "zomir.exe --version in a console" "zomir 2.1" "$console"
  # And on the Windows platform, which comes from the folder itself (its qt.conf and
  # platforms/qwindows.dll).
  start_xvfb
  DISPLAY=$display check_program "$program" "$reports" -platform windows
  rm -rf "$WINEPREFIX/drive_c/${odd_folder%%/*}"
  finish
  ;;

installer)
  setup=$1 folder=$2 reports=$3
  installed="$WINEPREFIX/drive_c/Program Files/Zomir"
  shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Зомир.lnk"
  program='C:\Program Files\Zomir\zomir.exe'
  uninstaller='C:\Program Files\Zomir\uninstall.exe'
  classes='HKLM\Software\Classes'
  uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zomir'
  cp "$setup" "$WINEPREFIX/drive_c/zomir-setup.exe"
  run_installer() {
    "$wine_run" 'C:\zomir-setup.exe' /S || fail "the installer ended with exit code $?"
    wineserver -w
  }
  run_uninstaller() {
    # The uninstaller copies itself out of the folder and goes on from there: wait for the copy.
    "$wine_run" "$uninstaller" /S || fail "the uninstaller ended with exit code $?"
    wineserver -w
  }

  run_installer
  # The folder's files exactly, and the uninstaller.
  expect_equal "the installed files" "$( (cd "$folder" && find . -type f; echo ./uninstall.exe) | sort)" \
    "$(cd "$installed" && find . -type f | sort)"
  while IFS= read -r file; do
    cmp -s "$folder/$file" "$installed/$file" || fail "installed $file differs from the folder's"
  done < <(cd "$folder" && find . -type f)
  # The shortcut names the installed program.
  if [ -f "$shortcut" ]; then
    strings -el "$shortcut" | grep -qF "$program" || fail "the shortcut does not name $program"
  else
    fail "no Start-menu shortcut Зомир"
  fi
  expect_equal "the .okz file type" '['"$classes"'\.okz]
@="Zomir.Report"
['"$classes"'\.okz\OpenWithProgids]
"Zomir.Report"=""' "$(registry "$classes\\.okz")"
  expect_equal "the Zomir.Report ProgID" '['"$classes"'\Zomir.Report]
@="Документ Зомир"
['"$classes"'\Zomir.Report\DefaultIcon]
@="\"C:\\Program Files\\Zomir\\zomir.exe\",1"
['"$classes"'\Zomir.Report\shell]
['"$classes"'\Zomir.Report\shell\open]
['"$classes"'\Zomir.Report\shell\open\command]
@="\"C:\\Program Files\\Zomir\\zomir.exe\" \"%1\""' "$(registry "$classes\\Zomir.Report")"
  size_kib=$(( ($(find "$folder" -type f -printf '%s+') 0 + 1023) / 1024 ))
  expect_equal "the Add/Remove Programs entry" '['"$uninstall_key"']
"DisplayIcon"="\"C:\\Program Files\\Zomir\\zomir.exe\",0"
"DisplayName"="Зомир 2.1"
"DisplayVersion"="2.1"
"EstimatedSize"=dword:'"$(printf '%08x' $size_kib)"'
"InstallLocation"="C:\\Program Files\\Zomir"
"NoModify"=dword:00000001
"NoRepair"=dword:00000001
"Publisher"="Zomir developers"
"QuietUninstallString"="\"C:\\Program Files\\Zomir\\uninstall.exe\" /S"
"UninstallString"="\"C:\\Program Files\\Zomir\\uninstall.exe\""' "$(registry "$uninstall_key")"
  check_program "$program" "$reports"

  run_uninstaller
  [ ! -e "$installed" ] || fail "the uninstaller left $(cd "$installed" && find . | tr '\n' ' ')"
  [ ! -e "$shortcut" ] || fail "the uninstaller left the shortcut"
  for key in "$classes\\.okz" "$classes\\Zomir.Report" "$uninstall_key"; do
    expect_equal "the uninstaller removes $key" "" "$(registry "$key")"
  done

  # Installed again, and the file type taken over by another program since: the uninstaller
  # leaves it to that program.
  run_installer
  wine reg add "$classes\\.okz" /ve /d Other.Report /reg:64 /f >/dev/null
  run_uninstaller
  expect_equal "a file type taken over stays" '['"$classes"'\.okz]
@="Other.Report"' "$(registry "$classes\\.okz")"
  expect_equal "the ProgID goes all the same" "" "$(registry "$classes\\Zomir.Report")"
  wine reg delete "$classes\\.okz" /reg:64 /f >/dev/null
  rm -f "$WINEPREFIX/drive_c/zomir-setup.exe"
  finish
  ;;

remove)
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"
  ;;

*)
  echo "usage: packages.sh prefix|zip|installer|remove PREFIX ..." >&2
  exit 2
  ;;
esac
