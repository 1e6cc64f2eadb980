# What "cmake --install" puts in place, as a desktop program of the system does: the two
# programs, the menu entry, the icon at the usual sizes, the AppStream metainfo and the
# manual pages; and the Debian package that "make package" builds from them.
include(GNUInstallDirs)

set(VINX_APP_ID org.vinx.Vinx)
set(resourceDir ${PROJECT_SOURCE_DIR}/resources)

install(TARGETS vinx vinx-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${resourceDir}/desktop/${VINX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon sizes are those that "make pictures" paints (picture_generator.cpp).
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${resourceDir}/icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${VINX_APP_ID}.png)
endforeach()

# The metainfo and the manual pages name the project's version.
set(installDir ${CMAKE_BINARY_DIR}/install)
set(metainfo ${installDir}/${VINX_APP_ID}.metainfo.xml)
configure_file(${resourceDir}/desktop/${VINX_APP_ID}.metainfo.xml ${metainfo} @ONLY)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the changelog are installed compressed, as Debian's policy asks
# (gzip -n: no name or time in the file, so that a rebuild gives the same bytes).
set(compressed)
function(vinx_compress source target)
  add_custom_command(OUTPUT ${target}
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${source} ${target}
    DEPENDS ${source}
    COMMENT "Compressing ${target}"
    VERBATIM)
  set(compressed ${compressed} ${target} PARENT_SCOPE)
endfunction()
foreach(page vinx vinx-batch)
  configure_file(${resourceDir}/man/${page}.1 ${installDir}/${page}.1 @ONLY)
  vinx_compress(${installDir}/${page}.1 ${installDir}/${page}.1.gz)
  install(FILES ${installDir}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
vinx_compress(${resourceDir}/debian/changelog ${installDir}/changelog.gz)
add_custom_target(vinx_compressed_documents ALL DEPENDS ${compressed})
install(FILES ${installDir}/changelog.gz ${resourceDir}/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vinx)

# A Debian package of the programs, its dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vinx)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "solver of combinatorial games: Sprouts, Cram, Dots-and-Boxes")
set(CPACK_PACKAGE_DESCRIPTION "Vinx proves the value of a position of Sprouts, Cram or\n\
Dots-and-Boxes by exhaustive game-tree search backed by large position\n\
databases, in a window that shows and steers the search, or headless with\n\
vinx-batch for servers and scripts.")
set(VINX_MAINTAINER "Vinx developers <vinx@example.org>" CACHE STRING "The maintainer named by the Debian package")
set(CPACK_PACKAGE_CONTACT ${VINX_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs a platform plugin of Qt, which no library links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_STRIP_FILES ON)
include(CPack)
