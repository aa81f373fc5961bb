/*
 * Turns text into a barcode through zint and either reports the symbol's figures or paints its
 * bars and readable line with a QPainter. encodeBarcode and paintBarcode both go through encode,
 * which runs checkData, sets up the zint symbol, takes the bytes from barcodePayload and refuses
 * what zint rejects. Neither of them can therefore meet a symbol without a vector. Refused data
 * leaves as an Error naming the symbology, the data and the reason. Calls share no state: each one
 * creates its own symbol and frees it when the Symbol goes out of scope.
 */
#include "framework/report/barcode_render.h"

#include "framework/core/errors.h"

#include <QFont>
#include <QPainter>

#include <zint.h>

#include <algorithm>
#include <memory>

namespace tarvo::report {

namespace {

// ZBarcode_Delete also frees the vector with its rectangles and strings, so pointers into them are
// valid only while the Symbol lives.
struct SymbolDeleter {
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

// QChar::isDigit accepts digits of other scripts too, such as Arabic-Indic ones, hence the limit
// below 128. An empty string gives false, where all_of alone would give true.
bool allDigits(const QString &data)
{
    return !data.isEmpty() && std::all_of(data.cbegin(), data.cend(),
                                          [](QChar c) { return c.isDigit() && c.unicode() < 128; });
}

// Builds the error and leaves the throwing to the caller. The three texts go into a single arg()
// call so that a "%1" inside the data stays as typed instead of being replaced by a later
// argument.
Error invalid(BarcodeType type, const QString &data, const QString &why)
{
    return Error(QStringLiteral("Código de barras %1 inválido (\"%2\"): %3.")
                     .arg(barcodeTypeName(type), data, why));
}

// Our own checks first, so that the user reads a Portuguese reason rather than zint's.
void checkData(BarcodeType type, const QString &data, const BarcodeOptions &options)
{
    if (data.isEmpty())
        throw invalid(type, data, QStringLiteral("o conteúdo está vazio"));
    // Set C carries two digits per symbol character: an odd count would need another set.
    if (type == BarcodeType::Code128 && options.code128SetC &&
        (!allDigits(data) || data.size() % 2 != 0))
        throw invalid(type, data,
                      QStringLiteral("o conjunto C aceita apenas um número par de dígitos"));
    if (type == BarcodeType::Qr && (options.qrErrorCorrection < 0 || options.qrErrorCorrection > 4))
        throw invalid(type, data, QStringLiteral("nível de correção de erros desconhecido"));
    switch (type) {
    case BarcodeType::Ean13:
        // With 12 digits zint works out the check digit itself: 123456789012 becomes
        // 1234567890128.
        if (!allDigits(data) || (data.size() != 12 && data.size() != 13))
            throw invalid(type, data, QStringLiteral("informe 12 ou 13 dígitos numéricos"));
        break;
    case BarcodeType::Interleaved2of5:
        // An odd count passes: the symbology codes digits in pairs and zint puts a zero in front,
        // so 123 is encoded as 0123.
        if (!allDigits(data))
            throw invalid(type, data, QStringLiteral("aceita apenas dígitos numéricos"));
        break;
    case BarcodeType::Code128:
        // Readers decode non-ASCII (sent as Latin-1 with FNC4) unreliably.
        for (QChar c : data) {
            // The range also shuts out control characters, such as tab and line feed, and DEL
            // (127).
            if (c.unicode() < 32 || c.unicode() > 126)
                throw invalid(type, data,
                              QStringLiteral("aceita apenas caracteres ASCII, sem acentos"));
        }
        break;
    case BarcodeType::Gs1_128:
        // Only the first character is looked at here; the identifiers and their contents are left
        // to zint, which parses the brackets in GS1_MODE.
        if (!data.startsWith(QLatin1Char('[')))
            throw invalid(
                type, data,
                QStringLiteral("os dados devem começar por um identificador de aplicação entre "
                               "colchetes, como [01]"));
        break;
    case BarcodeType::Qr:
        break;
    }
}

// Returns a symbol whose vector is filled, or throws; a null Symbol never reaches the caller.
Symbol encode(BarcodeType type, const QString &data, const BarcodeOptions &options,
              bool withText = true)
{
    checkData(type, data, options);
    Symbol symbol(ZBarcode_Create());
    if (!symbol)
        throw Error(QStringLiteral("Não foi possível gerar o código de barras."));
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = withText ? 1 : 0;
    switch (type) {
    case BarcodeType::Code128:
        symbol->symbology = BARCODE_CODE128;
        break;
    case BarcodeType::Ean13:
        // With 13 digits zint verifies the check digit given.
        symbol->symbology = BARCODE_EANX;
        break;
    case BarcodeType::Gs1_128:
        symbol->symbology = BARCODE_GS1_128;
        symbol->input_mode = GS1_MODE;
        break;
    case BarcodeType::Interleaved2of5:
        symbol->symbology = BARCODE_C25INTER;
        break;
    case BarcodeType::Qr:
        symbol->symbology = BARCODE_QRCODE;
        // At 0, option_1 keeps the default set by ZBarcode_Create, which lets zint choose the
        // level.
        if (options.qrErrorCorrection > 0)
            symbol->option_1 = options.qrErrorCorrection;
        // The mark is not a character zint converts: the bytes go as they are.
        if (options.utf8ByteOrderMark)
            symbol->input_mode = DATA_MODE;
        break;
    }
    // An even run of digits is all set C to zint's Code 128, which the check above ensured.
    const QByteArray bytes = barcodePayload(type, data, options);
    // The length counts UTF-8 bytes, not characters: "ação" has 4 characters but 6 bytes. The last
    // argument is the rotation, which is none.
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()),
        static_cast<int>(bytes.size()), 0);
    // A symbol that zint calls non-compliant (a GS1 check digit, say) would print but fail at
    // the reader: refuse it too.
    if (rc >= ZINT_ERROR || rc == ZINT_WARN_NONCOMPLIANT || symbol->vector == nullptr) {
        // The reason is picked from the type and not from zint's own message. For a 13-digit EAN,
        // checkData has already ruled out wrong lengths and non-digits, which leaves the check
        // digit.
        QString why = QStringLiteral("os dados não podem ser codificados nesse tipo");
        if (type == BarcodeType::Ean13 && data.size() == 13)
            why = QStringLiteral("o dígito verificador não confere");
        else if (type == BarcodeType::Gs1_128)
            why =
                QStringLiteral("os identificadores de aplicação ou seus conteúdos não são válidos");
        throw invalid(type, data, why);
    }
    return symbol;
}

} // namespace

