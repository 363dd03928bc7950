/*
 * Collects a phone number, code and new password, checks them locally and sends them to web
 * functions looked up by name, with the mode fixed at construction choosing between two pairs of
 * names. Asking for a code starts a countdown, and its counter also tells the submit step whether
 * a code was ever asked for. Both requests wait in a nested event loop, so each handler guards the
 * window with a QPointer before touching members again. Mouse handling works in two stages: moves
 * without the left button held set the region and cursor, then a press and drag act on that stored
 * region.
 */
#include "login/RegisterUI.h"

#include "core/HostContext.h"
#include "core/HttpRequest.h"
#include "core/LogCategories.h"
#include "widgets/MessageBox.h"

#include <QColor>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRegExp>
#include <QRegExpValidator>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace {
constexpr int kRequestTimeoutSeconds = 5;
// Both limits are repeated in the password validator's pattern and in the refusal text of
// onRegister, so the three must change together.
constexpr int kMinPasswordLength = 8;
constexpr int kMaxPasswordLength = 20;
// Depth of the resize bands, counted inward from the edge pixel.
constexpr int kEdge = 2;

// Parameter names come from the configuration, so their letter case is ignored: "newpassword"
// matches "newPassword".
bool sameName(const QString &name, const char *wanted)
{
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

// application/x-www-form-urlencoded; every reserved character is escaped, so a
// '%', '&' or '+' in a password arrives as typed.
QByteArray formBody(const QList<QPair<QString, QString>> &items)
{
    QByteArray body;
    for (const auto &item : items) {
        // An item always adds at least its '=', so an empty body can only mean that this is the
        // first one. Two items give "phone=1&code=2".
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(item.first) + '=' + QUrl::toPercentEncoding(item.second);
    }
    return body;
}
} // namespace

// Any mode value other than RegisterModeReset is taken as sign-up, so the rest of the class needs
// to tell only two cases apart.
RegisterUI::RegisterUI(int mode, QWidget *parent)
    : QDialog(parent)
    , m_mode(mode == RegisterModeReset ? RegisterModeReset : RegisterModeSignUp)
    , m_timer(new QTimer(this))
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // With this attribute Qt paints no background behind the window; paintEvent has to cover the
    // whole area itself.
    setAttribute(Qt::WA_TranslucentBackground);
    m_ui.setupUi(this);
    // Without tracking, the resize bands would only be found by moves during a drag.
    setMouseTracking(true);

    // Must follow setupUi, which sets the text whose place marker is filled with the application
    // name here.
    m_ui.agreement_btn->setText(m_ui.agreement_btn->text().arg(CHostContext::instance().systemConfig().getAppName()));

    // A validator stops wrong characters and excess length but lets unfinished input stand, so
    // "23" can remain in this field and a three-letter password in the ones below. That is why
    // onRegister checks the phone rule and the lengths again.
    m_ui.phone_edit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]{0,11}")), this));
    auto *passwordValidator = new QRegExpValidator(QRegExp(QStringLiteral("[a-zA-Z0-9#@!~%^&*.]{8,20}")), this);
    m_ui.password_edit->setValidator(passwordValidator);
    m_ui.confirm_edit->setValidator(passwordValidator);

    const QString closeImage = QStringLiteral("login/Close");
    m_ui.close->setImages(closeImage, closeImage, closeImage, closeImage);
    connect(m_ui.code_btn, &QPushButton::clicked, this, &RegisterUI::onGetCode);
    connect(m_ui.register_btn, &QPushButton::clicked, this, &RegisterUI::onRegister);
    connect(m_ui.close, &QPushButton::clicked, this, &QWidget::close);

    m_ui.time_label->hide();
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &RegisterUI::onCountdown);

    if (m_mode == RegisterModeReset) {
        m_ui.password_edit->setPlaceholderText(tr("输入新密码"));
        m_ui.register_btn->setText(tr("修改密码"));
        m_ui.agreement_btn->hide();
    } else {
        m_ui.register_btn->setText(tr("同意以下协议并注册"));
    }
}

