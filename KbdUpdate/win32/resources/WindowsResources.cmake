# SPDX-License-Identifier: MIT
# The resources of KestaKeyboardUpdate.exe (KestaKeyboardUpdate.rc): the icon IDR_MAINFRAME
# made from the Linux window's PNGs, the version information and the manifest. Included
# by KbdUpdate/win32/CMakeLists.txt after the target.
set(KESTA_RESOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(KESTA_RESOURCE_BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/resources)

# The icon's id is defined once, in the C++ header that the program's code uses.
set(resource_header ${PROJECT_SOURCE_DIR}/KbdUpdate/res/resource.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${resource_header})
file(STRINGS ${resource_header} icon_id_line REGEX "IDR_MAINFRAME = [0-9]+;")
if(NOT icon_id_line MATCHES "IDR_MAINFRAME = ([0-9]+)")
    message(FATAL_ERROR "No IDR_MAINFRAME id found in ${resource_header}")
endif()
set(KESTA_IDR_MAINFRAME ${CMAKE_MATCH_1})

# Windows versions have four numbers; the project's has two.
foreach(part MAJOR MINOR PATCH TWEAK)
    if(PROJECT_VERSION_${part} MATCHES "^[0-9]+$")
        set(KESTA_VERSION_${part} ${PROJECT_VERSION_${part}})
    else()
        set(KESTA_VERSION_${part} 0)
    endif()
endforeach()

configure_file(${KESTA_RESOURCE_DIR}/ResourceConfig.h.in
               ${KESTA_RESOURCE_BINARY_DIR}/ResourceConfig.h @ONLY)
configure_file(${KESTA_RESOURCE_DIR}/KestaKeyboardUpdate.exe.manifest.in
               ${KESTA_RESOURCE_BINARY_DIR}/KestaKeyboardUpdate.exe.manifest @ONLY)

# Every size of the Linux icon (res/ lists them) in one .ico, each PNG as it is:
# Windows reads PNG icons since Vista.
get_target_property(icon_pngs kesta_res KESTA_ICON_PNGS)
list(TRANSFORM icon_pngs PREPEND --raw= OUTPUT_VARIABLE icon_arguments)
find_program(KESTA_ICOTOOL icotool REQUIRED DOC "icoutils' icotool, which makes the .ico")
# The installer shows the same icon (packaging/windows).
set(KESTA_WINDOWS_ICON ${KESTA_RESOURCE_BINARY_DIR}/KestaKeyboardUpdate.ico
    CACHE INTERNAL "The window's icon file")
add_custom_command(OUTPUT ${KESTA_WINDOWS_ICON}
                   COMMAND ${KESTA_ICOTOOL} --create --output=${KESTA_WINDOWS_ICON} ${icon_arguments}
                   DEPENDS ${icon_pngs} VERBATIM)

# The named mutex that the program holds while it runs, by which the installer
# (packaging/windows) knows that it cannot replace the program yet. Per session, as the
# installer is per user.
set(KESTA_RUNNING_MUTEX KestaKeyboardUpdate-running
    CACHE INTERNAL "The mutex that KestaKeyboardUpdate.exe holds while it runs")
target_compile_definitions(kesta_win32_ui PRIVATE
                           "KESTA_RUNNING_MUTEX=L\"${KESTA_RUNNING_MUTEX}\"")

set(rc_file ${KESTA_RESOURCE_DIR}/KestaKeyboardUpdate.rc)
target_sources(KestaKeyboardUpdate PRIVATE ${rc_file})
# windres finds the icon and the manifest on the include path; Ninja does not learn from
# it what the .rc reads, so the files are named here.
set_source_files_properties(${rc_file} PROPERTIES
    INCLUDE_DIRECTORIES ${KESTA_RESOURCE_BINARY_DIR}
    OBJECT_DEPENDS "${KESTA_WINDOWS_ICON};${KESTA_RESOURCE_BINARY_DIR}/KestaKeyboardUpdate.exe.manifest;${KESTA_RESOURCE_BINARY_DIR}/ResourceConfig.h")
