# Installing: the program finds its media library beside itself, so its program folder holds
# links to the library's folders, which lie with the other architecture-independent data. A
# launcher goes on the PATH, and the desktop file, icons, AppStream metainfo, manual page and
# the package's documents go where desktops and tools look for them. CPack makes a .deb of
# the same.
include(GNUInstallDirs)

set(ZORVIK_APP_ID org.zorvik.Zorvik)
set(ZORVIK_INSTALL_PROGRAM_DIR lib/zorvik CACHE STRING
    "Program folder below the prefix: the program and the links to its media library")
set(ZORVIK_INSTALL_MEDIA_DIR ${CMAKE_INSTALL_DATADIR}/zorvik CACHE STRING
    "Media library folder below the prefix (Data, Images, Waves)")
option(ZORVIK_INSTALL_STRIP "Install stripped programs (cmake --install without --strip too)" ON)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${CMAKE_BINARY_DIR}/packaging)

# The debugging symbols stay in the build folder; a package or an install needs none.
install(CODE "if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)
  set(CMAKE_INSTALL_DO_STRIP ${ZORVIK_INSTALL_STRIP})
endif()")
install(TARGETS zorvik zorvik-media RUNTIME DESTINATION ${ZORVIK_INSTALL_PROGRAM_DIR})
# strip leaves the compilers' notes in .comment, which no one needs either.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  foreach(program zorvik zorvik-media)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ZORVIK_INSTALL_PROGRAM_DIR}/\${program}\")
  endforeach()
endif()")

# The media library; a borrowed one (ZORVIK_MEDIA_FROM) is linked, so install what it points to.
file(RELATIVE_PATH program_to_media ${CMAKE_INSTALL_PREFIX}/${ZORVIK_INSTALL_PROGRAM_DIR}
     ${CMAKE_INSTALL_PREFIX}/${ZORVIK_INSTALL_MEDIA_DIR})
get_property(media_library GLOBAL PROPERTY ZORVIK_MEDIA_LIBRARY)
if(media_library)
  file(MAKE_DIRECTORY ${generated}/links)
  foreach(folder Data Images Waves)
    file(REAL_PATH ${media_library}/${folder} real)
    install(DIRECTORY ${real}/ DESTINATION ${ZORVIK_INSTALL_MEDIA_DIR}/${folder})
    file(CREATE_LINK ${program_to_media}/${folder} ${generated}/links/${folder} SYMBOLIC)
    install(FILES ${generated}/links/${folder} DESTINATION ${ZORVIK_INSTALL_PROGRAM_DIR})
  endforeach()
  # The copy the build filled in with the versions of the packages it used.
  file(REAL_PATH ${media_library}/Data real)
  install(FILES ${real}/Licences/CREDITS DESTINATION ${CMAKE_INSTALL_DOCDIR})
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

# The manual page and the changelog, compressed as the distribution's tools expect.
configure_file(${packaging}/zorvik.1.in ${generated}/zorvik.1 @ONLY)
add_custom_command(
  OUTPUT ${generated}/zorvik.1.gz ${generated}/changelog.gz
  COMMAND gzip -9nc ${generated}/zorvik.1 > ${generated}/zorvik.1.gz
  COMMAND gzip -9nc ${packaging}/changelog > ${generated}/changelog.gz
  DEPENDS ${generated}/zorvik.1 ${packaging}/changelog
  VERBATIM)
add_custom_target(package-docs ALL DEPENDS ${generated}/zorvik.1.gz ${generated}/changelog.gz)
install(FILES ${generated}/zorvik.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging}/copyright ${generated}/changelog.gz ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${packaging}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME zorvik)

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
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-liberation2, fonts-lohit-deva")
# A sound server to hear it; the Wayland plugin for sessions without an X server.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse, qt6-wayland")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
