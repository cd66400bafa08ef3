# The start-up benchmark's two programs (bench/startup.sh runs them):
#   descent-startup-probe    the window's start-up as in window/Project1.cpp
#   descent-minimal-window   the same controls in a plain window, no picture
# Each exits as soon as its window's first paint has been flushed.
include_guard(GLOBAL)
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)

add_executable(descent-startup-probe ${CMAKE_CURRENT_LIST_DIR}/startup_probe.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/first_paint_exit.h)
target_include_directories(descent-startup-probe PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(descent-startup-probe PRIVATE descent_window descent_warnings)

add_executable(descent-minimal-window ${CMAKE_CURRENT_LIST_DIR}/minimal_window.cpp
                                      ${CMAKE_CURRENT_LIST_DIR}/first_paint_exit.h)
target_include_directories(descent-minimal-window PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(descent-minimal-window PRIVATE Qt6::Widgets descent_warnings)

set_target_properties(descent-startup-probe descent-minimal-window PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
