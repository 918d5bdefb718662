// SPDX-License-Identifier: MIT
#include "ui/AppIcon.h"

// Outside any namespace: the macro declares the resource's initialiser.
static void InitIconResource() {
    // The icon lives in a static library, whose resource initialiser the linker would
    // otherwise drop.
    Q_INIT_RESOURCE(icon);
}

QIcon AppIcon() {
    InitIconResource();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 256})
        icon.addFile(QStringLiteral(":/res/icon/IDR_MAINFRAME_%1.png").arg(size),
                     QSize(size, size));
    return icon;
}
