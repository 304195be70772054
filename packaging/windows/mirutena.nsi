; The per-user setup of the Windows program, mirutena-<version>-setup.exe:
; no administrator rights, a Start-menu shortcut, an optional start at sign-in,
; an entry in Installed apps and an uninstaller.
;
;   makensis -INPUTCHARSET UTF8 -DSETTINGS=<setup_settings.nsh> mirutena.nsi
;
; The settings file, written by CMakeLists.txt, names the files packed and
; holds the texts of the program's own version record. A -D given on the
; command line before it takes precedence.

Unicode true
Target amd64-unicode
!include "${SETTINGS}"

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh
!include Sections.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Mirutena"
!define SHORTCUT "${PRODUCT}.lnk"
!define PROGRAM "mirutena.exe"
!define UNINSTALLER "uninstall.exe"
; The class of the program's main window.
!define WINDOW_CLASS "mirutena.Form1"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Mirutena"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" InstallLocation
SetCompressor /SOLID lzma
; The installed files get the time of the install, so that the setup's bytes
; do not depend on when the files were built.
SetDateSave off
ManifestDPIAware true
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one of a user whose language is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

VIAddVersionKey /LANG=${LANG_JAPANESE} ProductName "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_JAPANESE} ProductVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} FileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} CompanyName "${MAKER}"
VIAddVersionKey /LANG=${LANG_JAPANESE} LegalCopyright "${COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_JAPANESE} FileDescription "${PRODUCT} セットアップ"

LangString ProgramDescription ${LANG_ENGLISH} "The clock itself and its Start-menu shortcut."
LangString ProgramDescription ${LANG_JAPANESE} "時計本体と、スタート メニューのショートカット。"
LangString SignInDescription ${LANG_ENGLISH} "Starts ${PRODUCT} whenever you sign in to Windows. Task Manager's Startup apps can turn it off again."
LangString SignInDescription ${LANG_JAPANESE} "Windows にサインインするたびに ${PRODUCT} を起動します。タスク マネージャーの [スタートアップ アプリ] でいつでも無効にできます。"
LangString Closing ${LANG_ENGLISH} "Asking ${PRODUCT} to close..."
LangString Closing ${LANG_JAPANESE} "${PRODUCT} を終了しています..."
LangString StillRunning ${LANG_ENGLISH} "${PRODUCT} is still running and did not close when asked. Close it, then choose Retry."
LangString StillRunning ${LANG_JAPANESE} "${PRODUCT} が実行中で、終了できませんでした。${PRODUCT} を終了してから [再試行] を選んでください。"
LangString BadSignIn ${LANG_ENGLISH} "/SIGNIN= takes 1 (start at sign-in) or 0 (do not)."
LangString BadSignIn ${LANG_JAPANESE} "/SIGNIN= には 1 (サインイン時に起動する) か 0 (しない) を指定してください。"

; Asks every window of the program to close, as the window system's close
; does, and waits until they are gone; if one stays, says so and lets the
; user retry or give up (a silent run gives up).
!macro CLOSE_PROGRAM un
Function ${un}CloseProgram
    retry:
    StrCpy $1 0
    ${Do}
        FindWindow $0 "${WINDOW_CLASS}"
        ${If} $0 = 0
            ; The window is gone; give its process a moment to end and let go of the exe.
            ${If} $1 > 0
                Sleep 500
            ${EndIf}
            Return
        ${EndIf}
        ${If} $1 = 0
            DetailPrint "$(Closing)"
        ${EndIf}
        ; A hung program does not hold the wait up for long.
        SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=100
        Sleep 100
        IntOp $1 $1 + 1
    ${LoopUntil} $1 >= 50
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(StillRunning)" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 3
    Quit
FunctionEnd
!macroend
!insertmacro CLOSE_PROGRAM ""
!insertmacro CLOSE_PROGRAM "un."

Section "${PRODUCT}" SectionProgram
    SectionIn RO
    Call CloseProgram

    ; An earlier install in another folder goes first, so that one remains.
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" InstallLocation
    ${If} $0 != ""
    ${AndIf} $0 != $INSTDIR
    ${AndIf} ${FileExists} "$0\${UNINSTALLER}"
        ExecWait '"$0\${UNINSTALLER}" /S _?=$0'
        Delete "$0\${UNINSTALLER}"
        RMDir "$0"
    ${EndIf}

    SetOutPath "$INSTDIR"
    File "/oname=${PROGRAM}" "${EXE}"
    File "/oname=LICENSE" "${LICENSE}"
    File "/oname=NOTICE" "${NOTICE}"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    ; Working folder: the output path set above.
    CreateShortcut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayName "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" Publisher "${MAKER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\${PROGRAM},0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" URLInfoAbout "${HOMEPAGE}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" NoModify 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" NoRepair 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" EstimatedSize $0
SectionEnd

; The gadget's own text, in every language.
Section /o "サインイン時に起動" SectionSignIn
    SetOutPath "$INSTDIR"
    CreateShortcut "$SMSTARTUP\${SHORTCUT}" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0
SectionEnd

; An upgrade without the start at sign-in takes back the earlier one's.
Section "-"
    ${IfNot} ${SectionIsSelected} ${SectionSignIn}
        Delete "$SMSTARTUP\${SHORTCUT}"
    ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionProgram} "$(ProgramDescription)"
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionSignIn} "$(SignInDescription)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; The start at sign-in: as /SIGNIN= says, else as the earlier install had it,
; else off.
Function .onInit
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" InstallLocation
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$SMSTARTUP\${SHORTCUT}"
        !insertmacro SelectSection ${SectionSignIn}
    ${EndIf}
    ${GetParameters} $1
    ClearErrors
    ${GetOptions} $1 "/SIGNIN=" $2
    ${IfNot} ${Errors}
        ${If} $2 == "1"
            !insertmacro SelectSection ${SectionSignIn}
        ${ElseIf} $2 == "0"
            !insertmacro UnselectSection ${SectionSignIn}
        ${Else}
            MessageBox MB_OK|MB_ICONSTOP "$(BadSignIn)" /SD IDOK
            SetErrorLevel 2
            Quit
        ${EndIf}
    ${EndIf}
FunctionEnd

; Exactly what the setup made: never the Start menu's or Startup's folder.
Section "Uninstall"
    Call un.CloseProgram
    Delete "$SMSTARTUP\${SHORTCUT}"
    Delete "$SMPROGRAMS\${SHORTCUT}"
    Delete "$INSTDIR\${PROGRAM}"
    Delete "$INSTDIR\LICENSE"
    Delete "$INSTDIR\NOTICE"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
