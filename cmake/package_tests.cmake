# The package and its metadata, checked as tests: the package builds, the menu
# entry, the AppStream metadata and the manual page pass their validators,
# lintian finds no error, and the installed game runs from an unpacked copy.
# A test whose tool is missing says so and is skipped (exit code 77).
set(QUARVEX_DEB ${CMAKE_BINARY_DIR}/package/quarvex_${PROJECT_VERSION}_amd64.deb)
set(CHECK ${CMAKE_SOURCE_DIR}/tools/check_package.sh)

add_test(NAME package.build COMMAND ${CHECK} build ${CMAKE_BINARY_DIR})
add_test(NAME package.desktop COMMAND ${CHECK} desktop ${CMAKE_SOURCE_DIR}/data/quarvex.desktop)
add_test(NAME package.appstream COMMAND ${CHECK} appstream ${CMAKE_SOURCE_DIR}/data/net.quarvex.Quarvex.metainfo.xml)
add_test(NAME package.manpage COMMAND ${CHECK} manpage ${CMAKE_SOURCE_DIR}/data/quarvex.6)
add_test(NAME package.lintian COMMAND ${CHECK} lintian ${QUARVEX_DEB})
set_tests_properties(package.build PROPERTIES FIXTURES_SETUP deb TIMEOUT 300 RUN_SERIAL TRUE)
set_tests_properties(package.lintian PROPERTIES FIXTURES_REQUIRED deb TIMEOUT 300)
set_tests_properties(package.desktop package.appstream package.manpage PROPERTIES TIMEOUT 60)
set_tests_properties(package.build package.desktop package.appstream package.manpage package.lintian
  PROPERTIES SKIP_RETURN_CODE 77)
if(QUARVEX_E2E)
  quarvex_e2e_cases(installed installed.py ${QUARVEX_DEB} 180 FIXTURE deb)
endif()
