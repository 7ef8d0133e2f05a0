# The Debian package (CPack's DEB generator); scripts/package.sh drives it. Dependencies come from the
# binaries through dpkg-shlibdeps.

set(KW_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/keywright)
install(FILES ${KW_SOURCE_DIR}/resources/desktop/debian/copyright DESTINATION ${KW_PACKAGE_DOC_DIR})
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND ${KW_GZIP} -9nc ${KW_SOURCE_DIR}/resources/desktop/debian/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${KW_SOURCE_DIR}/resources/desktop/debian/changelog)
add_custom_target(kw_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${KW_PACKAGE_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keywright)
set(CPACK_PACKAGE_VENDOR "Keywright project")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Keywright project <support@keywright.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "password generator with a window and a command-line tool")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Keywright project <support@keywright.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://keywright.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its platform plugins at run time, so no library dependency names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The window's faces: Tahoma from fonts-wine, metric-compatible Liberation, CJK for Japanese and Chinese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, fonts-liberation, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The extended description; CPack puts the summary line above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Keywright makes passwords on the user's own machine, every random decision
drawn from the kernel's cryptographic random source: simple passwords from
character classes, passwords from a small pattern language with named
profiles, pronounceable passwords with optional look-alike substitution, and
lists of many passwords that can be saved or copied.
.
The window speaks Czech, English, French, Italian, Japanese, Portuguese,
Russian and Chinese. keywright-cli makes the same passwords for scripts.")

include(CPack)
