#include "collection/tdm_cobranca.h"

#include "framework/db/database.h"
#include "framework/db/module_holder.h"
#include "framework/db/routines.h"

namespace tarvo::collection {

namespace {

using namespace Qt::StringLiterals;

TdmCobranca *programa = nullptr;

} // namespace

TdmCobranca::TdmCobranca(db::Database &connection) : db_(&connection)
{
    qry_CarCob.setName(u"qry_CarCob"_s);
    qry_CarCob.setSql(u"SELECT * FROM CB_CARCOB WHERE COD_EMP = :pCOD_EMP AND"
                      " COD_BAN = :pCOD_BAN AND COD_CAR = :pCOD_CAR"_s);
}

TdmCobranca::~TdmCobranca() = default;

std::unique_ptr<db::StoredProc> TdmCobranca::prc_ObtemLoteCob()
{
    return std::make_unique<db::StoredProc>(*db_, u"SP_ERP_CONSLOTE_COB"_s);
}

bool PosicionaCarteira(TdmCobranca &dm, int company, const QString &bank, const QString &wallet)
{
    db::Dataset &q = dm.qry_CarCob;
    q.Close();
    q.ParamByName(u"pCOD_EMP"_s).SetValue(company);
    q.ParamByName(u"pCOD_BAN"_s).SetValue(bank);
    q.ParamByName(u"pCOD_CAR"_s).SetValue(wallet);
    q.Open();
    return !q.IsEmpty();
}

TdmCobranca &CriaDmCobranca(db::Database &connection, QObject &owner)
{
    return db::criaModulo<TdmCobranca>(connection, owner, u"dmCobranca"_s, &programa);
}

TdmCobranca *dmCobranca()
{
    return programa;
}

} // namespace tarvo::collection
