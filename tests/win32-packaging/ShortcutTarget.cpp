// SPDX-License-Identifier: MIT
// Prints the path that a shell shortcut (.lnk) starts, as the Start menu reads it:
//   shortcut-target.exe SHORTCUT.lnk
// Exits with 1 if the shortcut cannot be read.
#include <windows.h>

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include <cstdio>
#include <cwchar>

namespace {

// COM for the lifetime of the program's work, released on every way out.
class ComApartment {
public:
    // S_FALSE, given when COM is already initialized on this thread, is a success too and also
    // needs its CoUninitialize.
    ComApartment() : m_hr(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(m_hr))
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    HRESULT Result() const { return m_hr; }

private:
    HRESULT m_hr;
};

// Owns one reference to a COM object and releases it at the end of the scope. Out() takes a
// reference that the called function has already counted; use it only while the pointer is empty,
// since an older one would not be released. A copy would release the same reference twice, hence
// none is allowed.
template <typename Interface> class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() {
        if (m_p)
            m_p->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    Interface* operator->() const { return m_p; }
    Interface** Out() { return &m_p; }

private:
    Interface* m_p = nullptr;
};

int Fail(const char* step, HRESULT hr) {
    std::fprintf(stderr, "shortcut-target: %s failed (0x%08lx)\n", step,
                 static_cast<unsigned long>(hr));
    return 1;
}

} // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: shortcut-target SHORTCUT.lnk\n");
        return 2;
    }
    // Declared before the pointers: destruction runs in reverse, so both interfaces are released
    // before COM is shut down.
    ComApartment com;
    if (FAILED(com.Result()))
        return Fail("CoInitializeEx", com.Result());
    ComPtr<IShellLinkW> link;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(link.Out()));
    if (FAILED(hr))
        return Fail("CoCreateInstance(ShellLink)", hr);
    ComPtr<IPersistFile> file;
    // A second interface of the same object, so what Load reads through it is what link->GetPath
    // returns.
    hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Out()));
    if (FAILED(hr))
        return Fail("QueryInterface(IPersistFile)", hr);
    hr = file->Load(argv[1], STGM_READ);
    if (FAILED(hr))
        return Fail("loading the shortcut", hr);
    wchar_t target[MAX_PATH] = {};
    // The raw path keeps environment variables such as %ProgramFiles% unexpanded.
    hr = link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
    // Compared with S_OK, not tested with FAILED: S_FALSE is a success code but means that the
    // shortcut has no path, and would print an empty line.
    if (hr != S_OK)
        return Fail("GetPath", hr);
    std::wprintf(L"%ls\n", target);
    return 0;
}
