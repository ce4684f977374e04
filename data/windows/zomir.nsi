; Zomir's installer, built with makensis from the staged portable folder:
;   makensis -INPUTCHARSET UTF8 -DVERSION=2.1 -DICONS=<data/icons/windows> -DFILES=<files.nsh>
;            -DOUTFILE=<zomir-2.1-setup.exe> zomir.nsi
; FILES (written by cmake/WindowsInstallerFiles.cmake) lists the folder's files: the macros
; InstallFiles and RemoveFiles and the define ESTIMATED_SIZE (KiB).
; Per machine only: the program goes to Program Files, the shortcut to every user's Start
; menu, the .okz file type and the uninstaller's entry to HKLM. A user without administrator
; rights unpacks the portable zip instead.
Unicode true
; A 64-bit installer for a 64-bit program: it writes the registry's and Program Files' 64-bit
; views as they are, and runs where the program runs (also under a 64-bit-only wine).
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include MUI2.nsh
!include LogicLib.nsh
!include "${FILES}"

!define PRODUCT "Зомир"
!define PUBLISHER "Zomir developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zomir"
!define PROGID "Zomir.Report"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
; Explorer's cue that file types changed: SHCNE_ASSOCCHANGED, SHCNF_IDLIST.
!define NotifyAssociationChanged "System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Zomir"
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${ICONS}/zomir.ico"
!define MUI_UNICON "${ICONS}/zomir.ico"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\zomir.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "Установка программы ${PRODUCT} ${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${VERSION}"

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  !insertmacro InstallFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetOutPath "$INSTDIR"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\zomir.exe" "" "$INSTDIR\zomir.exe" 0

  ; The report's file type: its own ProgID, the report's icon (the program's second) and the
  ; command that opens a report.
  WriteRegStr HKLM "Software\Classes\.okz" "" "${PROGID}"
  WriteRegStr HKLM "Software\Classes\.okz\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKLM "Software\Classes\${PROGID}" "" "Документ ${PRODUCT}"
  WriteRegStr HKLM "Software\Classes\${PROGID}\DefaultIcon" "" '"$INSTDIR\zomir.exe",1'
  WriteRegStr HKLM "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\zomir.exe" "%1"'
  ${NotifyAssociationChanged}

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\zomir.exe",0'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${ESTIMATED_SIZE}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section Uninstall
  ; Only what the installer put there: a folder that holds anything else stays with it.
  !insertmacro RemoveFiles
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"

  ; The file type stays another program's when it was taken over since.
  ReadRegStr $0 HKLM "Software\Classes\.okz" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue HKLM "Software\Classes\.okz" ""
  ${EndIf}
  DeleteRegValue HKLM "Software\Classes\.okz\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKLM "Software\Classes\.okz\OpenWithProgids"
  DeleteRegKey /ifempty HKLM "Software\Classes\.okz"
  DeleteRegKey HKLM "Software\Classes\${PROGID}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${NotifyAssociationChanged}
SectionEnd
