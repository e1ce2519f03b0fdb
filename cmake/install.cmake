# What `cmake --install` puts where, and the packages CPack makes from it: a Debian
# package on Linux (cpack -G DEB), a zip with the .exe in the Windows cross build
# (cpack -G ZIP).
include(GNUInstallDirs)

if(WIN32)
  # One flat folder: the program beside its README, licence and examples.
  install(TARGETS spellcheck RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
  install(DIRECTORY examples DESTINATION .)
else()
  install(TARGETS spellcheck RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES doc/spellcheck.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(DIRECTORY examples DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME spellcheck)
set(CPACK_PACKAGE_VENDOR "The spellcheck developers")
set(CPACK_PACKAGE_CONTACT "The spellcheck developers <spellcheck@spellcheck.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "spellcheck-${PROJECT_VERSION}-win64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION text)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # A run with options needs a dictionary: hunspell's, or else the system's word list.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hunspell-en-us | hunspell-dictionary | wamerican")
  # The paragraph under the summary line of Debian's Description; each line
  # is indented by one space (CPack adds it).
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "spellcheck checks text files against a hunspell dictionary or a word list,\nand prints every word they lack, one line per occurrence, with its file,\nline and column and up to five suggestions on request. Its exit status\ntells a script or a CI job whether a word was reported. A review then lets\nthe user pick reported words and adds them to a personal list, so later\nruns accept them. Editors such as Emacs use it through the\npipe mode and the list mode of ispell. Run with no argument, it checks\nInput.doc against Dict.txt in the current directory.")
  # The man page gzipped, and the changelog and copyright a Debian package carries,
  # put in the staged tree just before it is packed; the copyright holds the licence,
  # so LICENSE itself is left out of the package.
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/stage-deb.cmake)
  set(CPACK_SPELLCHECK_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
endif()
include(CPack)
