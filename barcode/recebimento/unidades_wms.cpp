/*
 * Queries and writes over the label table LG_CODEBAR_ETIQUETA, where storage units ('UA') and unit
 * labels ('UF') are both rows, with LG_CODEBAR_UA linking the second to the first. Merging moves
 * those links and sums quantities between two units. Putting away writes an address on the label
 * and keeps the occupied flag of WMS_WAREHOUSE in step with it. The picking query then reads both
 * results, since it takes open units that still have a quantity and an address. The writing
 * procedures throw on refusal, and the batch functions around them add retries and turn the
 * exception into text.
 */
#include "barcode/recebimento/unidades_wms.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/db/value_slices.h"

#include <QHash>
#include <QSqlQuery>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

// The inner join drops a unit whose product is not in CE_PRODUTOS. COD_ETIQUETA ends both
// orderings, so units with equal quantity or validity come out in a fixed order.
db::RowSet UAsAbertasProduto(db::Database &db, int empresa, int codProd, bool porValidade)
{
    QSqlQuery q = db.exec(u"SELECT E.COD_EMP, E.COD_LOTE, E.ITEM AS SEQ_ETIQUETA, E.SEQ AS ITEM_ETIQUETA,"
                          " E.COD_ETIQUETA, E.QTD, E.PESO, E.DT_FABRIC, E.DT_VALIDADE FROM LG_CODEBAR_ETIQUETA E"
                          " INNER JOIN CE_PRODUTOS P ON (P.COD_EMP = E.COD_EMP AND P.COD_PROD = E.COD_PROD)"
                          " WHERE E.COD_EMP = ? AND E.COD_PROD = ? AND E.SITUACAO = 'A' AND E.TIPO_ETIQUETA = 'UA'"
                          " AND E.QTD > 0 ORDER BY "_s +
                              (porValidade ? u"E.DT_VALIDADE, E.COD_ETIQUETA"_s : u"E.QTD, E.COD_ETIQUETA"_s),
                          {empresa, codProd});
    return db::RowSet::fromQuery(q);
}

// The content is found through the link's current COD_ETIQUETA_UA. After a merge the master
// therefore lists the moved labels too, and the origin lists none.
db::RowSet ConteudoUA(db::Database &db, int empresa, const QString &unidade)
{
    QSqlQuery q = db.exec(u"SELECT E.COD_EMP, E.COD_ETIQUETA, E.QTD, E.PESO, E.DT_FABRIC, E.DT_VALIDADE"
                          " FROM LG_CODEBAR_ETIQUETA E INNER JOIN LG_CODEBAR_UA UA ON (UA.COD_EMP = E.COD_EMP"
                          " AND UA.COD_ETIQUETA_UF = E.COD_ETIQUETA) WHERE E.COD_EMP = ? AND UA.COD_ETIQUETA_UA = ?"
                          " AND E.SITUACAO = 'A' AND E.TIPO_ETIQUETA = 'UF' ORDER BY E.COD_ETIQUETA"_s,
                          {empresa, unidade});
    return db::RowSet::fromQuery(q);
}

namespace {

// The dates stay as QVariant so that a null is recognised when units are compared and goes back to
// the table as null.
struct UnidadeLida {
    int codProd = 0;
    double qtd = 0;
    double peso = 0;
    QVariant fabricacao;
    QVariant validade;
};

// Throws unless the code is an open storage unit of the company. A quantity of zero passes here,
// so a caller that needs stock has to test for it.
UnidadeLida leUnidadeAberta(db::Database &db, int empresa, const QString &codigo)
{
    QSqlQuery q = db.exec(u"SELECT COD_PROD, COALESCE(QTD, 0), COALESCE(PESO, 0), DT_FABRIC, DT_VALIDADE"
                          " FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ? AND COD_ETIQUETA = ?"
                          " AND SITUACAO = 'A' AND TIPO_ETIQUETA = 'UA'"_s,
                          {empresa, codigo});
    if (!q.next())
        throw Error(u"Etiqueta UA %1 não está aberta!"_s.arg(codigo));
    return {q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3), q.value(4)};
}

} // namespace

