#include "receivables/contadores_receber.h"

#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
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
    case ContadorReceber::CodBaixaCb:
        return u"COD_BAIXA_CB"_s;
    }
    throw Error(u"Contador de contas a receber desconhecido."_s);
}

int empresaDe(std::optional<int> PCOD_EMP)
{
    if (PCOD_EMP)
        return *PCOD_EMP;
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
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

} // namespace

int ProximoContadorReceber(db::Database &db, int company, ContadorReceber contador, int floor)
{
    if (company <= 0)
        throw Error(u"Informe a empresa."_s);
    return int(db::nextColumnCounterValue(db, u"TPARAMETROS"_s, coluna(contador),
                                          {u"COD_EMP"_s}, {company}, floor));
}

int ValorContadorReceber(db::Database &db, int company, ContadorReceber contador)
{
    return int(
        db::columnCounterValue(db, u"TPARAMETROS"_s, coluna(contador), {u"COD_EMP"_s}, {company}));
}

int ElevaContadorReceber(db::Database &db, int company, ContadorReceber contador, int valor)
{
    if (company <= 0)
        throw Error(u"Informe a empresa."_s);
    return int(db::raiseColumnCounter(db, u"TPARAMETROS"_s, coluna(contador), {u"COD_EMP"_s},
                                      {company}, valor));
}

int ObtemCodigoBaixa(db::Database &db, int company)
{
    return ProximoContadorReceber(db, company, ContadorReceber::CodBaixaCb);
}

SP_ERP_ALTPARAMETROLOTECR_Result SP_ERP_ALTPARAMETROLOTECR(db::Database &db,
                                                           std::optional<int> PCOD_EMP)
{
    db::Transaction tx(db);
    SP_ERP_ALTPARAMETROLOTECR_Result result;
    result.PLOTECR = ProximoContadorReceber(db, empresaDe(PCOD_EMP), ContadorReceber::LoteCr);
    tx.commit();
    return result;
}

SP_ERP_CONSLOTE_LG_Result SP_ERP_CONSLOTE_LG(db::Database &db, std::optional<int> PCOD_EMP,
                                             int PLOTE)
{
    db::Transaction tx(db);
    const int company = empresaDe(PCOD_EMP);
    int lote = PLOTE;
    if (lote <= 0)
        lote = ProximoContadorReceber(db, company, ContadorReceber::LoteLg,
                                      maiorLoteCarga(db, company));
    tx.commit();
    SP_ERP_CONSLOTE_LG_Result result;
    result.PLOTE_LG = lote;
    return result;
}

SP_ERP_CONSLOTE_COB_Result SP_ERP_CONSLOTE_COB(db::Database &db, std::optional<int> PCOD_EMP,
                                               int PLOTE)
{
    db::Transaction tx(db);
    int lote = PLOTE;
    if (lote <= 0)
        lote = ProximoContadorReceber(db, empresaDe(PCOD_EMP), ContadorReceber::LoteCob);
    tx.commit();
    SP_ERP_CONSLOTE_COB_Result result;
    result.PLOTE_COB = lote;
    return result;
}

} // namespace tarvo::receivables
