@echo off
rem Unregisters qorVelmora30.ocx of this folder: unregister.cmd [x86 | x64 | both]
rem Default: both on 64-bit Windows, x86 on 32-bit Windows. Run it as an administrator.
setlocal
set "which=%~1"
if "%which%"=="" set "which=both"
call "%~dp0register.cmd" %which% /u
