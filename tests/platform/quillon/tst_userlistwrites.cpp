// Every list the framework writes in the user's folder is one its next start reads whole, what
// the file held besides the program's own entries and fields included, and a list it read whole
// stays one it can change. Each list file holds members the program does not model (at the top
// level, in each entry, nested in one), close under what its next start reads: an addition, a
// removal and a change (a login, an edit) either keep every entry and member through a restart,
// or are refused with the file as it was. What the program does not model comes back as it was
// written, numbers no QJsonValue holds among it, with the entry it was read with.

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
#include <optional>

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
// than any entry (a stock written compact takes 30 bytes).
constexpr qint64 kMargin = 16;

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
    // The field that names an entry, which no two entries of the file may share; none where
    // entries alike are kept apart (the watch list's repeats of a stock).
    QString name = QString();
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
                    [] { return config().getAllUser().size(); },
                    "user"};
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
        [] { return CQuillonConnection::Instance().getAllOptional().size(); },
        QString()};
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
                    [] { return config().getPriceNotice().size(); },
                    "uID"};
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

// The next start, on the same folder, reads the list whole: the program holds that many of its
// entries, and nothing is told.
void nextStartHolds(const ListFile &list, int entries)
{
    CSystemConfig::reload();
    QCOMPARE(list.held(), entries);
    HOST_VERIFY_NO_WARNINGS();
}

// Where a list's addition leaves its file: as the program writes it (indented) or compact, at
// what the next start reads or one byte past.
enum class Edge { IndentedAt, IndentedPast, CompactAt, CompactPast };

const char *edgeName(Edge edge)
{
    switch (edge) {
    case Edge::IndentedAt: return "indented at the bound";
    case Edge::IndentedPast: return "indented one byte past";
    case Edge::CompactAt: return "compact at the bound";
    case Edge::CompactPast: return "compact one byte past";
    }
    return "";
}

// The document as the program writes it, each string value "@name@" given replaced by the text
// given for it: what a later version, or a hand, wrote that no QJsonValue holds as written.
QByteArray withTexts(const QJsonObject &document, const QHash<QString, QByteArray> &texts)
{
    QByteArray content = QJsonDocument(document).toJson();
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        content.replace('"' + it.key().toUtf8() + '"', it.value());
    return content;
}

// A value that is no object, as Qt writes it.
QByteArray compactText(const QJsonValue &value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Whether the file is written compact.
bool writtenCompact(const QByteArray &content)
{
    return QJsonDocument::fromJson(content).toJson(QJsonDocument::Compact) == content;
}

// The list's change that removes an entry, if it has one.
std::optional<Change> removalOf(const QString &file)
{
    for (const Change &change : changesOf(file)) {
        if (change.entries < 0)
            return change;
    }
    return std::nullopt;
}

// The seeded document with its first entry made count entries, each named apart where the list
// names its entries, and a member of small arrays a later version wrote, compact, that takes
// the document to about bytes.
QJsonObject filledTo(QJsonObject document, const ListFile &list, int count, qint64 bytes)
{
    QJsonArray entries = document.value(list.member).toArray();
    const QJsonObject first = entries.at(0).toObject();
    for (int i = 0; i < count; ++i) {
        QJsonObject entry = first;
        if (!list.name.isEmpty())
            entry.insert(list.name, QStringLiteral("filled%1").arg(i));
        entries.append(entry);
    }
    document.insert(list.member, entries);
    // "[1,2]," takes six bytes.
    const qint64 arrays = (bytes - QJsonDocument(document).toJson(QJsonDocument::Compact).size()) / 6;
    QJsonArray later;
    for (qint64 i = 0; i < arrays; ++i)
        later.append(QJsonArray{int(i % 10), int(i % 7)});
    document.insert("later", later);
    return document;
}

} // namespace

Q_DECLARE_METATYPE(Row)
Q_DECLARE_METATYPE(ListFile)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Edge)

