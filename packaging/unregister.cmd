@echo off
rem Unregisters qorVelmora30.ocx of this folder: unregister.cmd [x86 | x64 | both] [machine | user]
rem Default: both on 64-bit Windows, x86 on 32-bit Windows, for the machine (as an administrator);
rem "user" removes a registration made with "register.cmd ... user". Says what it removed.
setlocal
set "which=%~1"
if "%which%"=="" set "which=both"
set "scope=%~2"
if "%scope%"=="" set "scope=machine"
call "%~dp0register.cmd" %which% %scope% /u
