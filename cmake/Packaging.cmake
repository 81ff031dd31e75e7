# The Debian package: "cpack -G DEB" in a build tree once it is built
# (scripts/package.sh from a clean tree). What goes in is what
# "cmake --install" installs; this adds the files only a package carries.
set(linux ${PROJECT_SOURCE_DIR}/data/linux)
set(package_files ${PROJECT_BINARY_DIR}/package-files)
configure_file(${linux}/pactora.metainfo.xml.in ${package_files}/example.orvisk.Pactora.metainfo.xml @ONLY)
configure_file(${linux}/debian/changelog.in ${package_files}/changelog @ONLY)
add_custom_command(OUTPUT ${package_files}/changelog.gz
  COMMAND gzip -9nkf ${package_files}/changelog
  DEPENDS ${package_files}/changelog)
add_custom_target(pactora_package_files ALL DEPENDS ${package_files}/changelog.gz)

install(FILES ${package_files}/example.orvisk.Pactora.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${linux}/debian/copyright ${package_files}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pactora)
install(FILES ${linux}/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME pactora)

# Installing and packaging take the build as it stands: the scripts build
# first, and the package must not wait for every test and benchmark.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pactora)
set(CPACK_PACKAGE_VENDOR Orvisk)
set(CPACK_PACKAGE_CONTACT "Orvisk <support@orvisk.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.orvisk.example/pactora/)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "desktop register of contracts with review reminders
Pactora keeps contracts with their dates, a status derived from the
termination date and the review reminder, administrators, parties, linked
files and e-mail templates. Several users share one register file, or a
PostgreSQL database, with access control per register.
.
pactora-cli works on the same registers from scripts and sends the
reminders on a timer.")
# The libraries the programs link come from dpkg-shlibdeps; Qt's plugins are
# loaded at run time, so their packages are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6sql6-sqlite)
# Qt's own texts for the standard dialogs, in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql, fonts-dejavu-core, qt6-translations-l10n")
include(CPack)
