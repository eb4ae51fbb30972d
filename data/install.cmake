# The program as the desktop sees it: the icon in the hicolor theme (the SVG and the PNGs the
# build rendered from it), the desktop entry, the AppStream metainfo and the manual page; and the
# Debian package.
include(GNUInstallDirs)

foreach(size IN LISTS icon_sizes)
    install(FILES ${PROJECT_BINARY_DIR}/icons/${size}x${size}/${app_id}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

install(TARGETS stop-sign RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripped as Debian's own strip does it: the compilers' version notes go with the symbols.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/stop-sign\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()")
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/${app_id}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/${app_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the package's changelog, compressed as man-db and Debian read them; from
# standard input, so that the header holds no name or time and two builds give the same file.
set(man_page_gz ${PROJECT_BINARY_DIR}/stop-sign.1.gz)
set(changelog_gz ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
set(uncompressed data/stop-sign.1 data/debian/changelog)
set(compressed ${man_page_gz} ${changelog_gz})
foreach(source output IN ZIP_LISTS uncompressed compressed)
    add_custom_command(OUTPUT ${output}
        COMMAND gzip -9n < ${PROJECT_SOURCE_DIR}/${source} > ${output}
        DEPENDS ${PROJECT_SOURCE_DIR}/${source}
        COMMENT "Compressing ${source}")
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed})
install(FILES ${man_page_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The licence and the changelog where Debian keeps them.
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME stop-sign)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stop-sign)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Draw a STOP sign of asterisks with the side length you choose")
set(CPACK_PACKAGE_DESCRIPTION
    "Type how many points one side of an octagon is to have and press the button:
the box below shows the octagon's outline drawn with asterisks, with the word
STOP across its middle row.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The first packaging of this version, as data/debian/changelog says.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "STOP Sign developers")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The Qt libraries come from dpkg-shlibdeps, and with libqt6gui6 the X11 platform plugin. The
# Wayland plugin, for a session with no X server, and the two faces the window is drawn in are
# not linked, so they are named here. (qt6-qpa-plugins holds only the VNC plugin.)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland, fonts-liberation, fonts-terminus-otb")
# Qt's own words (its menus' Undo, Copy, Select All) in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
# The same commit packs into the same bytes: every time in the package is the commit's.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/data/package_time.cmake)
set(CPACK_STOP_SIGN_SOURCE_DIR ${PROJECT_SOURCE_DIR})
include(CPack)
