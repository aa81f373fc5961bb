#pragma once

// The DAMDFE of a branch's authorised manifests: the list waiting for their first print (or
// already printed), the print data of one manifest, the printed mark and the four page
// layouts (QR code or bar code, portrait or landscape).

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// Registers PRC_NFE_CONSMDFES and PRC_NFE_CONSMDFE_DAMDFE.
void registerImpressaoDAMDFeRoutines();

struct FiltroDAMDFe {
    bool reimpressao = false;
    QDate inicio; // both dates or none
    QDate fim;
    QString numeroInicial; // the three or none
    QString numeroFinal;
    QString serie;
};

// The list: MDFE_NUM, SERIE, VEICULO, PLACA, ITINERARIO, DATA, ROMID, TIPO_EMISSAO. One date
// alone is ignored, and so are the numbers without a series. Throws tarvo::Error for a series
// that is not a whole number.
db::RowSet ConsultaMDFesParaImpressao(db::Database &db, int company, int filial,
                                      const FiltroDAMDFe &filtro);

// The print data of one manifest: one row per document it carries, each repeating the
// manifest's data.
db::RowSet DadosImpressaoDAMDFe(db::Database &db, int company, int filial, int numero,
                                const QString &serie, int romid);

struct ContagemDAMDFe {
    int nfe = 0;
    int cte = 0;
};
// TIPO_EMITENTE 2 lists NF-e documents, any other CT-e ones.
ContagemDAMDFe ContaDocumentosDAMDFe(const db::RowSet &dados);

// MDFE_DAMDFE_IMPRESSO := 'S' for the load of the list row.
void MarcaDAMDFeImpresso(db::Database &db, int company, int filial, int numero,
                         const QString &serie, int romid);

// The contingency notice of the bar-code layout: one line in portrait, two in landscape.
QStringList TextoContingenciaDAMDFe(const QDateTime &entrada, bool paisagem);

struct OpcoesDAMDFe {
    int tipoImpressao = 0; // TIPO_IMP_DAMDFE: 0 portrait, any other landscape
    QString consulteEm;    // the authority's MDF-e query page
    QString logotipo;      // PATH_LOGOTIPO
};

// The layout of one manifest's print data; QR layout when MDFE_QRCODE is filled.
report::Document MontaDAMDFe(const db::RowSet &dados, const OpcoesDAMDFe &opcoes);

// The "Consulte em" address: [MDFE] URL_CONSULTA_DAMDFE of KELM.INI, empty when not set.
QString EnderecoConsultaDAMDFe();

} // namespace tarvo::logistics
