/*
 * Takes a user name and password from the form and carries them through a chain of asynchronous
 * requests, the later ones sent from the handler of the answer before. Replies of the trade
 * library enter through wtMsgCallback, are brought to the dialog's thread and handed on by
 * process_type in OnWtMsgRsp; the quote connection answers by signals instead. m_step names the
 * awaited answer, while m_generation and m_ended drop queued replies that come too late. m_current
 * and m_other hold the account of the mode shown and of the other mode, and trade places on a mode
 * switch. done() cuts the dialog off from both sources.
 */
#include "login/LoginDlg.h"

#include "core/HostContext.h"
#include "core/HostResources.h"
#include "core/JsonConvert.h"
#include "core/LayoutBounds.h"
#include "core/LogCategories.h"
#include "core/SaveFailure.h"
#include "login/RegisterUI.h"
#include "widgets/MessageBox.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QColor>
#include <QCompleter>
#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QThread>

#include <Quillon/UserListBounds.h>
#include <revod/revod.h>

namespace {

const char kProgressStyle[] = "QProgressBar{border:none;background:#c3ddee;border-radius:2px;}"
                              "QProgressBar::chunk{background:#0a91e4;border-radius:2px;}";

// A missing key, or a value that is not a string, gives an empty string; describeOr takes that as
// no text given and uses its fallback.
QString member(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

// Gives 0 when the key is missing or the value is not an integral number; a number in quotes, such
// as "2", counts as no number too. A reply without process_type therefore reads as 0 and goes to
// onNotification.
int number(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toInt();
}

// The box of a refused step: "describe", else the fallback text.
QString describeOr(const QJsonObject &o, const QString &fallback)
{
    const QString describe = member(o, "describe");
    return describe.isEmpty() ? fallback : describe;
}

int showWarning(QWidget *parent, const QString &text)
{
    return CMessageBox::showMessage(parent, CMessageBox::Warning, text, QMessageBox::Ok);
}

// Texts over the login art: the tagline under the product name, the simulated mode's badge.
constexpr int kArtTextPixels = 14;
const QRect kTaglineRect(40, 119, 350, 22);
const QColor kTaglineColor(190, 200, 215);
// The badge is anchored by its right edge and grows to the left with its text, so a longer
// translation does not move that edge.
constexpr int kBadgeRight = 376;
constexpr int kBadgeTop = 24;
constexpr int kBadgeHeight = 30;
constexpr int kBadgePadding = 16;
const QColor kBadgeColor(242, 153, 48);
const QColor kBadgeTextColor(42, 26, 10);
} // namespace

// The callback is registered before the form is filled, because initFromConfig can end in an
// automatic login whose replies arrive through it. m_ownThread must be set by then as well:
// wtMsgCallback compares against it to choose between a direct and a queued call.
CLoginDlg::CLoginDlg(Quillon::CQuillonConnection *connection)
    : CMovableUI<QDialog>(nullptr)
    , m_connection(connection)
    , m_ownThread(QThread::currentThread())
{
    initHostResources();
    setProperty("__disable_style_sheet__", true);
    m_ui.setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    WT_FUNC_REGISTERCALLBACK(&CLoginDlg::wtMsgCallback, this);
    initFromConfig();
}

CLoginDlg::~CLoginDlg()
{
    unregisterCallback();
}

// Fills the form from the saved accounts, connects the signals, shows the dialog and may start the
// login. The fields are filled before their textChanged signals are connected, so loading an
// account does not run the edit handlers.
void CLoginDlg::initFromConfig()
{
    Quillon::CSystemConfig &config = CHostContext::instance().systemConfig();

    m_ui.labelLogin->setText(tr("登录%1").arg(config.getAppName()));
    // The two accounts belong to opposite modes: m_current fills the form now, m_other is what
    // switchMode puts there when the user changes mode.
    m_current = config.getCurrentUser();
    m_other = config.getCurrentSubUser();

    m_ui.labelUsername->setPixmap(QPixmap(QStringLiteral(":/login/username.png")));
    auto *completer = new QCompleter(config.getAllUser(), this);
    // White in either skin, like the login form: its text the form's dark grey, never the
    // skin's list colour, which is light in the dark skin.
    completer->popup()->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255); color: rgb(51, 51, 51);"));
    m_ui.editUsername->setCompleter(completer);
    m_ui.editUsername->setText(QString::fromStdString(m_current.user));

