#pragma once

// The server routines that record a receipt against purchase orders.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

struct PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_Args {
    int PCOD_EMP = 0;
    int PCOD_PED_CC = 0;
    int PIT_COD_PED_CC = 0;
    QString PUNID;
    int PCOD_PROD = 0;
    int PCOD_LANC_CE = 0;
    int PIT_COD_LANC_CE = 0;
    double PQTD_REC = 0;
    double PVR_UNIT = 0;
    QString POBS;
    std::optional<int> PCOD_PED_CC_NOVO; // the remainder order, when one was made
    std::optional<int> PIT_COD_PED_CC_NOVO;
    int PFLAG = 0;
    std::optional<double> PQTD_IT_COD_PED_CC_NOVO; // the quantity left to it, when any
    QString PSITUACAO;
    QString PUSUARIO;
    QDateTime PDATAHORA;
};
using PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_NPROC_Args = PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_Args;

// One receipt line of the order line PCOD_PED_CC / PIT_COD_PED_CC for the item PIT_COD_LANC_CE of
// the entry PCOD_LANC_CE: for an unprocessed entry (CC_PEDCOMP_RECEBTO_NPROC) or a processed one
// (CC_PEDCOMP_RECEBTO). One body writes both. Amounts are rounded to the columns' scales and
// texts cut to their widths, so both engines keep the same row.
void PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_NPROC(
    db::Database &db, const PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_NPROC_Args &args);
void PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO(db::Database &db,
                                       const PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_Args &args);

struct PRC_ERP_INSERE_CC_PARCELAS_Args {
    int PCOD_EMP = 0;
    int PCOD_FORN = 0;
    int PCOD_TITULO = 0;
    int PPARCELA = 0;
    double PVR_PARCELA = 0;
    QDate PDT_VENCTO;
    QDate PDT_VENCTO_ORIG;
};

// One instalment PPARCELA of the purchase order PCOD_TITULO (COD_TITULO = COD_PED) of supplier
// PCOD_FORN, its value rounded to cents.
void PRC_ERP_INSERE_CC_PARCELAS(db::Database &db, const PRC_ERP_INSERE_CC_PARCELAS_Args &args);

// `valor` cut to the declared width of table.column (as it is when the column is no text).
QVariant CortaParaColuna(const QString &tabela, const QString &coluna, const QString &valor);

} // namespace tarvo::receipt
