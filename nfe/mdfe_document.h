#pragma once

// The MDF-e 3.00 document of one delivery load (road modal), written as text in the fixed order
// of the layout from the row of PRC_NFE_CONSROMPARAXMLMDFE and its side procedures: UTF-8
// without byte-order mark or line breaks, every text escaped, decimals with a point, date-times
// in the issuer state's offset and the QR text in CDATA.

#include "framework/db/row_set.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvo::nfe {

inline constexpr const char *kNamespaceMDFe = "http://www.portalfiscal.inf.br/mdfe";

// One row of a routine's result, read by column name.
class LinhaMDFe {
public:
    LinhaMDFe(const db::RowSet &rows, qsizetype row) : rows_(&rows), row_(row) {}
    QVariant valor(const char *column) const;
    // The trimmed text; "" for null.
    QString V(const char *column) const;
    bool preenchido(const char *column) const { return !V(column).isEmpty(); }

private:
    const db::RowSet *rows_;
    qsizetype row_;
};

struct DadosDocumentoMDFe {
    LinhaMDFe fonte;
    int ambiente = 2;        // AMBIENTE_MDFE of NFE_STATUS now
    QString ufFim;           // PRC_NFE_CONS_UF_FIM
    QStringList percurso;    // PRC_NFE_CONS_UF_PERCURSO, in its order
    db::RowSet proprietario; // PRC_NFE_CONS_PROPRIETARIO_VEICULO (empty: own vehicle)
    db::RowSet documentos;   // PRC_NFE_CONS_DOCS_MDFE
    QString qrCode;
};

QByteArray MontaDocumentoMDFe(const DadosDocumentoMDFe &dados);

// "F" for a valid CPF, "J" for a valid CNPJ, " " for anything else (never throws).
QString TipoDocumentoMDFe(const QString &documento);

} // namespace tarvo::nfe
