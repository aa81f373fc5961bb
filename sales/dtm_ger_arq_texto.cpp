#include "sales/dtm_ger_arq_texto.h"

#include "framework/db/database.h"

#include <QObject>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

class ModuleHolder : public QObject {
public:
    ModuleHolder(db::Database &connection, QObject &owner) : QObject(&owner), module(connection)
    {
        setObjectName(u"dtmGerArqTexto"_s);
    }
    TdtmGerArqTexto module;
};

} // namespace

TdtmGerArqTexto::TdtmGerArqTexto(db::Database &connection)
    : qryAux(connection), qryAuxCodBar(connection), adodtsLstPreco(connection)
{
    qryAux.setName(u"qryAux"_s);
    qryAuxCodBar.setName(u"qryAuxCodBar"_s);
    adodtsLstPreco.setName(u"adodtsLstPreco"_s);
    adodtsLstPreco.setSql(u"SELECT COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO, ABREVIACAO,"
                          " DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL FROM VD_LISTAPRECO"
                          " WHERE COD_EMP = :PCOD_EMP AND ATIVO = 'S'"_s);
}

TdtmGerArqTexto &CriaDtmGerArqTexto(db::Database &connection, QObject &owner)
{
    return (new ModuleHolder(connection, owner))->module;
}

TdtmGerArqTexto *dtmGerArqTexto(const QObject &owner)
{
    for (QObject *child :
         owner.findChildren<QObject *>(u"dtmGerArqTexto"_s, Qt::FindDirectChildrenOnly))
        if (auto *holder = dynamic_cast<ModuleHolder *>(child))
            return &holder->module;
    return nullptr;
}

} // namespace tarvo::sales
