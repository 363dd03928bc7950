// Every list the framework writes in the user's folder is one its next start reads whole, what
// the file held besides the program's own entries and fields included. Each list file holds
// members the program does not model (at the top level, in each entry, nested in one), close
// under what its next start reads: an addition, a removal and a change (a login, an edit)
// either keep every entry and member through a restart, or are refused with the file as it was.

#include "support/ConfigFolders.h"
#include "support/TestSupport.h"

#include <Quillon/QuillonConnection.h>
#include <Quillon/QuillonFunctions.h>
#include <Quillon/QuillonTypes.h>
#include <Quillon/SystemConfig.h>
#include <Quillon/UserListBounds.h>

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Quillon;
namespace Bounds = UserListBounds;

namespace {

CSystemConfig config()
{
    return CSystemConfig();
}

tagCodeWithName stockOf(short market, const char *code)
{
    tagCodeWithName stock;
    GetStock(market, code, stock);
    return stock;
}

const QByteArray kSeeded = "seeded";

// How far under its bound a file is made: more than a change of a flag or a time adds, less
// than any entry.
constexpr qint64 kMargin = 32;

// What the file holds besides the program's own entries and fields, and how it was written.
enum class Shape {
    TopLevelNumbers, // "history" at the top, numbers, written compact
    TopLevelText,    // "history" at the top, a text, written as the program writes
    EntryText,       // "comment" in every entry, written as the program writes
    NestedNumbers,   // "history" in the first entry, numbers in an object, written compact
    NestedText,      // "history" in the first entry, a text deep in it, written as the program writes
};

// A list file, and how the program fills it and counts what it holds.
struct ListFile
{
    QString file;
    QString member;
    qint64 maxBytes = 0;
    // The program writes the file with a few entries of its own.
    std::function<void()> seed;
    // What tells one entry of the file from another.
    std::function<QString(const QJsonObject &)> identity;
    // The entries the program holds.
    std::function<int()> held;
};

// A change as the program's callers make it, and what it does to the file's entries.
struct Change
{
    QString name;
    std::function<bool()> make;
    int entries = 0;
    // The identity of the entry a removal takes away.
    QString removed = QString();
};

struct Row
{
    ListFile list;
    Shape shape;
    Change change;
};

bool compact(Shape shape)
{
    return shape == Shape::TopLevelNumbers || shape == Shape::NestedNumbers;
}

// The document with its unmodelled members padded by size units.
QJsonObject shaped(QJsonObject document, const QString &member, Shape shape, int size)
{
    const QJsonArray numbers = [size] {
        QJsonArray all;
        for (int i = 0; i < size; ++i)
            all.append(7);
        return all;
    }();
    QJsonArray entries = document.value(member).toArray();
    QJsonObject first = entries.at(0).toObject();
    switch (shape) {
    case Shape::TopLevelNumbers: document.insert("history", numbers); break;
    case Shape::TopLevelText: document.insert("history", QString(size, 'h')); break;
    case Shape::EntryText:
        for (int i = 0; i < entries.size(); ++i) {
            QJsonObject entry = entries.at(i).toObject();
            // The first takes what the others' even shares leave.
            const int share = size / entries.size() + (i == 0 ? size % entries.size() : 0);
            entry.insert("comment", QString(share, 'c'));
            entries[i] = entry;
        }
        break;
    case Shape::NestedNumbers: first.insert("history", QJsonObject{{"days", numbers}}); break;
    case Shape::NestedText:
        first.insert("history", QJsonObject{{"days", QJsonArray{QJsonObject{{"note", QString(size, 'n')}}}}});
        break;
    }
    if (shape == Shape::NestedNumbers || shape == Shape::NestedText)
        entries[0] = first;
    document.insert(member, entries);
    return document;
}

QByteArray written(const QJsonObject &document, Shape shape)
{
    return QJsonDocument(document).toJson(compact(shape) ? QJsonDocument::Compact : QJsonDocument::Indented);
}

// The document padded to kMargin under maxBytes, as its shape writes it.
QByteArray closeUnderTheBound(const QJsonObject &document, const QString &member, Shape shape, qint64 maxBytes)
{
    const qint64 target = maxBytes - kMargin;
    const qint64 empty = written(shaped(document, member, shape, 0), shape).size();
    // A number and its comma take two bytes, a letter one.
    int size = int((target - empty) / (compact(shape) ? 2 : 1));
    QByteArray content = written(shaped(document, member, shape, size), shape);
    while (content.size() > target)
        content = written(shaped(document, member, shape, --size), shape);
    return content;
}

QJsonObject readDocument(const QString &path)
{
    return QJsonDocument::fromJson(TestConfig::readFile(path)).object();
}

std::function<QString(const QJsonObject &)> numberIdentity(const char *field)
{
    return [field](const QJsonObject &entry) { return QString::number(entry.value(QLatin1String(field)).toInt()); };
}

// The entries of a table that hold.
template <typename Table, typename Holds>
int countOf(const Table &table, Holds holds)
{
    return int(std::count_if(table.cbegin(), table.cend(), holds));
}

QList<ListFile> listFiles()
{
    QList<ListFile> all;
    all << ListFile{"users.json",
                    "users",
                    Bounds::maxFileBytes(Bounds::MaxUsers, Bounds::UserBytes),
                    [] {
                        CSystemConfig saved;
                        saved.setCurrentUser("u0");
                        for (const char *name : {"u0", "u1", "u2"})
                            QVERIFY(saved.addUser(QuoteUserInfo{name, "", "", false, false, 0, false}));
                    },
                    [](const QJsonObject &entry) { return entry.value("user").toString(); },
                    [] { return config().getAllUser().size(); }};
    all << ListFile{
        "optional.json",
        "stocks",
        Bounds::maxFileBytes(Bounds::MaxWatchList, Bounds::WatchListBytes),
        [] {
            CQuillonConnection &connection = CQuillonConnection::Instance();
            QVERIFY(connection.addToOptional(stockOf(1, "600000")));
            QVERIFY(connection.addToOptional(stockOf(1, "600519")));
            QVERIFY(connection.addToOptional(stockOf(0, "000001")));
        },
        [](const QJsonObject &entry) {
            return QStringLiteral("%1:%2").arg(entry.value("setcode").toInt()).arg(entry.value("code").toString());
        },
        [] { return CQuillonConnection::Instance().getAllOptional().size(); }};
    all << ListFile{"pricenotice.json",
                    "notices",
                    Bounds::maxFileBytes(Bounds::MaxPriceNotices, Bounds::PriceNoticeBytes),
                    [] {
                        CSystemConfig saved;
                        for (const char *uID : {"p0", "p1", "p2"}) {
                            PriceNotice notice;
                            notice.uID = uID;
                            notice.stock = stockOf(1, "600000");
                            notice.price = 9.5;
                            notice.active = true;
                            saved.getPriceNotice().append(notice);
                        }
                        QVERIFY(saved.SavePriceNotice());
                    },
                    [](const QJsonObject &entry) { return entry.value("uID").toString(); },
                    [] { return config().getPriceNotice().size(); }};
    // The shipped shortcuts and time notices are held whatever the file: what the file says of
    // them tells whether it was read.
    all << ListFile{"shortcuts.json",
                    "shortcuts",
                    Bounds::maxFileBytes(Bounds::MaxShortCuts, Bounds::ShortCutBytes),
                    [] {
                        CSystemConfig saved;
                        for (ShortCutContent &shortcut : saved.getShortCut())
                            shortcut.param = kSeeded;
                        QVERIFY(saved.SaveShortCut());
                    },
                    numberIdentity("id"),
                    [] {
                        return countOf(config().getShortCut(),
                                       [](const ShortCutContent &shortcut) { return shortcut.param == kSeeded; });
                    }};
    all << ListFile{
        "timenotice.json",
        "notices",
        Bounds::maxFileBytes(Bounds::MaxTimeNotices, Bounds::TimeNoticeBytes),
        [] {
            CSystemConfig saved;
            for (TimeNotice &notice : saved.getTimeNotice())
                notice.enabled = true;
            QVERIFY(saved.SaveTimeNotice());
        },
        numberIdentity("type"),
        [] { return countOf(config().getTimeNotice(), [](const TimeNotice &notice) { return notice.enabled; }); }};
    return all;
}

// Each change as its caller makes it: what the file does not take is taken back.
QList<Change> changesOf(const QString &file)
{
    if (file == "users.json") {
        // A login sets the current and sub user, then saves the account.
        const auto login = [](const char *name, bool autoLogin) {
            CSystemConfig saved;
            saved.setCurrentUser(QString::fromLatin1(name));
            saved.setCurrentSubUser(QString());
            return saved.addUser(QuoteUserInfo{name, "", "", false, autoLogin, 0, false});
        };
        return {{"login of a new account", [login] { return login("u3", false); }, 1},
                {"login of a saved account", [login] { return login("u0", true); }, 0}};
    }
    if (file == "optional.json") {
        return {{"addition", [] { return CQuillonConnection::Instance().addToOptional(stockOf(1, "000001")); }, 1},
                {"removal", [] { return CQuillonConnection::Instance().delFromOptional(stockOf(0, "000001")); }, -1,
                 "0:000001"}};
    }
    if (file == "pricenotice.json") {
        const auto saveOrUndo = [](const QVector<PriceNotice> &before) {
            CSystemConfig saved;
            if (saved.SavePriceNotice())
                return true;
            saved.getPriceNotice() = before;
            return false;
        };
        return {{"addition",
                 [saveOrUndo] {
                     QVector<PriceNotice> &live = config().getPriceNotice();
                     const QVector<PriceNotice> before = live;
                     PriceNotice notice = live.first();
                     notice.uID = "p3";
                     live.append(notice);
                     return saveOrUndo(before);
                 },
                 1},
                {"removal",
                 [saveOrUndo] {
                     QVector<PriceNotice> &live = config().getPriceNotice();
                     const QVector<PriceNotice> before = live;
                     live.removeLast();
                     return saveOrUndo(before);
                 },
                 -1, "p2"},
                {"switched off",
                 [saveOrUndo] {
                     QVector<PriceNotice> &live = config().getPriceNotice();
                     const QVector<PriceNotice> before = live;
                     live[1].active = false;
                     return saveOrUndo(before);
                 },
                 0}};
    }
    if (file == "shortcuts.json") {
        return {{"key edited", [] {
                     CSystemConfig saved;
                     saved.getShortCut()[ShortCutToolBox].key = "Ctrl+Y";
                     return saved.SaveShortCut();
                 }}};
    }
    return {{"time edited", [] {
                 CSystemConfig saved;
                 saved.getTimeNotice()[TimeNoticeOpen].time = "09:31:00";
                 return saved.SaveTimeNotice();
             }}};
}

const char *shapeName(Shape shape)
{
    switch (shape) {
    case Shape::TopLevelNumbers: return "top level, compact";
    case Shape::TopLevelText: return "top level";
    case Shape::EntryText: return "each entry";
    case Shape::NestedNumbers: return "nested, compact";
    case Shape::NestedText: return "nested";
    }
    return "";
}

} // namespace

