// SPDX-License-Identifier: MIT
// What a screen reader announces: every field by its label, every button by what it
// does, and no two controls that take the focus alike.
#include "res/resource.h"
#include "ui/DialogBuilder.h"

#include <QAccessible>
#include <QDialog>
#include <QPushButton>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// Without an accessible interface the name is "", which fails the comparisons below instead of
// dereferencing null.
std::string AccessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name).toStdString() : std::string();
}

// NoRole stands for a missing interface and matches none of the expected roles.
QAccessible::Role AccessibleRole(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->role() : QAccessible::NoRole;
}

// One row of the table below: a control's id with the name and role a screen reader should get for
// it.
struct NamedControl {
    int id;
    const char* name;
    QAccessible::Role role;
};

class MainWindowNames : public ::testing::Test {
protected:
    // Must stay declared before m_controls, whose initializer builds the controls into this
    // dialog.
    QDialog m_dialog;
    DialogControls m_controls = BuildDialog(m_dialog, kMainWindowTemplate);
};

// The fields are expected to carry their row label's text, colon included. The three change
// buttons need names longer than the "Change" they show, or they would sound alike.
TEST_F(MainWindowNames, EachControlIsAnnouncedByWhatItIsFor) {
    const NamedControl expected[] = {
        {IDC_CONNECT, "Connect", QAccessible::Button},
        {IDC_ADDRESS, "Address:", QAccessible::EditableText},
        {IDC_BATTERY, "Battery capacity:", QAccessible::EditableText},
        {IDC_FW_VERSION, "Firmware version:", QAccessible::EditableText},
        {IDC_CHANGE_ADDRESS, "Change address", QAccessible::Button},
        {IDC_CHANGE_BATTERY, "Change battery capacity", QAccessible::Button},
        {IDC_CHANGE_FIRMWARE, "Change firmware", QAccessible::Button},
        {IDC_BOOT_VERSION, "Bootloader version:", QAccessible::EditableText},
        {IDC_UPDATER_VERSION, "Updater version:", QAccessible::EditableText},
        {IDC_LOG, "Activity log", QAccessible::EditableText},
    };
    for (const NamedControl& control : expected) {
        SCOPED_TRACE(control.name);
        EXPECT_EQ(AccessibleName(m_controls.at(control.id)), control.name);
        EXPECT_EQ(AccessibleRole(m_controls.at(control.id)), control.role);
    }
}

// The name has to follow setText: a fixed accessible name on this button would still say "Connect"
// after the caption changed.
TEST_F(MainWindowNames, ConnectIsAnnouncedWithTheCaptionItShows) {
    auto* connect = qobject_cast<QPushButton*>(m_controls.at(IDC_CONNECT));
    connect->setText(QStringLiteral("Disconnect"));
    EXPECT_EQ(AccessibleName(connect), "Disconnect");
}

// Every window: a control that takes the focus has a name, and no other control of the
// window has the same one.
class FocusableControlNames : public ::testing::TestWithParam<const DialogTemplate*> {};

TEST_P(FocusableControlNames, AreNonEmptyAndDistinct) {
    QDialog dialog;
    BuildDialog(dialog, *GetParam());
    std::set<std::string> names;
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        // findChildren also returns nested widgets, such as the scroll bars inside the log. Only
        // direct children of the dialog are controls of the template, so the rest are passed over.
        if (widget->focusPolicy() == Qt::NoFocus || widget->parentWidget() != &dialog)
            continue;
        const std::string name = AccessibleName(widget);
        SCOPED_TRACE(widget->objectName().toStdString());
        EXPECT_FALSE(name.empty());
        // insert reports false in second when the name is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(names.insert(name).second) << "another control is also named " << name;
    }
    // Without this, a window whose widgets were all passed over would succeed with nothing
    // checked.
    EXPECT_FALSE(names.empty());
}

// The template's idName becomes the end of the test's name, so it must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Windows, FocusableControlNames,
                         ::testing::Values(&kMainWindowTemplate, &kAboutBoxTemplate),
                         [](const auto& info) { return std::string(info.param->idName); });

} // namespace
