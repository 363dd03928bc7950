// The bundled sample installation: every configuration file the program reads at start-up
// parses, and holds what the views, templates, toolbox and schemes rely on. A fault here
// shows up only as an empty window at run time, so it is cheaper to catch it in the files.

#include "support/TestSupport.h"

#include <Quillon/QuillonFunctions.h>

#include <tinyxml.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

QString systemDir()
{
    return TestSupport::programDir() + QStringLiteral("/quillon/system");
}

// The error string is written only on failure and never cleared, so one string can pass through
// several reads and be checked once at the end; a later failure overwrites an earlier one. A file
// that can't be opened or parsed gives a null document, whose object() and array() are empty, so
// callers can chain them without a test.
QJsonDocument readJson(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1").arg(path);
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // The offset counts bytes of the UTF-8 input, not characters, which matters in files that hold
    // Chinese text.
    if (parseError.error != QJsonParseError::NoError)
        *error = QStringLiteral("%1: %2 at %3").arg(path, parseError.errorString()).arg(parseError.offset);
    return doc;
}

// Integer attributes are read as the host reads them: C syntax with automatic base.
bool intAttribute(const TiXmlElement *e, const char *name, int *out)
{
    // False means only that the attribute is missing, and *out is then left alone, so callers
    // preset their default. With base 0, "16" and "0x10" both give 16, while "010" is octal and
    // gives 8. Text that does not start with a number gives 0 and still returns true.
    const char *text = e->Attribute(name);
    if (!text)
        return false;
    *out = int(std::strtol(text, nullptr, 0));
    return true;
}

// A missing attribute and an empty one both come back as an empty string. Checks that must tell
// them apart call Attribute() directly.
QString textAttribute(const TiXmlElement *e, const char *name)
{
    const char *text = e->Attribute(name);
    return text ? QString::fromUtf8(text) : QString();
}

// Compares without regard to case, whereas the tag lookups through FirstChildElement(kind) need
// the exact spelling.
bool named(const TiXmlElement *e, const char *name)
{
    return qstricmp(e->Value(), name) == 0;
}

