# Adds every direct sub-folder of DIR that carries a CMakeLists.txt, in a fixed order
# (the list ORDER first, then the rest alphabetically), so a new subsystem folder only
# needs its own CMakeLists.txt.
function(archery_add_subdirs dir)
  set(order engine storage device physics nav anim input render audio ui tween sdk frontend)
  file(GLOB children RELATIVE ${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  set(done "")
  foreach(child ${order} ${children})
    if(child IN_LIST done)
      continue()
    endif()
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${CMAKE_SOURCE_DIR}/${dir}/${child} ${CMAKE_BINARY_DIR}/${dir}/${child})
      list(APPEND done ${child})
    endif()
  endforeach()
endfunction()

# A GoogleTest suite: archery_test(NAME SOURCES... LIBS ...)
function(archery_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  # A suite that names a missing source stops the configure step: a silently skipped suite
  # would let every test in it go unrun.
  foreach(src ${T_SOURCES})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src})
      message(FATAL_ERROR "test suite ${name}: source ${CMAKE_CURRENT_SOURCE_DIR}/${src} is missing")
    endif()
  endforeach()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600)
endfunction()
