#pragma once

// Barcodes through zint: encodes the data, checks it, and paints the symbol's bars as vector
// rectangles so that they stay sharp in the PDF.

#include "framework/report/page_model.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

class QPainter;

namespace tarvo::report {

// What zint made of the data: the human-readable text (EAN-13 with its check digit, GS1 with
// the application identifiers in brackets) and the number of bars or modules drawn.
struct EncodedBarcode {
    QString text;
    int rectangles = 0;
    int modules = 0; // the symbol's width in modules (a QR's side)
};

// Throws tarvo::Error with a message for the user when the data cannot be encoded.
EncodedBarcode encodeBarcode(BarcodeType type, const QString &data,
                             const BarcodeOptions &options = {});

// The bytes handed to the encoder for the data under the options.
QByteArray barcodePayload(BarcodeType type, const QString &data,
                          const BarcodeOptions &options = {});

// Paints the symbol filling `target` (QR keeps its square shape, centred); without `withText`
// the bars take the whole height and no readable line is drawn under them (a label that prints
// its own). Throws like encodeBarcode.
void paintBarcode(QPainter &painter, const QRectF &target, BarcodeType type, const QString &data,
                  bool withText = true, const BarcodeOptions &options = {});

QString barcodeTypeName(BarcodeType type);

} // namespace tarvo::report
