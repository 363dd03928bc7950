// The committed catalogues hold every text of the program's own (tr() calls and forms):
// lupdate runs over Host/ into a temporary catalogue, and every text it finds must have a
// finished English translation, and an entry in the Chinese catalogues.
//
// No text may show in the other language than the one chosen:
// - an English translation holds no Chinese character outside its markup (an entry left
//   Chinese shows Chinese in the English program);
// - a source text with Latin words and no Chinese character (an object name, a designer's
//   placeholder, "JSON FILES") needs a finished Chinese translation in both Chinese
//   catalogues, or it shows English in the Chinese program; placeholders (%1), file
//   patterns (*.json), markup, numbers and single letters are not words;
// - a Chinese string literal in the sources goes through tr(), translate() or the
//   QT_TR_NOOP/QT_TRANSLATE_NOOP markers, belongs to a log line, or is one of the names
//   the program shares with the installation's files, listed below: any other reaches
//   the screen untranslated. Forms may not mark a Chinese text notr.

#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

struct Entry
{
    QString context;
    QString source;
    QString comment;
    bool operator==(const Entry &o) const { return context == o.context && source == o.source && comment == o.comment; }
};

uint qHash(const Entry &e, uint seed = 0)
{
    return ::qHash(e.context, seed) ^ ::qHash(e.source, seed) ^ ::qHash(e.comment, seed);
}

struct Translation
{
    bool finished = false; // present, not unfinished/obsolete/vanished, not empty
    QString text;
};

// Entry -> its translation.
QHash<Entry, Translation> readTranslations(const QString &path, QString *error)
{
    QHash<Entry, Translation> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return entries;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Entry entry;
    Translation translation;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("context")) {
                context.clear();
            } else if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("message")) {
                entry = Entry{context, QString(), QString()};
                translation = Translation();
            } else if (xml.name() == QLatin1String("source")) {
                entry.source = xml.readElementText();
            } else if (xml.name() == QLatin1String("comment")) {
                entry.comment = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                const bool typed = !xml.attributes().value(QLatin1String("type")).isEmpty();
                translation.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                translation.finished = !typed && !translation.text.isEmpty();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            entries.insert(entry, translation);
        }
    }
    if (xml.hasError())
        *error = path + QStringLiteral(": ") + xml.errorString();
    return entries;
}

// Entry -> whether its translation is finished.
QHash<Entry, bool> readCatalogue(const QString &path, QString *error)
{
    QHash<Entry, bool> finished;
    const QHash<Entry, Translation> entries = readTranslations(path, error);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        finished.insert(it.key(), it.value().finished);
    return finished;
}

bool hasChinese(const QString &text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return han.match(text).hasMatch();
}

// The text a reader sees: markup, placeholders and file patterns taken out.
QString shownText(QString text)
{
    static const QRegularExpression markup(QStringLiteral("<[^>]*>|&[a-zA-Z]+;"));
    static const QRegularExpression placeholder(QStringLiteral("%L?\\d+"));
    static const QRegularExpression pattern(QStringLiteral("\\*\\.\\w+"));
    return text.remove(markup).remove(placeholder).remove(pattern);
}

bool hasLatinWords(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    return word.match(shownText(text)).hasMatch();
}

// Names the program shares with the installation's files (menus, layouts, schemes, the
// panel toolbox) or with the system (font families): looked up and compared, never a text
// of the program's own to translate.
const QSet<QString> &sharedNames()
{
    static const QSet<QString> names{
        QStringLiteral("微软雅黑"), // font family
        QStringLiteral("买"),
        QStringLiteral("卖"),                  // order direction read from a menu title
        QStringLiteral("个股公告_全部"),       // web function
        QStringLiteral("custom:证券交易,1-0"), // menu command of the installation
        QStringLiteral("证券交易买入"),
        QStringLiteral("证券交易卖出"),
        QStringLiteral("可视化交易"), // panel names of the panel toolbox
        QStringLiteral("定价买卖"),
        QStringLiteral("稳步买卖"),
        QStringLiteral("拉升买卖"),
        QStringLiteral("低位买卖"),
        QStringLiteral("回调买卖"),
        QStringLiteral("可视化交易,1"),
        QStringLiteral("可视化交易,2"),
        QStringLiteral("可视化交易,3"),
        QStringLiteral("可视化交易,4"),
        QStringLiteral("可视化交易,5"),
        QStringLiteral("工具箱"), // menu right
        QStringLiteral("默认"),   // the default screen scheme's name
        QStringLiteral("自定义"),
        QStringLiteral("自定义(%1)"), // default page names, kept in saved pages
    };
    return names;
}

struct Literal
{
    QString file;
    int line;
    QString text;
};

