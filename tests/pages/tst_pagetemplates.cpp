// A page as a user template: the name rule with every refusal, saving with its
// thumbnail (and where the thumbnail may go), asking before overwriting, renaming
// the tab and its template, deleting, exporting, and the template chooser laid over
// an empty page. Questions are answered by a script, without any window.

#include "core/ViewTemplateStore.h"
#include "PageFixture.h"
#include "pages/CustomWidget.h"
#include "pages/GridItem.h"
#include "pages/GridWidget.h"
#include "pages/LayoutEditView.h"
#include "pages/PageTemplateActions.h"
#include "pages/PanelToolBox.h"
#include "panels/PanelEditor.h"
#include "support/ConfigFolders.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedPrompts.h"
#include "widgets/DialogPrompts.h"
#include "widgets/ImageButton.h"
#include "widgets/InputName.h"

#include <SaveFile.h>
#include <Skin.h>

#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QUuid>

#include <functional>
#include <memory>
#include <utility>

using namespace PageFixture;
using TestSupport::ScriptedPrompts;

namespace {

// The scripted prompts record a message as its title, a bar and its text, so these prefixes are
// the box titles the expected strings must begin with. A right text under a wrong title therefore
// fails the comparison.
const QString kTemplate = QStringLiteral("模板|");
const QString kTab = QStringLiteral("页签|");
// Label of a template the store brings along itself. init() checks that it is there, because the
// name clash rows and systemTileFillsThePage() mean nothing without it.
const QString kSystemLabel = QStringLiteral("证券交易");

// Describes a page with one panel, enough not to be refused as empty. A null icon leaves the key
// out of the description, while an empty but non-null one, as in QString(""), writes the key with
// an empty value; the thumbnail rows rely on that difference.
QJsonObject pageWithPanel(const QString &label, const QString &icon = QString())
{
    QJsonObject page = freePage(QJsonArray{sizedPanel(7, 10, 10, 300, 200)});
    page.insert(QStringLiteral("label"), label);
    if (!icon.isNull())
        page.insert(QStringLiteral("icon"), icon);
    return page;
}

// Looks the area up by object name and gives null if there is none; the callers use the result
// without checking it.
QScrollArea *scrollAreaOf(QWidget &page)
{
    return page.findChild<QScrollArea *>(QStringLiteral("scrollArea"));
}

// The one store of the host context, which the page actions and the galleries use as well. What a
// test saves through a page is visible here at once, and it outlives the test unless init() clears
// it.
CViewTemplateStore &store()
{
    return CHostContext::instance().templates();
}

// Labels of the user templates in the order the store holds them. Tests compare whole lists, so a
// wrong order or a duplicate fails as much as a missing name.
QStringList customLabels()
{
    QStringList out;
    for (const QJsonValue &view : store().customViews())
        out << view.toObject().value(QStringLiteral("label")).toString();
    return out;
}

} // namespace

// The tests share two temporary folders and the context's template store, and init() brings all
// three back to a known start before each test and data row. A typical test configures a page,
// saves it under scripted answers, then compares the messages seen, the store in memory, the files
// on disk and the page's own icon and label. The scripted prompts count unused answers, so a
// question that was not asked shows up too.
class TestPageTemplates : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_userDir;
    // Kept apart from the user folder, so that a picture or export written outside its place can
    // be told by listing this folder.
    QTemporaryDir m_exportDir;

    QDir userDir() const { return QDir(m_userDir.path()); }
    QString exportFile() const { return QDir(m_exportDir.path()).absoluteFilePath(QStringLiteral("页.json")); }
    QString customFile() const { return userDir().absoluteFilePath(QStringLiteral("custom_view.json")); }
    // Matches a brace anywhere in the file name, not just whole picture names. Temporaries such as
    // "{...}.korvex-save-Ab12Cd" are therefore listed as well, and a comparison with one expected
    // name also proves that no temporary was left behind.
    QStringList pictures() const { return userDir().entryList(QDir::Files).filter(QStringLiteral("{")); }

