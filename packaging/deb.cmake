# The Debian package, for a venue's computer set up with the system's package
# tool: `cmake --build <build> --target package` (or `cpack -G DEB` in the
# build folder) writes pultavo_<version>_<architecture>.deb there.
#
# The package installs the component "deb", which a plain `cmake --install`
# leaves out (EXCLUDE_FROM_ALL): the folder installation of the run command
# keeps its own layout. Under /usr: the program in bin, its help in
# share/pultavo, the desktop entry, the icons, the AppStream metadata, the
# manual page and the copyright. A venue's data lies in the user's ~/Pultavo,
# never under /usr (core/paths.h).

set(PULTAVO_MAINTAINER "Pultavo <pultavo@example.org>" CACHE STRING "Maintainer of the Debian package")
# The date of this version, for the changelog, the manual page and the metadata.
set(PULTAVO_RELEASE_DATE 2027-01-04)
set(PULTAVO_RELEASE_DATE_RFC2822 "Mon, 04 Jan 2027 00:00:00 +0000")

set(generated ${CMAKE_BINARY_DIR}/packaging)
set(icon_sizes 16 22 24 32 48 64 128)
add_executable(pultavo_iconsizes packaging/iconsizes.cpp)
target_link_libraries(pultavo_iconsizes PRIVATE Qt6::Gui)
set(icon_files)
foreach(size ${icon_sizes})
  list(APPEND icon_files ${generated}/icons/${size}x${size}/apps/pultavo.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND pultavo_iconsizes ${CMAKE_CURRENT_SOURCE_DIR}/config/pultavo.png ${generated}/icons ${icon_sizes}
  DEPENDS pultavo_iconsizes config/pultavo.png)

configure_file(packaging/hu.pultavo.pultavo.metainfo.xml ${generated}/hu.pultavo.pultavo.metainfo.xml @ONLY)
# Debian wants the manual page and the changelog compressed, without a
# time stamp in the gzip header (-n), so that the same sources make the same package.
foreach(doc pultavo.1 changelog)
  configure_file(packaging/${doc} ${generated}/${doc} @ONLY)
  add_custom_command(OUTPUT ${generated}/${doc}.gz
    COMMAND gzip -9nkf ${generated}/${doc}
    DEPENDS ${generated}/${doc})
endforeach()
add_custom_target(pultavo_package_files ALL DEPENDS ${icon_files} ${generated}/pultavo.1.gz ${generated}/changelog.gz)

set(files_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(dirs_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS pultavo RUNTIME DESTINATION bin COMPONENT deb EXCLUDE_FROM_ALL)
install(DIRECTORY Help DESTINATION share/pultavo COMPONENT deb EXCLUDE_FROM_ALL
  FILE_PERMISSIONS ${files_mode} DIRECTORY_PERMISSIONS ${dirs_mode})
install(FILES packaging/pultavo.desktop DESTINATION share/applications COMPONENT deb EXCLUDE_FROM_ALL
  PERMISSIONS ${files_mode})
install(FILES packaging/pultavo-szamla.xml DESTINATION share/mime/packages COMPONENT deb EXCLUDE_FROM_ALL
  PERMISSIONS ${files_mode})
foreach(size ${icon_sizes})
  install(FILES ${generated}/icons/${size}x${size}/apps/pultavo.png DESTINATION share/icons/hicolor/${size}x${size}/apps
    COMPONENT deb EXCLUDE_FROM_ALL PERMISSIONS ${files_mode})
endforeach()
install(FILES config/pultavo.png DESTINATION share/icons/hicolor/256x256/apps COMPONENT deb EXCLUDE_FROM_ALL
  PERMISSIONS ${files_mode})
install(FILES config/pultavo.svg DESTINATION share/icons/hicolor/scalable/apps COMPONENT deb EXCLUDE_FROM_ALL
  PERMISSIONS ${files_mode})
install(FILES ${generated}/hu.pultavo.pultavo.metainfo.xml DESTINATION share/metainfo COMPONENT deb EXCLUDE_FROM_ALL
  PERMISSIONS ${files_mode})
install(FILES ${generated}/pultavo.1.gz DESTINATION share/man/man1 COMPONENT deb EXCLUDE_FROM_ALL
  PERMISSIONS ${files_mode})
install(FILES packaging/copyright ${generated}/changelog.gz DESTINATION share/doc/pultavo COMPONENT deb
  EXCLUDE_FROM_ALL PERMISSIONS ${files_mode})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pultavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${PULTAVO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stocktaking of a bar, buffet or small restaurant")
set(CPACK_PACKAGE_DESCRIPTION "Pultavo keeps the stock sheet of a bar, buffet or small restaurant, with a
Hungarian user interface: a worker logs in, records deliveries, counts the
remainders at the end of the shift and closes the day, which archives the
sheet and rolls the stock forward. It also keeps a small cash book, the
intake log and the closings of every year, and prints lists of them.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the program links come from the binary (dpkg-shlibdeps).
# Qt loads its platform plugins (the display) at run time, which no
# binary names; the Hungarian texts of Qt's dialogs, the fixed-pitch face of
# the printed numbers and the chain's database driver are welcome but not needed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core, libqt6sql6-psql")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Pultavo;deb;/")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