// Empty parts are dropped, so an empty attribute gives an empty list and "1,,2" gives two entries.
// Blanks around a name are kept and become part of it.
QStringList splitList(const QString &text)
{
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Looks only at direct children of the root. An element without an id is passed over, because its
// default value of 0 must not match a search for id 0. Returns null when nothing fits; the result
// belongs to the document.
const TiXmlElement *findElement(const TiXmlElement *root, const char *kind, int id)
{
    const TiXmlElement *found = nullptr;
    for (const TiXmlElement *e = root->FirstChildElement(kind); e; e = e->NextSiblingElement(kind)) {
        int value = 0;
        if (intAttribute(e, "id", &value) && value == id)
            found = e; // a later element of the same id wins
    }
    return found;
}

// Where each child element of a layout description may stand: containers 0-3 are the
// layout types, 4 is a splitter.
const QMap<QString, QSet<int>> &acceptedIn()
{
    // Keys are lower case because visitContainer lowers the tag name before it looks here. For
    // example, <web> directly inside a splitter is refused since its set lacks 4, and <caption> is
    // accepted only in a layout of type 0.
    static const QMap<QString, QSet<int>> table = {
        {"caption", {0}},
        {"layout", {0, 1, 2}},
        {"panel", {0, 1, 2, 3, 4}},
        {"switch", {0, 1, 2}},
        {"splitter", {0, 1, 2, 3, 4}},
        {"scrollarea", {0, 3, 4}},
        {"widget", {0, 1, 2, 3, 4}},
        {"web", {0, 1, 2, 3}},
    };
    return table;
}

// Walks one view or dialog and gathers what the test cases judge afterwards. visitLayout is the
// entry: it reads the layout type and hands the children to visitContainer, which filters them by
// container and passes the accepted ones to visitChild, which may descend again. Nothing is reset
// between walks, so each element needs a fresh object.
struct LayoutCheck
{
    // A fault does not stop the walk, so one run can report several.
    QStringList faults;
    // Holds names of accepted children only. A child refused by its container is not recorded, so
    // a switch item that shows it counts as naming an unknown widget.
    QSet<QString> objects;
    QSet<QString> switchBars;
    // Bar names wanted by type 3 layouts. They are compared with switchBars only after the walk,
    // because a stacked layout may stand before its bar in the document.
    QStringList stackedSwitches;
    QStringList shownNames;
    // Panels in document order, nested ones included at the place where they occur. The order
    // decides which style 2 panel counts as the main one, and the size is compared with the page
    // step. The pointers are borrowed, so the TiXmlDocument must outlive this object.
    QList<const TiXmlElement *> panels;

    void visitContainer(const TiXmlElement *e, int container)
    {
        for (const TiXmlElement *child = e->FirstChildElement(); child; child = child->NextSiblingElement()) {
            const QString name = QString::fromUtf8(child->Value()).toLower();
            if (!acceptedIn().contains(name)) {
                faults << QStringLiteral("unknown element <%1>").arg(name);
                // The whole subtree is skipped with the element, so panels inside it do not count
                // and their own faults stay unreported until this one is cured.
                continue;
            }
            if (!acceptedIn().value(name).contains(container)) {
                faults << QStringLiteral("<%1> is ignored inside container %2").arg(name).arg(container);
                continue;
            }
            // Only the presence of both attributes matters; the values are thrown away, and 0 is a
            // valid cell.
            int dummy = 0;
            if (container == 2 && !(intAttribute(child, "col", &dummy) && intAttribute(child, "row", &dummy)))
                faults << QStringLiteral("grid child <%1> without col and row").arg(name);
            visitChild(child, name);
        }
    }

    void visitChild(const TiXmlElement *e, const QString &name)
    {
        const QString object = textAttribute(e, "object");
        if (!object.isEmpty())
            objects.insert(object);
        if (name == "panel") {
            // Recorded before the checks below, so a faulty panel still counts towards the number
            // of panels.
            panels << e;
            // Starting from 0 lets one test cover a missing type, an explicit 0 and text that is
            // not a number, all of which fail type <= 0.
            int type = 0;
            if (!intAttribute(e, "type", &type) || type <= 0)
                faults << QStringLiteral("panel %1 without a panel type").arg(object);
            if (!e->Attribute("policy"))
                faults << QStringLiteral("panel %1 without policy is fixed to its size hint").arg(object);
            for (const TiXmlElement *attr = e->FirstChildElement("attr"); attr;
                 attr = attr->NextSiblingElement("attr")) {
                if (!attr->Attribute("key"))
                    faults << QStringLiteral("attr without key in panel %1").arg(object);
            }
        } else if (name == "switch") {
            switchBars.insert(object);
            for (const TiXmlElement *item = e->FirstChildElement("item"); item;
                 item = item->NextSiblingElement("item")) {
                if (!item->Attribute("label") || !item->Attribute("show"))
                    faults << QStringLiteral("switch item without label or show in %1").arg(object);
                // One item may show several widgets: "a,b" adds both names, and
                // layoutCrossReferences later looks up each of them.
                shownNames << splitList(textAttribute(item, "show"));
            }
        } else if (name == "splitter") {
            // Counts the children that become widgets of the splitter. These four tags are the
            // ones acceptedIn() allows in container 4, so a tag added there has to be added here
            // too, or the comparison with sizes goes wrong.
            int widgets = 0;
            for (const TiXmlElement *c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
                if (named(c, "panel") || named(c, "splitter") || named(c, "scrollArea") || named(c, "widget"))
                    ++widgets;
            }
            const QStringList sizes = splitList(textAttribute(e, "sizes"));
            // Sizes are optional, and an absent list passes. With sizes="200,600" two panels pass,
            // while three give "lists 2 sizes for 3 widgets".
            if (!sizes.isEmpty() && sizes.size() != widgets)
                faults << QStringLiteral("splitter %1 lists %2 sizes for %3 widgets")
                              .arg(object)
                              .arg(sizes.size())
                              .arg(widgets);
            // A splitter has no layout type of its own, so its children are judged against the
            // extra container number 4.
            visitContainer(e, 4);
        } else if (name == "layout" || name == "widget" || name == "caption") {
            // These three carry a layout type and are walked like a top element. A scrollarea or
            // web matches no branch, so only its object name is recorded.
            visitLayout(e);
        }
    }

    void visitLayout(const TiXmlElement *e)
    {
        // The start value of -1 makes a missing type fail, since 0 is a real layout type and could
        // not stand for "not given".
        int type = -1;
        if (!intAttribute(e, "type", &type) || type < 0 || type > 3) {
            faults << QStringLiteral("<%1> %2 without a layout type builds nothing")
                          .arg(QString::fromUtf8(e->Value()), textAttribute(e, "object"));
            return;
        }
        // Only a stacked layout, type 3, pages through a switch bar; a switch attribute on any
        // other type is not collected.
        if (type == 3 && e->Attribute("switch"))
            stackedSwitches << textAttribute(e, "switch");
        // The layout type doubles as the container number, so children of a type 2 grid are looked
        // up under 2 and must also give col and row.
        visitContainer(e, type);
    }
};

// Searches depth first and tests an object before its members, so the outermost match on a branch
// wins. An empty object means "not found"; match must therefore accept only objects that have at
// least one member, or a hit would be taken for a miss.
QJsonObject findContent(const QJsonValue &value, const std::function<bool(const QJsonObject &)> &match)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (match(object))
            return object;
        // QJsonObject iterates in key order, not in the order of the file, so with several matches
        // the first one is decided by the key names.
        for (const QJsonValue &member : object) {
            const QJsonObject found = findContent(member, match);
            if (!found.isEmpty())
                return found;
        }
    } else if (value.isArray()) {
        for (const QJsonValue &element : value.toArray()) {
            const QJsonObject found = findContent(element, match);
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

// Every "PanelType" in a panel description tree names a kind the panel builder knows.
QStringList unknownPanelKinds(const QJsonValue &value)
{
    // Stored in lower case because the value is lowered before the lookup. A PanelType that is not
    // a string reads as empty text and so counts as unknown.
    static const QStringList kinds = {"quote", "ui", "trade", "widget", "layout", "tabwidget"};
    QStringList unknown;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (object.contains("PanelType") && !kinds.contains(object.value("PanelType").toString().toLower()))
            unknown << object.value("PanelType").toString();
        // The members are searched even when this object's own kind is known, since layouts and
        // tab widgets can nest further panels.
        for (const QJsonValue &member : object)
            unknown << unknownPanelKinds(member);
    } else if (value.isArray()) {
        for (const QJsonValue &element : value.toArray())
            unknown << unknownPanelKinds(element);
    }
    return unknown;
}

// toInt() returns 0 for a fraction or a number outside the int range, so 7 passes, 7.5 fails as
// 7.5 against 0, and 3000000000 fails in the same way. A missing member or a number in quotes is
// not a double and fails at once.
bool isWholeNumber(const QJsonValue &value)
{
    return value.isDouble() && value.toDouble() == double(value.toInt());
}

} // namespace

