// Arbitrary bytes through the JSON conversions: the input is parsed as JSON
// and handed to every reader; what the readers produce goes back through the
// writers. The stock lookup reads the sample code table.
//
// No application object is needed: nothing here touches widgets or events.

#include "QtJsonLeak.h"

#include "core/JsonConvert.h"
#include "core/XmlProperty.h"

#include <QByteArray>
#include <QDir>
#include <QJsonDocument>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void convertValue(const QJsonValue &json)
{
    // Not a round trip: 64-bit values beyond 2^51 do not come back exactly.
    const QVariant variant = jsonValueToVariant(json);
    jsonValueToVariant(variantToJsonValue(variant));
}

void convertObject(const QJsonObject &object)
{
    Quillon::tagCodeWithName stock;
    jsonToStock(object, stock);
    stockToJson(stock);
    Quillon::ViewCommand command;
    jsonToViewCommand(object, command);
    Quillon::ViewCommand back;
    if (!(jsonToViewCommand(viewCommandToJson(command), back) == command))
        __builtin_trap();
    jsonToMenuRights(object);
    int identifier = 0;
    QJsonValue value;
    jsonPropertyToAttribute(object, identifier, value);
}

void convertArray(const QJsonArray &array)
{
    const QVector<Quillon::tagCodeWithName> stocks = jsonToStockList(array);
    if (stockListToJson(stocks).size() != array.size())
        __builtin_trap();
    const PanelAttributes attributes = jsonToPanelAttributes(array);
    jsonToPanelAttributes(panelAttributesToJson(attributes));
    jsonToNameTree(array);
    for (const QJsonValue &element : array) {
        if (element.isObject())
            convertObject(element.toObject());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("KORVEX_SYSTEM_CONFIG_DIR", QByteArray(HOST_SOURCE_DIR "/sample/program/quillon/system"));
    qputenv("KORVEX_USER_CONFIG_DIR", QDir::tempPath().toUtf8() + "/fuzz_jsonconvert_user");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    if (size >= sizeof(double)) {
        double x;
        std::memcpy(&x, data, sizeof x);
        doubleToInt64(x);
    }
    const QString text = QString::fromUtf8(bytes);
    sizePolicyFromString(text);
    parseMargins(text);

    const QJsonDocument doc = QtJsonLeak::run(bytes, [&] { return QJsonDocument::fromJson(bytes); });
    if (doc.isObject()) {
        convertValue(doc.object());
        convertObject(doc.object());
    } else if (doc.isArray()) {
        convertValue(doc.array());
        convertArray(doc.array());
    }
    return 0;
}
