// The sign-up and password-reset window: its field filters and checks, the code
// request with its countdown, the submit against a local HTTP server, and the
// frameless move and resize that take the window underneath along.

#include "login/LoginDlg.h"
#include "login/RegisterUI.h"
#include "LoginTestSupport.h"
#include "support/LocalHttpServer.h"
#include "support/ModalAnswer.h"

#include <QFile>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrlQuery>

// Lets a server answer be a column of a data table, as addColumn and QFETCH need a registered
// type. It has to stay outside the unnamed namespace, because the macro specialises a template of
// Qt's global namespace.
Q_DECLARE_METATYPE(LocalHttpServer::Answer)

using namespace LoginTest;

namespace {

// Eleven digits starting with 1, so it passes isValidPhone. Tests that are about something else
// use it to get past the phone checks.
const QString kPhone = QStringLiteral("13800138000");
const QString kCodeFailed = QStringLiteral("验证码获取错误！");

using Items = QList<QPair<QString, QString>>;

// Typed character by character as key events carrying the text, so that non-ASCII
// characters arrive the way an input method would hand them over.
void typeText(QWidget *field, const QString &text)
{
    // A refused character leaves the text as it was and the next one is tried against that. Typing
    // "a b-c_d中" into a password field therefore ends as "abcd" instead of being refused as a
    // whole.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &release);
    }
}

// Callers give screen positions, since the window may move under the pointer during a drag; the
// local position is worked out anew for each event. For a move, button is NoButton and buttons
// holds what is kept down, and for a release it is the other way round, as Qt reports them.
void sendMouse(QWidget *w, QEvent::Type type, const QPoint &global, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, w->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

} // namespace

// The window under test reads its web addresses from a configuration file that the tests write,
// and these addresses lead to a server inside the test. init writes the default set before each
// row; a test that needs another set writes it before it builds its window. Most tests then fill
// the form, click a button, and compare the boxes shown with the request the server received.
class TestRegisterUI : public QObject
{
    Q_OBJECT

    QTemporaryDir m_systemDir;
    QTemporaryDir m_userDir;
    // One server for the whole run. Its answers and request counts carry over from test to test,
    // which is why tests compare counts with a value taken beforehand and set the answers they
    // depend on.
    LocalHttpServer m_server;

    // One web function per name: path and query on the local server (empty: not configured).
    void useWebFunctions(const QMap<QString, QPair<QString, QStringList>> &functions)
    {
        // Built from nothing on each call, so a function that is not named is gone from the file,
        // not left at its former value. With just getCode given, for instance, Register no longer
        // has an entry.
        QJsonObject all;
        for (auto it = functions.cbegin(); it != functions.cend(); ++it) {
            // An empty path has to stay an empty address. Passed through m_server.url() it could
            // become the address of the server itself, and the function would count as configured.
            const QString url = it.value().first.isEmpty() ? QString() : m_server.url(it.value().first).toString();
            all.insert(it.key(), QJsonObject{{"url", url}, {"params", QJsonArray::fromStringList(it.value().second)}});
        }
        QFile file(QDir(m_systemDir.path()).filePath("webfunctions.json"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(all).toJson());
        // Closed before the configuration is pointed at the directory, so that the complete file
        // is on disk and not partly in the buffer.
        file.close();
        Quillon::CSystemConfig::setSystemConfigDir(m_systemDir.path());
    }

    void useDefaultFunctions()
    {
        // The two code requests are built differently. getCode gets its values as query items,
        // while the address of ResetMsg ends where the phone number is to be joined on.
        useWebFunctions({{"getCode", {"/code", {"phone", "type"}}},
                         {"ResetMsg", {"/msg?phone=", {"phone"}}},
                         {"Register", {"/register", {"phone", "code", "password", "confirmPassword"}}},
                         {"ResetPassword", {"/reset", {"phone", "code", "newPassword", "confirmPassword"}}}});
    }

    // A code request that the server answers.
    void requestCode(RegisterUI &ui)
    {
        // Takes the boxes of this request, so that they do not get into the list of the watcher a
        // test creates afterwards. The phone field is left holding kPhone; tests that need another
        // number must set it after this call.
        BoxWatcher watcher;
        ui.form()->phone_edit->setText(kPhone);
        QTest::mouseClick(ui.form()->code_btn, Qt::LeftButton);
        QVERIFY(ui.counter() > 0);
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_server.start());
        // The temporary directory replaces the shipped one as a whole, so quillon.json has to be
        // copied in beside the generated webfunctions.json.
        QVERIFY(QFile::copy(TestSupport::programDir() + "/quillon/system/quillon.json",
                            QDir(m_systemDir.path()).filePath("quillon.json")));
        Quillon::CSystemConfig::setUserConfigDir(m_userDir.path());
        m_server.setAnswer("/code", LocalHttpServer::ok(R"({"code":200})"));
        m_server.setAnswer("/msg", LocalHttpServer::ok(R"({"code":200})"));
    }

