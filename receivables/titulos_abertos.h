#pragma once

// The open-titles report: its routine SP_ERP_CONSTITULOSABERTOS and its two layouts (without
// and with the load and collection-route numbers).

#include "framework/db/row_set.h"

#include <QDate>
#include "framework/report/page_model.h"

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// What the report's header prints, as the window's filters show it.
struct CabecalhoTitulosAbertos {
    QString empresa;
    QString filial;
    QString vendedor; // the seller list's text
    QString periodoIni;
    QString periodoFim;
    QString condPagto;
    QString setor;    // empty: the "Setor  :" line is not printed
    QString cidade;   // the city list's text
    QDateTime emissao;
    bool romaneios = false;   // "Imp.Romaneios" "Sim": the load and route columns
    bool clienteInativo = false; // the inactive-customers history option
};

// One detail row per instalment, grouped by customer (the routine's order).
report::Document ImprimeTitulosAbertos(const db::RowSet &rows,
                                       const CabecalhoTitulosAbertos &cabecalho);

// The history memo's height in inches: 0.1458 up to 98 characters, then one line more per 98.
double AlturaMemoHistorico(const QString &historico);

// The open titles report's search (the selection rule at its body). PCOD_VEND and PCOD_CID are
// code lists "(1,2)" where "(0)" is all; PSETOR "0" is every sector; dates whole days.
struct SP_ERP_CONSTITULOSABERTOS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_CLI = 0;
    QString PCOD_VEND;
    QString PSETOR;
    int PCPG = 0;
    QDate PDT_INI;
    QDate PDT_FINAL;
    QString PCOD_CID;
    QString PTP_DOC;
    int PTIPO_ORDEM = 0;
    QString PSITUACAO_CLI;
    int PREGRA_CRED = 0;
    QDate PDT_REGRA_CRED;
    int PINATIV_CLI = 0;
    int PFILTRO_TIT_BOL = 0;
    QString PHAB_VIS_SUP;
    int PCOD_USER = 0;
};
db::RowSet SP_ERP_CONSTITULOSABERTOS(db::Database &db, const SP_ERP_CONSTITULOSABERTOS_Args &args);

} // namespace tarvo::receivables
