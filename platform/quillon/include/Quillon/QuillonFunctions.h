#pragma once
// Free functions of the framework: stocks, the watch list, the keyboard
// wizard's matches, web addresses and a few dialogs.

#include <Quillon/QuillonGlobal.h>
#include <Quillon/QuillonTypes.h>

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QVector>

class QKeyEvent;
class QStandardItemModel;
class QWidget;
struct QMetaObject;

namespace Quillon {

// Fills out for a security the framework knows; leaves out untouched otherwise.
QUILLON_EXPORT bool GetStock(short market, const char *code, tagCodeWithName &out);

// The stock the user looks at, and the list being browsed.
QUILLON_EXPORT void VisitStock(const tagCodeWithName &stock);
QUILLON_EXPORT tagCodeWithName CurrentVisitStock();
QUILLON_EXPORT QVector<tagCodeWithName> CurrentDomainRange();
QUILLON_EXPORT void SetCurrentDomainRange(const QVector<tagCodeWithName> &stocks);
// The securities of the same market, in table order (empty for an unknown stock).
QUILLON_EXPORT QVector<tagCodeWithName> FilterStockCode(const tagCodeWithName &stock);
// "SZ", "SH", "HK" for markets 0, 1, 2; empty otherwise.
QUILLON_EXPORT QString GetSetCodeStr(int market);

QUILLON_EXPORT int GetHQServerDate(); // yyyymmdd
QUILLON_EXPORT QDateTime GetHQServerTime();

// Watch list.
QUILLON_EXPORT bool IsInZXG(qint64 key);
QUILLON_EXPORT bool AddZxg(const tagCodeWithName &stock, int group);
QUILLON_EXPORT bool DeleteZxg(qint64 key);

// The configured address with its placeholders ({code}, {setcode}, {name},
// {user}) filled in; relative addresses stay relative.
QUILLON_EXPORT void ParseWebUrl(const WebFuncInfo &info, QUrl &url);

// Dialog classes a layout description may name; each has an invokable
// constructor (QByteArray screen group, QByteArray message group, QWidget* main window).
QUILLON_EXPORT QVector<const QMetaObject *> LayoutDialogClassList();
QUILLON_EXPORT int PopupFormularDialog(QWidget *parent = nullptr);

// Keyboard wizard. Fills model with one row per match: stocks by code prefix,
// name or pinyin initials (content_type 3) and menu commands (content_type 1),
// the KeyGuyContent object under Qt::UserRole + 1 of column 0. Mode 1 offers
// stocks only.
QUILLON_EXPORT void BuildCompleteModelEx(const QString &text, QStandardItemModel *model, int mode);
// A printable letter or digit without Ctrl, Alt or Meta opens the wizard.
QUILLON_EXPORT bool IsCharFastKey(QKeyEvent *event);

// User blocks and condition alerts.
QUILLON_EXPORT void GetBlock(QVector<UserBlock> &blocks);
QUILLON_EXPORT int GetYjState();
QUILLON_EXPORT void SetYjState(int state);
QUILLON_EXPORT void GetYjData(int &stocks, int &conditions);
QUILLON_EXPORT bool IsHasFomulaYj();

} // namespace Quillon
