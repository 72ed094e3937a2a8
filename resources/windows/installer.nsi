; Lexenta's Windows installer: a per-user install that needs no administrator, so the settings file
; beside the program stays writable. The build passes every name and number that also lives
; elsewhere (see cmake/WindowsInstaller.cmake):
;   makensis -DVERSION=a.b.c.d -DPROGRAM=path/Lexenta.exe -DPROGRAM_FILE=Lexenta.exe -DPUBLISHER=...
;            -DOUTFILE=... -DFINISH_ART=path/installer-finish.bmp [-DICON=...] installer.nsi
; The program file's name keys the settings file and the browser control's per-program mode.
; Silent with /S; an update keeps the start at sign-in as the user left it. The first page says what
; will happen before it does (a running Lexenta is closed, and started again at the end); the
; uninstaller says that the user's settings file (Lexenta.exe.ini beside the program, or
; %APPDATA%\Lexenta\Lexenta.exe.ini) stays where it is, and where.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include LogicLib.nsh
!include nsDialogs.nsh
!include MUI2.nsh

!define PRODUCT "Lexenta"
; The class of the program's main window, which stays (hidden) while Lexenta runs.
!define MAIN_WINDOW_CLASS "TfrmMain"
!define ENDSESSION_CLOSEAPP 0x00000001
!define SYNCHRONIZE 0x00100000
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define EMULATION_KEY "Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION"
; The IE engine's own standards mode: without it the control renders pages as a 2006 browser did.
!define EMULATION_STANDARDS_MODE 11001

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_ABORTWARNING
; The program's own art on the last page (scripts/render-art.sh draws it).
!define MUI_WELCOMEFINISHPAGE_BITMAP "${FINISH_ART}"

Var StartWithWindows
Var StartWithWindowsBox
Var WasRunning
; 1 when Lexenta is installed for this user already, and this is an update.
Var Installed
Var SettingsFile

Page custom StartupPageShow StartupPageLeave
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM_FILE}"
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "${PRODUCT} will be removed from $INSTDIR. A running ${PRODUCT} is closed \
  first, and saves its settings as it closes. Your settings file stays: $SettingsFile (delete it to have \
  ${PRODUCT} forget where its window was and which dictionary it showed)."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; A first install offers the start at sign-in; an update keeps the choice the user made since, which
; the Run value shows now.
Function .onInit
  StrCpy $StartWithWindows ${BST_CHECKED}
  StrCpy $Installed 0
  ClearErrors
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "DisplayName"
  ${IfNot} ${Errors}
    StrCpy $Installed 1
    ClearErrors
    ReadRegStr $0 HKCU "${RUN_KEY}" "${PRODUCT}"
    ${If} ${Errors}
      StrCpy $StartWithWindows ${BST_UNCHECKED}
    ${EndIf}
  ${EndIf}
FunctionEnd

; Where the program keeps its settings: beside itself, as the installed copy may write there, unless
; an earlier copy kept them in the user's application data.
Function un.onInit
  StrCpy $SettingsFile "$INSTDIR\${PROGRAM_FILE}.ini"
  ${IfNot} ${FileExists} "$SettingsFile"
  ${AndIf} ${FileExists} "$APPDATA\${PRODUCT}\${PROGRAM_FILE}.ini"
    StrCpy $SettingsFile "$APPDATA\${PRODUCT}\${PROGRAM_FILE}.ini"
  ${EndIf}
FunctionEnd

; Ends every running copy of Lexenta in order, as Windows' Restart Manager does for a program whose
; files an installer replaces: the session-end messages make it save its settings and end. A copy
; that does not end (a save it could not make, say) is left to the user, who may Exit it and retry;
; silently, the installer then gives up. $WasRunning tells whether a copy was ended.
!macro END_RUNNING_COPIES un
Function ${un}EndRunningCopies
  StrCpy $WasRunning 0
  ${Do}
    FindWindow $0 "${MAIN_WINDOW_CLASS}"
    ${If} $0 = 0
      ${Break}
    ${EndIf}
    System::Call 'user32::GetWindowThreadProcessId(p r0, *i .r1)'
    System::Call 'kernel32::OpenProcess(i ${SYNCHRONIZE}, i 0, i r1) p .r2'
    SendMessage $0 ${WM_QUERYENDSESSION} 0 ${ENDSESSION_CLOSEAPP} /TIMEOUT=5000
    SendMessage $0 ${WM_ENDSESSION} 1 ${ENDSESSION_CLOSEAPP} /TIMEOUT=10000
    System::Call 'kernel32::WaitForSingleObject(p r2, i 10000) i .r3'
    System::Call 'kernel32::CloseHandle(p r2)'
    ${If} $3 = 0
      StrCpy $WasRunning 1
    ${Else}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "${PRODUCT} is still running. Choose Exit in its menu in the notification area, then Retry." \
        /SD IDCANCEL IDRETRY +2
      Abort
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro END_RUNNING_COPIES ""
!insertmacro END_RUNNING_COPIES "un."

