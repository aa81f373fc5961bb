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

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct PRC_NFE_CONSMDFES_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PREIMPRESSAO; // "S": the manifests already printed; otherwise the ones not yet
    std::optional<QDate> PDT_INICIAL; // with PDT_FINAL, the loads' dates (whole days)
    std::optional<QDate> PDT_FINAL;
    int PMDFE_INI = 0; // with PMDFE_FIM and PMDFE_SERIE (not all 0), the manifests' numbers
    int PMDFE_FIM = 0;
    int PMDFE_SERIE = 0;
};

// The authorised manifests of company PCOD_EMP's MDF-e branch PCOD_DIV, by number: MDFE_NUM,
// SERIE, VEICULO, PLACA, ITINERARIO, DATA (dd/MM/yyyy), ROMID, TIPO_EMISSAO.
db::RowSet PRC_NFE_CONSMDFES(db::Database &db, const PRC_NFE_CONSMDFES_Args &args);

struct PRC_NFE_CONSMDFE_DAMDFE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PMDFE = 0;
    QString PSERIE;
    int PROMID = 0;
};

// The print data of manifest PMDFE / PSERIE of load PROMID: the issuer, the manifest and the
// trip, one row per document it carries (the load's invoices, else its CT-e); none for a
// manifest not found.
db::RowSet PRC_NFE_CONSMDFE_DAMDFE(db::Database &db, const PRC_NFE_CONSMDFE_DAMDFE_Args &args);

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