RegisterUI::~RegisterUI() = default;

bool RegisterUI::isValidPhone(const QString &phone)
{
    static const QRegExp rule(QStringLiteral("^1[0-9]{10}$"));
    return rule.exactMatch(phone);
}

Quillon::WebFuncInfo RegisterUI::webFunction(const char *name) const
{
    return CHostContext::instance().systemConfig().getWebFunction(QLatin1String(name));
}

void RegisterUI::showBox(const QString &text)
{
    CMessageBox::showMessage(this, CMessageBox::Warning, text, QMessageBox::NoButton);
}

// An unreadable body yields an empty object, so the message becomes empty and the result is false
// without a separate branch. The code must be a JSON number: 200 passes, the string "200" does
// not.
bool RegisterUI::replySucceeded(const QByteArray &body, QString *message)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        qCDebug(lcHostLogin).noquote() << QStringLiteral("===> QJsonDocument：") + QString::fromUtf8(body);
    const QJsonObject reply = doc.object();
    if (message)
        *message = reply.value(QStringLiteral("message")).toString();
    const QJsonValue code = reply.value(QStringLiteral("code"));
    return code.isDouble() && code.toDouble() == 200;
}

void RegisterUI::onGetCode()
{
    const QString phone = m_ui.phone_edit->text();
    if (phone.isEmpty()) {
        showBox(tr("请输入手机号"));
        return;
    }
    if (!isValidPhone(phone)) {
        showBox(tr("手机号错误，请输入正确的手机号"));
        return;
    }
    // The lookup comes before the countdown starts, so a function without a URL leaves the button
    // and the counter as they were.
    const Quillon::WebFuncInfo function = webFunction(m_mode == RegisterModeReset ? "ResetMsg" : "getCode");
    if (function.url.empty())
        return;

    // The button is hidden before the request because events are still handled while it waits; a
    // second click could otherwise send another one.
    m_ui.code_btn->hide();
    m_ui.time_label->show();
    m_counter = kCountdownSeconds;
    m_ui.time_label->setText(QString::number(m_counter) + tr("秒"));
    m_timer->start();

    const QString urlText = QString::fromStdString(function.url);
    QUrl url;
    if (m_mode == RegisterModeReset) {
        // The phone rule lets only digits through, so joining the text is safe.
        url = QUrl(urlText + phone);
    } else {
        url = QUrl(urlText);
        // Starts from the query already in the configured URL, so fixed parameters there survive.
        // Names are sent in their configured spelling, and those matching neither case below are
        // left out.
        QUrlQuery query(url);
        for (const QString &name : function.params) {
            if (sameName(name, "phone"))
                query.addQueryItem(name, phone);
            else if (sameName(name, "type"))
                query.addQueryItem(name, QStringLiteral("2"));
        }
        url.setQuery(query);
    }

    QPointer<RegisterUI> self(this);
    QByteArray body;
    httpRequest(url, body, kRequestTimeoutSeconds, {}, QByteArrayLiteral("GET"));
    // The request waited in a nested event loop: the window may be gone.
    if (!self)
        return;
    if (!replySucceeded(body, nullptr))
        showBox(tr("验证码获取错误！"));
}

// Runs once a second. From 300, 299 ticks bring the counter to 1 and the 300th brings the button
// back. The counter then rests at 1 and does not reach 0, which onRegister relies on.
void RegisterUI::onCountdown()
{
    if (m_counter > 1) {
        --m_counter;
    } else if (m_counter == 1) {
        m_ui.code_btn->show();
        m_ui.time_label->hide();
        m_timer->stop();
    }
    m_ui.time_label->setText(QString::number(m_counter) + tr("秒"));
}

