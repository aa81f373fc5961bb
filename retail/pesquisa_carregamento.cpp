#include "retail/pesquisa_carregamento.h"

#include "framework/app/lookup_query.h"
#include "framework/db/database.h"
#include "retail/tdm_pronta_entrega.h"

namespace tarvo::retail {

using namespace Qt::StringLiterals;

QList<FilialProntaEntrega> FiliaisProntaEntrega(db::Database &db, const app::LookupScope &escopo)
{
    app::LookupQuery q(
        u"SELECT D.COD_DIV, D.RAZAO_SOCIAL FROM TDIVISAO D JOIN "
        "PE_VEICULOS_EMBARQUE V ON V.COD_EMP = D.COD_EMP AND V.COD_DIV = D.COD_DIV"_s);
    q.where(u"D.COD_EMP = ?"_s, {escopo.company});
    if (app::trimmedFlag(escopo.habVisFil) == u"S"_s)
        app::restrictToVisibleBranches(q, u"D.COD_DIV"_s, escopo);
    q.orderBy(u"D.COD_DIV"_s);
    const db::RowSet rs = q.open(db);
    QList<FilialProntaEntrega> filiais;
    for (const QVariantList &row : rs.rows)
        filiais << FilialProntaEntrega{row.value(0).toInt(), u"00"_s + row.value(0).toString() +
                                                                 u"-"_s +
                                                                 row.value(1).toString().trimmed()};
    return filiais;
}

int CodigoFilialItem(const QString &item)
{
    return item.section(u'-', 0, 0).trimmed().toInt();
}

db::RowSet PesquisarCarregamentos(db::Database &db, int empresa, const FiltroCarregamento &f)
{
    app::LookupQuery q(u"SELECT C.ID_CARREGTO, D.COD_DIV, D.RAZAO_SOCIAL, C.DATA, C.STATUS FROM "
                       "PE_CARREGAMENTO C JOIN TDIVISAO D ON D.COD_EMP = C.COD_EMP AND D.COD_DIV "
                       "= C.COD_DIV_PE"_s);
    q.where(u"C.COD_EMP = ?"_s, {empresa});
    switch (f.por) {
    case PesquisaPor::Codigo:
        if (!f.codigo.trimmed().isEmpty()) {
            bool numero = false;
            const int codigo = f.codigo.trimmed().toInt(&numero);
            q.where(u"C.ID_CARREGTO = ?"_s, {numero ? codigo : -1});
        }
        break;
    case PesquisaPor::Filial:
        q.where(u"C.COD_DIV_PE = ?"_s, {f.filial});
        break;
    case PesquisaPor::Data:
        // Whole days: from the first day's start to before the day after the last.
        q.where(u"C.DATA >= ? AND C.DATA < ?"_s,
                {QDateTime(f.de, QTime(0, 0)), QDateTime(f.ate.addDays(1), QTime(0, 0))});
        break;
    case PesquisaPor::Situacao:
        q.where(u"C.STATUS = ?"_s, {f.situacao});
        break;
    }
    q.orderBy(u"C.ID_CARREGTO"_s);
    const db::RowSet lido = q.open(db);
    db::RowSet rs;
    rs.columns = {u"ID_CARREGTO"_s, u"FILIAL"_s, u"DATA"_s, u"STATUS"_s, u"STATUS_DESC"_s};
    for (const QVariantList &row : lido.rows) {
        const QString status = row.value(4).toString().trimmed();
        rs.rows << QVariantList{row.value(0).toInt(),
                                u"00"_s + row.value(1).toString() + u" - "_s +
                                    row.value(2).toString().trimmed(),
                                row.value(3), status, TdmProntaEntrega::DescricaoStatus(status)};
    }
    return rs;
}

} // namespace tarvo::retail
