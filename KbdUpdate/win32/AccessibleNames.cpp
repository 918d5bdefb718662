// SPDX-License-Identifier: MIT
#include "win32/AccessibleNames.h"

#include "device/windows/WideText.h"
#include "win32/NamedAccessible.h"

#include <commctrl.h>
#include <map>
#include <memory>
#include <string>

namespace {

// Where a control's name comes from: the label that names it, or else a fixed name.
struct NameSource {
    HWND label = nullptr;
    std::wstring name;
};

// The control's client object with its name replaced, as the answer to WM_GETOBJECT;
// 0 when it cannot be made, which leaves the answer to the system.
LRESULT NamedClientObject(HWND control, const NameSource& source, WPARAM wParam) {
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&standard))))
        return 0;
    IAccessible* named = source.label ? LabelledAccessible(standard, control, source.label)
                                      : NamedAccessible(standard, control, source.name);
    standard->Release();
    if (!named)
        return 0;
    const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, named);
    named->Release();
    // A negative result is an error code, not a reference to the object.
    return result > 0 ? result : 0;
}

LRESULT CALLBACK AnswerWithName(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                UINT_PTR subclass, DWORD_PTR data) {
    auto* source = reinterpret_cast<NameSource*>(data);
    // The object id comes as a 32-bit value, sign-extended or not depending on the
    // sender.
    if (message == WM_GETOBJECT && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
        if (const LRESULT object = NamedClientObject(control, *source, wParam))
            return object;
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(control, AnswerWithName, subclass);
        delete source;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

} // namespace

void NameControlsForScreenReaders(HWND dialog, const DialogTemplate& dialogTemplate) {
    // A control's own accessible name wins over the label that names it.
    std::map<HWND, NameSource> names;
    HWND control = GetWindow(dialog, GW_CHILD);
    for (const ControlTemplate& source : dialogTemplate.controls) {
        if (!control)
            break;
        if (source.buddy) {
            if (HWND labelled = GetDlgItem(dialog, source.buddy))
                names.try_emplace(labelled, NameSource{control, {}});
        }
        if (source.accessibleName)
            names.insert_or_assign(control,
                                   NameSource{nullptr, WideFromUtf8(source.accessibleName)});
        control = GetWindow(control, GW_HWNDNEXT);
    }
    for (auto& [named, source] : names) {
        auto owned = std::make_unique<NameSource>(std::move(source));
        // Without the subclass (the system is out of memory) the control keeps the
        // system's name.
        if (SetWindowSubclass(named, AnswerWithName, 0, reinterpret_cast<DWORD_PTR>(owned.get())))
            owned.release();
    }
}