// Chinese string literals of one source file that reach the screen without the catalogue.
QList<Literal> untranslatedLiterals(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {Literal{path, 0, file.errorString()}};
    const QString source = QString::fromUtf8(file.readAll());
    // Comments and literals in the order they come; comments are blanked, literals kept apart.
    static const QRegularExpression token(
        QStringLiteral("R\"([^()\\\\\\s]{0,16})\\((.*?)\\)\\1\"|\"((?:[^\"\\\\\\n]|\\\\.)*)\"|'(?:[^'\\\\\\n]|\\\\.)*'"
                       "|//[^\\n]*|/\\*.*?\\*/"),
        QRegularExpression::DotMatchesEverythingOption);
    QString blank = source; // code only: comments and literal contents turned into spaces
    struct Found
    {
        int at;
        QString text;
    };
    QList<Found> chinese;
    for (auto it = token.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString whole = m.captured(0);
        const bool comment = whole.startsWith(QLatin1Char('/'));
        const int from = comment ? m.capturedStart(0) : m.capturedStart(0) + 1;
        const int to = comment ? m.capturedEnd(0) : m.capturedEnd(0) - 1;
        for (int i = from; i < to; ++i) {
            if (blank.at(i) != QLatin1Char('\n'))
                blank[i] = QLatin1Char(' ');
        }
        const QString text = m.captured(3);
        if (!comment && hasChinese(text))
            chinese.append({m.capturedStart(0), text});
    }
    static const QRegularExpression translated(QStringLiteral(
        "(?:\\btr|QT_TR_NOOP|QT_TRANSLATE_NOOP\\s*\\(\\s*\"\\s*\"\\s*,|\\btranslate\\s*\\(\\s*\"\\s*\"\\s*,)\\s*\\(?\\s*$"));
    static const QRegularExpression logLine(
        QStringLiteral("\\bqC?(?:Debug|Info|Warning|Critical|Fatal)\\b|\\bspdlog::"));
    QList<Literal> found;
    for (const Found &f : qAsConst(chinese)) {
        // The statement the literal belongs to, up to the literal.
        int start = f.at;
        while (start > 0 && !QStringLiteral(";{}").contains(blank.at(start - 1)))
            --start;
        const QString before = blank.mid(start, f.at - start);
        int end = blank.indexOf(QLatin1Char(';'), f.at);
        const QString statement = blank.mid(start, (end < 0 ? blank.size() : end) - start);
        if (translated.match(before).hasMatch() || logLine.match(statement).hasMatch()
            || sharedNames().contains(f.text))
            continue;
        found.append({path, int(source.leftRef(f.at).count(QLatin1Char('\n'))) + 1, f.text});
    }
    return found;
}

QString describe(const Entry &e)
{
    return e.context + QStringLiteral(" \"") + e.source + QLatin1Char('"')
           + (e.comment.isEmpty() ? QString() : QStringLiteral(" (") + e.comment + QLatin1Char(')'));
}

} // namespace