// Qt Test runs initTestCase first, then each private slot, once per row of its matching _data
// slot. The members loaded at the start are shared by the cases and are only read after that; the
// _data slots may use them because they also run after initTestCase.
class TestSampleFiles : public QObject
{
    Q_OBJECT

private:
    // Owns every element that findElement returns and that LayoutCheck collects, so it must not be
    // reloaded while a case runs.
    TiXmlDocument m_layout;
    QJsonObject m_panelToolBox;
    QJsonArray m_views;
    QJsonArray m_copyItems;

    // Ids are kept apart by type: the same CopyItemID may serve one JsonObject and one JsonArray,
    // and a reference has to be looked up under the type it asks for.
    QSet<QString> copyIds(const QString &type) const
    {
        QSet<QString> ids;
        for (const QJsonValue &item : m_copyItems) {
            if (item.toObject().value("Type").toString() == type)
                ids.insert(item.toObject().value("CopyItemID").toString());
        }
        return ids;
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QString error;
        QVERIFY2(m_layout.LoadFile(QDir(systemDir()).absoluteFilePath("layout.xml").toLocal8Bit().constData()),
                 m_layout.ErrorDesc());
        // The three reads share one error string. This works because readJson leaves it alone on
        // success, so a failure in the first read is still there at the check below.
        m_panelToolBox = readJson(systemDir() + "/paneltoolbox.json", &error).object();
        m_views = readJson(systemDir() + "/default_view.json", &error).array();
        m_copyItems = readJson(systemDir() + "/panel_editor_view.json", &error).array();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void documentsParse_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        QTest::newRow("layout.xml") << "quillon/system/layout.xml"
                                    << "xml";
        QTest::newRow("paneltoolbox.json") << "quillon/system/paneltoolbox.json"
                                           << "object";
        QTest::newRow("default_view.json") << "quillon/system/default_view.json"
                                           << "array";
        QTest::newRow("layout.json") << "quillon/system/layout.json"
                                     << "array";
        QTest::newRow("panel_editor_view.json") << "quillon/system/panel_editor_view.json"
                                                << "array";
        QTest::newRow("default_scheme.json") << "quillon/system/default_scheme.json"
                                             << "object";
        QTest::newRow("toolbox.xml") << "config/toolbox.xml"
                                     << "xml";
        QTest::newRow("toolbox.json") << "config/toolbox.json"
                                      << "object";
    }

    void documentsParse()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        const QString path = TestSupport::programDir() + "/" + file;
        if (kind == "xml") {
            TiXmlDocument doc;
            QVERIFY2(doc.LoadFile(path.toLocal8Bit().constData()), doc.ErrorDesc());
            QVERIFY(doc.RootElement());
            return;
        }
        QString error;
        const QJsonDocument doc = readJson(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Any kind other than "object" is treated as an array here, so a new row needs one of the
        // three words used above.
        QCOMPARE(kind == "object" ? doc.isObject() : doc.isArray(), true);
        // An empty array is allowed, an empty object is not.
        QVERIFY2(doc.isArray() || !doc.object().isEmpty(), "an empty object counts as missing");
    }