void PRC_ERP_CODEBAR_UNIFICA_ETIQUETAS_UA(db::Database &db, int PCOD_EMP, const QString &PCOD_ETIQUETA_UA_ORIGEM,
                                          const QString &PCOD_ETIQUETA_UA_DESTINO, const QString &PUSUARIO)
{
    // With one code on both sides a unit of 10 would first become 20 and then be set to 0 by the
    // last update, losing the stock.
    if (PCOD_ETIQUETA_UA_ORIGEM == PCOD_ETIQUETA_UA_DESTINO)
        throw Error(u"A UA de origem é a própria UA mestre!"_s);
    if (PUSUARIO.size() > 60)
        throw Error(u"O campo USUARIO_UNIFICACAO_UA aceita até 60 caracteres (informados %1)."_s.arg(PUSUARIO.size()));
    db::Transaction tx(db);
    // The locks come before the reads, so the quantities and dates used below cannot change before
    // they are written. The fixed order by code makes two opposite merges, A into B and B into A,
    // wait for each other instead of deadlocking on these rows.
    db::lockRows(db,
                 u"SELECT COD_ETIQUETA FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ? AND COD_ETIQUETA IN (?, ?)"
                 " ORDER BY COD_ETIQUETA"_s,
                 {PCOD_EMP, PCOD_ETIQUETA_UA_ORIGEM, PCOD_ETIQUETA_UA_DESTINO});
    const UnidadeLida origem = leUnidadeAberta(db, PCOD_EMP, PCOD_ETIQUETA_UA_ORIGEM);
    const UnidadeLida destino = leUnidadeAberta(db, PCOD_EMP, PCOD_ETIQUETA_UA_DESTINO);
    // Only the origin needs stock; an emptied destination may receive. A merged origin stays open
    // with zero, so this test is what refuses to merge it a second time, for instance when a code
    // is repeated in the list given to UnificaUAs.
    if (origem.qtd <= 0)
        throw Error(u"Etiqueta UA %1 sem quantidade para unificar!"_s.arg(PCOD_ETIQUETA_UA_ORIGEM));
    if (origem.codProd != destino.codProd)
        throw Error(u"A UA %1 é de outro produto!"_s.arg(PCOD_ETIQUETA_UA_ORIGEM));
    const QDateTime agora = db::DataHoraServidor(db);
    // COALESCE keeps the first unit across chained merges: a label moved from A to B and later
    // from B to C still has A as its original. The assignment reads the link's value from before
    // this update, which is the origin.
    db.exec(u"UPDATE LG_CODEBAR_UA SET COD_ETIQUETA_UA_ORIGINAL = COALESCE(COD_ETIQUETA_UA_ORIGINAL, COD_ETIQUETA_UA),"
            " COD_ETIQUETA_UA = ?, USUARIO_UNIFICACAO_UA = ?, DATA_HORA_UNIFICACAO_UA = ?"
            " WHERE COD_EMP = ? AND COD_ETIQUETA_UA = ?"_s,
            {PCOD_ETIQUETA_UA_DESTINO, PUSUARIO, agora, PCOD_EMP, PCOD_ETIQUETA_UA_ORIGEM});
    // A missing validity counts as later than any date, and on equal dates the destination keeps
    // its own. With validities on day 10 at the origin and day 20 at the destination, the origin's
    // is taken, and its fabrication date goes with it so that the pair stays from one unit.
    const bool origemMaisCedo = !origem.validade.isNull() &&
                                (destino.validade.isNull() ||
                                 origem.validade.toDateTime() < destino.validade.toDateTime());
    // The sum is made on the stored value, with null counted as zero: 30 in the destination and 12
    // in the origin give 42.
    db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET QTD = COALESCE(QTD, 0) + ?, PESO = COALESCE(PESO, 0) + ?,"
            " DT_FABRIC = ?, DT_VALIDADE = ? WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s,
            {origem.qtd, origem.peso, origemMaisCedo ? origem.fabricacao : destino.fabricacao,
             origemMaisCedo ? origem.validade : destino.validade, PCOD_EMP, PCOD_ETIQUETA_UA_DESTINO});
    // Must follow the addition, in the same transaction, or the goods would be counted twice.
    // SITUACAO is left as it is; the zero quantity is what takes the origin out of
    // UAsAbertasProduto and the picking suggestion.
    db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET QTD = 0, PESO = 0 WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s,
            {PCOD_EMP, PCOD_ETIQUETA_UA_ORIGEM});
    tx.commit();
}

QString UnificaUAs(db::Database &db, int empresa, const QString &mestre, const QStringList &unidades,
                   const QString &apelido)
{
    // Lives outside the lambda so that the handler can name the unit being merged when the error
    // came. A failure in the final commit names the last unit.
    QString atual;
    try {
        // The transaction is opened inside the retried block, so a new attempt starts again from
        // the first unit with a transaction of its own. An empty list merges nothing and counts as
        // success.
        db::runWithRetries(db, [&] {
            db::Transaction tx(db);
            for (const QString &u : unidades) {
                atual = u;
                PRC_ERP_CODEBAR_UNIFICA_ETIQUETAS_UA(db, empresa, u, mestre, apelido);
            }
            tx.commit();
        });
    } catch (const std::exception &e) {
        return u"ERRO ao unificar etiqueta UA "_s + atual + u" ! Processo abortado!!!"_s + u"\n"_s +
               u"Msg.Original: "_s + errorMessage(e);
    }
    return {};
}