Function StartupPageShow
  ; What will happen, before it does.
  ${If} $Installed = 1
    StrCpy $2 "Update ${PRODUCT}"
    StrCpy $1 "${PRODUCT} in $INSTDIR will be updated to version ${VERSION}, for you alone."
  ${Else}
    StrCpy $2 "Install ${PRODUCT}"
    StrCpy $1 "${PRODUCT} will be installed for you alone, in $INSTDIR."
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "$2" "${PRODUCT} waits in the notification area for Ctrl+Shift+D."
  nsDialogs::Create 1018
  Pop $0
  FindWindow $0 "${MAIN_WINDOW_CLASS}"
  ${If} $0 <> 0
    StrCpy $1 "$1$\r$\n$\r$\n${PRODUCT} is running now: setup closes it first, and it saves its settings as it \
      closes. It is started again at the end."
  ${EndIf}
  StrCpy $1 "$1$\r$\n$\r$\n${PRODUCT} can start by itself each time you sign in to Windows, so that the hotkey \
    always works."
  ${NSD_CreateLabel} 0 0 100% 72u "$1"
  Pop $0
  ${NSD_CreateCheckbox} 0 80u 100% 12u "&Start Lexenta when I sign in to Windows"
  Pop $StartWithWindowsBox
  ${NSD_SetState} $StartWithWindowsBox $StartWithWindows
  ${NSD_SetFocus} $StartWithWindowsBox
  GetDlgItem $0 $HWNDPARENT 1
  SendMessage $0 ${WM_SETTEXT} 0 "STR:$(^InstallBtn)"
  nsDialogs::Show
FunctionEnd

Function StartupPageLeave
  ${NSD_GetState} $StartWithWindowsBox $StartWithWindows
FunctionEnd

Section "Lexenta"
  Call EndRunningCopies
  SetOutPath "$INSTDIR"
  ; A file written over another keeps the old one's name, whatever the case of its letters: an
  ; earlier lexenta.exe goes first, so that the title, taken from the name, is the program's own.
  Delete "$INSTDIR\${PROGRAM_FILE}"
  File "/oname=${PROGRAM_FILE}" "${PROGRAM}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM_FILE}"

  ; A reinstall without the start at sign-in takes back the one an earlier install set up.
  ${If} $StartWithWindows == ${BST_CHECKED}
    WriteRegStr HKCU "${RUN_KEY}" "${PRODUCT}" '"$INSTDIR\${PROGRAM_FILE}"'
  ${Else}
    DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
  ${EndIf}

  WriteRegDWORD HKCU "${EMULATION_KEY}" "${PROGRAM_FILE}" ${EMULATION_STANDARDS_MODE}

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\${PROGRAM_FILE}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

  ; A copy ended for the update comes back; shown, the last page offers the start instead.
  ${If} ${Silent}
  ${AndIf} $WasRunning = 1
    Exec '"$INSTDIR\${PROGRAM_FILE}"'
  ${EndIf}
SectionEnd

Section "Uninstall"
  Call un.EndRunningCopies
  Delete "$INSTDIR\${PROGRAM_FILE}"
  Delete "$INSTDIR\uninstall.exe"
  ; Left in place while the settings file is in it.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"

  DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
  DeleteRegValue HKCU "${EMULATION_KEY}" "${PROGRAM_FILE}"
  DeleteRegKey /ifempty HKCU "${EMULATION_KEY}"
  ; Last, so that an uninstall cut short stays listed among the installed apps, to be run again.
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