    m_ui.labelPassword->setPixmap(QPixmap(QStringLiteral(":/login/password.png")));
    m_ui.editPassword->setEchoMode(QLineEdit::Password);
    m_ui.editPassword->setText(QString::fromStdString(m_current.password));
    m_ui.editPassword->setAttribute(Qt::WA_InputMethodEnabled, false);

    m_ui.buttonSaveAccount->setChecked(m_current.savePassword);

    m_ui.progress->setStyleSheet(QLatin1String(kProgressStyle));
    m_ui.progress->hide();

    m_ui.close->setImages(QStringLiteral("login/Close"), QString(), QString(), QString());
    m_ui.buttonLogin->setImages(QStringLiteral("login/LoginButton"), QString(), QString(), QString());
    // The skin's button image is a plain bar: the form's "登录" is its label.
    m_ui.buttonLogin->setTextVisible(true);
    m_ui.off_btn->setImages(QStringLiteral("login/off"), QString(), QString(), QString());
    m_ui.wechat_btn->setImages(QStringLiteral("login/wechat"), QString(), QString(), QString());
    m_ui.qq_btn->setImages(QStringLiteral("login/qq"), QString(), QString(), QString());
    m_ui.microblog_btn->setImages(QStringLiteral("login/microblog"), QString(), QString(), QString());
    m_ui.change_btn->setImages(QStringLiteral("login/change"), QString(), QString(), QString());

    // The two mode buttons are hidden but stay in use: their checked state still decides the
    // background, the badge and the simulated flag of the account sent to login.
    for (QWidget *hidden : {static_cast<QWidget *>(m_ui.wechat_btn), static_cast<QWidget *>(m_ui.qq_btn),
                            static_cast<QWidget *>(m_ui.microblog_btn), static_cast<QWidget *>(m_ui.change_btn),
                            static_cast<QWidget *>(m_ui.register_btn), static_cast<QWidget *>(m_ui.forgetPassword_btn),
                            static_cast<QWidget *>(m_ui.off_btn), static_cast<QWidget *>(m_ui.pushButton_Real),
                            static_cast<QWidget *>(m_ui.pushButton_Sim)})
        hidden->hide();

    m_modeGroup = new QButtonGroup(this);
    m_modeGroup->setExclusive(true);
    m_modeGroup->addButton(m_ui.pushButton_Real);
    m_modeGroup->addButton(m_ui.pushButton_Sim);
    m_ui.pushButton_Real->setCheckable(true);
    m_ui.pushButton_Sim->setCheckable(true);
    m_ui.pushButton_Real->setChecked(true);

    // setChecked does not emit clicked, so onRealSelected and onSimSelected do not run here.
    // m_realMode and the library's mode must therefore be set by hand, or the first click would be
    // compared against the wrong mode.
    if (m_current.simulated) {
        m_ui.pushButton_Sim->setChecked(true);
        m_realMode = false;
        WT_FUNC_REAL_SIM_SWITCH(0, 2);
    } else {
        m_ui.pushButton_Real->setChecked(true);
        m_realMode = true;
        WT_FUNC_REAL_SIM_SWITCH(1, 2);
    }