// A label with no SITUACAO counts as open here and is listed, as are units emptied by a merge. The
// left join keeps a unit whose product is not registered, with a null PRODUTO.
db::RowSet PRC_ERP_CB_PESQUISA_UA(db::Database &db, int PCOD_EMP, int PCOD_DIV, const QString &PCOD_LOTE, int PITEM)
{
    QSqlQuery q = db.exec(
        u"SELECT E.SEQ, E.COD_PROD, P.DESCRICAO AS PRODUTO, E.UNID, E.QTD, E.PESO, E.DT_FABRIC, E.DT_VALIDADE,"
        " E.ENDERECO, E.COD_ETIQUETA, E.USUARIO_CAD, E.DT_HR_CAD, E.TIPO_ETIQUETA, E.COD_EMP, E.COD_DIV,"
        " E.COD_LOTE, E.SITUACAO, E.IMPRESSA, E.USUARIO_FAT, E.DT_HR_FAT, E.USUARIO_CANC, E.DT_HR_CANC,"
        " E.TARA_EMBALAGEM, E.TARA_EMBALAGEM_INT FROM LG_CODEBAR_ETIQUETA E"
        " LEFT JOIN CE_PRODUTOS P ON (P.COD_EMP = E.COD_EMP AND P.COD_PROD = E.COD_PROD)"
        " WHERE E.COD_EMP = ? AND E.COD_DIV = ? AND E.COD_LOTE = ? AND E.ITEM = ? AND E.TIPO_ETIQUETA = 'UA'"
        " AND COALESCE(E.SITUACAO, 'A') <> 'C' ORDER BY E.SEQ"_s,
        {PCOD_EMP, PCOD_DIV, PCOD_LOTE, PITEM});
    return db::RowSet::fromQuery(q);
}

// Quantities are the accumulated ones of the receiving item, not a sum over its labels. An item
// without a registered product still appears, with a null description.
db::RowSet ItensLoteEnderecamento(db::Database &db, int empresa, int filial, const QString &lote)
{
    QSqlQuery q = db.exec(u"SELECT I.ITEM, I.COD_PROD, P.DESCRICAO, I.UNID, I.QTD_ACUM AS QTD, I.PESO_ACUM AS PESO_BRUTO,"
                          " I.COD_LOTE FROM LG_CODEBAR_RECEB_ITEM I LEFT JOIN CE_PRODUTOS P ON (P.COD_EMP = I.COD_EMP"
                          " AND P.COD_PROD = I.COD_PROD) WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND I.COD_LOTE = ?"
                          " ORDER BY I.ITEM"_s,
                          {empresa, filial, lote});
    return db::RowSet::fromQuery(q);
}

// The text is compared as given, without trimming; EnderecaUAs trims what was typed before it gets
// here.
bool EnderecoCadastrado(db::Database &db, int empresa, const QString &endereco)
{
    return db.scalar(u"SELECT COUNT(*) FROM WMS_WAREHOUSE WHERE COD_EMP = ? AND ENDERECO = ?"_s, {empresa, endereco})
               .toInt() > 0;
}

