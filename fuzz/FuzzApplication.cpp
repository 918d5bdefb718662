#include "FuzzApplication.h"

#include <QApplication>
#include <QString>

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// The offscreen platform warns each time a dialog comes up that it cannot pass size
// hints on; at hundreds of dialogs a second that would bury everything else.
void DropSizeHintWarnings(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (type == QtWarningMsg && message.contains(QLatin1String("propagateSizeHints")))
        return;
    g_defaultHandler(type, context, message);
}

} // namespace

void StartFuzzApplication(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_defaultHandler = qInstallMessageHandler(DropSizeHintWarnings);
    ProcessLifetime<QApplication>(argc, argv);
}
