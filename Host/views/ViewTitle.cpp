/*
 * Builds a view's title from its engine, with the view type choosing the source: the group of the
 * stored command or of a panel, the current stock, the main panel's type, or fixed text. Where a
 * needed panel or group name is missing, the plain view name is used. Nothing is remembered
 * between calls, so the title has to be asked for again after the command, stock or main panel
 * changes.
 */
#include "views/ViewTitle.h"

#include "core/HostContext.h"
#include "core/JsonConvert.h"
#include "views/LayoutImplement.h"

#include <Quillon/Quillon.h>

using Quillon::CQuillonWidget;

namespace {

// The text may fill its array with no terminating zero; qstrnlen stops at the first zero or at
// size, so reading never passes the end.
QString fixedText(const char *text, int size)
{
    return QString::fromUtf8(text, int(qstrnlen(text, uint(size))));
}

QString stockGroupName(int group)
{
    // An unknown group gives an empty string, which callers test for to choose another name.
    return CHostContext::instance().systemConfig().getGPType().value(group);
}

} // namespace

QString ViewTitle::of(const CLayoutImplement &engine)
{
    const QString hyphenated = QStringLiteral("%1-%2");
    switch (engine.viewType()) {
    case 1: {
        if (!engine.findPanel(1, 0))
            return engine.viewName();
        const int group = engine.viewCommand().param1;
        QString text = stockGroupName(group);
        // A group the configuration does not name may be a user's own block, so those are searched
        // next and the first with that number gives the title.
        if (text.isEmpty()) {
            QVector<Quillon::UserBlock> blocks;
            Quillon::GetBlock(blocks);
            for (const Quillon::UserBlock &block : qAsConst(blocks)) {
                if (block.block == group) {
                    text = CLayoutImplement::tr("自定义板块-%1").arg(fixedText(block.name, int(sizeof block.name)));
                    break;
                }
            }
        }
        return text.isEmpty() ? engine.viewName() : text;
    }
    case 2: {
        // The panel is found by its style, and its type then picks the wording.
        const CQuillonWidget *main = engine.findPanel(0, Quillon::PanelStyleMain);
        if (!main)
            return engine.viewName();
        const QString label = CLayoutImplement::stockLabel(engine.currentStock());
        switch (main->panelType()) {
        case 2: return CLayoutImplement::tr("个股分析-%1").arg(label);
        case 3: return CLayoutImplement::tr("盘口-%1").arg(label);
        case 4: return CLayoutImplement::tr("全速千档盘口-%1").arg(label);
        case 5: return CLayoutImplement::tr("分笔明细-%1").arg(label);
        case 6: return CLayoutImplement::tr("逐笔明细-%1").arg(label);
        case 7: return CLayoutImplement::tr("分时走势-%1").arg(label);
        case 8: return CLayoutImplement::tr("技术分析-%1").arg(label);
        case 9: return CLayoutImplement::tr("分价表-%1").arg(label);
        case 10: return CLayoutImplement::tr("分时明细-%1").arg(label);
        case 24: return CLayoutImplement::tr("个股资料-%1").arg(label);
        default: return CLayoutImplement::tr("个股版面-%1").arg(label);
        }
    }
    case 5:
    // Passing both texts in one arg call fills the markers together, so a "%1" inside the view
    // name is not replaced by the stock.
    case 29: return hyphenated.arg(engine.viewName(), CLayoutImplement::stockLabel(engine.currentStock()));
    case 8: {
        const CQuillonWidget *panel = engine.findPanel(26, 0);
        if (!panel)
            return engine.viewName();
        // The group is read from the panel here, not from the stored command as in type 1.
        const QString name = stockGroupName(jsonToInt(panel->panelAttribute(Quillon::PanelAttrGroup)));
        return name.isEmpty() ? engine.viewName() : hyphenated.arg(engine.viewName(), name);
    }
    case 32: {
        const CQuillonWidget *panel = engine.findPanel(27, 0);
        if (!panel)
            return engine.viewName();
        // The date is one number, year first: 20240315 gives 2024 from the division, 315 / 100 = 3
        // for the month and 15 for the day, padded to 03 and 15.
        const qint64 d = doubleToInt64(panel->panelAttribute(Quillon::PanelAttrHistoryDate).toDouble());
        const QChar zero(QLatin1Char('0'));
        const QString date = CLayoutImplement::tr("%1年%2月%3日")
                                 .arg(d / 10000, 4, 10, zero)
                                 .arg((d % 10000) / 100, 2, 10, zero)
                                 .arg(d % 100, 2, 10, zero);
        return CLayoutImplement::tr("%1-%2 PageUp/Down:前后日")
            .arg(CLayoutImplement::stockLabel(engine.currentStock()), date);
    }
    case 44:
    case 45: {
        QString name = stockGroupName(engine.viewCommand().param1);
        // Group 6 gets its own wording in type 44; type 45 keeps the configured name for the same
        // group.
        if (engine.viewType() == 44 && engine.viewCommand().param1 == 6)
            name = CLayoutImplement::tr("主力期货合约");
        return name.isEmpty() ? engine.viewName() : name;
    }
    case 46: return CLayoutImplement::tr("沪深A股");
    case 901: return CLayoutImplement::tr("数据管理器");
    case 905: return CLayoutImplement::tr("条件选股");
    case 909: return CLayoutImplement::tr("综合选股");
    case 916: return CLayoutImplement::tr("画线选股");
    case 933: return CLayoutImplement::tr("数据下载");
    case 935: return CLayoutImplement::tr("阶段统计");
    case 937: return CLayoutImplement::tr("模拟行情");
    case 938: return CLayoutImplement::tr("量化交易日志");
    case 939: return CLayoutImplement::tr("股票预警");
    case 940: return CLayoutImplement::tr("主力监控精灵");
    case 941: return CLayoutImplement::tr("自定义板块管理器");
    case 942: {
        if (Quillon::GetYjState() == 0)
            return CLayoutImplement::tr("条件预警[已关闭]");
        int stocks = 0;
        int conditions = 0;
        Quillon::GetYjData(stocks, conditions);
        // The translated text is a format of its own; only its two %d are filled, so a
        // translation can never reach a printf conversion.
        QString text = CLayoutImplement::tr("条件预警[运行中]总品种数:%d 条数%d >>");
        // The order matters: the first %d takes the stock count, the second the condition count.
        const int values[2] = {stocks, conditions};
        int from = 0;
        for (int value : values) {
            const int at = text.indexOf(QLatin1String("%d"), from);
            // A translation with fewer markers simply shows fewer numbers.
            if (at < 0)
                break;
            const QString number = QString::number(value);
            text.replace(at, 2, number);
            // The search resumes behind the inserted number, so the second value goes to the next
            // marker.
            from = at + number.size();
        }
        return text;
    }
    case 943: return CLayoutImplement::tr("最近浏览品种");
    case 945: return CLayoutImplement::tr("新增到价提醒");
    // A type with no case above shows its plain view name.
    default: return engine.viewName();
    }
}
