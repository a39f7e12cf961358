# Install layout and the Debian package. The program folder of the build
# (both deliverables and the shipped defaults side by side) becomes a private
# library folder; bin/ holds a relative link to the program in it, so
# /proc/self/exe still names the program folder. Users cannot write there, so
# the settings go to the XDG fallback of the settings layer.
include(GNUInstallDirs)

set(KR_INSTALL_PROGRAM_DIR lib/kestrune CACHE STRING
    "The program folder, relative to the install prefix")
set(KR_ICON_SIZES 16 22 24 32 48 64 128 256)

install(TARGETS Kestrune RUNTIME DESTINATION ${KR_INSTALL_PROGRAM_DIR})
install(TARGETS KRView LIBRARY DESTINATION ${KR_INSTALL_PROGRAM_DIR})
file(GLOB KR_INSTALL_INI CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*.ini)
install(FILES ${KR_INSTALL_INI} DESTINATION ${KR_INSTALL_PROGRAM_DIR})

file(RELATIVE_PATH KR_PROGRAM_LINK /${CMAKE_INSTALL_BINDIR} /${KR_INSTALL_PROGRAM_DIR}/Kestrune)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-bin)
file(CREATE_LINK ${KR_PROGRAM_LINK} ${CMAKE_BINARY_DIR}/install-bin/Kestrune SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install-bin/Kestrune DESTINATION ${CMAKE_INSTALL_BINDIR})

set(KR_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/data/desktop)
install(FILES ${KR_DESKTOP_DIR}/kestrune.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KR_DESKTOP_DIR}/com.pallwick.kestrune.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KR_DESKTOP_DIR}/kestrune.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The theme's PNG sizes are drawn by the code that draws the window icon.
add_executable(kr_render_icons ${KR_DESKTOP_DIR}/RenderIcons.cpp
               ${PROJECT_SOURCE_DIR}/src/app/CProgramArt.cpp)
target_include_directories(kr_render_icons PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(kr_render_icons PRIVATE kr_options Qt6::Gui)
set_target_properties(kr_render_icons PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(KR_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(KR_ICON_FILES)
foreach(size IN LISTS KR_ICON_SIZES)
    list(APPEND KR_ICON_FILES ${KR_ICON_DIR}/${size}x${size}/apps/kestrune.png)
endforeach()
add_custom_command(OUTPUT ${KR_ICON_FILES}
                   COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                           $<TARGET_FILE:kr_render_icons> ${KR_ICON_DIR} ${KR_ICON_SIZES}
                   DEPENDS kr_render_icons VERBATIM)
add_custom_target(kr_icons ALL DEPENDS ${KR_ICON_FILES})
install(DIRECTORY ${KR_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# cpack -G DEB: run-time libraries from dpkg-shlibdeps, the rest as the
# README lists them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrune)
set(CPACK_PACKAGE_VENDOR Pallwick)
set(CPACK_PACKAGE_CONTACT "Kestrune maintainers <maintainers@users.noreply.c-seed-b590971b.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tabbed file manager with group tabs")
set(CPACK_PACKAGE_DESCRIPTION "Kestrune is a tabbed file manager for the Linux desktop with a \
Japanese user interface. Group tabs hold strips of folder tabs; each folder tab shows a folder \
through a view plug-in, a folder tree beside a file list.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, adwaita-icon-theme, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gvfs, udisks2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-utils")
include(CPack)
