// The shipped skins stay readable: every text colour key the stand-ins paint with keeps a
// contrast of at least 4.5:1 against each background key it is painted on, in every skin;
// and the compact style really is compact.

#include "support/Contrast.h"
#include "support/TestSupport.h"

#include <Skin.h>

using QuillonSkin::CSkin;
using TestSupport::contrast;

namespace {

// Text colour key, and the background keys it is painted on.
const struct
{
    const char *text;
    QStringList backs;
} kTextOnBack[] = {
    // Framework panels: quote list rows (plain, alternate, selected), header strips.
    {"PanelText", {"PanelClient", "QuoteAltBack", "QuoteSelectBack", "PanelCaption"}},
    {"PanelDimText", {"PanelClient", "QuoteAltBack", "QuoteSelectBack", "PanelCaption"}},
    {"StockName", {"PanelClient", "QuoteAltBack", "QuoteSelectBack", "PanelCaption"}},
    {"StockVolume", {"PanelClient", "QuoteAltBack", "QuoteSelectBack", "PanelCaption"}},
    {"UP", {"PanelClient", "QuoteAltBack", "QuoteSelectBack", "PanelCaption"}},
    {"DOWN", {"PanelClient", "QuoteAltBack", "QuoteSelectBack", "PanelCaption"}},
    {"FLAT", {"PanelClient", "QuoteAltBack", "QuoteSelectBack", "PanelCaption"}},
    // A panel caption's link-group character.
    {"PanelText", {"PanelGroupBack"}},
    // Switch items: left strip and navigation bars / page tabs; the tab bar.
    {"LeftToolButtonText", {"LeftToolButtonBgColor", "LeftToolButtonBgHover"}},
    {"LeftToolButtonSelText", {"LeftToolButtonBgSelColor"}},
    {"LeftToolButtonBadgeText", {"LeftToolButtonBadge"}},
    {"QTabBarText", {"QTabBarBack"}},
    {"QTabBarHoverText", {"QTabBarBack", "QTabBarHoverBack"}},
    {"QTabBarSelectText", {"QTabBarBack", "QTabBarSelectBack"}},
    // Keyboard wizard list.
    {"MultiTreeViewForeground", {"PopupClient", "PanelClient", "PanelItemBg"}},
    {"MultiTreeViewSelectForeground", {"MultiTreeViewSelectBackground"}},
    // The skin's style sheet and palette: captions, menus, dialogs, inputs, buttons, tables.
    {"PanelTitle",
     {"PopupCaption", "FrameCaption", "MainFrameCaption", "PopupClient", "PanelClient", "ToolButtonBG",
      "MenuWidgetBGStart"}},
    {"PanelText", {"PopupClient", "MainFrameCaption", "TemplateBG", "PopupCaption"}},
    {"MenuWidgetTextNomal", {"MenuWidgetClient"}},
    {"ToolButtonFG", {"ToolButtonBG"}},
    {"DefaultButtonText", {"DefaultButtonBack", "DefaultButtonHover"}},
    {"LoginText", {"LoginBack"}},
    {"LoginLink", {"LoginBack"}},
    {"LoginBack", {"LoginLink"}}, // selected text in the login fields
    // Trade window and panels.
    {"TradeText",
     {"TradeBack", "TradeInputBack", "TradeButtonBack", "TradeButtonHover", "TradeTableBack", "TradeTableAltBack",
      "TradeCardBack"}},
    {"TradeSelectText", {"TradeSelectBack"}},
    {"TradeCaptionText", {"TradeBack", "TradeCardBack"}},
    {"TradeValueText", {"TradeBack", "TradeCardBack"}},
    {"TradeStatusText", {"TradeBack"}},
    {"TradeErrorText", {"TradeBack"}},
    {"TradeHeaderText", {"TradeHeaderBack"}},
    {"TradeSideText", {"TradeBuyBack", "TradeSellBack"}},
    {"UP", {"TradeTableBack", "TradeTableAltBack", "TradeSelectBack", "TradeCardBack"}},
    {"DOWN", {"TradeTableBack", "TradeTableAltBack", "TradeSelectBack", "TradeCardBack"}},
};

// Colour keys the stand-ins paint lines, marks and fills with (no text on them).
const char *const kPaintedKeys[] = {
    "ChartGrid",         "ChartGridStrong", "ChartPriceLine",  "ChartAverageLine", "ChartMA5",
    "ChartMA10",         "ChartMA20",       "ChartMA60",       "Accent",           "PanelFocus",
    "QTabBarBorder",     "ImageDanger",     "PopupBorder",     "TradeInputBorder", "TradeFocusBorder",
    "TradeButtonBorder", "TradeBuyBorder",  "TradeSellBorder", "TradeGrid",        "TradeCardBorder",
    "TradeDisabledText", "LoginLine",
};

} // namespace

