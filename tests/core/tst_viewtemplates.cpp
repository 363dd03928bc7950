// View templates: lookups over the system and user lists, saving, deleting,
// renaming with and without the name dialog (its name rules and messages),
// the descriptive text, recent templates, exports, the signals in order, the bound of
// user templates (a new one past it refused, a file past it read up to it), and
// failing writes that change nothing, announce nothing and hand back what failed and why.
// Questions are answered through the prompts interface, without any window.

#include "support/ConfigFolders.h"
#include "support/FifoGuard.h"
#include "support/ScriptedPrompts.h"
#include "support/TemplateFiles.h"
#include "support/TestSupport.h"

#include "core/HostContext.h"
#include "core/IHostPrompts.h"
#include "core/LayoutBounds.h"
#include "core/SaveFailure.h"
#include "core/ViewTemplateStore.h"

#include <Quillon/QuillonFunctions.h>
#include <SaveFile.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace {

using TestConfig::FullDisk;
using TestConfig::readFile;
using TestConfig::writeFile;

QJsonObject tpl(const QString &label, const QString &text = QString())
{
    return QJsonObject{{"label", label}, {"text", text}, {"page", QJsonArray{1, 2}}};
}

QStringList labels(const QJsonArray &list)
{
    QStringList out;
    for (const QJsonValue &v : list)
        out << v.toObject().value("label").toString();
    return out;
}

using TestSupport::ScriptedPrompts;

const QString kTemplateTitle = QStringLiteral("模板");
const QString kSpecial = QStringLiteral("模板|模板名称不允许包含特殊字符！");
const QString kEmpty = QStringLiteral("模板|模板名不允许为空！");
const QString kLength = QStringLiteral("模板|模板名长度不正确，请限制在1-10个字符！");

} // namespace

class TestViewTemplates : public QObject, protected TestConfig::Folders
{
    Q_OBJECT

    QTemporaryDir m_exportDir;
    QTemporaryDir m_homeDir;
    QStringList m_events;
    // The window the user acts in: every question is asked over it.
    QWidget m_window;

    // Whether every question script saw was asked over the window.
    bool askedOverTheWindow(const ScriptedPrompts &script) const
    {
        return std::all_of(script.parents.cbegin(), script.parents.cend(),
                           [this](QWidget *parent) { return parent == &m_window; });
    }

    // The user list holds `custom`, on disk and in memory.
    void useTemplates(const QJsonArray &custom)
    {
        writeFile(userFile("custom_view.json"), QJsonDocument(custom).toJson());
        QVERIFY(CHostContext::instance().templates().loadViews());
        // Done before the test writes pictures of its own.
        CHostContext::instance().templates().waitForPictureSweep();
        QCOMPARE(CHostContext::instance().templates().customViews(), custom);
        m_events.clear();
    }

