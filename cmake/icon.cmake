# The program's own icon, drawn at build time from packaging/planets.svg, the picture that is
# installed as its desktop icon, at the sizes that task bars and window switchers show: on X11 as
# pixels compiled into the program (PLANETS_WINDOW_ICON_SOURCE, for _NET_WM_ICON), on Windows as
# the icon resource of planets.exe (PLANETS_WINDOW_ICON_RC). Without the tools it takes, the
# program is built all the same, and its window shows the window manager's own icon.
find_program(RSVG_CONVERT rsvg-convert) # Debian: librsvg2-bin
if(WIN32)
  find_program(ICOTOOL icotool) # Debian: icoutils
  set(packer_found ${ICOTOOL})
else()
  find_package(PNG) # for icon_source, a host tool: X11 builds are native
  set(packer_found ${PNG_FOUND})
endif()
set(icon_dir ${PROJECT_BINARY_DIR}/icon)
if(NOT RSVG_CONVERT OR NOT packer_found)
  message(WARNING "planets is built without its window icon: it needs rsvg-convert "
                  "(Debian: librsvg2-bin), and icotool (icoutils) for Windows, libpng elsewhere")
  if(NOT WIN32)
    set(PLANETS_WINDOW_ICON_SOURCE ${icon_dir}/window_icon.cpp)
    file(WRITE ${PLANETS_WINDOW_ICON_SOURCE}
         "#include \"platform/x11/window_icon.h\"\n"
         "windowIconPixels windowIcon() {\n    return {nullptr, 0};\n}\n")
  endif()
  return()
endif()
set(icon_svg ${PROJECT_SOURCE_DIR}/packaging/planets.svg)

# One PNG of the icon for each size, square.
function(planets_icon_pictures out)
  set(pictures "")
  foreach(size IN LISTS ARGN)
    set(picture ${icon_dir}/planets-${size}.png)
    add_custom_command(OUTPUT ${picture}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
                       COMMAND ${RSVG_CONVERT} --width ${size} --height ${size}
                               --output ${picture} ${icon_svg}
                       DEPENDS ${icon_svg} VERBATIM)
    list(APPEND pictures ${picture})
  endforeach()
  set(${out} ${pictures} PARENT_SCOPE)
endfunction()

if(WIN32)
  # Explorer shows an .exe's first icon group; freeglut gives its windows, and so the task bar,
  # the icon named GLUT_ICON (planets.rc). 256 is Explorer's largest view, kept as PNG inside
  # the .ico as Windows Vista and later read it.
  enable_language(RC) # mingw-w64's windres, or Visual Studio's rc
  planets_icon_pictures(small_pictures 16 32 48 64)
  planets_icon_pictures(large_picture 256)
  set(PLANETS_WINDOW_ICON ${icon_dir}/planets.ico)
  add_custom_command(OUTPUT ${PLANETS_WINDOW_ICON}
                     COMMAND ${ICOTOOL} --create --output=${PLANETS_WINDOW_ICON}
                             ${small_pictures} --raw=${large_picture}
                     DEPENDS ${small_pictures} ${large_picture} VERBATIM)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/planets.rc.in ${icon_dir}/planets.rc @ONLY)
  set_source_files_properties(${icon_dir}/planets.rc PROPERTIES
                              OBJECT_DEPENDS ${PLANETS_WINDOW_ICON})
  set(PLANETS_WINDOW_ICON_RC ${icon_dir}/planets.rc)
else()
  add_executable(icon_source ${PROJECT_SOURCE_DIR}/packaging/icon_source.cpp)
  target_link_libraries(icon_source PRIVATE PNG::PNG planets_build_options)
  planets_icon_pictures(pictures 16 32 48 64)
  set(PLANETS_WINDOW_ICON_SOURCE ${icon_dir}/window_icon.cpp)
  add_custom_command(OUTPUT ${PLANETS_WINDOW_ICON_SOURCE}
                     COMMAND icon_source ${PLANETS_WINDOW_ICON_SOURCE} ${pictures}
                     DEPENDS icon_source ${pictures} VERBATIM)
endif()