// The switch has no default, so a compiler that warns about unhandled enum values can point here
// when a type is added. The empty string is for values outside the enum.
QString barcodeTypeName(BarcodeType type)
{
    switch (type) {
    case BarcodeType::Code128:
        return QStringLiteral("Code 128");
    case BarcodeType::Ean13:
        return QStringLiteral("EAN-13");
    case BarcodeType::Gs1_128:
        return QStringLiteral("GS1-128");
    case BarcodeType::Interleaved2of5:
        return QStringLiteral("2 de 5 intercalado");
    case BarcodeType::Qr:
        return QStringLiteral("QR Code");
    }
    return QString();
}

// The mark goes in front under the same condition that makes encode choose DATA_MODE, and the two
// must change together. With it, "é" becomes the bytes EF BB BF C3 A9.
QByteArray barcodePayload(BarcodeType type, const QString &data, const BarcodeOptions &options)
{
    QByteArray bytes = data.toUtf8();
    if (type == BarcodeType::Qr && options.utf8ByteOrderMark)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

EncodedBarcode encodeBarcode(BarcodeType type, const QString &data, const BarcodeOptions &options)
{
    const Symbol symbol = encode(type, data, options);
    EncodedBarcode result;
    result.modules = symbol->width;
    result.text = QString::fromUtf8(reinterpret_cast<const char *>(symbol->text));
    // The rectangles form a linked list, so they are counted by walking it.
    for (const zint_vector_rect *r = symbol->vector->rectangles; r != nullptr; r = r->next)
        ++result.rectangles;
    return result;
}

void paintBarcode(QPainter &painter, const QRectF &target, BarcodeType type, const QString &data,
                  bool withText, const BarcodeOptions &options)
{
    const Symbol symbol = encode(type, data, options, withText);
    const zint_vector &v = *symbol->vector;
    // This comes after encode, so bad data throws even when the target is empty. It also keeps
    // zero out of the divisions below.
    if (v.width <= 0.0f || v.height <= 0.0f || target.isEmpty())
        return;
    double sx = target.width() / v.width;
    double sy = target.height() / v.height;
    QPointF origin = target.topLeft();
    if (type == BarcodeType::Qr) {
        // One scale for both axes keeps the modules square. A 100 x 100 vector in a 50 x 30 target
        // gives 0.5 and 0.3; 0.3 is used, and the 30 x 30 symbol moves right by (50 - 30) / 2 =
        // 10.
        sx = sy = std::min(sx, sy);
        origin +=
            QPointF((target.width() - v.width * sx) / 2.0, (target.height() - v.height * sy) / 2.0);
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    for (const zint_vector_rect *r = v.rectangles; r != nullptr; r = r->next) {
        const QRectF bar(origin.x() + r->x * sx, origin.y() + r->y * sy, r->width * sx,
                         r->height * sy);
        painter.fillRect(bar, r->colour == 8 ? Qt::white : Qt::black);
    }
    painter.setPen(Qt::black);
    for (const zint_vector_string *s = v.strings; s != nullptr; s = s->next) {
        QFont font(QStringLiteral("DejaVu Sans"));
        // The font size is in the vector's units and follows the vertical scale. The cast cuts
        // fractions, so 20 at a scale of 0.04 gives 0.8 and then 0, which is not a valid pixel
        // size; hence the minimum of 1.
        font.setPixelSize(std::max(1, static_cast<int>(s->fsize * sy)));
        font.setStyleStrategy(QFont::PreferNoShaping);
        painter.setFont(font);
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(s->text), s->length);
        const double x = origin.x() + s->x * sx;
        const double baseline = origin.y() + s->y * sy;
        // Measured after setFont, since the metrics are those of the painter's current font. With
        // x = 50 and w = 20 the text starts at 40 when centred, at 50 for halign 1 and at 30 for
        // halign 2.
        const double w = painter.fontMetrics().horizontalAdvance(text);
        double left = x - w / 2.0;
        if (s->halign == 1)
            left = x;
        else if (s->halign == 2)
            left = x - w;
        painter.drawText(QPointF(left, baseline), text);
    }
    painter.restore();
}

} // namespace tarvo::report