class TestUserListWrites : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_user;

    // The list's file in the test's user folder, which the program wrote with a few entries.
    QString seeded(const ListFile &list) const
    {
        list.seed();
        return QDir(m_user->path()).filePath(list.file);
    }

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

    // A file close under its bound takes what keeps it within (a removal, a change of a flag, a
    // name or a time). Written as the program writes it, it takes an addition too, written
    // compact; written compact, it refuses one.
    void listsCloseUnderTheirBound_data()
    {
        QTest::addColumn<Row>("row");
        QTest::addColumn<bool>("refused");
        for (const ListFile &list : listFiles()) {
            for (Shape shape : {Shape::TopLevelNumbers, Shape::TopLevelText, Shape::EntryText, Shape::NestedNumbers,
                                Shape::NestedText}) {
                for (const Change &change : changesOf(list.file)) {
                    QTest::addRow("%s, %s, %s", qPrintable(list.file), shapeName(shape), qPrintable(change.name))
                        << Row{list, shape, change} << (compact(shape) && change.entries > 0);
                }
            }
        }
    }

    void listsCloseUnderTheirBound()
    {
        QFETCH(Row, row);
        QFETCH(bool, refused);
        const ListFile &list = row.list;
        const QString path = seeded(list);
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
        QVERIFY(!accounts.addUser(QuoteUserInfo{"u0", "a-longer-secret", "", true, true, 0, true}));
        HOST_VERIFY_NO_WARNINGS();
        const QuoteUserInfo kept = accounts.getCurrentUser();
        QCOMPARE(kept.user, std::string("u0"));
        QVERIFY(!kept.savePassword && !kept.autoLogin && !kept.simulated);
        QVERIFY(kept.password.empty());
    }

    // What the program writes at exactly what its next start reads is written, and read whole:
    // indented where that fits, compact from one byte past. Compact one byte past is refused, the
    // file as it was; a removal still goes through.
    void listsAtTheirBound_data()
    {
        QTest::addColumn<ListFile>("list");
        QTest::addColumn<Change>("addition");
        QTest::addColumn<Edge>("edge");
        for (const ListFile &list : listFiles()) {
            for (const Change &change : changesOf(list.file)) {
                if (change.entries <= 0)
                    continue;
                for (const Edge edge : {Edge::IndentedAt, Edge::IndentedPast, Edge::CompactAt, Edge::CompactPast}) {
                    QTest::addRow("%s, %s, %s", qPrintable(list.file), qPrintable(change.name), edgeName(edge))
                        << list << change << edge;
                }
            }
        }
    }

    void listsAtTheirBound()
    {
        QFETCH(ListFile, list);
        QFETCH(Change, addition);
        QFETCH(Edge, edge);
        const bool compactWritten = edge != Edge::IndentedAt;
        const bool past = edge == Edge::CompactPast;
        const QString path = seeded(list);
        if (QTest::currentTestFailed())
            return;
        const QJsonObject seeded = readDocument(path);
        // The file the addition is made to, with a text of size letters the program keeps.
        const auto padded = [&](int size) {
            QJsonObject document = seeded;
            document.insert("history", QString(size, 'h'));
            return QJsonDocument(document).toJson(QJsonDocument::Compact);
        };
        // What the addition writes, the text grown letter by letter as the file does.
        const auto writes = [&](int size) -> qint64 {
            TestConfig::writeFile(path, padded(size));
            CSystemConfig::reload();
            return addition.make() ? TestConfig::readFile(path).size() : -1;
        };
        int size = 0;
        qint64 written = writes(size);
        QVERIFY(written > 0 && !writtenCompact(TestConfig::readFile(path)));
        size += int(list.maxBytes - written);
        if (edge == Edge::CompactAt || edge == Edge::CompactPast) {
            // Indented one byte past, compact far within.
            written = writes(size + 1);
            QVERIFY(written > 0 && written < list.maxBytes);
            size += 1 + int(list.maxBytes - written);
        }
        if (edge == Edge::IndentedPast || edge == Edge::CompactPast)
            ++size;
        HOST_VERIFY_NO_WARNINGS();

        const QByteArray before = padded(size);
        TestConfig::writeFile(path, before);
        CSystemConfig::reload();
        const int held = list.held();
        if (past)
            TestSupport::WarningGuard::expect(path + QStringLiteral(": not written: "));
        QCOMPARE(addition.make(), !past);
        HOST_VERIFY_NO_WARNINGS();
        const QByteArray after = TestConfig::readFile(path);
        if (past) {
            QCOMPARE(after, before);
            // Room is made where the program removes entries, or else in the file.
            const std::optional<Change> removal = removalOf(list.file);
            const QString advice =
                removal ? QStringLiteral("请先删除不再需要的内容。")
                        : QStringLiteral("请先从%1中删除不再需要的内容。").arg(QDir::toNativeSeparators(path));
            QCOMPARE(config().lastSaveError(), QStringLiteral("保存后文件将有%1字节，超过下次启动能读取的%2字节。")
                                                       .arg(list.maxBytes + 1)
                                                       .arg(list.maxBytes)
                                                   + advice);
            if (removal) {
                QVERIFY(removal->make());
                nextStartHolds(list, held + removal->entries);
            }
            return;
        }
        if (edge != Edge::IndentedPast)
            QCOMPARE(after.size(), list.maxBytes);
        QCOMPARE(writtenCompact(after), compactWritten);
        nextStartHolds(list, held + addition.entries);
    }

    // A list written compact well under its bound, with more entries than indenting them leaves
    // room for, beside a later version's member of thousands of small arrays: every change
    // goes through, written compact, the later member as it was, and the next start reads it all.
    void compactListsStayChangeable_data()
    {
        QTest::addColumn<ListFile>("list");
        QTest::addColumn<int>("count");
        for (const ListFile &list : listFiles()) {
            if (list.file == "users.json")
                QTest::newRow("users.json") << list << 90;
            else if (list.file == "optional.json")
                QTest::newRow("optional.json") << list << 1000;
            else if (list.file == "pricenotice.json")
                QTest::newRow("pricenotice.json") << list << 300;
        }
    }

    void compactListsStayChangeable()
    {
        QFETCH(ListFile, list);
        QFETCH(int, count);
        const QString path = seeded(list);
        if (QTest::currentTestFailed())
            return;
        // Room for a few entries, written compact.
        constexpr qint64 room = 2048;
        const QJsonObject document = filledTo(readDocument(path), list, count, list.maxBytes - room);
        const QByteArray later = QJsonDocument(QJsonObject{{"later", document.value("later")}})
                                     .toJson(QJsonDocument::Compact)
                                     .mid(int(qstrlen("{\"later\":")))
                                     .chopped(1);
        const QByteArray before = QJsonDocument(document).toJson(QJsonDocument::Compact);
        QVERIFY(before.size() <= list.maxBytes - room / 2);
        // Indented, the program's own entries alone would take it past.
        QJsonObject withoutLater = document;
        withoutLater.remove("later");
        QVERIFY(QJsonDocument(withoutLater).toJson().size() + later.size() > list.maxBytes);
        TestConfig::writeFile(path, before);
        CSystemConfig::reload();
        int held = list.held();
        QCOMPARE(held, count + 3);

        for (const Change &change : changesOf(list.file)) {
            QVERIFY2(change.make(), qPrintable(change.name));
            held += change.entries;
            const QByteArray after = TestConfig::readFile(path);
            QVERIFY2(writtenCompact(after), qPrintable(change.name));
            QVERIFY2(after.contains("\"later\":" + later), qPrintable(change.name));
        }
        HOST_VERIFY_NO_WARNINGS();
        nextStartHolds(list, held);
    }

    // Numbers QJsonValue holds otherwise than written (past 2^53, a negative zero, a fraction of
    // none, an exponent), at the top of the file and in an entry, come back as written.
    void unmodelledTextsComeBackAsWritten_data()
    {
        QTest::addColumn<ListFile>("list");
        QTest::addColumn<Change>("change");
        for (const ListFile &list : listFiles()) {
            for (const Change &change : changesOf(list.file))
                QTest::addRow("%s, %s", qPrintable(list.file), qPrintable(change.name)) << list << change;
        }
    }

    void unmodelledTextsComeBackAsWritten()
    {
        QFETCH(ListFile, list);
        QFETCH(Change, change);
        const QString path = seeded(list);
        if (QTest::currentTestFailed())
            return;
        QJsonObject document = readDocument(path);
        QJsonArray entries = document.value(list.member).toArray();
        QJsonObject first = entries.at(0).toObject();
        first.insert("note", "@note@");
        entries[0] = first;
        document.insert(list.member, entries);
        document.insert("later", "@later@");
        const QByteArray later = "{\"big\": 9007199254740993, \"zero\": -0, \"one\": 1.0, \"days\": [1e2, -0.0, 1.50]}";
        const QByteArray note = "18446744073709551617";
        TestConfig::writeFile(path, withTexts(document, {{"@later@", later}, {"@note@", note}}));
        CSystemConfig::reload();
        const int held = list.held();

        QVERIFY(change.make());
        const QByteArray saved = TestConfig::readFile(path);
        QVERIFY2(saved.contains("\"later\": " + later), saved.constData());
        QVERIFY2(saved.contains("\"note\": " + note), saved.constData());
        nextStartHolds(list, held + change.entries);
    }

    // Entries that are not the program's (no object, or without what names them) stay as they
    // were written, where they were: after the entry before them, whatever the program adds or
    // changes, and the entries the program writes take none of their fields.
    void entriesWithoutTheirNameStayInPlace_data()
    {
        QTest::addColumn<QString>("file");
        // The file's list: "@0@" and "@1@" stand for the first two entries the program wrote.
        QTest::addColumn<QByteArrayList>("entries");
        QTest::addColumn<int>("change");
        // Each entry after the change: what names it, or its text as Qt writes it.
        QTest::addColumn<QStringList>("after");
        // The entries the program holds after the change.
        QTest::addColumn<int>("held");
        QTest::newRow("users.json, a login of a new account")
            << "users.json"
            << QByteArrayList{"@0@", "{\"comment\": \"no name\", \"n\": 1.0}", "\"garbage\"", "@1@",
                              "{\"user\": \"\", \"flag\": -0}"}
            << 0 << QStringList{"u0", "{\"comment\":\"no name\",\"n\":1}", "\"garbage\"",
                                "u1", "{\"flag\":0,\"user\":\"\"}",        "u3"}
            << 3;
        QTest::newRow("pricenotice.json, switched off")
            << "pricenotice.json" << QByteArrayList{"@0@", "\"garbage\"",
                                                    "5",   "{\"price\": 9.5, \"x\": \"mine\"}",
                                                    "@1@", "{\"uID\": \"\", \"y\": 1.0}"}
            << 2
            << QStringList{"p0", "\"garbage\"", "5", "{\"price\":9.5,\"x\":\"mine\"}", "p1", "{\"uID\":\"\",\"y\":1}"}
            << 2;
        QTest::newRow("pricenotice.json, an addition")
            << "pricenotice.json" << QByteArrayList{"\"garbage\"", "@0@", "{\"x\": -0}", "@1@"} << 0
            << QStringList{"\"garbage\"", "p0", "{\"x\":0}", "p1", "p3"} << 3;
        // The table holds every type the framework ships: those the file lacks come after.
        QTest::newRow("timenotice.json, time edited") << "timenotice.json" << QByteArrayList{"@0@", "[-0]", "@1@"} << 0
                                                      << QStringList{"1", "[0]", "2", "3", "4"} << 2;
    }

    void entriesWithoutTheirNameStayInPlace()
    {
        QFETCH(QString, file);
        QFETCH(QByteArrayList, entries);
        QFETCH(int, change);
        QFETCH(QStringList, after);
        QFETCH(int, held);
        const QList<ListFile> all = listFiles();
        const ListFile list =
            *std::find_if(all.cbegin(), all.cend(), [&file](const ListFile &each) { return each.file == file; });
        const QString path = seeded(list);
        if (QTest::currentTestFailed())
            return;
        QJsonObject document = readDocument(path);
        const QJsonArray seeded = document.value(list.member).toArray();
        document.insert(list.member, "@list@");
        QByteArray text = '[' + entries.join(", ") + ']';
        text.replace("@0@", compactText(seeded.at(0))).replace("@1@", compactText(seeded.at(1)));
        TestConfig::writeFile(path, withTexts(document, {{"@list@", text}}));
        CSystemConfig::reload();
        QCOMPARE(list.held(), 2);

        QVERIFY(changesOf(list.file).at(change).make());
        const QByteArray saved = TestConfig::readFile(path);
        QStringList now;
        for (const QJsonValue &value : QJsonDocument::fromJson(saved).object().value(list.member).toArray()) {
            const QString name = value.isObject() ? list.identity(value.toObject()) : QString();
            now << (name.isEmpty() ? QString::fromUtf8(compactText(value)) : name);
            if (!name.isEmpty()) {
                for (const char *field : {"comment", "flag", "x", "y"})
                    QVERIFY2(!value.toObject().contains(field), qPrintable(name));
            }
        }
        QCOMPARE(now, after);
        for (const QByteArray &entry : qAsConst(entries)) {
            if (!entry.startsWith("@"))
                QVERIFY2(saved.contains(entry), entry.constData());
        }
        nextStartHolds(list, held);
    }

    // Of entries of one identifier in a table that holds one (a shortcut, a time notice), the
    // last is the one read; written back, it keeps its own fields. An earlier one with fields of
    // its own, which the file no longer holds, is kept with the whole file beside it, as the one
    // warning says.
    void repeatsOfOneIdentifierKeepTheirOwnFields_data()
    {
        QTest::addColumn<ListFile>("list");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("repeated");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("warning");
        for (const ListFile &list : listFiles()) {
            if (list.file == "shortcuts.json") {
                QTest::newRow("shortcuts.json")
                    << list << "key" << int(ShortCutToolBox) << "Ctrl+Y"
                    << "1 shortcuts with fields of their own whose identifier comes again later";
            } else if (list.file == "timenotice.json") {
                QTest::newRow("timenotice.json")
                    << list << "time" << int(TimeNoticeOpen) << "09:31:00"
                    << "1 time notices with fields of their own whose type comes again later";
            }
        }
    }

    void repeatsOfOneIdentifierKeepTheirOwnFields()
    {
        QFETCH(ListFile, list);
        QFETCH(QString, field);
        QFETCH(int, repeated);
        QFETCH(QString, value);
        QFETCH(QString, warning);
        const QString path = seeded(list);
        if (QTest::currentTestFailed())
            return;
        QJsonObject document = readDocument(path);
        QJsonArray entries = document.value(list.member).toArray();
        int at = 0;
        while (at < entries.size() && list.identity(entries.at(at).toObject()) != QString::number(repeated))
            ++at;
        QVERIFY(at < entries.size());
        QJsonObject first = entries.at(at).toObject();
        QJsonObject second = first;
        first.insert(field, "first");
        first.insert("first", 1);
        second.insert(field, "second");
        second.insert("second", 2);
        entries[at] = first;
        entries.append(second);
        document.insert(list.member, entries);
        const QByteArray before = QJsonDocument(document).toJson();
        TestConfig::writeFile(path, before);
        TestSupport::WarningGuard::expect(path + QStringLiteral(": only part of it loaded: ") + warning);
        CSystemConfig::reload();
        const int held = list.held();
        HOST_VERIFY_NO_WARNINGS();
        const auto read = [&] {
            return field == "key" ? QString::fromUtf8(config().getShortCut().value(ShortCut(repeated)).key)
                                  : QString::fromUtf8(config().getTimeNotice().value(TimeNoticeType(repeated)).time);
        };
        QCOMPARE(read(), QStringLiteral("second"));

        // The change sets the value of that identifier.
        TestSupport::WarningGuard::expect(QStringLiteral("File restored in part kept as ") + path
                                          + QStringLiteral(".full"));
        QVERIFY(changesOf(list.file).first().make());
        QJsonObject written;
        for (const QJsonValue &entry : readDocument(path).value(list.member).toArray()) {
            if (list.identity(entry.toObject()) == QString::number(repeated)) {
                QVERIFY(written.isEmpty());
                written = entry.toObject();
            }
        }
        QCOMPARE(written.value(field).toString(), value);
        QCOMPARE(written.value("second"), QJsonValue(2));
        QVERIFY(!written.contains("first"));
        QCOMPARE(TestConfig::readFile(path + QStringLiteral(".full")), before);

        CSystemConfig::reload();
        QCOMPARE(read(), value);
        QCOMPARE(list.held(), held);
        HOST_VERIFY_NO_WARNINGS();
    }

    // What a save keeps of the file is taken from what it wrote only once the write succeeded:
    // after a removal the disk refused, the entry is still the file's, and the next save writes
    // its fields too.
    void keptFieldsAreTakenOnlyOnceWritten_data()
    {
        QTest::addColumn<ListFile>("list");
        for (const ListFile &list : listFiles()) {
            if (removalOf(list.file))
                QTest::newRow(qPrintable(list.file)) << list;
        }
    }

    void keptFieldsAreTakenOnlyOnceWritten()
    {
        QFETCH(ListFile, list);
        const QString path = seeded(list);
        if (QTest::currentTestFailed())
            return;
        const Change removal = *removalOf(list.file);
        QJsonObject document = readDocument(path);
        QJsonArray entries = document.value(list.member).toArray();
        for (int i = 0; i < entries.size(); ++i) {
            QJsonObject entry = entries.at(i).toObject();
            if (list.identity(entry) == removal.removed) {
                entry.insert("note", "mine");
                entries[i] = entry;
            }
        }
        document.insert(list.member, entries);
        TestConfig::writeFile(path, QJsonDocument(document).toJson());
        CSystemConfig::reload();
        const int held = list.held();
        TestSupport::WarningGuard::expect(QStringLiteral("Fail to write file: ") + path);
        {
            TestConfig::FullDisk full;
            QVERIFY(!removal.make());
        }
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(list.held(), held);

        // Another change, which the disk takes.
        const QList<Change> changes = changesOf(list.file);
        QVERIFY(std::find_if(changes.cbegin(), changes.cend(), [](const Change &change) {
                    return change.entries > 0;
                })->make());
        bool found = false;
        for (const QJsonValue &entry : readDocument(path).value(list.member).toArray()) {
            if (list.identity(entry.toObject()) == removal.removed) {
                QCOMPARE(entry.toObject().value("note"), QJsonValue("mine"));
                found = true;
            }
        }
        QVERIFY(found);
    }

    // What a file holds besides the program's own is taken as the reader took it: after a byte
    // order mark, of a name written twice the last, a name written with escapes as the name it
    // stands for.
    void unmodelledMembersAsTheReaderTookThem_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("later");
        QTest::addColumn<QByteArray>("note");
        QTest::newRow("a byte order mark") << QByteArray(
            "\xEF\xBB\xBF{\"later\": 1.0, \"stocks\": [{\"setcode\": 1, \"code\": \"600000\", \"note\": -0}]}")
                                           << QByteArray("1.0") << QByteArray("-0");
        QTest::newRow("a name written twice")
            << QByteArray("{\"later\": 1.0, \"later\": 2.0, \"stocks\": [{\"setcode\": 1, \"code\": \"600000\", "
                          "\"note\": -0, \"note\": -0.0}]}")
            << QByteArray("2.0") << QByteArray("-0.0");
        QTest::newRow("names written with escapes")
            << QByteArray("{\"l\\u0061ter\": 1.0, \"st\\u006fcks\": [{\"setcode\": 1, \"c\\u006fde\": \"600000\", "
                          "\"n\\u006fte\": -0}]}")
            << QByteArray("1.0") << QByteArray("-0");
    }

    void unmodelledMembersAsTheReaderTookThem()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, later);
        QFETCH(QByteArray, note);
        const QString path = QDir(m_user->path()).filePath("optional.json");
        TestConfig::writeFile(path, content);
        CSystemConfig::reload();
        QCOMPARE(CQuillonConnection::Instance().getAllOptional().size(), 1);
        QVERIFY(CQuillonConnection::Instance().addToOptional(stockOf(1, "600519")));
        const QByteArray saved = TestConfig::readFile(path);
        QVERIFY2(saved.contains("\"later\": " + later + ",\n"), saved.constData());
        QVERIFY2(saved.contains("\"note\": " + note + ",\n"), saved.constData());
        const QJsonObject document = QJsonDocument::fromJson(saved).object();
        QCOMPARE(document.keys(), (QStringList{"later", "stocks"}));
        const QJsonArray stocks = document.value("stocks").toArray();
        QCOMPARE(stocks.size(), 2);
        QCOMPARE(stocks.at(0).toObject().keys(), (QStringList{"code", "note", "setcode"}));
        QCOMPARE(stocks.at(0).toObject().value("code"), QJsonValue("600000"));
        CSystemConfig::reload();
        QCOMPARE(CQuillonConnection::Instance().getAllOptional().size(), 2);
        HOST_VERIFY_NO_WARNINGS();
    }

    // Entries of the accounts' file without a name count toward its bound: with one among 99
    // accounts, a new account is refused before anything is written, as one past the bound; a
    // saved account is still updated.
    void namelessEntriesCountTowardTheAccounts()
    {
        const QString path = QDir(m_user->path()).filePath("users.json");
        QJsonArray users;
        for (int i = 0; i < Bounds::MaxUsers - 1; ++i)
            users.append(QJsonObject{{"user", QStringLiteral("u%1").arg(i)}});
        users.append(QJsonObject{{"comment", "no name"}});
        TestConfig::writeFile(path, QJsonDocument(QJsonObject{{"users", users}}).toJson());
        CSystemConfig::reload();
        const QByteArray before = TestConfig::readFile(path);
        CSystemConfig accounts;
        QVERIFY(accounts.refusesUser("new"));
        QVERIFY(!accounts.refusesUser("u0"));
        QVERIFY(!accounts.addUser(QuoteUserInfo{"new", "", "", false, false, 0, false}));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(TestConfig::readFile(path), before);
        QVERIFY(accounts.addUser(QuoteUserInfo{"u0", "", "", false, true, 0, false}));
        CSystemConfig::reload();
        QCOMPARE(config().getAllUser().size(), Bounds::MaxUsers - 1);
        QVERIFY(config().getAllUser().contains("u0"));
        HOST_VERIFY_NO_WARNINGS();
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
