// The login dialog's form and accounts: start-up state from the saved accounts, the
// input checks, the real/simulated switch, automatic login and the progress display.

#include "login/LoginDlg.h"
#include "LoginTestSupport.h"

#include "support/Contrast.h"

#include <Skin.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>

using namespace LoginTest;
using Step = CLoginDlg::Step;

namespace {

// Finds a child of the dialog by object name, at any depth. An unknown name ends the whole test
// program through qFatal, as does a name whose widget is not a T, so callers use the result
// without a null check. The default type QWidget is enough where only visibility or geometry is
// asked for.
template <class T = QWidget>
T *child(const CLoginDlg &dlg, const char *name)
{
    T *w = dlg.findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

// Reads the text from the label itself, so the tests compare what the user would see and not a
// value the dialog keeps.
QString statusOf(const CLoginDlg &dlg)
{
    return child<QLabel>(dlg, "status")->text();
}

QLineEdit *userField(const CLoginDlg &dlg)
{
    return child<QLineEdit>(dlg, "editUsername");
}

QLineEdit *passwordField(const CLoginDlg &dlg)
{
    return child<QLineEdit>(dlg, "editPassword");
}

} // namespace

// Each test builds its own dialog on the stack, but the connection and the configuration are
// shared by the whole program. That is why init and cleanup renew the folders and drop the
// connection around each test. Qt runs the two around each data row as well, so rows don't see
// each other's accounts.
class TestLoginDlg : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConfigFolders> m_folders;

private slots:
    // Runs once, before the first init, so the guard is in place for everything the tests do.
    void initTestCase() { TestSupport::WarningGuard::install(); }

    void init()
    {
        m_folders = std::make_unique<ConfigFolders>();
        quickServices();
    }

    // Qt calls this after a failed test too. The order matters: replies are drained while the
    // connection still stands, then the connection is dropped, then the folders go.
    void cleanup()
    {
        // Replies the stand-in still has under way go to nobody, not to the next test's dialog.
        QVERIFY(settleTradeReplies());
        Quillon::CQuillonConnection::Instance().Disconnect();
        // Assigning a new object in init would build it before destroying the old one. Resetting
        // here makes sure two ConfigFolders never exist at once.
        m_folders.reset();
        // Comes last so that warnings raised by the disconnect and by removing the folders count
        // against the test as well.
        HOST_VERIFY_NO_WARNINGS();
    }

