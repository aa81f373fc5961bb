#include "receivables/contadores_receber.h"

#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/ry_application_context.h"

#include <algorithm>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

QString coluna(ContadorReceber contador)
{
    switch (contador) {
    case ContadorReceber::LoteCr:
        return u"LOTE_CR"_s;
    case ContadorReceber::LoteLg:
        return u"LOTE_LG"_s;
    case ContadorReceber::LoteCob:
        return u"LOTE_COB"_s;
    case ContadorReceber::ChequeIdCr:
        return u"CHEQUE_ID_CR"_s;
    case ContadorReceber::CodBaixaCb:
        return u"COD_BAIXA_CB"_s;
    }
    throw Error(u"Contador de contas a receber desconhecido."_s);
}

int empresaDe(const db::RoutineContext &call)
{
    const QVariant value = call.param(u"@PCOD_EMP"_s);
    if (!value.isNull())
        return value.toInt();
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

void proximoLoteReceber(db::RoutineContext &call)
{
    call.setOutput(u"@PLOTECR"_s, ProximoContadorReceber(call.db(), empresaDe(call),
                                                         ContadorReceber::LoteCr));
}

// The greatest lot of the company's load receipts, in either table; 0 when none.
int maiorLoteCarga(db::Database &db, int company)
{
    const int p =
        db.scalar(u"SELECT MAX(LOTE) FROM LG_RECEBIMENTO_PARCELAS WHERE COD_EMP = ?"_s, {company})
            .toInt();
    const int g =
        db.scalar(u"SELECT MAX(LOTE) FROM LG_RECEBIMENTO_PAGTO WHERE COD_EMP = ?"_s, {company})
            .toInt();
    return std::max(p, g);
}

void loteCarga(db::RoutineContext &call)
{
    const int company = empresaDe(call);
    int lote = call.param(u"@PLOTE"_s).toInt();
    if (lote <= 0)
        lote = ProximoContadorReceber(
            call.db(), company, ContadorReceber::LoteLg,
            maiorLoteCarga(call.db(), company));
    call.setOutput(u"@PLOTE_LG"_s, lote);
}

void loteCobranca(db::RoutineContext &call)
{
    int lote = call.param(u"@PLOTE"_s).toInt();
    if (lote <= 0)
        lote = ProximoContadorReceber(call.db(), empresaDe(call), ContadorReceber::LoteCob);
    call.setOutput(u"@PLOTE_COB"_s, lote);
}

} // namespace

int ProximoContadorReceber(db::Database &db, int company, ContadorReceber contador, int floor)
{
    if (company <= 0)
        throw Error(u"Informe a empresa."_s);
    return int(db::nextColumnCounterValue(db, u"TPARAMETROS"_s, coluna(contador),
                                          {u"COD_EMP"_s}, {company}, floor));
}

int ObtemCodigoBaixa(db::Database &db, int company)
{
    return ProximoContadorReceber(db, company, ContadorReceber::CodBaixaCb);
}

void registerContadoresReceberRoutines()
{
    db::registerRoutine({u"SP_ERP_ALTPARAMETROLOTECR"_s,
                         {{u"@PCOD_EMP"_s, QMetaType::Int},
                          {u"@PLOTECR"_s, QMetaType::Int, true}},
                         proximoLoteReceber});
    db::registerRoutine({u"SP_ERP_CONSLOTE_LG"_s,
                         {{u"@PCOD_EMP"_s, QMetaType::Int},
                          {u"@PLOTE"_s, QMetaType::Int},
                          {u"@PLOTE_LG"_s, QMetaType::Int, true}},
                         loteCarga});
    db::registerRoutine({u"SP_ERP_CONSLOTE_COB"_s,
                         {{u"@PCOD_EMP"_s, QMetaType::Int},
                          {u"@PLOTE"_s, QMetaType::Int},
                          {u"@PLOTE_COB"_s, QMetaType::Int, true}},
                         loteCobranca});
}

} // namespace tarvo::receivables
