@echo off
rem Registers qorVelmora30.ocx from this folder: register.cmd [x86 | x64 | both] [machine | user]
rem Default: both on 64-bit Windows, x86 on 32-bit Windows, for the machine. "machine" registers
rem for every user and needs an administrator; "user" registers for the current user only
rem (HKEY_CURRENT_USER\Software\Classes) and needs no administrator.
setlocal
set "here=%~dp0"
set "which=%~1"
if "%which%"=="" set "which=both"
set "scope=%~2"
if "%scope%"=="" set "scope=machine"
rem unregister.cmd passes /u as the third argument.
set "op=%~3"
set "flags="
set "whom=for all users"
if /i "%scope%"=="user" (
  set "flags=/n /i:user"
  set "whom=for the current user"
) else if /i not "%scope%"=="machine" goto usage
set "done=registered"
if /i "%op%"=="/u" set "done=unregistered"
set "rs32=%SystemRoot%\System32\regsvr32.exe"
set "rs64="
if exist "%SystemRoot%\SysWOW64\regsvr32.exe" set "rs32=%SystemRoot%\SysWOW64\regsvr32.exe"
if exist "%SystemRoot%\SysWOW64\regsvr32.exe" set "rs64=%SystemRoot%\System32\regsvr32.exe"
rem A 32-bit command prompt on 64-bit Windows reaches the 64-bit tools through Sysnative.
if exist "%SystemRoot%\Sysnative\regsvr32.exe" set "rs64=%SystemRoot%\Sysnative\regsvr32.exe"
if /i "%which%"=="both" if "%rs64%"=="" set "which=x86"

if /i "%which%"=="x64" goto x64
if /i not "%which%"=="x86" if /i not "%which%"=="both" goto usage
"%rs32%" /s %op% %flags% "%here%x86\qorVelmora30.ocx"
if errorlevel 1 goto failed
echo %here%x86\qorVelmora30.ocx: %done% %whom%
if /i "%which%"=="x86" exit /b 0

:x64
if "%rs64%"=="" goto no64
"%rs64%" /s %op% %flags% "%here%x64\qorVelmora30.ocx"
if errorlevel 1 goto failed
echo %here%x64\qorVelmora30.ocx: %done% %whom%
exit /b 0

:no64
echo 64-bit registration needs 64-bit Windows.
exit /b 1
:failed
if /i "%scope%"=="machine" (
  echo regsvr32 failed: nothing was %done% ^(for all users, administrator rights are needed; "%~nx0 %which% user" needs none^).
) else (
  echo regsvr32 failed: nothing was %done% %whom%.
)
exit /b 1
:usage
echo usage: %~nx0 [x86 ^| x64 ^| both] [machine ^| user]
exit /b 2
