/*
 * Composes a delivery batch: lists the orders it holds beside the unbatched ones of its itinerary,
 * and moves orders in, out and along the delivery sequence. Membership and position live on the
 * order row, in COD_LOTE and SEQ_ENTREGA, while COD_LOTE_EXC holds the batch it was last taken out
 * of, which automatic composition then passes over. Every writing function opens its own
 * transaction and goes through travaLote before it touches an order. The listings take no lock, so
 * a list may be stale by the time of a write; the updates therefore repeat the batch condition in
 * their WHERE. Entries and removals are audited in the same transaction.
 */
#include "logistics/regras/composicao_auto3.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "logistics/regras/lotes_entrega.h"
#include "sales/auditoria_pedido_lote.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarvo::logistics {

namespace {

// Locks the batch row (current company) inside the caller's transaction and returns its
// itinerary (0 when it has none); refuses a missing or closed batch.
int travaLote(db::Database &db, int codLote)
{
    // The batch row acts as the gate for its orders: each function here that changes them locks it
    // first, so two desks working on the same batch take turns. The state is read by the locking
    // statement itself, so the test below judges the row as locked, not an earlier reading.
    QSqlQuery q = db::lockRows(db,
                               u"SELECT SITUACAO, ITN_COD FROM VD_LOTE_CADPED WHERE COD_EMP = ?"
                               " AND COD_LOTE = ?"_s,
                               {db::currentCompany(), codLote});
    if (!q.next())
        throw Error(u"Lote %1 não encontrado."_s.arg(codLote));
    // Only "0" counts as open; a null state reads as an empty string and is refused too.
    if (q.value(0).toString().trimmed() != u"0"_s)
        throw Error(u"O lote %1 não está aberto."_s.arg(codLote));
    return q.value(1).toInt();
}

// The counterpart of travaLote for reading: no lock and no test of the state, so listing a closed
// batch is not refused here. A null itinerary gives 0.
int itinerarioDoLote(db::Database &db, int codLote)
{
    return db
        .scalar(u"SELECT ITN_COD FROM VD_LOTE_CADPED WHERE COD_EMP = ? AND COD_LOTE = ?"_s,
                {db::currentCompany(), codLote})
        .toInt();
}

// The customer C's place in itinerary ? (bound twice): primary before secondary.
const QString seqCliente = u"CASE WHEN COALESCE(C.ITNCOD, 0) = ? THEN C.SEQ_ENTREGA"
                           " WHEN COALESCE(C.ITNCOD_SEC, 0) = ? THEN C.SEQ_ENTREGA_SEC END"_s;

// The SELECT shared by both reads of listaPedidos, which lets their rows be joined under one set
// of columns. It ends in an open WHERE, to which callers append their conditions. It binds three
// values first, in this order: the itinerary twice for the customer's place, then the company. The
// inner joins leave out an order whose seller, or whose customer's city, has no row; a missing
// movement type or delivery address just gives nulls.
QString selecaoLista()
{
    return u"SELECT P.COD_EMP, P.COD_DIV, P.COD_PED, P.SEQ_ENTREGA, P.DATA, P.DT_ENTREGA,"
           " P.SITUACAO, P.COD_LOTE, P.COD_LOTE_EXC, P.COD_CLI, C.NOME_FANTASIA, C.RAZAO_SOCIAL,"
           " C.LATITUDE_AUX, C.LONGITUDE_AUX, PE.CEP,"
           " PE.ENDERECO, PE.NUMERO, PE.BAIRRO, CE.DESCRICAO AS CIDADE, PE.UF, TM.APELIDO,"
           " P.COD_VEND, V.NOME AS VENDEDOR, C.HORARIO_ENTREGA_1, C.HORARIO_ENTREGA_2,"
           " C.HORARIO_ENTREGA_3, C.HORARIO_ENTREGA_4, C.DADOS_ENTREGA, P.USU_DESBLOQ,"
           " P.DAT_DESBLOQ, P.MOT_BLOQ, P.USUARIO_EMPROCESSO, P.DT_STATUS_EMPROCESSO, "_s +
           seqCliente +
           // CROSS JOIN keeps the orders first on SQLite, which would rather walk the
           // itinerary's customers and find each one's orders.
           u" AS SEQ_ENTREGA_CLI FROM PV_PEDIDO P CROSS JOIN TCLIENTES C"
           " INNER JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"
           " INNER JOIN TCIDADES CC ON CC.COD_EMP = C.COD_EMP AND CC.COD_CID = C.CIDADE"
           " LEFT JOIN VD_TIPOMOVTO TM ON TM.COD_EMP = P.COD_EMP AND TM.COD_TIPO_OP = P.TIPO_MOVTO"
           " LEFT JOIN PV_PEDIDO_ENDERECO PE ON PE.COD_EMP = P.COD_EMP AND PE.COD_PED = P.COD_PED"
           " LEFT JOIN TCIDADES CE ON CE.COD_EMP = PE.COD_EMP AND CE.COD_CID = PE.CIDADE"
           " WHERE C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI AND P.COD_EMP = ?"_s;
}

// The batch's own orders and the candidates are read apart, each by its own index (the batch,
// the period), and merged here: one statement with an OR between them would walk every order.
db::RowSet listaPedidos(db::Database &db, int codLote, int itinerario,
                        const FiltroCompoIII &filtro)
{
    const int company = db::currentCompany();
    // The filter does not touch this read: orders already in the batch are listed whatever their
    // division, period or state.
    QSqlQuery doLote = db.exec(selecaoLista() + u" AND P.COD_LOTE = ?"_s,
                               {itinerario, itinerario, company, codLote});
    db::RowSet rows = db::RowSet::fromQuery(doLote);

    // The company's parameter decides which candidates qualify. With 'S', any state but cancelled
    // will do if the order has a value above zero; otherwise the order must be open, in separation
    // or in process, and its value is not looked at.
    const QString finalizados =
        db.scalar(u"SELECT CONSIDERA_PED_FINALIZ_COMPOIII FROM TPARAMETROS WHERE COD_EMP = ?"_s,
                  {company})
            .toString()
            .trimmed();
    // "+ 0": the orders outside a batch are found by their period; through the batches' index
    // they are every order of the company never batched, which without statistics look as few.
    QString sql = selecaoLista() + u" AND P.COD_LOTE + 0 IS NULL AND COALESCE(P.COD_LOTE_EXC, 0)"
                                   " <> ? AND COALESCE(P.NUMVENPDV, '') = '' AND C.ITNCOD = ?"_s;
    // Values follow the order of the question marks: three for the shared SELECT, then the batch
    // for COD_LOTE_EXC and the itinerary for C.ITNCOD. The conditions appended below must add
    // their values in the same order as their text. Candidates are matched by the customer's
    // primary itinerary; the secondary one matters just for the place of orders already in the
    // batch.
    QVariantList params{itinerario, itinerario, company, codLote, itinerario};
    sql += finalizados == u"S"_s
               ? u" AND P.SITUACAO <> 'C' AND COALESCE(P.VR_PEDIDO, 0) > 0"_s
               : u" AND P.SITUACAO IN ('A', 'S', 'P')"_s;
    // Division 0 stands for no division filter.
    if (filtro.codDiv != 0) {
        sql += u" AND P.COD_DIV = ?"_s;
        params << filtro.codDiv;
    }
    // The columns hold a time of day: the last day counts up to its end.
    const QString coluna = filtro.porEntrega ? u"P.DT_ENTREGA"_s : u"P.DATA"_s;
    sql += u" AND "_s + coluna + u" >= ? AND "_s + coluna + u" < ?"_s;
    // For a filter from the 1st to the 10th the bounds are the 1st at 00:00 and the 11th at 00:00,
    // the latter excluded, so an order of the 10th at 18:30 is listed.
    params << QDateTime(filtro.de, QTime(0, 0)) << QDateTime(filtro.ate.addDays(1), QTime(0, 0));
    QSqlQuery candidatos = db.exec(sql, params);
    // No order should come twice: the first read asks for this batch's number and this one for a
    // null batch.
    const db::RowSet outros = db::RowSet::fromQuery(candidatos);
    rows.rows.append(outros.rows);

    const qsizetype seq = rows.requireColumn(u"SEQ_ENTREGA"_s);
    const qsizetype ped = rows.requireColumn(u"COD_PED"_s);
    // Orders by position, those without one last, and equal positions by order number. For
    // example, orders 12 (position 2), 5 (none), 9 (position 2) and 7 (position 1) come out as 7,
    // 9, 12, 5.
    std::stable_sort(rows.rows.begin(), rows.rows.end(),
                     [seq, ped](const QVariantList &a, const QVariantList &b) {
                         // When just one of the two lacks a position, the one that has it goes
                         // first: returning semB is true exactly when the missing one is b.
                         // Testing this before the numbers matters, as a null would read as 0 and
                         // jump to the front.
                         const bool semA = a[seq].isNull(), semB = b[seq].isNull();
                         if (semA != semB)
                             return semB;
                         if (!semA && a[seq].toInt() != b[seq].toInt())
                             return a[seq].toInt() < b[seq].toInt();
                         return a[ped].toInt() < b[ped].toInt();
                     });
    const qsizetype sit = rows.requireColumn(u"SITUACAO"_s);
    // The computed column goes at the end of both the column list and each row, so the indexes
    // taken above stay valid and every cell lines up with its name.
    rows.columns.append(u"SIT_PEDIDO"_s);
    for (QVariantList &row : rows.rows)
        row.append(SituacaoPedidoCompoIII(row[sit].toString()));
    return rows;
}

// The batch's orders with their customer's place in its itinerary, in delivery order.
QList<QPair<int, QVariant>> lugaresCadastro(db::Database &db, int codLote, int itinerario)
{
    // The left join keeps an order whose customer row is missing; its place is then null, as it is
    // for a customer whose primary and secondary itineraries are both others. Rows come by order
    // number, and the caller writes each one by its key.
    QSqlQuery q = db.exec(u"SELECT P.COD_PED, "_s + seqCliente +
                              u" FROM PV_PEDIDO P LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP"
                              " AND C.COD_CLI = P.COD_CLI WHERE P.COD_EMP = ? AND P.COD_LOTE = ?"
                              " ORDER BY P.COD_PED"_s,
                          {itinerario, itinerario, db::currentCompany(), codLote});
    // The result is read out in full before the caller starts updating the same table.
    QList<QPair<int, QVariant>> l;
    while (q.next())
        l.append({q.value(0).toInt(), q.value(1)});
    return l;
}

// Replaces just a null with the "no sequence" value; a registered place of 0 stays 0.
int lugarOuSem(const QVariant &seq)
{
    return seq.isNull() ? SemSequenciaCompoIII : seq.toInt();
}

// Why an order did not move: where it is now, or that it does not exist.
//
// Here and below an order is read and written by its number with the company as an expression
// on PostgreSQL: never analysed, it prices every index led by the company alike for the company
// and the number, and from a few thousand orders takes a shallower one bounded by the company
// alone, walking the company's orders for each order moved.
Error pedidoNaoMovido(db::Database &db, int codPed)
{
    // Meant for when an update matched no row: it runs in the same transaction and looks again
    // without the batch condition, to tell a missing order from one that is elsewhere. It returns
    // the error and leaves the throw to the caller.
    QSqlQuery q = db.exec(u"SELECT COD_LOTE FROM PV_PEDIDO WHERE %1 = ? AND COD_PED = ?"_s.arg(
                              db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
                          {db::currentCompany(), codPed});
    if (!q.next())
        return Error(u"Pedido %1 não encontrado."_s.arg(codPed));
    // Null and 0 both mean that the order is in no batch.
    if (q.value(0).isNull() || q.value(0).toInt() == 0)
        return Error(u"O pedido %1 não está em nenhum lote."_s.arg(codPed));
    return Error(u"O pedido %1 está no lote %2."_s.arg(codPed).arg(q.value(0).toInt()));
}

// The gross weight of each order over its live items, read for the listed orders only.
QHash<int, double> pesosBrutos(db::Database &db, const QList<int> &pedidos)
{
    QHash<int, double> pesos;
    // Bounds the number of bound values per statement. With 1200 orders there are three queries,
    // of 500, 500 and 200, since mid() stops at the end of the list; with no orders there is none.
    constexpr qsizetype bloco = 500;
    for (qsizetype i = 0; i < pedidos.size(); i += bloco) {
        const QList<int> parte = pedidos.mid(i, bloco);
        // The company goes first because its question mark comes before the IN list.
        QVariantList params{db::currentCompany()};
        QStringList marcas;
        for (int p : parte) {
            params << p;
            marcas << u"?"_s;
        }
        // The item's product code is text and the product's is a number, hence the conversion in
        // the join. An item with no matching product, or no weight or quantity, adds 0. An order
        // without live items gets no entry in the hash, so the reader must take absence as zero.
        QSqlQuery q = db.exec(
            u"SELECT I.COD_PED, SUM(COALESCE(PR.PESO_BRUTO, 0) * COALESCE(I.QTD, 0))"
            " FROM PV_PED_ITEM I LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP"
            " AND PR.COD_PROD = "_s +
                db.dialect().integerCode(u"TRIM(I.COD_PROD)"_s) +
                u" WHERE I.COD_EMP = ? AND I.COD_PED IN ("_s + marcas.join(u", "_s) +
                u") AND COALESCE(I.CANCELADO, 'N') = 'N' GROUP BY I.COD_PED"_s,
            params);
        while (q.next())
            pesos.insert(q.value(0).toInt(), q.value(1).toDouble());
    }
    return pesos;
}

} // namespace

QString JanelaCompoIII()
{
    return u"COMPOSIÇÃO AUTOMÁTICA III"_s;
}

QString JanelaCompoIIIAdicionadoMao()
{
    return u"COMPOSIÇÃO AUTOMÁTICA III - ADICIONADO MANUALMENTE"_s;
}

// Turns the stored letter into the text shown in the SIT_PEDIDO column. Spaces around the letter
// are ignored, and an unknown or empty state gives INDEFINIDO instead of failing.
QString SituacaoPedidoCompoIII(const QString &situacao)
{
    const QString s = situacao.trimmed();
    if (s == u"A"_s)
        return u"ABERTO"_s;
    if (s == u"C"_s)
        return u"CANCELADO"_s;
    if (s == u"F"_s)
        return u"FINALIZADO"_s;
    if (s == u"P"_s)
        return u"EM PROCESSO"_s;
    if (s == u"S"_s)
        return u"EM SEPARAÇÃO"_s;
    return u"INDEFINIDO"_s;
}

// Gives an empty set, not an error, when the batch is missing or not open. The same happens when
// its itinerary or vehicle has no row, because both joins are inner.
db::RowSet CabecalhoLoteCompoIII(db::Database &db, int codLote)
{
    QSqlQuery q = db.exec(
        u"SELECT I.ITNDES, V.MODELO, V.CAPAC_KG, L.DATA, L.COD_EMP, L.COD_LOTE, L.ITN_COD,"
        " L.ULT_SEQ FROM VD_LOTE_CADPED L"
        " INNER JOIN LG_ITINERARIO I ON I.COD_EMP = L.COD_EMP AND I.ITNCOD = L.ITN_COD"
        " INNER JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP AND V.COD_VEI = L.COD_VEI"
        " WHERE L.COD_EMP = ? AND L.COD_LOTE = ? AND L.SITUACAO = '0'"_s,
        {db::currentCompany(), codLote});
    return db::RowSet::fromQuery(q);
}

// Uses the same list as ComposicaoAutomaticaIII, so with the same filter and unchanged data the
// orders shown without a batch are those the composition would take in.
db::RowSet ConsultaPedidosCompoIII(db::Database &db, int codLote, const FiltroCompoIII &filtro)
{
    return listaPedidos(db, codLote, itinerarioDoLote(db, codLote), filtro);
}

QList<int> ComposicaoAutomaticaIII(db::Database &db, int codLote, const FiltroCompoIII &filtro,
                                   const AutorMovimentoLote &autor)
{
    db::Transaction tx(db);
    // The list is built after the lock, so the batch's own orders are read once other desks'
    // changes made through these functions have finished.
    const int itinerario = travaLote(db, codLote);
    const db::RowSet lista = listaPedidos(db, codLote, itinerario, filtro);
    const int company = db::currentCompany();
    QList<int> entraram;
    for (qsizetype r = 0; r < lista.size(); ++r) {
        const int codPed = lista.value(r, u"COD_PED"_s).toInt();
        // A position already on the order wins; next comes the customer's place in the itinerary,
        // and last the "no sequence" value. An order without position whose customer has place 4
        // gets 4.
        QVariant seq = lista.value(r, u"SEQ_ENTREGA"_s);
        if (seq.isNull())
            seq = lugarOuSem(lista.value(r, u"SEQ_ENTREGA_CLI"_s));
        // A filled batch here means the order is already in this one, so it can just gain a
        // missing position. The SEQ_ENTREGA IS NULL condition leaves existing positions alone,
        // which makes a second run harmless to a sequence arranged by hand. These orders are
        // neither audited nor returned.
        if (!lista.value(r, u"COD_LOTE"_s).isNull()) {
            db.write(u"UPDATE PV_PEDIDO SET SEQ_ENTREGA = ? WHERE %1 = ? AND COD_PED = ?"
                     " AND COD_LOTE = ? AND SEQ_ENTREGA IS NULL"_s.arg(
                         db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
                     {seq, company, codPed, codLote});
            continue;
        }
        // An order another desk placed meanwhile is left to it.
        if (db.write(u"UPDATE PV_PEDIDO SET COD_LOTE = ?, SEQ_ENTREGA = ? WHERE %1 = ?"
                     " AND COD_PED = ? AND COD_LOTE IS NULL"_s.arg(
                         db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
                     {codLote, seq, company, codPed}) == 0)
            continue;
        // Reached just when the update took the order, so the audit and the returned list hold the
        // orders that really entered, with the position written.
        sales::GravaAuditoriaPedidoLoteNaTransacao(db, codPed, codLote, seq.toInt(), autor.usuario,
                                                   QLatin1Char('E'), autor.janela);
        entraram << codPed;
    }
    tx.commit();
    return entraram;
}

// Numbers the given orders 1, 2, 3 and so on. Orders of the batch that are not in the list keep
// their old position, so the caller should pass the whole batch to avoid ties.
void SequenciaCompoIII(db::Database &db, int codLote, const QList<int> &pedidosNaOrdem)
{
    db::Transaction tx(db);
    travaLote(db, codLote);
    int posicao = 0;
    for (int codPed : pedidosNaOrdem) {
        // The count advances even when the update finds no row. For the list 30, 10, 20, if order
        // 10 has left the batch, 30 gets 1 and 20 still gets 3: a gap, but the order asked for is
        // kept.
        ++posicao;
        db.write(u"UPDATE PV_PEDIDO SET SEQ_ENTREGA = ? WHERE %1 = ? AND COD_PED = ?"
                 " AND COD_LOTE = ?"_s.arg(db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
                 {posicao, db::currentCompany(), codPed, codLote});
    }
    tx.commit();
}

// Puts every order of the batch back to its customer's registered place, overwriting positions set
// by SequenciaCompoIII or GravaLinhaCompoIII. Customers with no place get the "no sequence" value.
void OrdenaLoteCadastroCompoIII(db::Database &db, int codLote)
{
    db::Transaction tx(db);
    const int itinerario = travaLote(db, codLote);
    for (const auto &[codPed, seq] : lugaresCadastro(db, codLote, itinerario))
        db.write(u"UPDATE PV_PEDIDO SET SEQ_ENTREGA = ? WHERE %1 = ? AND COD_PED = ?"
                 " AND COD_LOTE = ?"_s.arg(db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
                 {lugarOuSem(seq), db::currentCompany(), codPed, codLote});
    tx.commit();
}

// Writes both values as given, so a null clears the column: the caller must pass the current value
// of the one it does not mean to change. An order no longer in this batch is refused with the
// reason from pedidoNaoMovido.
void GravaLinhaCompoIII(db::Database &db, int codLote, int codPed, const QVariant &seqEntrega,
                        const QVariant &dtEntrega)
{
    db::Transaction tx(db);
    travaLote(db, codLote);
    if (db.write(
            u"UPDATE PV_PEDIDO SET SEQ_ENTREGA = ?, DT_ENTREGA = ? WHERE %1 = ?"
            " AND COD_PED = ? AND COD_LOTE = ?"_s.arg(db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
            {seqEntrega, dtEntrega, db::currentCompany(), codPed, codLote}) == 0)
        throw pedidoNaoMovido(db, codPed);
    tx.commit();
}

void ExcluiPedidoCompoIII(db::Database &db, int codLote, int codPed,
                          const AutorMovimentoLote &autor)
{
    db::Transaction tx(db);
    travaLote(db, codLote);
    const int company = db::currentCompany();
    // Read before the update, which clears it, because the audit records the position the order
    // had. A null position is audited as 0.
    const QVariant posicao = db.scalar(
        u"SELECT SEQ_ENTREGA FROM PV_PEDIDO WHERE %1 = ?"
        " AND COD_PED = ? AND COD_LOTE = ?"_s.arg(db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
        {company, codPed, codLote});
    // COD_LOTE_EXC is what keeps the next ComposicaoAutomaticaIII of this batch from bringing the
    // order straight back. It holds one batch: an order taken out of 7 and later out of 8 is
    // passed over for 8 and is again a candidate for 7.
    if (db.write(u"UPDATE PV_PEDIDO SET SEQ_ENTREGA = NULL, COD_LOTE = NULL, COD_LOTE_EXC = ?"
                 " WHERE %1 = ? AND COD_PED = ? AND COD_LOTE = ?"_s.arg(
                     db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
                 {codLote, company, codPed, codLote}) == 0)
        throw pedidoNaoMovido(db, codPed);
    // Comes after the row count test, so a refused removal writes no audit entry.
    sales::GravaAuditoriaPedidoLoteNaTransacao(db, codPed, codLote, posicao.toInt(), autor.usuario,
                                               QLatin1Char('S'), autor.janela);
    tx.commit();
}

db::RowSet ConsultaPedidosAdicCompoIII(db::Database &db, const FiltroAdicCompoIII &filtro)
{
    // The customer's delivery address stands when it has one of its own.
    const QString entregaPropria =
        u"(COALESCE(C.CEP_E, '') <> '' AND COALESCE(C.NUMERO_E, '') <> ''"
        " AND COALESCE(C.NUMERO_E, '') <> COALESCE(C.NUMERO, ''))"_s;
    // One test chooses among the three address columns, so district, postcode and city come from
    // the same address. The delivery address needs its own postcode and number, and the number
    // must differ: with NUMERO 100 and NUMERO_E 100 the main address is shown even if the
    // postcodes differ. Neither itinerary nor COD_LOTE_EXC restricts this list by itself, so an
    // order taken out of a batch can be found here again.
    QString sql =
        u"SELECT P.COD_EMP, P.COD_DIV, P.COD_PED, P.DATA, P.DT_ENTREGA, P.COD_CLI,"
        " C.NOME_FANTASIA, CASE WHEN "_s +
        entregaPropria + u" THEN C.BAIRRO_E ELSE C.BAIRRO END AS BAIRRO, CASE WHEN "_s +
        entregaPropria + u" THEN C.CEP_E ELSE C.CEP END AS CEP, CASE WHEN "_s + entregaPropria +
        u" THEN CD.DESCRICAO ELSE CC.DESCRICAO END AS CIDADE, V.NOME AS VENDEDOR, IT.ITNDES,"
        " TM.APELIDO"
        " FROM PV_PEDIDO P CROSS JOIN TCLIENTES C" // orders first, as above
        " INNER JOIN VD_VENDEDOR V ON V.COD_EMP = C.COD_EMP AND V.COD_VEND = C.VENDEDOR"
        " INNER JOIN TCIDADES CC ON CC.COD_EMP = C.COD_EMP AND CC.COD_CID = C.CIDADE"
        " LEFT JOIN TCIDADES CD ON CD.COD_EMP = C.COD_EMP AND CD.COD_CID = C.CIDADE_E"
        " LEFT JOIN LG_ITINERARIO IT ON IT.COD_EMP = C.COD_EMP AND IT.ITNCOD = C.ITNCOD"
        " LEFT JOIN VD_TIPOMOVTO TM ON TM.COD_EMP = P.COD_EMP AND TM.COD_TIPO_OP = P.TIPO_MOVTO"
        " WHERE C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
        // A count, not EXISTS: PostgreSQL, without statistics, would turn EXISTS into a join
        // of every item with every customer before reading the period's orders.
        " AND P.COD_EMP = ? AND (P.COD_LOTE IS NULL OR P.COD_LOTE = 0) AND (SELECT COUNT(*)"
        " FROM PV_PED_ITEM IV WHERE IV.COD_EMP = P.COD_EMP AND IV.COD_PED = P.COD_PED"
        " AND COALESCE(IV.CANCELADO, 'N') = 'N') > 0"_s;
    QVariantList params{db::currentCompany()};
    // Finished orders are listed instead of the pending ones, not along with them.
    sql += filtro.finalizados ? u" AND P.SITUACAO = 'F'"_s : u" AND P.SITUACAO IN ('A', 'P', 'S')"_s;
    // Adds a condition and its value together, which keeps the question marks and the values in
    // step whichever filters are filled. A null filter adds nothing; a 0 is not null and would be
    // compared.
    const auto filtra = [&](const QVariant &valor, const QString &condicao) {
        if (!valor.isNull()) {
            sql += condicao;
            params << valor;
        }
    };
    filtra(filtro.codVend, u" AND P.COD_VEND = ?"_s);
    filtra(filtro.itnCod, u" AND C.ITNCOD = ?"_s);
    filtra(filtro.cidade, u" AND C.CIDADE = ?"_s);
    const QString coluna = filtro.porEntrega ? u"P.DT_ENTREGA"_s : u"P.DATA"_s;
    sql += u" AND "_s + coluna + u" >= ? AND "_s + coluna + u" < ?"_s;
    // These come last in the values, as the period comes last in the text.
    params << QDateTime(filtro.de, QTime(0, 0)) << QDateTime(filtro.ate.addDays(1), QTime(0, 0));
    QSqlQuery q = db.exec(sql, params);
    db::RowSet rows = db::RowSet::fromQuery(q);
    const qsizetype ped = rows.requireColumn(u"COD_PED"_s);
    QList<int> pedidos;
    for (const QVariantList &row : rows.rows)
        pedidos << row[ped].toInt();
    // Weights are read in a second step for the orders that passed the filter, and matched by
    // order number, so the sequence of rows does not matter.
    const QHash<int, double> pesos = pesosBrutos(db, pedidos);
    rows.columns.append(u"PESO_BRUTO"_s);
    // An order absent from the hash weighs 0. Rounding is done once, on the order's total, to
    // three decimals: 12.34567 becomes 12.346.
    for (QVariantList &row : rows.rows)
        row.append(ArredondaValor(pesos.value(row[ped].toInt()), 3));
    // The query has no ORDER BY, so this sort is what sets the order of the list.
    std::sort(rows.rows.begin(), rows.rows.end(),
              [ped](const QVariantList &a, const QVariantList &b) {
                  return a[ped].toInt() < b[ped].toInt();
              });
    return rows;
}

// Adding by hand overrides an earlier removal: COD_LOTE_EXC is cleared, whichever batch it named.
// The order enters with the "no sequence" value, even if it had a position, and keeps it until the
// batch is sequenced or its line edited; automatic composition fills just null positions.
void AdicionaPedidoCompoIII(db::Database &db, int codLote, int codPed,
                            const AutorMovimentoLote &autor)
{
    db::Transaction tx(db);
    travaLote(db, codLote);
    // The condition accepts null or 0 as free, as the manual list does. If another desk placed the
    // order after the list was read, no row matches and the error names the batch it is in.
    if (db.write(u"UPDATE PV_PEDIDO SET SEQ_ENTREGA = ?, COD_LOTE = ?, COD_LOTE_EXC = NULL"
                 " WHERE %1 = ? AND COD_PED = ? AND COALESCE(COD_LOTE, 0) = 0"_s.arg(
                     db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
                 {SemSequenciaCompoIII, codLote, db::currentCompany(), codPed}) == 0)
        throw pedidoNaoMovido(db, codPed);
    sales::GravaAuditoriaPedidoLoteNaTransacao(db, codPed, codLote, SemSequenciaCompoIII,
                                               autor.usuario, QLatin1Char('E'), autor.janela);
    tx.commit();
}

} // namespace tarvo::logistics