// Lengths are checked before the transaction opens, and the address before the first write, so a
// refusal changes nothing.
void PRC_ERP_GRAVA_ENDERECO_WMS(db::Database &db, const PRC_ERP_GRAVA_ENDERECO_WMS_Args &a)
{
    if (a.PENDERECO.size() > 100)
        throw Error(u"O campo ENDERECO aceita até 100 caracteres (informados %1)."_s.arg(a.PENDERECO.size()));
    if (a.PUSUARIO.size() > 60)
        throw Error(u"O campo USUARIO_ALT aceita até 60 caracteres (informados %1)."_s.arg(a.PUSUARIO.size()));
    db::Transaction tx(db);
    // The old address is read under the lock, so it is still the one being replaced when the
    // updates run. A null address reads as empty, meaning there is none to free.
    QSqlQuery q = db::lockRows(db,
                               u"SELECT COALESCE(ENDERECO, '') FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ?"
                               " AND COD_ETIQUETA = ?"_s,
                               {a.PCOD_EMP, a.PCOD_ETIQUETA});
    if (!q.next())
        throw Error(u"Etiqueta %1 não encontrada!"_s.arg(a.PCOD_ETIQUETA));
    const QString anterior = q.value(0).toString();
    if (!EnderecoCadastrado(db, a.PCOD_EMP, a.PENDERECO))
        throw Error(u"Endereço não cadastrado"_s);
    // The label has to move before the old address is tested below: that test looks for open
    // labels still there, and would find this one.
    db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET ENDERECO = ? WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s,
            {a.PENDERECO, a.PCOD_EMP, a.PCOD_ETIQUETA});
    db.exec(u"UPDATE WMS_WAREHOUSE SET OCUPADO = 'S', USUARIO_ALT = ?, DATA_HR_ALT = ? WHERE COD_EMP = ?"
            " AND ENDERECO = ?"_s,
            {a.PUSUARIO, a.PDATA, a.PCOD_EMP, a.PENDERECO});
    // With two open units at A1, moving the first to B2 leaves A1 occupied because the second is
    // found there; moving the second as well sets it to 'N'. Skipped for a unit that had no
    // address or keeps the same one.
    if (!anterior.isEmpty() && anterior != a.PENDERECO)
        db.exec(u"UPDATE WMS_WAREHOUSE SET OCUPADO = 'N' WHERE COD_EMP = ? AND ENDERECO = ?"
                " AND NOT EXISTS (SELECT 1 FROM LG_CODEBAR_ETIQUETA E WHERE E.COD_EMP = WMS_WAREHOUSE.COD_EMP"
                " AND E.ENDERECO = WMS_WAREHOUSE.ENDERECO AND E.SITUACAO = 'A')"_s,
                {a.PCOD_EMP, anterior});
    tx.commit();
}

// Stops at the first failure. With three units to write and the second refused, gravados is 1,
// erro has the reason and the third is not tried.
ResultadoEnderecamento EnderecaUAs(db::Database &db, int empresa, const QList<EnderecoUA> &unidades,
                                   const QString &usuario)
{
    ResultadoEnderecamento r;
    for (const EnderecoUA &u : unidades) {
        const QString para = u.para.trimmed();
        // Skipped units are not counted in gravados. An empty new address means no change; it does
        // not clear the current one.
        if (para.isEmpty() || para == u.de.trimmed())
            continue;
        try {
            // The server's time is read inside the retried block, so the stamp belongs to the
            // attempt that succeeds.
            db::runWithRetries(db, [&] {
                PRC_ERP_GRAVA_ENDERECO_WMS(db, {.PCOD_EMP = empresa,
                                                .PCOD_ETIQUETA = u.codigo,
                                                .PENDERECO = para,
                                                .PDATA = db::DataHoraServidor(db),
                                                .PUSUARIO = usuario});
            });
        } catch (const std::exception &e) {
            r.erro = errorMessage(e);
            return r;
        }
        ++r.gravados;
    }
    return r;
}

