@echo off
rem Registers qorVelmora30.ocx from this folder: register.cmd [x86 | x64 | both]
rem Default: both on 64-bit Windows, x86 on 32-bit Windows. Run it as an administrator.
setlocal
set "here=%~dp0"
set "which=%~1"
if "%which%"=="" set "which=both"
set "op=%~2"
set "rs32=%SystemRoot%\System32\regsvr32.exe"
set "rs64="
if exist "%SystemRoot%\SysWOW64\regsvr32.exe" set "rs32=%SystemRoot%\SysWOW64\regsvr32.exe"
if exist "%SystemRoot%\SysWOW64\regsvr32.exe" set "rs64=%SystemRoot%\System32\regsvr32.exe"
rem A 32-bit command prompt on 64-bit Windows reaches the 64-bit tools through Sysnative.
if exist "%SystemRoot%\Sysnative\regsvr32.exe" set "rs64=%SystemRoot%\Sysnative\regsvr32.exe"
if /i "%which%"=="both" if "%rs64%"=="" set "which=x86"

if /i "%which%"=="x64" goto x64
if /i not "%which%"=="x86" if /i not "%which%"=="both" goto usage
"%rs32%" /s %op% "%here%x86\qorVelmora30.ocx"
if errorlevel 1 goto failed
echo qorVelmora30.ocx x86: done
if /i "%which%"=="x86" exit /b 0

:x64
if "%rs64%"=="" goto no64
"%rs64%" /s %op% "%here%x64\qorVelmora30.ocx"
if errorlevel 1 goto failed
echo qorVelmora30.ocx x64: done
exit /b 0

:no64
echo 64-bit registration needs 64-bit Windows.
exit /b 1
:failed
echo regsvr32 failed (administrator rights are needed to register).
exit /b 1
:usage
echo usage: %~nx0 [x86 ^| x64 ^| both]
exit /b 2