    connect(m_ui.buttonLogin, &QPushButton::clicked, this, &CLoginDlg::onLoginClicked);
    connect(m_ui.close, &QPushButton::clicked, this, &CLoginDlg::onCloseClicked);
    connect(m_ui.change_btn, &QPushButton::clicked, this, &CLoginDlg::onChangeLoginPage);
    connect(m_ui.set_btn, &QPushButton::clicked, this, &CLoginDlg::onSettingsClicked);
    connect(m_ui.register_btn, &QPushButton::clicked, this, [this] { showRegisterPage(RegisterModeSignUp); });
    connect(m_ui.forgetPassword_btn, &QPushButton::clicked, this, [this] { showRegisterPage(RegisterModeReset); });
    connect(m_ui.pushButton_Real, &QPushButton::clicked, this, &CLoginDlg::onRealSelected);
    connect(m_ui.pushButton_Sim, &QPushButton::clicked, this, &CLoginDlg::onSimSelected);
    connect(m_ui.editUsername, &QLineEdit::textChanged, this, &CLoginDlg::onUserNameEdited);
    connect(m_ui.editPassword, &QLineEdit::textChanged, this, &CLoginDlg::onPasswordEdited);
    connect(m_connection, &Quillon::CQuillonConnection::updateCodeListFinished, this, &CLoginDlg::onQuoteReady);
    connect(m_connection, &Quillon::CQuillonConnection::complete, this, &CLoginDlg::onQuoteComplete);

    // Centred by the program on the screen the user is at, not left to a window manager: one
    // that placed it left the program thinking it at the screen's corner, and the boxes it
    // centres over the dialog lay there, away from it.
    const QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Subtracting the dialog's own centre turns the screen's centre into a top-left corner. With
    // an available area of 1920x1040 at (0, 0) and a dialog of 400x300, the centres are (959, 519)
    // and (199, 149), so the dialog goes to (760, 370).
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
    raise();
    show();

    // Comes last on purpose: onLoginClicked reads the filled fields, needs the connected signals,
    // and may open a warning box over the dialog, which has to be on screen by then.
    if (m_current.autoLogin) {
        m_ui.buttonAutoLogin->setChecked(true);
        onLoginClicked();
    }
}

// The previous page is released through deleteLater, which waits for the event loop instead of
// destroying it on the spot. The new page stays in m_register after its modal run ends, until the
// next call replaces it or the dialog, its parent, is destroyed.
void CLoginDlg::showRegisterPage(int mode)
{
    if (m_register) {
        m_register->deleteLater();
        m_register = nullptr;
    }
    m_register = new RegisterUI(mode, this);
    // Covers the dialog exactly.
    m_register->setGeometry(geometry());
    CHostContext::instance().modalWaits().exec(*m_register);
}

QString CLoginDlg::backgroundImage() const
{
    return m_ui.pushButton_Real->isChecked() ? QStringLiteral(":/loginBG.png") : QStringLiteral(":/loginBG_Sim.png");
}

void CLoginDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // With a translucent background Qt does not clear the window first, so this fill gives the
    // whole dialog an opaque ground before the art goes on top.
    painter.fillRect(rect(), QColor(255, 255, 255));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(0, 0, QPixmap(backgroundImage()));

    // The art carries no words: its tagline, and the simulated mode's badge, are drawn here in
    // the program's language. The art's panel has a fixed width, so a long tagline is elided.
    const bool simulated = !m_ui.pushButton_Real->isChecked();
    QFont font = this->font();
    font.setPixelSize(kArtTextPixels);
    painter.setFont(font);
    painter.setPen(kTaglineColor);
    const QString tagline = simulated ? tr("模拟交易 · 行情与交易终端") : tr("证券期货 · 行情与交易终端");
    painter.drawText(kTaglineRect, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(tagline, Qt::ElideRight, kTaglineRect.width()));
    if (simulated) {
        // The painter keeps its own copy of the font, so the bold one must be set again before the
        // badge is measured; measured in the regular weight, the badge could come out too narrow
        // for its text.
        font.setBold(true);
        painter.setFont(font);
        const QString badge = tr("模拟");
        // A text 28 pixels wide gives 28 + 2 * 16 = 60, so the badge runs from x = 316 up to 376.
        // Its corner radius is half the height, 15, which rounds both ends into half circles.
        const int width = painter.fontMetrics().horizontalAdvance(badge) + 2 * kBadgePadding;
        const QRect badgeRect(kBadgeRight - width, kBadgeTop, width, kBadgeHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kBadgeColor);
        painter.drawRoundedRect(badgeRect, kBadgeHeight / 2.0, kBadgeHeight / 2.0);
        painter.setPen(kBadgeTextColor);
        painter.drawText(badgeRect, Qt::AlignCenter, badge);
    }
}

