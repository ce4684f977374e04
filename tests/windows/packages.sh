#!/usr/bin/env bash
# The Windows packages under wine, in a throw-away prefix of their own (the shared one of the
# other tests stays clean):
#   packages.sh prefix PREFIX PROBE_PLUGINS      make the prefix; every Qt program in it runs on
#                                                the platform without a display and with the
#                                                ReportProbe style from PROBE_PLUGINS
#   packages.sh zip PREFIX ZIP REPORTS           the portable zip unpacked into a folder with
#                                                Cyrillic letters and spaces, its program run,
#                                                also on the Windows platform (Xvfb)
#   packages.sh installer PREFIX SETUP FOLDER REPORTS all|user
#                                                the installer and uninstaller, silent (/S), for
#                                                all users or only for the user: files (those of
#                                                FOLDER), shortcut, file type, Add/Remove
#                                                Programs entry, the program run; then nothing left
#   packages.sh msi PREFIX MSI FOLDER REPORTS    the MSI package through msiexec, likewise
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
  # The calculation note of the same report as PDF, through the folder's own Print Support;
  # read back here with pdftotext.
  # The prefix's platform without a display has no fonts unless asked for them (the program
  # left to itself runs on Windows' own platform, which has them, and shows no window).
  local pdf="$WINEPREFIX/drive_c/$odd_folder/отчёт №3.pdf" pdf_options=("$@")
  [ ${#pdf_options[@]} -gt 0 ] || pdf_options=(-platform minimal:enable_fonts)
  rm -f "$pdf"
  status=0
  "$wine_run" "$program" "${pdf_options[@]}" --pdf "$odd_folder_windows\\отчёт №3.pdf" \
    "$odd_folder_windows\\отчёт №3.okz" || status=$?
  expect_equal "$program $* --pdf ends with exit code 0" 0 "$status"
  if [ -f "$pdf" ]; then
    local text
    text=$(pdftotext -layout "$pdf" - 2>/dev/null || true)
    for expected in "Расчет токов однофазного короткого замыкания" "отчёт №3.okz" "Щит №2" "1,246.68" \
                    "Тср < 0,4 с" "Исходные данные" "Листов"; do
      grep -qF -- "$expected" <<<"$text" || fail "$program $* --pdf: the note lacks \"$expected\""
    done
  else
    fail "$program $* --pdf wrote no note"
  fi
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
# of their names), in UTF-8 and with HKLM and HKCU for HKEY_LOCAL_MACHINE and
# HKEY_CURRENT_USER; empty when there is no such key.
registry() {
  local file=$WINEPREFIX/drive_c/zomir-test.reg
  rm -f "$file"
  wine reg export "$1" 'C:\zomir-test.reg' /reg:64 /y >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r' | sed '1d;/^$/d;s/^\[HKEY_LOCAL_MACHINE\\/[HKLM\\/;s/^\[HKEY_CURRENT_USER\\/[HKCU\\/'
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
  for file in qt.conf Qt-LGPL.txt LGPL-3.txt GPL-3.txt Qt6PrintSupport.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll \
              translations/qtbase_ru.qm; do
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
  # MODE all: /AllUsers, Program Files, every user's Start menu, HKLM; MODE user: /CurrentUser,
  # %LOCALAPPDATA%\Programs, the user's own Start menu, HKCU.
  setup=$1 folder=$2 reports=$3 mode=$4
  "$wine_run" cmd /c exit 0
  if [ "$mode" = all ]; then
    switch=/AllUsers root=HKLM
    program_folder='C:\Program Files\Zomir'
    shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Зомир.lnk"
  else
    switch=/CurrentUser root=HKCU
    program_folder="$("$wine_run" cmd /c echo '%LOCALAPPDATA%' | tr -d '\r')\\Programs\\Zomir"
    shortcut="$(winepath -u "$("$wine_run" cmd /c echo '%APPDATA%' | tr -d '\r')")/Microsoft/Windows/Start Menu/Programs/Зомир.lnk"
  fi
  installed=$(winepath -u "$program_folder")
  installed=${installed%/}
  program="$program_folder\\zomir.exe"
  uninstaller="$program_folder\\uninstall.exe"
  classes="$root\\Software\\Classes"
  uninstall_key="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zomir"
  other_root=$([ $root = HKLM ] && echo HKCU || echo HKLM)
  # Windows' paths as `reg export` writes them, backslashes doubled.
  reg_folder=${program_folder//\\/\\\\}
  cp "$setup" "$WINEPREFIX/drive_c/zomir-setup.exe"
  run_installer() {
    "$wine_run" 'C:\zomir-setup.exe' /S $switch || fail "the installer ended with exit code $?"
    wineserver -w
  }
  run_uninstaller() {
    # The uninstaller copies itself out of the folder and goes on from there: wait for the copy.
    "$wine_run" "$uninstaller" $switch /S || fail "the uninstaller ended with exit code $?"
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
    strings -el "$shortcut" | grep -qxF '%USERPROFILE%\Documents' ||
      fail "the shortcut does not start in the user's Documents"
  else
    fail "no Start-menu shortcut Зомир at $shortcut"
  fi
  expect_equal "the .okz file type" '['"$classes"'\.okz]
@="Zomir.Report"
['"$classes"'\.okz\OpenWithProgids]
"Zomir.Report"=""' "$(registry "$classes\\.okz")"
  expect_equal "the Zomir.Report ProgID" '['"$classes"'\Zomir.Report]
@="Документ Зомир"
['"$classes"'\Zomir.Report\DefaultIcon]
@="\"'"$reg_folder"'\\zomir.exe\",1"
['"$classes"'\Zomir.Report\shell]
['"$classes"'\Zomir.Report\shell\open]
['"$classes"'\Zomir.Report\shell\open\command]
@="\"'"$reg_folder"'\\zomir.exe\" \"%1\""' "$(registry "$classes\\Zomir.Report")"
  size_kib=$(( ($(find "$folder" -type f -printf '%s+') 0 + 1023) / 1024 ))
  expect_equal "the Add/Remove Programs entry" '['"$uninstall_key"']
"DisplayIcon"="\"'"$reg_folder"'\\zomir.exe\",0"
"DisplayName"="Зомир 2.1"
"DisplayVersion"="2.1"
"EstimatedSize"=dword:'"$(printf '%08x' $size_kib)"'
"InstallLocation"="'"$reg_folder"'"
"NoModify"=dword:00000001
"NoRepair"=dword:00000001
"Publisher"="Команда Зомир"
"QuietUninstallString"="\"'"$reg_folder"'\\uninstall.exe\" '"$switch"' /S"
"UninstallString"="\"'"$reg_folder"'\\uninstall.exe\" '"$switch"'"' "$(registry "$uninstall_key")"
  # The other mode's places stay untouched.
  for key in "$other_root\\Software\\Classes\\Zomir.Report" "$other_root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zomir"; do
    expect_equal "$mode: nothing in $key" "" "$(registry "$key")"
  done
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

msi)
  # The administrators' package: msiexec /i … /qn and /x … /qn; files, shortcut, file type
  # and the Add/Remove Programs entry before and after; an upgrade replaces an earlier version.
  msi=$1 folder=$2 reports=$3
  installed="$WINEPREFIX/drive_c/Program Files/Zomir"
  # The package's tables hold Latin names; the Russian ones come from zomir.exe's strings.
  # Wine's Windows Installer puts a per-machine package's shortcut into the installing user's
  # Start menu (Windows puts it into every user's): either is taken, the other must stay empty.
  shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Zomir.lnk"
  user_shortcut="$(winepath -u "$("$wine_run" cmd /c echo '%APPDATA%' | tr -d '\r')")/Microsoft/Windows/Start Menu/Programs/Zomir.lnk"
  program='C:\Program Files\Zomir\zomir.exe'
  classes='HKLM\Software\Classes'
  cp "$msi" "$WINEPREFIX/drive_c/zomir.msi"
  msiexec() {
    "$wine_run" msiexec "$@" || fail "msiexec $* ended with exit code $?"
    wineserver -w
  }
  product_entries() {  # the Add/Remove Programs entries of Zomir 2.1
    wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s /reg:64 2>/dev/null |
      tr -d '\r' | grep -c 'DisplayName.*Zomir 2\.1' || true
  }

  msiexec /i 'C:\zomir.msi' /qn
  [ -f "$shortcut" ] || shortcut=$user_shortcut
  expect_equal "the MSI's files" "$(cd "$folder" && find . -type f | sort)" "$(cd "$installed" && find . -type f | sort)"
  while IFS= read -r file; do
    cmp -s "$folder/$file" "$installed/$file" || fail "installed $file differs from the folder's"
  done < <(cd "$folder" && find . -type f)
  if [ -f "$shortcut" ]; then
    strings -el "$shortcut" | grep -qF 'zomir.exe' || fail "the MSI's shortcut does not name zomir.exe"
  else
    fail "the MSI made no Start-menu shortcut Zomir"
  fi
  expect_equal "the MSI's .okz file type" '['"$classes"'\.okz]
@="Zomir.Report"
['"$classes"'\.okz\OpenWithProgids]
"Zomir.Report"=""' "$(registry "$classes\\.okz")"
  expect_equal "the MSI's Zomir.Report ProgID" '['"$classes"'\Zomir.Report]
@="Zomir report"
"FriendlyTypeName"="@C:\\Program Files\\Zomir\\zomir.exe,-101"
['"$classes"'\Zomir.Report\DefaultIcon]
@="\"C:\\Program Files\\Zomir\\zomir.exe\",1"
['"$classes"'\Zomir.Report\shell]
['"$classes"'\Zomir.Report\shell\open]
['"$classes"'\Zomir.Report\shell\open\command]
@="\"C:\\Program Files\\Zomir\\zomir.exe\" \"%1\""' "$(registry "$classes\\Zomir.Report")"
  expect_equal "one Add/Remove Programs entry" 1 "$(product_entries)"
  check_program "$program" "$reports"

  # The same package installed again over itself (a new product code each build) stays one.
  msiexec /i 'C:\zomir.msi' /qn
  expect_equal "one entry after installing again" 1 "$(product_entries)"

  msiexec /x 'C:\zomir.msi' /qn
  [ ! -e "$installed" ] || fail "msiexec /x left $(cd "$installed" && find . | tr '\n' ' ')"
  [ ! -e "$shortcut" ] || fail "msiexec /x left the shortcut"
  for key in "$classes\\.okz" "$classes\\Zomir.Report"; do
    expect_equal "msiexec /x removes $key" "" "$(registry "$key")"
  done
  expect_equal "no Add/Remove Programs entry after /x" 0 "$(product_entries)"
  rm -f "$WINEPREFIX/drive_c/zomir.msi"
  finish
  ;;

remove)
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"
  ;;

*)
  echo "usage: packages.sh prefix|zip|installer|msi|remove PREFIX ..." >&2
  exit 2
  ;;
esac
