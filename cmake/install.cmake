# The installed layout, as games usually have it on Debian, and the Debian
# package made from it with CPack:
#   /usr/games/quarvex                   the launcher (data/quarvex.sh)
#   /usr/lib/games/quarvex/quarvex       the game itself
#   /usr/share/games/quarvex/sound/      the five samples
# plus the menu entry, the icons, the manual page and the AppStream metadata.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS quarvex RUNTIME DESTINATION lib/games/quarvex)
install(PROGRAMS data/quarvex.sh DESTINATION games RENAME quarvex)
file(GLOB QUARVEX_SAMPLES ${CMAKE_SOURCE_DIR}/data/sound/*.wav)
install(FILES ${QUARVEX_SAMPLES} DESTINATION share/games/quarvex/sound)
install(FILES data/quarvex.desktop DESTINATION share/applications)
install(FILES data/net.quarvex.Quarvex.metainfo.xml DESTINATION share/metainfo)
install(FILES data/icons/quarvex.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES data/icons/${size}x${size}/quarvex.png DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# Debian wants the manual page and the changelog compressed, without a time
# stamp in the gzip header (-n), so that rebuilds give the same bytes.
set(QUARVEX_MAN ${CMAKE_BINARY_DIR}/quarvex.6.gz)
set(QUARVEX_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
set(QUARVEX_README ${CMAKE_BINARY_DIR}/README.md.gz)
add_custom_command(OUTPUT ${QUARVEX_MAN}
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/data/quarvex.6 > ${QUARVEX_MAN}
  DEPENDS data/quarvex.6)
add_custom_command(OUTPUT ${QUARVEX_CHANGELOG}
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/data/debian/changelog > ${QUARVEX_CHANGELOG}
  DEPENDS data/debian/changelog)
add_custom_command(OUTPUT ${QUARVEX_README}
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/README.md > ${QUARVEX_README}
  DEPENDS README.md)
add_custom_target(compressed_docs ALL DEPENDS ${QUARVEX_MAN} ${QUARVEX_CHANGELOG} ${QUARVEX_README})
install(FILES ${QUARVEX_MAN} DESTINATION share/man/man6)
install(FILES data/debian/lintian-overrides DESTINATION share/lintian/overrides RENAME quarvex)
# The licence is in copyright, as Debian has it; README tells how to play.
install(FILES data/debian/copyright ${QUARVEX_CHANGELOG} ${QUARVEX_README} DESTINATION share/doc/quarvex)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Quarvex developers <quarvex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game of missile steering in glowing vector lines")
set(CPACK_PACKAGE_DESCRIPTION "Quarvex is a small arcade game drawn entirely in glowing, anti-aliased
vector lines in 3D. Aim the missile launcher at the edge of a generated
city, charge and fire, then steer the missile into the flashing target
building. Each city is harder than the last; the highest city reached is
remembered.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the libraries' packages, worked out from the binary
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
