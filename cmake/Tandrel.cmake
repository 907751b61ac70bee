# Build helpers shared by the source and test folders.

function(tandrel_find_dependencies)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets DBus Svg SerialPort Network Test)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(GSF REQUIRED IMPORTED_TARGET GLOBAL libgsf-1)
  pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET GLOBAL sqlite3)
  pkg_check_modules(ODBC REQUIRED IMPORTED_TARGET GLOBAL odbc odbcinst)
  pkg_check_modules(PNG REQUIRED IMPORTED_TARGET GLOBAL libpng)
  pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET GLOBAL libjpeg)
  pkg_check_modules(OPENJPEG REQUIRED IMPORTED_TARGET GLOBAL libopenjp2)
  pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET GLOBAL libtiff-4)
  pkg_check_modules(ICU REQUIRED IMPORTED_TARGET GLOBAL icu-uc)
  pkg_check_modules(WMF REQUIRED IMPORTED_TARGET GLOBAL libwmf)
  tandrel_import_library(zint::zint zint zint.h)
  tandrel_import_library(cups::cups cups cups/cups.h)
  tandrel_import_library(emf2svg::emf2svg emf2svg emf2svg.h)
endfunction()

# An imported target for a library that ships no pkg-config file.
function(tandrel_import_library target lib header)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
  find_path(${lib}_INCLUDE_DIR ${header} REQUIRED)
  add_library(${target} UNKNOWN IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${${lib}_LIBRARY}
                        INTERFACE_INCLUDE_DIRECTORIES ${${lib}_INCLUDE_DIR})
endfunction()

# Collects the .cpp files below the given folders (relative to the current source folder).
# Files in a "ui" sub-folder belong to the user-interface half and are left out unless UI is given.
function(tandrel_collect out)
  cmake_parse_arguments(ARG "UI" "" "DIRS" ${ARGN})
  set(found)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    foreach(f IN LISTS files)
      string(FIND "${f}" "/ui/" ui_pos)
      if((ARG_UI AND NOT ui_pos EQUAL -1) OR (NOT ARG_UI AND ui_pos EQUAL -1))
        list(APPEND found ${f})
      endif()
    endforeach()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A static library from the given sources; an interface library while a folder has none yet. LINKS
# reach the library's users with their headers, PRIVATE_LINKS only its own sources. ON_DEMAND names
# outside libraries whose headers the sources use but which they open when first needed
# (platform/OnDemandLibrary.h): the program does not link them.
function(tandrel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PRIVATE_LINKS;ON_DEMAND" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
    foreach(library IN LISTS ARG_ON_DEMAND)
      target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
      target_compile_options(${name} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_COMPILE_OPTIONS>)
    endforeach()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
endfunction()