    // No account is saved beforehand, so this pins the defaults: empty fields, real mode and no
    // login under way. The test never calls show(), so the visibility checks also prove that the
    // constructor shows the dialog.
    void freshStartShowsTheFormInRealMode()
    {
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.objectName(), QString("Login"));
        QCOMPARE(dlg.size(), QSize(700, 430));
        QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(dlg.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(dlg.property("__disable_style_sheet__").toBool(), true);
        QCOMPARE(child<QLabel>(dlg, "labelLogin")->text(), "登录" + config().getAppName());
        QVERIFY(userField(dlg)->text().isEmpty());
        QVERIFY(passwordField(dlg)->text().isEmpty());
        QCOMPARE(passwordField(dlg)->echoMode(), QLineEdit::Password);
        QVERIFY(!passwordField(dlg)->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(dlg.isRealMode());
        // The mode buttons are hidden, as the loop below checks, yet their checked state still
        // carries the mode. Other tests switch modes by calling click() on them, which works on a
        // hidden button.
        QVERIFY(child<QPushButton>(dlg, "pushButton_Real")->isChecked());
        QCOMPARE(dlg.backgroundImage(), QString(":/loginBG.png"));
        // The check above compares only a path. Loading the picture proves that the resource is
        // really built into the program, since QPixmap gives a null image for an unknown path.
        QVERIFY(!QPixmap(":/loginBG.png").isNull());
        QVERIFY(!child<QLabel>(dlg, "labelUsername")->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(!child<QLabel>(dlg, "labelPassword")->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(!child<QProgressBar>(dlg, "progress")->isVisible());
        QVERIFY(child<QPushButton>(dlg, "buttonLogin")->isDefault());
        // isHidden() looks at the widget's own state, while isVisible() in the next loop also
        // needs every ancestor to be shown. The name is passed to QVERIFY2 so that a failure tells
        // which widget it was.
        for (const char *hidden : {"wechat_btn", "qq_btn", "microblog_btn", "change_btn", "register_btn",
                                   "forgetPassword_btn", "off_btn", "pushButton_Real", "pushButton_Sim"})
            QVERIFY2(child(dlg, hidden)->isHidden(), hidden);
        for (const char *shown : {"editUsername", "editPassword", "buttonSaveAccount", "buttonAutoLogin", "set_btn",
                                  "close", "status", "buttonLogin"})
            QVERIFY2(child(dlg, shown)->isVisible(), shown);
        // Geometry is relative to the parent widget, so moving one of these widgets to another
        // container changes the expected numbers even if it looks the same on screen.
        QCOMPARE(child<QWidget>(dlg, "buttonLogin")->geometry(), QRect(425, 258, 256, 30));
        QCOMPARE(child<QWidget>(dlg, "editUsername")->geometry(), QRect(439, 114, 240, 30));
        QCOMPARE(child<QStackedWidget>(dlg, "stackedWidget")->currentWidget()->objectName(), QString("login_page"));
        QCOMPARE(dlg.step(), Step::Idle);
    }

    void savedAccountsFillTheFormAndTheCompleter()
    {
        // The three flags after the password show up in the form as the save box, the automatic
        // login box and simulated mode. Here true, false, true gives a checked save box, an
        // unchecked login box and the simulated background.
        config().addUser(account("sim", "sim123", true, false, true));
        config().addUser(account("demo", "demo123", false, false, false));
        config().setCurrentUser("sim");
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        QCOMPARE(userField(dlg)->text(), QString("sim"));
        QCOMPARE(passwordField(dlg)->text(), QString("sim123"));
        QVERIFY(child<QCheckBox>(dlg, "buttonSaveAccount")->isChecked());
        QVERIFY(!child<QCheckBox>(dlg, "buttonAutoLogin")->isChecked());
        QVERIFY(!dlg.isRealMode());
        QVERIFY(child<QPushButton>(dlg, "pushButton_Sim")->isChecked());
        QCOMPARE(dlg.backgroundImage(), QString(":/loginBG_Sim.png"));

        QCompleter *completer = userField(dlg)->completer();
        QVERIFY(completer);
        QStringList offered;
        // model() is the completer's source model, not the list filtered by what is typed, so both
        // accounts appear although the field already holds "sim".
        for (int i = 0; i < completer->model()->rowCount(); ++i)
            offered << completer->model()->index(i, 0).data().toString();
        // Sorting keeps the order in which the accounts are offered out of the comparison.
        offered.sort();
        QCOMPARE(offered, (QStringList{"demo", "sim"}));
    }

    // The account list that completes the user name is white like the form in either skin,
    // and its text is dark enough to read on it.
    void theAccountListIsReadableInEitherSkin_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::newRow("dark") << QStringLiteral("黑色");
        QTest::newRow("light") << QStringLiteral("白色");
    }

    void theAccountListIsReadableInEitherSkin()
    {
        QFETCH(QString, skin);
        QuillonSkin::CSkin &skins = QuillonSkin::CSkin::Instance();
        QVERIFY(skins.Load(TestSupport::programDir() + QStringLiteral("/skin")));
        // A failed check returns from the function at once, so the skin is unloaded by a guard and
        // not by a last statement; otherwise it would stay loaded for the tests that follow. The
        // dialog is declared later and is therefore destroyed before the skin is cleaned up.
        const auto unload = qScopeGuard([&skins] { skins.Cleanup(); });
        QVERIFY(skins.ChangeSkin(skin));
        config().addUser(account("demo", "demo123", false, false, false));
        config().addUser(account("dora", "dora123", false, false, false));
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        QCompleter *completer = userField(dlg)->completer();
        // Both saved names begin with "d", so the prefix leaves two rows. The popup opens only
        // when there is something to offer.
        completer->setCompletionPrefix(QStringLiteral("d"));
        completer->complete();
        QAbstractItemView *list = completer->popup();
        QTRY_VERIFY(list->isVisible());
        const QColor back = list->palette().color(QPalette::Base);
        const QColor text = list->palette().color(QPalette::Text);
        QCOMPARE(back, QColor(Qt::white));
        QVERIFY2(TestSupport::contrast(text, back) >= 4.5, qPrintable(text.name()));
        list->hide();
    }

    // Apart from the last two, each row breaks a single rule and gives the box text and the field
    // to return to. The last two leave the box empty and give the user and password expected after
    // trimming.
    void inputChecks_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("box");     // empty: the chain starts
        QTest::addColumn<QString>("focused"); // the field that takes the focus after a box
        QTest::addColumn<QString>("sentUser");
        QTest::addColumn<QString>("sentPassword");
        QTest::newRow("empty user") << ""
                                    << "x"
                                    << "请输入用户名"
                                    << "editUsername"
                                    << ""
                                    << "";
        // Blanks alone are trimmed to nothing, so this gets the message for an empty name and not
        // the one for white space inside a name.
        QTest::newRow("blank user") << "  \t "
                                    << "x"
                                    << "请输入用户名"
                                    << "editUsername"
                                    << ""
                                    << "";
        QTest::newRow("space inside") << "de mo"
                                      << "x"
                                      << "用户名中不能有空白字符!"
                                      << "editUsername"
                                      << ""
                                      << "";
        QTest::newRow("tab inside") << "de\tmo"
                                    << "x"
                                    << "用户名中不能有空白字符!"
                                    << "editUsername"
                                    << ""
                                    << "";
        QTest::newRow("empty password") << "demo"
                                        << ""
                                        << "请输入密码"
                                        << "editPassword"
                                        << ""
                                        << "";
        QTest::newRow("blank password") << "demo"
                                        << "   "
                                        << "请输入密码"
                                        << "editPassword"
                                        << ""
                                        << "";
        // U+3000 inside a name is accepted although a plain space or tab is refused.
        // QChar::isSpace() is true for it, so a check rewritten with that function would turn such
        // names away.
        QTest::newRow("ideographic space inside") << QString::fromUtf8("张\u3000三") << "pw"
                                                  << ""
                                                  << "" << QString::fromUtf8("张\u3000三") << "pw";
        // Trimming applies to both fields: "  demo " becomes "demo" and " demo123  " becomes
        // "demo123". The outer blanks must go before the check for inner white space, or this name
        // would be refused.
        QTest::newRow("outer spaces trimmed") << "  demo "
                                              << " demo123  "
                                              << ""
                                              << ""
                                              << "demo"
                                              << "demo123";
    }
    void inputChecks()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, box);
        QFETCH(QString, focused);
        QFETCH(QString, sentUser);
        QFETCH(QString, sentPassword);
        BoxWatcher boxes;
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        // With the dialog's callback taken out, trade replies can't move the login on, so the step
        // and status stay at the trade login while they are examined.
        WT_FUNC_UNREGISTERCALLBACK(&CLoginDlg::wtMsgCallback, &dlg);
        dlg.activateWindow();
        userField(dlg)->setText(user);
        passwordField(dlg)->setText(password);
        child<QPushButton>(dlg, "buttonLogin")->click();
        // An empty box column means the input was accepted. The account is then read back from the
        // dialog to see the trimmed values, and the focus checks below don't apply.
        if (box.isEmpty()) {
            QVERIFY(boxes.boxes.isEmpty());
            QCOMPARE(dlg.step(), Step::TradeLogin);
            QCOMPARE(statusOf(dlg), QString("正在登录交易..."));
            QCOMPARE(QString::fromStdString(dlg.currentAccount().user), sentUser);
            QCOMPARE(QString::fromStdString(dlg.currentAccount().password), sentPassword);
            return;
        }
        // Comparing with a list of one text also proves that the checks stop at the first problem
        // and don't raise a second box.
        QCOMPARE(boxes.texts(), QStringList{box});
        QCOMPARE(boxes.boxes.first().parent, &dlg);
        QCOMPARE(dlg.step(), Step::Idle);
        QVERIFY(statusOf(dlg).isEmpty());
        auto *field = child<QLineEdit>(dlg, focused.toLatin1().constData());
        // focusWidget() names the child that has the focus within the dialog, even when the window
        // itself isn't active. The cast gives both sides of QCOMPARE the same type.
        QCOMPARE(dlg.focusWidget(), static_cast<QWidget *>(field));
        QVERIFY(!field->hasSelectedText());
        // setText() leaves the cursor at the end, so for "de mo" it stood at 5. Finding it at 0
        // shows that the dialog moved it on refusing the input.
        QCOMPARE(field->cursorPosition(), 0);
    }

    // The dialog shows centred on its screen where the program put it, and a refusal box lies
    // over it: left to a window manager to place, the dialog stayed at the screen's corner for
    // the program, and so did the boxes centred over it.
    void theDialogAndItsBoxesLieWhereTheProgramPutThem()
    {
        BoxWatcher boxes;
        QRect box;
        // The geometry has to be taken while the box is open, because by the time click() returns
        // it is no longer the active modal widget.
        boxes.onBox = [&box] { box = QApplication::activeModalWidget()->frameGeometry(); };
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        WT_FUNC_UNREGISTERCALLBACK(&CLoginDlg::wtMsgCallback, &dlg);
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
        // The password stays empty, which is the cheapest way to bring up a refusal box.
        userField(dlg)->setText("demo");
        child<QPushButton>(dlg, "buttonLogin")->click();
        QCOMPARE(boxes.texts(), QStringList{"请输入密码"});
        // Only the centre of the box must lie within the dialog, so a box larger than expected may
        // reach past its edges. The message prints both positions for a failure.
        QVERIFY2(dlg.geometry().contains(box.center()), qPrintable(QStringLiteral("box at %1,%2, dialog at %3,%4")
                                                                      .arg(box.x())
                                                                      .arg(box.y())
                                                                      .arg(dlg.x())
                                                                      .arg(dlg.y())));
    }

    void enterInAFieldLogsIn()
    {
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        WT_FUNC_UNREGISTERCALLBACK(&CLoginDlg::wtMsgCallback, &dlg);
        userField(dlg)->setText("demo");
        passwordField(dlg)->setText("demo123");
        // The key goes to the password field and not to the login button, so the test covers the
        // way from the field to the login.
        QTest::keyClick(passwordField(dlg), Qt::Key_Return);
        QCOMPARE(dlg.step(), Step::TradeLogin);
    }

    void switchingModesSwapsTheAccounts()
    {
        config().addUser(account("demo", "demo123", true, false, false));
        config().addUser(account("sim", "sim123", true, true, true));
        // Two current accounts are set, one for each mode. The first fills the form and decides
        // the starting mode, and the second waits as the other account until the mode is switched.
        config().setCurrentUser("demo");
        config().setCurrentSubUser("sim");
        // The simulated account would log in by itself were it the current one.
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        QVERIFY(dlg.isRealMode());
        QCOMPARE(userField(dlg)->text(), QString("demo"));
        QVERIFY(!child<QCheckBox>(dlg, "buttonAutoLogin")->isChecked());

        child<QPushButton>(dlg, "pushButton_Sim")->click();
        QVERIFY(!dlg.isRealMode());
        QCOMPARE(dlg.backgroundImage(), QString(":/loginBG_Sim.png"));
        QCOMPARE(userField(dlg)->text(), QString("sim"));
        QCOMPARE(passwordField(dlg)->text(), QString("sim123"));
        QVERIFY(child<QCheckBox>(dlg, "buttonAutoLogin")->isChecked());
        QCOMPARE(dlg.currentAccount().user, std::string("sim"));
        QCOMPARE(dlg.otherAccount().user, std::string("demo"));
        QCOMPARE(dlg.otherAccount().password, std::string("demo123"));
        QVERIFY(!dlg.otherAccount().simulated);
        // The simulated account has automatic login checked, yet switching to it only fills the
        // form. Its login must not start from the switch.
        QCOMPARE(dlg.step(), Step::Idle);

        // Edits made while in simulated mode go with the simulated account.
        passwordField(dlg)->setText(" sim456 ");
        child<QPushButton>(dlg, "pushButton_Real")->click();
        QVERIFY(dlg.isRealMode());
        QCOMPARE(userField(dlg)->text(), QString("demo"));
        QCOMPARE(passwordField(dlg)->text(), QString("demo123"));
        QVERIFY(!child<QCheckBox>(dlg, "buttonAutoLogin")->isChecked());
        QCOMPARE(dlg.otherAccount().user, std::string("sim"));
        // The form is stored back into its account before the other one is shown, and trimmed on
        // the way: " sim456 " is kept as "sim456".
        QCOMPARE(dlg.otherAccount().password, std::string("sim456"));
        QVERIFY(dlg.otherAccount().simulated);

        // Selecting the mode already shown changes nothing.
        child<QPushButton>(dlg, "pushButton_Real")->click();
        QCOMPARE(userField(dlg)->text(), QString("demo"));
    }

    void simulatedAccountLogsInInSimulatedMode()
    {
        BoxWatcher boxes;
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        child<QPushButton>(dlg, "pushButton_Sim")->click();
        userField(dlg)->setText("sim");
        passwordField(dlg)->setText("sim123");
        child<QPushButton>(dlg, "buttonLogin")->click();
        // The callback stays registered here, so the whole chain runs. A new dialog's result is 0,
        // the same as Rejected, so a login that fails shows up only as this wait of 15 seconds
        // running out.
        QTRY_COMPARE_WITH_TIMEOUT(dlg.result(), int(QDialog::Accepted), 15000);
        QVERIFY(boxes.boxes.isEmpty());
        // Read from the configuration and not from the dialog: a finished login has to leave the
        // account behind as the current user, with its mode.
        QVERIFY(config().getCurrentUser().simulated);
    }

    void autoLoginStartsFromTheConstructor()
    {
        config().addUser(account("demo", "demo123", true, true, false));
        config().setCurrentUser("demo");
        BoxWatcher boxes;
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        QVERIFY(child<QCheckBox>(dlg, "buttonAutoLogin")->isChecked());
        // Read before the event loop runs again, so it shows the step the constructor itself has
        // reached. The wait further down then lets the replies in.
        QCOMPARE(dlg.step(), Step::TradeLogin);
        QCOMPARE(statusOf(dlg), QString("正在登录交易..."));
        QVERIFY(dlg.currentAccount().autoLogin);
        // The chain runs on without the dialog being executed.
        QTRY_COMPARE_WITH_TIMEOUT(dlg.result(), int(QDialog::Accepted), 15000);
        QVERIFY(boxes.boxes.isEmpty());
    }

    void autoLoginWithoutSavedPasswordAsksForIt()
    {
        config().addUser(account("demo", "", false, true, false));
        config().setCurrentUser("demo");
        // The watcher must exist before the dialog, because the box is raised from within the
        // constructor.
        BoxWatcher boxes;
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        QCOMPARE(boxes.texts(), QStringList{"请输入密码"});
        QCOMPARE(dlg.step(), Step::Idle);
    }

    void progressDisplay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("done");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("barShown");
        // The percentage is cut, not rounded: 3 of 8 is 37.5 and shows as 37%.
        QTest::newRow("3 of 8") << "正在下载代码表" << 8 << 3 << "正在下载代码表(37%)" << true;
        QTest::newRow("1 of 3") << "行情" << 3 << 1 << "行情(33%)" << true;
        QTest::newRow("all") << "行情" << 5 << 5 << "行情(100%)" << true;
        QTest::newRow("no total") << "正在连接行情主站..." << 0 << 0 << "正在连接行情主站..." << false;
        // A negative total counts as no total: the text stands without a percentage and the bar is
        // hidden, even though 3 are reported as done.
        QTest::newRow("negative total") << "行情" << -1 << 3 << "行情" << false;
    }
    void progressDisplay()
    {
        QFETCH(QString, text);
        QFETCH(int, total);
        QFETCH(int, done);
        QFETCH(QString, status);
        QFETCH(bool, barShown);
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        auto *bar = child<QProgressBar>(dlg, "progress");
        dlg.onInitializeProgress("行情", 4, 2); // shown first, to see it hidden again
        dlg.onInitializeProgress(text, total, done);
        QCOMPARE(statusOf(dlg), status);
        QCOMPARE(bar->isVisible(), barShown);
        // For a hidden bar the range and value are left unchecked, as nobody sees them.
        if (barShown) {
            QCOMPARE(bar->maximum(), total);
            QCOMPARE(bar->value(), done);
        }
    }

    void pageChangeShowsThePhonePage()
    {
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        auto *change = child<QPushButton>(dlg, "change_btn");
        // The button starts checked, and the two clicks below depend on it: the first only
        // unchecks it and keeps the login page, the second checks it again and brings up the phone
        // page.
        QVERIFY(change->isChecked());
        change->click(); // unchecks
        QVERIFY(child(dlg, "login_page")->isVisible());
        change->click();
        QVERIFY(!child(dlg, "login_page")->isVisible());
        QVERIFY(child(dlg, "phoneLogin_page")->isVisible());
    }

    void backgroundIsPainted()
    {
        CLoginDlg dlg(&Quillon::CQuillonConnection::Instance());
        // grab() draws the dialog into a picture of its own, so the pixels don't depend on other
        // windows. The first picture is taken in real mode, before the switch.
        const QImage real = dlg.grab().toImage();
        child<QPushButton>(dlg, "pushButton_Sim")->click();
        const QImage sim = dlg.grab().toImage();
        // The art differs on the left, away from the form.
        QVERIFY(real.pixelColor(50, 400) != sim.pixelColor(50, 400)
                || real.pixelColor(340, 40) != sim.pixelColor(340, 40));
        // A white pixel in this corner would mean that a plain background was drawn in place of
        // the picture.
        QVERIFY(real.pixelColor(10, 10) != QColor(Qt::white));
    }
};

// The include after this line brings in the moc code for the class. It is needed because the
// Q_OBJECT class is declared in a .cpp file, and it must follow the full class definition.
HOST_TEST_MAIN(TestLoginDlg)
#include "tst_logindlg.moc"
