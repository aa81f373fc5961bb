#pragma once

// Order batches ("lote de digitação", VD_LOTE_CADPED) as the order windows read them: the batch
// row of the current company with its itinerary name and vehicle model.

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct LoteDigitacao {
    int COD_EMP = 0;
    int COD_LOTE = 0;
    int ITNCOD = 0;
    QString ITNDES;
    int COD_VEI = 0;
    QString MODELO;
    QDate DATA;
    int ULT_SEQ = 0;
    QString SITUACAO;
};

// The open batch ("0") of the current company with that code; with `qualquerCodigo` the code
// is not compared (the first open batch by code). Empty when none.
std::optional<LoteDigitacao> LocalizaLoteAberto(db::Database &db, int codLote,
                                                bool qualquerCodigo = false);

} // namespace tarvo::sales
