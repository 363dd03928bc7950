// Skin library: loading the skin folder, total lookups, key normalisation, skin and style switches.

#include "support/TestSupport.h"

#include <Skin.h>

#include <functional>
#include <map>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using QuillonSkin::CSkin;
using QuillonSkin::CSkinImplement;

namespace {

// Selects which lookups everyKeyResolvesInEveryShippedSkin runs for a table row. Image and Icon
// share one branch there, so both kinds go through the same image checks.
enum class Kind { Color, Font, Image, Icon };

// Every key the program names, by kind. A key missing from a shipped skin shows up here
// long before it shows up as a magenta box on someone's screen.
const struct
{
    Kind kind;
    // Keys stand here as callers spell them, such as "/Button/Min" or "setting.png", so checking
    // the table also exercises the key normalisation.
    const char *key;
} kKeys[] = {
    // Colours.
    {Kind::Color, "PopupCaption"},
    {Kind::Color, "FrameCaption"},
    {Kind::Color, "MainFrameCaption"},
    {Kind::Color, "CScrollingCaptionBg"},
    {Kind::Color, "PopupClient"},
    {Kind::Color, "PopupBorder"},
    {Kind::Color, "HqStatusDlgBg"},
    {Kind::Color, "HqStatusDlgTxt"},
    {Kind::Color, "CScrollingWidgetBg"},
    {Kind::Color, "CScrollingWidgetLine"},
    {Kind::Color, "WHITE"},
    {Kind::Color, "MultiTreeViewGridLine"},
    {Kind::Color, "MultiTreeViewForeground"},
    {Kind::Color, "MultiTreeViewSelectBackground"},
    {Kind::Color, "MultiTreeViewSelectForeground"},
    {Kind::Color, "LayoutViewBg"},
    {Kind::Color, "ToolButtonBG"},
    {Kind::Color, "ToolButtonFG"},
    {Kind::Color, "ToolButtonBorder"},
    {Kind::Color, "ToolButtonAccount"},
    {Kind::Color, "LayoutViewToolButtonBG"},
    {Kind::Color, "TemplateBG"},
    {Kind::Color, "LinkColor"},
    {Kind::Color, "LeftToolButtonBgColor"},
    {Kind::Color, "LeftToolButtonBgSelColor"},
    {Kind::Color, "LeftToolButtonSelText"},
    {Kind::Color, "LeftToolButtonText"},
    {Kind::Color, "MenuWidgetClient"},
    {Kind::Color, "MenuWidgetBorder"},
    {Kind::Color, "MenuWidgetSeparator"},
    {Kind::Color, "MenuWidgetCaption"},
    {Kind::Color, "AiMenuWidgetCaption"},
    {Kind::Color, "MenuWidgetBGStart"},
    {Kind::Color, "MenuWidgetBGEnd"},
    {Kind::Color, "MenuWidgetTextNomal"},
    {Kind::Color, "PanelCaption"},
    {Kind::Color, "PanelCaptionBarLine"},
    {Kind::Color, "ZxgTxt"},
    {Kind::Color, "PanelTitle"},
    {Kind::Color, "PanelText"},
    {Kind::Color, "PanelGroupBack"},
    {Kind::Color, "PanelClient"},
    {Kind::Color, "PanelFocus"},
    {Kind::Color, "PanelBorder"},
    {Kind::Color, "PanelGroupDlgBack"},
    {Kind::Color, "PanelGroupDlgBorder"},
    {Kind::Color, "PanelGroupTitleTxt"},
    {Kind::Color, "PanelGroupSeparator"},
    {Kind::Color, "PanelGroupBtnTxt"},
    {Kind::Color, "PanelGroupSelBg"},
    {Kind::Color, "PanelGroupSelTxt"},
    {Kind::Color, "PanelItemBg"},
    {Kind::Color, "PanelToolBoxFocus"},
    {Kind::Color, "PanelToolBoxItemBg"},
    {Kind::Color, "QTabBarTabBack"},
    {Kind::Color, "QTabBarCustomTabBack"},
    {Kind::Color, "QTabBarCustomSelectBack"},
    {Kind::Color, "QTabBarCustomSelectText"},
    {Kind::Color, "QTabBarCustomText"},
    {Kind::Color, "QTabBarSelectBack"},
    {Kind::Color, "QTabBarSelectLine"},
    {Kind::Color, "QTabBarBorder"},
    {Kind::Color, "QTabBarBack"},
    {Kind::Color, "QTabBarCustomBack"},
    {Kind::Color, "QTabBarSelectText"},
    {Kind::Color, "QTabBarText"},
    {Kind::Color, "GPCFrameClient"},
    {Kind::Color, "PlaceholderText"},
    {Kind::Color, "UP"},
    {Kind::Color, "ClockTime"},
    // Fonts ("ClockTime", "UP" and "WHITE" are both: callers may pass them in either slot).
    {Kind::Font, "Title"},
    {Kind::Font, "ImageButtonEXText"},
    {Kind::Font, "MultiTreeView"},
    {Kind::Font, "Stock"},
    {Kind::Font, "stock"},
    {Kind::Font, "PanelCaptionTitle"},
    {Kind::Font, "PanelGroupTitle"},
    {Kind::Font, "PanelGroupBtnTitle"},
    {Kind::Font, "LeftToolButtonFont"},
    {Kind::Font, "MenuWidgetText"},
    {Kind::Font, "TabBar"},
    {Kind::Font, "ClockTime"},
    {Kind::Font, "UP"},
    {Kind::Font, "WHITE"},
    // Images.
    {Kind::Image, "logo"},
    {Kind::Image, "Clock"},
    {Kind::Image, "/Button/Min"},
    {Kind::Image, "/Button/Max"},
    {Kind::Image, "/Button/Window"},
    {Kind::Image, "/Button/Close"},
    {Kind::Image, "CloseBtn"},
    {Kind::Image, "Close"},
    {Kind::Image, "CloseSelect"},
    {Kind::Image, "HqConnect"},
    {Kind::Image, "HqDisconnect"},
    {Kind::Image, "GreenCheck"},
    {Kind::Image, "RedCross"},
    {Kind::Image, "TreeExpand"},
    {Kind::Image, "TreeUnExpand"},
    {Kind::Image, "Unchecked"},
    {Kind::Image, "PartiallyChecked"},
    {Kind::Image, "Checked"},
    {Kind::Image, "Button/DownArrow"},
    {Kind::Image, "Button/Setting"},
    {Kind::Image, "Button/Help"},
    {Kind::Image, "Button/userIco"},
    {Kind::Image, "AppLogo"},
    {Kind::Image, "Connect"},
    {Kind::Image, "connect_error"},
    {Kind::Image, "disconnect"},
    {Kind::Image, "message"},
    {Kind::Image, "stockYj"},
    {Kind::Image, "MenuSetting"},
    {Kind::Image, "subMenuBarBg"},
    {Kind::Image, "itemBg"},
    {Kind::Image, "panel/PanelHelp"},
    {Kind::Image, "Refresh"},
    {Kind::Image, "RefreshSel"},
    {Kind::Image, "panel/PanelSetting"},
    {Kind::Image, "panel/PanelClose"},
    {Kind::Image, "panel/PanelGroup"},
    {Kind::Image, "panel/PanelSaveNormal"},
    {Kind::Image, "panel/PanelSaveSelect"},
    {Kind::Image, "panel/PanelToolboxNormal"},
    {Kind::Image, "panel/PanelToolboxSelect"},
    {Kind::Image, "panel/PanelNewNormal"},
    {Kind::Image, "panel/PanelNewSelect"},
    {Kind::Image, "panel/Menu"},
    {Kind::Image, "panel/EmptyView"},
    {Kind::Image, "TemplateDelete"},
    {Kind::Image, "TemplateExport"},
    {Kind::Image, "TemplateEdit"},
    {Kind::Image, "login/Close"},
    {Kind::Image, "login/LoginButton"},
    {Kind::Image, "login/off"},
    {Kind::Image, "login/wechat"},
    {Kind::Image, "login/qq"},
    {Kind::Image, "login/microblog"},
    {Kind::Image, "login/change"},
    {Kind::Image, "setting.png"},
    {Kind::Image, "close.png"},
    {Kind::Image, "pw"},
    {Kind::Image, "pwClick"},
    {Kind::Image, "ModifyParam"},
    {Kind::Image, "Activate"},
    {Kind::Image, "InActivate"},
    {Kind::Image, "Del"},
    // Navigation images and entry icons of the bundled menu.
    {Kind::Image, "nav/Quote"},
    {Kind::Image, "nav/QuoteHover"},
    {Kind::Image, "nav/QuoteSelect"},
    {Kind::Image, "nav/Custom"},
    {Kind::Image, "nav/CustomHover"},
    {Kind::Image, "nav/CustomSelect"},
    {Kind::Image, "nav/Info"},
    {Kind::Image, "nav/InfoHover"},
    {Kind::Image, "nav/InfoSelect"},
    {Kind::Image, "nav/Trade"},
    {Kind::Image, "nav/TradeHover"},
    {Kind::Image, "nav/TradeSelect"},
    {Kind::Image, "nav/Tools"},
    {Kind::Image, "nav/ToolsHover"},
    {Kind::Image, "nav/ToolsSelect"},
    {Kind::Image, "nav/Help"},
    {Kind::Image, "nav/HelpHover"},
    {Kind::Image, "nav/HelpSelect"},
    {Kind::Image, "menu/Account"},
    {Kind::Image, "menu/Chart"},
    {Kind::Image, "menu/Formula"},
    {Kind::Image, "menu/Help"},
    {Kind::Image, "menu/Index"},
    {Kind::Image, "menu/Info"},
    {Kind::Image, "menu/KLine"},
    {Kind::Image, "menu/List"},
    {Kind::Image, "menu/Multi"},
    {Kind::Image, "menu/Notice"},
    {Kind::Image, "menu/PriceTable"},
    {Kind::Image, "menu/Quote"},
    {Kind::Image, "menu/Ticks"},
    {Kind::Image, "menu/Trade"},
    {Kind::Image, "menu/Trend"},
    // Icons.
    {Kind::Icon, "toolButton/ToolBoxIcon"},
    {Kind::Icon, "Search"},
};

// Images shown unscaled (tiles, tool buttons, palette icons): their size is part of the art.
const struct
{
    const char *key;
    // Exact pixels, compared for equality: a picture redrawn one pixel larger fails the test.
    int width;
    int height;
} kSizedImages[] = {
    {"panel/Trend", 30, 30},      {"panel/KLine", 30, 30},          {"panel/ChartTabs", 30, 30},
    {"panel/Quote", 30, 30},      {"panel/OrderBook", 30, 30},      {"panel/Ticks", 30, 30},
    {"panel/PriceTable", 30, 30}, {"panel/Profile", 30, 30},        {"panel/FastOrder", 30, 30},
    {"panel/Positions", 30, 30},  {"panel/Asset", 30, 30},          {"toolButton/Zxg", 16, 16},
    {"toolButton/Trend", 16, 16}, {"toolButton/FastOrder", 16, 16}, {"toolbox/FastOrder", 32, 32},
    {"toolbox/Trend", 32, 32},    {"toolbox/Setting", 32, 32},      {"toolbox/Account", 32, 32},
};

// Gallery pictures are scaled into their tile; a landscape sketch of any size will do.
const char *const kTemplatePictures[] = {"panel/TradeTemplate", "panel/WatchTemplate", "panel/ResearchTemplate"};

// Images the program draws as strips of equal frames side by side.
const struct
{
    const char *key;
    // Frames are taken to be square, so the width of the whole picture has to be its height times
    // this count.
    int frames;
} kStrips[] = {{"setting.png", 3}, {"close.png", 3}};

// Besides feeding Load, this path lets drawImagePicksTheFrame read a picture straight from disk
// and compare it with what the skin draws.
QString shippedSkin()
{
    return TestSupport::programDir() + QStringLiteral("/skin");
}

// A writable copy of the shipped skin; image folders are linked, not copied (copies are slow).
bool copySkin(const QString &from, const QString &to)
{
    // A folder comes out of the iterator before its contents. The copy relies on that, because
    // QFile::copy does not create missing folders.
    QDirIterator it(from, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = QDir(from).relativeFilePath(source);
        const QString target = to + QLatin1Char('/') + relative;
        // For "dark/images" the link is made and the entry is done. For "dark/images/close.png"
        // nothing is left to do, since the file is already reachable through the link, so it falls
        // through to the continue.
        if (relative.contains(QLatin1String("images"))) {
            if (it.fileInfo().isDir() && it.fileName() == QLatin1String("images") && !QFile::link(source, target))
                return false;
            continue;
        }
        // A folder is created and a file is copied; either one failing ends the copy at once.
        // QFile::copy also fails when the target exists, so the destination has to start out
        // empty.
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(source, target))
            return false;
    }
    return true;
}