void CLoginDlg::onUserNameEdited(const QString &text)
{
    m_current.user = text.toUtf8().toStdString();
}

void CLoginDlg::onPasswordEdited(const QString &text)
{
    m_current.password = text.toUtf8().toStdString();
}

void CLoginDlg::onSettingsClicked()
{
    // The scope has to be a named local: it then lasts until openConfigDialog returns, where an
    // unnamed temporary would end on this very line.
    const CModalWaits::Scope wait(CHostContext::instance().modalWaits());
    CHostContext::instance().systemConfig().openConfigDialog();
}

// A click on the button that is already checked also arrives with checked true, as the group is
// exclusive. The comparison with m_realMode keeps such a click from swapping the accounts again.
void CLoginDlg::onRealSelected(bool checked)
{
    if (checked && !m_realMode)
        switchMode(true);
    update();
}

void CLoginDlg::onSimSelected(bool checked)
{
    if (checked && m_realMode)
        switchMode(false);
    update();
}

// Swaps the form's account with m_other. What is in the fields, including unsaved typing, is
// collected in `leaving` first, so switching there and back brings it back, apart from blanks
// trimmed at the ends.
void CLoginDlg::switchMode(bool real)
{
    m_realMode = real;
    WT_FUNC_REAL_SIM_SWITCH(real ? 1 : 0, 2);

    Quillon::QuoteUserInfo leaving;
    leaving.user = m_ui.editUsername->text().trimmed().toUtf8().toStdString();
    leaving.password = m_ui.editPassword->text().trimmed().toUtf8().toStdString();
    leaving.savePassword = m_ui.buttonSaveAccount->isChecked();
    leaving.autoLogin = m_ui.buttonAutoLogin->isChecked();
    leaving.simulated = real; // going to real trading leaves the simulated account

    // A copy, since m_other is overwritten below. The setText calls run the edit handlers, which
    // write into m_current while it still describes the account being left; the whole of m_current
    // is therefore assigned only after the fields are set.
    const Quillon::QuoteUserInfo shown = m_other;
    m_ui.editUsername->setText(QString::fromStdString(shown.user));
    m_ui.editPassword->setText(QString::fromStdString(shown.password));
    m_ui.buttonSaveAccount->setChecked(shown.savePassword);
    m_ui.buttonAutoLogin->setChecked(shown.autoLogin);

    m_current = shown;
    m_other = leaving;
}

void CLoginDlg::onChangeLoginPage()
{
    const bool phone = m_ui.change_btn->isChecked();
    m_ui.login_page->setVisible(!phone);
    m_ui.phoneLogin_page->setVisible(phone);
}

void CLoginDlg::refuseInput(const QString &text, QLineEdit *field)
{
    showWarning(this, text);
    field->setSelection(0, -1);
    field->setFocus();
}

// Checks the form and starts the chain with trimmed text. The values come from the fields and not
// from m_current, because the edit handlers store the text just as typed, blanks at the ends
// included. A refused field stops the login before any request is sent.
void CLoginDlg::onLoginClicked()
{
    const QString user = m_ui.editUsername->text().trimmed();
    const QString password = m_ui.editPassword->text().trimmed();
    if (user.isEmpty()) {
        refuseInput(tr("请输入用户名"), m_ui.editUsername);
        return;
    }
    // Only these two: an ideographic space belongs to some account names.
    if (user.contains(QChar(0x20)) || user.contains(QChar(0x09))) {
        refuseInput(tr("用户名中不能有空白字符!"), m_ui.editUsername);
        return;
    }
    if (password.isEmpty()) {
        refuseInput(tr("请输入密码"), m_ui.editPassword);
        return;
    }
    startChain(user.toUtf8(), password.toUtf8());
}

