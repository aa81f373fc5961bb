#include "sales/pesquisa_lote_pedido.h"

#include "framework/db/database.h"
#include "framework/db/text_collation.h"

#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

const QString kSituacao = u"CASE WHEN L.SITUACAO = '0' THEN 'ABERTO'"
                          " WHEN L.SITUACAO = '1' THEN 'FECHADO' END AS SIT"_s;

} // namespace

QString ItinerarioLista::texto() const
{
    return QStringLiteral("%1-%2").arg(codigo, 3, 10, QLatin1Char('0')).arg(descricao);
}

QList<ItinerarioLista> ItinerariosPesquisaLote(db::Database &db, int company)
{
    QList<ItinerarioLista> lista{{0, u"TODOS"_s}};
    // Only the company's itineraries: the batches found are the company's anyway.
    QSqlQuery q =
        db.exec(u"SELECT ITNCOD, ITNDES FROM LG_ITINERARIO WHERE COD_EMP = ? ORDER BY ITNDES"_s +
                    db::textCollationClause(db.engine()) + u", ITNCOD"_s,
                {company});
    while (q.next())
        lista << ItinerarioLista{q.value(0).toInt(), q.value(1).toString().trimmed()};
    return lista;
}

int CodigoItinerarioLista(const QString &texto)
{
    const qsizetype traco = texto.indexOf(QLatin1Char('-'));
    return traco < 0 ? 0 : texto.left(traco).trimmed().toInt();
}

bool OfereceLotesFechados(const QString &formChamador)
{
    return formChamador == QLatin1String(kChamadorLotesFechados);
}

bool LotesFechadosTravados(const QString &formChamador, const QString &exibeLoteFecMercCarreg)
{
    return OfereceLotesFechados(formChamador) && exibeLoteFecMercCarreg == QLatin1String("S");
}

SituacoesLote SituacoesPesquisaLote(const QString &formChamador,
                                    const QString &exibeLoteFecMercCarreg, bool lotesFechados)
{
    if (LotesFechadosTravados(formChamador, exibeLoteFecMercCarreg))
        return SituacoesLote::Fechados;
    return lotesFechados ? SituacoesLote::AbertosEFechados : SituacoesLote::Abertos;
}

QString ParametroExibeLotesFechados(db::Database &db, int company)
{
    return db
        .scalar(u"SELECT EXIBE_LOTE_FEC_MERC_CARREG FROM TPARAMETROS WHERE COD_EMP = ?"_s,
                {company})
        .toString()
        .trimmed();
}

db::RowSet PesquisaLotesCadastrados(db::Database &db, int company, const FiltroPesquisaLote &f)
{
    QString sql = u"SELECT L.COD_LOTE, I.ITNCOD, I.ITNDES, V.MODELO, V.CAPAC_KG, V.CAPAC_CUBADO,"
                  " L.DATA, L.COD_EMP, "_s +
                  kSituacao +
                  u" FROM VD_LOTE_CADPED L"
                  " INNER JOIN LG_ITINERARIO I ON I.COD_EMP = L.COD_EMP AND I.ITNCOD = L.ITN_COD"
                  " LEFT JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP AND V.COD_VEI = L.COD_VEI"
                  " WHERE I.COD_EMP = ?"_s;
    QVariantList params{company};
    if (f.itinerario != 0) {
        sql += u" AND I.ITNCOD = ?"_s;
        params << f.itinerario;
    }
    switch (f.situacoes) {
    case SituacoesLote::Abertos:
        sql += u" AND L.SITUACAO = '0'"_s;
        break;
    case SituacoesLote::Fechados:
        sql += u" AND L.SITUACAO = '1'"_s;
        break;
    case SituacoesLote::AbertosEFechados:
        sql += u" AND L.SITUACAO IN ('0', '1')"_s;
        break;
    }
    if (f.somenteDia.isValid()) {
        sql += u" AND L.DATA = ?"_s;
        params << f.somenteDia;
    }
    sql += u" ORDER BY L.COD_LOTE"_s;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

QString SituacaoLoteTexto(const QString &situacao)
{
    if (situacao == QLatin1String("0"))
        return u"ABERTO"_s;
    if (situacao == QLatin1String("1"))
        return u"FECHADO"_s;
    return QString();
}

db::RowSet CarregaLoteCadastrado(db::Database &db, int company, int batch)
{
    QSqlQuery q = db.exec(u"SELECT L.*, "_s + kSituacao +
                              u" FROM VD_LOTE_CADPED L WHERE L.COD_EMP = ? AND L.COD_LOTE = ?"_s,
                          {company, batch});
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::sales
