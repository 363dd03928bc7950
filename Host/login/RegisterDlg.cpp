/*
 * Changes the trade password: three fields are checked while typing and again on submission, then
 * the old and new passwords go to the trade library. The answer comes back through
 * modifyPasswordCallback, which brings it to the dialog's thread, where onModifyPasswordResult
 * shows it and unlocks the inputs. The dialog is registered as the callback's context from the end
 * of its constructor until its destructor.
 */
#include "login/RegisterDlg.h"

#include "core/HostContext.h"
#include "login/KyrPasswordEdit.h"
#include "widgets/MessageBox.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QThread>

#include <revod/revod.h>

namespace {
constexpr int kMinPasswordLength = 6;
constexpr int kMaxPasswordLength = 20;

// Both ends are inclusive: 6 and 20 characters pass, 5 and 21 do not. The messages spell out 6~20
// themselves, so a changed limit needs changed texts too.
bool lengthOk(const QString &text)
{
    return text.size() >= kMinPasswordLength && text.size() <= kMaxPasswordLength;
}

// The cast is unchecked: callers must already know that the event is a key press or release.
// eventFilter tests the type first in the same condition.
bool isReturnKey(const QEvent *event)
{
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

// The parent argument is not used; the dialog is a top-level window without an owner.
CRegisterDlg::CRegisterDlg(QWidget *)
    : QDialog(nullptr)
    , m_ownThread(QThread::currentThread())
{
    // The caption bar reads the flags while the form is built, so it still sees an
    // ordinary dialog (logo, title, close) before the frame goes away.
    m_ui.setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // After the flags: changing them re-parents the window, which clears its focus.
    m_ui.oldPassEdit->setFocus();

    connect(m_ui.changePassBtn, &QPushButton::clicked, this, &CRegisterDlg::OnChangePasswordClicked);
    connect(m_ui.cacelBtn, &QPushButton::clicked, this, &QWidget::close);

    setProperty("alphaBeeStyle", true);
    m_ui.titleBar->setLogoVisible(true);
    m_ui.titleBar->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ui.titleBar->setFixedHeight(30);
    m_ui.changePassBtn->setProperty("StyleOkBtn", true);
    m_ui.cacelBtn->setProperty("StyleCancelBtn", true);
    setErrorText(QString());

    // All three fields share one filter and one slot, which tell them apart by the watched object
    // and by sender().
    for (KyrPasswordEdit *field : {m_ui.oldPassEdit, m_ui.newPassEdit, m_ui.newAssignPassEdit}) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, &CRegisterDlg::OnLineTextChanged);
        setLineEditValidator(field, tradePasswordPattern());
    }

    // Registered last, because the result handler works on the form and needs it complete.
    WT_FUNC_REG_MODIFYPWD_CALLBACK(&modifyPasswordCallback, this);
}

CRegisterDlg::~CRegisterDlg()
{
    // Once this returns the library runs no call with this dialog and starts none.
    WT_FUNC_REG_MODIFYPWD_CALLBACK(&modifyPasswordCallback, nullptr);
}

void CRegisterDlg::showModal(QWidget *)
{
    // Lives on the stack, so its destructor withdraws the callback as soon as the modal run
    // returns.
    CRegisterDlg dialog(nullptr);
    CHostContext::instance().modalWaits().exec(dialog);
}

// Runs the checks from field to field and stops at the first failure, moving the focus there;
// nothing is sent until all have passed.
void CRegisterDlg::OnChangePasswordClicked()
{
    const QString oldPassword = m_ui.oldPassEdit->text();
    const QString newPassword = m_ui.newPassEdit->text();
    const QString confirmation = m_ui.newAssignPassEdit->text();

    // The pairs refer to the three local strings above and do not copy them, so the array must not
    // outlive this call.
    const std::pair<const QString &, KyrPasswordEdit *> fields[] = {
        {oldPassword, m_ui.oldPassEdit}, {newPassword, m_ui.newPassEdit}, {confirmation, m_ui.newAssignPassEdit}};
    for (const auto &field : fields) {
        if (!lengthOk(field.first)) {
            field.second->setFocus();
            setErrorText(tr("密码长度须在6~20位"));
            return;
        }
    }
    if (newPassword != confirmation) {
        m_ui.newPassEdit->setFocus();
        setErrorText(tr("输入新密码2次不一致"));
        return;
    }
    if (newPassword == oldPassword) {
        m_ui.newPassEdit->setFocus();
        setErrorText(tr("新密码不可与旧密码相同"));
        return;
    }
    submitPasswordChange();
    setInputsEnabled(false);
}