// Only the existence of the entry beside the executable counts; its content is not read.
// startChain then skips the trade and push logins and begins at the quote connection.
bool CLoginDlg::quoteOnlyStart()
{
    return QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/no_auth"));
}

// Starts an attempt from the beginning, also after a failed one. The unique connection matters for
// such a repeat: a failure may leave the progress signal connected, and a second connection would
// handle each progress report twice.
void CLoginDlg::startChain(const QByteArray &user, const QByteArray &password)
{
    // A new generation: whatever the earlier attempt still has under way is dropped.
    ++m_generation;
    connect(m_connection, &Quillon::CQuillonConnection::initializeProgress, this, &CLoginDlg::onInitializeProgress,
            Qt::UniqueConnection);

    if (quoteOnlyStart()) {
        connectQuote();
        return;
    }

    // Both links count as up until a notification says otherwise; onNotification only ever clears
    // these flags, so a new attempt has to set them again.
    m_tradeLinkUp = true;
    m_pushLinkUp = true;
    Quillon::QuoteUserInfo account;
    account.user = user.toStdString();
    account.password = password.toStdString();
    account.savePassword = m_ui.buttonSaveAccount->isChecked();
    account.autoLogin = m_ui.buttonAutoLogin->isChecked();
    account.simulated = m_ui.pushButton_Sim->isChecked();
    m_current = account;

    // The step is set before the request goes out, because a reply on this thread is handled
    // inside the call. Set afterwards, the step would still be the old one and awaits would drop
    // that reply. The later steps keep the same order.
    m_step = Step::TradeLogin;
    setStatusText(tr("正在登录交易..."));
    WT_FUNC_LOGIN(user, password, 2);
}

// Connect only starts the connection. A refusal to start is reported here; a later failure comes
// through onQuoteComplete, and success through onQuoteReady once the code list is updated.
void CLoginDlg::connectQuote()
{
    m_step = Step::QuoteConnecting;
    if (!m_connection->Connect(QString(), 1)) {
        m_step = Step::Idle;
        showWarning(nullptr, m_connection->errorMsg());
    }
}

void CLoginDlg::wtMsgCallback(const char *text, void *context)
{
    if (!context)
        return;
    auto *dialog = static_cast<CLoginDlg *>(context);
    if (QThread::currentThread() == dialog->m_ownThread) {
        dialog->OnWtMsgRsp(text);
        return;
    }
    // The text is valid only during this call; the unregistration in the dialog's
    // destructor waits for this call, and pending queued calls die with the dialog.
    const QByteArray copy(text ? text : "");
    // The generation is taken when the reply arrives, not when it is handled. A reply queued in
    // generation 1 and reached after the user has started generation 2 is then recognised as old
    // by handleQueued.
    const quint32 generation = dialog->m_generation.load();
    QMetaObject::invokeMethod(
        dialog, [dialog, copy, generation] { dialog->handleQueued(copy, generation); }, Qt::QueuedConnection);
}

// Both checks are needed at this point, since the dialog can end or a new attempt can begin while
// the call waits in the queue. Replies delivered on the dialog's own thread do not wait and skip
// the generation check.
void CLoginDlg::handleQueued(const QByteArray &text, quint32 generation)
{
    if (m_ended) {
        qCDebug(lcHostLogin) << "CLoginDlg: reply after the dialog ended dropped";
        return;
    }
    if (generation != m_generation.load()) {
        qCDebug(lcHostLogin) << "CLoginDlg: reply of an earlier login attempt dropped";
        return;
    }
    OnWtMsgRsp(text.constData());
}

// Guards the chain against replies that are repeated, out of order or late: a false result means
// the caller must leave the reply alone. The handlers move m_step on, so a second copy of the same
// reply is no longer awaited.
bool CLoginDlg::awaits(Step step, const char *what) const
{
    if (m_step == step)
        return true;
    qCDebug(lcHostLogin) << "CLoginDlg: unexpected" << what << "ignored in step" << int(m_step);
    return false;
}

