# SPDX-License-Identifier: MIT
# Run by `cpack` once the files of a package are staged (and stripped): signs the
# programs in it (Signing.cmake).
if(NOT CPACK_KESTA_SIGNING_CERTIFICATE)
    return()
endif()
include(${CPACK_KESTA_SIGN_SCRIPT})
file(GLOB_RECURSE programs ${CPACK_TEMPORARY_DIRECTORY}/*.exe)
foreach(program IN LISTS programs)
    kesta_sign(${program} "${CPACK_KESTA_OSSLSIGNCODE}" "${CPACK_KESTA_SIGNING_CERTIFICATE}"
               "${CPACK_KESTA_SIGNING_PASSWORD_FILE}" "${CPACK_KESTA_SIGNING_TIMESTAMP_URL}")
endforeach()
