# Where the setup is made and from what, for the build (CMakeLists.txt) and
# its tests: MIRUTENA_SETUP, the setup; MIRUTENA_SETUP_SETTINGS, the
# settings file the script includes; MIRUTENA_MAKENSIS, the command that
# makes it, whose last word is the script (a -D before it overrides a
# setting); and the texts of the program's version record in mirutena.rc.
find_program(MAKENSIS makensis REQUIRED)
set(setup_dir ${CMAKE_CURRENT_LIST_DIR})
set(MIRUTENA_SETUP ${CMAKE_BINARY_DIR}/mirutena-${PROJECT_VERSION}-setup.exe)
set(MIRUTENA_SETUP_SETTINGS ${CMAKE_BINARY_DIR}/packaging/windows/setup_settings.nsh)
set(MIRUTENA_SETUP_ICON ${MIRUTENA_PICTURE_DIR}/symbol4_pig.ico)
set(MIRUTENA_MAKENSIS ${MAKENSIS} -V2 -WX -INPUTCHARSET UTF8
    -DSETTINGS=${MIRUTENA_SETUP_SETTINGS} ${setup_dir}/mirutena.nsi)

file(STRINGS ${setup_dir}/mirutena.rc record_lines ENCODING UTF-8
     REGEX "^ *VALUE \"[A-Za-z]+\", \".*\"")
foreach(line IN LISTS record_lines)
    string(REGEX MATCH "VALUE \"([A-Za-z]+)\", \"(.*)\"" _ "${line}")
    set(record_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()
set(MIRUTENA_SETUP_MAKER "${record_CompanyName}")
set(MIRUTENA_SETUP_COPYRIGHT "${record_LegalCopyright}")
# The comment is the product's name followed by the record's product name,
# which is its version: "ミルテナ" "ver2.2".
string(LENGTH "${record_Comments}" comments_length)
string(LENGTH "${record_ProductName}" version_length)
math(EXPR name_length "${comments_length} - ${version_length}")
if(name_length LESS 1)
    set(name_length 0)
endif()
string(SUBSTRING "${record_Comments}" 0 ${name_length} MIRUTENA_SETUP_PRODUCT)
if(NOT record_ProductName STREQUAL "ver${PROJECT_VERSION}" OR name_length LESS 1
   OR NOT record_Comments STREQUAL "${MIRUTENA_SETUP_PRODUCT}${record_ProductName}")
    message(FATAL_ERROR "${setup_dir}/mirutena.rc: the version record's Comments "
        "\"${record_Comments}\" and ProductName \"${record_ProductName}\" do not name "
        "ver${PROJECT_VERSION}")
endif()

# Four numbers for the setup's own version record.
set(MIRUTENA_SETUP_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
foreach(part PATCH TWEAK)
    if(PROJECT_VERSION_${part} STREQUAL "")
        string(APPEND MIRUTENA_SETUP_VERSION_QUAD .0)
    else()
        string(APPEND MIRUTENA_SETUP_VERSION_QUAD .${PROJECT_VERSION_${part}})
    endif()
endforeach()