    QJsonArray onDisk() const { return QJsonDocument::fromJson(readFile(userFile("custom_view.json"))).array(); }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_systemDir.isValid() && m_userDir.isValid() && m_exportDir.isValid() && m_homeDir.isValid());
        // Export proposals go to the desktop folder: one of our own.
        qunsetenv("XDG_CONFIG_HOME");
        qputenv("HOME", m_homeDir.path().toUtf8());
        QVERIFY(QDir(m_homeDir.path()).mkdir("Desktop"));
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                 QDir(m_homeDir.path()).absoluteFilePath("Desktop"));
        writeFile(systemFile("default_view.json"),
                  QJsonDocument(QJsonArray{tpl("证券交易", "system"), tpl("盯盘看板")}).toJson());
        writeFile(systemFile("layout.json"),
                  QJsonDocument(QJsonArray{QJsonObject{{"name", "no id"}}, QJsonObject{{"id", 5}, {"name", "five"}}})
                      .toJson());
        useFolders();

        CViewTemplateStore &global = CHostContext::instance().templates();
        connect(&global, &CViewTemplateStore::fileSaveEnd, this,
                [this](QJsonObject view) { m_events << "save:" + view.value("label").toString(); });
        connect(&global, &CViewTemplateStore::viewRenameEnd, this,
                [this](QString from, QString to) { m_events << "rename:" + from + ">" + to; });
        connect(&global, &CViewTemplateStore::viewDelete, this,
                [this](QString label) { m_events << "delete:" + label; });
        connect(&global, &CViewTemplateStore::viewReTextEnd, this,
                [this](QString label, QString text) { m_events << "text:" + label + "=" + text; });
    }

    void cleanupTestCase() { forgetFolders(); }

    void lookups()
    {
        useTemplates({tpl("证券交易", "user"), tpl("mine", "one"), tpl("mine", "two")});
        CViewTemplateStore &global = CHostContext::instance().templates();
        QCOMPARE(global.findView("证券交易").value("text").toString(), QStringLiteral("system"));
        QCOMPARE(global.findCustomView("证券交易").value("text").toString(), QStringLiteral("user"));
        QCOMPARE(global.findView("mine").value("text").toString(), QStringLiteral("one"));
        QVERIFY(global.findView("Mine").isEmpty());
        QVERIFY(global.findCustomView("盯盘看板").isEmpty());
        QVERIFY(global.hasDefaultView("盯盘看板"));
        QVERIFY(!global.hasDefaultView("mine"));
        QVERIFY(global.hasCustomView("mine"));
        QVERIFY(!global.hasCustomView("盯盘看板"));

        QCOMPARE(global.findLayout(5).value("name").toString(), QStringLiteral("five"));
        QCOMPARE(global.findLayout(0).value("name").toString(), QStringLiteral("no id"));
        QVERIFY(global.findLayout(6).isEmpty());
        QVERIFY(global.hasLayout(5));
        QVERIFY(!global.hasLayout(6));
    }

    void saveReplacesInPlaceOrAppends()
    {
        useTemplates({tpl("A"), tpl("B"), tpl("C")});
        CViewTemplateStore &global = CHostContext::instance().templates();
        QSignalSpy saved(&global, &CViewTemplateStore::fileSaveEnd);
        QVERIFY(global.saveCustomView(tpl("B", "new")));
        QCOMPARE(labels(global.customViews()), (QStringList{"A", "B", "C"}));
        QCOMPARE(global.findCustomView("B").value("text").toString(), QStringLiteral("new"));
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(0).toJsonObject(), tpl("B", "new"));

        QVERIFY(global.saveCustomView(tpl("D")));
        QCOMPARE(labels(global.customViews()), (QStringList{"A", "B", "C", "D"}));
        // The file holds the whole list, indented.
        QCOMPARE(readFile(userFile("custom_view.json")), QJsonDocument(global.customViews()).toJson());
    }

    // The user templates are bounded where they are added, not only where they are read: at
    // the bound a new label is refused before anything is written (the list, the file and the
    // signals as they were; what the refusal says handed back for the caller's one box),
    // while a label the store holds is replaced in place. Below it a new one is appended.
    void theBoundRefusesOnlyANewTemplate_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("saved");
        const int bound = CViewTemplateStore::MaxUserTemplates;
        QTest::newRow("new, at the bound") << bound << "新的" << false;
        QTest::newRow("held, at the bound") << bound << "T7" << true;
        QTest::newRow("new, one below") << bound - 1 << "新的" << true;
    }

    void theBoundRefusesOnlyANewTemplate()
    {
        QFETCH(int, count);
        QFETCH(QString, label);
        QFETCH(bool, saved);
        QJsonArray list;
        for (int i = 0; i < count; ++i)
            list.append(tpl(QStringLiteral("T%1").arg(i)));
        useTemplates(list);
        CViewTemplateStore &global = CHostContext::instance().templates();
        const QByteArray before = readFile(userFile("custom_view.json"));
        const QString refusal = global.saveRefusal(label);
        QCOMPARE(refusal.isEmpty(), saved);

        CSaveFailure failure;
        QCOMPARE(global.saveCustomView(tpl(label, "new"), &failure), saved);
        if (!saved) {
            QCOMPARE(refusal,
                     QStringLiteral("用户模板最多%1个，已经存满，新模板不能保存。请先在模板库中删除一个模板，"
                                    "或用已有模板的名称保存（覆盖该模板）。")
                         .arg(CViewTemplateStore::MaxUserTemplates));
            QCOMPARE(failure.item(), "用户模板“" + label + "” (custom_view.json): " + refusal);
            QCOMPARE(m_events, QStringList());
            QCOMPARE(global.customViews(), list);
            QCOMPARE(readFile(userFile("custom_view.json")), before);
            return;
        }
        QVERIFY(!failure.failed());
        QCOMPARE(m_events, QStringList{"save:" + label});
        const bool held = label.startsWith('T');
        QCOMPARE(global.customViews().size(), held ? count : count + 1);
        QCOMPARE(labels(global.customViews()).indexOf(label), held ? label.mid(1).toInt() : count);
        QCOMPARE(onDisk(), global.customViews());
    }

    // A file past the bound (written by hand) is read up to it: its first templates in their
    // order, the rest left out, logged once, and told once in the program. Only those are
    // parsed: a template past them that would not parse changes nothing. A template from past
    // the bound counts as new and is refused; one of those shown is saved, which keeps the
    // file as it was beside it. The next start reads the same first ones.
    void aFilePastTheBoundShowsItsFirstTemplates_data()
    {
        QTest::addColumn<bool>("tailParses");
        QTest::newRow("every template parses") << true;
        QTest::newRow("the last template does not parse") << false;
    }

    void aFilePastTheBoundShowsItsFirstTemplates()
    {
        QFETCH(bool, tailParses);
        const int bound = CViewTemplateStore::MaxUserTemplates;
        const int dropped = 3;
        QJsonArray list;
        QStringList first;
        for (int i = 0; i < bound + dropped - 1; ++i) {
            list.append(tpl(QStringLiteral("T%1").arg(i)));
            if (i < bound)
                first << QStringLiteral("T%1").arg(i);
        }
        QByteArray text = QJsonDocument(list).toJson();
        text.truncate(text.lastIndexOf(']'));
        // The last one by hand: "tru" is no JSON.
        text += QByteArray(",{\"label\":\"T") + QByteArray::number(bound + dropped - 1) + "\",\"hidden\":"
                + (tailParses ? "true" : "tru") + "}]\n";
        const QString file = userFile("custom_view.json");
        writeFile(file, text);
        const QByteArray before = readFile(file);
        CViewTemplateStore &global = CHostContext::instance().templates();
        TestSupport::WarningGuard::expect(
            QStringLiteral("%1: only part of it loaded: %2 user templates (at most %3) dropped").arg(file).arg(dropped).arg(bound));
        QVERIFY(global.loadViews());
        HOST_VERIFY_NO_WARNINGS();
        // The file stays marked until a save keeps it whole beside it: the later tests' files
        // must not be, whatever happens here.
        const auto unmark = qScopeGuard([&] {
            if (SaveFile::isMarkedTrimmed(file)) {
                TestSupport::WarningGuard::expect(QStringLiteral("File restored in part kept as "));
                global.saveCustomViews();
            }
            QFile::remove(file + ".full");
        });
        QCOMPARE(labels(global.customViews()), first);
        QCOMPARE(global.droppedUserTemplates(), dropped);
        QCOMPARE(global.takeDroppedNotice(),
                 QStringLiteral("用户模板文件“%1”中的模板超过%2个：只显示前%2个，其后的%3个未显示。"
                                "保存模板时，该文件会原样保留为“%4”。")
                     .arg(file)
                     .arg(bound)
                     .arg(dropped)
                     .arg(file + ".full"));
        QCOMPARE(global.takeDroppedNotice(), QString());

        m_events.clear();
        QVERIFY(!global.saveCustomView(tpl(QStringLiteral("T%1").arg(bound + 1))));
        QCOMPARE(readFile(file), before);
        TestSupport::WarningGuard::expect(QStringLiteral("File restored in part kept as ") + file + ".full");
        QVERIFY(global.saveCustomView(tpl("T5", "new")));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(m_events, QStringList{"save:T5"});
        QCOMPARE(readFile(file + ".full"), before);
        QCOMPARE(labels(onDisk()), first);

        // The next start: the same first ones, nothing left out, nothing to tell.
        CViewTemplateStore next(CHostContext::instance().systemConfig(), nullptr);
        QVERIFY(next.loadViews());
        QCOMPARE(labels(next.customViews()), first);
        QCOMPARE(next.findCustomView("T5").value("text").toString(), QStringLiteral("new"));
        QCOMPARE(next.droppedUserTemplates(), 0);
        QCOMPARE(next.takeDroppedNotice(), QString());
    }

    void deleting()
    {
        useTemplates({tpl("A"), tpl("B"), tpl("C")});
        CViewTemplateStore &global = CHostContext::instance().templates();
        {
            ScriptedPrompts script;
            QVERIFY(!global.deleteCustomView(&m_window, "X", false));
            QCOMPARE(script.unexpected, 0);
        }
        {
            ScriptedPrompts script({false});
            QVERIFY(!global.deleteCustomView(&m_window, "B", false));
            QCOMPARE(script.seen, QStringList{QCoreApplication::applicationName() + "|确认永久删除模板 B 吗？"});
            QCOMPARE(script.parents, QList<QWidget *>{&m_window});
            QCOMPARE(labels(global.customViews()), (QStringList{"A", "B", "C"}));
        }
        {
            ScriptedPrompts script({true});
            QVERIFY(global.deleteCustomView(&m_window, "B", false));
            QCOMPARE(script.left(), 0);
        }
        {
            ScriptedPrompts script;
            QVERIFY(global.deleteCustomView(&m_window, "A", true));
            QCOMPARE(script.unexpected, 0);
        }
        QCOMPARE(m_events, (QStringList{"delete:B", "delete:A"}));
        QCOMPARE(labels(onDisk()), QStringList{"C"});
    }

    // A template's picture goes with it, by deletion, by a rename that replaces it or by a save
    // over it with another picture; a picture another template still names stays, and so does
    // whatever a name the program did not make, one outside the user folder or something other
    // than a file (a folder of a picture's name) would reach.
    void picturesGoWithTheirTemplates_data()
    {
        // "delete A,B...", "rename A>B", "save A" (with a new picture) or "save A=B" (with B's).
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("kept");
        const QStringList all{"A", "B", "C"};
        QTest::newRow("deleted, its own picture") << "delete A" << QStringList{"A"} << QStringList{"B", "C"};
        QTest::newRow("deleted, a picture another names") << "delete B" << QStringList() << all;
        QTest::newRow("deleted, the last that names it") << "delete B,B2" << QStringList{"B"} << QStringList{"A", "C"};
        QTest::newRow("deleted, a missing picture") << "delete D" << QStringList() << all;
        QTest::newRow("replaced by a rename") << "rename A>C" << QStringList{"C"} << QStringList{"A", "B"};
        QTest::newRow("renamed, no replacement") << "rename A>N" << QStringList() << all;
        QTest::newRow("saved over, with a new picture") << "save A" << QStringList{"A"} << QStringList{"B", "C", "new"};
        QTest::newRow("saved over, with its own picture") << "save A=A" << QStringList() << all;
        QTest::newRow("saved over, a picture another names") << "save B" << QStringList() << all + QStringList{"new"};
        QTest::newRow("saved over, with another's picture") << "save A=C" << QStringList{"A"} << QStringList{"B", "C"};
        QTest::newRow("saved, a new template") << "save N" << QStringList() << all + QStringList{"new"};
        QTest::newRow("deleted, a name the program did not make")
            << "delete G" << QStringList() << all + QStringList{"plain.png"};
        QTest::newRow("saved over, a name the program did not make")
            << "save G" << QStringList() << all + QStringList{"plain.png"};
        QTest::newRow("deleted, a name outside the user folder") << "delete E" << QStringList() << all;
        QTest::newRow("deleted, a folder of the picture's name")
            << "delete F" << QStringList() << all + QStringList{"F"};
    }

    void picturesGoWithTheirTemplates()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, kept);
        // Pictures of the program's form, one per key; "plain.png" as it is.
        const auto picture = [](const QString &key) {
            if (key.contains('.'))
                return key;
            const QByteArray hex = key.toUtf8().toHex().leftJustified(12, '0');
            return QStringLiteral("{00000000-0000-4000-8000-%1}").arg(QString::fromLatin1(hex));
        };
        QVERIFY(CViewTemplateStore::isPictureName(picture("A")));
        const auto pictured = [](const QString &label, const QString &icon) {
            QJsonObject view = tpl(label);
            view.insert("icon", icon);
            return view;
        };
        const QDir user(m_userDir.path());
        QVERIFY(user.mkpath(picture("F")));
        const auto removeFolder = qScopeGuard([&] { QDir(user.filePath(picture("F"))).removeRecursively(); });
        for (const char *key : {"A", "B", "C", "plain.png"})
            writeFile(userFile(picture(key)), "png");
        const auto removePictures = qScopeGuard([&] {
            for (const QString &name : user.entryList({"{*", "plain.png"}, QDir::Files))
                QFile::remove(userFile(name));
        });
        // "D" names a picture that is not there; "E" one beside the user folder.
        writeFile(QDir(m_userDir.path() + "/..").absoluteFilePath("picE"), "outside");
        const auto removeOutside = qScopeGuard([this] { QFile::remove(m_userDir.path() + "/../picE"); });
        useTemplates({pictured("A", picture("A")), pictured("B", picture("B")), pictured("B2", picture("B")),
                      pictured("C", picture("C")), pictured("D", picture("D")), pictured("E", "../picE"),
                      pictured("F", picture("F")), pictured("G", "plain.png")});
        CViewTemplateStore &global = CHostContext::instance().templates();
        ScriptedPrompts yes({true});
        const QStringList parts = action.split(' ');
        if (parts.first() == "delete") {
            for (const QString &label : parts.last().split(','))
                QVERIFY(global.deleteCustomView(&m_window, label, true));
        } else if (parts.first() == "save") {
            const QStringList names = parts.last().split('=');
            const QString icon = picture(names.value(1, "new"));
            writeFile(userFile(icon), "png");
            QVERIFY(global.saveCustomView(pictured(names.first(), icon)));
            QCOMPARE(global.findCustomView(names.first()).value("icon").toString(), icon);
        } else {
            const QStringList names = parts.last().split('>');
            const bool replacing = global.hasCustomView(names.last());
            QVERIFY(global.renameCustomView(&m_window, names.first(), names.last()));
            QCOMPARE(yes.left(), replacing ? 0 : 1);
        }
        for (const QString &key : gone)
            QVERIFY2(!user.exists(picture(key)), qPrintable(key));
        for (const QString &key : kept)
            QVERIFY2(user.exists(picture(key)), qPrintable(key));
        QVERIFY(QFile::exists(m_userDir.path() + "/../picE"));
    }

    // Only a name of the form the program gives its pictures is one: "{" and a uuid "}" as
    // QUuid writes it, nothing before or after it.
    void aPictureNameIsOneTheProgramMakes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("picture");
        QTest::newRow("a new one") << QUuid::createUuid().toString() << true;
        QTest::newRow("as written") << "{0f8e1c2d-3b4a-4596-a7b8-c9d0e1f2a3b4}" << true;
        QTest::newRow("upper case") << "{0F8E1C2D-3B4A-4596-A7B8-C9D0E1F2A3B4}" << false;
        QTest::newRow("without braces") << "0f8e1c2d-3b4a-4596-a7b8-c9d0e1f2a3b4" << false;
        QTest::newRow("a digit short") << "{0f8e1c2d-3b4a-4596-a7b8-c9d0e1f2a3b}" << false;
        QTest::newRow("not hex") << "{0f8e1c2d-3b4a-4596-a7b8-c9d0e1f2a3bg}" << false;
        QTest::newRow("a suffix") << "{0f8e1c2d-3b4a-4596-a7b8-c9d0e1f2a3b4}.bad" << false;
        QTest::newRow("a line after it") << "{0f8e1c2d-3b4a-4596-a7b8-c9d0e1f2a3b4}\n" << false;
        QTest::newRow("a folder before it") << "../{0f8e1c2d-3b4a-4596-a7b8-c9d0e1f2a3b4}" << false;
        QTest::newRow("empty") << "" << false;
        for (const char *file : {"scheme.json", "optional.json", "users.json", "custom_view.json",
                                 "custom_view.json.full", "info", ".", ".."})
            QTest::newRow(file) << file << false;
    }

    void aPictureNameIsOneTheProgramMakes()
    {
        QFETCH(QString, name);
        QFETCH(bool, picture);
        QCOMPARE(CViewTemplateStore::isPictureName(name), picture);
        CViewTemplateStore &global = CHostContext::instance().templates();
        QCOMPARE(global.picturePath(name), picture ? userFile(name) : QString());
        // A page saved naming it writes its picture under it only when it is one.
        const QString saved = global.pictureNameFor("新的", name, QString());
        QVERIFY(CViewTemplateStore::isPictureName(saved));
        QCOMPARE(saved == name, picture);
    }

    // A user file a hand-edited template names as its picture, every one of them (the user's
    // files, the kept copies beside them, a save's temporary, the notice store): the template is
    // deleted, renamed over and saved over, and the file's bytes stay as they were.
    void userFilesNamedAsPicturesStay_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name :
             {"scheme.json", "optional.json", "users.json", "custom_view.json", "custom_view.json.full",
              "custom_view.json.bad", "scheme.json.korvex-done-a1B2c3", "info", "layout.xml"})
            QTest::newRow(name) << name;
    }

    void userFilesNamedAsPicturesStay()
    {
        QFETCH(QString, name);
        const auto pictured = [&name](const QString &label) {
            QJsonObject view = tpl(label);
            view.insert("icon", name);
            return view;
        };
        const bool templatesFile = name == "custom_view.json";
        const QByteArray content = "the user's own " + name.toUtf8();
        if (!templatesFile)
            writeFile(userFile(name), content);
        const auto removeFile = qScopeGuard([&] {
            if (!templatesFile)
                QFile::remove(userFile(name));
        });
        CViewTemplateStore &global = CHostContext::instance().templates();
        // The templates' file holds the templates, as the store wrote them.
        const auto unchanged = [&] {
            return readFile(userFile(name)) == (templatesFile ? QJsonDocument(global.customViews()).toJson() : content);
        };
        // Each time the last template that names it.
        useTemplates({pictured("甲"), tpl("乙")});
        QVERIFY(global.picturePath(name).isEmpty());
        QVERIFY(global.deleteCustomView(&m_window, "甲", true));
        QVERIFY(unchanged());

        useTemplates({pictured("甲"), tpl("乙")});
        {
            ScriptedPrompts yes({true});
            QVERIFY(global.renameCustomView(&m_window, "乙", "甲"));
        }
        QVERIFY(unchanged());

        useTemplates({pictured("甲")});
        QVERIFY(global.saveCustomView(tpl("甲")));
        QVERIFY(unchanged());
        QCOMPARE(labels(global.customViews()), QStringList{"甲"});
        // Its next save from a page gives it a name of the program's own.
        useTemplates({pictured("甲")});
        const QString next = global.pictureNameFor("甲", name, QString());
        QVERIFY(CViewTemplateStore::isPictureName(next));
        QVERIFY(global.saveCustomView(pictured("甲")));
        QVERIFY(unchanged());
    }

    // The picture's writer given a name whose place a link took after the name was given (the
    // naming steps around links, the writer is the last guard): nothing is written, neither
    // where the link leads nor in the link's place.
    void thePictureWriterRefusesALink_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("a link to a user file") << "optional.json";
        QTest::newRow("a link that leads nowhere") << "nowhere.png";
    }

    void thePictureWriterRefusesALink()
    {
        QFETCH(QString, target);
        CViewTemplateStore &global = CHostContext::instance().templates();
        const QString name = global.pictureNameFor("新的", QString(), QString());
        const bool exists = target == "optional.json";
        if (exists)
            writeFile(userFile(target), "the user's own");
        QVERIFY(QFile::link(target, userFile(name)));
        const auto removeFiles = qScopeGuard([&] {
            QFile::remove(userFile(name));
            QFile::remove(userFile(target));
        });
        TestSupport::WarningGuard::expect(
            QStringLiteral("File cannot be read, not written over: %1 ,error= not a regular file").arg(userFile(name)));
        QVERIFY(!global.writePicture(name, "png"));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(QFileInfo(userFile(name)).symLinkTarget(), userFile(target));
        if (exists)
            QCOMPARE(readFile(userFile(target)), QByteArray("the user's own"));
        else
            QVERIFY(!QFileInfo::exists(userFile(target)));
    }

    // A picture a copy kept of the templates' file names (a damaged file kept as ".bad", the
    // whole file kept as ".full", their numbered copies) stays when the template shown that
    // names it goes or is saved over, and no page of another label takes it: restored, the copy
    // shows its pictures. A copy that cannot be read names every picture.
    void picturesAKeptCopyNamesStay_data()
    {
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QByteArray>("content"); // "P" stands for the picture
        QTest::newRow("a damaged copy that is a list")
            << ".bad" << QByteArray("[{\"label\": \"乙\", \"icon\": \"P\"}]");
        QTest::newRow("a damaged copy cut short") << ".bad" << QByteArray("[{\"label\": \"乙\", \"icon\": \"P\"}, {");
        QTest::newRow("a full copy's first template")
            << ".full" << QByteArray("[{\"label\": \"乙\", \"icon\": \"P\"}, {\"label\": \"丙\"}]");
        QTest::newRow("a numbered copy") << ".full.3" << QByteArray("[{\"label\": \"乙\", \"icon\": \"P\"}]");
        QTest::newRow("a copy that cannot be read") << ".bad.1" << QByteArray();
    }

    void picturesAKeptCopyNamesStay()
    {
        QFETCH(QString, copy);
        QFETCH(QByteArray, content);
        const QString picture = QStringLiteral("{00000000-0000-4000-8000-00000000000a}");
        const QString path = userFile("custom_view.json" + copy);
        const auto removeFiles = qScopeGuard([&] {
            QFile::remove(path);
            QFile::remove(userFile(picture));
        });
        CViewTemplateStore &global = CHostContext::instance().templates();
        const auto pictured = [&](const QString &label, const QString &icon) {
            QJsonObject view = tpl(label);
            view.insert("icon", icon);
            return view;
        };
        for (const char *action : {"deleted", "saved over", "named by another"}) {
            const bool another = qstrcmp(action, "named by another") == 0;
            useTemplates({another ? tpl("甲") : pictured("甲", picture)});
            writeFile(userFile(picture), "png");
            std::unique_ptr<TestConfig::UnreadableFile> closed;
            if (content.isEmpty()) {
                writeFile(path, "[]");
                closed = std::make_unique<TestConfig::UnreadableFile>(path);
                TestSupport::WarningGuard::expect(
                    QStringLiteral("Pictures the kept copies of the templates may name are kept: cannot read %1")
                        .arg(path));
            } else {
                writeFile(path, QByteArray(content).replace("P", picture.toUtf8()));
            }
            if (qstrcmp(action, "deleted") == 0)
                QVERIFY(global.deleteCustomView(&m_window, "甲", true));
            else if (qstrcmp(action, "saved over") == 0)
                QVERIFY(global.saveCustomView(pictured("甲", QUuid::createUuid().toString())));
            else if (another)
                QVERIFY(global.pictureNameFor("丁", picture, QString()) != picture);
            closed.reset();
            QVERIFY2(QFileInfo::exists(userFile(picture)), action);
            HOST_VERIFY_NO_WARNINGS();
        }
    }

    // A damaged templates' file is the copy its next save keeps: no page takes a picture its text
    // names, before that save or after it.
    void aDamagedFileNamesItsPictures()
    {
        const QString picture = QStringLiteral("{00000000-0000-4000-8000-00000000000b}");
        const QString file = userFile("custom_view.json");
        writeFile(userFile(picture), "png");
        writeFile(file, "[{\"label\": \"乙\", \"icon\": \"" + picture.toUtf8() + "\"}, {\"lab");
        const auto removeFiles = qScopeGuard([&] {
            QFile::remove(file + ".bad");
            QFile::remove(userFile(picture));
        });
        CViewTemplateStore &global = CHostContext::instance().templates();
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: %1 , not a JSON array").arg(file));
        global.clear();
        QVERIFY(global.loadViews());
        QVERIFY(global.customViews().isEmpty());
        QVERIFY(global.pictureNameFor("甲", picture, QString()) != picture);
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file kept as %1.bad").arg(file));
        QVERIFY(global.saveCustomView(tpl("甲")));
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(global.pictureNameFor("甲", picture, QString()) != picture);
        QCOMPARE(readFile(userFile(picture)), QByteArray("png"));
        useTemplates({});
    }

    // The templates past the bound stay in the file, then in the copy its next save keeps: a
    // picture one of them names (the first of them or a later one) is neither removed with a
    // template shown nor written over by a save of another, nor by the next start's or
    // gallery's clearing. The copy names the pictures of all its templates, those shown when it
    // was kept too: they stay when their templates go. A copy that is no list (a template past
    // the bound does not parse) names every picture its text holds; while the file itself
    // holds them and is no list, every picture is kept.
    void picturesOfTemplatesPastTheBoundStay_data()
    {
        QTest::addColumn<bool>("tailParses");
        // Whether a page's save asks first, before the file's first save (the templates past the
        // bound still in it), or a deletion (which saves first: they are in the copy).
        QTest::addColumn<bool>("pageFirst");
        // The template past the bound that names T1's picture: the 101st or the 102nd.
        QTest::addColumn<int>("sharer");
        const int bound = CViewTemplateStore::MaxUserTemplates;
        QTest::newRow("read from the copy") << true << false << bound + 1;
        QTest::newRow("read from the file") << true << true << bound + 1;
        QTest::newRow("the first past the bound, read from the copy") << true << false << bound;
        QTest::newRow("the first past the bound, read from the file") << true << true << bound;
        QTest::newRow("a template past the bound does not parse, read from the copy") << false << false << bound + 1;
        QTest::newRow("a template past the bound does not parse, read from the file") << false << true << bound + 1;
    }

    void picturesOfTemplatesPastTheBoundStay()
    {
        QFETCH(bool, tailParses);
        QFETCH(bool, pageFirst);
        QFETCH(int, sharer);
        const int bound = CViewTemplateStore::MaxUserTemplates;
        const auto pictureOf = [](int i) {
            return QStringLiteral("{00000000-0000-4000-8000-%1}").arg(i, 12, 10, QChar('0'));
        };
        // The other one past the bound has a picture of its own.
        const int own = sharer == bound ? bound + 1 : bound;
        QJsonArray list;
        for (int i = 0; i <= bound; ++i) {
            QJsonObject view = tpl(QStringLiteral("T%1").arg(i));
            view.insert("icon", pictureOf(i == sharer ? 1 : i));
            list.append(view);
            writeFile(userFile(pictureOf(i)), "png");
        }
        writeFile(userFile(pictureOf(own)), "png");
        const QDir user(m_userDir.path());
        const QString file = userFile("custom_view.json");
        CViewTemplateStore &global = CHostContext::instance().templates();
        const auto cleanUp = qScopeGuard([&] {
            global.waitForPictureSweep();
            if (SaveFile::isMarkedTrimmed(file)) {
                TestSupport::WarningGuard::expect(QStringLiteral("File restored in part kept as "));
                global.saveCustomViews();
            }
            for (const QString &name : user.entryList({"{*", "custom_view.json.full*"}, QDir::Files))
                QFile::remove(userFile(name));
        });
        // The last one by hand ("tru" is no JSON).
        QByteArray text = QJsonDocument(list).toJson();
        text.truncate(text.lastIndexOf(']'));
        text += ",{\"label\":\"T" + QByteArray::number(bound + 1) + "\",\"icon\":\""
                + pictureOf(sharer == bound + 1 ? 1 : bound + 1).toUtf8()
                + "\",\"hidden\":" + (tailParses ? "true" : "tru") + "}]\n";
        writeFile(file, text);
        TestSupport::WarningGuard::expect(QStringLiteral("only part of it loaded: 2 user templates"));
        QVERIFY(global.loadViews());
        global.waitForPictureSweep();
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(global.customViews().size(), bound);
        // The start's clearing took none of those a template names, past the bound too.
        for (int i = 0; i <= bound + 1; ++i) {
            if (i != sharer)
                QVERIFY2(user.exists(pictureOf(i)), qPrintable(pictureOf(i)));
        }
        if (!tailParses && pageFirst)
            TestSupport::WarningGuard::expect(
                QStringLiteral("Pictures the kept copies of the templates may name are kept: cannot read %1 , not a "
                               "JSON array")
                    .arg(file));

        // A page saved naming that picture under another label gets a picture of its own; one
        // naming its own template's picture keeps it while what names it apart from its own
        // template is known.
        const auto pageSaves = [&] {
            const QString named = global.pictureNameFor("T4", pictureOf(1), QString());
            QVERIFY(CViewTemplateStore::isPictureName(named));
            QVERIFY(named != pictureOf(1));
            QCOMPARE(global.pictureNameFor("T4", pictureOf(4), QString()) == pictureOf(4), tailParses);
        };
        if (pageFirst)
            pageSaves();
        TestSupport::WarningGuard::expect(QStringLiteral("File restored in part kept as ") + file + ".full");
        QVERIFY(global.deleteCustomView(&m_window, "T1", true));
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(user.exists(pictureOf(1)));
        // The copy names the pictures of the templates shown when it was kept.
        QVERIFY(global.deleteCustomView(&m_window, "T2", true));
        QVERIFY(user.exists(pictureOf(2)));
        QVERIFY(global.saveCustomView(QJsonObject{{"label", "T3"}, {"icon", pictureOf(bound + 7)}}));
        QVERIFY(user.exists(pictureOf(3)));
        // The one past the bound with a picture of its own is never asked about.
        QVERIFY(user.exists(pictureOf(own)));
        if (!pageFirst)
            pageSaves();
        // A picture no copy names goes with its template.
        writeFile(userFile(pictureOf(bound + 7)), "png");
        QVERIFY(global.deleteCustomView(&m_window, "T3", true));
        QVERIFY(!user.exists(pictureOf(bound + 7)));

        // The next start and a gallery: the file holds the bound, the templates past it are in
        // the copy alone, which names all its pictures.
        writeFile(userFile(pictureOf(bound + 8)), "png");
        QVERIFY(global.loadViews());
        global.waitForPictureSweep();
        QCOMPARE(global.droppedUserTemplates(), 0);
        global.removeUnusedPictures();
        global.waitForPictureSweep();
        HOST_VERIFY_NO_WARNINGS();
        for (int i : {0, 1, 2, 3, own})
            QVERIFY2(user.exists(pictureOf(i)), qPrintable(pictureOf(i)));
        QVERIFY(!user.exists(pictureOf(bound + 8)));
        QVERIFY(global.deleteCustomView(&m_window, "T0", true));
        QVERIFY(user.exists(pictureOf(0)));
    }

    // What no template needs goes at a start and when a gallery opens: a picture of the
    // program's form that no template names, and every picture write's temporary. A picture
    // the templates name stays: in the templates' file and in every template of every copy the
    // program kept of it (".bad", ".full", their numbered copies), a damaged copy naming what
    // its text holds. Only regular files go: a link, a folder or a FIFO under a picture's name,
    // the user's own files and their temporaries stay. Nothing goes while the templates' file
    // was not read whole (a link that leads nowhere or to itself, an unreadable, too large or
    // damaged file), and no picture while a copy cannot be read.
    void unusedPicturesGo_data()
    {
        // What custom_view.json holds, as TemplateFiles::Placed makes it; empty: none.
        QTest::addColumn<QString>("file");
        // Copies beside it, each "<suffix>=<what it holds>" as the file's.
        QTest::addColumn<QStringList>("copies");
        QTest::addColumn<QStringList>("gone");
        const QStringList temporaries{"P1.korvex-save-Ab12Cd", "P4.korvex-done-Zy98Xw", "P5.korvex-save-000000"};
        const QString one = "list:P1";
        // The sixth template names P3, the one past the bound P2.
        const QString full =
            "list:- - - - - P3 " + QStringLiteral("- ").repeated(CViewTemplateStore::MaxUserTemplates - 6) + "P2";
        QTest::newRow("no kept copy") << one << QStringList() << temporaries + QStringList{"P2", "P3", "P4"};
        QTest::newRow("no templates' file")
            << QString() << QStringList() << temporaries + QStringList{"P1", "P2", "P3", "P4"};
        QTest::newRow("a link to the templates")
            << "link:elsewhere.json" << QStringList() << temporaries + QStringList{"P2", "P3", "P4"};
        QTest::newRow("a full copy: its first templates and one past the bound")
            << one << QStringList{".full=" + full} << temporaries + QStringList{"P4"};
        QTest::newRow("a damaged copy") << one << QStringList{".bad=list:P2"} << temporaries + QStringList{"P3", "P4"};
        QTest::newRow("a damaged copy cut short")
            << one << QStringList{".bad=text:[{\"label\": \"T0\", \"icon\": \"P3\"}, {\"lab"}
            << temporaries + QStringList{"P2", "P4"};
        QTest::newRow("numbered copies") << one << QStringList{".bad.1=list:P2", ".full.12=list:P3"}
                                         << temporaries + QStringList{"P4"};
        QTest::newRow("a kept copy that names nothing")
            << one << QStringList{".full=text:[{\"label\": "} << temporaries + QStringList{"P2", "P3", "P4"};
        QTest::newRow("a kept copy that cannot be read")
            << one << QStringList{".full=unreadable:list:P2"} << temporaries;
        QTest::newRow("a damaged templates' file") << "text:[{\"label\": " << QStringList() << QStringList();
        QTest::newRow("a link that leads nowhere") << "link:nowhere.json" << QStringList() << QStringList();
        QTest::newRow("a link to itself") << "link:custom_view.json" << QStringList() << QStringList();
        QTest::newRow("an unreadable templates' file") << "unreadable:" + one << QStringList() << QStringList();
        QTest::newRow("a templates' file too large") << "large" << QStringList() << QStringList();
    }

    void unusedPicturesGo()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, copies);
        QFETCH(QStringList, gone);
        const auto name = TemplateFiles::picture;
        const QString custom = userFile("custom_view.json");
        const QDir user(m_userDir.path());
        const QStringList pictures{"P1", "P2", "P3", "P4"};
        const QStringList temporaries{"P1.korvex-save-Ab12Cd", "P4.korvex-done-Zy98Xw", "P5.korvex-save-000000"};
        // Names that are no picture's, and a picture's name held by what is no picture.
        const QStringList others{"{0F8E1C2D-3B4A-4596-A7B8-C9D0E1F2A3B4}", name("P1") + ".bad",
                                 "scheme.json.korvex-save-Ab12Cd", "optional.json"};
        CViewTemplateStore &global = CHostContext::instance().templates();
        TemplateFiles::Placed placed;
        const auto cleanUp = qScopeGuard([&] {
            placed.open();
            for (const QString &entry : others + QStringList{"elsewhere.json", "custom_view.json"})
                QFile::remove(userFile(entry));
            for (const QString &copy : SaveFile::keptCopies(custom))
                QFile::remove(copy);
            for (const QString &key : pictures + temporaries + QStringList{"P7", "P8"})
                QFile::remove(userFile(name(key)));
            user.rmdir(name("P9"));
            // The next function starts from a sound file.
            writeFile(custom, "[]");
            global.loadViews();
            global.waitForPictureSweep();
        });
        global.waitForPictureSweep();
        QFile::remove(custom);
        if (!file.isEmpty())
            placed.place(custom, file);
        // What the link to the templates leads to.
        placed.place(userFile("elsewhere.json"), "list:P1");
        for (const QString &copy : qAsConst(copies))
            placed.place(custom + copy.section('=', 0, 0), copy.section('=', 1));
        for (const QString &key : pictures + temporaries)
            writeFile(userFile(name(key)), "png");
        for (const QString &other : others)
            writeFile(userFile(other), "the user's own");
        QVERIFY(QFile::link(userFile("optional.json"), userFile(name("P7"))));
        QVERIFY(QFile::link(userFile("gone.json"), userFile(name("P8"))));
        QVERIFY(user.mkdir(name("P9")));
        TestSupport::FifoGuard fifo({userFile(name("P10"))});
        QVERIFY(fifo.made());
        const auto missing = [&](const QStringList &keys) {
            QStringList absent;
            for (const QString &key : keys) {
                if (!QFileInfo::exists(userFile(name(key))))
                    absent << key;
            }
            absent.sort();
            return absent;
        };
        gone.sort();
        const auto othersStay = [&] {
            for (const QString &other : others)
                QCOMPARE(readFile(userFile(other)), QByteArray("the user's own"));
            QCOMPARE(QFileInfo(userFile(name("P7"))).symLinkTarget(), userFile("optional.json"));
            QVERIFY(QFileInfo(userFile(name("P8"))).isSymLink());
            QVERIFY(!QFileInfo::exists(userFile("gone.json")));
            QVERIFY(QFileInfo(userFile(name("P9"))).isDir());
            QCOMPARE(fifo.faults(), QString());
        };

        if (file.startsWith("text:"))
            TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: %1 , not a JSON array").arg(custom));
        else if (file.startsWith("unreadable:"))
            TestSupport::WarningGuard::expect(QStringLiteral("Fail to read file: %1").arg(custom));
        else if (file == "large")
            TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: %1 , larger than").arg(custom));
        QVERIFY(global.loadViews());
        global.waitForPictureSweep();
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(missing(pictures + temporaries), gone);
        othersStay();

        // A gallery opens: nothing more goes.
        global.removeUnusedPictures();
        global.waitForPictureSweep();
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(missing(pictures + temporaries), gone);
        othersStay();
    }

    void renaming_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("answer"); // 0: no question expected, 1: no, 2: yes
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("after");
        const QStringList untouched{"A", "B", "C"};
        QTest::newRow("to a new label") << "A"
                                        << "N" << 0 << true << QStringList{"rename:A>N"} << QStringList{"N", "B", "C"};
        QTest::newRow("old label missing") << "X"
                                           << "B" << 0 << false << QStringList() << untouched;
        QTest::newRow("to its own label") << "B"
                                          << "B" << 0 << false << QStringList() << untouched;
        QTest::newRow("over another, refused") << "A"
                                               << "C" << 1 << false << QStringList() << untouched;
        QTest::newRow("over another, accepted")
            << "C"
            << "A" << 2 << true << QStringList{"delete:A", "rename:C>A"} << QStringList{"B", "A"};
    }

    void renaming()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, answer);
        QFETCH(bool, result);
        QFETCH(QStringList, events);
        QFETCH(QStringList, after);
        useTemplates({tpl("A", "a"), tpl("B", "b"), tpl("C", "c")});
        CViewTemplateStore &global = CHostContext::instance().templates();
        QSignalSpy renamed(&global, &CViewTemplateStore::viewRenameEnd);

        ScriptedPrompts script(answer ? QList<ScriptedPrompts::Answer>{answer == 2} : QList<ScriptedPrompts::Answer>{});
        QCOMPARE(global.renameCustomView(&m_window, from, to), result);
        QCOMPARE(script.unexpected, 0);
        QVERIFY(askedOverTheWindow(script));
        QCOMPARE(script.left(), 0);
        if (answer)
            QCOMPARE(script.seen.value(0),
                     QCoreApplication::applicationName() + "|模板 " + to + " 已存在，确定要覆盖吗？");
        QCOMPARE(m_events, events);
        QCOMPARE(labels(global.customViews()), after);
        QCOMPARE(labels(onDisk()), after);
        if (result) {
            QCOMPARE(renamed.count(), 1);
            QCOMPARE(renamed.at(0), (QList<QVariant>{from, to}));
            // The relabelled template keeps the rest of its description.
            QCOMPARE(global.findCustomView(to).value("text").toString(), from.toLower());
        }
    }

    void renamingWithTheDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("ten Chinese characters") << "十个汉字十个汉字十个" << true << QStringList();
        QTest::newRow("empty") << "" << false << QStringList{kEmpty};
        QTest::newRow("space") << "a b" << false << QStringList{kSpecial};
        QTest::newRow("tab") << "a\tb" << false << QStringList{kSpecial};
        QTest::newRow("slash") << "a/b" << false << QStringList{kSpecial};
        QTest::newRow("backslash") << "a\\b" << false << QStringList{kSpecial};
        QTest::newRow("full-width question mark") << "a？b" << false << QStringList{kSpecial};
        QTest::newRow("right double quotation mark") << "a”b" << false << QStringList{kSpecial};
        QTest::newRow("straight quote") << "a\"b" << false << QStringList{kSpecial};
        QTest::newRow("caret") << "a^b" << false << QStringList{kSpecial};
        QTest::newRow("colon") << "a:b" << false << QStringList{kSpecial};
        QTest::newRow("left double quotation mark is allowed") << "a“b" << true << QStringList();
        QTest::newRow("its own label") << "B" << false << QStringList();
    }

    void renamingWithTheDialog()
    {
        QFETCH(QString, typed);
        QFETCH(bool, result);
        QFETCH(QStringList, messages);
        useTemplates({tpl("A"), tpl("B"), tpl("C")});
        CViewTemplateStore &global = CHostContext::instance().templates();

        QList<ScriptedPrompts::Answer> steps{QString(typed)};
        ScriptedPrompts script(steps);
        QString newLabel = QStringLiteral("untouched");
        QCOMPARE(global.renameCustomViewWithDialog(&m_window, "B", newLabel), result);
        QCOMPARE(script.unexpected, 0);
        QCOMPARE(script.seen, QStringList{"name:B"} + messages);
        QCOMPARE(script.parents.size(), script.seen.size());
        QVERIFY(askedOverTheWindow(script));
        QCOMPARE(newLabel, result ? typed : QStringLiteral("untouched"));
        QCOMPARE(labels(global.customViews()), (QStringList{"A", result ? typed : QStringLiteral("B"), "C"}));
        QCOMPARE(m_events, result ? QStringList{"rename:B>" + typed} : QStringList());
    }

    void tooLongANameAsksAgain()
    {
        useTemplates({tpl("A"), tpl("B")});
        CViewTemplateStore &global = CHostContext::instance().templates();
        QString newLabel;
        {
            ScriptedPrompts script({QString("abcdefghijk"), QString("A"), true});
            QVERIFY(global.renameCustomViewWithDialog(&m_window, "B", newLabel));
            // The second dialog shows the old label again, not the refused one.
            QCOMPARE(script.seen,
                     (QStringList{"name:B", kLength, "name:B",
                                  QCoreApplication::applicationName() + "|模板 A 已存在，确定要覆盖吗？"}));
            QVERIFY(askedOverTheWindow(script));
        }
        QCOMPARE(newLabel, QStringLiteral("A"));
        QCOMPARE(m_events, (QStringList{"delete:A", "rename:B>A"}));
        QCOMPARE(labels(onDisk()), QStringList{"A"});

        // Cancelling the dialog changes nothing.
        ScriptedPrompts cancelled({ScriptedPrompts::cancel()});
        QVERIFY(!global.renameCustomViewWithDialog(&m_window, "A", newLabel));
        QCOMPARE(cancelled.left(), 0);
        QCOMPARE(labels(global.customViews()), QStringList{"A"});
    }

    void changingTheText()
    {
        useTemplates({tpl("A", "old"), tpl("B")});
        CViewTemplateStore &global = CHostContext::instance().templates();
        QVERIFY(!global.setCustomViewText("X", "t"));
        QVERIFY(global.setCustomViewText("A", "新的说明"));
        QCOMPARE(labels(global.customViews()), (QStringList{"A", "B"}));
        QCOMPARE(onDisk().at(0).toObject().value("text").toString(), QStringLiteral("新的说明"));
        QCOMPARE(m_events, QStringList{"text:A=新的说明"});
    }

    void recentTemplates()
    {
        const QDate server = QDate::currentDate();
        const auto packed = [](const QDate &d) { return d.year() * 10000 + d.month() * 100 + d.day(); };
        QCOMPARE(Quillon::GetHQServerDate(), packed(server));
        QJsonObject seven = tpl("seven"), eight = tpl("eight"), none = tpl("none"), later = tpl("later"),
                    bad = tpl("bad");
        seven.insert("date", packed(server.addDays(-7)));
        eight.insert("date", packed(server.addDays(-8)));
        later.insert("date", packed(server.addDays(3)));
        bad.insert("date", 20261399);
        useTemplates({seven, eight, none, later, bad});
        QStringList out{"kept"};
        CHostContext::instance().templates().recentCustomViews(out);
        QCOMPARE(out, (QStringList{"kept", "seven", "none", "later", "bad"}));
    }

    // Of more recent templates than the bound, the last ones in list order: the newest saves.
    void recentTemplatesAreBounded()
    {
        const int most = CViewTemplateStore::MaxRecentTemplates;
        QJsonArray list;
        QStringList expected;
        for (int i = 0; i < most + 3; ++i) {
            list.append(tpl(QStringLiteral("t%1").arg(i)));
            if (i >= 3)
                expected << QStringLiteral("t%1").arg(i);
        }
        // An old one among the last is no recent one: it takes no place of the bound.
        QJsonObject old = tpl("old");
        old.insert("date", 20000101);
        list.insert(most, old);
        useTemplates(list);
        QStringList out;
        CHostContext::instance().templates().recentCustomViews(out);
        QCOMPARE(out.size(), most);
        QCOMPARE(out, expected);
    }

    // Lookups by label find the first template of that label after every kind of change.
    void labelLookupsFollowEveryChange()
    {
        useTemplates({tpl("A"), tpl("mine", "one"), tpl("B"), tpl("mine", "two")});
        CViewTemplateStore &global = CHostContext::instance().templates();
        QCOMPARE(global.findCustomView("mine").value("text").toString(), QStringLiteral("one"));
        QVERIFY(global.deleteCustomView(&m_window, "A", true));
        QCOMPARE(global.findCustomView("B"), tpl("B"));
        QVERIFY(global.deleteCustomView(&m_window, "mine", true));
        QCOMPARE(global.findCustomView("mine").value("text").toString(), QStringLiteral("two"));
        QVERIFY(global.renameCustomView(&m_window, "mine", "C"));
        QVERIFY(!global.hasCustomView("mine"));
        QCOMPARE(global.findCustomView("C").value("text").toString(), QStringLiteral("two"));
        QVERIFY(global.saveCustomView(tpl("D", "d")));
        QCOMPARE(global.findCustomView("D").value("text").toString(), QStringLiteral("d"));
        QCOMPARE(global.findView("D").value("text").toString(), QStringLiteral("d"));
        QVERIFY(global.setCustomViewText("B", "b"));
        QCOMPARE(global.findCustomView("B").value("text").toString(), QStringLiteral("b"));
        QCOMPARE(labels(global.customViews()), (QStringList{"B", "C", "D"}));
    }

    void exportingAPageDescription()
    {
        CViewTemplateStore &global = CHostContext::instance().templates();
        const QJsonObject page = tpl("页面");
        {
            ScriptedPrompts script;
            QVERIFY(!global.exportView(&m_window, "x", m_exportDir.path(), QJsonObject()));
            QCOMPARE(script.unexpected, 0);
        }
        {
            ScriptedPrompts script({ScriptedPrompts::cancel()});
            QVERIFY(!global.exportView(&m_window, QString(), m_exportDir.path(), page));
            // An empty name proposes ".json" in the folder.
            QCOMPARE(script.seen, QStringList{"file:" + QDir(m_exportDir.path()).absoluteFilePath(".json")});
        }
        const QString target = QDir(m_exportDir.path()).absoluteFilePath("page.json");
        {
            ScriptedPrompts script({QString(target)});
            QVERIFY(global.exportView(&m_window, QStringLiteral("../up"), m_exportDir.path(), page));
            QCOMPARE(script.seen, QStringList{"file:" + QDir(m_exportDir.path()).absoluteFilePath("__up.json")});
            QCOMPARE(script.parents, QList<QWidget *>{&m_window});
            QCOMPARE(readFile(target), QJsonDocument(page).toJson());
        }
        {
            // A regular file where the folder should be.
            writeFile(QDir(m_exportDir.path()).absoluteFilePath("plain"), "x");
            const QString unwritable = QDir(m_exportDir.path()).absoluteFilePath("plain/page.json");
            ScriptedPrompts script({QString(unwritable)});
            TestSupport::WarningGuard::expect(QStringLiteral("page.json"));
            CSaveFailure failure;
            QVERIFY(!global.exportView(&m_window, QStringLiteral("p"), m_exportDir.path(), page, &failure));
            HOST_VERIFY_NO_WARNINGS();
            QCOMPARE(script.unexpected, 0);
            // Only the file was asked for: the failure is the caller's to tell.
            QCOMPARE(script.seen.size(), 1);
            QVERIFY2(failure.item().startsWith("导出的页面“页面” (" + unwritable + "): "), qPrintable(failure.item()));
        }
    }

    void exportingAUserTemplate()
    {
        useTemplates({tpl("A"), tpl("a/..\\b", "odd")});
        CViewTemplateStore &global = CHostContext::instance().templates();
        const QDir desktop(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
        {
            ScriptedPrompts script;
            global.exportCustomViews(&m_window, "X");
            QCOMPARE(script.unexpected, 0);
        }
        const QString target = QDir(m_exportDir.path()).absoluteFilePath("template.json");
        {
            ScriptedPrompts script({QString(target)});
            global.exportCustomViews(&m_window, "a/..\\b");
            QCOMPARE(script.seen, QStringList{"file:" + desktop.absoluteFilePath("a___b.json")});
            QCOMPARE(script.parents, QList<QWidget *>{&m_window});
            QCOMPARE(readFile(target), QJsonDocument(QJsonArray{tpl("a/..\\b", "odd")}).toJson());
        }
        {
            writeFile(QDir(m_exportDir.path()).absoluteFilePath("plain2"), "x");
            const QString unwritable = QDir(m_exportDir.path()).absoluteFilePath("plain2/t.json");
            ScriptedPrompts script({QString(unwritable)});
            TestSupport::WarningGuard::expect(QStringLiteral("t.json"));
            CSaveFailure failure;
            QVERIFY(!global.exportCustomViews(&m_window, "A", &failure));
            HOST_VERIFY_NO_WARNINGS();
            QCOMPARE(script.left(), 0);
            QCOMPARE(script.seen.size(), 1);
            QCOMPARE(failure.item(),
                     "导出的模板“A” (" + unwritable + "): " + QString::fromLocal8Bit(std::strerror(ENOTDIR)));
        }
    }

    // A label longer than MaxNameLength is cut where it is shown (the proposed file name,
    // the failure line); the template is found and written by its whole label.
    void longLabelsAreCutWhereShown()
    {
        const int most = LayoutBounds::MaxNameLength;
        const QString mb(1024 * 1024, QLatin1Char('m'));
        const QString cut = QString(most - 1, QLatin1Char('m')) + QChar(0x2026);
        TestSupport::WarningGuard::expect(QStringLiteral("custom_view.json: 1 template labels longer than"));
        useTemplates({tpl(mb), tpl("A")});
        HOST_VERIFY_NO_WARNINGS();
        CViewTemplateStore &global = CHostContext::instance().templates();
        const QDir desktop(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
        const QString target = QDir(m_exportDir.path()).absoluteFilePath("long.json");
        {
            ScriptedPrompts script({QString(target)});
            QVERIFY(global.exportCustomViews(&m_window, mb));
            QCOMPARE(script.seen, QStringList{"file:" + desktop.absoluteFilePath(cut + ".json")});
            QCOMPARE(readFile(target), QJsonDocument(QJsonArray{tpl(mb)}).toJson());
        }
        {
            writeFile(QDir(m_exportDir.path()).absoluteFilePath("plain3"), "x");
            const QString unwritable = QDir(m_exportDir.path()).absoluteFilePath("plain3/t.json");
            ScriptedPrompts script({QString(unwritable)});
            TestSupport::WarningGuard::expect(QStringLiteral("t.json"));
            CSaveFailure failure;
            QVERIFY(!global.exportCustomViews(&m_window, mb, &failure));
            HOST_VERIFY_NO_WARNINGS();
            QVERIFY2(failure.item().startsWith("导出的模板“" + cut + "” (" + unwritable + "): "),
                     qPrintable(failure.item().left(200)));
        }
    }

    // A full disk: no change takes effect or is announced, the file stays whole, and what
    // comes back names the template, the file and the cause.
    void failedWritesChangeNothing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QList<QVariant>>("answers");
        QTest::addColumn<QString>("named");
        QTest::newRow("save a new template") << "save new" << QList<QVariant>() << "C";
        QTest::newRow("save over a template") << "save over" << QList<QVariant>() << "B";
        QTest::newRow("delete") << "delete" << QList<QVariant>{true} << "B";
        QTest::newRow("rename") << "rename" << QList<QVariant>() << "A";
        QTest::newRow("rename over another") << "rename over" << QList<QVariant>{true} << "A";
        QTest::newRow("rename with the dialog, over another")
            << "rename dialog" << QList<QVariant>{QString("B"), true} << "A";
        QTest::newRow("text") << "text" << QList<QVariant>() << "A";
        QTest::newRow("whole list") << "save all" << QList<QVariant>() << QString();
    }

    void failedWritesChangeNothing()
    {
        QFETCH(QString, operation);
        QFETCH(QList<QVariant>, answers);
        QFETCH(QString, named);
        useTemplates({tpl("A", "a"), tpl("B", "b")});
        CViewTemplateStore &global = CHostContext::instance().templates();
        // A run of the same failure is told once: the run an earlier row left (of one failure,
        // nothing to count) ends, so that this row's failure is told.
        SaveFile::endFailureRuns();
        const QJsonArray before = global.customViews();
        const QByteArray file = readFile(userFile("custom_view.json"));
        // The store's list stays as it was; the stored file is whole.
        writeFile(userFile("custom_view.json"), file + "\n");

        ScriptedPrompts script(answers);
        QString newLabel = QStringLiteral("untouched");
        CSaveFailure failure;
        {
            FullDisk full;
            TestSupport::WarningGuard::expect(QStringLiteral("custom_view.json"));
            bool result = true;
            if (operation == "save new")
                result = global.saveCustomView(tpl("C"), &failure);
            else if (operation == "save over")
                result = global.saveCustomView(tpl("B", "new"), &failure);
            else if (operation == "delete")
                result = global.deleteCustomView(&m_window, "B", false, &failure);
            else if (operation == "rename")
                result = global.renameCustomView(&m_window, "A", "N", &failure);
            else if (operation == "rename over")
                result = global.renameCustomView(&m_window, "A", "B", &failure);
            else if (operation == "rename dialog")
                result = global.renameCustomViewWithDialog(&m_window, "A", newLabel, &failure);
            else if (operation == "text")
                result = global.setCustomViewText("A", "new", &failure);
            else if (operation == "save all")
                result = global.saveCustomViews(&failure);
            QVERIFY(!result);
        }
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(script.left(), 0);
        QCOMPARE(m_events, QStringList());
        QCOMPARE(global.customViews(), before);
        QCOMPARE(newLabel, QStringLiteral("untouched"));
        QCOMPARE(readFile(userFile("custom_view.json")), file + "\n");
        QCOMPARE(QDir(m_userDir.path()).entryList({"custom_view.json*"}, QDir::Files), QStringList{"custom_view.json"});
        const QString what = named.isEmpty() ? QStringLiteral("用户模板") : "用户模板“" + named + "”";
        // What was not saved, where and why, for the caller to tell: the store tells nobody.
        QVERIFY(script.seen.filter("以下内容未能保存").isEmpty());
        QCOMPARE(failure.item(), what + " (custom_view.json): " + FullDisk::cause());

        // Once the disk has room again the same change goes through.
        if (operation == "save new") {
            QVERIFY(global.saveCustomView(tpl("C")));
            QCOMPARE(m_events, QStringList{"save:C"});
            QCOMPARE(labels(onDisk()), (QStringList{"A", "B", "C"}));
        }
    }
};

HOST_TEST_MAIN(TestViewTemplates)
#include "tst_viewtemplates.moc"
