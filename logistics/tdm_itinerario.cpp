#include "logistics/tdm_itinerario.h"

#include "framework/db/database.h"
#include "framework/db/module_holder.h"
#include "framework/db/text_collation.h"
#include "logistics/evento_romaneio.h"
#include "logistics/itens_romaneio.h"
#include "logistics/ocorrencias_romaneio.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

TdmItinerario *programa = nullptr;

QList<ItemLista> lista(db::Database &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q = db.exec(sql, params);
    QList<ItemLista> out;
    while (q.next())
        out.append({q.value(0), q.value(1).toString().trimmed()});
    return out;
}

} // namespace

TdmItinerario::TdmItinerario(db::Database &connection) : db_(connection) {}

db::RowSet TdmItinerario::GeralItinerario(int company, FiltroDescricaoItinerario filtro,
                                          const QString &texto) const
{
    return ConsultaGeralItinerario(db_, company, filtro, texto);
}

QList<int> TdmItinerario::PedidosDoRomaneio(int company, int romId) const
{
    return logistics::PedidosDoRomaneio(db_, company, romId);
}

PesosPedido TdmItinerario::PesoLiqEBrutoPorPedidoOuNF(int company, int branch, int order,
                                                      const QString &species, int series) const
{
    return ConsultaPesoLiqEBrutoPorPedidoOuNF(db_, company, branch, order, species, series);
}

QList<OcorrenciaRomaneio> TdmItinerario::Ocorrencias(int company) const
{
    return OcorrenciasEmpresa(db_, company);
}

QString TdmItinerario::ObtemTipoVendaDocumento(int company, int numero, int branch,
                                               const QString &tipo) const
{
    return logistics::ObtemTipoVendaDocumento(db_, company, numero, branch, tipo);
}

QList<VeiculoRomaneio> TdmItinerario::Veiculos(int company) const
{
    QSqlQuery q = db_.exec(u"SELECT COD_VEI, MODELO, PLACA, COD_MOTPDR, CNPJ_FORN_VALEPEDAGIO,"
                           " CNPJ_PAGADOR_VALEPEDAGIO FROM LG_VEICULO WHERE COD_EMP = ?"
                           " ORDER BY MODELO, COD_VEI"_s,
                           {company});
    QList<VeiculoRomaneio> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString().trimmed(),
                    q.value(2).toString().trimmed(), q.isNull(3) ? QVariant() : q.value(3),
                    q.value(4).toString().trimmed(), q.value(5).toString().trimmed()});
    return out;
}

QList<ItemLista> TdmItinerario::Motoristas(int company) const
{
    return lista(db_,
                 u"SELECT COD_MOT, NOME FROM LG_MOTORISTA WHERE COD_EMP = ? ORDER BY NOME"_s +
                     db::textCollationClause(db_.engine()),
                 {company});
}

QStringList TdmItinerario::Ajudantes(int company) const
{
    QStringList out;
    for (const ItemLista &i :
         lista(db_,
               u"SELECT COD_FUNC, NOME FROM LG_FUNCIONARIO_SEPARACAO WHERE COD_EMP = ?"
               " AND FUNCAO IN ('A', 'S') ORDER BY NOME"_s,
               {company}))
        out << i.texto;
    return out;
}

QList<ItemLista> TdmItinerario::Cidades(int company) const
{
    return lista(db_,
                 u"SELECT COD_CID, DESCRICAO FROM TCIDADES WHERE COD_EMP = ? ORDER BY DESCRICAO"_s,
                 {company});
}

TdmItinerario &CriaDmItinerario(db::Database &connection, QObject &owner)
{
    return db::criaModulo<TdmItinerario>(connection, owner, u"dmItinerario"_s, &programa);
}

TdmItinerario *dmItinerario()
{
    return programa;
}

} // namespace tarvo::logistics