void CRegisterDlg::OnLineTextChanged(QString)
{
    // The old message goes first, so the label is left empty if validateField finds nothing wrong
    // with the new text.
    if (!m_ui.errorInfoLabel->text().isEmpty())
        setErrorText(QString());
    validateField(sender());
}

// Return and Enter submit on release. The press is swallowed as well, otherwise QDialog could
// click its default button on it and submit a second time.
bool CRegisterDlg::eventFilter(QObject *watched, QEvent *event)
{
    const bool field = watched == m_ui.oldPassEdit || watched == m_ui.newPassEdit || watched == m_ui.newAssignPassEdit;
    if (field && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && isReturnKey(event)) {
        if (event->type() == QEvent::KeyRelease)
            OnChangePasswordClicked();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Checks the length of the edited field alone, then the three fields together, and shows the first
// problem found. With old "abc123" and new "abc1234", typing "abc12" as confirmation gives the
// length message, "abc123" the mismatch, and "abc1234" clears the label.
bool CRegisterDlg::validateField(QObject *sender)
{
    auto *field = qobject_cast<KyrPasswordEdit *>(sender);
    if (!field)
        return true;
    if (!lengthOk(field->text())) {
        setErrorText(tr("密码长度须在6~20位"));
        return false;
    }
    const QString oldPassword = m_ui.oldPassEdit->text();
    const QString newPassword = m_ui.newPassEdit->text();
    const QString confirmation = m_ui.newAssignPassEdit->text();
    QString error;
    if (oldPassword.isEmpty())
        error = tr("请输入旧密码");
    else if (newPassword.isEmpty())
        error = tr("请输入新密码");
    else if (confirmation.isEmpty())
        error = tr("请再次输入新密码");
    else if (newPassword != confirmation)
        error = tr("输入新密码2次不一致");
    else if (newPassword == oldPassword)
        error = tr("新密码不可与旧密码相同");
    if (error.isEmpty())
        return true;
    setErrorText(error);
    return false;
}

void CRegisterDlg::submitPasswordChange()
{
    WT_FUNC_MODIFYPWD(m_ui.oldPassEdit->text().toUtf8(), m_ui.newPassEdit->text().toUtf8());
}

// The cancel button is left out, so the dialog can still be closed while the answer is pending.
void CRegisterDlg::setInputsEnabled(bool on)
{
    m_ui.changePassBtn->setEnabled(on);
    m_ui.oldPassEdit->setEnabled(on);
    m_ui.newPassEdit->setEnabled(on);
    m_ui.newAssignPassEdit->setEnabled(on);
    m_ui.newAssignPassEdit->setVisible(on);
}

void CRegisterDlg::setErrorText(const QString &text)
{
    m_ui.errorInfoLabel->setText(text);
}

// A reply that is no JSON object opens no box, but the inputs are unlocked all the same so that
// the user can try again.
void CRegisterDlg::onModifyPasswordResult(const char *json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json ? json : ""));
    QPointer<CRegisterDlg> self(this);
    if (doc.isObject()) {
        const QJsonObject result = doc.object();
        // Read as a number: a non-integral or out-of-range code is still a failure.
        const double errorNo = result.value(QStringLiteral("error_no")).toDouble(0);
        const QString text = errorNo != 0 ? result.value(QStringLiteral("error_info")).toString() : tr("修改密码成功");
        // The box waits in a nested event loop; the dialog may be gone when it returns.
        CMessageBox::showMessage(nullptr, CMessageBox::Warning, text, QMessageBox::Ok);
    }
    if (self)
        setInputsEnabled(true);
}

void modifyPasswordCallback(const char *json, void *user)
{
    // The destructor withdraws by registering a null context, so there is no dialog to hand the
    // text to.
    if (!user)
        return;
    auto *dialog = static_cast<CRegisterDlg *>(user);
    if (QThread::currentThread() == dialog->m_ownThread) {
        dialog->onModifyPasswordResult(json);
        return;
    }
    // The text is valid only during this call. A queued call dies with the dialog,
    // and the dialog's withdrawal waits for this call to end.
    const QByteArray copy(json ? json : "");
    QMetaObject::invokeMethod(
        dialog, [dialog, copy] { dialog->onModifyPasswordResult(copy.constData()); }, Qt::QueuedConnection);
}
