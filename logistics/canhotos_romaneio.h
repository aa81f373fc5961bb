#pragma once

// The receipt stubs of a load's invoices ("Relação de Canhotos Fiscais"): one ruled block per
// invoice for the customer to sign, in the plain variant or with the satisfaction survey.

#include "framework/report/page_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// One row of adoqryCanhoto.
struct CanhotoRomaneio {
    QString RAZAO_SOCIAL; // the invoice branch's name
    int ROMID = 0;
    int SEQ = 0;
    int COD_CLI = 0;
    QString RAZAO_SOCIAL_1; // the customer's name
    QString SERIE;
    double VR_PAR = 0;
    int NF = 0;
    QString ITNDES;
    int ITNCOD = 0;
    QString MSG;
    QString CLIENTE;
};

// The load's invoice documents ("NF") in sequence, with their branch and itinerary.
QList<CanhotoRomaneio> ConsultaCanhotos(db::Database &db, int company, int romId);

// The invoice parameter IMP_PESQ_SATISFACAO is not "N".
bool CanhotosComPesquisa(db::Database &db, int company);

// "Não existem registros no romaneio N para geração de Canhotos Fiscais".
QString mensagemSemCanhotos(int romId);

// A4 portrait, margins 6.35 mm; a block never splits across pages.
report::Document RelacaoCanhotos(const QList<CanhotoRomaneio> &canhotos, int romId, bool pesquisa,
                                 const QDateTime &emissao);

} // namespace tarvo::logistics