private slots:
    void initTestCase()
    {
        // Goes first, so that warnings raised while the folders and the trade library are set up
        // come under the guard too.
        TestSupport::WarningGuard::install();
        // A failed check here makes Qt Test skip the test functions, which would otherwise work on
        // folders that do not exist.
        QVERIFY(m_userDir.isValid() && m_exportDir.isValid());
        useFolders(m_userDir);
        QVERIFY(loadTradeLibrary());
    }

    // Qt Test calls this before each test function and again before each row of a data-driven one,
    // so rows cannot see each other's templates or pictures.
    void init()
    {
        // The files go before the store is loaded again. The other way round, the store would read
        // the previous test's custom_view.json and start with its templates in memory.
        for (const QString &name : userDir().entryList(QDir::Files))
            QVERIFY(userDir().remove(name));
        for (const QString &name : QDir(m_exportDir.path()).entryList(QDir::Files))
            QVERIFY(QDir(m_exportDir.path()).remove(name));
        store().clear();
        QVERIFY(store().loadViews());
        // Done before a test writes pictures of its own.
        store().waitForPictureSweep();
        // Checked after the reload: the system templates must be back once clear() has run, or the
        // clash with a system name could not be tested.
        QVERIFY(store().hasDefaultView(kSystemLabel));
    }

    void cleanupTestCase()
    {
        // The store is emptied and the configuration folder unset while the temporary folder still
        // exists; it is removed with this object's members after the last test.
        store().clear();
        Quillon::CSystemConfig::setUserConfigDir(QString());
        HOST_VERIFY_NO_WARNINGS();
    }

    // An empty message marks a name that is accepted; nameRule() derives all its other
    // expectations from that.
    void nameRule_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("message");

        const QString special = kTemplate + QStringLiteral("用户模板名称不允许包含特殊字符！");
        QTest::newRow("empty") << QString() << kTemplate + QStringLiteral("用户模板名称不允许为空！");
        const QStringList specials{"a b", "a:b", "问？", "引”号", "tab\tx", "line\nx", "^", "?",
                                   "\\",  "*",   "|",    "\"",    "<",      ">",       "/", "a\u3000b"};
        for (const QString &name : specials)
            QTest::newRow(qPrintable("special " + name)) << name << special;
        // One character past the bound of 10. Together with the ten-character row below it pins
        // the limit from both sides.
        QTest::newRow("11 characters") << QStringLiteral("abcdefghijk")
                                       << kTemplate + QStringLiteral("用户模板名长度不正确，请限制在1-10个字符！");
        QTest::newRow("a system template's name")
            << kSystemLabel << kTemplate + QStringLiteral("方案名 证券交易 与系统方案重名!");
        // Ten characters but thirty bytes in UTF-8, so this row fails if the length is counted in
        // bytes.
        QTest::newRow("10 Chinese characters") << QStringLiteral("一二三四五六七八九十") << QString();
        // Shows that the character rule is a list of refused characters and not a ban on
        // punctuation as such.
        QTest::newRow("1 character, other punctuation") << QStringLiteral("#") << QString();
    }

    void nameRule()
    {
        QFETCH(QString, label);
        QFETCH(QString, message);

        ScriptedPrompts prompts;
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.setConfigure(pageWithPanel(label));
        // The page takes over a label that breaks the rule unchanged. The rule is applied when
        // saving, which is what lets these rows reach it through setConfigure().
        QCOMPARE(page.label(), label);

        QCOMPARE(CPageTemplateActions(page).saveAsUserTemplate(), message.isEmpty());
        QCOMPARE(prompts.seen, message.isEmpty() ? QStringList() : QStringList{message});
        // seen and parents are filled side by side, so index 0 is the widget the single refusal
        // was shown over. The comparison before it has already made sure that there is one entry.
        if (!message.isEmpty())
            QCOMPARE(prompts.parents.at(0), static_cast<QWidget *>(&page));
        QCOMPARE(customLabels(), message.isEmpty() ? QStringList{label} : QStringList());
        // init() removed the file, so its existence here can come from this save alone, and a
        // refused name must not even create an empty list.
        QCOMPARE(QFile::exists(customFile()), message.isEmpty());
        // The picture is written only for a name accepted, once its template is saved.
        QCOMPARE(pictures(), message.isEmpty() ? QStringList{QString::fromUtf8(page.messageGroup())} : QStringList());
        QCOMPARE(page.icon(), message.isEmpty() ? QString::fromUtf8(page.messageGroup()) : QString());
    }

    // A save refused, declined or failed writes no picture, and the picture of the template the
    // user kept stays as it was: the page names it (a page of that template, saved under its
    // own name and declined, or under a name refused), and its tile shows the same picture.
    void aSaveNotMadeWritesNoPicture_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QList<QVariant>>("answers");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("fullDisk");
        // Fills the store up to its limit first, so that a label not yet in use would be one
        // template too many.
        QTest::addColumn<bool>("atTheBound");
        const QList<QVariant> none;
        QTest::newRow("a system template's name")
            << kSystemLabel << none << QStringLiteral("方案名 证券交易 与系统方案重名!") << false << false;
        QTest::newRow("empty") << QString() << none << QStringLiteral("用户模板名称不允许为空！") << false << false;
        QTest::newRow("special") << QStringLiteral("页 A") << none << QStringLiteral("用户模板名称不允许包含特殊字符！")
                                 << false << false;
        QTest::newRow("too long") << QStringLiteral("abcdefghijk") << none
                                  << QStringLiteral("用户模板名长度不正确，请限制在1-10个字符！") << false << false;
        // The stored template has the same label, so the save reaches the overwrite question and
        // the single false answer declines it.
        QTest::newRow("overwrite declined")
            << QStringLiteral("页") << QList<QVariant>{false} << QStringLiteral("方案 页 已存在，确认覆盖吗？") << false
            << false;
        // The label is free, so no overwrite question is due and no answer is scripted; the
        // refusal comes from the number of templates.
        QTest::newRow("a new template past the bound")
            << QStringLiteral("新页") << none << QStringLiteral("用户模板最多100个") << false << true;
        // The overwrite is accepted, so the save gets as far as writing and fails there. Two
        // messages are seen in this row, the question and the failure.
        QTest::newRow("a full disk") << QStringLiteral("页") << QList<QVariant>{true}
                                     << QStringLiteral("以下内容未能保存") << true << false;
    }

    void aSaveNotMadeWritesNoPicture()
    {
        QFETCH(QString, label);
        QFETCH(QList<QVariant>, answers);
        QFETCH(QString, message);
        QFETCH(bool, fullDisk);
        QFETCH(bool, atTheBound);
        // Saved first, this page creates the template and the picture that the refused save must
        // leave alone.
        CLayoutEditWidget kept(QByteArrayLiteral("screen"), nullptr);
        kept.setConfigure(pageWithPanel(QStringLiteral("页")));
        {
            ScriptedPrompts quiet;
            QVERIFY(CPageTemplateActions(kept).saveAsUserTemplate());
        }
        const QString picture = userDir().absoluteFilePath(kept.icon());
        // Replaces the thumbnail by a plain magenta PNG that no rendering of the page would
        // produce, so a rewrite shows as changed bytes even if it drew the same page again.
        QImage shown(8, 8, QImage::Format_RGB32);
        shown.fill(Qt::magenta);
        QVERIFY(shown.save(picture, "png"));
        const QByteArray tile = TestConfig::readFile(picture);
        if (atTheBound) {
            // The list already holds the template saved above, so counting from 1 adds
            // MaxUserTemplates - 1 more and ends exactly at the limit: with 100, the labels run
            // from 模板1 to 模板99.
            QJsonArray list = store().customViews();
            for (int i = 1; i < CViewTemplateStore::MaxUserTemplates; ++i)
                list.append(pageWithPanel(QStringLiteral("模板%1").arg(i)));
            // Written straight to the file and loaded, which reaches the limit without making a
            // hundred saves and a hundred pictures.
            TestConfig::writeFile(customFile(), QJsonDocument(list).toJson());
            QVERIFY(store().loadViews());
        }
        // Taken after the reload, so it is the state the refused save starts from in the filled-up
        // row too.
        const QJsonArray before = store().customViews();

        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        // The page names the kept template's picture, the case in which a picture written too
        // early would destroy one still in use.
        page.setConfigure(pageWithPanel(label, kept.icon()));
        ScriptedPrompts prompts(answers);
        {
            // The disk counts as full just for the save: the pointer ends with this block, so the
            // checks below read the files under normal conditions. In the other rows it stays null
            // and nothing is simulated.
            std::unique_ptr<TestConfig::FullDisk> full(fullDisk ? new TestConfig::FullDisk : nullptr);
            // Announced before the save, because the guard would otherwise count the failed
            // write's warning against the test.
            if (fullDisk)
                TestSupport::WarningGuard::expect(QStringLiteral("Fail to write file"));
            QVERIFY(!CPageTemplateActions(page).saveAsUserTemplate());
        }
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(prompts.left(), 0);
        // Searched by part of the text, since the titles differ between rows and the full disk row
        // has the question in the list as well. A size of 1 also means the reason is told once.
        QCOMPARE(prompts.seen.filter(message).size(), 1);
        QCOMPARE(store().customViews(), before);
        // The full list of pictures is compared, so neither a new picture nor a temporary of an
        // abandoned write may remain beside the kept one.
        QCOMPARE(pictures(), QStringList{kept.icon()});
        QCOMPARE(TestConfig::readFile(picture), tile);
        QCOMPARE(page.icon(), kept.icon());
    }

    // A picture is written only as a regular file under its name: a page naming a link in the
    // user folder (to a user file, or to nothing), whether or not a template names it too, takes
    // a picture of another name, and the link and what it leads to stay as they were.
    void aLinkInAPicturesPlaceStays_data()
    {
        // The two flags vary independently, giving four rows: what the link leads to, and whether
        // a stored template names it as its picture.
        QTest::addColumn<bool>("dangling");
        QTest::addColumn<bool>("named");
        QTest::newRow("a link to the watch list") << false << false;
        QTest::newRow("a dangling link") << true << false;
        QTest::newRow("a link to the watch list a template names") << false << true;
        QTest::newRow("a dangling link a template names") << true << true;
    }

    void aLinkInAPicturesPlaceStays()
    {
        QFETCH(bool, dangling);
        QFETCH(bool, named);
        // Has the form of a proper picture name. thumbnailStaysInTheUserFolder() shows this very
        // name being kept where a regular file lies, so here it is the link alone that makes the
        // page take another name.
        const QString link = QStringLiteral("{0f8e1c2d-3b4a-4596-a7b8-c9d0e1f2a3b4}");
        // The dangling target is never created and lies in the export folder, so a write that
        // followed the link would make the file appear there.
        const QString target = dangling ? QDir(m_exportDir.path()).absoluteFilePath(QStringLiteral("gone.png"))
                                        : userDir().absoluteFilePath(QStringLiteral("optional.json"));
        if (!dangling)
            TestConfig::writeFile(target, "the watch list");
        QVERIFY(QFile::link(target, userDir().absoluteFilePath(link)));
        // Removed by hand at the end of the row, because init() lists with QDir::Files, which
        // leaves out links whose target is missing; a dangling link would otherwise stay for the
        // next row.
        const auto removeLink = qScopeGuard([&] { QFile::remove(userDir().absoluteFilePath(link)); });
        // The template gets the page's label, so the save below meets the overwrite question; that
        // is why one yes is scripted in these rows and none in the others.
        if (named) {
            TestConfig::writeFile(customFile(), QJsonDocument(QJsonArray{pageWithPanel(QStringLiteral("页"), link)}).toJson());
            QVERIFY(store().loadViews());
        }

        ScriptedPrompts prompts(named ? QList<QVariant>{true} : QList<QVariant>());
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.setConfigure(pageWithPanel(QStringLiteral("页"), link));
        QVERIFY(CPageTemplateActions(page).saveAsUserTemplate());
        QCOMPARE(prompts.left(), 0);
        QVERIFY(page.icon() != link);
        QVERIFY(CViewTemplateStore::isPictureName(page.icon()));
        QCOMPARE(store().findCustomView(QStringLiteral("页")).value("icon").toString(), page.icon());
        // Picture names have no suffix, so the format is recognised from the file's content. A
        // file that was created but holds no picture would fail here.
        QCOMPARE(QImageReader(userDir().absoluteFilePath(page.icon())).format(), QByteArray("png"));
        const QFileInfo left(userDir().absoluteFilePath(link));
        // isSymLink() looks at the entry itself and not at what it leads to, so a link replaced by
        // a regular file of the same name is noticed.
        QVERIFY(left.isSymLink());
        QCOMPARE(left.symLinkTarget(), target);
        if (dangling)
            QVERIFY(!QFileInfo::exists(target));
        else
            QCOMPARE(TestConfig::readFile(target), QByteArray("the watch list"));
    }

    // A gallery that opens clears what no template needs: a picture no template names and a
    // picture write's temporary (those a killed save left, or a run before this one).
    void aGalleryClearsUnusedPictures()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.setConfigure(pageWithPanel(QStringLiteral("页")));
        {
            ScriptedPrompts quiet;
            QVERIFY(CPageTemplateActions(page).saveAsUserTemplate());
        }
        // toString() puts the id in braces, the form picture names have, so the sweep and
        // pictures() both see this file.
        const QString unnamed = QUuid::createUuid().toString();
        TestConfig::writeFile(userDir().absoluteFilePath(unnamed), "png");
        // One temporary belongs to a picture still named by a template and one to a picture nobody
        // names. Both must go, while the named picture itself stays.
        TestConfig::writeFile(userDir().absoluteFilePath(page.icon() + QStringLiteral(".korvex-save-Ab12Cd")), "pn");
        TestConfig::writeFile(userDir().absoluteFilePath(unnamed + QStringLiteral(".korvex-done-Ab12Cd")), "png");
        // The page's own picture, the unnamed one and the two temporaries. Counting before the
        // gallery opens shows that the files were really there to be cleared.
        QCOMPARE(pictures().size(), 4);
        CCustomWidget gallery(nullptr);
        // The sweep need not be over when the gallery's constructor returns, so the folder is
        // looked at after waiting for it.
        store().waitForPictureSweep();
        QCOMPARE(pictures(), QStringList{page.icon()});
    }

    void emptyPageIsRefusedWithoutThumbnail()
    {
        ScriptedPrompts prompts;
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.setConfigure(freePage(QJsonArray()));
        QVERIFY(!CPageTemplateActions(page).saveAsUserTemplate());
        QCOMPARE(prompts.seen, QStringList{kTemplate + QStringLiteral("不允许保存空模板！")});
        QCOMPARE(prompts.parents, QList<QWidget *>{&page});
        // Looks at the whole folder and not just at the pictures: neither custom_view.json nor a
        // thumbnail may come from a refused page.
        QVERIFY(userDir().entryList(QDir::Files).isEmpty());
        QVERIFY(store().customViews().isEmpty());
    }

    void saveWritesTemplateAndThumbnail()
    {
        ScriptedPrompts prompts;
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        // 800 by 600 has other proportions than the 400 by 220 picture expected below, so the
        // picture's size is its own and not simply the page's halved.
        page.resize(800, 600);
        page.setConfigure(pageWithPanel(QStringLiteral("我的页")));
        QVERIFY(page.icon().isEmpty());
        // Connected before the save, or the signal emitted during it would be missed.
        QSignalSpy saved(&store(), &CViewTemplateStore::fileSaveEnd);

        QVERIFY(CPageTemplateActions(page).saveAsUserTemplate());
        QVERIFY(prompts.seen.isEmpty());
        // The page starts without an icon, and the picture is then named after its message group.
        // The braces checked next matter because pictures() finds pictures by them.
        const QString group = QString::fromUtf8(page.messageGroup());
        QVERIFY(group.startsWith(QLatin1Char('{')) && group.endsWith(QLatin1Char('}')));
        QCOMPARE(page.icon(), group);
        QCOMPARE(saved.count(), 1);

        // The stored template is the page's description, the picture's name in "icon".
        const QJsonArray onDisk = QJsonDocument::fromJson(TestConfig::readFile(customFile())).array();
        QCOMPARE(onDisk.size(), 1);
        const QJsonObject view = onDisk.at(0).toObject();
        QCOMPARE(view.value("label").toString(), QStringLiteral("我的页"));
        QCOMPARE(view.value("icon").toString(), group);
        QCOMPARE(view.value("items").toArray().size(), 1);

        QImageReader reader(userDir().absoluteFilePath(group));
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage image = reader.read();
        QCOMPARE(image.size(), QSize(400, 220));
        const QColor border = QuillonSkin::CSkin::Instance().GetColor(QStringLiteral("PopupBorder"));
        // The top left corner and the middle of the top edge must both have the skin's popup
        // border colour, so a frame is drawn and not just a corner pixel. rgb() drops the alpha
        // value, which leaves the colour alone to compare.
        QCOMPARE(image.pixelColor(0, 0).rgb(), border.rgb());
        QCOMPARE(image.pixelColor(200, 0).rgb(), border.rgb());
    }

    // The picture is written only under a name the program gives its pictures: a page naming
    // anything else (one of the user's files, a path) is given one, and what it named stays.
    void thumbnailStaysInTheUserFolder_data()
    {
        QTest::addColumn<QString>("icon");
        // True where the name given in the page is used for the picture, false where the page must
        // get one after its message group.
        QTest::addColumn<bool>("kept");
        QTest::newRow("a picture's name") << QStringLiteral("{0f8e1c2d-3b4a-4596-a7b8-c9d0e1f2a3b4}") << true;
        QTest::newRow("plain name") << QStringLiteral("picture.png") << false;
        QTest::newRow("a user file") << QStringLiteral("optional.json") << false;
        QTest::newRow("a kept copy") << QStringLiteral("scheme.json.full") << false;
        // Empty but not null, so the description carries an icon key without a name, which differs
        // from a page that has no key at all.
        QTest::newRow("empty") << QString("") << false;
        QTest::newRow("parent path") << QStringLiteral("../outside.png") << false;
        QTest::newRow("sub folder") << QStringLiteral("sub/inner.png") << false;
        QTest::newRow("backslash") << QStringLiteral("..\\outside.png") << false;
        QTest::newRow("dot") << QStringLiteral(".") << false;
        QTest::newRow("dot dot") << QStringLiteral("..") << false;
        QTest::newRow("absolute") << m_exportDir.path() + QStringLiteral("/abs.png") << false;
    }

    void thumbnailStaysInTheUserFolder()
    {
        QFETCH(QString, icon);
        QFETCH(bool, kept);
        // A file of the user folder of that name is the user's own, unless it is a picture's.
        const bool plain = !icon.isEmpty() && !icon.contains('/') && !icon.contains('\\') && !icon.startsWith('.');
        const QString named = userDir().absoluteFilePath(icon);
        if (plain)
            TestConfig::writeFile(named, "the user's own");

        ScriptedPrompts prompts;
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.setConfigure(pageWithPanel(QStringLiteral("页"), icon));
        QVERIFY(CPageTemplateActions(page).saveAsUserTemplate());
        // In the kept row the file put there beforehand is replaced by the picture, as the PNG
        // check below shows. In the other rows the picture goes under the page's own group.
        const QString expected = kept ? icon : QString::fromUtf8(page.messageGroup());
        QCOMPARE(page.icon(), expected);
        QCOMPARE(store().findCustomView(QStringLiteral("页")).value("icon").toString(), expected);
        QCOMPARE(QImageReader(userDir().absoluteFilePath(expected)).format(), QByteArray("png"));
        if (plain && !kept)
            QCOMPARE(TestConfig::readFile(named), QByteArray("the user's own"));
        // Together with the next check this covers the rows that point outside: nothing may land
        // at the absolute path or in the parent of the user folder.
        QVERIFY(QDir(m_exportDir.path()).entryList(QDir::Files).isEmpty());
        QVERIFY(!QFile::exists(QDir(m_userDir.path() + "/..").absoluteFilePath("outside.png")));
    }

    // A page saved as a template of another label while it names a template's picture (a copy,
    // an import, a page of a template renamed apart) takes a picture of its own: that template's
    // stays as it was. Saved over its own template, it keeps the picture and renews it.
    void aPageNeverWritesAnotherTemplatesPicture()
    {
        // One answer serves three saves: 页A and 页B are new labels and raise no question, so the
        // yes is left for saving 页A a second time.
        ScriptedPrompts prompts({true});
        CLayoutEditWidget first(QByteArrayLiteral("screen"), nullptr);
        first.setConfigure(pageWithPanel(QStringLiteral("页A")));
        QVERIFY(CPageTemplateActions(first).saveAsUserTemplate());
        const QString original = first.icon();
        const QString picture = userDir().absoluteFilePath(original);
        // Plain text in place of the PNG makes both outcomes visible: it must survive the save of
        // 页B and must have become a picture again after the second save of 页A.
        TestConfig::writeFile(picture, "A's picture");

        CLayoutEditWidget other(QByteArrayLiteral("screen"), nullptr);
        other.setConfigure(pageWithPanel(QStringLiteral("页B"), original));
        QVERIFY(CPageTemplateActions(other).saveAsUserTemplate());
        QCOMPARE(other.icon(), QString::fromUtf8(other.messageGroup()));
        QCOMPARE(store().findCustomView(QStringLiteral("页B")).value("icon").toString(), other.icon());
        QCOMPARE(store().findCustomView(QStringLiteral("页A")).value("icon").toString(), original);
        QCOMPARE(TestConfig::readFile(picture), QByteArray("A's picture"));

        CLayoutEditWidget same(QByteArrayLiteral("screen"), nullptr);
        same.setConfigure(pageWithPanel(QStringLiteral("页A"), original));
        QVERIFY(CPageTemplateActions(same).saveAsUserTemplate());
        QCOMPARE(prompts.left(), 0);
        QCOMPARE(same.icon(), original);
        QCOMPARE(QImageReader(picture).format(), QByteArray("png"));
        // One picture for each of the two templates. A third would mean that saving 页A again had
        // taken a new name.
        QCOMPARE(pictures().size(), 2);
    }

    void overwritingAsksFirst()
    {
        {
            ScriptedPrompts prompts;
            CLayoutEditWidget first(QByteArrayLiteral("screen"), nullptr);
            first.setConfigure(pageWithPanel(QStringLiteral("页")));
            // The two pages share label and panel, so this text is what tells in the store whose
            // version was kept.
            first.setText(QStringLiteral("first"));
            QVERIFY(CPageTemplateActions(first).saveAsUserTemplate());
        }
        const QByteArray before = TestConfig::readFile(customFile());

        CLayoutEditWidget second(QByteArrayLiteral("screen"), nullptr);
        second.setConfigure(pageWithPanel(QStringLiteral("页")));
        second.setText(QStringLiteral("second"));
        {
            ScriptedPrompts no({false});
            QVERIFY(!CPageTemplateActions(second).saveAsUserTemplate());
            // Comparing the whole list shows that declining is not followed by another message.
            // Questions carry the application's name as title, unlike the refusals.
            QCOMPARE(no.seen, QStringList{QCoreApplication::applicationName() + "|"
                                          + QStringLiteral("方案 页 已存在，确认覆盖吗？")});
            QCOMPARE(no.parents, QList<QWidget *>{&second});
            // Compared byte for byte, so even rewriting the file with the same template in another
            // form would fail.
            QCOMPARE(TestConfig::readFile(customFile()), before);
        }
        {
            ScriptedPrompts yes({true});
            QVERIFY(CPageTemplateActions(second).saveAsUserTemplate());
            QCOMPARE(yes.left(), 0);
        }
        QCOMPARE(customLabels(), QStringList{QStringLiteral("页")});
        QCOMPARE(store().findCustomView(QStringLiteral("页")).value("text").toString(), QStringLiteral("second"));
        // The picture of the template it replaced goes with it.
        QCOMPARE(pictures(), QStringList{second.icon()});
    }

    // The overwrite question waits: what was checked before it is checked again after it, of
    // the page as it is then. A page gone meanwhile saves nothing; one emptied is refused; one
    // whose template was renamed (in a gallery) follows it and is asked about its new name.
    void whatChangedWhileAskedIsCheckedAgain_data()
    {
        QTest::addColumn<QString>("change");
        // The messages expected in order. Since the change happens at the first question, what
        // follows that entry comes from the second round of checks.
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<QStringList>("labels");
        const QString app = QCoreApplication::applicationName() + "|";
        const QString asked = app + QStringLiteral("方案 页 已存在，确认覆盖吗？");
        QTest::newRow("the page goes") << "delete" << QStringList{asked} << QStringList{"页"};
        QTest::newRow("its panels go") << "empty" << QStringList{asked, kTemplate + QStringLiteral("不允许保存空模板！")}
                                       << QStringList{"页"};
        // The second question is due because the page has followed its template to 新名, a label
        // that is then in use by that same template.
        QTest::newRow("its template renamed")
            << "rename" << QStringList{asked, app + QStringLiteral("方案 新名 已存在，确认覆盖吗？")}
            << QStringList{"新名"};
    }

    void whatChangedWhileAskedIsCheckedAgain()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, seen);
        QFETCH(QStringList, labels);
        {
            CLayoutEditWidget first(QByteArrayLiteral("screen"), nullptr);
            first.setConfigure(pageWithPanel(QStringLiteral("页")));
            first.setText(QStringLiteral("first"));
            ScriptedPrompts quiet;
            QVERIFY(CPageTemplateActions(first).saveAsUserTemplate());
        }
        const QStringList picturesBefore = pictures();
        // Deleted during the save in one row, so it lives on the heap and is held by a pointer
        // that turns null with it. The guard below then deletes either the live page or nothing.
        QPointer<CLayoutEditWidget> page = new CLayoutEditWidget(QByteArrayLiteral("screen"), nullptr);
        const auto removePage = qScopeGuard([&page] { delete page; });
        page->setConfigure(pageWithPanel(QStringLiteral("页")));
        page->setText(QStringLiteral("second"));

        // Answers yes each time, doing the change at the first question.
        class ChangingPrompts : public ScriptedPrompts
        {
        public:
            using ScriptedPrompts::ScriptedPrompts;
            // The change to make while the question is open; empty once it has been made.
            std::function<void()> whileAsked;
            bool confirm(QWidget *parent, const QString &text) override
            {
                // The base class records the question and takes the scripted answer first, and the
                // change follows before the answer is returned. The caller thus gets its yes for a
                // page that is no longer as it was.
                const bool answer = ScriptedPrompts::confirm(parent, text);
                // The function is swapped out before it is called, so the change happens at the
                // first question alone. At the second one in the rename row, 页 no longer exists to
                // be renamed.
                if (whileAsked)
                    std::exchange(whileAsked, nullptr)();
                return answer;
            }
        };
        // Two answers for the rename row, which asks twice. The other rows use one, which is why
        // unused answers are not checked here.
        ChangingPrompts prompts({true, true});
        prompts.whileAsked = [&] {
            if (change == "delete")
                delete page;
            else if (change == "empty")
                qDeleteAll(page->findChildren<CPanelEditor *>());
            else
                QVERIFY(store().renameCustomView(nullptr, QStringLiteral("页"), QStringLiteral("新名")));
        };
        // In the delete row the page dies inside this call, so the save must notice that before
        // touching it again. Only the rename row ends in a saved template.
        QCOMPARE(CPageTemplateActions(*page).saveAsUserTemplate(), change == "rename");
        QCOMPARE(prompts.seen, seen);
        QCOMPARE(customLabels(), labels);
        // The stored text proves which page the template came from: "second" once the save went
        // through after the rename, "first" where it was given up.
        QCOMPARE(store().findCustomView(labels.first()).value("text").toString(),
                 change == "rename" ? QStringLiteral("second") : QStringLiteral("first"));
        // Left out for the rename, because that save does go through and the replaced template's
        // picture gives way to the page's own.
        if (change != "rename")
            QCOMPARE(pictures(), picturesBefore);
    }

    // Saving over a template on a full disk: the user is told once, the stored template and
    // its picture stay as they were (no empty picture in place of the old one).
    void aFullDiskKeepsTheTemplateAndItsPicture()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.resize(800, 600);
        page.setConfigure(pageWithPanel(QStringLiteral("页")));
        page.setText(QStringLiteral("first"));
        {
            ScriptedPrompts prompts;
            QVERIFY(CPageTemplateActions(page).saveAsUserTemplate());
        }
        const QByteArray stored = TestConfig::readFile(customFile());
        // A picture the save would replace by another.
        const QString picture = userDir().absoluteFilePath(page.icon());
        // A plain magenta image differs from whatever the page would be drawn as, so an untouched
        // picture can be told from one drawn again.
        QImage older(8, 8, QImage::Format_RGB32);
        older.fill(Qt::magenta);
        QVERIFY(older.save(picture, "png"));
        const QByteArray storedPicture = TestConfig::readFile(picture);
        // Held next to the file's bytes: the failed save must leave the list in memory as it was
        // too, or the next successful save would write the template that was reported as not
        // saved.
        const QJsonArray before = store().customViews();

        page.setText(QStringLiteral("second"));
        ScriptedPrompts yes({true});
        {
            TestConfig::FullDisk full;
            // The templates' file alone: the picture is not written for a template not saved.
            TestSupport::WarningGuard::expect(QStringLiteral("Fail to write file"), 1);
            QVERIFY(!CPageTemplateActions(page).saveAsUserTemplate());
        }
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(yes.left(), 0);
        // The overwrite question is in the list as well, so the failure is filtered out and
        // compared whole: what was not saved, the file in brackets, then the cause.
        QCOMPARE(
            yes.seen.filter(QStringLiteral("以下内容未能保存")),
            QStringList{QCoreApplication::applicationName()
                        + "|以下内容未能保存：\n用户模板“页” (custom_view.json): " + TestConfig::FullDisk::cause()});
        QCOMPARE(store().customViews(), before);
        QCOMPARE(TestConfig::readFile(customFile()), stored);
        QCOMPARE(TestConfig::readFile(picture), storedPicture);
        QCOMPARE(pictures(), QStringList{page.icon()});
    }

    // A write the disk refuses, made from a page or from its gallery's tile: one message
    // over the window the page is in names what was not saved, where and why.
    void refusedWritesAreToldOverThePagesWindow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QList<QVariant>>("answers");
        QTest::addColumn<QString>("what");
        // True for exports, whose message names the full target path; the templates' file is named
        // by its bare name.
        QTest::addColumn<bool>("exported");
        // The number of failed write warnings the row announces to the guard.
        QTest::addColumn<int>("writes");
        const QString stored = QStringLiteral("用户模板“页”");
        QTest::newRow("page: save over its template") << "save" << QList<QVariant>{true} << stored << false << 1;
        QTest::newRow("page: rename") << "rename" << QList<QVariant>{"新"} << stored << false << 1;
        QTest::newRow("page: delete") << "delete" << QList<QVariant>{true} << stored << false << 1;
        // Exporting from the page asks for a folder and then for a file, hence two answers. The
        // tile's export asks for the file alone.
        QTest::newRow("page: export") << "export" << QList<QVariant>{m_exportDir.path(), exportFile()}
                                      << QStringLiteral("导出的页面“页”") << true << 1;
        QTest::newRow("gallery: delete") << "tile delete" << QList<QVariant>{true} << stored << false << 1;
        QTest::newRow("gallery: rename") << "tile rename" << QList<QVariant>{"新"} << stored << false << 1;
        QTest::newRow("gallery: text") << "tile text" << QList<QVariant>() << stored << false << 1;
        QTest::newRow("gallery: export") << "tile export" << QList<QVariant>{exportFile()}
                                         << QStringLiteral("导出的模板“页”") << true << 1;
    }

    void refusedWritesAreToldOverThePagesWindow()
    {
        QFETCH(QString, action);
        QFETCH(QList<QVariant>, answers);
        QFETCH(QString, what);
        QFETCH(bool, exported);
        QFETCH(int, writes);
        QWidget window;
        window.resize(1000, 700);
        auto *page = new CLayoutEditWidget(QByteArrayLiteral("screen"), nullptr);
        // The window owns both pages from here on and deletes them with itself, so the plain new
        // needs no delete. The window is also the parent the messages are expected over.
        page->setParent(&window);
        page->resize(800, 600);
        page->setConfigure(pageWithPanel(QStringLiteral("页")));
        {
            // The template is saved before the gallery is opened, so that its tile is there to be
            // found. These prompts end with the block and leave the scripted ones below to the
            // refused action.
            ScriptedPrompts quiet;
            QVERIFY(CPageTemplateActions(*page).saveAsUserTemplate());
        }
        // An empty page beside it shows the gallery, with the template's tile.
        auto *empty = new CLayoutEditWidget(QByteArrayLiteral("screen"), nullptr);
        empty->setParent(&window);
        empty->showTemplateChooser();
        auto *gallery = qobject_cast<CCustomWidget *>(empty->templateChooser());
        QVERIFY(gallery);
        CGridItem *tile = tileOf(gallery->userTab(), QStringLiteral("页"));
        QVERIFY(tile);
        const QJsonArray before = store().customViews();

        ScriptedPrompts prompts(answers);
        // A run of the same failure is told once: the runs an earlier row left (of one failure
        // each, nothing to count) end, so that this row's failures are told.
        SaveFile::endFailureRuns();
        {
            TestConfig::FullDisk full;
            TestSupport::WarningGuard::expect(QStringLiteral("Fail to write file"), writes);
            QString newName;
            if (action == "save")
                QVERIFY(!CPageTemplateActions(*page).saveAsUserTemplate());
            else if (action == "rename")
                QVERIFY(!CPageTemplateActions(*page).renameTab(QStringLiteral("页"), {QStringLiteral("页")}, newName));
            else if (action == "delete")
                QVERIFY(!CPageTemplateActions(*page).deleteTemplate());
            else if (action == "export")
                QVERIFY(!CPageTemplateActions(*page).exportPage());
            else if (action == "tile delete")
                emit tile->onDeleteClicked(tile->label(), tile);
            else if (action == "tile rename")
                emit tile->onEditClicked(tile->label(), tile);
            else if (action == "tile text")
                emit tile->textChanged(QStringLiteral("新说明"), tile);
            else if (action == "tile export")
                emit tile->onExportClicked(tile->label(), tile);
        }
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(prompts.left(), 0);
        const QString where = exported ? exportFile() : QStringLiteral("custom_view.json");
        // Collects the parents of the failure messages alone. The questions before them may have
        // been shown over another widget, which this test makes no statement about.
        QList<QWidget *> boxParents;
        for (int i = 0; i < prompts.seen.size(); ++i) {
            if (prompts.seen.at(i).contains(QStringLiteral("以下内容未能保存")))
                boxParents << prompts.parents.at(i);
        }
        QCOMPARE(prompts.seen.filter(QStringLiteral("以下内容未能保存")),
                 QStringList{QCoreApplication::applicationName() + "|以下内容未能保存：\n" + what + " (" + where
                             + "): " + TestConfig::FullDisk::cause()});
        // One entry, and it is the window: not the page, nor the gallery that lies in the
        // neighbouring page.
        QCOMPARE(boxParents, QList<QWidget *>{&window});
        // Covers renaming, deleting and changing the text too: after a refused write the list in
        // memory must match what is still on disk.
        QCOMPARE(store().customViews(), before);
    }

    void renameEmptyPageIsRefused()
    {
        ScriptedPrompts prompts;
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        QString newName;
        QVERIFY(
            !CPageTemplateActions(page).renameTab(QStringLiteral("自定义(1)"), {QStringLiteral("自定义(1)")}, newName));
        // The refusal is the only entry, so an empty page is turned away before any name is asked
        // for.
        QCOMPARE(prompts.seen, QStringList{QStringLiteral("面板|不允许修改空自定义页签名称！")});
        QCOMPARE(prompts.parents, QList<QWidget *>{&page});
    }

    void renameTab_data()
    {
        QTest::addColumn<bool>("isTemplate");
        QTest::addColumn<QList<QVariant>>("answers");
        QTest::addColumn<QStringList>("seen");
        // The name the tab ends up with; empty where the renaming is cancelled or refused.
        QTest::addColumn<QString>("result");

        const QString name = QStringLiteral("name:页A");
        const QList<QVariant> none;
        // The same rows run for a page that is a stored template and for one that is not, because
        // the questions must be the same while the effect on the store and on the page's label
        // differs.
        for (const bool isTemplate : {false, true}) {
            const char *kind = isTemplate ? "template: " : "page only: ";
            QTest::newRow(QByteArray(kind) + "renamed")
                << isTemplate << QList<QVariant>{"新名"} << QStringList{name} << QStringLiteral("新名");
            QTest::newRow(QByteArray(kind) + "cancelled")
                << isTemplate << QList<QVariant>{ScriptedPrompts::cancel()} << QStringList{name} << QString();
            // An empty name ends the renaming after its message, as does one with a special
            // character. A name too long or already taken asks again, so those rows need a second
            // answer and show the name question twice.
            QTest::newRow(QByteArray(kind) + "empty")
                << isTemplate << QList<QVariant>{""} << QStringList{name, kTab + QStringLiteral("页签名不允许为空！")}
                << QString();
            QTest::newRow(QByteArray(kind) + "special")
                << isTemplate << QList<QVariant>{"新 名"}
                << QStringList{name, kTab + QStringLiteral("页签名不允许包含特殊字符！")} << QString();
            QTest::newRow(QByteArray(kind) + "too long, then cancelled")
                << isTemplate << QList<QVariant>{"abcdefghijk", ScriptedPrompts::cancel()}
                << QStringList{name, kTab + QStringLiteral("页签名长度不正确，请限制在1-10个字符！"), name}
                << QString();
            QTest::newRow(QByteArray(kind) + "another tab's name, then a free one")
                << isTemplate << QList<QVariant>{"页B", "新名"}
                << QStringList{name, kTab + QStringLiteral("页签:页B,已存在！"), name} << QStringLiteral("新名");
            // The tab's own name is among the names passed in, so entering it unchanged counts as
            // taken and does not pass as a renaming to the same name.
            QTest::newRow(QByteArray(kind) + "its own name is taken")
                << isTemplate << QList<QVariant>{"页A", ScriptedPrompts::cancel()}
                << QStringList{name, kTab + QStringLiteral("页签:页A,已存在！"), name} << QString();
        }
    }

    void renameTab()
    {
        QFETCH(bool, isTemplate);
        QFETCH(QList<QVariant>, answers);
        QFETCH(QStringList, seen);
        QFETCH(QString, result);

        CLayoutEditView view(nullptr, nullptr);
        view.addPage(pageWithPanel(QStringLiteral("页A")));
        view.addPage(pageWithPanel(QStringLiteral("页B")));
        CLayoutEditWidget *page = view.page(0);
        if (isTemplate) {
            // Saved while the page is still called 页A, so the template has that label. The page is
            // relabelled afterwards, which keeps label, tab text and template distinguishable.
            ScriptedPrompts quiet;
            QVERIFY(CPageTemplateActions(*page).saveAsUserTemplate());
        }
        // The page's label need not be the tab's: the tab's text counts.
        page->setConfigure(pageWithPanel(QStringLiteral("别的")));
        page->setWindowTitle(QStringLiteral("页A"));

        ScriptedPrompts prompts(answers);
        QString newName;
        QCOMPARE(CPageTemplateActions(*page).renameTab(QStringLiteral("页A"), view.tabNames(), newName),
                 !result.isEmpty());
        QCOMPARE(prompts.seen, seen);
        QCOMPARE(prompts.left(), 0);
        // Counts questions the script had no answer for; with nothing left over either, the number
        // of questions is exactly that of the row.
        QCOMPARE(prompts.unexpected, 0);
        QCOMPARE(prompts.parents.size(), prompts.seen.size());
        // The page lies in a view here, and the dialogs belong over the view. A page standing
        // alone gets them over itself, as renameEmptyPageIsRefused() shows.
        for (QWidget *parent : qAsConst(prompts.parents))
            QCOMPARE(parent, static_cast<QWidget *>(&view));
        if (!result.isEmpty()) {
            QCOMPARE(newName, result);
            QCOMPARE(page->label(), result);
        } else {
            // Only a page that is no template takes the tab's name before it asks.
            QCOMPARE(page->label(), isTemplate ? QStringLiteral("别的") : QStringLiteral("页A"));
        }
        // The label the store should hold: the new name after a renaming, the old one after a
        // cancelled or refused one, and none for a page that was not a template, since renaming
        // must not create one.
        const QString stored = isTemplate ? (result.isEmpty() ? QStringLiteral("页A") : result) : QString();
        QCOMPARE(customLabels(), stored.isEmpty() ? QStringList() : QStringList{stored});
    }

    void renameOntoAnotherTemplateAsksFirst()
    {
        CLayoutEditView view(nullptr, nullptr);
        view.addPage(pageWithPanel(QStringLiteral("页A")));
        view.addPage(pageWithPanel(QStringLiteral("页C")));
        {
            ScriptedPrompts quiet;
            QVERIFY(CPageTemplateActions(*view.page(0)).saveAsUserTemplate());
            QVERIFY(CPageTemplateActions(*view.page(1)).saveAsUserTemplate());
        }
        // "页C" is a template but no tab's name any longer.
        view.page(1)->setWindowTitle(QStringLiteral("页D"));
        QString newName;
        {
            // The name passes the check against the tabs, because the second tab is now called 页D,
            // and so reaches the check against the templates. The false answers that second
            // question.
            ScriptedPrompts no({"页C", false});
            QVERIFY(!CPageTemplateActions(*view.page(0)).renameTab(QStringLiteral("页A"), view.tabNames(), newName));
            QCOMPARE(no.seen.last(),
                     QCoreApplication::applicationName() + "|" + QStringLiteral("模板 页C 已存在，确定要覆盖吗？"));
        }
        QCOMPARE(view.page(0)->label(), QStringLiteral("页A"));
        QCOMPARE(customLabels(), (QStringList{"页A", "页C"}));
        {
            ScriptedPrompts yes({"页C", true});
            QVERIFY(CPageTemplateActions(*view.page(0)).renameTab(QStringLiteral("页A"), view.tabNames(), newName));
        }
        QCOMPARE(view.page(0)->label(), QStringLiteral("页C"));
        // One template remains: the renamed one has taken the place of the old 页C instead of
        // standing beside it.
        QCOMPARE(customLabels(), QStringList{"页C"});
    }

    void deleteTemplate()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.setConfigure(pageWithPanel(QStringLiteral("页")));
        {
            // Not saved yet, the page has no template to delete, so the call fails without asking
            // anything. Saving it in the same block sets up the two cases below.
            ScriptedPrompts none;
            QVERIFY(!CPageTemplateActions(page).deleteTemplate());
            QVERIFY(none.seen.isEmpty());
            QVERIFY(CPageTemplateActions(page).saveAsUserTemplate());
        }
        const QString question = QCoreApplication::applicationName() + "|" + QStringLiteral("确认永久删除模板 页 吗？");
        {
            ScriptedPrompts no({false});
            // Declining returns false like having no template does; the question seen is what
            // tells the two apart.
            QVERIFY(!CPageTemplateActions(page).deleteTemplate());
            QCOMPARE(no.seen, QStringList{question});
            QCOMPARE(customLabels(), QStringList{"页"});
        }
        {
            ScriptedPrompts yes({true});
            QVERIFY(CPageTemplateActions(page).deleteTemplate());
        }
        QVERIFY(customLabels().isEmpty());
        QCOMPARE(QJsonDocument::fromJson(TestConfig::readFile(customFile())).array(), QJsonArray());
        // The picture goes with its template.
        QVERIFY(pictures().isEmpty());
    }

    // A template renamed in the gallery while pages that hold it are open (a tab of the
    // workspace and a page of its own): each takes the new name, tab title and all, and its next
    // save writes one template, under the new name. A page holding another template stays.
    void aGalleryRenameTakesItsOpenPagesAlong()
    {
        CLayoutEditView view(nullptr, nullptr);
        view.addPage(pageWithPanel(QStringLiteral("页A")));
        view.addPage(pageWithPanel(QStringLiteral("页B")));
        CLayoutEditWidget alone(QByteArrayLiteral("screen"), nullptr);
        alone.setConfigure(pageWithPanel(QStringLiteral("页A")));
        // This page belongs to no view, so its id is set by hand to the template's name; it must
        // follow the renaming along with label and title.
        alone.setViewId(QStringLiteral("页A"));
        {
            ScriptedPrompts quiet;
            QVERIFY(CPageTemplateActions(*view.page(0)).saveAsUserTemplate());
            QVERIFY(CPageTemplateActions(*view.page(1)).saveAsUserTemplate());
        }
        // The workspace's new tab shows the gallery with the template's tile.
        view.addPage(QJsonObject());
        auto *gallery = qobject_cast<CCustomWidget *>(view.currentPage()->templateChooser());
        QVERIFY(gallery);
        CGridItem *tile = tileOf(gallery->userTab(), QStringLiteral("页A"));
        QVERIFY(tile);
        {
            ScriptedPrompts renamed({QStringLiteral("新名")});
            emit tile->onEditClicked(tile->label(), tile);
            QCOMPARE(renamed.left(), 0);
        }
        QCOMPARE(customLabels(), (QStringList{"新名", "页B"}));
        // The third tab is the one showing the gallery, whose name does not matter here, so the
        // first two are compared.
        QCOMPARE(view.tabNames().mid(0, 2), (QStringList{"新名", "页B"}));
        // Trimmed, so blanks around the tab's text do not count.
        QCOMPARE(view.tabBar()->tabText(0).trimmed(), QStringLiteral("新名"));
        QCOMPARE(view.page(0)->label(), QStringLiteral("新名"));
        QCOMPARE(view.page(1)->label(), QStringLiteral("页B"));
        QCOMPARE(alone.label(), QStringLiteral("新名"));
        QCOMPARE(alone.windowTitle(), QStringLiteral("新名"));
        QCOMPARE(alone.viewId(), QStringLiteral("新名"));
        // The saved workspace must carry the new name as well, or the next start would open the
        // page under a template name that no longer exists.
        QCOMPARE(view.pagesScheme().value("panels").toArray().at(0).toObject().value("label").toString(),
                 QStringLiteral("新名"));

        // Saved again: over the renamed template, after the usual question.
        view.tabBar()->setCurrentIndex(0);
        {
            ScriptedPrompts overwrite({true});
            QVERIFY(view.saveCurrentPage());
            QCOMPARE(overwrite.seen.filter(QStringLiteral("确认覆盖")).size(), 1);
        }
        {
            ScriptedPrompts overwrite({true});
            QVERIFY(CPageTemplateActions(alone).saveAsUserTemplate());
        }
        // Two pages have now been saved under 新名 and there is still one such template, with no 页A
        // brought back.
        QCOMPARE(customLabels(), (QStringList{"新名", "页B"}));
        QVERIFY(userDir().exists(store().findCustomView(QStringLiteral("新名")).value("icon").toString()));
    }

    // The tab's and the template's name dialogs, typed into as a user does: typing stops at the
    // 10 characters their checks take, so the name typed is taken, with no box refusing it.
    void nameDialogsStopTypingAtTheirBound_data()
    {
        QTest::addColumn<bool>("tab");
        QTest::newRow("tab") << true;
        QTest::newRow("gallery template") << false;
    }

    void nameDialogsStopTypingAtTheirBound()
    {
        QFETCH(bool, tab);
        CLayoutEditView view(nullptr, nullptr);
        view.addPage(pageWithPanel(QStringLiteral("页A")));
        {
            ScriptedPrompts quiet;
            QVERIFY(CPageTemplateActions(*view.currentPage()).saveAsUserTemplate());
        }
        // Real dialogs take the place of the scripted prompts, as the limit on typing lies in the
        // input field and a script would bypass it.
        CDialogPrompts dialogs;
        CHostContext::instance().setPrompts(&dialogs);
        // The context holds a pointer to the local object above. Declared after it, this guard
        // runs before the object is destroyed, on a failed check as well, and leaves no dangling
        // pointer.
        const auto unset = qScopeGuard([] { CHostContext::instance().setPrompts(nullptr); });
        QString typed;
        // Set up before the dialog opens, because the call that opens it does not return until the
        // dialog is closed.
        TestSupport::AnswerModal<CInputName> typeName([&typed](CInputName *dialog) {
            auto *edit = dialog->findChild<QLineEdit *>();
            // The field holds the current name, so it is selected and the first key replaces it.
            // Otherwise the old name would use up part of the ten characters.
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("abcdefghijklmno"));
            // Read before the click, while the dialog is still open. Fifteen letters are typed and
            // the first ten, a to j, remain.
            typed = edit->text();
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("pushButton_ok")), Qt::LeftButton);
        });
        if (tab) {
            view.renameCurrentPage();
        } else {
            // The second route renames the template from the store's side. The page open in the
            // view must follow, so the checks at the end are the same for both routes.
            QString newLabel;
            QVERIFY(store().renameCustomViewWithDialog(&view, QStringLiteral("页A"), newLabel));
        }
        QCOMPARE(typed, QStringLiteral("abcdefghij"));
        QCOMPARE(customLabels(), QStringList{"abcdefghij"});
        QCOMPARE(view.tabName(0), QStringLiteral("abcdefghij"));
    }

    void exportPage()
    {
        const QString target = QDir(m_exportDir.path()).absoluteFilePath(QStringLiteral("out.json"));
        {
            ScriptedPrompts prompts;
            CLayoutEditWidget empty(QByteArrayLiteral("screen"), nullptr);
            QVERIFY(!CPageTemplateActions(empty).exportPage());
            // No folder question comes before the refusal, so an empty page is turned away first.
            QCOMPARE(prompts.seen, QStringList{QStringLiteral("提示|导出的内容不能为空！")});
            QCOMPARE(prompts.parents, QList<QWidget *>{&empty});
        }
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.setConfigure(pageWithPanel(QStringLiteral("页")));
        {
            // Cancelling the folder brings a message about the missing path, while cancelling the
            // file dialog in the next block ends quietly.
            ScriptedPrompts cancelled({ScriptedPrompts::cancel()});
            QVERIFY(!CPageTemplateActions(page).exportPage());
            QCOMPARE(cancelled.seen, (QStringList{"dir:./", QStringLiteral("导出路径|路径不能为空！")}));
            QCOMPARE(cancelled.parents, (QList<QWidget *>{&page, &page}));
        }
        {
            ScriptedPrompts noFile({m_exportDir.path(), ScriptedPrompts::cancel()});
            QVERIFY(!CPageTemplateActions(page).exportPage());
            QCOMPARE(noFile.seen, (QStringList{"dir:./", "file:" + m_exportDir.path() + "/.json"}));
        }
        // Holds for all three attempts so far: none of them may have created a file.
        QVERIFY(QDir(m_exportDir.path()).entryList(QDir::Files).isEmpty());
        {
            ScriptedPrompts chosen({m_exportDir.path(), target});
            QVERIFY(CPageTemplateActions(page).exportPage());
        }
        const QByteArray written = TestConfig::readFile(target);
        // A line break followed by four blanks and a quote is how Qt's indented JSON looks, so the
        // export is readable and not in the compact form.
        QVERIFY(written.contains("\n    \""));
        const QJsonObject exported = QJsonDocument::fromJson(written).object();
        QCOMPARE(exported.value("label").toString(), QStringLiteral("页"));
        QCOMPARE(exported.value("items").toArray().size(), 1);
        // Exporting writes a file and nothing else: the page has not become a template by it.
        QVERIFY(store().customViews().isEmpty());
        {
            // A file that cannot be written reports failure.
            ScriptedPrompts failing({m_exportDir.path(), m_exportDir.path() + "/missing/out.json"});
            // The folder named in the answer does not exist, so the write itself fails and its
            // warning has to be announced first.
            TestSupport::WarningGuard::expect(QStringLiteral("Fail to write file"));
            QVERIFY(!CPageTemplateActions(page).exportPage());
        }
    }

    void chooserCoversThePageBelowItsTopBand()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.resize(900, 600);
        page.show();
        QVERIFY(page.isTemplateChooserClosed());
        page.showTemplateChooser();
        QVERIFY(!page.isTemplateChooserClosed());
        auto *gallery = qobject_cast<QTabWidget *>(page.templateChooser());
        QVERIFY(gallery);
        QCOMPARE(gallery->parentWidget(), &page);
        // The top 11 pixels stay free, which leaves 600 - 11 = 589 for the gallery over the full
        // width.
        QCOMPARE(gallery->geometry(), QRect(0, 11, 900, 589));
        QVERIFY(gallery->isVisible());
        QVERIFY(scrollAreaOf(page)->isHidden());
        // The description marks a page whose chooser is open, and the mark goes again when it is
        // closed.
        QVERIFY(page.configure().value("custom").toBool());

        // The gallery follows the page when it shrinks and grows. At a height of 20 it is 9 pixels
        // high, so the band keeps its size even on a very low page.
        for (const QSize &size : {QSize(500, 400), QSize(1300, 20), QSize(1000, 800)}) {
            page.resize(size);
            QCOMPARE(gallery->geometry(), QRect(QPoint(0, 11), QSize(size.width(), size.height() - 11)));
        }

        QPointer<QWidget> gone = gallery;
        page.closeTemplateChooser();
        QVERIFY(page.isTemplateChooserClosed());
        QVERIFY(!scrollAreaOf(page)->isHidden());
        QVERIFY(!page.configure().value("custom").toBool());
        // The gallery need not be gone when closing returns, so the check lets events run until
        // the pointer turns null.
        QTRY_VERIFY(!gone);
    }

    // A page of its own builds its gallery once, however often it is shown.
    void pageOfItsOwnBuildsOneGallery()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.resize(900, 600);
        page.showTemplateChooser();
        // Asked for while the page is hidden, the gallery is not built yet. It comes when the page
        // is shown or when templateChooser() is called.
        QVERIFY(page.findChildren<QTabWidget *>().isEmpty());
        page.show();
        QPointer<QWidget> gallery = page.templateChooser();
        QVERIFY(gallery && gallery->isVisible());
        page.hide();
        page.show();
        page.showTemplateChooser();
        // Hiding, showing and asking again must give the same widget. The count after it rules out
        // a second gallery left underneath.
        QCOMPARE(page.templateChooser(), gallery.data());
        QCOMPARE(page.findChildren<QTabWidget *>().size(), 1);
        QVERIFY(gallery->isVisible());
    }

    void blankPageTile()
    {
        CLayoutEditView view(nullptr, nullptr);
        view.resize(1000, 700);
        view.show();
        // A page from an empty description offers the gallery.
        view.addPage(QJsonObject());
        CLayoutEditWidget *page = view.currentPage();
        QVERIFY(!page->isTemplateChooserClosed());
        // Offering the gallery is not a change of the page; choosing the blank tile below is, and
        // that is when the tool box appears too.
        QVERIFY(!page->isModified());
        QVERIFY(view.toolBox()->isHidden());

        auto *all = page->templateChooser()->findChild<CGridWidget *>(QStringLiteral("all"));
        QVERIFY(all);
        // The blank page is expected as the first tile; value(0) gives null on an empty list,
        // which the check after it catches.
        auto *blank = qobject_cast<CGridItem *>(all->items().value(0));
        QVERIFY(blank);
        QCOMPARE(blank->label(), QStringLiteral("新建空白页面"));
        blank->iconButton()->click();

        QVERIFY(page->isTemplateChooserClosed());
        QVERIFY(!scrollAreaOf(*page)->isHidden());
        QVERIFY(page->isModified());
        QVERIFY(!view.toolBox()->isHidden());
    }

    void systemTileFillsThePage()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        // The page is not shown in this test; the gallery is built by the templateChooser() call
        // that follows.
        page.showTemplateChooser();
        auto *gallery = qobject_cast<QTabWidget *>(page.templateChooser());
        QVERIFY(gallery);
        auto *system = gallery->findChild<CGridWidget *>(QStringLiteral("system"));
        gallery->setCurrentWidget(system);
        CGridItem *tile = system->findItem(kSystemLabel);
        QVERIFY(tile);
        tile->iconButton()->click();
        QCOMPARE(page.label(), kSystemLabel);
        const QJsonObject expected = store().findView(kSystemLabel);
        // The system template may or may not have panels in the data at hand, so the page is
        // compared with what the store says. The chooser has to close only if panels were really
        // put on the page.
        QCOMPARE(panelsOf(page).isEmpty(), expected.value("items").toArray().isEmpty());
        if (!panelsOf(page).isEmpty())
            QVERIFY(page.isTemplateChooserClosed());
    }
};

// The test class is declared in this source file, so the code moc generates for its Q_OBJECT is
// included below, after the class is complete.
HOST_TEST_MAIN(TestPageTemplates)
#include "tst_pagetemplates.moc"
