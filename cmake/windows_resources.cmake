# What the resources of the Windows programs need: their icons, made from the
# assets at build time, and the version numbers that their version resources
# show.
find_program(DESCENT_CONVERT convert REQUIRED)
set(DESCENT_RESOURCE_DIR ${CMAKE_BINARY_DIR}/resources)
set(icons)
foreach(icon program_icon.xpm window_icon.xpm)
  get_filename_component(name ${icon} NAME_WE)
  add_custom_command(
    OUTPUT ${DESCENT_RESOURCE_DIR}/${name}.ico
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DESCENT_RESOURCE_DIR}
    COMMAND ${DESCENT_CONVERT} ${PROJECT_SOURCE_DIR}/assets/${icon}
      ${DESCENT_RESOURCE_DIR}/${name}.ico
    DEPENDS ${PROJECT_SOURCE_DIR}/assets/${icon}
    COMMENT "Making ${name}.ico"
    VERBATIM)
  list(APPEND icons ${DESCENT_RESOURCE_DIR}/${name}.ico)
endforeach()
add_custom_target(windows_icons DEPENDS ${icons})

# Lets `target`'s resource script `rc` find the icons and version_info.rc.h.
function(descent_windows_resources target rc)
  add_dependencies(${target} windows_icons)
  set_source_files_properties(${rc} PROPERTIES
    OBJECT_DEPENDS "${icons};${PROJECT_SOURCE_DIR}/win32/version_info.rc.h")
  target_include_directories(${target} PRIVATE
    ${DESCENT_RESOURCE_DIR} ${PROJECT_SOURCE_DIR}/win32)
  target_compile_definitions(${target} PRIVATE
    DESCENT_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
    DESCENT_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    DESCENT_VERSION_PATCH=${PROJECT_VERSION_PATCH})
endfunction()