class TestTranslationCatalogue : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QHash<Entry, bool> m_scanned;

    static QString committed(const char *locale)
    {
        return TestSupport::sourceDir()
               + QStringLiteral("/Host/resources/translations/host_%1.ts").arg(QLatin1String(locale));
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_dir.isValid());
        const QString scanned = m_dir.filePath(QStringLiteral("scan.ts"));
        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(HOST_LUPDATE),
                      {QStringLiteral("-recursive"), TestSupport::sourceDir() + QStringLiteral("/Host"),
                       QStringLiteral("-ts"), scanned, QStringLiteral("-source-language"), QStringLiteral("zh_CN"),
                       QStringLiteral("-target-language"), QStringLiteral("en_US"), QStringLiteral("-locations"),
                       QStringLiteral("none"), QStringLiteral("-silent")});
        QVERIFY2(lupdate.waitForFinished(120000), "lupdate did not finish");
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
                 lupdate.readAll().constData());
        QString error;
        m_scanned = readCatalogue(scanned, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The program has well over a hundred texts of its own; a handful means the scan failed.
        QVERIFY2(m_scanned.size() > 100, qPrintable(QString::number(m_scanned.size())));
    }

    void everyTextHasAFinishedEnglishTranslation()
    {
        QString error;
        const QHash<Entry, bool> english = readCatalogue(committed("en_US"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList missing;
        for (auto it = m_scanned.cbegin(); it != m_scanned.cend(); ++it) {
            if (!english.value(it.key(), false))
                missing << describe(it.key());
        }
        missing.sort();
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("no finished en_US translation (run lupdate and translate): ")
                            + missing.join(QStringLiteral("; "))));
    }

    void englishTranslationsHoldNoChinese()
    {
        QString error;
        const QHash<Entry, Translation> english = readTranslations(committed("en_US"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList chinese;
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            if (m_scanned.contains(it.key()) && hasChinese(shownText(it.value().text)))
                chinese << describe(it.key());
        }
        chinese.sort();
        QVERIFY2(chinese.isEmpty(), qPrintable(QStringLiteral("English translation shows Chinese: ")
                                               + chinese.join(QStringLiteral("; "))));
    }

    void latinSourcesHaveChineseTranslations_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("zh_CN") << committed("zh_CN");
        QTest::newRow("zh_TW") << committed("zh_TW");
    }
    void latinSourcesHaveChineseTranslations()
    {
        QFETCH(QString, path);
        QString error;
        const QHash<Entry, Translation> catalogue = readTranslations(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList english;
        for (auto it = m_scanned.cbegin(); it != m_scanned.cend(); ++it) {
            if (hasChinese(it.key().source) || !hasLatinWords(it.key().source))
                continue;
            const Translation translation = catalogue.value(it.key());
            if (!translation.finished || !hasChinese(translation.text))
                english << describe(it.key());
        }
        english.sort();
        QVERIFY2(english.isEmpty(), qPrintable(QStringLiteral("shown in English in the Chinese program: ")
                                               + english.join(QStringLiteral("; "))));
    }

    void chineseLiteralsGoThroughTheCatalogue()
    {
        QStringList untranslated;
        QDirIterator sources(TestSupport::sourceDir() + QStringLiteral("/Host"),
                             {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (sources.hasNext()) {
            for (const Literal &literal : untranslatedLiterals(sources.next()))
                untranslated << QStringLiteral("%1:%2 \"%3\"").arg(literal.file).arg(literal.line).arg(literal.text);
        }
        QDirIterator forms(TestSupport::sourceDir() + QStringLiteral("/Host"), {QStringLiteral("*.ui")}, QDir::Files,
                           QDirIterator::Subdirectories);
        static const QRegularExpression notr(QStringLiteral("<string[^>]*notr=\"true\"[^>]*>([^<]*)</string>"));
        while (forms.hasNext()) {
            QFile form(forms.next());
            QVERIFY(form.open(QIODevice::ReadOnly));
            for (auto it = notr.globalMatch(QString::fromUtf8(form.readAll())); it.hasNext();) {
                const QString text = it.next().captured(1);
                if (hasChinese(text))
                    untranslated << QStringLiteral("%1 notr \"%2\"").arg(form.fileName(), text);
            }
        }
        untranslated.sort();
        QVERIFY2(untranslated.isEmpty(),
                 qPrintable(QStringLiteral("shown without the catalogue: ") + untranslated.join(QStringLiteral("; "))));
    }

    // The scan itself: what it must find and what it must let pass.
    void literalScanRules_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("menu entry") << "menu->addAction(QStringLiteral(\"保存当前页\"), this, f);"
                                    << QStringList{"保存当前页"};
        QTest::newRow("translated") << "menu->addAction(tr(\"保存当前页\"), this, f);" << QStringList();
        QTest::newRow("translate with context")
            << "box.setText(QCoreApplication::translate(\"main\", \"程序已运行\"));" << QStringList();
        QTest::newRow("log line over two lines")
            << "qWarning().noquote()\n    << QStringLiteral(\"失败\");" << QStringList();
        QTest::newRow("log line of a category")
            << "qCDebug(lcHostWidgets) << QStringLiteral(\"正常化主窗口\");" << QStringList();
        QTest::newRow("comment") << "// 中文说明\nint a = 1; /* 注释 */" << QStringList();
        QTest::newRow("shared name") << "QFont font(QStringLiteral(\"微软雅黑\"));" << QStringList();
        QTest::newRow("second argument") << "fail(tr(\"失败\"), this,\n     QStringLiteral(\"登录交易服务失败\"));"
                                         << QStringList{"登录交易服务失败"};
        QTest::newRow("quote inside a literal") << "setText(QStringLiteral(\"a\\\"b中\"));" << QStringList{"a\\\"b中"};
    }
    void literalScanRules()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, found);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("x.cpp")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(code.toUtf8());
        file.close();
        QStringList texts;
        for (const Literal &literal : untranslatedLiterals(file.fileName()))
            texts << literal.text;
        QCOMPARE(texts, found);
    }

    void chineseCataloguesHoldEveryText_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("zh_CN") << committed("zh_CN");
        QTest::newRow("zh_TW") << committed("zh_TW");
    }
    void chineseCataloguesHoldEveryText()
    {
        QFETCH(QString, path);
        QString error;
        const QHash<Entry, bool> catalogue = readCatalogue(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList missing;
        for (auto it = m_scanned.cbegin(); it != m_scanned.cend(); ++it) {
            if (!catalogue.contains(it.key()))
                missing << describe(it.key());
        }
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the catalogue (run lupdate): ")
                                               + missing.join(QStringLiteral("; "))));
    }
};

HOST_TEST_MAIN(TestTranslationCatalogue)
#include "tst_translationcatalogue.moc"
