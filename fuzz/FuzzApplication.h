// The Qt application and the windows every fuzz target keeps for the whole process.
#pragma once

#include <new>
#include <utility>

// Creates the one QApplication of the process, on the offscreen platform unless
// QT_QPA_PLATFORM names another. argc and argv must outlive the process's run, as
// libFuzzer's do.
void StartFuzzApplication(int& argc, char** argv);

// The one T of the process, made from the arguments of the first call and never
// destroyed: libFuzzer ends the process with exit(), and by the time static objects
// would be destroyed Qt's own statics are gone, so destroying a window then would
// crash in Qt.
template <typename T, typename... Args> T& ProcessLifetime(Args&&... args) {
    alignas(T) static unsigned char storage[sizeof(T)];
    static T* const object = ::new (storage) T(std::forward<Args>(args)...);
    return *object;
}
