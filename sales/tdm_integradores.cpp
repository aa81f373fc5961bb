#include "sales/tdm_integradores.h"

#include "framework/db/database.h"
#include "framework/db/module_holder.h"
#include "integrations/tracking_routines.h"

#include <QObject>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// The grid titles of the parameters, as the exchanges' windows show them.
void tituloParametros(db::Dataset &d)
{
    for (auto [campo, titulo] : {std::pair{"NOME_PARAM", "Nome Parametro"},
                                 {"VALOR_PARAM", "Vl Param"},
                                 {"NOME_PARAM_EXIBICAO", "Descrição parametro"}})
        if (db::Field *f = d.FindField(QString::fromLatin1(campo)))
            f->SetDisplayLabel(QString::fromUtf8(titulo));
}

} // namespace

Tdm_integradores::Tdm_integradores(db::Database &connection)
    : adodtsParamIntegradores(connection), adodtsIntegradores(connection),
      adodtsListPrcIntegradores(connection), db_(&connection)
{
    adodtsParamIntegradores.setName(u"adodtsParamIntegradores"_s);
    adodtsParamIntegradores.setSql(
        u"SELECT COD_EMP, COD_DIV, COD_ORIGEM, NOME_PARAM, VALOR_PARAM, NOME_PARAM_EXIBICAO"
        " FROM PARAM_INTEGRADORES WHERE COD_EMP = :COD_EMP"_s);
    adodtsParamIntegradores.setUpdateTable(u"PARAM_INTEGRADORES"_s);
    adodtsParamIntegradores.AfterOpen = tituloParametros;
    adodtsIntegradores.setName(u"adodtsIntegradores"_s);
    adodtsIntegradores.setSql(u"SELECT * FROM WEB_PEDIDO_ORIGEM WHERE COD_EMP = :COD_EMP"_s);
    adodtsIntegradores.setUpdateTable(u"WEB_PEDIDO_ORIGEM"_s);
    adodtsListPrcIntegradores.setName(u"adodtsListPrcIntegradores"_s);
    adodtsListPrcIntegradores.setSql(
        u"SELECT COD_EMP, COD_ORIGEM, COD_UNIDADE, DESC_UNIDADE, LISTA_PRECO"
        " FROM LISTPRC_INTEGRADORES WHERE COD_EMP = :COD_EMP"_s);
    adodtsListPrcIntegradores.setUpdateTable(u"LISTPRC_INTEGRADORES"_s);
}

QStringList Tdm_integradores::ProcedimentosIntegracao()
{
    return {u"PRC_ENVIA_NFS_API"_s,
            u"PRC_ENVIA_NFS_ITEM_API"_s,
            u"PRC_INTEGRADORES_SOLICITA_PARAMETRO"_s,
            u"PRC_GET_WEB_API_EXTERNA"_s,
            u"PRC_INSERE_WEB_API_EXTERNA"_s,
            u"PRC_INSERE_WEB_API_EXTERNA_URL"_s,
            u"PRC_ATUALIZA_NFS_API"_s};
}

bool Tdm_integradores::VerificaSolicitacaoTracking(int company, int order, int &integrador)
{
    const db::RowSet linha = integrations::PRC_INTEGRADORES_SOLICITA_TRCK(*db_, company, order);
    integrador = linha.value(0, u"INTEGRADOR"_s).toInt();
    return linha.value(0, u"SOLICITATRCK"_s).toString().trimmed() == QLatin1String("S");
}

void Tdm_integradores::GravaTrackingIntegrador(int company, int order, int integrador,
                                               int trackingCode)
{
    integrations::PRC_INTEGRADORES_GRAVA_TRCK(*db_, {.PCOD_EMP = company,
                                                     .PCOD_PED = order,
                                                     .PCOD_TRACKING = trackingCode,
                                                     .PINTEGRADO = u"N"_s,
                                                     .PCOD_INTEGRADOR = integrador,
                                                     .PTIPO = u"I"_s});
}

Tdm_integradores &CriaDmIntegradores(db::Database &connection, QObject &owner)
{
    return db::criaModulo<Tdm_integradores>(connection, owner, u"dm_integradores"_s);
}

Tdm_integradores *dmIntegradores(const QObject &owner)
{
    return db::moduloDe<Tdm_integradores>(owner, u"dm_integradores"_s);
}

} // namespace tarvo::sales
