/*
 * Answers the queries of the loading window, from the branch choice and the search for loads to
 * the details and documents of one load. Both load searches select the same five columns, because
 * comDescricao reshapes them by position into the rows shown. The functions only read, and keep
 * nothing between calls. Missing records come back as blank texts, false or an empty row set, not
 * as errors.
 */
#include "retail/pesquisa_carregamento.h"

#include "framework/app/lookup_query.h"
#include "framework/db/database.h"
#include "invoicing/nota_por_numero.h"
#include "retail/tdm_pronta_entrega.h"

#include <QSqlQuery>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

QList<FilialProntaEntrega> FiliaisProntaEntrega(db::Database &db, const app::LookupScope &escopo)
{
    app::LookupQuery q(
        u"SELECT D.COD_DIV, D.RAZAO_SOCIAL FROM TDIVISAO D JOIN "
        "PE_VEICULOS_EMBARQUE V ON V.COD_EMP = D.COD_EMP AND V.COD_DIV = D.COD_DIV"_s);
    q.where(u"D.COD_EMP = ?"_s, {escopo.company});
    // The restriction applies only with the flag at "S"; any other value lists every van branch of
    // the company.
    if (app::trimmedFlag(escopo.habVisFil) == u"S"_s)
        app::restrictToVisibleBranches(q, u"D.COD_DIV"_s, escopo);
    q.orderBy(u"D.COD_DIV"_s);
    const db::RowSet rs = q.open(db);
    QList<FilialProntaEntrega> filiais;
    // The "00" is a fixed prefix, not padding to a width: branch 5 shows as "005-" plus its name
    // and branch 12 as "0012-" plus its name. CodigoFilialItem reads either form back.
    for (const QVariantList &row : rs.rows)
        filiais << FilialProntaEntrega{row.value(0).toInt(), u"00"_s + row.value(0).toString() +
                                                                 u"-"_s +
                                                                 row.value(1).toString().trimmed()};
    return filiais;
}

// Cuts at the first dash only, so a dash in the branch name does no harm: "005-LOJA-SUL" gives
// "005" and then 5, the leading zeros being ignored. Text without a leading number gives 0.
int CodigoFilialItem(const QString &item)
{
    return item.section(u'-', 0, 0).trimmed().toInt();
}

