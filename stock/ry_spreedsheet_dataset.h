#pragma once

// A sheet's rows as an in-memory dataset (TRySpreedsheetDataset): the field "__ROW_COUNT__",
// then one field per column, named after the column and typed text, integer or decimal by
// inspecting every value of the data rows.

#include "stock/ry_spreedsheet_json_data.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace tarvo::db {
class Dataset;
}

namespace tarvo::stock {

// How the first row is taken: 0 data, 1 ignored, 2 the column names.
enum : quint8 { kPrimeiraLinhaDados = 0, kPrimeiraLinhaIgnorada = 1, kPrimeiraLinhaNomes = 2 };

struct TRySpreedsheetDatasetFieldStructure {
    QString name;
    quint8 type = 0; // 0 undetermined, 1 text, 2 integer, 3 decimal
    int size = 0;
};
using TRySpreedsheetDatasetStructure = QList<TRySpreedsheetDatasetFieldStructure>;

class TRySpreedsheetDataset {
public:
    static inline const QString kRowCount = QStringLiteral("__ROW_COUNT__");

    static QStringList NomesColunas(const TRySpreedsheetJSonDataSheet &sheet, quint8 mode);
    // The rows after the first in modes 1 and 2; all of them in mode 0.
    static TRySpreedsheetJSonDataRowList LinhasDados(const TRySpreedsheetJSonDataSheet &sheet,
                                                     quint8 mode);
    static quint8 TipoValor(const QString &value);
    static void MesclarCampo(TRySpreedsheetDatasetStructure &structure, const QString &name,
                             quint8 type);
    static TRySpreedsheetDatasetStructure AnalisarEstrutura(const TRySpreedsheetJSonDataSheet &sheet,
                                                            quint8 mode);
    // A new in-memory dataset of the sheet's data rows. Throws tarvo::Error when a value
    // cannot be taken by its field.
    static std::unique_ptr<db::Dataset> CriarDataset(const TRySpreedsheetJSonDataSheet &sheet,
                                                     quint8 mode);

    // Texts as the program reads numbers: "12,5", "-3", "1,5E3"; no thousands separators.
    static bool LeDecimal(const QString &text, double &value);
    static bool LeInteiro(const QString &text, int &value);
};

} // namespace tarvo::stock
