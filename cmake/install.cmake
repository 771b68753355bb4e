# Install rules: the control's static libraries, the headers of its public API under one prefix
# (include/velmora30, included as "control/velmora30.h" and so on), an exported target set and a
# package configuration, so that an application finds it with find_package(Velmora30).
include(CMakePackageConfigHelpers)
set(VM_CONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Velmora30)

set_target_properties(velmora PROPERTIES EXPORT_NAME control)
set_target_properties(velmora_platform PROPERTIES EXPORT_NAME platform)
set_target_properties(velmora_runtime PROPERTIES EXPORT_NAME runtime)
set_target_properties(velmora_resources PROPERTIES EXPORT_NAME resources)
set_target_properties(velmora_backend PROPERTIES EXPORT_NAME backend)
set(VM_INSTALL_TARGETS velmora velmora_runtime velmora_platform velmora_resources velmora_backend)
# The offscreen desktop installs everywhere (host developers test their menus headless on it);
# the win32 backend with Windows builds.
if(TARGET velmora_offscreen)
  set_target_properties(velmora_offscreen PROPERTIES EXPORT_NAME offscreen)
  list(APPEND VM_INSTALL_TARGETS velmora_offscreen)
endif()
if(TARGET velmora_win32)
  set_target_properties(velmora_win32 PROPERTIES EXPORT_NAME win32)
  list(APPEND VM_INSTALL_TARGETS velmora_win32)
endif()
install(TARGETS ${VM_INSTALL_TARGETS} EXPORT Velmora30Targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${VM_INSTALL_INCLUDE_DIR})

# Headers: the control's folders and the platform interface with its runtime and the offscreen
# desktop. The COM face and the backends' private parts are not part of the C++ API.
foreach(dir control model keyboard presentation interaction)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/ DESTINATION ${VM_INSTALL_INCLUDE_DIR}/${dir}
    FILES_MATCHING PATTERN "*.h")
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/platform/platform.h ${PROJECT_SOURCE_DIR}/platform/driver.h
  ${PROJECT_SOURCE_DIR}/platform/types.h DESTINATION ${VM_INSTALL_INCLUDE_DIR}/platform)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/runtime/ DESTINATION ${VM_INSTALL_INCLUDE_DIR}/runtime
  FILES_MATCHING PATTERN "*.h")
set(VM_PLATFORM_HEADER_DIRS offscreen)
if(VM_WINDOWS)
  list(APPEND VM_PLATFORM_HEADER_DIRS win32)
endif()
foreach(dir ${VM_PLATFORM_HEADER_DIRS})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/${dir}/ DESTINATION ${VM_INSTALL_INCLUDE_DIR}/platform/${dir}
    FILES_MATCHING PATTERN "*.h" PATTERN "tests" EXCLUDE)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/embedded.h
  DESTINATION ${VM_INSTALL_INCLUDE_DIR}/resources)
install(FILES ${VM_VERSION_HEADER} DESTINATION ${VM_INSTALL_INCLUDE_DIR})
# A Windows host compiles the component's bitmaps into its own module from this script
# (Velmora30_RESOURCE_SCRIPT); its paths are relative to the include prefix.
install(FILES ${PROJECT_SOURCE_DIR}/resources/velmora.rc DESTINATION ${VM_INSTALL_INCLUDE_DIR}/resources)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/bitmaps/ DESTINATION ${VM_INSTALL_INCLUDE_DIR}/resources/bitmaps
  FILES_MATCHING PATTERN "*.bmp")

# What the exported static libraries still need from the system when they are linked.
set(VM_CONFIG_DEPENDENCIES "")
if(NOT VM_WINDOWS)
  find_package(PNG QUIET)  # as platform/offscreen found it
endif()
if(NOT VM_WINDOWS AND PNG_FOUND)
  set(VM_CONFIG_DEPENDENCIES "find_dependency(PNG)")
endif()
install(EXPORT Velmora30Targets NAMESPACE Velmora30:: DESTINATION ${VM_CONFIG_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/Velmora30Config.cmake.in
  ${PROJECT_BINARY_DIR}/Velmora30Config.cmake INSTALL_DESTINATION ${VM_CONFIG_DIR}
  PATH_VARS VM_INSTALL_INCLUDE_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/Velmora30ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/Velmora30Config.cmake ${PROJECT_BINARY_DIR}/Velmora30ConfigVersion.cmake
  DESTINATION ${VM_CONFIG_DIR})