class TestSkinContrast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(CSkin::Instance().Load(TestSupport::programDir() + QStringLiteral("/skin")));
        QCOMPARE(CSkin::Instance().SupportSkinTypes().size(), 2);
    }

    void cleanupTestCase() { CSkin::Instance().Cleanup(); }

    void contrastOfPaintedText_data()
    {
        QTest::addColumn<QString>("skin");
        for (const QString &skin : CSkin::Instance().SupportSkinTypes())
            QTest::newRow(qPrintable(skin)) << skin;
    }
    void contrastOfPaintedText()
    {
        QFETCH(QString, skin);
        CSkin &s = CSkin::Instance();
        QVERIFY(s.ChangeSkin(skin));
        QStringList failures;
        for (const auto &pair : kTextOnBack) {
            const QString text = QLatin1String(pair.text);
            if (!s.hasColor(text)) {
                failures << text + QStringLiteral(" missing");
                continue;
            }
            for (const QString &back : pair.backs) {
                if (!s.hasColor(back)) {
                    failures << back + QStringLiteral(" missing");
                    continue;
                }
                const double ratio = contrast(s.GetColor(text), s.GetColor(back));
                if (ratio < 4.5)
                    failures << QStringLiteral("%1 on %2: %3").arg(text, back).arg(ratio, 0, 'f', 2);
            }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
    }

    // A key missing from a skin would fall back to the dark look there.
    void everyPaintedKeyIsInEverySkin()
    {
        CSkin &s = CSkin::Instance();
        QStringList missing;
        for (const QString &skin : s.SupportSkinTypes()) {
            QVERIFY(s.ChangeSkin(skin));
            for (const char *key : kPaintedKeys) {
                if (!s.hasColor(QLatin1String(key)))
                    missing << skin + QLatin1Char(':') + QLatin1String(key);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    // The compact style packs rows closer and shrinks every font.
    void compactStyleIsCompact()
    {
        CSkin &s = CSkin::Instance();
        const QStringList styles = s.SupportSkinStyles();
        QCOMPARE(styles, QStringList({QStringLiteral("标准"), QStringLiteral("紧凑")}));
        QVERIFY(s.ChangeStyle(styles.at(0)));
        QCOMPARE(s.rowScale(), 1.0);
        const int stock = s.GetFont(QStringLiteral("Stock")).pixelSize();
        const int text = s.GetFont(QStringLiteral("Default")).pixelSize();
        QVERIFY(s.ChangeStyle(styles.at(1)));
        QVERIFY(qRound(24 * s.rowScale()) <= 24 - 4);
        QVERIFY(s.GetFont(QStringLiteral("Stock")).pixelSize() < stock);
        QVERIFY(s.GetFont(QStringLiteral("Default")).pixelSize() < text);
        QVERIFY(s.ChangeStyle(styles.at(0)));
    }
};

HOST_TEST_MAIN(TestSkinContrast)
#include "tst_skincontrast.moc"