void RegisterUI::onRegister()
{
    const QString phone = m_ui.phone_edit->text();
    const QString code = m_ui.code_edit->text();
    const QString password = m_ui.password_edit->text();
    const QString confirmation = m_ui.confirm_edit->text();

    QString refusal;
    // The first failed check decides the message. A counter of 0 means that no code was requested
    // from this window; after a request it stays at 1 or more, so a code can still be submitted
    // once the countdown has ended.
    if (phone.isEmpty())
        refusal = tr("请输入手机号");
    else if (!isValidPhone(phone))
        refusal = tr("手机号错误，请输入正确的手机号");
    else if (code.isEmpty())
        refusal = tr("请输入验证码");
    else if (m_counter == 0)
        refusal = tr("验证码错误！");
    else if (password.isEmpty())
        refusal = tr("请输入密码");
    else if (password.size() < kMinPasswordLength || password.size() > kMaxPasswordLength)
        refusal = tr("密码长度须在8~20位");
    else if (confirmation.isEmpty())
        refusal = tr("请输入确认密码");
    else if (password != confirmation)
        refusal = tr("密码与确认密码不一致！");
    if (!refusal.isEmpty()) {
        showBox(refusal);
        return;
    }

    const Quillon::WebFuncInfo function = webFunction(m_mode == RegisterModeReset ? "ResetPassword" : "Register");
    if (function.url.empty())
        return;

    // The form goes in the body, so that passwords never appear in a URL.
    QList<QPair<QString, QString>> items;
    // The configuration decides which fields are sent and in what order. Names not matched here
    // are skipped, and both password spellings carry the new password.
    for (const QString &name : function.params) {
        if (sameName(name, "phone"))
            items.append({name, phone});
        else if (sameName(name, "code"))
            items.append({name, code});
        else if (sameName(name, "password") || sameName(name, "newPassword"))
            items.append({name, password});
        else if (sameName(name, "confirmPassword"))
            items.append({name, confirmation});
    }
    const QMap<QByteArray, QByteArray> headers{
        {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded")}};

    QPointer<RegisterUI> self(this);
    QByteArray body;
    httpRequest(QUrl(QString::fromStdString(function.url)), body, kRequestTimeoutSeconds, headers,
                QByteArrayLiteral("POST"), formBody(items));
    if (!self)
        return;

    QString message;
    if (replySucceeded(body, &message)) {
        showBox(m_mode == RegisterModeReset ? tr("密码修改成功") : tr("注册成功"));
        // Checked again, since the window may have been destroyed while the message box was open.
        if (self)
            hide();
    } else {
        showBox(message);
    }
}

void RegisterUI::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The opaque fill comes first because the image is drawn at its own size: where the window is
    // larger, white shows instead of the desktop behind.
    painter.fillRect(rect(), QColor(255, 255, 255, 255));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/loginBG.png")));
}

// A window 400 pixels wide at x = 100 has its left band at 100 to 102 and its right band at 497 to
// 499, three pixels each.
void RegisterUI::updateResizeRegion(const QPoint &globalPos)
{
    const QPoint tl = mapToGlobal(QPoint(0, 0));
    const QPoint br = tl + QPoint(width() - 1, height() - 1);
    const int x = globalPos.x();
    const int y = globalPos.y();
    const bool left = x >= tl.x() && x <= tl.x() + kEdge;
    const bool right = x >= br.x() - kEdge && x <= br.x();
    const bool top = y >= tl.y() && y <= tl.y() + kEdge;
    const bool bottom = y >= br.y() - kEdge && y <= br.y();

    Qt::CursorShape shape = Qt::ArrowCursor;
    // Corners are tested before edges, because a point in a corner also satisfies both single-edge
    // tests.
    if (left && top) {
        m_region = ResizeTopLeft;
        shape = Qt::SizeFDiagCursor;
    } else if (right && bottom) {
        m_region = ResizeBottomRight;
        shape = Qt::SizeFDiagCursor;
    } else if (left && bottom) {
        m_region = ResizeBottomLeft;
        shape = Qt::SizeBDiagCursor;
    } else if (right && top) {
        m_region = ResizeTopRight;
        shape = Qt::SizeBDiagCursor;
    } else if (left) {
        m_region = ResizeLeft;
        shape = Qt::SizeHorCursor;
    } else if (right) {
        m_region = ResizeRight;
        shape = Qt::SizeHorCursor;
    } else if (top) {
        m_region = ResizeTop;
        shape = Qt::SizeVerCursor;
    } else if (bottom) {
        m_region = ResizeBottom;
        shape = Qt::SizeVerCursor;
    } else {
        m_region = ResizeInside;
    }
    setCursor(shape);
}

// The press does not work out the region; it uses the one found by the last move without the left
// button. The drag offset matters only inside: pressing at (130, 140) on a window at (100, 100)
// stores (30, 40), and moving to (150, 150) then puts the window at (120, 110).
void RegisterUI::mousePressEvent(QMouseEvent *event)
{
    switch (event->button()) {
    case Qt::LeftButton:
        m_pressed = true;
        if (m_region == ResizeInside)
            m_dragOffset = event->globalPos() - frameGeometry().topLeft();
        break;
    case Qt::RightButton: showMinimized(); break;
    default: QDialog::mousePressEvent(event); break;
    }
}

void RegisterUI::mouseMoveEvent(QMouseEvent *event)
{
    if (isMaximized())
        return;
    const QPoint global = event->globalPos();
    if (!m_pressed) {
        updateResizeRegion(global);
        return;
    }
    // The parent may be a widget inside a larger window, so its top-level window is the one moved.
    // It is placed at this window's own position rather than shifted by the same distance.
    QWidget *parentWindow = parentWidget() ? parentWidget()->window() : nullptr;
    if (m_region == ResizeInside) {
        const QPoint target = global - m_dragOffset;
        move(target);
        if (parentWindow)
            parentWindow->move(target);
        return;
    }
    // The parent copies the geometry read back afterwards, so it gets the size really applied,
    // including any limit on this window.
    resizeTo(global);
    if (parentWindow)
        parentWindow->setGeometry(geometry());
}

// Moves only the dragged edges and keeps the opposite ones in place; a corner sets one horizontal
// and one vertical flag, handled independently.
void RegisterUI::resizeTo(const QPoint &globalPos)
{
    QRect r(mapToGlobal(QPoint(0, 0)), size());
    const int minWidth = minimumWidth();
    const int minHeight = minimumHeight();
    const bool moveLeft = m_region == ResizeLeft || m_region == ResizeTopLeft || m_region == ResizeBottomLeft;
    const bool moveRight = m_region == ResizeRight || m_region == ResizeTopRight || m_region == ResizeBottomRight;
    const bool moveTop = m_region == ResizeTop || m_region == ResizeTopLeft || m_region == ResizeTopRight;
    const bool moveBottom = m_region == ResizeBottom || m_region == ResizeBottomLeft || m_region == ResizeBottomRight;
    // QRect::right() is left + width - 1, hence the + 1. With left 100, width 400 and a minimum of
    // 300, right is 499 and left may reach 200 at most: a cursor at 250 gives 200 and a width of
    // exactly 300.
    if (moveLeft)
        r.setLeft(qMin(globalPos.x(), r.right() + 1 - minWidth));
    // The left edge stays, so only the width is bounded: with left 100 and a minimum of 300, a
    // cursor at 350 gives 300, not 250.
    if (moveRight)
        r.setWidth(qMax(globalPos.x() - r.left(), minWidth));
    if (moveTop)
        r.setTop(qMin(globalPos.y(), r.bottom() + 1 - minHeight));
    if (moveBottom)
        r.setHeight(qMax(globalPos.y() - r.top(), minHeight));
    setGeometry(r);
}

void RegisterUI::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    // Ends the resize; the next move without the left button finds the region and cursor afresh.
    if (m_region != ResizeInside) {
        setCursor(Qt::ArrowCursor);
        m_region = ResizeInside;
    }
}