// Text that does not parse as a JSON object is dropped without changing the step. The process
// types are not in chain order: after 1 and 2 comes the quote connection, then 102, 105 and 103.
void CLoginDlg::OnWtMsgRsp(const char *text)
{
    qCDebug(lcHostLogin) << "CLoginDlg::OnWtMsgRsp" << (text ? text : "");
    if (!text || m_ended)
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text));
    if (!doc.isObject())
        return;
    const QJsonObject reply = doc.object();
    switch (number(reply, "process_type")) {
    case 1:
        if (awaits(Step::TradeLogin, "trade login reply"))
            onTradeLoginReply(reply);
        break;
    case 2:
        if (awaits(Step::PushLogin, "push login reply"))
            onPushLoginReply(reply);
        break;
    case 102:
        if (awaits(Step::MenuRights, "menu rights reply"))
            onMenuRightsReply(reply);
        break;
    case 105:
        if (awaits(Step::CapitalAccounts, "capital accounts reply"))
            onCapitalAccountsReply(reply);
        break;
    case 103:
        if (awaits(Step::TradeList, "tradeable list reply"))
            onTradeListReply(reply);
        break;
    default: onNotification(reply); break;
    }
}

// The step returns to Idle before the box opens, because replies can still arrive while the box
// waits for the user; awaits then ignores them, and the user can start a new login afterwards.
void CLoginDlg::fail(const QString &status, QWidget *boxParent, const QString &boxText)
{
    m_step = Step::Idle;
    setStatusText(status);
    showWarning(boxParent, boxText);
}

void CLoginDlg::onTradeLoginReply(const QJsonObject &reply)
{
    if (number(reply, "login_status") == 0) {
        // Must come before the push login: it can change the library's mode and
        // m_current.simulated, which is later saved with the account.
        followAccountMode(number(reply, "trade_type"));
        m_step = Step::PushLogin;
        setStatusText(tr("正在登录推送服务..."));
        WT_FUNC_LOGIN_PUSH(QByteArray::fromStdString(m_current.user), QByteArray::fromStdString(m_current.password), 2);
        return;
    }
    disconnectProgress();
    const QString describe = member(reply, "describe");
    qWarning().noquote() << QStringLiteral("登录交易服务:") + describe;
    fail(tr("登录交易服务失败，请重试..."), this, describe.isEmpty() ? tr("登录交易服务失败") : describe);
}

// Unlike switchMode this keeps the typed account, since that is the one just logged in; only its
// mode changes. For example, type 2 while the dialog is in simulated mode gives real = true, and
// the saved current account becomes m_other only if it is simulated and has another user name.
void CLoginDlg::followAccountMode(int tradeType)
{
    // The trade library logs an account in in the mode it belongs to (1 simulated, 2 real);
    // the dialog takes that mode over as it would from a saved account of that mode.
    if (tradeType != 1 && tradeType != 2)
        return;
    const bool real = tradeType == 2;
    if (real == m_realMode)
        return;
    m_realMode = real;
    (real ? m_ui.pushButton_Real : m_ui.pushButton_Sim)->setChecked(true);
    WT_FUNC_REAL_SIM_SWITCH(real ? 1 : 0, 2);
    m_current.simulated = !real;
    // The other account must belong to the mode just left: the saved current account when
    // it does, otherwise none.
    const Quillon::QuoteUserInfo saved = CHostContext::instance().systemConfig().getCurrentUser();
    if (saved.simulated == real && saved.user != m_current.user)
        m_other = saved;
    else
        m_other = Quillon::QuoteUserInfo();
    update();
}

