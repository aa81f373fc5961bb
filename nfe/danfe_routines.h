#pragma once

// Server routines of the DANFE printing window: the notes to print or reprint, the DANFE data of
// one note, the printed mark and the boxes of a product in a note. Each takes the company
// (PCOD_EMP) and branch (PCOD_DIV) first.
//
#include "framework/db/row_set.h"

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

struct SP_NFE_CONSNOTAS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PTIPO;
    QDateTime PDT_INICIAL; // null: no limit
    QDateTime PDT_FINAL;
    int PNF_INICIAL = 0; // 0: no limit
    int PNF_FINAL = 0;
    QString PNF_SERIE;
    int PCONS_CLI = 0;
    QString PNOME_CLI;
};

// PTIPO "I": the branch's notes whose DANFE is still to print: authorised (NFE_SITUACAO '5') or
// sent in contingency (NFE_TIPOEMISSAO other than '1', generated or sent, without protocol
// yet). "R": the notes printed (NFE_DANFE_IMPRESSO 'S'). Null dates and 0 numbers set no limit;
// PCONS_CLI 1 matches PNOME_CLI anywhere in the corporate name, 2 in the trade name. Besides
// the window's columns each row carries the note's SERIE, which names its PDF.
db::RowSet SP_NFE_CONSNOTAS(db::Database &db, const SP_NFE_CONSNOTAS_Args &args);

struct SP_NFE_CONSNFPARADANFE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    QString PLEI_TRANSP;
    int PTIPO_EXIB = 0;
    int PVALOR_TRIB = 0;
};

// The DANFE data of the note PCOD_LANC: its XML source rows, one per item, each with the
// note's header columns, the item's boxes and batch, and (PLEI_TRANSP 'S') its tax burden.
db::RowSet SP_NFE_CONSNFPARADANFE(db::Database &db, const SP_NFE_CONSNFPARADANFE_Args &args);

// Sets NFE_DANFE_IMPRESSO 'S' and, on an authorised note, NFE_SITUACAO '7'. A contingency note
// not yet authorised keeps its situation, so that its sending goes on.
void SP_NFE_ATUALIZA_STATUS_PARA_DANFE_IMPRESSO(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                int PCOD_LANC, int PNF);

struct SP_NFE_CONSVOLUMEPORITEM_IMPDANFE6_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PNF = 0;
    QString PSERIE;
    int PCOD_PROD = 0;
};

// One row, VOLUME: the boxes of the product PCOD_PROD in the note PNF/PSERIE, its quantity
// over the product's box pattern, whole boxes only.
db::RowSet SP_NFE_CONSVOLUMEPORITEM_IMPDANFE6(db::Database &db,
                                             const SP_NFE_CONSVOLUMEPORITEM_IMPDANFE6_Args &args);

// "000.012.345": the number in nine digits grouped by three, as the DANFE prints it.
QString NumeroNFDanfe(int nf);
// The access key in groups of four digits.
QString ChaveAcessoAgrupada(const QString &chave);

} // namespace tarvo::nfe
