; The same product folder as the setup program installs, with the same
; results: files, install-lang.txt, an uninstaller, the uninstall key with
; the same twelve values, Start-menu and desktop shortcuts for all users and
; the HKCU run value. Path is left out: NSIS has no safe Path edit here (the
; setup program's own Path step is part of its figures).
; Pages: MUI2's usual Welcome, License, Directory, Components (the three
; options), progress and Finish.
;   makensis -DPRODUCT_DIR=DIR -DOUT_FILE=FILE -DLICENSE_FILE=FILE -DESTIMATED_KIB=N product.nsi
Unicode true
Target amd64-unicode
!include "MUI2.nsh"

!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KAVRO"
Name "KAVRO"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES64\KAVRO"
RequestExecutionLevel admin

!define MUI_FINISHPAGE_RUN "$INSTDIR\kavro.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE_FILE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Polish"

Section "KAVRO" SecMain
  SectionIn RO
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${PRODUCT_DIR}/*"
  FileOpen $0 "$INSTDIR\install-lang.txt" w
  FileWrite $0 "en"
  FileClose $0
  WriteUninstaller "$INSTDIR\uninst.exe"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayName" "KAVRO"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayVersion" "1.0.0"
  WriteRegStr HKLM "${UNINST_KEY}" "Publisher" "KAVRO P.S.A."
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\uninst.exe,0"
  WriteRegStr HKLM "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninst.exe"'
  WriteRegStr HKLM "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninst.exe" /S'
  WriteRegStr HKLM "${UNINST_KEY}" "URLInfoAbout" "https://www.kavro.example/"
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINST_KEY}" "EstimatedSize" ${ESTIMATED_KIB}
  WriteRegStr HKLM "${UNINST_KEY}" "InstallDate" "20260101"
SectionEnd

Section "Start menu entry" SecStartMenu
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\KAVRO.lnk" "$INSTDIR\kavro.exe"
SectionEnd

Section "Desktop icon" SecDesktop
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  CreateShortcut "$DESKTOP\KAVRO.lnk" "$INSTDIR\kavro.exe"
SectionEnd

Section "Run at logon" SecRun
  WriteRegStr HKCU "Software\Microsoft\Windows\CurrentVersion\Run" "KAVRO" '"$INSTDIR\kavro.exe"'
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\KAVRO.lnk"
  Delete "$DESKTOP\KAVRO.lnk"
  DeleteRegValue HKCU "Software\Microsoft\Windows\CurrentVersion\Run" "KAVRO"
  DeleteRegKey HKLM "${UNINST_KEY}"
  RMDir /r "$INSTDIR"
SectionEnd
