# Content tools run on the build machine during the build. They are built
# optimised and without the sanitizers of the debug preset: the sanitizers
# slow rendering several times over and report the libraries' own
# intentional start-up allocations as leaks, which would fail the build.
macro(hf_host_tool_flags)
  foreach(_var CMAKE_CXX_FLAGS CMAKE_C_FLAGS CMAKE_EXE_LINKER_FLAGS)
    string(REGEX REPLACE "-fsanitize[^ ]*" "" ${_var} "${${_var}}")
    string(REGEX REPLACE "-fno-sanitize[^ ]*" "" ${_var} "${${_var}}")
  endforeach()
endmacro()

# Only the files whose loops do the work (rasterising, packing, PNG
# compression, synthesis) are optimised; the rest is JSON reading that runs
# once, and compiling it optimised would cost more than it ever saves.
function(hf_host_tool target)
  target_compile_features(${target} PRIVATE cxx_std_20)
  if(ARGN)
    set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTIES COMPILE_OPTIONS -O2)
  endif()
endfunction()
