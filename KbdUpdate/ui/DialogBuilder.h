// SPDX-License-Identifier: MIT
// Turns a dialog template (res/DialogTemplate.h) into Qt widgets.
//
// Usage, in a dialog's constructor:
//     DialogControls controls = BuildDialog(*this, kInputBoxTemplate);
//     auto* value = qobject_cast<QLineEdit*>(controls.at(IDC_VALUE));
//
// Dialog units follow the dialog's font, so windows keep their proportions at any
// font size and screen scale: a horizontal unit is a quarter of the font's average
// character width, a vertical unit an eighth of its height.
#pragma once

#include "res/DialogTemplate.h"

#include <QRect>
#include <QWidget>
#include <map>

class QDialog;
class QFont;
class QWidget;

// The controls of a built dialog by id. Controls with the id IDC_STATIC (labels and
// pictures) are not in it; reach them through their parent if ever needed.
using DialogControls = std::map<int, QWidget*>;

// Gives `dialog` the template's caption, objectName, window flags and fixed client
// size, and creates its controls as children, in template order: each control's
// objectName is its id name, its geometry the template's in dialog units, and the
// tab order is the template order. Push buttons are never default buttons unless
// the template says DefaultPushButton. Texts are 8-bit text in the locale's code page.
DialogControls BuildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate);

// A built control by id, as the widget class it is; null when it is another kind.
template <typename Control> Control* ControlOf(const DialogControls& controls, int id) {
    return qobject_cast<Control*>(controls.at(id));
}

// Pixel rectangle of a rectangle in dialog units under `font`.
QRect DialogUnitsToPixels(const QFont& font, const QRect& dialogUnits);
