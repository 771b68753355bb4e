# Run by ctest (cmake -P): install, configure the sample against the installed copy, build, run;
# then configure the sources as a subproject, and natively build and run the sample there too.
# Writes a JUnit file with one case a step.
set(cases "")
set(failures 0)
function(step name)
  cmake_parse_arguments(S "" "" "COMMAND" ${ARGN})
  execute_process(COMMAND ${S_COMMAND} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("== ${name}: ${rc}\n${out}${err}")
  string(REGEX REPLACE "[<>&\"]" "_" text "${out}${err}")
  if(rc EQUAL 0)
    set(cases "${cases}  <testcase classname=\"LibraryRoute\" name=\"${name}\"/>\n" PARENT_SCOPE)
  else()
    # The failure on a line of its own: the test summary reads the file line by line.
    set(cases "${cases}  <testcase classname=\"LibraryRoute\" name=\"${name}\">\n    <failure message=\"exit ${rc}\">${text}</failure>\n  </testcase>\n" PARENT_SCOPE)
    math(EXPR f "${failures} + 1")
    set(failures ${f} PARENT_SCOPE)
  endif()
endfunction()

string(REPLACE "|" ";" VM_EMULATOR "${VM_EMULATOR}")
file(REMOVE_RECURSE ${VM_WORK_DIR})
set(prefix ${VM_WORK_DIR}/prefix)
set(tool "")
if(VM_TOOLCHAIN)
  set(tool -DCMAKE_TOOLCHAIN_FILE=${VM_TOOLCHAIN})
endif()
set(common -G ${VM_GENERATOR} -DCMAKE_BUILD_TYPE=${VM_BUILD_TYPE} -DCMAKE_CXX_COMPILER=${VM_CXX} ${tool}
    "-DCMAKE_CXX_FLAGS=${VM_CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${VM_EXE_LINKER_FLAGS}")

step(Installs COMMAND ${CMAKE_COMMAND} --install ${VM_BUILD_DIR} --prefix ${prefix})
step(SampleConfiguresWithFindPackage COMMAND ${CMAKE_COMMAND} -S ${VM_SOURCE_DIR}/examples/library
     -B ${VM_WORK_DIR}/sample ${common} -DCMAKE_PREFIX_PATH=${prefix}
     # The MinGW toolchains search packages only below their sysroot: name the copy's directory too.
     -DVelmora30_DIR=${prefix}/lib/cmake/Velmora30)
step(SampleBuilds COMMAND ${CMAKE_COMMAND} --build ${VM_WORK_DIR}/sample)
if(WIN32 OR VM_EMULATOR)
  set(exe ${VM_WORK_DIR}/sample/first_menu.exe)
else()
  set(exe ${VM_WORK_DIR}/sample/first_menu)
endif()
step(SampleShowsAMenuAndReportsTheClick COMMAND ${VM_EMULATOR} ${exe})
if(VM_EMULATOR AND VM_OBJDUMP)
  # Linked statically, as the guide shows: none of the compiler's runtime DLLs to ship beside it.
  step(SampleNeedsNoCompilerRuntimeDlls COMMAND bash -c
       "imports=$(\"$0\" -p \"$1\" | grep 'DLL Name') && echo \"$imports\" && ! grep -iE 'libstdc|libgcc|libwinpthread' <<<\"$imports\""
       ${VM_OBJDUMP} ${exe})
endif()
step(SourcesConfigureAsASubproject COMMAND ${CMAKE_COMMAND} -S ${VM_SOURCE_DIR}/tests/install/subproject
     -B ${VM_WORK_DIR}/parent ${common} -DVM_SOURCE_DIR=${VM_SOURCE_DIR})
# Built and run on the native trees only: the sources compile a second time there, which costs
# about half a minute on two cores; the Windows trees would pay it twice more for the same paths.
if(NOT VM_EMULATOR)
  step(SubprojectSampleBuilds COMMAND ${CMAKE_COMMAND} --build ${VM_WORK_DIR}/parent --target first_menu --parallel 2)
  step(SubprojectSampleShowsAMenuAndReportsTheClick COMMAND ${VM_WORK_DIR}/parent/sample/first_menu)
endif()

list(LENGTH cases n)
file(WRITE ${VM_RESULT} "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n<testsuite name=\"LibraryRoute\" failures=\"${failures}\">\n${cases}</testsuite>\n</testsuites>\n")
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} step(s) failed")
endif()
