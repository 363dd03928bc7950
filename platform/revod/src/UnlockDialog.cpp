/*
 * Asks for the logged-in account's password and gives the answer as the dialog's result. Only a
 * password that passes the check in tryUnlock() accepts; cancelling, the parent being hidden and
 * the program quitting all reject.
 */
#include "UnlockDialog.h"

#include "TradeService.h"
#include "TradeStyle.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CUnlockDialog::CUnlockDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("解锁交易"));
    TradeStyle::follow(this);
    // The dialog deletes itself once finished, so it must be made with new, and its creator must
    // not use the pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowModality(Qt::ApplicationModal);
    if (parent)
        parent->installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &QDialog::reject);

    auto *prompt =
        new QLabel(tr("交易已锁定，请输入账号 %1 的交易密码解锁").arg(CTradeService::instance().loggedUser()), this);
    prompt->setWordWrap(true);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    m_error = new QLabel(this);
    m_error->setProperty("role", "error");
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("解锁"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(prompt);
    layout->addWidget(m_password);
    layout->addWidget(m_error);
    layout->addWidget(buttons);
    setMinimumWidth(320);

    connect(buttons, &QDialogButtonBox::accepted, this, &CUnlockDialog::tryUnlock);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The event is only observed and passed on, so the parent still handles its own hiding. The
// isVisible() test keeps a dialog that is already finished, or not yet shown, from being rejected.
bool CUnlockDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Its window closing (not minimised: the window system hides that one) ends the prompt.
    if (watched == parent() && event->type() == QEvent::Hide && !event->spontaneous() && isVisible())
        reject();
    return QDialog::eventFilter(watched, event);
}

void CUnlockDialog::tryUnlock()
{
    if (CTradeService::instance().checkLoggedPassword(m_password->text().toUtf8())) {
        m_password->clear();
        accept();
        return;
    }
    // The field is emptied after either outcome; a wrong password leaves the dialog open for
    // another try.
    m_password->clear();
    m_error->setText(tr("密码错误，请重新输入"));
}
