#pragma once

// The delivery registration of a load's invoices: one sheet per invoice, laid out by the stored
// template of the invoice branch's layout (LG_LAYOUT_REG_ENTREGAS), and its return record
// (LG_REG_ENTREGAS) created the first time the invoice is printed.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "framework/report/report_template.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// The company has at least one registration layout.
bool ExisteLayoutRegistroEntrega(db::Database &db, int company);

// One invoice's sheet.
struct RegistroEntregaImpresso {
    int codFil = 0;
    int nf = 0;
    qint64 codLanc = 0;
    int codLayout = 0;
    QString nomeLayout;
    report::Document documento;
};

// The sheets of the load's invoices ("NF" rows of VW_ERP_IMPROMANEIO, by SEQ): each one with
// its branch's layout, else the company's of the lowest code. The return records that are
// missing are written in one transaction (USUARIO_CAD the nickname, DATA_CAD the server's
// clock) before anything is laid out; an invoice without NF_LANC row or a layout without a
// readable template throws, naming it, and nothing is recorded.
QList<RegistroEntregaImpresso> ImpRegistroEntrega(db::Database &db, int company, int romId,
                                                  const QString &usuario,
                                                  const QDateTime &impressao);

// The built-in sheet ("REGISTRO DE ENTREGAS") over the dbRegistro fields.
report::ReportTemplate ModeloRegistroEntregaPadrao();
// The name under which the built-in layout is seeded.
QString nomeLayoutRegistroPadrao();

// Seeds the built-in layout (code 1 above the table's greatest, branch 0 standing for every
// branch) for each company of TEMPRESA that has none; a company with layouts is left alone.
void SemeiaLayoutRegistroEntrega(db::Database &db);

struct PRC_ERP_RETORNO_IMPRESSAO_REG_ENTREGAS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    qint64 PCOD_LANC = 0;
    QString PTIPO_DOC;
    int PCOD_LAYOUT = 0;
    QString USUARIO_CAD;
    QDateTime DATA_CAD;
};

// The return record (LG_REG_ENTREGAS) of invoice PCOD_LANC of branch PCOD_DIV, with the
// procedures of layout PCOD_LAYOUT as its conformity items, when the invoice has none yet.
void PRC_ERP_RETORNO_IMPRESSAO_REG_ENTREGAS(db::Database &db,
                                            const PRC_ERP_RETORNO_IMPRESSAO_REG_ENTREGAS_Args &args);

// The print data of the invoice's registration: one row per procedure (one with ITEM_CONF null
// when the layout has none), with the invoice, its customer and branch, the store's answers and
// the column titles.
db::RowSet PRC_ERP_CONSINF_IMPRESSAO_REG_ENTREGAS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                  qint64 PCOD_LANC, const QString &PTIPO_DOC);

} // namespace tarvo::logistics
