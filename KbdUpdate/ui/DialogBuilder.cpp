// SPDX-License-Identifier: MIT
#include "ui/DialogBuilder.h"

#include "res/LabelFit.h"
#include "res/resource.h"
#include "ui/AppIcon.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <utility>
#include <vector>

namespace {

// Builds a dialog's widgets from a template. BuildDialog sets up the window, takes the base units
// from its font once, then handles each control in turn: ToPixels places it, MakeControl picks the
// maker for its kind, and ApplyCommonStyle adds what all kinds share. Each widget is a child of
// the dialog, which owns it. Tab order is chained during the loop, while buddies wait until the id
// map is complete.
struct BaseUnits {
    int width;  // pixels per 4 horizontal dialog units
    int height; // pixels per 8 vertical dialog units
};

BaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    // The average width of the 52 Latin letters, rounded to the nearest pixel.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dividing by 26 gives twice the average of 52 letters, so adding 1 and halving rounds it: an
    // advance of 364 gives 14, then 15 / 2 = 7, and 390 gives 15, then 16 / 2 = 8.
    return {(letters / 26 + 1) / 2, metrics.height()};
}

// value * numerator / denominator, rounded half away from zero.
int ScaleRounded(int value, int numerator, int denominator) {
    // Widened before multiplying, so the product cannot overflow an int.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    // Integer division truncates towards zero, so the half takes the product's sign: 5 * 6 / 4
    // gives (30 + 2) / 4 = 8, and -5 * 6 / 4 gives (-30 - 2) / 4 = -8.
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

// Corners are mapped one by one, so that edges which meet in dialog units meet in
// pixels too (the five labels' right edges, for instance).
QRect ToPixels(const BaseUnits& units, const QRect& dialogUnits) {
    const int left = ScaleRounded(dialogUnits.x(), units.width, 4);
    const int top = ScaleRounded(dialogUnits.y(), units.height, 8);
    // The far edge is scaled from the sum, not from the width alone. With a base width of 7, x = 3
    // and width = 3 give edges 5 and 11, so 6 pixels; scaling the width alone would give 5 and
    // leave a gap before a neighbour at x = 6.
    const int right = ScaleRounded(dialogUnits.x() + dialogUnits.width(), units.width, 4);
    const int bottom = ScaleRounded(dialogUnits.y() + dialogUnits.height(), units.height, 8);
    return {left, top, right - left, bottom - top};
}

Qt::WindowFlags WindowFlagsOf(unsigned style) {
    Qt::WindowFlags flags = (style & AppWindow) ? Qt::Window : Qt::Dialog;
    // CustomizeWindowHint turns off Qt's default title-bar buttons, so the window gets only those
    // added here.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style & SystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & MinimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

QWidget* MakePushButton(QDialog& dialog, const ControlTemplate& control, const QString& text) {
    auto* button = new QPushButton(text, &dialog);
    // An auto-default button takes Enter while it has the focus; only a default
    // button takes Enter from anywhere in the dialog.
    button->setAutoDefault(true);
    button->setDefault(control.kind == ControlKind::DefaultPushButton);
    return button;
}

Qt::Alignment HorizontalAlignmentOf(const ControlTemplate& control) {
    // Centred is tested first and wins when RightAligned is set as well.
    if (control.style & Centred)
        return Qt::AlignHCenter;
    return (control.style & RightAligned) ? Qt::AlignRight : Qt::AlignLeft;
}

QWidget* MakeStaticText(QDialog& dialog, const ControlTemplate& control, const QString& text) {
    auto* label = new QLabel(text, &dialog);
    label->setAlignment(HorizontalAlignmentOf(control) | Qt::AlignTop);
    return label;
}

// A label's box grown to the text it shows as built, in its own font (FitLabel).
QRect FitStaticText(const QLabel& label, unsigned style, const QRect& pixels) {
    // The extent's right end is exclusive, one past the last pixel. QRect::right() would be one
    // less, hence left() + width().
    const HorizontalExtent fitted = FitLabel(style, {pixels.left(), pixels.left() + pixels.width()},
                                             label.fontMetrics().horizontalAdvance(label.text()));
    return {fitted.left, pixels.top(), fitted.right - fitted.left, pixels.height()};
}

QWidget* MakeSingleLineEdit(QDialog& dialog, const ControlTemplate& control, const QString& text) {
    auto* edit = new QLineEdit(text, &dialog);
    edit->setFrame(control.style & Border);
    edit->setReadOnly(control.style & ReadOnly);
    // AlignCenter centres both ways; the other case has to name the vertical centring itself.
    edit->setAlignment((control.style & Centred) ? Qt::AlignCenter
                                                 : Qt::AlignLeft | Qt::AlignVCenter);
    // The pattern also matches an empty field. It restrains what the user enters, not text set by
    // code, and the edit owns the validator.
    if (control.style & DigitsOnly)
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QWidget* MakeMultiLineEdit(QDialog& dialog, const ControlTemplate& control, const QString& text) {
    auto* edit = new QPlainTextEdit(text, &dialog);
    // With Border the edit keeps the frame it is created with.
    if (!(control.style & Border))
        edit->setFrameShape(QFrame::NoFrame);
    edit->setReadOnly(control.style & ReadOnly);
    edit->setLineWrapMode((control.style & NoWrap) ? QPlainTextEdit::NoWrap
                                                   : QPlainTextEdit::WidgetWidth);
    if (control.style & BothScrollBars) {
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    return edit;
}

QWidget* MakeIconPicture(QDialog& dialog, const QRect& pixels) {
    auto* picture = new QLabel(&dialog);
    // The shorter side keeps the icon square and inside its box; the alignment centres it along
    // the longer one.
    const int side = std::min(pixels.width(), pixels.height());
    picture->setPixmap(AppIcon().pixmap(side, side));
    picture->setAlignment(Qt::AlignCenter);
    return picture;
}

QWidget* MakeProgressBar(QDialog& dialog) {
    // Qt draws every bar smooth and framed; the percentage text has no place in it.
    auto* bar = new QProgressBar(&dialog);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

QWidget* MakeControl(QDialog& dialog, const ControlTemplate& control, const QRect& pixels) {
    const QString text = QString::fromLocal8Bit(control.text);
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
        return MakePushButton(dialog, control, text);
    case ControlKind::StaticText:
        return MakeStaticText(dialog, control, text);
    case ControlKind::SingleLineEdit:
        return MakeSingleLineEdit(dialog, control, text);
    case ControlKind::MultiLineEdit:
        return MakeMultiLineEdit(dialog, control, text);
    case ControlKind::IconPicture:
        return MakeIconPicture(dialog, pixels);
    case ControlKind::ProgressBar:
        return MakeProgressBar(dialog);
    }
    // A kind without a case above becomes an empty widget, because BuildDialog uses the result
    // without a null check.
    return new QWidget(&dialog);
}

void ApplyCommonStyle(QWidget& widget, const ControlTemplate& control) {
    widget.setObjectName(QString::fromLatin1(control.idName));
    // Without TabStop a control takes focus neither by Tab nor by click.
    widget.setFocusPolicy((control.style & TabStop) ? Qt::StrongFocus : Qt::NoFocus);
    widget.setEnabled(!(control.style & Disabled));
    if (control.accessibleName)
        widget.setAccessibleName(QString::fromLocal8Bit(control.accessibleName));
}

} // namespace

QRect DialogUnitsToPixels(const QFont& font, const QRect& dialogUnits) {
    return ToPixels(BaseUnitsOf(font), dialogUnits);
}

DialogControls BuildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate) {
    dialog.setObjectName(QString::fromLatin1(dialogTemplate.idName));
    dialog.setWindowTitle(QString::fromLocal8Bit(dialogTemplate.caption));
    dialog.setWindowFlags(WindowFlagsOf(dialogTemplate.style));

    // Measured once, so a font set on the dialog after this does not rescale the layout.
    const BaseUnits units = BaseUnitsOf(dialog.font());
    dialog.setFixedSize(
        ToPixels(units, QRect(0, 0, dialogTemplate.width, dialogTemplate.height)).size());

    DialogControls controls;
    std::vector<std::pair<QLabel*, int>> labelsWithBuddies;
    QWidget* previousTabStop = nullptr;
    for (const ControlTemplate& control : dialogTemplate.controls) {
        const QRect pixels =
            ToPixels(units, QRect(control.x, control.y, control.width, control.height));
        QWidget* widget = MakeControl(dialog, control, pixels);
        // A label is measured from its finished widget, so this has to follow MakeControl.
        widget->setGeometry(
            control.kind == ControlKind::StaticText
                ? FitStaticText(*qobject_cast<QLabel*>(widget), control.style, pixels)
                : pixels);
        ApplyCommonStyle(*widget, control);
        if (control.style & TabStop) {
            // Each tab stop is linked to the one before it; the first has none, and controls
            // without the style are passed over.
            if (previousTabStop)
                QWidget::setTabOrder(previousTabStop, widget);
            previousTabStop = widget;
        }
        // emplace keeps the first widget when an id occurs twice; the second still exists as a
        // child of the dialog.
        if (control.id != IDC_STATIC)
            controls.emplace(control.id, widget);
        // Zero means no buddy. A control that has one must be a QLabel, and its buddy needs an id
        // other than IDC_STATIC, since at() throws for an id that is not in the map.
        if (control.buddy)
            labelsWithBuddies.emplace_back(qobject_cast<QLabel*>(widget), control.buddy);
    }
    // A label may come before the control it names, so they are linked at the end.
    for (const auto& [label, buddy] : labelsWithBuddies)
        label->setBuddy(controls.at(buddy));
    // The map only borrows the widgets: its pointers are valid no longer than the dialog.
    return controls;
}