// Replaces the file's old contents and reports success only when the full byte count was accepted.
// A failed open, a short write and the -1 of a write error all give false.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The fill is needed because a new QImage holds uninitialised pixels. The format matters as well:
// QImage comparison is false for images of different formats, so whatever is compared with a
// canvas must be premultiplied ARGB too.
QImage blankCanvas(int w = 40, int h = 40)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// What GetColor answers for an unknown key, and the colour of the mark an unknown image leaves. A
// skin therefore cannot use pure magenta as a real colour: the key check would report it as
// missing.
const QColor kMagenta(0xff, 0x00, 0xff);

} // namespace

// Stands for the program's own buttons that paint themselves through the skin.
class PaintedButton : public QPushButton
{
    Q_OBJECT
protected:
    // Q_OBJECT gives this class a meta-object name of its own. Qt style sheets go by that name, so
    // a selector like .QPushButton matches the plain button but not this one.
    void paintEvent(QPaintEvent *) override {}
};

// The tests share one CSkin instance and, through it, the application's style sheet and palette.
// Isolation comes from init(), which cleans up before each test function and each data row, so a
// test that needs a skin has to call Load itself. Slots ending in _data supply the rows that the
// slot of the same name reads with QFETCH.
class TestSkin : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the guard is in place before any test calls expect() on
    // it.
    void initTestCase() { TestSupport::WarningGuard::install(); }

    // Qt Test calls this before each test function and again for each data row.
    // unknownKeysFallBackVisibly depends on it, because its first pass has to run with no skin
    // loaded.
    void init() { CSkin::Instance().Cleanup(); }

    // init() only cleans up ahead of a test, so the skin loaded by the last one has to be dropped
    // here.
    void cleanupTestCase() { CSkin::Instance().Cleanup(); }

    void loadShippedFolder()
    {
        CSkin &skin = CSkin::Instance();
        QVERIFY(skin.Load(shippedSkin()));
        QVERIFY(skin.isLoaded());
        // Other tests take at(1) of these lists as the light skin and the compact style. Adding,
        // removing or reordering entries in the shipped index affects them as well as these two
        // counts.
        QCOMPARE(skin.SupportSkinTypes().size(), 2);
        QCOMPARE(skin.SupportSkinStyles().size(), 2);
        // The default skin is the first, dark one.
        QCOMPARE(skin.skinName(), skin.SupportSkinTypes().first());
        QCOMPARE(skin.styleName(), skin.SupportSkinStyles().first());
        // Lightness runs from 0 to 255 and is the mean of the largest and smallest channel. A grey
        // of #202020 gives 32 and passes, while #808080 gives 128 and fails.
        QVERIFY(skin.GetColor("PanelClient").lightness() < 60);
        // The style sheet became the application's, with every colour token resolved.
        const QString sheet = qApp->styleSheet();
        QVERIFY(!sheet.isEmpty());
        QCOMPARE(sheet, skin.styleSheet());
        QVERIFY2(!sheet.contains(QLatin1Char('@')), qPrintable(sheet));
        // A token replaced by the fallback colour leaves no @ behind, so the check above would not
        // notice it. QColor::name() writes magenta in lower case, which is the spelling searched
        // for.
        QVERIFY2(!sheet.contains(QLatin1String("#ff00ff")), "style sheet names a colour the skin lacks");
        // The Windows family the forms and the skin name resolves to an installed CJK family.
        QCOMPARE(QFontInfo(QFont(QStringLiteral("微软雅黑"))).family(), QStringLiteral("Noto Sans CJK SC"));
        // QFontInfo reports the font that was really matched, whereas QFont::family() would only
        // repeat the requested name. The test therefore needs Noto Sans CJK SC to be available on
        // the machine.
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Microsoft YaHei"))).family(), QStringLiteral("Noto Sans CJK SC"));
        QCOMPARE(QFontInfo(skin.GetFont("Title")).family(), QStringLiteral("Noto Sans CJK SC"));
        HOST_VERIFY_NO_WARNINGS();
    }

    void loadRejectsBrokenFolders_data()
    {
        // Each value is a key of the damages map in the test below. A new row needs an entry there
        // too, or at() throws std::out_of_range.
        QTest::addColumn<QString>("damage");
        QTest::newRow("missing folder") << "missing";
        QTest::newRow("missing index") << "noindex";
        QTest::newRow("index not json") << "badjson";
        QTest::newRow("index not an object") << "array";
        QTest::newRow("index without skins") << "noskins";
        QTest::newRow("skin folder leaves the skin folder") << "escape";
        QTest::newRow("skin without colours") << "nocolors";
        QTest::newRow("bad colour value") << "badcolor";
        QTest::newRow("skin without images") << "noimages";
        QTest::newRow("style file missing") << "nostyle";
    }

    // Each row damages a fresh copy of the skin in one way and loads it twice: first with nothing
    // loaded, where the result must stay unloaded, then on top of a good skin, which must survive.
    void loadRejectsBrokenFolders()
    {
        QFETCH(QString, damage);
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        // The copy sits one level below the temporary folder, so the "missing" row can delete it
        // whole while the QTemporaryDir itself stays in place.
        const QString root = temp.filePath(QStringLiteral("skin"));
        QVERIFY(QDir().mkpath(root));
        QVERIFY(copySkin(shippedSkin(), root));
        // Used by the "escape" row alone, which puts "../dark" in place of %1. QByteArray::replace
        // changes its object, hence the copy of the constant made there.
        const QByteArray index = "{\"skins\":[{\"name\":\"a\",\"folder\":\"%1\"}],"
                                 "\"styles\":[{\"name\":\"s\",\"file\":\"styles/standard.json\"}]}";
        // The images folder in the copy is a link, so "noimages" removes the link and leaves the
        // shipped pictures alone; removeRecursively likewise deletes links without following them.
        // "nocolors", "noimages" and "nostyle" hit the light skin and the compact style, neither
        // of which is the default, so Load has to check all skins and styles up front and not just
        // the ones it activates.
        const std::map<QString, std::function<bool()>> damages = {
            {"missing", [&] { return QDir(root).removeRecursively(); }},
            {"noindex", [&] { return QFile::remove(root + "/skin.json"); }},
            {"badjson", [&] { return writeFile(root + "/skin.json", "{\"skins\": [ broken"); }},
            {"array", [&] { return writeFile(root + "/skin.json", "[1, 2]"); }},
            {"noskins", [&] { return writeFile(root + "/skin.json", "{\"skins\":[],\"styles\":[]}"); }},
            {"escape", [&] { return writeFile(root + "/skin.json", QByteArray(index).replace("%1", "../dark")); }},
            {"nocolors", [&] { return QFile::remove(root + "/light/colors.json"); }},
            {"badcolor", [&] { return writeFile(root + "/dark/colors.json", "{\"PanelClient\":\"not a colour\"}"); }},
            {"noimages", [&] { return QFile::remove(root + "/light/images"); }},
            {"nostyle", [&] { return QFile::remove(root + "/styles/compact.json"); }},
        };
        // Stops the row if the damage itself did not succeed. Otherwise an undamaged copy would
        // load and the failure would wrongly point at Load.
        QVERIFY(damages.at(damage)());

        CSkin &skin = CSkin::Instance();
        // Announced before the call because the message is logged during Load. The second failing
        // load further down needs its own announcement.
        TestSupport::WarningGuard::expect(QStringLiteral("cannot load the skin"));
        QVERIFY(!skin.Load(root));
        QVERIFY(!skin.isLoaded());

        // A failed load leaves a loaded skin as it was.
        QVERIFY(skin.Load(shippedSkin()));
        // Moving to the second skin first makes the later checks meaningful: a failed Load that
        // fell back to the default skin would change both the name and the colour compared below.
        QVERIFY(skin.ChangeSkin(skin.SupportSkinTypes().at(1)));
        const QColor before = skin.GetColor("PanelClient");
        TestSupport::WarningGuard::expect(QStringLiteral("cannot load the skin"));
        QVERIFY(!skin.Load(root));
        QVERIFY(skin.isLoaded());
        QCOMPARE(skin.skinName(), skin.SupportSkinTypes().at(1));
        QCOMPARE(skin.GetColor("PanelClient"), before);
        HOST_VERIFY_NO_WARNINGS();
    }

    // Problems are collected in a list and reported once per skin, so a single run names all the
    // missing keys of that skin and not just the first.
    void everyKeyResolvesInEveryShippedSkin()
    {
        CSkin &skin = CSkin::Instance();
        QVERIFY(skin.Load(shippedSkin()));
        for (const QString &name : skin.SupportSkinTypes()) {
            QVERIFY(skin.ChangeSkin(name));
            QStringList missing;
            for (const auto &entry : kKeys) {
                const QString key = QString::fromUtf8(entry.key);
                switch (entry.kind) {
                case Kind::Color:
                    // Two different faults are caught: a key the skin lacks, and a key that is
                    // present but resolves to the fallback colour.
                    if (!skin.hasColor(key) || skin.GetColor(key) == kMagenta)
                        missing << "colour " + key;
                    break;
                case Kind::Font:
                    // GetFont cannot reveal a missing key, since it answers with the application's
                    // font family, so hasFont is the only test here.
                    if (!skin.hasFont(key))
                        missing << "font " + key;
                    break;
                case Kind::Image:
                case Kind::Icon:
                    // hasImage finds the key, and the size and icon checks then show that the
                    // picture really has pixels. The size alone would not do, because an unknown
                    // key reports 16 x 16 and not an empty size.
                    if (!skin.hasImage(key) || skin.GetBitmapSize(key).isEmpty() || skin.GetIcon(key).isNull())
                        missing << "image " + key;
                    break;
                }
            }
            for (const auto &entry : kSizedImages) {
                // hasImage cannot be dropped here. A missing "toolButton/Zxg" would report the 16
                // x 16 of an unknown image, exactly the size the table expects, and would pass
                // unnoticed.
                if (!skin.hasImage(entry.key) || skin.GetBitmapSize(entry.key) != QSize(entry.width, entry.height))
                    missing << QStringLiteral("image %1 at %2 x %3").arg(entry.key).arg(entry.width).arg(entry.height);
            }
            for (const char *key : kTemplatePictures) {
                const QSize size = skin.GetBitmapSize(key);
                // Landscape means strictly wider than high; a square picture is reported too.
                if (!skin.hasImage(key) || size.width() <= size.height())
                    missing << QStringLiteral("picture ") + key;
            }
            QVERIFY2(missing.isEmpty(), qPrintable(name + ": " + missing.join(", ")));
            for (const auto &strip : kStrips) {
                const QSize size = skin.GetBitmapSize(strip.key);
                // With 3 frames, a strip 16 pixels high must be 48 wide. Checked after the missing
                // list, so a strip that is absent is first reported by name.
                QCOMPARE(size.width(), size.height() * strip.frames);
            }
        }
        HOST_VERIFY_NO_WARNINGS();
    }

    // The left column is what a caller might pass and the right one the key it must resolve to.
    // "/BUTTON/CLOSE.PNG" combines the cases: the slash and the suffix go, and the case is folded,
    // which leaves "Button/Close".
    void lookupsIgnoreCaseSlashAndExtension_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("leading slash") << "/Button/Min"
                                       << "Button/Min";
        QTest::newRow("png suffix") << "setting.png"
                                    << "setting";
        QTest::newRow("both, upper case") << "/BUTTON/CLOSE.PNG"
                                          << "Button/Close";
        QTest::newRow("lower case") << "hqconnect"
                                    << "HqConnect";
        QTest::newRow("upper case") << "BUTTON/USERICO"
                                    << "Button/userIco";
        QTest::newRow("backslash") << "panel\\PanelHelp"
                                   << "panel/PanelHelp";
    }

    void lookupsIgnoreCaseSlashAndExtension()
    {
        QFETCH(QString, given);
        QFETCH(QString, canonical);
        CSkin &skin = CSkin::Instance();
        QVERIFY(skin.Load(shippedSkin()));
        // Has to hold before the comparisons mean anything: two unknown keys would both report 16
        // x 16 and draw the same mark, and so compare as equal.
        QVERIFY(skin.hasImage(given));
        QCOMPARE(skin.GetBitmapSize(given), skin.GetBitmapSize(canonical));
        // Equal sizes could still belong to two different pictures, so both keys are drawn at the
        // same spot and the pixels compared.
        QImage a = blankCanvas(), b = blankCanvas();
        QPainter pa(&a), pb(&b);
        skin.drawImage(&pa, QPointF(2, 2), given);
        skin.drawImage(&pb, QPointF(2, 2), canonical);
        // Painting is finished on both canvases before they are compared.
        pa.end();
        pb.end();
        QCOMPARE(a, b);
        // Colours and fonts too: the program asks for both "Stock" and "stock".
        QCOMPARE(skin.GetColor("panelclient"), skin.GetColor("PanelClient"));
        QCOMPARE(skin.GetFont("stock"), skin.GetFont("Stock"));
        QVERIFY(skin.hasFont("STOCK"));
    }

    // Pins the order of the lookup: slash and suffix are stripped first, then the exact spelling
    // is tried, and only then the case is ignored. Folding the case earlier would make the two
    // pictures indistinguishable.
    void exactCaseWinsOverFoldedCase()
    {
        // "Close" (one image for every state) and "close.png" (three frames) differ only in case.
        CSkin &skin = CSkin::Instance();
        QVERIFY(skin.Load(shippedSkin()));
        const QSize single = skin.GetBitmapSize("Close");
        const QSize strip = skin.GetBitmapSize("close.png");
        QCOMPARE(strip.width(), 3 * strip.height());
        QCOMPARE(single.width(), single.height());
        // "/close" loses its slash and matches "close", the strip. On the next line "Close.png"
        // loses its suffix and matches "Close", the single image, although its spelling looks
        // closer to the strip's file name.
        QCOMPARE(skin.GetBitmapSize("/close"), strip);
        QCOMPARE(skin.GetBitmapSize("Close.png"), single);
        // A case found nowhere exactly still resolves to one of them.
        QVERIFY(skin.hasImage("CLOSE"));
    }

    // Lookups never fail outright: each kind of unknown key has a fixed substitute, and it must be
    // the same with and without a loaded skin.
    void unknownKeysFallBackVisibly()
    {
        CSkin &skin = CSkin::Instance();
        // The order matters. The pass without a skin relies on the cleanup in init(), and nothing
        // unloads the skin between the passes, so false has to come first.
        for (bool loaded : {false, true}) {
            if (loaded)
                QVERIFY(skin.Load(shippedSkin()));
            QCOMPARE(skin.GetColor("NoSuchColour"), kMagenta);
            QCOMPARE(CSkinImplement::GetIt()->GetColor("NoSuchColour"), kMagenta);
            CSkinImplement::ReleaseIt(CSkinImplement::GetIt());
            // A handle can be given back in two ways, by passing it to the class or by calling
            // ReleaseIt on the handle itself. changeSkinSignalsOnlyRealChanges shows that the
            // second form lowers handleCount() by one.
            CSkinImplement::GetIt()->ReleaseIt();
            QCOMPARE(skin.GetFont("NoSuchFont").family(), QGuiApplication::font().family());
            // An unknown name has a placeholder size, whereas the empty name, checked further
            // down, means no image and gives 0 x 0.
            QCOMPARE(skin.GetBitmapSize("NoSuchImage"), QSize(16, 16));
            QVERIFY(!skin.GetIcon("NoSuchImage", false).isNull());
            QVERIFY(!skin.hasImage("NoSuchImage"));

            // An unknown image leaves a mark; an empty name draws nothing.
            QImage canvas = blankCanvas();
            QPainter painter(&canvas);
            skin.drawImage(&painter, QRectF(0, 0, 20, 20), "NoSuchImage", 1, 0, false, false);
            skin.drawImage(&painter, QRectF(20, 20, 20, 20), "", 1, 0, false, false);
            skin.drawImage(&painter, QPointF(20, 20), "", 1, 0, false, false);
            painter.end();
            // The 40 x 40 canvas is split in two: the unknown image was drawn from (0, 0) to (20,
            // 20), the empty names from (20, 20) on. So the corner pixel must carry the mark while
            // the lower right quarter still equals a blank canvas.
            QCOMPARE(canvas.pixelColor(0, 0), kMagenta);
            QCOMPARE(canvas.copy(20, 20, 20, 20), blankCanvas(20, 20));
            QCOMPARE(skin.GetBitmapSize(""), QSize(0, 0));

            // Drawing helpers with unknown keys and a null painter never crash.
            skin.fillRect(nullptr, QRectF(0, 0, 4, 4), "PanelClient");
            QImage text = blankCanvas(80, 20);
            QPainter tp(&text);
            skin.drawText(&tp, QRectF(0, 0, 80, 20), Qt::AlignCenter, "NoSuchColour", "NoSuchFont", "行情");
            tp.end();
            // Text in an unknown font must still have a real width, as the fallback applies to
            // measuring and not just to drawing.
            QVERIFY(skin.textSize(&text, "NoSuchFont", "行情").width() > 0);
        }
        HOST_VERIFY_NO_WARNINGS();
    }

    // An index outside the strip is moved to the nearest end. With 3 frames the valid range is 0
    // to 2, so 7 becomes 2 and -1 becomes 0.
    void drawImagePicksTheFrame_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expectedFrame");
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("middle") << 1 << 1;
        QTest::newRow("last") << 2 << 2;
        QTest::newRow("past the end clamps") << 7 << 2;
        QTest::newRow("negative clamps") << -1 << 0;
    }

    void drawImagePicksTheFrame()
    {
        QFETCH(int, index);
        QFETCH(int, expectedFrame);
        CSkin &skin = CSkin::Instance();
        QVERIFY(skin.Load(shippedSkin()));
        // The file is read from the dark folder because Load activates the first skin, which is
        // the dark one.
        const QString file = shippedSkin() + "/dark/images/close.png";
        // Converted to the format of blankCanvas, as the image comparisons below would otherwise
        // fail on the format even with equal pixels.
        const QImage strip = QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY(!strip.isNull());
        // Width of one frame. For a strip 48 pixels wide this is 16, and frame 2 is then the part
        // starting at x = 32.
        const int w = strip.width() / 3;

        QImage canvas = blankCanvas(w, strip.height());
        QPainter painter(&canvas);
        // The lower-case key is essential: "close" is the three-frame strip, while "Close" would
        // select the single image.
        skin.drawImage(&painter, QPointF(0, 0), "close", 3, index);
        painter.end();
        QCOMPARE(canvas, strip.copy(expectedFrame * w, 0, w, strip.height()));

        // The rectangle form scales one frame into the rectangle, not the strip.
        QImage scaled = blankCanvas(w * 2, strip.height() * 2);
        QPainter sp(&scaled);
        skin.drawImage(&sp, QRectF(0, 0, w * 2, strip.height() * 2), "close", 3, index, false, false);
        sp.end();
        // At double size each source pixel becomes a 2 x 2 block, and scaled() with its default
        // fast transformation picks one pixel out of each, which gives the frame back unchanged.
        // This holds only as long as drawImage does not smooth with these arguments.
        QCOMPARE(scaled.scaled(w, strip.height()), strip.copy(expectedFrame * w, 0, w, strip.height()));
    }

    // ChangeSkin's result tells whether the named skin is now active, not whether anything
    // changed. The signal carries the second piece of information, so both are checked for an
    // unknown name, an empty name, the current skin and a different one.
    void changeSkinSignalsOnlyRealChanges()
    {
        CSkin &skin = CSkin::Instance();
        QVERIFY(skin.Load(shippedSkin()));
        CSkinImplement *handle = CSkinImplement::GetIt();
        // Read after GetIt(), so the count already includes this test's own handle and must be one
        // lower once that handle is released at the end.
        const int handles = handle->handleCount();
        QSignalSpy spy(handle, &CSkinImplement::skinChanged);
        const QString dark = skin.SupportSkinTypes().at(0);
        const QString light = skin.SupportSkinTypes().at(1);
        // Kept from before the switch, to prove later that the lookup changed and that the rebuilt
        // style sheet no longer mentions the old colour.
        const QColor darkClient = skin.GetColor("PanelClient");

        QVERIFY(!skin.ChangeSkin(QStringLiteral("no such skin")));
        QVERIFY(!skin.ChangeSkin(QString()));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(skin.skinName(), dark);

        // Naming the current skin changes nothing (every new main window does this).
        QVERIFY(skin.ChangeSkin(dark));
        QCOMPARE(spy.count(), 0);

        QVERIFY(skin.ChangeSkin(light));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(skin.skinName(), light);
        QVERIFY(skin.GetColor("PanelClient") != darkClient);
        // A handle taken before the switch must follow it; holders do not need to fetch a new one.
        QCOMPARE(handle->GetColor("PanelClient"), skin.GetColor("PanelClient"));
        QCOMPARE(qApp->styleSheet(), skin.styleSheet());
        // name() gives the #rrggbb text used in style sheets. The check also requires that the
        // light skin's sheet does not use this very colour for something else.
        QVERIFY(!skin.styleSheet().contains(darkClient.name()));

        handle->ReleaseIt();
        QCOMPARE(handle->handleCount(), handles - 1);
    }

    // Follows the same rules as switching skins: an unknown style is refused, naming the current
    // one succeeds silently, and a real change sends one skinChanged.
    void changeStyleScalesFonts()
    {
        CSkin &skin = CSkin::Instance();
        QVERIFY(skin.Load(shippedSkin()));
        QSignalSpy spy(CSkinImplement::GetIt(), &CSkinImplement::skinChanged);
        // The spy stays attached to the object after this release and still counts the signal of
        // the switch to the compact style, so giving back a handle here does not end the object's
        // life.
        CSkinImplement::ReleaseIt(CSkinImplement::GetIt());
        // pixelSize() is -1 for a font whose size was set in points, so the comparison at the end
        // works only for fonts sized in pixels.
        const int standard = skin.GetFont("Title").pixelSize();
        const QString compact = skin.SupportSkinStyles().at(1);

        QVERIFY(!skin.ChangeStyle(QStringLiteral("no such style")));
        QCOMPARE(spy.count(), 0);
        QVERIFY(skin.ChangeStyle(skin.styleName()));
        QCOMPARE(spy.count(), 0);
        QVERIFY(skin.ChangeStyle(compact));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(skin.styleName(), compact);
        QVERIFY(skin.GetFont("Title").pixelSize() < standard);
    }

    void styleSheetLeavesSkinPaintedButtonsAlone()
    {
        // Caption and image buttons are QPushButton subclasses with fixed sizes; a padding or
        // minimum width meant for the dialogs' text buttons would stretch them.
        CSkin &skin = CSkin::Instance();
        QVERIFY(skin.Load(shippedSkin()));
        for (const QString &name : skin.SupportSkinTypes()) {
            QVERIFY(skin.ChangeSkin(name));
            QDialog box;
            // Style sheet rules can address a widget by object name, so the dialog carries the
            // name of the message box to receive the same rules.
            box.setObjectName(QStringLiteral("CMessageBox"));
            auto *layout = new QHBoxLayout(&box);
            // Created without a parent on purpose: adding the buttons to the dialog's layout makes
            // the dialog their parent, and it deletes them when it goes out of scope at the end of
            // each pass.
            auto *painted = new PaintedButton;
            painted->setFixedSize(16, 16);
            auto *plain = new QPushButton(QStringLiteral("确定"));
            layout->addWidget(painted);
            layout->addWidget(plain);
            // The dialog is never shown, and Qt applies style sheet rules when a widget is
            // polished, normally on first show. Without these calls the plain button would not
            // have its minimum width yet and the painted one would pass untested.
            box.ensurePolished();
            painted->ensurePolished();
            plain->ensurePolished();
            box.adjustSize();
            // A min-width from a style sheet overrides even setFixedSize, so a rule that reached
            // this button would show up as a changed size.
            QCOMPARE(painted->size(), QSize(16, 16));
            QVERIFY(plain->minimumWidth() >= 70);
            // The form disables the message text; it must still read as text, not as a hint.
            auto *msg = new QLabel(QStringLiteral("提示"), &box);
            // Again the object name is what a rule can match. The label is added after the sizes
            // were checked and stays outside the layout, so it does not influence them.
            msg->setObjectName(QStringLiteral("msg"));
            msg->setEnabled(false);
            msg->ensurePolished();
            // Reads the Disabled colour group, since the label is disabled and Qt would otherwise
            // show it in the palette's greyed text colour.
            QCOMPARE(msg->palette().color(QPalette::Disabled, QPalette::WindowText), skin.GetColor("PanelTitle"));
        }
    }

    void paletteFollowsTheSkinAndIsRestored()
    {
        // Plain dialogs take window and text colours from the palette, not from a style sheet
        // background (which would paint under widgets that paint themselves).
        const QPalette before = QApplication::palette();
        CSkin &skin = CSkin::Instance();
        QVERIFY(skin.Load(shippedSkin()));
        for (const QString &name : skin.SupportSkinTypes()) {
            QVERIFY(skin.ChangeSkin(name));
            // Fetched anew on each pass, because a QPalette is a value and an earlier copy would
            // not follow the switch.
            const QPalette palette = QApplication::palette();
            QCOMPARE(palette.color(QPalette::Window), skin.GetColor("PopupClient"));
            QCOMPARE(palette.color(QPalette::WindowText), skin.GetColor("PanelText"));
            QCOMPARE(palette.color(QPalette::Base), skin.GetColor("PanelClient"));
            QCOMPARE(palette.color(QPalette::Highlight), skin.GetColor("MultiTreeViewSelectBackground"));
        }
        // Matches only a bare QDialog rule at the start of the sheet or right after a closing
        // brace. "} QDialog {" is rejected, while "QDialog#CMessageBox {" is allowed because the
        // selector goes on after the class name.
        QVERIFY(!skin.styleSheet().contains(QRegularExpression(QStringLiteral("(^|\\})\\s*QDialog\\s*\\{"))));
        // Called explicitly, and not left to the next init(), because the restored palette is what
        // the last two checks look at.
        skin.Cleanup();
        QCOMPARE(QApplication::palette().color(QPalette::Window), before.color(QPalette::Window));
        QCOMPARE(QApplication::palette().color(QPalette::Text), before.color(QPalette::Text));
    }

    void setStyleSheetHonoursTheOptOut()
    {
        CSkin &skin = CSkin::Instance();
        QVERIFY(skin.Load(shippedSkin()));
        QWidget window;
        QWidget *child = new QWidget(&window);
        child->setProperty("hasBackground", true);
        skin.setStyleSheet(nullptr);
        skin.setStyleSheet(child); // re-polish only; must not touch the widget's own sheet
        QVERIFY(child->styleSheet().isEmpty());
        // The property goes on the window while the call below passes the child, so the opt-out is
        // tried from an ancestor and not on the widget itself.
        window.setProperty("__disable_style_sheet__", true);
        skin.setStyleSheet(child);
        QVERIFY(child->styleSheet().isEmpty());

        skin.Cleanup();
        QVERIFY(qApp->styleSheet().isEmpty());
        QVERIFY(skin.SupportSkinTypes().isEmpty());
        // After Cleanup the list of skins is empty, so no name can match and the change must be
        // refused without logging a warning.
        QVERIFY(!skin.ChangeSkin(QStringLiteral("黑色")));
        HOST_VERIFY_NO_WARNINGS();
    }
};

// The classes with Q_OBJECT are defined in this .cpp file, so the moc output has to be included at
// its end; without it the meta-object code is missing and linking fails.
HOST_TEST_MAIN(TestSkin)
#include "tst_skin.moc"