// Works in three steps: sum what the batch asks per product, read the addressed units of those
// products, then hand units to each product until its quantity is met. Two orders asking 5 and 7
// of one product give a single demand of 12. Nothing is reserved, so the result is only a
// suggestion from the stock at that moment.
db::RowSet PRC_ERP_WMS_CONS_SUG_ENDERECO_LOTE(db::Database &db, int PCOD_EMP, int PCOD_LOTE)
{
    // The reads get 180 seconds where the engine can bound a statement's time.
    db::Transaction tx(db);
    // SET LOCAL counts in milliseconds and lasts until the transaction ends, so it needs the
    // transaction opened above and does not affect later work on the connection.
    if (db.dialect().engine() == db::Engine::Postgres)
        db.exec(u"SET LOCAL statement_timeout = 180000"_s);
    // The batch's orders as a set of their own, read before their items, each item by its order's
    // key: never analysed, the engines read the company's orders and items for the batch's few.
    // Ordered as PV_PEDIDO_EMP_LOTE holds them, so that PostgreSQL takes that index, which alone
    // has the batch, rather than a shallower one bounded by the company only.
    QSqlQuery q = db.exec(
        u"WITH PEDIDO AS MATERIALIZED (SELECT P.COD_EMP, P.COD_PED FROM PV_PEDIDO P"
        " WHERE P.COD_EMP = ? AND P.COD_LOTE = ? AND COALESCE(P.SITUACAO, '') <> 'C'"
        " AND EXISTS (SELECT 1 FROM VD_LOTE_CADPED L WHERE L.COD_EMP = P.COD_EMP"
        " AND L.COD_LOTE = P.COD_LOTE AND L.SITUACAO = '0')"
        " ORDER BY P.COD_EMP, P.COD_LOTE, P.SEQ_ENTREGA)"
        " SELECT PR.COD_PROD, PR.DESCRICAO, SUM(COALESCE(I.QTD, 0)), PR.UNID, S.DESCRICAO"
        " FROM PEDIDO O JOIN PV_PED_ITEM I ON I.COD_EMP = O.COD_EMP AND I.COD_PED = O.COD_PED"
        // The product by its code's own index: beside the company a database never analysed
        // takes a wide catalogue for a handful of rows and reads them all for each item.
        " JOIN CE_PRODUTOS PR ON "_s + db::columnLeadingNoIndex(db, u"PR.COD_EMP"_s) +
            u" = I.COD_EMP AND PR.COD_PROD = "_s + db.dialect().integerCode(u"TRIM(I.COD_PROD)"_s) +
            u" LEFT JOIN CE_SETORESTOQUE S ON S.COD_EMP = PR.COD_EMP AND S.COD_SET = PR.COD_SET"
            " WHERE COALESCE(I.CANCELADO, 'N') <> 'S'"
            " GROUP BY PR.COD_PROD, PR.DESCRICAO, PR.UNID, S.DESCRICAO ORDER BY S.DESCRICAO, PR.DESCRICAO"_s,
        {PCOD_EMP, PCOD_LOTE});
    // The row is kept in the order of the result's columns, with the quantity also as a number for
    // the countdown below.
    struct Produto {
        QVariantList linha;
        double qtd = 0;
    };
    QList<Produto> produtos;
    QList<int> codigos;
    while (q.next()) {
        const double qtd = q.value(2).toDouble();
        produtos << Produto{{q.value(0), q.value(1), qtd, q.value(3), formatFloat(qtd, 3, false)}, qtd};
        // Four nulls hold positions 5 to 8, the unit's columns, which puts the sector at 9. These
        // positions must match r.columns and the assignments in the last loop.
        produtos.last().linha << QVariant() << QVariant() << QVariant() << QVariant() << q.value(4);
        codigos << q.value(0).toInt();
    }
    // The addressed open units of those products, earliest validity first.
    QHash<int, QList<QVariantList>> unidades;
    // The company is bound before the slice because its marker comes first in the statement. Rows
    // are appended as read, so each product's list keeps the order by validity.
    db::forEachSlice(codigos, [&](const QString &marcas, const QVariantList &slice) {
        QSqlQuery u = db.exec(u"SELECT COD_PROD, ENDERECO, COD_LOTE, QTD, DT_VALIDADE FROM LG_CODEBAR_ETIQUETA"
                              " WHERE COD_EMP = ? AND COD_PROD IN ("_s +
                                  marcas +
                                  u") AND TIPO_ETIQUETA = 'UA' AND SITUACAO = 'A' AND QTD > 0"
                                  " AND COALESCE(ENDERECO, '') <> '' ORDER BY COD_PROD, DT_VALIDADE, COD_ETIQUETA"_s,
                              QVariantList{PCOD_EMP} + slice);
        while (u.next())
            unidades[u.value(0).toInt()] << QVariantList{u.value(1), u.value(2), u.value(3), u.value(4)};
    });
    db::RowSet r;
    r.columns = {u"COD_PROD"_s, u"DESCRICAO"_s, u"QTD"_s,    u"UNID"_s,           u"QTD_FORMATADA"_s,
                 u"ENDERECO"_s, u"COD_LOTE"_s,  u"QTD_TOT"_s, u"DT_VALIDADE_UA"_s, u"SETOR"_s};
    // Goes through the list, not the hash, since the hash has no order and the rows must stay by
    // sector and product name.
    for (const Produto &p : produtos) {
        double falta = p.qtd;
        // value() returns a copy, kept alive by the const reference, and gives an empty list for a
        // product without units.
        const QList<QVariantList> &doProduto = unidades.value(p.linha[0].toInt());
        if (doProduto.isEmpty())
            r.rows << p.linha;
        // Asked 100 with units of 60, 50 and 40, the first leaves 40 missing, the second brings it
        // to -10 and the third is not used. The second row still shows the whole 50, not the 40
        // needed. When the units run out first, the shortage shows only by comparing QTD with the
        // sum of QTD_TOT.
        for (const QVariantList &u : doProduto) {
            if (falta <= 0)
                break;
            QVariantList linha = p.linha;
            linha[5] = u[0];
            linha[6] = u[1];
            linha[7] = u[2];
            linha[8] = db::toDate(u[3]);
            r.rows << linha;
            falta -= u[2].toDouble();
        }
    }
    tx.commit();
    return r;
}

} // namespace tarvo::barcode
