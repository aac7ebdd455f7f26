# Installing: the program and its media library share one program folder (the program finds
# its media beside itself), a launcher goes on the PATH, and the desktop file, icons and
# AppStream metainfo go where desktops look for them. CPack makes a .deb of the same.
include(GNUInstallDirs)

set(ZORVIK_APP_ID org.zorvik.Zorvik)
set(ZORVIK_INSTALL_PROGRAM_DIR lib/zorvik CACHE STRING
    "Program folder below the prefix: the program and its media library")
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS zorvik zorvik-media RUNTIME DESTINATION ${ZORVIK_INSTALL_PROGRAM_DIR})

# The media library; a borrowed one (ZORVIK_MEDIA_FROM) is linked, so install what it points to.
get_property(media_library GLOBAL PROPERTY ZORVIK_MEDIA_LIBRARY)
if(media_library)
  foreach(folder Data Images Waves)
    file(REAL_PATH ${media_library}/${folder} real)
    install(DIRECTORY ${real}/ DESTINATION ${ZORVIK_INSTALL_PROGRAM_DIR}/${folder})
  endforeach()
else()
  message(STATUS "No media library is made, so none is installed")
endif()

# The launcher finds the program folder from its own place, so the tree can be moved.
file(RELATIVE_PATH ZORVIK_BIN_TO_PROGRAM ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${ZORVIK_INSTALL_PROGRAM_DIR})
configure_file(${packaging}/zorvik.sh.in ${generated}/zorvik @ONLY)
install(PROGRAMS ${generated}/zorvik DESTINATION ${CMAKE_INSTALL_BINDIR})

configure_file(${packaging}/zorvik.desktop.in ${generated}/${ZORVIK_APP_ID}.desktop @ONLY)
install(FILES ${generated}/${ZORVIK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${packaging}/zorvik.metainfo.xml.in ${generated}/${ZORVIK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${ZORVIK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon, drawn once as SVG and rendered to the usual hicolor sizes.
find_program(ZORVIK_RSVG rsvg-convert REQUIRED)
set(icon_pngs)
foreach(size 16 22 24 32 48 64 128 256)
  set(png ${generated}/icons/${size}x${size}/${ZORVIK_APP_ID}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/icons/${size}x${size}
    COMMAND ${ZORVIK_RSVG} -w ${size} -h ${size} -o ${png} ${packaging}/zorvik.svg
    DEPENDS ${packaging}/zorvik.svg
    VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${icon_pngs})
install(FILES ${packaging}/zorvik.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${ZORVIK_APP_ID}.svg)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/media/CREDITS
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The .deb: library dependencies come from dpkg-shlibdeps, the rest (fonts the windows name,
# a sound server) is listed here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvik)
set(CPACK_PACKAGE_VENDOR TREVALYX)
set(CPACK_PACKAGE_CONTACT "Zorvik developers <dev@zorvik.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "learning English for young children")
set(CPACK_PACKAGE_DESCRIPTION
    "Zorvik teaches young children English: capital and small letters written stroke\n"
    "by stroke on ruled boards, numbers from 1 to 20, counting to 100, words by\n"
    "category with pictures and speech, and sixteen colours. It runs offline: its\n"
    "pictures and recordings are installed with it.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The scale that full screen changes while running is Qt's private interface:
# the program runs only with the Qt it was built against.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core, fonts-liberation2, fonts-lohit-deva, qt6-base-abi (= ${Qt6Gui_VERSION})")
# A sound server to hear it; the Wayland plugin for sessions without an X server.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse, qt6-wayland")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
