# SPDX-License-Identifier: MIT
# Optional Authenticode signing of what a distributor hands out, off unless a certificate
# is given:
#   -DKESTA_SIGNING_CERTIFICATE=signer.pfx -DKESTA_SIGNING_PASSWORD=...
#   [-DKESTA_SIGNING_TIMESTAMP_URL=http://timestamp.example/]
# Signed then: KestaKeyboardUpdate.exe in both packages and the installer itself (by
# `cpack`, CPackSignPrograms.cmake and CPackSignInstaller.cmake), and a stripped copy of
# kesta-keyboard.exe in <build>/signed/ (by the build). Each is signed last, after
# stripping, which would break a signature.
set(KESTA_SIGNING_CERTIFICATE "" CACHE FILEPATH
    "PKCS#12 file (.pfx or .p12) to sign the Windows programs and installer with; empty: no signing")
set(KESTA_SIGNING_PASSWORD "" CACHE STRING "The password of KESTA_SIGNING_CERTIFICATE")
set(KESTA_SIGNING_TIMESTAMP_URL "" CACHE STRING
    "RFC 3161 timestamping server for the signatures; empty: none")
find_program(KESTA_OSSLSIGNCODE osslsigncode DOC "osslsigncode, which signs Windows programs")

# The scripts always run, and do nothing without a certificate: tests/win32-packaging
# hands `cpack` a throwaway one with -D.
set(CPACK_KESTA_OSSLSIGNCODE ${KESTA_OSSLSIGNCODE})
set(CPACK_KESTA_SIGN_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/Sign.cmake)
set(CPACK_KESTA_SIGNING_CERTIFICATE ${KESTA_SIGNING_CERTIFICATE})
set(CPACK_KESTA_SIGNING_TIMESTAMP_URL ${KESTA_SIGNING_TIMESTAMP_URL})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/CPackSignPrograms.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/CPackSignInstaller.cmake)

if(NOT KESTA_SIGNING_CERTIFICATE)
    return()
endif()
if(NOT KESTA_OSSLSIGNCODE)
    message(FATAL_ERROR "KESTA_SIGNING_CERTIFICATE is set, but osslsigncode is not installed")
endif()

# The password in a file that only its owner reads, for osslsigncode's -readpass.
set(signing_dir ${CMAKE_BINARY_DIR}/signing)
file(MAKE_DIRECTORY ${signing_dir})
file(CHMOD ${signing_dir} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(CPACK_KESTA_SIGNING_PASSWORD_FILE ${signing_dir}/password)
file(WRITE ${CPACK_KESTA_SIGNING_PASSWORD_FILE} "${KESTA_SIGNING_PASSWORD}")
file(CHMOD ${CPACK_KESTA_SIGNING_PASSWORD_FILE} PERMISSIONS OWNER_READ OWNER_WRITE)

set(signed_cli ${CMAKE_BINARY_DIR}/signed/kesta-keyboard.exe)
add_custom_command(OUTPUT ${signed_cli}
                   COMMAND ${CMAKE_STRIP} -o ${signed_cli} $<TARGET_FILE:kesta-keyboard>
                   COMMAND ${CMAKE_COMMAND} -DFILE=${signed_cli}
                           -DOSSLSIGNCODE=${KESTA_OSSLSIGNCODE}
                           -DCERTIFICATE=${KESTA_SIGNING_CERTIFICATE}
                           -DPASSWORD_FILE=${CPACK_KESTA_SIGNING_PASSWORD_FILE}
                           -DTIMESTAMP_URL=${KESTA_SIGNING_TIMESTAMP_URL}
                           -P ${CPACK_KESTA_SIGN_SCRIPT}
                   DEPENDS kesta-keyboard ${CPACK_KESTA_SIGN_SCRIPT} ${KESTA_SIGNING_CERTIFICATE}
                   VERBATIM)
add_custom_target(signed-kesta-keyboard ALL DEPENDS ${signed_cli})