    // The minimum ids, plus every view and dialog that a command of the sample menu opens.
    // mainType: the panel type of the first style-2 panel, which the view commands switch.
    void layoutElements_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("mainType");
        QTest::addColumn<QString>("dialogClass");
        // A mainType of -1 turns off the main panel check, and an empty dialogClass leaves the
        // class attribute uncompared.
        QTest::newRow("View 16 quote board") << "View" << 16 << 1 << QString();
        QTest::newRow("View 2 chart") << "View" << 2 << 7 << QString();
        QTest::newRow("View 5 periods") << "View" << 5 << 8 << QString();
        QTest::newRow("View 18 stocks") << "View" << 18 << 7 << QString();
        QTest::newRow("View 1 group list") << "View" << 1 << 1 << QString();
        QTest::newRow("Dialog 942 alerts") << "Dialog" << 942 << -1 << QString();
        QTest::newRow("Dialog 943 recent") << "Dialog" << 943 << -1 << QString();
        QTest::newRow("Dialog 945 price notice") << "Dialog" << 945 << -1 << "Quillon::CAddPriceNoticeDlg";

        QString error;
        const QJsonObject menu = readJson(systemDir() + "/menu.json", &error).object();
        // The lambda calls itself for the children, which needs a named std::function captured by
        // reference; an auto variable could not be used inside its own initialiser.
        std::function<void(const QJsonObject &)> walk = [&](const QJsonObject &item) {
            const QString command = item.value("command").toString();
            if (command.startsWith("cmd", Qt::CaseInsensitive)) {
                // mid(4) drops "cmd" and the one character after it. With a colon there,
                // "cmd:0,942" leaves "0,942", which is type 0 and param1 942. value() gives an
                // empty string past the end of the list, so a number that is left out reads as 0.
                const QStringList parts = command.mid(4).split(',');
                const int type = parts.value(0).toInt();
                const int param1 = parts.value(1).toInt();
                const QByteArray row = ("menu " + item.value("name").toString() + " " + command).toUtf8();
                // A type other than 0 is itself the id of the view to open. Type 0 stands for a
                // dialog, whose id is then in param1, so the example above asks for Dialog 942.
                if (type != 0)
                    QTest::newRow(row.constData()) << "View" << type << -1 << QString();
                else if (param1 != 900) // the framework shows the formula dialog itself
                    QTest::newRow(row.constData()) << "Dialog" << param1 << -1 << QString();
            }
            // An item without children yields an empty array, which ends the recursion.
            for (const QJsonValue &child : item.value("children").toArray())
                walk(child.toObject());
        };
        walk(menu);
    }

    void layoutElements()
    {
        QFETCH(QString, kind);
        QFETCH(int, id);
        QFETCH(int, mainType);
        QFETCH(QString, dialogClass);
        const TiXmlElement *e = findElement(m_layout.RootElement(), kind.toUtf8().constData(), id);
        QVERIFY2(e, qPrintable(QStringLiteral("no %1 %2").arg(kind).arg(id)));
        if (!dialogClass.isEmpty())
            QCOMPARE(textAttribute(e, "class"), dialogClass);
        if (e->Attribute("class")) {
            // Nothing is built from a class element, so the framework must offer the class.
            bool offered = false;
            // className() includes the namespace, so the attribute has to be written in full, as
            // in "Quillon::CAddPriceNoticeDlg".
            for (const QMetaObject *meta : Quillon::LayoutDialogClassList())
                offered = offered || std::strcmp(meta->className(), e->Attribute("class")) == 0;
            QVERIFY2(offered, e->Attribute("class"));
            return;
        }
        LayoutCheck check;
        check.visitLayout(e);
        QVERIFY2(check.faults.isEmpty(), qPrintable(check.faults.join('\n')));
        // A view or dialog without a single panel would pass the walk without faults, so it is
        // refused separately.
        QVERIFY(!check.panels.isEmpty());
        if (mainType < 0)
            return;
        // The first panel of style 2 in walk order is taken; later ones are not compared.
        const TiXmlElement *main = nullptr;
        for (const TiXmlElement *panel : check.panels) {
            int style = 0;
            if (intAttribute(panel, "style", &style) && style == 2) {
                main = panel;
                break;
            }
        }
        QVERIFY2(main, "no main panel of style 2");
        int type = 0;
        // The result can be ignored: visitChild reports any panel without a positive type, and the
        // faults were found empty above.
        intAttribute(main, "type", &type);
        QCOMPARE(type, mainType);
    }

    // Names that tie elements together: a stacked layout pages only through a switch bar of
    // its name, a switch item shows only widgets that exist, and a page step above 1 spreads
    // consecutive stocks over exactly the view's panels.
    void layoutCrossReferences_data()
    {
        QTest::addColumn<int>("index");
        int index = 0;
        // The index counts every child of the root, including class elements that get no row,
        // because the test steps through all of them again. Advancing it in the loop header keeps
        // it right across the continue: if child 2 has a class, the next row still carries 3.
        for (const TiXmlElement *e = m_layout.RootElement()->FirstChildElement(); e;
             e = e->NextSiblingElement(), ++index) {
            if (e->Attribute("class"))
                continue;
            const QByteArray row =
                QStringLiteral("%1 %2").arg(QString::fromUtf8(e->Value()), textAttribute(e, "id")).toUtf8();
            QTest::newRow(row.constData()) << index;
        }
    }

    void layoutCrossReferences()
    {
        QFETCH(int, index);
        const TiXmlElement *e = m_layout.RootElement()->FirstChildElement();
        for (int i = 0; i < index; ++i)
            e = e->NextSiblingElement();
        LayoutCheck check;
        // Only the collected names and panels are used here; structural faults are the business of
        // layoutElements.
        check.visitLayout(e);
        for (const QString &name : qAsConst(check.stackedSwitches))
            QVERIFY2(check.switchBars.contains(name), qPrintable("no switch bar for the stacked layout " + name));
        for (const QString &name : qAsConst(check.shownNames))
            QVERIFY2(check.objects.contains(name), qPrintable("a switch item shows the unknown widget " + name));
        // An absent page means 1, which asks nothing of the panels. A view with page="4" must have
        // exactly 4 of them.
        int page = 1;
        intAttribute(e, "page", &page);
        if (page > 1)
            QCOMPARE(page, check.panels.size());
    }

    void panelToolBox()
    {
        QVERIFY(!m_panelToolBox.isEmpty());
        const QJsonArray categories = m_panelToolBox.value("categories").toArray();
        QVERIFY(!categories.isEmpty());
        // Declared outside the category loop, so a viewtype used in two different categories is
        // caught as well.
        QSet<int> viewTypes;
        for (const QJsonValue &category : categories) {
            // Each entry of "categories" is the name of another member of the same object, and
            // that member holds the tiles.
            const QJsonArray items = m_panelToolBox.value(category.toString()).toArray();
            QVERIFY2(!items.isEmpty(), qPrintable("empty category " + category.toString()));
            for (const QJsonValue &value : items) {
                const QJsonObject item = value.toObject();
                const QString label = item.value("label").toString();
                // Label and icon must have text, while the tip may be empty as long as it is a
                // string.
                QVERIFY2(!label.isEmpty() && !item.value("icon").toString().isEmpty() && item.value("tip").isString(),
                         qPrintable(label));
                QVERIFY2(isWholeNumber(item.value("viewtype")), qPrintable(label));
                QVERIFY2(!viewTypes.contains(item.value("viewtype").toInt()),
                         qPrintable("open counts mix two tiles: " + label));
                viewTypes.insert(item.value("viewtype").toInt());
                QVERIFY2(unknownPanelKinds(item).isEmpty(), qPrintable(label));
                // Items given as a string name a shared copy array that must exist. Items written
                // in place, or left out, need no lookup.
                const QJsonValue pages = item.value("content").toObject().value("items");
                if (pages.isString())
                    QVERIFY2(copyIds("JsonArray").contains(pages.toString()),
                             qPrintable("no copy array " + pages.toString()));
            }
        }
    }

    void copyItems()
    {
        QVERIFY(!m_copyItems.isEmpty());
        QSet<QString> seen;
        for (const QJsonValue &value : qAsConst(m_copyItems)) {
            const QJsonObject item = value.toObject();
            const QString id = item.value("CopyItemID").toString();
            const QString type = item.value("Type").toString();
            QVERIFY(!id.isEmpty());
            // The declared type has to agree with the JSON kind of Value, and any type other than
            // these two fails.
            QVERIFY2(type == "JsonObject" ? item.value("Value").isObject()
                                          : type == "JsonArray" && item.value("Value").isArray(),
                     qPrintable(id));
            // The type is part of the key, so only a repeat within the same type is refused, in
            // line with copyIds.
            QVERIFY2(!seen.contains(type + id), qPrintable("a later copy item hides " + id));
            seen.insert(type + id);
        }
    }

    // required: the contents the template must hold, as PanelType:module or PanelType:type:style.
    void viewTemplates_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("required");
        QTest::newRow("证券交易") << QStringLiteral("证券交易") << QStringList{"Trade:order", "Quote:7:2"};
        QTest::newRow("盯盘看板") << QStringLiteral("盯盘看板") << QStringList{"Quote:1:2"};
        QTest::newRow("个股研究") << QStringLiteral("个股研究") << QStringList{"Quote:8:2"};
    }

    void viewTemplates()
    {
        QFETCH(QString, label);
        QFETCH(QStringList, required);
        QJsonObject view;
        // Matches are counted to the end of the list instead of stopping at the first, so a
        // duplicate label fails just like a missing one.
        int matches = 0;
        for (const QJsonValue &value : qAsConst(m_views)) {
            if (value.toObject().value("label").toString() == label) {
                view = value.toObject();
                ++matches;
            }
        }
        QCOMPARE(matches, 1);
        // The key has to be spelled as it is here. A missing value and a boolean both read as 0
        // through toInt(), so the file must hold a number other than 0.
        QVERIFY2(view.value("visble").toInt() != 0, "the gallery shows no tile for it");
        QVERIFY(!view.value("icon").toString().isEmpty());
        QVERIFY(isWholeNumber(view.value("date")));
        QVERIFY(view.value("items").isArray() && !view.value("items").toArray().isEmpty());

        // Copy references resolve the way the page builder resolves them.
        QJsonArray items = view.value("items").toArray();
        // The array is a copy, so replacing an entry leaves m_views as loaded for the next row.
        // Only direct entries of items are resolved.
        for (int i = 0; i < items.size(); ++i) {
            const QJsonObject item = items.at(i).toObject();
            if (item.contains("JsonObject")) {
                const QString id = item.value("JsonObject").toString();
                QVERIFY2(copyIds("JsonObject").contains(id), qPrintable("no copy object " + id));
                for (const QJsonValue &copy : qAsConst(m_copyItems)) {
                    if (copy.toObject().value("CopyItemID").toString() == id)
                        items[i] = copy.toObject().value("Value");
                }
            }
        }
        // Runs after the replacement, so the kinds inside the copied objects are checked too.
        QVERIFY(unknownPanelKinds(items).isEmpty());
        for (const QString &want : required) {
            const QStringList parts = want.split(':');
            // "Trade:order" splits into two parts and needs PanelType "Trade" with params.module
            // "order". "Quote:7:2" has three and needs type 7 and style 2 on the same object.
            // Unlike unknownPanelKinds, the comparison of PanelType respects case.
            const QJsonObject found = findContent(items, [&](const QJsonObject &o) {
                if (o.value("PanelType").toString() != parts[0])
                    return false;
                if (parts.size() == 2)
                    return o.value("params").toObject().value("module").toString() == parts[1];
                return o.value("type").toInt() == parts[1].toInt() && o.value("style").toInt() == parts[2].toInt();
            });
            QVERIFY2(!found.isEmpty(), qPrintable(want));
        }
    }

    void layoutJson()
    {
        QString error;
        const QJsonArray layouts = readJson(systemDir() + "/layout.json", &error).array();
        // A file that can't be read gives an empty array and no pass through this loop;
        // documentsParse is the case that fails for it.
        for (const QJsonValue &value : layouts) {
            const QJsonObject layout = value.toObject();
            QVERIFY(isWholeNumber(layout.value("id")));
            QVERIFY(isWholeNumber(layout.value("type")));
            QVERIFY(layout.value("type").toInt() >= 0 && layout.value("type").toInt() <= 3);
        }
    }

    void defaultScheme()
    {
        QString error;
        const QJsonObject scheme = readJson(systemDir() + "/default_scheme.json", &error).object();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QJsonArray views = scheme.value("views").toArray();
        QCOMPARE(views.size(), 1);
        const QJsonObject view = views.first().toObject();
        QCOMPARE(view.value("class").toString(), QStringLiteral("CLayoutView"));
        const QJsonObject cmd = view.value("cmd").toObject();
        QCOMPARE(cmd.value("type").toInt(), 16);
        QCOMPARE(cmd.value("param1").toInt(), 9002);
        QCOMPARE(cmd.value("param2").toInt(), -1);
        QCOMPARE(view.value("page").toInt(), 1);
        // The default of -1 keeps a missing member apart from a real 0, which is the value
        // expected here.
        QCOMPARE(scheme.value("current").toInt(-1), 0);
        QCOMPARE(scheme.value("menus").toObject().value("main_title_select").toInt(-1), 0);
        // Ties the scheme to layout.xml: the command type 16 checked above is the id of the view
        // to open.
        QVERIFY2(findElement(m_layout.RootElement(), "View", 16), "the default frame shows a view that does not exist");
    }

    void toolboxConsistent()
    {
        QString error;
        const QJsonArray definitions =
            readJson(TestSupport::programDir() + "/config/toolbox.json", &error).object().value("Layout").toArray();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A later definition with the same viewtype replaces the earlier one, and one without a
        // viewtype lands under 0.
        QMap<int, QJsonObject> byId;
        for (const QJsonValue &value : definitions)
            byId.insert(value.toObject().value("viewtype").toInt(), value.toObject());

        // The tool buttons of 900 swap to 1104 for stocks outside market 2, and 900 is the
        // only id that can carry the key wizard.
        QVERIFY(byId.contains(900) && byId.contains(1104) && byId.contains(907));
        QVERIFY(byId.value(900).value("toolbox_keyguy").toBool());
        for (const QJsonObject &definition : qAsConst(byId)) {
            const int id = definition.value("viewtype").toInt();
            QVERIFY2(unknownPanelKinds(definition).isEmpty(), qPrintable(QString::number(id)));
            for (const QJsonValue &button : definition.value("toolBtns").toArray()) {
                const int target = button.toObject().value("viewid").toInt();
                // 906 is accepted as a target without a definition in this file; every other
                // button has to lead to one that is listed.
                QVERIFY2(target == 906 || byId.contains(target),
                         qPrintable(QStringLiteral("%1 -> %2").arg(id).arg(target)));
            }
        }

        TiXmlDocument doc;
        QVERIFY(doc.LoadFile((TestSupport::programDir() + "/config/toolbox.xml").toLocal8Bit().constData()));
        const TiXmlElement *root = doc.RootElement();
        int classCount = 0;
        QVERIFY(intAttribute(root, "classCount", &classCount));
        int classes = 0;
        for (const TiXmlElement *c = root->FirstChildElement("ToolBoxClass"); c;
             c = c->NextSiblingElement("ToolBoxClass")) {
            ++classes;
            QVERIFY(c->Attribute("classText"));
            int asset = -1;
            // An absent attribute and an explicit -1 both mean no asset widget. For an unknown id
            // byId.value() returns an empty object, so the params check also catches a reference
            // to nothing.
            if (intAttribute(c, "attachAccountAssetWidget", &asset) && asset != -1)
                QVERIFY2(!byId.value(asset).value("content").toObject().value("params").toObject().isEmpty(),
                         "asset widget without params");
            // Count starts at 0, so a class that has items but no count attribute fails the
            // comparison below. A count larger than the number of items is fine.
            int count = 0, items = 0;
            intAttribute(c, "count", &count);
            for (const TiXmlElement *item = c->FirstChildElement("ToolBoxItem"); item;
                 item = item->NextSiblingElement("ToolBoxItem")) {
                ++items;
                QVERIFY(item->Attribute("text"));
                // One tool may open several dialogs, given as a comma list, and each id needs its
                // own definition.
                const QStringList ids = splitList(textAttribute(item, "dialogId"));
                QVERIFY(!ids.isEmpty());
                for (const QString &id : ids)
                    QVERIFY2(byId.contains(id.toInt()), qPrintable("no definition for dialog " + id));
            }
            QVERIFY2(count >= items, "items beyond count are never shown");
        }
        QVERIFY2(classCount >= classes && classes > 0, "classes beyond classCount are never shown");
    }

    // The palette shows a class only when the login's rights name it, so every class and
    // item of the sample must be covered by the rights the trade library delivers.
    void toolboxCoveredByRights()
    {
        // The rights beside the program are preferred; the source tree is only the fallback when
        // they have not been installed there.
        QString path = TestSupport::programDir() + "/revod_data/menurights.json";
        if (!QFile::exists(path))
            path = TestSupport::sourceDir() + "/platform/revod/data/menurights.json";
        if (!QFile::exists(path))
            QSKIP("the trade library ships no menu rights");
        QString error;
        const QJsonObject rights = readJson(path, &error).object();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QMap<QString, QStringList> group; // sorted by name, as the palette visits it
        for (const QJsonValue &top : rights) {
            if (top.toObject().value("name").toString() != QStringLiteral("工具箱"))
                continue;
            for (const QJsonValue &entry : top.toObject().value("children").toArray()) {
                QStringList subs;
                for (const QJsonValue &sub : entry.toObject().value("children").toArray())
                    subs << sub.toObject().value("name").toString();
                group.insert(entry.toObject().value("name").toString(), subs);
            }
        }
        QVERIFY2(!group.isEmpty(), "no rights for the group 工具箱");

        TiXmlDocument doc;
        QVERIFY(doc.LoadFile((TestSupport::programDir() + "/config/toolbox.xml").toLocal8Bit().constData()));
        for (const TiXmlElement *c = doc.RootElement()->FirstChildElement("ToolBoxClass"); c;
             c = c->NextSiblingElement("ToolBoxClass")) {
            const QString classText = textAttribute(c, "classText");
            QStringList permitted;
            bool shown = false;
            // The search stops at the first rights entry whose name contains the class text, so
            // its position in name order matters. If the text occurs in two entries, only the
            // children of the first are used, even when the second would cover more items.
            for (auto it = group.cbegin(); it != group.cend() && !shown; ++it) {
                if (it.key().contains(classText)) {
                    shown = true;
                    permitted = it.value();
                }
            }
            QVERIFY2(shown, qPrintable("class not permitted: " + classText));
            for (const TiXmlElement *item = c->FirstChildElement("ToolBoxItem"); item;
                 item = item->NextSiblingElement("ToolBoxItem")) {
                const QString text = textAttribute(item, "text");
                bool covered = false;
                // Again the rights name must contain the item text, not the other way round, and
                // only names under the entry chosen above are considered.
                for (const QString &name : qAsConst(permitted))
                    covered = covered || name.contains(text);
                QVERIFY2(covered, qPrintable("item not permitted: " + text));
            }
        }
    }

    // Every picture the sample files name exists in every shipped skin. Names listed as
    // pending are still to be drawn by the skin generator; they are reported, not failed.
    void skinImages_data()
    {
        QTest::addColumn<QString>("image");
        // A set, so a picture shared by several tiles gives one row. Names are relative to a
        // skin's images folder and carry no extension.
        QSet<QString> images;
        for (const QString &category : m_panelToolBox.value("categories").toVariant().toStringList()) {
            for (const QJsonValue &item : m_panelToolBox.value(category).toArray())
                images.insert("panel/" + item.toObject().value("icon").toString());
        }
        for (const QJsonValue &view : qAsConst(m_views))
            images.insert("panel/" + view.toObject().value("icon").toString());
        QString error;
        const QJsonArray definitions =
            readJson(TestSupport::programDir() + "/config/toolbox.json", &error).object().value("Layout").toArray();
        for (const QJsonValue &definition : definitions) {
            for (const QJsonValue &button : definition.toObject().value("toolBtns").toArray())
                images.insert("toolButton/" + button.toObject().value("icon").toString());
        }
        TiXmlDocument doc;
        // If the file does not load, its pictures simply add no rows; documentsParse reports the
        // broken file.
        if (doc.LoadFile((TestSupport::programDir() + "/config/toolbox.xml").toLocal8Bit().constData())) {
            for (const TiXmlElement *c = doc.RootElement()->FirstChildElement("ToolBoxClass"); c;
                 c = c->NextSiblingElement("ToolBoxClass")) {
                for (const TiXmlElement *item = c->FirstChildElement("ToolBoxItem"); item;
                     item = item->NextSiblingElement("ToolBoxItem"))
                    images.insert("toolbox/" + textAttribute(item, "normalImage"));
            }
        }
        // The order of a QSet can change from run to run, so the names are sorted to keep the rows
        // in a stable order.
        QStringList sorted = images.values();
        sorted.sort();
        for (const QString &image : qAsConst(sorted))
            QTest::newRow(image.toUtf8().constData()) << image;
    }

    void skinImages()
    {
        // Entries have to be written like the row names, with the folder and without ".png", for
        // example "panel/" followed by the icon name. While the list is empty, every missing
        // picture is a failure.
        static const QStringList pending = {};
        QFETCH(QString, image);
        QString error;
        const QJsonArray skins =
            readJson(TestSupport::programDir() + "/skin/skin.json", &error).object().value("skins").toArray();
        if (skins.isEmpty())
            QSKIP("no skin in the program folder");
        for (const QJsonValue &skin : skins) {
            // For a skin folder "dark" and the image "panel/a", this gives
            // skin/dark/images/panel/a.png below the program folder.
            const QString file = QStringLiteral("%1/skin/%2/images/%3.png")
                                     .arg(TestSupport::programDir(), skin.toObject().value("folder").toString(), image);
            // QSKIP leaves the function, so a pending picture ends its row at the first skin that
            // lacks it.
            if (!QFile::exists(file) && pending.contains(image))
                QSKIP(qPrintable("not drawn yet: " + image));
            QVERIFY2(QFile::exists(file), qPrintable(file));
        }
    }
};

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included after it;
// without that the meta-object code is missing at link time.
HOST_TEST_GUILESS_MAIN(TestSampleFiles)
#include "tst_samplefiles.moc"
