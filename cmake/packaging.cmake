# Installing and packaging, as for any command-line tool:
#
#   cmake --install <build> [--prefix <dir>]   bin/multitape,
#                                              share/man/man1/multitape.1,
#                                              the editor files of editors/
#                                              (share/vim, share/bash-
#                                              completion, share/multitape)
#   cd <build> && cpack                        the packages: a .deb and a
#                                              .tar.gz on Linux, a .zip of
#                                              the Windows build
include(GNUInstallDirs)

install(TARGETS multitape RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/doc/multitape.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Vim's syntax, filetype detection and compiler plugin for rules files,
# where Debian's vim reads system-wide addons (share/vim/vimfiles is on its
# runtimepath); the bash completion where bash-completion loads it on
# demand.
foreach(kind syntax ftdetect compiler)
  install(FILES ${PROJECT_SOURCE_DIR}/editors/vim/${kind}/multitape.vim
          DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles/${kind})
endforeach()
if(NOT WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/editors/bash-completion/multitape
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endif()
# The language server's editor files, to be loaded or packaged by the
# user: the Neovim file (dofile from init.lua) and the VS Code extension's
# sources (make vsix, or vsce in that directory, makes its package).
install(FILES ${PROJECT_SOURCE_DIR}/editors/neovim/multitape.lua
        DESTINATION ${CMAKE_INSTALL_DATADIR}/multitape/neovim)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/editors/vscode/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/multitape/vscode
        PATTERN node_modules EXCLUDE)

set(CPACK_PACKAGE_NAME multitape)
set(CPACK_PACKAGE_VENDOR "multitape")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Console simulator for multi-tape Turing machines")
set(CPACK_PACKAGE_DESCRIPTION
    "multitape runs multi-tape Turing machines described in plain text files: it lists the rules, then shows every step with the state, the rule and each tape with its head.")
set(CPACK_PACKAGE_CONTACT "multitape developers")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
elseif(APPLE)
  set(CPACK_GENERATOR TGZ)
else()
  set(CPACK_GENERATOR DEB TGZ)
endif()

# The .deb: multitape_<version>_<arch>.deb, its dependencies (the C and C++
# runtime libraries) found by dpkg-shlibdeps.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
