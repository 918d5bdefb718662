#include "StringTable.h"

#include "resource.h"

std::string LoadResourceString(int id) {
    switch (id) {
    case IDS_ABOUTBOX:
        return "&About KestaKeyboardUpdate...";
    default:
        return {};
    }
}
