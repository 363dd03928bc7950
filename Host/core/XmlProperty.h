#pragma once
// Panel attribute descriptions of layout files, in their XML ("attr"
// elements) and JSON ("attribute" array elements) forms, and the size-policy
// and margins texts of layout descriptions.
//
// The identifier's range decides what is read: 3001-3027 a boolean,
// 4001-4039 an integer, 5001-5007 a string, 6001 a stock, 6003 and 6004
// stock lists, 6005 a content object; every other identifier reads nothing
// and succeeds with the caller's value left as it was.

#include <QJsonObject>
#include <QJsonValue>
#include <QMargins>
#include <QSizePolicy>
#include <QString>

class TiXmlElement;

// Both return false when "key" or an item the identifier requires is missing.
// identifier is written once "key" is read; value only on success.
bool xmlPropertyToJson(const TiXmlElement *element, int &identifier, QJsonValue &value);
bool jsonPropertyToAttribute(const QJsonObject &description, int &identifier, QJsonValue &value);

// A policy name at the start of the text, in any case ("Expanding,Fixed"
// reads Expanding); anything unknown or empty is Fixed.
QSizePolicy::Policy sizePolicyFromString(const QString &text);

// "a" on every side, "a,b" as left/right a and top/bottom b, "a,b,c,d" as
// left, top, right, bottom; any other form gives 0 on every side.
QMargins parseMargins(const QString &text);