    // Runs before each row and so undoes the function set that a previous test has written.
    void init() { useDefaultFunctions(); }

    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    // Takes the configuration off the two temporary directories before they are deleted along with
    // the test object.
    void cleanupTestCase()
    {
        Quillon::CSystemConfig::setSystemConfigDir(QString());
        Quillon::CSystemConfig::setUserConfigDir(QString());
    }

    void modeTexts()
    {
        RegisterUI signUp(RegisterModeSignUp, nullptr);
        QCOMPARE(signUp.form()->register_btn->text(), QString("同意以下协议并注册"));
        QCOMPARE(signUp.form()->agreement_btn->text(), "《" + config().getAppName() + "用户服务协议》");
        QVERIFY(!signUp.form()->agreement_btn->isHidden());
        QVERIFY(signUp.form()->time_label->isHidden());
        QVERIFY(signUp.windowFlags() & Qt::FramelessWindowHint);

        RegisterUI reset(RegisterModeReset, nullptr);
        QCOMPARE(reset.mode(), RegisterModeReset);
        QCOMPARE(reset.form()->register_btn->text(), QString("修改密码"));
        QCOMPARE(reset.form()->password_edit->placeholderText(), QString("输入新密码"));
        QVERIFY(reset.form()->agreement_btn->isHidden());
    }

