# Installing the program (cmake --install, GNU folders): the executable, its desktop
# launcher, the AppStream metadata and the icon in the hicolor theme; and the Debian
# package CPack makes of the same tree (cpack -G DEB in the build folder).
set(PT_APP_ID example.pelvano.PelvanoText)
set(pt_dist ${PROJECT_SOURCE_DIR}/dist)

install(TARGETS pelvano-text RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${pt_dist}/${PT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${pt_dist}/${PT_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/${PT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${PT_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the program's picture as drawn, and rendered at the sizes desktops ask for
# (the small ones from the window icon, drawn for them).
set(pt_icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/resources/images/program.svg
        DESTINATION ${pt_icon_dir}/scalable/apps RENAME pelvano-text.svg)
set(pt_icon_pngs)
foreach(size 16 22 24 32 48 64 128 256)
  if(size LESS 32)
    set(svg ${PROJECT_SOURCE_DIR}/resources/icons/app.svg)
  else()
    set(svg ${PROJECT_SOURCE_DIR}/resources/images/program.svg)
  endif()
  set(png ${CMAKE_BINARY_DIR}/dist/icons/${size}x${size}/pelvano-text.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist/icons/${size}x${size}
    COMMAND svgtopng ${svg} ${size} ${png}
    DEPENDS svgtopng ${svg}
    COMMENT "Rendering the ${size}x${size} icon")
  list(APPEND pt_icon_pngs ${png})
  install(FILES ${png} DESTINATION ${pt_icon_dir}/${size}x${size}/apps)
endforeach()
add_custom_target(pt_icons ALL DEPENDS ${pt_icon_pngs})

# The Debian package: the Qt runtime (platform, image and icon plugins included), Qt's
# Czech translations and the Liberation fonts the documents' fonts resolve to.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelvano-text)
set(CPACK_PACKAGE_VENDOR "Pelvano Software")
set(CPACK_PACKAGE_CONTACT "Pelvano Software <podpora@pelvano.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.pelvano.example/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor dokumentů RTF a textových souborů")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Pelvano Text upravuje několik dokumentů RTF a textových souborů najednou,\nkaždý ve vlastním okně, s českým uživatelským rozhraním.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(pt_qt "(>= ${Qt6_VERSION})")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libstdc++6 (>= 11), libgcc-s1, libqt6core6 ${pt_qt}, libqt6gui6 ${pt_qt}, libqt6widgets6 ${pt_qt}, libqt6printsupport6 ${pt_qt}, libqt6network6 ${pt_qt}, libqt6svg6 ${pt_qt}, qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation, libhunspell-1.7-0")
# Spell checking needs the Czech dictionary (and the English one for English paragraphs);
# without them the program runs with the checking off.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hunspell-cs, hunspell-en-us")
include(CPack)
