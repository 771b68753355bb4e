# The product version as a header for C++ and for resource scripts (velmora_version.h), and as a
# text file for the packaging script (version.txt), both written from project(VERSION ...).
set(VM_VERSION_INCLUDE_DIR ${PROJECT_BINARY_DIR}/generated/version)
set(VM_VERSION_HEADER ${VM_VERSION_INCLUDE_DIR}/velmora_version.h)
set(VM_VERSION_TEXT ${PROJECT_VERSION})
set(VM_VERSION_CONTENT "// Written by CMake from the project's version: edit project(VERSION) in CMakeLists.txt.
#pragma once
#define VM_VERSION_MAJOR ${PROJECT_VERSION_MAJOR}
#define VM_VERSION_MINOR ${PROJECT_VERSION_MINOR}
#define VM_VERSION_PATCH ${PROJECT_VERSION_PATCH}
#define VM_VERSION_TEXT \"${PROJECT_VERSION}\"
")
# Rewritten only when it changes, so a reconfigure does not rebuild what includes it.
file(CONFIGURE OUTPUT ${VM_VERSION_HEADER} CONTENT "${VM_VERSION_CONTENT}" @ONLY)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/version.txt CONTENT "${PROJECT_VERSION}\n" @ONLY)
