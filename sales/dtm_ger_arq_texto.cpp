/*
 * Sets up a data module with two blank work queries and a price list query, and registers it under
 * an owner object so that it can be found again.
 */
#include "sales/dtm_ger_arq_texto.h"

#include "framework/db/database.h"
#include "framework/db/module_holder.h"

#include <QObject>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

TdtmGerArqTexto::TdtmGerArqTexto(db::Database &connection)
    : qryAux(connection), qryAuxCodBar(connection), adodtsLstPreco(connection)
{
    qryAux.setName(u"qryAux"_s);
    qryAuxCodBar.setName(u"qryAuxCodBar"_s);
    adodtsLstPreco.setName(u"adodtsLstPreco"_s);
    // Nothing is opened here; PCOD_EMP needs a value before the dataset is opened.
    adodtsLstPreco.setSql(u"SELECT COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO, ABREVIACAO,"
                          " DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL FROM VD_LISTAPRECO"
                          " WHERE COD_EMP = :PCOD_EMP AND ATIVO = 'S'"_s);
}

TdtmGerArqTexto &CriaDtmGerArqTexto(db::Database &connection, QObject &owner)
{
    return db::criaModulo<TdtmGerArqTexto>(connection, owner, u"dtmGerArqTexto"_s);
}

TdtmGerArqTexto *dtmGerArqTexto(const QObject &owner)
{
    // The name must match the one used at creation, or the lookup fails.
    return db::moduloDe<TdtmGerArqTexto>(owner, u"dtmGerArqTexto"_s);
}

} // namespace tarvo::sales
