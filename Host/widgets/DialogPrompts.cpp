#include "widgets/DialogPrompts.h"

#include "core/HostContext.h"
#include "core/LayoutBounds.h"
#include "widgets/InputName.h"
#include "widgets/MessageBox.h"

#include <QFileDialog>
#include <QPointer>

bool CDialogPrompts::confirm(QWidget *parent, const QString &text)
{
    return CMessageBox::question(parent, CMessageBox::Warning, text) == QMessageBox::Yes;
}

void CDialogPrompts::warn(QWidget *parent, const QString &title, const QString &text)
{
    if (title.isEmpty())
        CMessageBox::showMessage(parent, CMessageBox::Warning, text, QMessageBox::Ok);
    else
        CMessageBox::showMessageWithTitle(parent, CMessageBox::Warning, text, title, QMessageBox::Ok);
}

void CDialogPrompts::inform(QWidget *parent, const QString &text)
{
    CMessageBox::showMessage(parent, CMessageBox::Information, text, QMessageBox::Ok);
}

QString CDialogPrompts::saveFileName(QWidget *parent, const QString &title, const QString &proposed,
                                     const QString &filter)
{
    const CModalWaits::Scope wait(CHostContext::instance().modalWaits());
    return QFileDialog::getSaveFileName(parent, title, proposed, filter);
}

bool CDialogPrompts::inputName(QWidget *parent, const QString &title, const QString &label, const QString &initial,
                               int typingLimit, QString &name)
{
    // Its parent may go while it waits (a quit that cannot wait), and the dialog with it.
    const QPointer<CInputName> input = new CInputName(parent);
    // Typed names are held to what the caller's check takes, and never past what a name shows;
    // a longer name read from a file (or a copy's name built from one) comes in whole and is
    // kept unless the user changes it.
    input->setTypingLimit(qBound(1, typingLimit, int(LayoutBounds::MaxNameLength)));
    input->setInfo(title, label, initial);
    const bool accepted = CHostContext::instance().modalWaits().exec(*input) == QDialog::Accepted && input;
    if (accepted)
        name = input->text();
    delete input.data();
    return accepted;
}

QString CDialogPrompts::openFileName(QWidget *parent, const QString &caption, const QString &start,
                                     const QString &filter)
{
    const CModalWaits::Scope wait(CHostContext::instance().modalWaits());
    return QFileDialog::getOpenFileName(parent, caption, start, filter);
}

QString CDialogPrompts::existingDirectory(QWidget *parent, const QString &caption, const QString &start)
{
    const CModalWaits::Scope wait(CHostContext::instance().modalWaits());
    return QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::ShowDirsOnly);
}
