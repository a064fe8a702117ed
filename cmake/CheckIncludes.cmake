# Run by the build for one module (cmake -DMODULE_FILE=<file> -P CheckIncludes.cmake).
# MODULE_FILE sets MODULE, ROOT, ALLOWED (the folders of the module and of every
# module it links, directly or not), FILES (its sources and headers) and
# STAMP. Fails when one of the files includes an engine or game header from
# any other folder: a module only ever includes what it links.

cmake_minimum_required(VERSION 3.25)
include(${MODULE_FILE})
set(_bad "")
foreach(_file ${FILES})
  file(STRINGS ${_file} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(engine|game)/")
  foreach(_line ${_lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" _include "${_line}")
    get_filename_component(_folder ${_include} DIRECTORY)
    if(NOT _folder IN_LIST ALLOWED)
      file(RELATIVE_PATH _rel ${ROOT} ${_file})
      string(APPEND _bad "\n  ${_rel} includes ${_include}")
    endif()
  endforeach()
endforeach()
if(_bad)
  message(FATAL_ERROR "${MODULE} includes headers of modules it does not link (cmake/Modules.cmake):${_bad}")
endif()
file(TOUCH ${STAMP})
