#pragma once
// The modal login dialog that runs before the first main window exists. It drives
// the login chain through the trade library (trade login, push login, quote
// connection, menu rights, capital accounts, tradeable list) and ends accepted
// when the last step has succeeded.

#include "login/MovableUI.h"
#include "ui_Login.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <atomic>

#include <Quillon/Quillon.h>

class QButtonGroup;
class QJsonObject;
class QLineEdit;
class QThread;
class RegisterUI;

class CLoginDlg : public CMovableUI<QDialog>
{
    Q_OBJECT

public:
    // What the chain waits for. Only the reply the current step awaits is acted on.
    enum class Step { Idle, TradeLogin, PushLogin, QuoteConnecting, MenuRights, CapitalAccounts, TradeList, Accepted };

    explicit CLoginDlg(Quillon::CQuillonConnection *connection);
    ~CLoginDlg() override;

    // Registered with the trade library; the context is the dialog. A call on the
    // dialog's thread is handled inside the call, any other is copied and queued.
    static void wtMsgCallback(const char *text, void *context);
    // One reply or notification of the trade library, on the GUI thread.
    void OnWtMsgRsp(const char *text);

    void onLoginClicked();
    void onCloseClicked();
    void onInitializeProgress(const QString &text, int total, int done);
    void onQuoteReady();
    void setStatusText(const QString &text);
    // The sign-up (0) or password-reset (1) window over the dialog, run modally.
    void showRegisterPage(int mode);
    RegisterUI *registerPage() const { return m_register; }

    Step step() const { return m_step; }
    quint32 generation() const { return m_generation.load(); }
    bool isRealMode() const { return m_realMode; }
    bool tradeLinkUp() const { return m_tradeLinkUp; }
    bool pushLinkUp() const { return m_pushLinkUp; }
    const Quillon::QuoteUserInfo &currentAccount() const { return m_current; }
    const Quillon::QuoteUserInfo &otherAccount() const { return m_other; }
    // The resource the background is painted from, following the mode buttons.
    QString backgroundImage() const;

    void done(int result) override;

    // The box's text when a saved account's change could not be written (a login, a switch of
    // account): the bound of saved accounts and what to do, or why the file refused it.
    static QString accountNotSaved(const QString &userName);

signals:
    // Every status the chain shows, in order: a label shows only the last of those set
    // within one turn of the event loop.
    void statusTextChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initFromConfig();
    void onUserNameEdited(const QString &text);
    void onPasswordEdited(const QString &text);
    void onSettingsClicked();
    void onRealSelected(bool checked);
    void onSimSelected(bool checked);
    void switchMode(bool real);
    void followAccountMode(int tradeType);
    void onChangeLoginPage();
    void onQuoteComplete(bool ok);

    void refuseInput(const QString &text, QLineEdit *field);
    void startChain(const QByteArray &user, const QByteArray &password);
    void connectQuote();
    void handleQueued(const QByteArray &text, quint32 generation);
    bool awaits(Step step, const char *what) const;
    // Back to idle with the status text, then the box (modal: waits for the user).
    void fail(const QString &status, QWidget *boxParent, const QString &boxText);
    void unregisterCallback();
    void disconnectProgress();

    void onTradeLoginReply(const QJsonObject &reply);
    void onPushLoginReply(const QJsonObject &reply);
    void onMenuRightsReply(const QJsonObject &reply);
    void onCapitalAccountsReply(const QJsonObject &reply);
    void onTradeListReply(const QJsonObject &reply);
    void onNotification(const QJsonObject &reply);

    static bool quoteOnlyStart();

    Ui_Login m_ui;
    Quillon::CQuillonConnection *m_connection;
    Quillon::QuoteUserInfo m_current;
    Quillon::QuoteUserInfo m_other;
    RegisterUI *m_register = nullptr;
    bool m_realMode = true;
    bool m_tradeLinkUp = true;
    bool m_pushLinkUp = true;

    Step m_step = Step::Idle;
    // Read by the trade library's threads when they queue a reply.
    std::atomic<quint32> m_generation{0};
    bool m_ended = false;
    QThread *const m_ownThread;
    QButtonGroup *m_modeGroup = nullptr;
};
