# Keeps the layer picture of docs/architecture.md true: every quoted include
# of src/ and server/ must name a module its own module may use. Run by
# CTest (test "include_layers"): cmake -DROOT=<source dir> -P CheckIncludes.cmake
#
# A module is a folder: core/<layer>, a subsystem's domain folder, a
# subsystem's ui/ folder (with everything below it), app, server/<program>.
# "core" alone is the generated core/Version.h, usable everywhere.

cmake_minimum_required(VERSION 3.25)

set(core_data_side core core/util core/db core/data core/wire core/source)
set(core_domain ${core_data_side} core/script core/scripthost core/app)
set(domains stock substock online reports maintenance exports)

# module -> the modules it may include (itself always)
set(allowed_core/util         core)
set(allowed_core/db           core core/util)
set(allowed_core/data         core core/util)
set(allowed_core/wire         core core/util)
set(allowed_core/source       core core/util core/db core/data)
set(allowed_core/script       core core/util)
set(allowed_core/scripthost   core core/util core/db core/data core/source core/script)
set(allowed_core/app          ${core_domain})
set(allowed_core/ui           ${core_domain})
set(allowed_stock             ${core_domain})
set(allowed_substock          ${core_domain} stock)
set(allowed_online            ${core_domain} stock)
set(allowed_reports           ${core_domain})
set(allowed_maintenance       ${core_domain})
set(allowed_exports           ${core_domain})
set(allowed_demodata          ${core_domain} stock substock online)
foreach(d ${domains})
  set(allowed_${d}/ui ${allowed_${d}} ${d} core/ui)
endforeach()
list(APPEND allowed_online/ui reports reports/ui)
list(APPEND allowed_substock/ui reports reports/ui)
list(APPEND allowed_stock/ui reports reports/ui)
set(allowed_app               ${core_domain} core/ui ${domains} stock/ui substock/ui online/ui reports/ui
                              maintenance/ui exports/ui admin demodata)
set(allowed_server/http       core)
set(allowed_server/dw         core core/util core/db core/data core/wire core/source server/http)
set(allowed_server/portal     core core/util core/db server/http)

# The module of a path below src/ (or server/...).
function(module_of path out)
  string(REGEX MATCH "^(server/[^/]+|core/[^/]+/|core/|[a-z]+/ui/|[a-z]+/)" m "${path}")
  string(REGEX REPLACE "/$" "" m "${m}")
  set(${out} "${m}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/server/*.h ${ROOT}/server/*.cpp)
set(faults "")
foreach(file ${files})
  string(REGEX REPLACE "^src/" "" rel "${file}")
  module_of("${rel}" from)
  if(NOT DEFINED allowed_${from})
    string(APPEND faults "${file}: module '${from}' has no row in cmake/CheckIncludes.cmake\n")
    continue()
  endif()
  file(STRINGS ${ROOT}/${file} includes REGEX "^#include \"[^\"]+/[^\"]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    module_of("${header}" to)
    if(NOT to STREQUAL from AND NOT to IN_LIST allowed_${from})
      string(APPEND faults "${file}: ${from} includes ${header} (${to})\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes against the layers:\n${faults}")
endif()
