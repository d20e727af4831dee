# A subsystem whose folder holds no source yet is an interface library, so
# that the programs can link every subsystem from the start.
function(orvane_add_static name srcs)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  if(srcs)
    add_library(${name} STATIC ${ARGV1})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# orvane_domain_library(NAME DIR DEPS...)
#   A subsystem's domain library: every .cpp under DIR except its ui/ folder.
# orvane_ui_library(NAME DIR DEPS...)
#   Its widgets library: every .cpp under DIR/ui.
# Sources are globbed so that adding a file pair needs no CMake edit.
function(orvane_domain_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER srcs EXCLUDE REGEX "${dir}/ui/")
  orvane_add_static(${name} "${srcs}" ${ARGN})
endfunction()

function(orvane_ui_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/ui/*.cpp ${dir}/ui/*.h)
  orvane_add_static(${name} "${srcs}" ${ARGN} Qt6::Widgets Qt6::PrintSupport)
endfunction()

# orvane_test_dir(DIR LIBS...)
#   Every *Test.cpp file under tests/DIR becomes one GoogleTest program,
#   registered in CTest test by test.
function(orvane_test_dir dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*Test.cpp)
  foreach(src ${srcs})
    get_filename_component(base ${src} NAME_WE)
    string(REPLACE "/" "_" prefix ${dir})
    set(target test_${prefix}_${base})
    add_executable(${target} ${src})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${target} PRIVATE orvane_test_support ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
    # A failed suite set-up shows as skipped here; scripts/test fails on it.
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()

# orvane_layer_library(NAME SUBDIR DEPS...)
#   One layer of a subsystem: the .cpp files directly in SUBDIR.
function(orvane_layer_library name subdir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${subdir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${subdir}/*.h)
  orvane_add_static(${name} "${srcs}" ${ARGN})
endfunction()
