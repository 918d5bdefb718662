# SPDX-License-Identifier: MIT
# Run by `cpack` once the packages are made: signs the installer (Signing.cmake). The zip
# holds signed programs already (CPackSignPrograms.cmake).
if(NOT CPACK_KESTA_SIGNING_CERTIFICATE)
    return()
endif()
include(${CPACK_KESTA_SIGN_SCRIPT})
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.exe$")
        kesta_sign(${package} "${CPACK_KESTA_OSSLSIGNCODE}" "${CPACK_KESTA_SIGNING_CERTIFICATE}"
                   "${CPACK_KESTA_SIGNING_PASSWORD_FILE}" "${CPACK_KESTA_SIGNING_TIMESTAMP_URL}")
    endif()
endforeach()
