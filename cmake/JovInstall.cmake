# The installation: the programs in PREFIX/bin, the companion files in the
# data directory (the help files, the utilities, the conversion file and the
# examples install from their own folders), the manual pages in
# PREFIX/share/man/man1. CPack makes a Debian package of the same layout.

install(TARGETS jov jovkerm vexsim RUNTIME DESTINATION ${JOV_INSTALL_BIN_DIR})

# jov runs its Kermit program from the utilities directory, which is the
# data directory once installed: a relative link there reaches the program
# in bin/ wherever the prefix is.
file(RELATIVE_PATH JOV_KERMIT_LINK /${JOV_INSTALL_DATA_DIR} /${JOV_INSTALL_BIN_DIR}/jovkerm)
install(CODE "
  set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${JOV_INSTALL_DATA_DIR}/jovkerm\")
  message(STATUS \"Installing: \${link} -> ${JOV_KERMIT_LINK}\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${JOV_INSTALL_DATA_DIR}\")
  file(REMOVE \"\${link}\")
  file(CREATE_LINK \"${JOV_KERMIT_LINK}\" \"\${link}\" SYMBOLIC)
")

set(JOV_PACKAGE_MAINTAINER "Jovix developers <jovix@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jovix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode development environment for Vexon calculator programs")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Jovix edits applications of the Vexon calculator (sets of calculator\n"
    "variables kept in *.APP files) in a multi-window text-mode editor, and\n"
    "sends them to the calculator and back over a serial line through its\n"
    "Kermit program, jovkerm. vexsim, a simulated Vexon on a pseudo-terminal,\n"
    "lets everything be tried without the calculator.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${JOV_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The libraries the programs link are found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Print reaches a printer through lp when JOVLPT1 is "|lp".
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-bsd | lpr")
include(CPack)