Q_DECLARE_METATYPE(Row)

class TestUserListWrites : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_user;

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        CSystemConfig::setSystemConfigDir(TestSupport::programDir() + QStringLiteral("/quillon/system"));
    }

    void init()
    {
        m_user = std::make_unique<QTemporaryDir>();
        QVERIFY(m_user->isValid());
        CSystemConfig::setUserConfigDir(m_user->path());
    }

    void cleanup()
    {
        CSystemConfig::setUserConfigDir(QString());
        HOST_VERIFY_NO_WARNINGS();
    }

    void cleanupTestCase() { CSystemConfig::setSystemConfigDir(QString()); }

    // A compact file the program would write many times larger takes no change; one as the
    // program writes it takes what keeps it within its bound (a removal, a change of a flag, a
    // name or a time) and refuses an addition.
    void listsCloseUnderTheirBound_data()
    {
        QTest::addColumn<Row>("row");
        QTest::addColumn<bool>("refused");
        for (const ListFile &list : listFiles()) {
            for (Shape shape : {Shape::TopLevelNumbers, Shape::TopLevelText, Shape::EntryText, Shape::NestedNumbers,
                                Shape::NestedText}) {
                for (const Change &change : changesOf(list.file)) {
                    QTest::addRow("%s, %s, %s", qPrintable(list.file), shapeName(shape), qPrintable(change.name))
                        << Row{list, shape, change} << (compact(shape) || change.entries > 0);
                }
            }
        }
    }

    void listsCloseUnderTheirBound()
    {
        QFETCH(Row, row);
        QFETCH(bool, refused);
        const ListFile &list = row.list;
        const QString path = QDir(m_user->path()).filePath(list.file);
        list.seed();
        if (QTest::currentTestFailed())
            return;
        const QByteArray before = closeUnderTheBound(readDocument(path), list.member, row.shape, list.maxBytes);
        TestConfig::writeFile(path, before);
        CSystemConfig::reload();
        const int held = list.held();
        HOST_VERIFY_NO_WARNINGS();

        if (refused)
            TestSupport::WarningGuard::expect(path + QStringLiteral(": not written: "));
        QCOMPARE(row.change.make(), !refused);
        HOST_VERIFY_NO_WARNINGS();
        if (refused) {
            QCOMPARE(TestConfig::readFile(path), before);
            // Told for the user, with what the next start reads.
            QVERIFY2(config().lastSaveError().contains(QString::number(list.maxBytes)),
                     qPrintable(config().lastSaveError()));
        } else {
            // Every member the program does not model is where it was, in each entry kept.
            const QJsonObject was = QJsonDocument::fromJson(before).object();
            const QJsonObject now = readDocument(path);
            QCOMPARE(now.value("history"), was.value("history"));
            QHash<QString, QJsonObject> entries;
            for (const QJsonValue &entry : now.value(list.member).toArray())
                entries.insert(list.identity(entry.toObject()), entry.toObject());
            const QJsonArray read = was.value(list.member).toArray();
            QCOMPARE(entries.size(), read.size() + row.change.entries);
            for (const QJsonValue &value : read) {
                const QJsonObject entry = value.toObject();
                const QString identity = list.identity(entry);
                QCOMPARE(entries.contains(identity), identity != row.change.removed);
                if (identity == row.change.removed)
                    continue;
                QCOMPARE(entries.value(identity).value("comment"), entry.value("comment"));
                QCOMPARE(entries.value(identity).value("history"), entry.value("history"));
            }
        }

        // The next start reads it whole.
        CSystemConfig::reload();
        QCOMPARE(list.held(), held + (refused ? 0 : row.change.entries));
        HOST_VERIFY_NO_WARNINGS();
    }

    // A saved account's login that the file does not take leaves the account as the file holds
    // it: a later save that fits does not write the refused change either.
    void refusedLoginLeavesTheAccountAsSaved()
    {
        const ListFile list = listFiles().at(0);
        QCOMPARE(list.file, QStringLiteral("users.json"));
        const QString path = QDir(m_user->path()).filePath(list.file);
        list.seed();
        TestConfig::writeFile(path,
                              closeUnderTheBound(readDocument(path), list.member, Shape::NestedNumbers, list.maxBytes));
        CSystemConfig::reload();
        CSystemConfig accounts;
        TestSupport::WarningGuard::expect(path + QStringLiteral(": not written: "));
        QVERIFY(!accounts.addUser(QuoteUserInfo{"u0", "secret", "", true, true, 0, true}));
        HOST_VERIFY_NO_WARNINGS();
        const QuoteUserInfo kept = accounts.getCurrentUser();
        QCOMPARE(kept.user, std::string("u0"));
        QVERIFY(!kept.savePassword && !kept.autoLogin && !kept.simulated);
        QVERIFY(kept.password.empty());
    }

    // The writer holds to the bound of entries too, whatever its caller left in the list.
    void entriesPastTheBoundAreNotWritten()
    {
        const QString path = QDir(m_user->path()).filePath(QStringLiteral("pricenotice.json"));
        CSystemConfig notices;
        PriceNotice notice;
        notice.uID = "p";
        notice.price = 1.0;
        notices.getPriceNotice().append(notice);
        QVERIFY(notices.SavePriceNotice());
        const QByteArray before = TestConfig::readFile(path);
        while (notices.getPriceNotice().size() <= Bounds::MaxPriceNotices)
            notices.getPriceNotice().append(notice);
        TestSupport::WarningGuard::expect(
            path + QStringLiteral(": not written: %1 price notices").arg(Bounds::MaxPriceNotices + 1));
        QVERIFY(!notices.SavePriceNotice());
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY2(notices.lastSaveError().contains(QString::number(Bounds::MaxPriceNotices)),
                 qPrintable(notices.lastSaveError()));
        QCOMPARE(TestConfig::readFile(path), before);
        CSystemConfig::reload();
    }
};

HOST_TEST_MAIN(TestUserListWrites)
#include "tst_userlistwrites.moc"
