; The per-user Windows installer of KESTOVAN: both programs (the pages are inside ostrel-desktop.exe),
; the Start-menu entry, the bridge's registration with Chrome and Edge (ostrel-bridge-setup writes the
; host manifest beside the bridge and the browsers' registry keys), and an uninstaller that takes all
; of it away again and leaves the person's library unless asked.
;
; makensis -INPUTCHARSET UTF8 -DVERSION=1.3.2 -DBUILD_DIR=<build/windows> -DICON=<icon.ico>
;          -DOUTPUT=<setup.exe> kestovan.nsi
;
; Installer options: /S silent; /D=<folder> where to install; /EXTENSION=<id> the companion
; extension allowed to start the bridge (32 letters a to p; several separated by commas), without
; which the bridge is installed but not registered. Uninstaller options: /S silent; /REMOVELIBRARY
; also deletes the library (asked for in a dialog when not silent).
; The programs are 64-bit, and so is the installer (a 32-bit one would also need the system's 32-bit
; layer, which a 64-bit-only Wine lacks).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!ifndef VERSION
  !error "VERSION is not defined"
!endif
!ifndef BUILD_DIR
  !error "BUILD_DIR is not defined"
!endif
!ifndef ICON
  !error "ICON is not defined"
!endif
!ifndef OUTPUT
  !define OUTPUT "kestovan-installer.exe"
!endif
!ifndef DEFAULT_EXTENSIONS
  !define DEFAULT_EXTENSIONS ""
!endif

!define PRODUCT "KESTOVAN"
!define IDENTIFIER "com.ostrel.desktop"
; The bridge's manifest, which its setup program writes beside it.
!define BRIDGE_MANIFEST "com.ostrel.bridge.json"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${IDENTIFIER}"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define APPROVED_KEY "Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run"

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "StrFunc.nsh"
${StrRep}

Name "${PRODUCT}"
OutFile "${OUTPUT}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
Icon "${ICON}"
UninstallIcon "${ICON}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "LegalCopyright" ""

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var Extensions

; A running program holds its files, so it is ended first. It has no request to quit from outside
; yet, so it is stopped; the library is a SQLite database, which a stopped program leaves whole.
!macro EndRunningProgram
  nsExec::Exec '"$SYSDIR\taskkill.exe" /IM ostrel-desktop.exe /F'
  Pop $0
!macroend

Section "KESTOVAN" Main
  SetShellVarContext current
  !insertmacro EndRunningProgram
  SetOutPath "$INSTDIR"
  File "${BUILD_DIR}/apps/desktop/ostrel-desktop.exe"
  File "${BUILD_DIR}/apps/bridge/ostrel-bridge.exe"
  File "${BUILD_DIR}/apps/bridge/ostrel-bridge-setup.exe"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\ostrel-desktop.exe" "" "$INSTDIR\ostrel-desktop.exe" 0

  ; The bridge is registered for the extensions named; ids separated by commas become arguments.
  ${GetParameters} $0
  ${GetOptions} $0 "/EXTENSION=" $Extensions
  ${If} ${Errors}
    StrCpy $Extensions "${DEFAULT_EXTENSIONS}"
  ${EndIf}
  ${If} $Extensions != ""
    ${StrRep} $1 $Extensions "," " "
    nsExec::ExecToLog '"$INSTDIR\ostrel-bridge-setup.exe" install "$INSTDIR\ostrel-bridge.exe" $1'
    Pop $0
    ${If} $0 != 0
      DetailPrint "ostrel-bridge-setup could not register the bridge (exit code $0)"
      SetErrorLevel 3
    ${EndIf}
  ${EndIf}

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ostrel-desktop.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  !insertmacro EndRunningProgram
  ; The bridge's manifest and the browsers' keys first, while its setup program is still there.
  nsExec::ExecToLog '"$INSTDIR\ostrel-bridge-setup.exe" remove "$INSTDIR\ostrel-bridge.exe"'
  Pop $0
  ${If} $0 != 0
    DetailPrint "ostrel-bridge-setup could not remove the bridge's registration (exit code $0)"
    SetErrorLevel 3
  ${EndIf}
  ; The manifest goes even then, so the program's folder can go too.
  Delete "$INSTDIR\${BRIDGE_MANIFEST}"
  ; Start at sign-in, which the program itself may have set.
  DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
  DeleteRegValue HKCU "${APPROVED_KEY}" "${PRODUCT}"

  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\ostrel-desktop.exe"
  Delete "$INSTDIR\ostrel-bridge.exe"
  Delete "$INSTDIR\ostrel-bridge-setup.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The browser profile the pages were shown in is the program's own; the folder goes when empty.
  RMDir /r "$LOCALAPPDATA\${IDENTIFIER}\browser"
  RMDir "$LOCALAPPDATA\${IDENTIFIER}"

  ; The library is the person's: kept unless asked for.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVELIBRARY" $1
  ${IfNot} ${Errors}
    RMDir /r "$APPDATA\${IDENTIFIER}"
  ${ElseIfNot} ${Silent}
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
      "Delete your KESTOVAN library (your skills, modes and settings) as well?$\r$\n$APPDATA\${IDENTIFIER}" \
      IDNO keep
    RMDir /r "$APPDATA\${IDENTIFIER}"
    keep:
  ${EndIf}

  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
