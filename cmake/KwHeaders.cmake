# kw_public_headers(<target> <folder> [<header>...]): makes the named headers of the current source folder
# (all its *.h when none are named) visible to the target and to whatever links it, as "<folder>/<name>".
# Each library thus exports its own headers and nothing else: an #include of a library that a target does
# not link fails to compile instead of hiding the missing dependency behind a shared src/ include path.
# The headers are linked (copied where links are refused) into <build>/include/<target>/<folder>/.
function(kw_public_headers target folder)
  set(headers ${ARGN})
  if(NOT headers)
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${folder}/${name} SYMBOLIC COPY_ON_ERROR)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
