// The name rules of template labels and page names, as the template store answers them:
// which rule a name breaks first, lengths counted in UTF-16 units, the special characters,
// system labels reserved, and names taken by user templates or by other pages.

#include "support/ConfigFolders.h"
#include "support/TestSupport.h"

#include "core/ViewTemplateStore.h"

#include <Quillon/SystemConfig.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

using NameVerdict = CViewTemplateStore::NameVerdict;

namespace {

using TestConfig::writeFile;

QByteArray templates(const QStringList &labels)
{
    QJsonArray list;
    for (const QString &label : labels)
        list.append(QJsonObject{{"label", label}, {"page", QJsonArray{1}}});
    return QJsonDocument(list).toJson();
}

// Eleven characters, so it is too long before it is reserved.
const QString kLongSystemLabel = QStringLiteral("十一个字的系统模板名称");
// Twelve characters: a page may be named so where the length is not tested.
const QString kLongPage = QStringLiteral("abcdefghijkl");
const QStringList kPages{QStringLiteral("页A"), QStringLiteral("mine"), kLongPage};

// U+1F600, two UTF-16 units.
QString emoji(int count)
{
    return QString::fromUcs4(U"\U0001F600").repeated(count);
}

} // namespace

class TestTemplateNames : public QObject, protected TestConfig::Folders
{
    Q_OBJECT

    std::unique_ptr<Quillon::CSystemConfig> m_config;
    std::unique_ptr<CViewTemplateStore> m_store;

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_systemDir.isValid() && m_userDir.isValid());
        QCOMPARE(kLongSystemLabel.length(), 11);
        writeFile(systemFile("default_view.json"), templates({"证券交易", kLongSystemLabel}));
        // "证券交易" is a user template too: being reserved comes first.
        writeFile(userFile("custom_view.json"), templates({"mine", "证券交易", "十个汉字十个汉字十个"}));
        useFolders();
        m_config = std::make_unique<Quillon::CSystemConfig>();
        m_store = std::make_unique<CViewTemplateStore>(*m_config, nullptr);
        QVERIFY(m_store->loadViews());
        QCOMPARE(m_store->customViews().size(), 3);
    }

    void cleanupTestCase()
    {
        m_store.reset();
        forgetFolders();
    }

    // Columns: the verdict for a user template label, for a page name among kPages, and
    // for the same page name with the length left untested.
    void verdicts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<NameVerdict>("asTemplate");
        QTest::addColumn<NameVerdict>("asPage");
        QTest::addColumn<NameVerdict>("asPageAnyLength");

        const NameVerdict ok = NameVerdict::Ok;
        const NameVerdict bad = NameVerdict::BadCharacters;
        const NameVerdict tooLong = NameVerdict::TooLong;
        const NameVerdict taken = NameVerdict::Taken;

        QTest::newRow("plain") << "Alpha" << ok << ok << ok;
        QTest::newRow("empty") << "" << NameVerdict::Empty << NameVerdict::Empty << NameVerdict::Empty;

        // Length in UTF-16 units.
        QTest::newRow("10 units") << "abcdefghij" << ok << ok << ok;
        QTest::newRow("11 units") << "abcdefghijk" << tooLong << tooLong << ok;
        QTest::newRow("10 Chinese characters, a user template") << "十个汉字十个汉字十个" << taken << ok << ok;
        QTest::newRow("11 Chinese characters") << "十个汉字十个汉字十个字" << tooLong << tooLong << ok;
        QTest::newRow("5 emoji, 10 units") << emoji(5) << ok << ok << ok;
        QTest::newRow("6 characters, 11 units") << "a" + emoji(5) << tooLong << tooLong << ok;

        // Characters, tested before the length.
        QTest::newRow("space") << "a b" << bad << bad << bad;
        QTest::newRow("leading space") << " Alpha" << bad << bad << bad;
        QTest::newRow("tab") << "a\tb" << bad << bad << bad;
        QTest::newRow("newline") << "a\nb" << bad << bad << bad;
        QTest::newRow("no-break space") << QStringLiteral("a\u00A0b") << bad << bad << bad;
        QTest::newRow("ideographic space") << QStringLiteral("a\u3000b") << bad << bad << bad;
        QTest::newRow("11 units with a space") << "abcde fghij" << bad << bad << bad;
        const QString specials = QStringLiteral("^?？*|”<>:/\\\"");
        for (const QChar c : specials)
            QTest::addRow("special %s", qPrintable(QString(c))) << QString("a%1b").arg(c) << bad << bad << bad;
        for (const QString &allowed : {QStringLiteral("a“b"), QStringLiteral("a’b"), QStringLiteral("a.b"),
                                       QStringLiteral("a(1)"), QStringLiteral("a_b-c")})
            QTest::addRow("allowed %s", qPrintable(allowed)) << allowed << ok << ok << ok;

        // System labels are reserved for templates only, and only once the form is right.
        QTest::newRow("system and user label") << "证券交易" << NameVerdict::Reserved << ok << ok;
        QTest::newRow("long system label") << kLongSystemLabel << tooLong << tooLong << ok;

        // Taken: compared as they are.
        QTest::newRow("user label") << "mine" << taken << taken << taken;
        QTest::newRow("user label, other case") << "Mine" << ok << ok << ok;
        QTest::newRow("page name") << "页A" << ok << taken << taken;
        QTest::newRow("page name, other case") << "页a" << ok << ok << ok;
        QTest::newRow("long page name") << kLongPage << tooLong << tooLong << taken;
    }

    void verdicts()
    {
        QFETCH(QString, name);
        QFETCH(NameVerdict, asTemplate);
        QFETCH(NameVerdict, asPage);
        QFETCH(NameVerdict, asPageAnyLength);

        QCOMPARE(m_store->checkTemplateName(name), asTemplate);
        QCOMPARE(CViewTemplateStore::checkPageName(name, kPages), asPage);
        QCOMPARE(CViewTemplateStore::checkPageName(name, kPages, CViewTemplateStore::NameLength::Unlimited),
                 asPageAnyLength);
        // The rename dialog asks for the form alone.
        const bool formBroken = asTemplate == NameVerdict::Empty || asTemplate == NameVerdict::BadCharacters
                                || asTemplate == NameVerdict::TooLong;
        QCOMPARE(CViewTemplateStore::checkNameForm(name), formBroken ? asTemplate : NameVerdict::Ok);
    }
};

HOST_TEST_MAIN(TestTemplateNames)
#include "tst_templatenames.moc"
