# What `cmake --install` puts where a Linux desktop expects it. Tests, benchmarks and tools stay in the
# build folder.

# Folders 0755 whatever the umask of the one who builds: every install() below takes it when it is made,
# so it comes first (set after them, a umask of 077 gave the package 0700 folders).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(KW_APP_ID example.keywright.Keywright)
set(KW_DESKTOP_DIR ${KW_SOURCE_DIR}/resources/desktop)
set(KW_ZSH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions
    CACHE STRING "Where zsh completion functions go, relative to the prefix")

foreach(target keywright keywright-cli)
  if(TARGET ${target})
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
# Manual pages, compressed as Debian wants them (-n: no name or time stamp, so builds are reproducible).
find_program(KW_GZIP gzip REQUIRED)
set(KW_MAN_PAGES)
foreach(page keywright.1 keywright-cli.1)
  set(out ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${KW_GZIP} -9nc ${KW_DESKTOP_DIR}/${page} > ${out}
    DEPENDS ${KW_DESKTOP_DIR}/${page}
    COMMENT "Compressing the manual page ${page}")
  list(APPEND KW_MAN_PAGES ${out})
endforeach()
add_custom_target(kw_man_pages ALL DEPENDS ${KW_MAN_PAGES})
install(FILES ${KW_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(TARGET keywright-cli)
  install(FILES ${KW_DESKTOP_DIR}/completions/keywright-cli.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME keywright-cli)
  install(FILES ${KW_DESKTOP_DIR}/completions/_keywright-cli DESTINATION ${KW_ZSH_COMPLETION_DIR})
  install(FILES ${KW_DESKTOP_DIR}/completions/keywright-cli.fish
          DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
endif()

if(TARGET keywright)
  install(FILES ${KW_DESKTOP_DIR}/${KW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${KW_DESKTOP_DIR}/${KW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${KW_SOURCE_DIR}/resources/icons/app/keywright.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${KW_APP_ID}.svg)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${KW_SOURCE_DIR}/resources/icons/app/keywright-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${KW_APP_ID}.png)
  endforeach()
endif()
