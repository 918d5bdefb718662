# SPDX-License-Identifier: MIT
# The core's unit tests: plain C++ against the keyboard model, built for Linux
# here and for Windows by tests/windows.
set(KESTA_CORE_UNIT_TEST_SOURCES)
foreach(source
        CapacityConversionTest.cpp
        ChangeAddressTest.cpp
        ChangeBatteryTest.cpp
        ChangeFirmwareTest.cpp
        ChangeRun.cpp
        ChangeRun.h
        ChangeStartTest.cpp
        DeviceInfoTest.cpp
        FlashImageTest.cpp
        ModelKeyboardTest.cpp
        OperationsTest.h
        PagePaceTest.cpp
        WriteModeTest.cpp)
    list(APPEND KESTA_CORE_UNIT_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${source})
endforeach()