// Saves the account once both logins have succeeded, then goes on to the quote connection. A
// failed save is reported but does not stop the login.
void CLoginDlg::onPushLoginReply(const QJsonObject &reply)
{
    if (number(reply, "login_status") != 0) {
        disconnectProgress();
        fail(tr("登录推送服务失败，请重试..."), nullptr, describeOr(reply, tr("登录推送服务失败")));
        return;
    }
    Quillon::CSystemConfig &config = CHostContext::instance().systemConfig();
    // The password is cleared in this copy only; m_current keeps it for the running session.
    Quillon::QuoteUserInfo saved = m_current;
    if (!saved.savePassword)
        saved.password.clear();
    // The current and sub user first: the record's write takes them along, so the login
    // writes the accounts once.
    config.setCurrentUser(QString::fromStdString(m_current.user));
    config.setCurrentSubUser(QString::fromStdString(m_other.user));
    if (!config.addUser(saved)) {
        // The login goes on once the user has read why the account was not saved; no reply
        // is awaited meanwhile.
        m_step = Step::Idle;
        showWarning(this, accountNotSaved(QString::fromStdString(saved.user)));
        // The user may have ended the dialog while the box was open; connecting now would carry on
        // a login nobody waits for.
        if (m_ended)
            return;
    }
    connectQuote();
}

// Tells two causes apart: the list of accounts is full, where the text names the limit and the
// file to edit, or the write itself failed, where the configuration's own error is shown.
QString CLoginDlg::accountNotSaved(const QString &userName)
{
    Quillon::CSystemConfig &config = CHostContext::instance().systemConfig();
    const QString file = QStringLiteral("users.json");
    // The dialog offers no way to remove a saved account: the file is where that is done.
    const QString cause =
        config.refusesUser(userName)
            ? tr("最多保存%1个账号，已经存满。本次登录不受影响，下次登录需要重新输入这个账号。要保存它，请先从%2中删除一个不再使用的账号。")
                  .arg(Quillon::UserListBounds::MaxUsers)
                  .arg(QDir::toNativeSeparators(config.userConfigPath().absoluteFilePath(file)))
            : config.lastSaveError();
    return CSaveFailure::message(
        {CSaveFailure::item(tr("账号“%1”").arg(LayoutBounds::shownName(userName)), file, cause)});
}

void CLoginDlg::onMenuRightsReply(const QJsonObject &reply)
{
    if (number(reply, "error_no") != 0) {
        fail(tr("获取菜单权限失败，请重试..."), nullptr, describeOr(reply, member(reply, "error_info")));
        return;
    }
    // menu_config is a string that itself contains JSON, hence the second parse. Text that does
    // not parse yields an empty object, and jsonToMenuRights then works on that.
    const QJsonObject menus = QJsonDocument::fromJson(member(reply, "menu_config").toUtf8()).object();
    qCDebug(lcHostLogin) << "CLoginDlg menu rights" << QJsonDocument(menus).toJson(QJsonDocument::Compact);
    CHostContext::instance().setMenuRights(jsonToMenuRights(menus));
    m_step = Step::CapitalAccounts;
    setStatusText(tr("正在获取资金账号..."));
    WT_FUNC_QUERYCAPTIALLIST(QByteArray::fromStdString(m_current.user));
}

// The reply serves only as a go-ahead here: its error number is checked, and no account from it is
// stored. A refusal shows "describe" if present, else "error_info".
void CLoginDlg::onCapitalAccountsReply(const QJsonObject &reply)
{
    if (number(reply, "error_no") != 0) {
        fail(tr("获取资金账号失败，请重试..."), nullptr, describeOr(reply, member(reply, "error_info")));
        return;
    }
    m_step = Step::TradeList;
    setStatusText(tr("正在获取可交易品种..."));
    WT_FUNC_GETTRADESTOCKLIST(QByteArray::fromStdString(m_current.user));
}

void CLoginDlg::onTradeListReply(const QJsonObject &reply)
{
    if (number(reply, "error_no") != 0) {
        fail(tr("获取可交易列表品种，请重试..."), nullptr, describeOr(reply, member(reply, "error_info")));
        return;
    }
    // Accepted is set first so that no further chain reply matches a step. accept() then reaches
    // done(), which also drops the signals of the quote connection.
    m_step = Step::Accepted;
    unregisterCallback();
    accept();
}