    // The last column is what remains in the field after typing. The filters limit characters and
    // maximum length but not the minimum: "abc" stays in the password field and is refused later,
    // on submit. Of 21 typed characters the last is dropped. The code field has no such filter and
    // keeps spaces and signs.
    void fieldFilters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("twelfth digit") << "phone_edit"
                                       << "138001380001" << kPhone;
        QTest::newRow("letters in phone") << "phone_edit"
                                          << "1a3b"
                                          << "13";
        QTest::newRow("short password") << "password_edit"
                                        << "abc"
                                        << "abc";
        QTest::newRow("21st character") << "password_edit"
                                        << "abcdefghij0123456789x"
                                        << "abcdefghij0123456789";
        QTest::newRow("specials") << "confirm_edit"
                                  << "#@!~%^&*.aZ9"
                                  << "#@!~%^&*.aZ9";
        QTest::newRow("refused") << "confirm_edit"
                                 << "a b-c_d中"
                                 << "abcd";
        QTest::newRow("code takes anything") << "code_edit"
                                             << "a b-1"
                                             << "a b-1";
    }

    void fieldFilters()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        RegisterUI ui(RegisterModeSignUp, nullptr);
        auto *edit = ui.findChild<QLineEdit *>(field);
        typeText(edit, typed);
        QCOMPARE(edit->text(), kept);
    }

    // Valid means exactly eleven digits with a leading 1. Each refused row breaks one part of
    // that: the first digit, the length in either direction, or a letter in the last place.
    void phoneRule_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("valid");
        QTest::newRow("eleven from 1") << kPhone << true;
        QTest::newRow("eleven from 2") << "23800138000" << false;
        QTest::newRow("ten from 1") << "1380013800" << false;
        QTest::newRow("twelve") << "138001380001" << false;
        QTest::newRow("letter") << "1380013800a" << false;
        QTest::newRow("empty") << "" << false;
    }

    void phoneRule()
    {
        QFETCH(QString, phone);
        QFETCH(bool, valid);
        QCOMPARE(RegisterUI::isValidPhone(phone), valid);
    }

    void codeRequestRefusesBadPhones_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("box");
        QTest::newRow("empty") << ""
                               << "请输入手机号";
        QTest::newRow("not from 1") << "23800138000"
                                    << "手机号错误，请输入正确的手机号";
        QTest::newRow("too short") << "1380013800"
                                   << "手机号错误，请输入正确的手机号";
    }

    void codeRequestRefusesBadPhones()
    {
        QFETCH(QString, phone);
        QFETCH(QString, box);
        RegisterUI ui(RegisterModeSignUp, nullptr);
        ui.show();
        // The server counts over the whole run, so the check that nothing was sent compares with
        // this value and not with zero.
        const int before = m_server.requestCount("/code");
        BoxWatcher watcher;
        ui.form()->phone_edit->setText(phone);
        QTest::mouseClick(ui.form()->code_btn, Qt::LeftButton);
        QCOMPARE(watcher.texts(), QStringList{box});
        QCOMPARE(watcher.boxes.first().parent, &ui);
        QCOMPARE(m_server.requestCount("/code"), before);
        QVERIFY(!ui.form()->code_btn->isHidden());
        QCOMPARE(ui.counter(), 0);
    }

    void unconfiguredFunctionsDoNothing()
    {
        // Both functions are present but have an empty address. The click must then leave no
        // trace: no box, no hidden button and no running countdown.
        useWebFunctions({{"getCode", {"", {"phone"}}}, {"Register", {"", {"phone"}}}});
        RegisterUI ui(RegisterModeSignUp, nullptr);
        ui.show();
        BoxWatcher watcher;
        ui.form()->phone_edit->setText(kPhone);
        QTest::mouseClick(ui.form()->code_btn, Qt::LeftButton);
        QVERIFY(!ui.form()->code_btn->isHidden());
        QCOMPARE(ui.counter(), 0);
        QVERIFY(!ui.countdownTimer()->isActive());
        QCOMPARE(watcher.texts(), QStringList{});
    }

    void codeRequestUrl_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("sign-up") << 0 << "/code" << QStringList{"phone", "type"} << QByteArray("/code")
                                 << QByteArray("phone=13800138000&type=2");
        // Names are matched without regard to case but sent as configured, and in the configured
        // order. "Type" and "PHONE" get their values, the unknown "x" is left out, and the query
        // already in the address stays in front: src=pc, then Type, then PHONE.
        QTest::newRow("names as configured, after the query")
            << 0 << "/code?src=pc" << QStringList{"Type", "x", "PHONE"} << QByteArray("/code")
            << QByteArray("src=pc&Type=2&PHONE=13800138000");
        // Resetting ignores the parameter list, even with names it does not know, and simply adds
        // the number to the end of the address. After "/msg?phone=" it becomes a query value,
        // after "/msg/" the last part of the path.
        QTest::newRow("reset joins the number") << 1 << "/msg?phone=" << QStringList{"type", "zzz"}
                                                << QByteArray("/msg") << QByteArray("phone=13800138000");
        QTest::newRow("reset joins to a path")
            << 1 << "/msg/" << QStringList{"phone"} << QByteArray("/msg/13800138000") << QByteArray();
    }

    void codeRequestUrl()
    {
        QFETCH(int, mode);
        QFETCH(QString, configured);
        QFETCH(QStringList, params);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, query);
        // Just the function belonging to the mode is configured, so a window that looked up the
        // other one would send nothing and fail the comparison of the request.
        useWebFunctions({{mode == 0 ? "getCode" : "ResetMsg", {configured, params}}});
        // Answers are kept by path without the query. The row that joins the number to the path
        // therefore needs an answer of its own under that longer path.
        m_server.setAnswer(path, LocalHttpServer::ok(R"({"code":200})"));
        RegisterUI ui(mode, nullptr);
        ui.show();
        BoxWatcher watcher;
        ui.form()->phone_edit->setText(kPhone);
        QTest::mouseClick(ui.form()->code_btn, Qt::LeftButton);
        const LocalHttpServer::Request request = m_server.lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, path);
        QCOMPARE(request.query, query);
        QVERIFY(request.body.isEmpty());
        QCOMPARE(watcher.texts(), QStringList{});
    }

    // Success takes an HTTP success and the number 200 as code. The text "200" is refused, and so
    // is a good body under HTTP status 500. The countdown starts in each of these cases, so a
    // failed request cannot be repeated at once either.
    void failedCodeRequestStillCountsDown_data()
    {
        QTest::addColumn<LocalHttpServer::Answer>("answer");
        QTest::newRow("code as text") << LocalHttpServer::ok(R"({"code":"200"})");
        QTest::newRow("other code") << LocalHttpServer::ok(R"({"code":500})");
        QTest::newRow("no code") << LocalHttpServer::ok("{}");
        QTest::newRow("not json") << LocalHttpServer::ok("<html>busy</html>");
        QTest::newRow("http error") << LocalHttpServer::status(500, R"({"code":200})");
        QTest::newRow("dropped") << LocalHttpServer::closed();
    }

    void failedCodeRequestStillCountsDown()
    {
        QFETCH(LocalHttpServer::Answer, answer);
        m_server.setAnswer("/code", answer);
        RegisterUI ui(RegisterModeSignUp, nullptr);
        ui.show();
        BoxWatcher watcher;
        ui.form()->phone_edit->setText(kPhone);
        QTest::mouseClick(ui.form()->code_btn, Qt::LeftButton);
        // Put back before the first check, because a failing check leaves the function and later
        // tests would then get the bad answer.
        m_server.setAnswer("/code", LocalHttpServer::ok(R"({"code":200})"));
        QCOMPARE(watcher.texts(), QStringList{kCodeFailed});
        QVERIFY(ui.form()->code_btn->isHidden());
        QVERIFY(ui.countdownTimer()->isActive());
    }

    void countdownBringsTheButtonBack()
    {
        RegisterUI ui(RegisterModeSignUp, nullptr);
        ui.show();
        requestCode(ui);
        QVERIFY(ui.form()->code_btn->isHidden());
        QVERIFY(!ui.form()->time_label->isHidden());
        // Either text is right: the first tick may already have passed by the time the label is
        // read.
        QVERIFY(ui.form()->time_label->text() == "300秒" || ui.form()->time_label->text() == "299秒");
        QCOMPARE(ui.countdownTimer()->interval(), 1000);
        QTRY_COMPARE_WITH_TIMEOUT(ui.form()->time_label->text(), QString("299秒"), 5000);

        // The rest of the 300 ticks, quickly.
        ui.countdownTimer()->setInterval(1);
        QTRY_VERIFY(!ui.form()->code_btn->isHidden());
        QVERIFY(ui.form()->time_label->isHidden());
        QVERIFY(!ui.countdownTimer()->isActive());
        // The countdown ends at 1, not at 0, and the label keeps that last text while hidden.
        // Whether a countdown is running is therefore told by the timer, not by a counter above
        // zero.
        QCOMPARE(ui.counter(), 1);
        QCOMPARE(ui.form()->time_label->text(), QString("1秒"));

        // A new request starts over.
        ui.countdownTimer()->setInterval(1000);
        requestCode(ui);
        QCOMPARE(ui.counter(), RegisterUI::kCountdownSeconds);
        QVERIFY(ui.form()->code_btn->isHidden());
    }

    // The rows follow the order of the checks: phone, code, password, its length, confirmation,
    // equality. With requested set to false no code was asked for, and the code typed in is
    // refused on the spot. The length here is 8 to 20, so 3 and 21 characters get the same text.
    void submitChecks_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("requested");
        QTest::addColumn<QString>("box");
        const QString pw = QStringLiteral("abcd1234");
        QTest::newRow("no phone") << ""
                                  << "1" << pw << pw << true << "请输入手机号";
        QTest::newRow("bad phone") << "23800138000"
                                   << "1" << pw << pw << true << "手机号错误，请输入正确的手机号";
        QTest::newRow("no code") << kPhone << "" << pw << pw << true << "请输入验证码";
        QTest::newRow("code never requested") << kPhone << "1234" << pw << pw << false << "验证码错误！";
        QTest::newRow("no password") << kPhone << "1234"
                                     << "" << pw << true << "请输入密码";
        QTest::newRow("short password") << kPhone << "1234"
                                        << "abc"
                                        << "abc" << true << "密码长度须在8~20位";
        QTest::newRow("long password") << kPhone << "1234" << QString(21, 'a') << QString(21, 'a') << true
                                       << "密码长度须在8~20位";
        QTest::newRow("no confirmation") << kPhone << "1234" << pw << "" << true << "请输入确认密码";
        QTest::newRow("mismatch") << kPhone << "1234" << pw << "abcd1235" << true << "密码与确认密码不一致！";
    }

    void submitChecks()
    {
        QFETCH(QString, phone);
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(bool, requested);
        QFETCH(QString, box);
        RegisterUI ui(RegisterModeSignUp, nullptr);
        ui.show();
        // Comes before the fields are filled, because requestCode writes its own phone number into
        // the form. The other way round, the rows with an empty or wrong number would be tested
        // with a valid one.
        if (requested)
            requestCode(ui);
        ui.form()->phone_edit->setText(phone);
        ui.form()->code_edit->setText(code);
        ui.form()->password_edit->setText(password);
        ui.form()->confirm_edit->setText(confirmation);
        // Compared again after the click: a failed check must stop the submit before anything
        // reaches the server.
        const int before = m_server.requestCount("/register");
        BoxWatcher watcher;
        QTest::mouseClick(ui.form()->register_btn, Qt::LeftButton);
        QCOMPARE(watcher.texts(), QStringList{box});
        QCOMPARE(m_server.requestCount("/register"), before);
        QVERIFY(ui.isVisible());
        QCOMPARE(ui.form()->password_edit->text(), password);
    }

    void submitSendsTheFormInTheBody_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<Items>("items");
        QTest::addColumn<QString>("box");
        // Chosen for the characters that mean something in a form body. Sent unescaped, the &
        // would split the item in two and %41 would come back as the letter A. The comparison of
        // decoded items holds just if they were escaped.
        const QString pw = QStringLiteral("p%41&x+#.~!");
        const QString confirm = pw;
        QTest::newRow("sign-up")
            << 0 << "/register" << QStringList{"phone", "code", "password", "confirmPassword"} << QByteArray()
            << Items{{"phone", kPhone}, {"code", "12 34"}, {"password", pw}, {"confirmPassword", confirm}}
            << "注册成功";
        // The same name rule as for the code request: case does not matter for matching, the
        // configured spelling is sent, and "extra" is left out. The query of the address stays in
        // the address while the form goes into the body.
        QTest::newRow("names as configured, others left out")
            << 0 << "/register?src=pc" << QStringList{"Code", "extra", "PHONE", "PASSWORD"} << QByteArray("src=pc")
            << Items{{"Code", "12 34"}, {"PHONE", kPhone}, {"PASSWORD", pw}} << "注册成功";
        QTest::newRow("reset")
            << 1 << "/reset" << QStringList{"phone", "code", "newPassword", "confirmPassword"} << QByteArray()
            << Items{{"phone", kPhone}, {"code", "12 34"}, {"newPassword", pw}, {"confirmPassword", confirm}}
            << "密码修改成功";
    }

    void submitSendsTheFormInTheBody()
    {
        QFETCH(int, mode);
        QFETCH(QString, configured);
        QFETCH(QStringList, params);
        QFETCH(QByteArray, query);
        QFETCH(Items, items);
        QFETCH(QString, box);
        // The code functions are needed as well, since the submit is refused unless a code was
        // requested first. Both are listed so that the same set does for either mode.
        useWebFunctions({{"getCode", {"/code", {"phone"}}},
                         {"ResetMsg", {"/msg?phone=", {"phone"}}},
                         {mode == 0 ? "Register" : "ResetPassword", {configured, params}}});
        // Drops a query such as ?src=pc, because the server looks up its answers by path and the
        // request is compared with path and query separately.
        const QByteArray path = QUrl(configured).path().toUtf8();
        m_server.setAnswer(path, LocalHttpServer::ok(R"({"code":200})"));

        QWidget owner;
        owner.show();
        RegisterUI ui(mode, &owner);
        ui.show();
        requestCode(ui);
        ui.form()->code_edit->setText("12 34");
        QTest::keyClicks(ui.form()->password_edit, "p%41&x+#.~!");
        QCOMPARE(ui.form()->password_edit->text(), QString("p%41&x#.~!")); // '+' is not taken
        // Typing cannot produce the '+', so the full password is set directly to get that
        // character into the request as well. The last item of each row is the password or its
        // confirmation, which hold the same text here.
        ui.form()->password_edit->setText(items.last().second);
        ui.form()->confirm_edit->setText(items.last().second);
        BoxWatcher watcher;
        QTest::mouseClick(ui.form()->register_btn, Qt::LeftButton);

        const LocalHttpServer::Request request = m_server.lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, path);
        QCOMPARE(request.query, query);
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        const QUrlQuery form(QString::fromUtf8(request.body));
        QCOMPARE(form.queryItems(QUrl::FullyDecoded), items);
        QCOMPARE(watcher.texts(), QStringList{box});
        // Success closes the window by itself, in contrast to failedSubmitKeepsTheWindow, where it
        // stays open with its fields filled.
        QVERIFY(ui.isHidden());
    }

    // The box shows the message of the server, and is still shown, with an empty text, when there
    // is none. As with the code request, the text "200" is not the number 200, and a good body
    // under an HTTP error does not count.
    void failedSubmitKeepsTheWindow_data()
    {
        QTest::addColumn<LocalHttpServer::Answer>("answer");
        QTest::addColumn<QString>("box");
        QTest::newRow("message") << LocalHttpServer::ok(R"({"code":401,"message":"验证码已过期"})") << "验证码已过期";
        QTest::newRow("code as text") << LocalHttpServer::ok(R"({"code":"200","message":"x"})") << "x";
        QTest::newRow("no message") << LocalHttpServer::ok(R"({"code":500})") << "";
        QTest::newRow("not json") << LocalHttpServer::ok("busy") << "";
        QTest::newRow("http error") << LocalHttpServer::status(503, R"({"code":200})") << "";
        QTest::newRow("dropped") << LocalHttpServer::closed() << "";
    }

    void failedSubmitKeepsTheWindow()
    {
        QFETCH(LocalHttpServer::Answer, answer);
        QFETCH(QString, box);
        m_server.setAnswer("/register", answer);
        RegisterUI ui(RegisterModeSignUp, nullptr);
        ui.show();
        requestCode(ui);
        ui.form()->code_edit->setText("1234");
        ui.form()->password_edit->setText("abcd1234");
        ui.form()->confirm_edit->setText("abcd1234");
        BoxWatcher watcher;
        QTest::mouseClick(ui.form()->register_btn, Qt::LeftButton);
        QCOMPARE(watcher.texts(), QStringList{box});
        QVERIFY(ui.isVisible());
        QCOMPARE(ui.form()->code_edit->text(), QString("1234"));
    }

    // The resize bands are 3 pixels wide. In the window of 700 by 430 that is x 0 to 2 and 697 to
    // 699, and y 0 to 2 and 427 to 429. The last two rows lie one pixel further in, at x 3 and y
    // 426. Where two bands meet, the corner wins over the edge.
    void regionFollowsTheMouse_data()
    {
        QTest::addColumn<QPoint>("local");
        QTest::addColumn<int>("region");
        QTest::addColumn<int>("cursor");
        QTest::newRow("top-left") << QPoint(2, 2) << int(ResizeTopLeft) << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-right") << QPoint(697, 429) << int(ResizeBottomRight) << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-left") << QPoint(0, 427) << int(ResizeBottomLeft) << int(Qt::SizeBDiagCursor);
        QTest::newRow("top-right") << QPoint(699, 1) << int(ResizeTopRight) << int(Qt::SizeBDiagCursor);
        QTest::newRow("left") << QPoint(2, 200) << int(ResizeLeft) << int(Qt::SizeHorCursor);
        QTest::newRow("right") << QPoint(697, 200) << int(ResizeRight) << int(Qt::SizeHorCursor);
        QTest::newRow("top") << QPoint(350, 0) << int(ResizeTop) << int(Qt::SizeVerCursor);
        QTest::newRow("bottom") << QPoint(350, 427) << int(ResizeBottom) << int(Qt::SizeVerCursor);
        QTest::newRow("inside by the left band") << QPoint(3, 200) << int(ResizeInside) << int(Qt::ArrowCursor);
        QTest::newRow("inside by the bottom band") << QPoint(350, 426) << int(ResizeInside) << int(Qt::ArrowCursor);
    }

    void regionFollowsTheMouse()
    {
        QFETCH(QPoint, local);
        QFETCH(int, region);
        QFETCH(int, cursor);
        RegisterUI ui(RegisterModeSignUp, nullptr);
        ui.setGeometry(100, 100, 700, 430);
        ui.show();
        // No button is down, so this is plain hovering: it picks the region and the cursor but
        // must not move or resize anything.
        sendMouse(&ui, QEvent::MouseMove, ui.mapToGlobal(local), Qt::NoButton, Qt::NoButton);
        QCOMPARE(int(ui.region()), region);
        QCOMPARE(int(ui.cursor().shape()), cursor);
    }

    void draggingMovesTheWindowAndItsParent()
    {
        QWidget owner;
        owner.setGeometry(100, 100, 700, 430);
        owner.show();
        RegisterUI ui(RegisterModeSignUp, &owner);
        ui.setGeometry(owner.geometry());
        ui.show();
        // A point well inside the bands, so that the press starts a move and not a resize. From
        // (100, 100) the pointer's way of (40, -30) leads to (140, 70), for the window and its
        // parent alike.
        const QPoint start = ui.mapToGlobal(QPoint(300, 60));
        sendMouse(&ui, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(ui.isPressed());
        sendMouse(&ui, QEvent::MouseMove, start + QPoint(40, -30), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(ui.pos(), QPoint(140, 70));
        QCOMPARE(owner.pos(), QPoint(140, 70));
        sendMouse(&ui, QEvent::MouseButtonRelease, start + QPoint(40, -30), Qt::LeftButton, Qt::NoButton);
        QVERIFY(!ui.isPressed());
        QCOMPARE(ui.size(), QSize(700, 430));
    }

    void edgesResizeDownToTheMinimum()
    {
        QWidget owner;
        owner.setGeometry(100, 100, 700, 430);
        owner.show();
        RegisterUI ui(RegisterModeSignUp, &owner);
        ui.setMinimumSize(600, 400);
        ui.setGeometry(owner.geometry());
        ui.show();

        // Right edge out by 50.
        const QPoint right = ui.mapToGlobal(QPoint(699, 200));
        // The hover has to come before the press, because moving without a button is what selects
        // the region that the drag then works on.
        sendMouse(&ui, QEvent::MouseMove, right, Qt::NoButton, Qt::NoButton);
        QCOMPARE(ui.region(), ResizeRight);
        sendMouse(&ui, QEvent::MouseButtonPress, right, Qt::LeftButton, Qt::LeftButton);
        sendMouse(&ui, QEvent::MouseMove, right + QPoint(50, 30), Qt::NoButton, Qt::LeftButton);
        // The width is the distance from the left edge to the pointer. The grip at local x 699 is
        // at 799 on the screen, 50 further is 849, and 849 - 100 gives 749. The 30 pixels
        // downwards have no effect, as the right edge changes just the width.
        QCOMPARE(ui.geometry(), QRect(100, 100, 749, 430));
        QCOMPARE(owner.geometry(), ui.geometry());
        sendMouse(&ui, QEvent::MouseButtonRelease, right + QPoint(50, 30), Qt::LeftButton, Qt::NoButton);
        // The release ends the resize and resets region and cursor, so the next drag needs a hover
        // of its own to choose an edge.
        QCOMPARE(ui.region(), ResizeInside);
        QCOMPARE(ui.cursor().shape(), Qt::ArrowCursor);

        // Top-left corner dragged far inwards stops at the minimum size; the opposite edges stay.
        const QPoint corner = ui.mapToGlobal(QPoint(0, 0));
        sendMouse(&ui, QEvent::MouseMove, corner, Qt::NoButton, Qt::NoButton);
        QCOMPARE(ui.region(), ResizeTopLeft);
        sendMouse(&ui, QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
        sendMouse(&ui, QEvent::MouseMove, corner + QPoint(500, 500), Qt::NoButton, Qt::LeftButton);
        // The window covered x 100 to 849 and y 100 to 530. With the right and bottom edges held,
        // the minimum of 600 by 400 puts the corner at 849 - 600 = 249 and 530 - 400 = 130. Had
        // the position followed the pointer past that point, the window would have been pushed
        // along.
        QCOMPARE(ui.geometry(), QRect(249, 130, 600, 400));
        QCOMPARE(owner.geometry(), ui.geometry());
        sendMouse(&ui, QEvent::MouseButtonRelease, corner + QPoint(500, 500), Qt::LeftButton, Qt::NoButton);
    }

    void rightClickMinimises()
    {
        RegisterUI ui(RegisterModeSignUp, nullptr);
        ui.show();
        // The same inner spot from which the left button drags. The right button must minimise
        // without leaving the pressed state behind, or later moves would count as a drag.
        QTest::mouseClick(&ui, Qt::RightButton, {}, QPoint(300, 60));
        QVERIFY(ui.windowState() & Qt::WindowMinimized);
        QVERIFY(!ui.isPressed());
    }

    void loginDialogOpensTheWindowOverItself()
    {
        quickServices();
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        QVERIFY(!dlg.registerPage());
        QPointer<RegisterUI> shown;
        // showRegisterPage runs the page modally, so it has to be closed from inside that run. The
        // page is noted first, for comparison with what registerPage() returns afterwards.
        const auto closeWhenShown = [&shown](RegisterUI *page) {
            shown = page;
            page->close();
        };
        TestSupport::AnswerModal<RegisterUI> closeReset(closeWhenShown);
        dlg.showRegisterPage(RegisterModeReset);
        // The closed page still exists and can be asked for its mode, parent and geometry. It is
        // held in a QPointer because the next showRegisterPage replaces it, and the pointer then
        // shows when it is really gone.
        QPointer<RegisterUI> first = dlg.registerPage();
        QCOMPARE(first.data(), shown.data());
        QCOMPARE(first->mode(), RegisterModeReset);
        QCOMPARE(first->parentWidget(), &dlg);
        QCOMPARE(first->geometry(), dlg.geometry());

        TestSupport::AnswerModal<RegisterUI> closeSignUp(closeWhenShown);
        dlg.showRegisterPage(RegisterModeSignUp);
        QCOMPARE(dlg.registerPage()->mode(), RegisterModeSignUp);
        QVERIFY(dlg.registerPage() != first);
        // Waits instead of checking once, as the replaced page may be deleted just when the event
        // loop runs again.
        QTRY_VERIFY(!first);
    }
};

HOST_TEST_MAIN(TestRegisterUI)
#include "tst_registerui.moc"
