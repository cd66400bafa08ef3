; The Windows installer of both programs: makensis -DVERSION=1.0.0
; -DPLANNER=path\descent-planner.exe -DCALC=path\descent-calc.exe
; -DOUTFILE=path\descent-planner-1.0.0-setup.exe descent-planner.nsi
; Both programs are 64-bit only, so the installer is a 64-bit program too.
Target amd64-unicode
!include "MUI2.nsh"

Name "Descent Planner"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Descent Planner"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\DescentPlanner"
!define MENU_ENTRY "Расчёт параметров снижения"

Section "Install"
  SetRegView 64
  SetOutPath "$INSTDIR"
  File "${PLANNER}"
  File "${CALC}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetShellVarContext all
  CreateShortcut "$SMPROGRAMS\${MENU_ENTRY}.lnk" "$INSTDIR\descent-planner.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${MENU_ENTRY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Descent Planner developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\descent-planner.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  Delete "$SMPROGRAMS\${MENU_ENTRY}.lnk"
  Delete "$INSTDIR\descent-planner.exe"
  Delete "$INSTDIR\descent-calc.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