// Changes only the status text and the link flags; m_step stays as it is, so the chain keeps
// waiting for its reply. A notice for the mode not in use is ignored.
void CLoginDlg::onNotification(const QJsonObject &reply)
{
    if (member(reply, "func") != QLatin1String("Connect_Status"))
        return;
    const int tradeType = number(reply, "trade_type");
    if ((tradeType == 1 && m_realMode) || (tradeType == 2 && !m_realMode))
        return;
    if (number(reply, "connection_status") != 2)
        return;
    const QString both = tr("交易/推送服务连接失败，请稍后再试...");
    switch (number(reply, "connection_type")) {
    case 2:
        m_tradeLinkUp = false;
        // The text depends on both flags: if the trade link (type 2) fails first and the push link
        // (type 3) after it, the first notice names the trade service alone and the second shows
        // the text for both.
        setStatusText(m_pushLinkUp ? tr("交易服务连接失败，请稍后再试...") : both);
        break;
    case 3:
        m_pushLinkUp = false;
        setStatusText(m_tradeLinkUp ? tr("推送服务连接失败，请稍后再试...") : both);
        break;
    default: break;
    }
}

void CLoginDlg::onInitializeProgress(const QString &text, int total, int done)
{
    // Without a total there is nothing to divide by, so the text is shown alone and the bar
    // disappears.
    if (total < 1) {
        setStatusText(text);
        m_ui.progress->hide();
        return;
    }
    // Widened before the multiplication: 30,000,000 * 100 is 3,000,000,000, beyond a 32-bit int.
    // The division rounds down, so 37 of 150 shows as 24%.
    const int percent = int(qint64(done) * 100 / total);
    // arg fills the lowest marker first, so the number goes in before the text. A percent sign
    // followed by a digit inside the text is then not mistaken for a marker.
    setStatusText(QStringLiteral("%2(%1%)").arg(percent).arg(text));
    m_ui.progress->setRange(0, total);
    m_ui.progress->setValue(done);
    m_ui.progress->show();
}

// The signal stays connected until the dialog ends, so a further code list update can arrive at a
// later step; the check keeps it from asking for the menu rights again.
void CLoginDlg::onQuoteReady()
{
    if (!awaits(Step::QuoteConnecting, "code list update"))
        return;
    disconnectProgress();
    m_step = Step::MenuRights;
    setStatusText(tr("正在获取菜单权限..."));
    WT_FUNC_MENURIGHT(QByteArray::fromStdString(m_current.user));
}

void CLoginDlg::onQuoteComplete(bool ok)
{
    // A connection that started but failed would otherwise leave the chain waiting for good.
    if (ok || m_step != Step::QuoteConnecting)
        return;
    disconnectProgress();
    m_ui.progress->hide();
    const QString reason = m_connection->errorMsg();
    fail(reason, nullptr, reason);
}

void CLoginDlg::setStatusText(const QString &text)
{
    m_ui.status->setText(text);
    emit statusTextChanged(text);
}

void CLoginDlg::disconnectProgress()
{
    disconnect(m_connection, &Quillon::CQuillonConnection::initializeProgress, this, &CLoginDlg::onInitializeProgress);
}

void CLoginDlg::unregisterCallback()
{
    WT_FUNC_UNREGISTERCALLBACK(&CLoginDlg::wtMsgCallback, this);
}

// Closing a visible QDialog counts as a rejection, so done() still runs and does the remaining
// disconnecting.
void CLoginDlg::onCloseClicked()
{
    unregisterCallback();
    close();
}

// accept, reject and close meet here. m_ended guards the teardown against a second run and also
// makes queued replies and returning message boxes stop. The connection object belongs to the
// caller, so its signals are disconnected here without waiting for the dialog's destruction.
void CLoginDlg::done(int result)
{
    if (!m_ended) {
        m_ended = true;
        unregisterCallback();
        disconnectProgress();
        disconnect(m_connection, &Quillon::CQuillonConnection::updateCodeListFinished, this, &CLoginDlg::onQuoteReady);
        disconnect(m_connection, &Quillon::CQuillonConnection::complete, this, &CLoginDlg::onQuoteComplete);
    }
    CMovableUI<QDialog>::done(result);
}
