; Zomir's installer, built with makensis from the staged portable folder:
;   makensis -INPUTCHARSET UTF8 -DVERSION=2.1 -DICONS=<data/icons/windows> -DFILES=<files.nsh>
;            -DLICENCE=<licence.txt> -DOUTFILE=<zomir-2.1-setup.exe> zomir.nsi
; FILES (written by cmake/WindowsInstallerFiles.cmake) lists the folder's files: the macros
; InstallFiles and RemoveFiles and the define ESTIMATED_SIZE (KiB). LICENCE is Zomir's licence
; with Qt's terms, shown on a page of its own.
; Two modes, chosen on a page or on the command line (/AllUsers, /CurrentUser; with /S for a
; silent install):
; - for all users (administrator rights): Program Files, every user's Start menu, the .okz
;   file type and the uninstaller's entry in HKLM;
; - only for me (no administrator rights): %LOCALAPPDATA%\Programs\Zomir, the user's own Start
;   menu, the .okz file type in HKCU\Software\Classes and the entry in HKCU.
; Each mode's uninstaller is started with its mode and removes only what that mode installed.
Unicode true
; A 64-bit installer for a 64-bit program: it writes the registry's and Program Files' 64-bit
; views as they are, and runs where the program runs (also under a 64-bit-only wine).
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!define PRODUCT "Зомир"
!define PUBLISHER "Команда Зомир"

; The mode: an administrator is offered both, with "for all users" first; a user without
; administrator rights gets "only for me" and is never asked to elevate.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "Zomir"
!define MULTIUSER_INSTALLMODEPAGE_TEXT_ALLUSERS "для всех пользователей"
!define MULTIUSER_INSTALLMODEPAGE_TEXT_CURRENTUSER "только для меня"
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "Установить ${PRODUCT} для всех пользователей может только администратор компьютера. Установите программу только для себя (/CurrentUser)."

!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zomir"
!define PROGID "Zomir.Report"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
; Explorer's cue that file types changed: SHCNE_ASSOCCHANGED, SHCNF_IDLIST.
!define NotifyAssociationChanged "System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${ICONS}/zomir.ico"
!define MUI_UNICON "${ICONS}/zomir.ico"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The program is started by Explorer, as the user who logged in, never with the installer's
; administrator rights.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartAsUser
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
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function StartAsUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\zomir.exe"'
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  !insertmacro InstallFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The shortcut starts the program in the user's own Documents (the shortcut's working folder
  ; is $OUTDIR; Windows expands the variable for whoever starts it), never in its own folder.
  StrCpy $OUTDIR "%USERPROFILE%\Documents"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\zomir.exe" "" "$INSTDIR\zomir.exe" 0
  SetOutPath "$INSTDIR"

  ; SHCTX is the mode's registry root: HKLM for all users, HKCU for the user alone.
  ; The report's file type: its own ProgID, the report's icon (the program's second) and the
  ; command that opens a report.
  WriteRegStr SHCTX "Software\Classes\.okz" "" "${PROGID}"
  WriteRegStr SHCTX "Software\Classes\.okz\OpenWithProgids" "${PROGID}" ""
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "Документ ${PRODUCT}"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" '"$INSTDIR\zomir.exe",1'
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\zomir.exe" "%1"'
  ${NotifyAssociationChanged}

  ; The uninstaller is started in the mode it was installed in.
  ${If} $MultiUser.InstallMode == "AllUsers"
    StrCpy $0 "/AllUsers"
  ${Else}
    StrCpy $0 "/CurrentUser"
  ${EndIf}
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\zomir.exe",0'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" $0'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" $0 /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${ESTIMATED_SIZE}
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

!macro RemoveKeys
  ReadRegStr $0 SHCTX "Software\Classes\.okz" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue SHCTX "Software\Classes\.okz" ""
  ${EndIf}
  DeleteRegValue SHCTX "Software\Classes\.okz\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty SHCTX "Software\Classes\.okz\OpenWithProgids"
  DeleteRegKey /ifempty SHCTX "Software\Classes\.okz"
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
!macroend

Section Uninstall
  ; Only what the installer put there: a folder that holds anything else stays with it.
  !insertmacro RemoveFiles
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"

  ; The file type stays another program's when it was taken over since.
  !insertmacro RemoveKeys
  ${NotifyAssociationChanged}
SectionEnd