namespace {

// The rows read with the branch as shown and the status described.
db::RowSet comDescricao(const db::RowSet &lido)
{
    // Expects load, branch code, branch name, date and status in that order. Code and name merge
    // into FILIAL and the description is added, so five columns come in and five different ones go
    // out.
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

} // namespace

db::RowSet PesquisarCarregamentos(db::Database &db, int empresa, const FiltroCarregamento &f)
{
    app::LookupQuery q(u"SELECT C.ID_CARREGTO, D.COD_DIV, D.RAZAO_SOCIAL, C.DATA, C.STATUS FROM "
                       "PE_CARREGAMENTO C JOIN TDIVISAO D ON D.COD_EMP = C.COD_EMP AND D.COD_DIV "
                       "= C.COD_DIV_PE"_s);
    q.where(u"C.COD_EMP = ?"_s, {empresa});
    switch (f.por) {
    case PesquisaPor::Codigo:
        // A blank code adds no condition, leaving the company as the only filter.
        if (!f.codigo.trimmed().isEmpty()) {
            bool numero = false;
            const int codigo = f.codigo.trimmed().toInt(&numero);
            // toInt also fails on a number too large for an int, so that is treated like letters:
            // the search runs with -1 as the code instead of dropping the condition and listing
            // every load.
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
    return comDescricao(q.open(db));
}

db::RowSet CarregamentosPorSituacao(db::Database &db, int empresa, const QStringList &situacoes)
{
    app::LookupQuery q(u"SELECT C.ID_CARREGTO, D.COD_DIV, D.RAZAO_SOCIAL, C.DATA, C.STATUS FROM "
                       "PE_CARREGAMENTO C JOIN TDIVISAO D ON D.COD_EMP = C.COD_EMP AND D.COD_DIV "
                       "= C.COD_DIV_PE"_s);
    q.where(u"C.COD_EMP = ?"_s, {empresa});
    QStringList marcas;
    QVariantList valores;
    for (const QString &s : situacoes) {
        marcas << u"?"_s;
        valores << s;
    }
    // One placeholder per status keeps the values bound: two statuses give "IN (?, ?)". An empty
    // list becomes "IN (NULL)", which is valid SQL and matches no row, whereas "IN ()" would be a
    // syntax error.
    q.where(u"C.STATUS IN ("_s + (marcas.isEmpty() ? u"NULL"_s : marcas.join(u", "_s)) + u")"_s,
            valores);
    // The load's code settles the order of loads registered at the same moment.
    q.orderBy(u"C.DATAHORA_CAD, C.ID_CARREGTO"_s);
    return comDescricao(q.open(db));
}

bool ParametrosProntaEntregaCompletos(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(u"SELECT COD_DIV_CD, TIPO_MOVTO_EMB, CLIENTE_EMB, FORNECEDOR_EMB, "
                          "TRAT_FISCAL_NFE_EMB, CFOP_ENTRADA_EMB FROM PE_PARAMETROS WHERE "
                          "COD_EMP = ?"_s,
                          {empresa});
    if (!q.next())
        return false;
    // The first five columns are numeric codes, and NULL and 0 both read as 0, so either makes the
    // parameters incomplete, as does a company without a row. The CFOP is text and is tested
    // apart. The columns for the return are not looked at here.
    for (int c = 0; c < 5; ++c)
        if (q.value(c).toInt() == 0)
            return false;
    return !q.value(5).toString().trimmed().isEmpty();
}

namespace {
// A code that is NULL or 0 gives an empty text. A code whose name was not found still shows, as in
// "7 - ", so a LEFT JOIN without a match stays visible.
QString comCodigo(const QVariant &codigo, const QVariant &nome)
{
    return codigo.isNull() || codigo.toInt() == 0
               ? QString()
               : codigo.toString() + u" - "_s + nome.toString().trimmed();
}
} // namespace

DadosAberturaFilial LeDadosAberturaFilial(db::Database &db, int empresa, int filialPE)
{
    DadosAberturaFilial d;
    // The LEFT JOINs keep the van branch's row even when its vehicle or carrier has no record.
    // Should the branch have several rows, the one with the lowest vehicle code is used.
    QSqlQuery v = db.exec(u"SELECT V.COD_VEI, VE.MODELO, V.COD_TRANSP, T.RAZAO_SOCIAL FROM "
                          "PE_VEICULOS_EMBARQUE V LEFT JOIN LG_VEICULO VE ON VE.COD_EMP = "
                          "V.COD_EMP AND VE.COD_VEI = V.COD_VEI LEFT JOIN NF_TRANSP T ON "
                          "T.COD_EMP = V.COD_EMP AND T.COD_TRANSP = V.COD_TRANSP WHERE "
                          "V.COD_EMP = ? AND V.COD_DIV = ? ORDER BY V.COD_VEI"_s,
                          {empresa, filialPE});
    if (v.next()) {
        d.veiculo = comCodigo(v.value(0), v.value(1));
        d.transportadora = comCodigo(v.value(2), v.value(3));
    }
    // The itinerary depends on the company alone, not on the branch asked for. These are inner
    // joins, so without a boarding customer, or without an itinerary for that customer, no row
    // comes back and the text stays blank.
    QSqlQuery i = db.exec(u"SELECT I.ITNCOD, I.ITNDES FROM PE_PARAMETROS P JOIN TCLIENTES C ON "
                          "C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.CLIENTE_EMB JOIN LG_ITINERARIO "
                          "I ON I.COD_EMP = C.COD_EMP AND I.ITNCOD = C.ITNCOD WHERE P.COD_EMP = ?"_s,
                          {empresa});
    if (i.next())
        d.itinerario = comCodigo(i.value(0), i.value(1));
    return d;
}

DadosLoteDigitacao LeDadosLoteDigitacao(db::Database &db, int empresa, int lote)
{
    DadosLoteDigitacao d;
    QSqlQuery q = db.exec(u"SELECT L.ITN_COD, I.ITNDES, L.COD_VEI, V.MODELO FROM VD_LOTE_CADPED L "
                          "LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = L.COD_EMP AND I.ITNCOD = "
                          "L.ITN_COD LEFT JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP AND "
                          "V.COD_VEI = L.COD_VEI WHERE L.COD_EMP = ? AND L.COD_LOTE = ?"_s,
                          {empresa, lote});
    // An unknown batch leaves both texts empty, which looks the same as a batch with neither value
    // set.
    if (q.next()) {
        d.itinerario = comCodigo(q.value(0), q.value(1));
        d.veiculo = comCodigo(q.value(2), q.value(3));
    }
    return d;
}

db::RowSet DocumentosCarregamento(db::Database &db, int empresa, int idCarregto,
                                  const QString &tipoER)
{
    // The load's invoice read by its key for each document, its number, series and access key
    // (invoicing::ValorDaNotaDoVinculo): joined, never analysed PostgreSQL read the branch's
    // invoices through an index of theirs for each document.
    const auto daNota = [&db](const QString &coluna) {
        // The column is passed with its "L." prefix, and mid(2) drops those two characters for the
        // result's name: "L.NF" comes out as NF.
        return invoicing::ValorDaNotaDoVinculo(db, u"N"_s, u"COD_DIV"_s, coluna) + u" AS "_s +
               coluna.mid(2);
    };
    // The delivery load is limited to 'E' inside the join, not in the WHERE: documents of the
    // closing are still returned, with COD_ROM NULL. The three bound values serve the final WHERE,
    // so the fragments from daNota, which stand before it, must not bring placeholders of their
    // own.
    QSqlQuery q = db.exec(
        u"SELECT D.COD_DIV_PED, D.COD_PED, "_s + daNota(u"L.NF"_s) + u", "_s +
            daNota(u"L.SERIE"_s) + u", "_s + daNota(u"L.NFE_CHAVEACESSO"_s) +
            u", D.COD_LANC_MOVIM, D.COD_DIV_LANC_MOVIM, R.COD_ROM FROM PE_CARREGTO_DOCTOS D "
            "LEFT JOIN PE_CARREGTO_NFE N ON N.COD_EMP = D.COD_EMP AND N.ID_CARREGTO = "
            "D.ID_CARREGTO AND N.TIPO_ER = D.TIPO_ER LEFT JOIN PE_CARREGTO_ROMANEIO R ON "
            "R.COD_EMP = D.COD_EMP AND R.ID_CARREGTO = D.ID_CARREGTO AND D.TIPO_ER = 'E' "
            "WHERE D.COD_EMP = ? AND D.ID_CARREGTO = ? AND D.TIPO_ER = ?"_s,
        {empresa, idCarregto, tipoER});
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::retail
