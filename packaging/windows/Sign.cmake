# SPDX-License-Identifier: MIT
# Signs a Windows program or installer in place with osslsigncode (Authenticode, SHA-256):
#   cmake -DFILE=X.exe -DOSSLSIGNCODE=... -DCERTIFICATE=signer.p12 -DPASSWORD_FILE=...
#         [-DTIMESTAMP_URL=...] -P Sign.cmake
# or kesta_sign() from a script that includes this file (packaging/windows/CPackSign*.cmake).
# The password is read from a file, so that it never shows in a command line. Without a
# timestamp a signature stops being valid when the certificate expires; with one, a
# timestamping server vouches that it was made while the certificate was valid.
function(kesta_sign file osslsigncode certificate password_file timestamp_url)
    set(options -pkcs12 ${certificate} -h sha256 -n "Kesta Keyboard Update")
    if(password_file)
        list(APPEND options -readpass ${password_file})
    endif()
    if(timestamp_url)
        list(APPEND options -ts ${timestamp_url})
    endif()
    # To a new file, then over the old one: a failed signing leaves the file as it was.
    execute_process(COMMAND ${osslsigncode} sign ${options} -in ${file} -out ${file}.signed
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        file(REMOVE ${file}.signed)
        message(FATAL_ERROR "Signing ${file} failed:\n${output}")
    endif()
    file(RENAME ${file}.signed ${file})
    message(STATUS "Signed ${file}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    kesta_sign("${FILE}" "${OSSLSIGNCODE}" "${CERTIFICATE}" "${PASSWORD_FILE}" "${TIMESTAMP_URL}")
endif()
