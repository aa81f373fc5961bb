/*
 * Records what is read while orders are loaded, in two flows: orders still open and orders already
 * invoiced. Each reading becomes a row in PV_PED_ITEM_VOLUMES and raises the item's QTDCONF_FAT
 * and QTD_VOLUMES_IT, and clearing a product takes the same amounts off again. The functions that
 * save, clear or finish check the user's right first, then work in one retried transaction through
 * emTransacao; saving and clearing lock the order with tomaPedidoCarga before touching its items.
 * The open flow can also move the label's balance and keeps the order's completeness flag.
 * Finishing a batch stamps it, and from then on tomaPedidoCarga refuses its orders.
 */
#include "barcode/expedicao/conferencia_carregamento.h"

#include "barcode/codebar_menu.h"
#include "barcode/expedicao/leitura_carga.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::barcode {

namespace {

// A refusal found inside the transaction: it rolls back and the text goes to the caller.
class RecusaCarga : public Error {
public:
    using Error::Error;
};

// Gives the product and location joins for a query whose item table carries the alias I; the
// aliases PR and LC are what colunasItem selects from. The item's product code is trimmed and
// turned into an integer to meet the numeric COD_PROD of the catalogue. Both are LEFT JOINs, so an
// item without a matching product stays in the result with NULLs.
QString produtoDoItem(db::Database &db, const QString &coluna)
{
    // The product by its code's own index: beside the company a database never analysed reads
    // a small catalogue through any index led by it, all of it for each item.
    return u" LEFT JOIN CE_PRODUTOS PR ON "_s + db::columnLeadingNoIndex(db, u"PR.COD_EMP"_s) +
           u" = I.COD_EMP AND PR.COD_PROD = "_s +
           db.dialect().integerCode(u"TRIM(%1)"_s.arg(coluna)) +
           u" LEFT JOIN CE_LOCAL LC ON LC.COD_EMP = PR.COD_EMP AND LC.COD_LOCAL = PR.LOCALIZA"_s;
}

// The item columns both conferences list.
QString colunasItem()
{
    return u"SELECT I.COD_PROD, PR.DESCRICAO, I.UNID, PR.PROCODBAR, PR.PROCODBARPE,"
           " CAST(NULL AS VARCHAR(16)) AS QTD_FORMATADA, COALESCE(I.QTD, 0) AS QTD,"
           " COALESCE(I.QTDCONF_FAT, 0) AS QTDCONF_FAT, CAST(NULL AS VARCHAR(28)) AS SITUACAO,"
           " COALESCE(PR.PESO_EMBALAGEM, 0) AS PESO_EMBALAGEM, COALESCE(PR.PE_QTD, 0) AS PE_QTD,"
           " COALESCE(PR.FATOR, 0) AS FATOR, PR.FATORUN, PR.HAB_CONF_MULT_QTD,"
           " COALESCE(PR.PERC_TOLERANCIA_FC, 0) AS PERC_TOLERANCIA_FC,"
           " CASE WHEN LC.HAB_CAPTPESO_SEPAUT = 'S' THEN COALESCE(PR.LOCALIZA, 0) ELSE 0 END"
           " AS LOCALIZA, I.ITEM"_s;
}

// Fills the two texts the grids show: the quantity in packages and the conference state.
void completaItens(db::RowSet &rs)
{
    // requireColumn finds positions by name, so the columns may be reordered in colunasItem, but
    // the names used here have to remain in its SELECT.
    const qsizetype cFmt = rs.requireColumn(u"QTD_FORMATADA"_s);
    const qsizetype cSit = rs.requireColumn(u"SITUACAO"_s);
    for (QVariantList &r : rs.rows) {
        const double qtd = r[rs.requireColumn(u"QTD"_s)].toDouble();
        const double conf = r[rs.requireColumn(u"QTDCONF_FAT"_s)].toDouble();
        const double pe = r[rs.requireColumn(u"PE_QTD"_s)].toDouble();
        const double tol = r[rs.requireColumn(u"PERC_TOLERANCIA_FC"_s)].toDouble();
        const QString unid = r[rs.requireColumn(u"UNID"_s)].toString().trimmed();
        r[cFmt] = QuantidadeEmPacotes(qtd, pe, unid);
        // Nothing read is tested first, so such an item shows as not conferred whatever its
        // tolerance. With something read, ConferidoNaTolerancia alone decides between the other
        // two states, the same rule PRC_ERP_SP_PED_CPLT_CONFABE applies to the order.
        r[cSit] = conf <= 0                             ? u"NÃO CONFERIDO"_s
                  : ConferidoNaTolerancia(qtd, conf, tol) ? u"ITEM CONFERIDO"_s
                                                          : u"QTD CONF. FORA DA TOLERANCIA"_s;
    }
}

// One reading on its way to PV_PED_ITEM_VOLUMES. Both flows build it with named fields and leave
// the others at these defaults, so a new default here changes what both of them store.
struct Caixa {
    int empresa = 0;
    int pedido = 0;
    int item = 0;
    QString codProd;
    // The quantity read: stored as PESO_CX and added to the item's QTDCONF_FAT, which is compared
    // with the ordered QTD.
    double peso = 0;
    QString etiqueta;
    QString usuarioCodebar;
    // Zero or less is stored as NULL.
    int usuarioSep = 0;
    QString sistema;
    QString rotina;
    // Left empty, adicionaCaixa takes the next number of the item; a given number must not be in
    // use for that item yet.
    std::optional<int> numCaixa;
    // Stored in the row as it is; the item's QTD_VOLUMES_IT goes up by 1 per row, whatever this
    // says.
    int qtdEtiq = 1;
};

// Throws before anything is written, with a message that names the column. The exact width passes:
// 60 characters fit COD_ETIQUETA and 61 are refused. Within emTransacao the message comes back to
// the window as text.
void refuseTooLong(const QString &valor, int largura, const char *campo)
{
    if (valor.size() > largura)
        throw Error(u"O campo %1 aceita até %2 caracteres (informados %3)."_s.arg(
            QLatin1String(campo))
                        .arg(largura)
                        .arg(valor.size()));
}

// A box of the item, numbered under the item's lock; raises the item's conferred quantity.
void adicionaCaixa(db::Database &db, const Caixa &c)
{
    refuseTooLong(c.etiqueta, 60, "COD_ETIQUETA");
    refuseTooLong(c.usuarioCodebar, 30, "USUARIO_CODEBAR");
    refuseTooLong(c.sistema, 30, "SISTEMA");
    refuseTooLong(c.rotina, 60, "ROTINA");
    db::Transaction tx(db);
    // The product selected isn't used; the query is there to lock the row and to prove that the
    // item exists. The lock must come before the box number is chosen, or two desks could take the
    // same one.
    QSqlQuery item = db::lockRows(
        db, u"SELECT COD_PROD FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?"_s,
        {c.empresa, c.pedido, c.item});
    if (!item.next())
        throw Error(u"Item %1 não encontrado no pedido %2."_s.arg(c.item).arg(c.pedido));
    int numero = 0;
    if (c.numCaixa) {
        numero = *c.numCaixa;
        if (db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM_VOLUMES WHERE COD_EMP = ? AND COD_PED = ?"
                      " AND ITEM = ? AND NUM_CAIXA = ?"_s,
                      {c.empresa, c.pedido, c.item, numero})
                .toInt() > 0)
            throw Error(u"Caixa %1 já registrada para o item %2 do pedido %3."_s.arg(numero)
                            .arg(c.item)
                            .arg(c.pedido));
    } else {
        // Continues after the highest number and doesn't fill gaps: boxes 1, 2 and 5 are followed
        // by 6, and the first box of an item is 1.
        numero = db.scalar(u"SELECT COALESCE(MAX(NUM_CAIXA), 0) + 1 FROM PV_PED_ITEM_VOLUMES"
                           " WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?"_s,
                           {c.empresa, c.pedido, c.item})
                     .toInt();
    }
    // A code that isn't a whole number leaves ok false and is stored as a NULL integer, rather
    // than as the 0 that toInt returns on failure.
    bool ok = false;
    const int produto = c.codProd.trimmed().toInt(&ok);
    db.exec(u"INSERT INTO PV_PED_ITEM_VOLUMES (COD_EMP, COD_PED, ITEM, NUM_CAIXA, COD_PROD, PESO_CX,"
            " COD_ETIQUETA, USUARIO_CODEBAR, DT_HORA_LEITURA, SISTEMA, ROTINA, USUARIO_SEP, QTD_ETIQ)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {c.empresa, c.pedido, c.item, numero, ok ? QVariant(produto) : QVariant(QMetaType(QMetaType::Int)),
             c.peso, c.etiqueta, c.usuarioCodebar, db::DataHoraServidor(db), c.sistema, c.rotina,
             c.usuarioSep > 0 ? QVariant(c.usuarioSep) : QVariant(QMetaType(QMetaType::Int)),
             c.qtdEtiq});
    // Box row and item totals change in the same transaction, so the item's sum keeps in step with
    // its boxes. COALESCE is needed because NULL plus a number stays NULL, and the first reading
    // would be lost.
    db.exec(u"UPDATE PV_PED_ITEM SET QTDCONF_FAT = COALESCE(QTDCONF_FAT, 0) + ?,"
            " QTD_VOLUMES_IT = COALESCE(QTD_VOLUMES_IT, 0) + 1"
            " WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?"_s,
            {c.peso, c.empresa, c.pedido, c.item});
    tx.commit();
}

// Removes the boxes of the items `itemFiltro` picks and takes them off the items.
void removeCaixas(db::Database &db, int empresa, int pedido, const QString &itemFiltro,
                  const QVariantList &valores)
{
    // `itemFiltro` is appended after the WHERE and so has to begin with AND; its placeholders take
    // `valores`, which therefore follow company and order. Sorting by ITEM makes two concurrent
    // removals lock the rows in the same order, instead of each waiting for a row the other holds.
    db::Transaction tx(db);
    QVariantList p{empresa, pedido};
    p << valores;
    QSqlQuery itens = db::lockRows(
        db, u"SELECT ITEM FROM PV_PED_ITEM I WHERE COD_EMP = ? AND COD_PED = ?"_s + itemFiltro +
                u" ORDER BY ITEM"_s,
        p);
    // The item numbers are read out in full before the loop starts running other statements on the
    // same connection.
    QList<int> lista;
    while (itens.next())
        lista << itens.value(0).toInt();
    for (int item : lista) {
        // Sum and count have to be taken before the DELETE, as the rows are gone after it.
        const double soma = db.scalar(u"SELECT COALESCE(SUM(PESO_CX), 0) FROM PV_PED_ITEM_VOLUMES"
                                      " WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?"_s,
                                      {empresa, pedido, item})
                                .toDouble();
        const int caixas = db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM_VOLUMES"
                                     " WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?"_s,
                                     {empresa, pedido, item})
                               .toInt();
        db.exec(u"DELETE FROM PV_PED_ITEM_VOLUMES WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?"_s,
                {empresa, pedido, item});
        // Subtracts what the boxes held instead of writing 0, so a quantity that didn't come from
        // boxes survives: with QTDCONF_FAT 30 and boxes of 10 and 15, 5 remains. An item without
        // boxes has 0 taken off.
        db.exec(u"UPDATE PV_PED_ITEM SET QTDCONF_FAT = COALESCE(QTDCONF_FAT, 0) - ?,"
                " QTD_VOLUMES_IT = COALESCE(QTD_VOLUMES_IT, 0) - ?"
                " WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?"_s,
                {soma, caixas, empresa, pedido, item});
    }
    tx.commit();
}

QString filtroProduto(db::Database &db)
{
    return u" AND "_s + db.dialect().integerCode(u"TRIM(I.COD_PROD)"_s) + u" = ?"_s;
}

// Text that isn't a whole number gives 0, because QString::toInt returns 0 on failure; no
// exception is raised here.
int codigoProduto(const QString &codProd)
{
    return codProd.trimmed().toInt();
}

// Runs `corpo` as one retried transaction; a refusal or error comes back as text.
QString emTransacao(db::Database &db, const std::function<void()> &corpo)
{
    // An empty text means committed. `corpo` may run again after a lost race, so it should do
    // nothing a rollback can't undo, such as adding to a variable outside it. Catching Error takes
    // in RecusaCarga as well as the plain errors of the procedures; an exception of another type
    // goes on to the caller.
    try {
        db::runWithRetries(db, [&] {
            db::Transaction tx(db);
            corpo();
            tx.commit();
        });
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

// The order under lock: refuses one that is finished or cancelled, or whose batch's loading
// is finished.
//
// Here and below the order is read and written by its number with the company as an
// expression on PostgreSQL: never analysed, it prices every index led by the company alike for
// the company and the number, and from a few thousand orders takes a shallower one bounded by
// the company alone, walking the company's orders for each reading.
void tomaPedidoCarga(db::Database &db, int empresa, int pedido, bool aceitaFinalizado)
{
    // The row is locked before its state is judged. FinalizaCarregamento locks the same orders, so
    // a reading and the finishing of its batch can't both go ahead on what they saw earlier:
    // whichever comes second waits.
    QSqlQuery q =
        db::lockRows(db,
                     u"SELECT SITUACAO, COD_LOTE FROM PV_PEDIDO WHERE %1 = ? AND COD_PED = ?"_s.arg(
                         db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
                     {empresa, pedido});
    if (!q.next())
        throw RecusaCarga(u"Pedido %1 não encontrado."_s.arg(pedido));
    const QString situacao = q.value(0).toString().trimmed();
    // 'C' is refused in both flows, with the same text as a finished order. 'F' is refused only
    // for the open flow, since the invoiced flow works on finished orders and passes
    // `aceitaFinalizado` as true.
    if (situacao == u"C"_s || (situacao == u"F"_s && !aceitaFinalizado))
        throw RecusaCarga(u"Pedido finalizado, conferência não permitida!"_s);
    // An order without a batch has no loading to be finished, so the test is skipped. With one, it
    // counts as finished when DT_FIN_CAR is set and USR_FIN_CAR isn't blank.
    if (!q.value(1).isNull()) {
        const QVariant fim = db.scalar(u"SELECT USR_FIN_CAR FROM VD_LOTE_CADPED WHERE COD_EMP = ?"
                                       " AND COD_LOTE = ? AND DT_FIN_CAR IS NOT NULL"_s,
                                       {empresa, q.value(1).toInt()});
        if (!fim.toString().trimmed().isEmpty())
            throw RecusaCarga(u"Carregamento do lote já finalizado."_s);
    }
}

// Rechecks under the item's lock that the reading still fits (another desk may have read).
void confereRestante(db::Database &db, int empresa, int pedido, int item, double quantidade,
                     bool exato)
{
    // Without this lock two desks could each see 10 remaining and both save 10. With it the second
    // waits, reads the raised QTDCONF_FAT and is judged on what is really left. It has to run
    // before the box is inserted, or the reading would be counted against itself.
    QSqlQuery q = db::lockRows(
        db, u"SELECT COALESCE(QTD, 0), COALESCE(QTDCONF_FAT, 0), COD_PROD FROM PV_PED_ITEM"
            " WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?"_s,
        {empresa, pedido, item});
    if (!q.next())
        throw RecusaCarga(u"Item %1 não encontrado no pedido %2."_s.arg(item).arg(pedido));
    const double tol = db.scalar(u"SELECT COALESCE(PERC_TOLERANCIA_FC, 0) FROM CE_PRODUTOS"
                                 " WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                                 {empresa, codigoProduto(q.value(2).toString())})
                           .toDouble();
    // `exato` is handed on to LeituraCabeNoItem together with the product's tolerance; the open
    // flow passes true for a reading made as a package.
    if (!LeituraCabeNoItem(q.value(0).toDouble(), q.value(1).toDouble(), quantidade, tol, exato))
        throw RecusaCarga(
            u"Quantidade lida superior a quantidade restante para conferência do item."_s);
}

} // namespace

// ---- Lists --------------------------------------------------------------------------------

db::RowSet PRC_ERP_CB_CONF_CARREG_ABE(db::Database &db, const PRC_ERP_CB_CONF_CARREG_ABE_Args &a)
{
    // The filters are added one by one, and each placeholder gets its value in the same branch, so
    // text and values stay in step. A filter left empty isn't applied. The itinerary belongs to
    // the client, so choosing one also drops orders whose client isn't registered, in spite of the
    // LEFT JOIN.
    QString sql = u"SELECT P.SEQ_ENTREGA, P.COD_PED, P.COD_CLI, C.RAZAO_SOCIAL, P.VOLUME,"
                  " P.COD_LOTE, P.COD_DIV, P.SITUACAO FROM PV_PEDIDO P"
                  " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
                  " WHERE P.COD_EMP = ? AND COALESCE(P.SITUACAO, '') <> 'C'"_s;
    QVariantList p{a.PCOD_EMP};
    if (a.PCOD_LOTE) {
        sql += u" AND P.COD_LOTE = ?"_s;
        p << *a.PCOD_LOTE;
    }
    if (a.PCOD_PED) {
        sql += u" AND P.COD_PED = ?"_s;
        p << *a.PCOD_PED;
    }
    if (a.PITINERARIO) {
        sql += u" AND C.ITNCOD = ?"_s;
        p << *a.PITINERARIO;
    }
    // A batch makes the dates irrelevant, and one date without the other is ignored. The upper
    // bound is the day after PDT_FIM, exclusive: from the 1st to the 3rd means before the 4th, so
    // an order stamped at 15:00 on the 3rd is included.
    if (!a.PCOD_LOTE && a.PDT_INI && a.PDT_FIM) {
        sql += a.PTIPO_DATA.value_or(0) == 1 ? u" AND P.DT_ENTREGA >= ? AND P.DT_ENTREGA < ?"_s
                                             : u" AND P.DATA >= ? AND P.DATA < ?"_s;
        p << *a.PDT_INI << a.PDT_FIM->addDays(1);
    }
    // Finished orders are hidden in the general list but stay visible when a batch is asked for.
    // COALESCE keeps orders with a NULL SITUACAO, which a bare comparison would drop.
    if (!a.PCOD_LOTE)
        sql += u" AND COALESCE(P.SITUACAO, '') <> 'F'"_s;
    sql += u" ORDER BY P.SEQ_ENTREGA, P.COD_PED"_s;
    QSqlQuery q = db.exec(sql, p);
    return db::RowSet::fromQuery(q);
}

// Lists the items of one order by its number, whatever its batch, leaving cancelled items out.
// completaItens has to run before the rows are returned, or the package text and the state would
// reach the grid empty.
db::RowSet PRC_ERP_CB_ITEMPEDLOTE_ABE(db::Database &db, int PCOD_EMP, int PCOD_PED)
{
    QSqlQuery q = db.exec(colunasItem() + u" FROM PV_PED_ITEM I"_s + produtoDoItem(db, u"I.COD_PROD"_s) +
                              u" WHERE I.COD_EMP = ? AND I.COD_PED = ?"
                              " AND COALESCE(I.CANCELADO, 'N') <> 'S' ORDER BY I.ITEM"_s,
                          {PCOD_EMP, PCOD_PED});
    db::RowSet rs = db::RowSet::fromQuery(q);
    completaItens(rs);
    return rs;
}

// Lists only orders with SITUACAO 'F', the ones the invoiced flow works on, in delivery order. An
// order whose client isn't registered still appears, without a name.
db::RowSet PRC_ERP_CB_PEDLOTE(db::Database &db, int PCOD_EMP, int PCOD_LOTE)
{
    QSqlQuery q = db.exec(u"SELECT P.COD_PED, P.COD_CLI, C.RAZAO_SOCIAL, P.COD_LOTE, P.COD_DIV"
                          " FROM PV_PEDIDO P LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP"
                          " AND C.COD_CLI = P.COD_CLI WHERE P.COD_EMP = ? AND P.COD_LOTE = ?"
                          " AND P.SITUACAO = 'F' ORDER BY P.SEQ_ENTREGA, P.COD_PED"_s,
                          {PCOD_EMP, PCOD_LOTE});
    return db::RowSet::fromQuery(q);
}

// Differs from PRC_ERP_CB_ITEMPEDLOTE_ABE in demanding that the order belong to the batch: an
// order number from another batch gives an empty list, not an error.
db::RowSet PRC_ERP_CB_ITEMPEDLOTE(db::Database &db, int PCOD_EMP, int PCOD_LOTE, int PCOD_PED)
{
    // The order joined by its number, its company as an expression (see tomaPedidoCarga).
    QSqlQuery q = db.exec(colunasItem() + u" FROM PV_PED_ITEM I JOIN PV_PEDIDO P ON "_s +
                              db::columnLeadingNoIndex(db, u"P.COD_EMP"_s) +
                              u" = I.COD_EMP AND P.COD_PED = I.COD_PED"_s +
                              produtoDoItem(db, u"I.COD_PROD"_s) +
                              u" WHERE I.COD_EMP = ? AND P.COD_LOTE = ? AND I.COD_PED = ?"
                              " AND COALESCE(I.CANCELADO, 'N') <> 'S' ORDER BY I.ITEM"_s,
                          {PCOD_EMP, PCOD_LOTE, PCOD_PED});
    db::RowSet rs = db::RowSet::fromQuery(q);
    completaItens(rs);
    return rs;
}

// ---- Readings -----------------------------------------------------------------------------

void PRC_ERP_INSERE_PVPEDITEMVOLUMES_CONFABE(db::Database &db,
                                             const PRC_ERP_INSERE_PVPEDITEMVOLUMES_CONFABE_Args &a)
{
    // The item is chosen by the caller, and the box number is left for adicionaCaixa to pick.
    // Whether the quantity fits isn't tested at this level; GravaLeituraCargaAberta does it first
    // with confereRestante.
    adicionaCaixa(db, {.empresa = a.PCOD_EMP,
                       .pedido = a.PCOD_PED,
                       .item = a.PITEM,
                       .codProd = a.PCOD_PROD,
                       .peso = a.PPESO_CX,
                       .etiqueta = a.PCOD_ETIQUETA,
                       .usuarioSep = a.PCOD_USR_CONF,
                       .sistema = a.PSISTEMA,
                       .rotina = a.PROTINA});
}

// Works the flag out again from all active items instead of adjusting it, so it serves after a
// reading as well as after a clearing. It must be called after QTDCONF_FAT has changed and in the
// same transaction, or the flag would describe the earlier state.
void PRC_ERP_SP_PED_CPLT_CONFABE(db::Database &db, int PCOD_EMP, int PCOD_PED)
{
    QSqlQuery q = db.exec(u"SELECT COALESCE(I.QTD, 0), COALESCE(I.QTDCONF_FAT, 0),"
                          " COALESCE(PR.PERC_TOLERANCIA_FC, 0) FROM PV_PED_ITEM I"_s +
                              produtoDoItem(db, u"I.COD_PROD"_s) +
                              u" WHERE I.COD_EMP = ? AND I.COD_PED = ?"
                              " AND COALESCE(I.CANCELADO, 'N') <> 'S'"_s,
                          {PCOD_EMP, PCOD_PED});
    bool completo = true;
    bool algum = false;
    while (q.next()) {
        algum = true;
        completo = completo &&
                   ConferidoNaTolerancia(q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble());
    }
    // `algum` keeps an order without active items from counting as complete: `completo` starts
    // true and would stay so with no rows. Such an order gets 'N'.
    db.exec(u"UPDATE PV_PEDIDO SET SP_PED_CPLT = ? WHERE %1 = ? AND COD_PED = ?"_s.arg(
                db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
            {algum && completo ? u"S"_s : u"N"_s, PCOD_EMP, PCOD_PED});
}

// Type 'S' takes a quantity off one label, and type 'E' gives back all that the order took for a
// product. For 'E' the label and quantity arguments aren't read, as both come from the recorded
// exits. Balance and movement rows change in one transaction, so the history accounts for each
// change made here.
void PRC_ERP_LGCODEBARETIQUETA_MOVIM_CONF_ABE(db::Database &db,
                                              const PRC_ERP_LGCODEBARETIQUETA_MOVIM_CONF_ABE_Args &a)
{
    refuseTooLong(a.PCODBARRAS_MOVIM, 60, "CODBARRAS_MOVIM");
    refuseTooLong(a.PUSUARIO_MOVIM, 40, "USUARIO_MOVIM");
    db::Transaction tx(db);
    const QDateTime agora = db::DataHoraServidor(db);
    // Writes one movement row, numbered per company: the counter is asked for with the company as
    // its key, along with the highest ID_MOVIM stored so far. New rows start with ESTORNADO 'N'.
    auto registra = [&](const QString &etiqueta, const QString &tipo, double qtd) {
        const qint64 maior = db.scalar(u"SELECT COALESCE(MAX(ID_MOVIM), 0) FROM"
                                       " LG_CODEBAR_ETIQUETA_MOVIM WHERE COD_EMP = ?"_s,
                                       {a.PCOD_EMP})
                                 .toLongLong();
        const qint64 id = db::nextCounterValue(db, u"LG_CODEBAR_ETIQUETA_MOVIM.ID_MOVIM"_s,
                                               QString::number(a.PCOD_EMP), maior);
        db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA_MOVIM (COD_EMP, ID_MOVIM, COD_ETIQUETA, COD_PROD,"
                " TIPO_MOVIM, QTD_MOVIM, COD_PED, CODBARRAS_MOVIM, COD_USU_MOVIM, USUARIO_MOVIM,"
                " DT_HR_MOVIM, ESTORNADO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"_s,
                {a.PCOD_EMP, id, etiqueta, codigoProduto(a.PCOD_PROD), tipo, qtd, a.PCOD_PED,
                 a.PCODBARRAS_MOVIM, a.PCOD_USU_MOVIM, a.PUSUARIO_MOVIM, agora});
    };
    if (a.PTIPO_MOVIM == u"S"_s) {
        // Guarded: a balance that no longer holds the quantity moves nothing.
        const int n = db.write(u"UPDATE LG_CODEBAR_ETIQUETA SET QTD = QTD - ? WHERE COD_EMP = ?"
                               " AND COD_ETIQUETA = ? AND SITUACAO = 'A' AND QTD >= ?"_s,
                               {a.PQTD_MOVIM, a.PCOD_EMP, a.PCOD_ETIQUETA, a.PQTD_MOVIM});
        if (n != 1)
            throw RecusaCarga(u"Qtd Lida/Informada maior que saldo atual da etiqueta ZodeZev!"_s);
        registra(a.PCOD_ETIQUETA, u"S"_s, a.PQTD_MOVIM);
    } else if (a.PTIPO_MOVIM == u"E"_s) {
        // Picks the exits of this order and product not yet given back, under lock, so two
        // clearings can't return the same exit twice.
        QSqlQuery saidas = db::lockRows(
            db, u"SELECT ID_MOVIM, COD_ETIQUETA, QTD_MOVIM FROM LG_CODEBAR_ETIQUETA_MOVIM"
                " WHERE COD_EMP = ? AND COD_PED = ? AND COD_PROD = ? AND TIPO_MOVIM = 'S'"
                " AND ESTORNADO = 'N' ORDER BY ID_MOVIM"_s,
            {a.PCOD_EMP, a.PCOD_PED, codigoProduto(a.PCOD_PROD)});
        struct Saida {
            qint64 id;
            QString etiqueta;
            double qtd;
        };
        // Copied out first, because the loop below updates and inserts in the very table this
        // query reads.
        QList<Saida> lista;
        while (saidas.next())
            lista.append({saidas.value(0).toLongLong(), saidas.value(1).toString(),
                          saidas.value(2).toDouble()});
        // Each exit goes back to the label it came from: exits of 4 from one label and 6 from
        // another give two returns, of 4 and 6. Marking the exit with ESTORNADO 'S' keeps a later
        // clearing from returning it again. With no open exits the loop does nothing and the
        // procedure still commits.
        for (const Saida &s : lista) {
            db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET QTD = COALESCE(QTD, 0) + ? WHERE COD_EMP = ?"
                    " AND COD_ETIQUETA = ?"_s,
                    {s.qtd, a.PCOD_EMP, s.etiqueta});
            db.exec(u"UPDATE LG_CODEBAR_ETIQUETA_MOVIM SET ESTORNADO = 'S' WHERE COD_EMP = ?"
                    " AND ID_MOVIM = ?"_s,
                    {a.PCOD_EMP, s.id});
            registra(s.etiqueta, u"E"_s, s.qtd);
        }
    } else {
        throw Error(u"Tipo de movimento de etiqueta inválido: %1"_s.arg(a.PTIPO_MOVIM));
    }
    tx.commit();
}

// Clears each item line of the order that has this product, not just one, as the filter is by
// product and not by ITEM. The label balance isn't touched here; LimpaItemCargaAberta returns it
// in a separate step.
void PRC_ERP_CB_DELITEMLOTE_ABE(db::Database &db, int PCOD_EMP, int PCOD_PED, const QString &PCOD_PROD)
{
    removeCaixas(db, PCOD_EMP, PCOD_PED, filtroProduto(db), {codigoProduto(PCOD_PROD)});
}

// The invoiced flow's counterpart, with the same removal: the boxes go, and what they held comes
// off the items.
void PRC_ERP_CB_DELITEMLOTE(db::Database &db, int PCOD_EMP, int PCOD_PED, const QString &PCOD_PROD)
{
    removeCaixas(db, PCOD_EMP, PCOD_PED, filtroProduto(db), {codigoProduto(PCOD_PROD)});
}

// The reading brings a product but no item, so the item is chosen here among the order's active
// lines of that product. An order outside the given batch yields no lines and is refused as not
// found.
void SP_ERP_INSERE_PV_PED_ITEM_CONF_POS_FAT(db::Database &db,
                                            const SP_ERP_INSERE_PV_PED_ITEM_CONF_POS_FAT_Args &a)
{
    db::Transaction tx(db);
    // The order joined by its number, its company as an expression (see tomaPedidoCarga).
    QSqlQuery itens = db.exec(u"SELECT I.ITEM, COALESCE(I.QTD, 0), COALESCE(I.QTDCONF_FAT, 0)"
                              " FROM PV_PED_ITEM I JOIN PV_PEDIDO P ON "_s +
                                  db::columnLeadingNoIndex(db, u"P.COD_EMP"_s) +
                                  u" = I.COD_EMP AND P.COD_PED = I.COD_PED WHERE I.COD_EMP = ?"
                                  " AND I.COD_PED = ? AND P.COD_LOTE = ?"
                                  " AND COALESCE(I.CANCELADO, 'N') <> 'S'"_s +
                                  filtroProduto(db) + u" ORDER BY I.ITEM"_s,
                              {a.PCOD_EMP, a.PCOD_PED, a.PCOD_LOTE, codigoProduto(a.PCOD_PROD)});
    // The first line is kept as a fallback, and the search stops at the first one with less
    // conferred than ordered. With item 1 at 10 of 10 and item 3 at 4 of 10, item 3 is chosen; if
    // both were full, the reading would go to item 1. Zero stands for no line found.
    int escolhido = 0;
    while (itens.next()) {
        if (escolhido == 0)
            escolhido = itens.value(0).toInt();
        if (itens.value(2).toDouble() < itens.value(1).toDouble()) {
            escolhido = itens.value(0).toInt();
            break;
        }
    }
    if (escolhido == 0)
        throw Error(u"Produto %1 não encontrado no pedido %2 do lote %3."_s.arg(a.PCOD_PROD.trimmed())
                        .arg(a.PCOD_PED)
                        .arg(a.PCOD_LOTE));
    // adicionaCaixa locks the chosen item again before numbering the box; the query above read the
    // lines without a lock.
    adicionaCaixa(db, {.empresa = a.PCOD_EMP,
                       .pedido = a.PCOD_PED,
                       .item = escolhido,
                       .codProd = a.PCOD_PROD,
                       .peso = a.PPESO_CX,
                       .etiqueta = a.PCOD_ETIQUETA,
                       .usuarioSep = a.PCOD_USR_CONF,
                       .sistema = a.PSISTEMA,
                       .rotina = a.PROTINA});
    tx.commit();
}

void PRC_ERP_CB_FINLOTEPOSCAR(db::Database &db, int PCOD_EMP, int PCOD_LOTE, const QString &PUSR_FIN)
{
    refuseTooLong(PUSR_FIN, 30, "USR_FIN_CAR");
    // The condition DT_FIN_CAR IS NULL lets just one of two simultaneous calls stamp the batch,
    // and keeps the first user and time from being overwritten.
    const int n = db.write(u"UPDATE VD_LOTE_CADPED SET USR_FIN_CAR = ?, DT_FIN_CAR = ?"
                           " WHERE COD_EMP = ? AND COD_LOTE = ? AND DT_FIN_CAR IS NULL"_s,
                           {PUSR_FIN, db::DataHoraServidor(db), PCOD_EMP, PCOD_LOTE});
    if (n == 1)
        return;
    // Reached only when no row was stamped: the count tells a batch that doesn't exist from one
    // already finished, so the user gets the right message.
    if (db.scalar(u"SELECT COUNT(*) FROM VD_LOTE_CADPED WHERE COD_EMP = ? AND COD_LOTE = ?"_s,
                  {PCOD_EMP, PCOD_LOTE})
            .toInt() == 0)
        throw Error(u"Lote não encontrado."_s);
    throw Error(u"Carregamento do lote já finalizado."_s);
}

// ---- Rules the windows call ----------------------------------------------------------------

std::optional<EtiquetaConferencia> LeEtiquetaConferencia(db::Database &db, int empresa,
                                                         const QString &codigo)
{
    // Reads without a lock, and returns labels in any state so that the caller can say why one is
    // refused. The balance comes from QTD, which movements reduce.
    QSqlQuery q = db.exec(u"SELECT COD_ETIQUETA, COD_PROD, COALESCE(QTD, 0), SITUACAO, DT_VALIDADE"
                          " FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s,
                          {empresa, codigo.trimmed()});
    if (!q.next())
        return std::nullopt;
    return EtiquetaConferencia{q.value(0).toString(), q.value(1).toInt(), q.value(2).toDouble(),
                               q.value(3).toString().trimmed(), q.value(4).toDate()};
}

// The first failed test decides the text, and the form of the code is tested before the database
// is asked. This is an early answer for the window and holds no lock: the balance may change
// afterwards, so PRC_ERP_LGCODEBARETIQUETA_MOVIM_CONF_ABE tests it again when it subtracts. Taking
// the whole balance is allowed: 8 out of 8 passes.
QString RecusaEtiquetaCargaAberta(db::Database &db, int empresa, const QString &codigo,
                                  const QList<int> &produtosDoPedido, double quantidade)
{
    if (!CodigoEtiquetaValido(codigo.trimmed()))
        return u"Etiqueta ZodeZev informada é inválida!"_s;
    const std::optional<EtiquetaConferencia> e = LeEtiquetaConferencia(db, empresa, codigo);
    if (!e)
        return u"Etiqueta ZodeZev não encontrada!"_s;
    if (e->saldo == 0)
        return u"Etiqueta ZodeZev não possui saldo!"_s;
    if (e->situacao != u"A"_s)
        return u"Etiqueta ZodeZev já finalizada ou cancelada!"_s;
    if (!produtosDoPedido.contains(e->codProd))
        return u"Produto da etiqueta ZodeZev não está relacionado ao pedido!"_s;
    if (quantidade > e->saldo)
        return u"Qtd Lida/Informada maior que saldo atual da etiqueta ZodeZev!"_s;
    return {};
}

QString GravaLeituraCargaAberta(db::Database &db, const ConferenteCarga &quem,
                                const LeituraCargaAberta &l)
{
    try {
        // The right is checked before the transaction, so a user without it takes no lock. The
        // last number is the menu item: 5 for the open flow and 4 for the invoiced one.
        app::exigeDireito(db, quem.empresa, quem.usuario, SistemaCodeBar(), 4, 5, app::Direito::Incluir);
    } catch (const Error &e) {
        return e.message();
    }
    const bool moveEtiqueta = l.controlaSaldoEtiqueta && !l.etiqueta.trimmed().isEmpty();
    // Chooses what is stored as the box's COD_ETIQUETA: the label when its balance is moved,
    // otherwise the product code when the reading was by product, otherwise the raw reading.
    const QString codigo = moveEtiqueta     ? l.etiqueta.trimmed()
                           : l.codigoProduto ? l.codProd.trimmed()
                                             : l.leitura.trimmed();
    return emTransacao(db, [&] {
        // The order of the steps matters: lock and judge the order, check what is left, insert the
        // box, then recompute the completeness flag from the new total. The label comes last, and
        // a refusal there still undoes all of the above, as it is one transaction.
        tomaPedidoCarga(db, quem.empresa, l.pedido, false);
        confereRestante(db, quem.empresa, l.pedido, l.item, l.quantidade, l.pacote);
        PRC_ERP_INSERE_PVPEDITEMVOLUMES_CONFABE(db, {.PCOD_EMP = quem.empresa,
                                                     .PCOD_PROD = l.codProd,
                                                     .PCOD_PED = l.pedido,
                                                     .PPESO_CX = l.quantidade,
                                                     .PCOD_ETIQUETA = codigo,
                                                     .PCOD_USR_CONF = quem.usuario,
                                                     .PSISTEMA = u"ERP"_s,
                                                     .PROTINA = u"EXPEDICAO - CONF. CARREGAMENTO EM ABERTO"_s,
                                                     .PITEM = l.item});
        PRC_ERP_SP_PED_CPLT_CONFABE(db, quem.empresa, l.pedido);
        if (moveEtiqueta)
            PRC_ERP_LGCODEBARETIQUETA_MOVIM_CONF_ABE(db, {.PCOD_EMP = quem.empresa,
                                                          .PCOD_ETIQUETA = l.etiqueta.trimmed(),
                                                          .PCOD_PROD = l.codProd,
                                                          .PTIPO_MOVIM = u"S"_s,
                                                          .PQTD_MOVIM = l.quantidade,
                                                          .PCOD_PED = l.pedido,
                                                          .PCODBARRAS_MOVIM = l.leitura.trimmed(),
                                                          .PCOD_USU_MOVIM = quem.usuario,
                                                          .PUSUARIO_MOVIM = quem.nome});
    });
}

// Clears the product from the whole order and returns to the labels what its open exits took. It
// asks for the right to delete, not the one to include. The flag is recomputed after the boxes are
// gone, since a complete order usually stops being one.
QString LimpaItemCargaAberta(db::Database &db, const ConferenteCarga &quem, int pedido,
                             const QString &codProd, bool controlaSaldoEtiqueta)
{
    try {
        app::exigeDireito(db, quem.empresa, quem.usuario, SistemaCodeBar(), 4, 5, app::Direito::Excluir);
    } catch (const Error &e) {
        return e.message();
    }
    return emTransacao(db, [&] {
        tomaPedidoCarga(db, quem.empresa, pedido, false);
        PRC_ERP_CB_DELITEMLOTE_ABE(db, quem.empresa, pedido, codProd);
        PRC_ERP_SP_PED_CPLT_CONFABE(db, quem.empresa, pedido);
        // No label or quantity is passed: the return finds both in the recorded movements. With
        // balance control off, the balances stay as they are.
        if (controlaSaldoEtiqueta)
            PRC_ERP_LGCODEBARETIQUETA_MOVIM_CONF_ABE(db, {.PCOD_EMP = quem.empresa,
                                                          .PCOD_PROD = codProd,
                                                          .PTIPO_MOVIM = u"E"_s,
                                                          .PCOD_PED = pedido,
                                                          .PCOD_USU_MOVIM = quem.usuario,
                                                          .PUSUARIO_MOVIM = quem.nome});
    });
}

// Accepts finished orders, as the invoiced flow deals with those, but still refuses cancelled ones
// and batches whose loading is finished. Unlike the open flow, it neither recomputes SP_PED_CPLT
// nor moves label balances.
QString GravaLeituraCargaFaturada(db::Database &db, const ConferenteCarga &quem,
                                  const LeituraCargaFaturada &l)
{
    try {
        app::exigeDireito(db, quem.empresa, quem.usuario, SistemaCodeBar(), 4, 4, app::Direito::Incluir);
    } catch (const Error &e) {
        return e.message();
    }
    return emTransacao(db, [&] {
        tomaPedidoCarga(db, quem.empresa, l.pedido, true);
        SP_ERP_INSERE_PV_PED_ITEM_CONF_POS_FAT(
            db, {.PCOD_EMP = quem.empresa,
                 .PCOD_LOTE = l.lote,
                 .PCOD_PROD = l.codProd,
                 .PCOD_PED = l.pedido,
                 .PPESO_CX = l.quantidade,
                 .PCOD_ETIQUETA = l.leitura.trimmed(),
                 .PCOD_USR_CONF = quem.usuario,
                 .PSISTEMA = u"ERP"_s,
                 .PROTINA = u"EXPEDICAO - CONF. CARREGAMENTO APÓS FATURAMENTO"_s});
    });
}

// Removes the boxes under the same order lock as a reading, so clearing and reading the same order
// don't overlap. Once the batch's loading is finished, tomaPedidoCarga refuses this too.
QString LimpaItemCargaFaturada(db::Database &db, const ConferenteCarga &quem, int pedido,
                               const QString &codProd)
{
    try {
        app::exigeDireito(db, quem.empresa, quem.usuario, SistemaCodeBar(), 4, 4, app::Direito::Excluir);
    } catch (const Error &e) {
        return e.message();
    }
    return emTransacao(db, [&] {
        tomaPedidoCarga(db, quem.empresa, pedido, true);
        PRC_ERP_CB_DELITEMLOTE(db, quem.empresa, pedido, codProd);
    });
}

// `itemMenu` is given by the caller, so each window has its own right to finish checked. The
// result is an empty text once the batch is stamped, or the reason it wasn't.
QString FinalizaCarregamento(db::Database &db, const ConferenteCarga &quem, int lote, int itemMenu)
{
    try {
        app::exigeDireito(db, quem.empresa, quem.usuario, SistemaCodeBar(), 4, itemMenu,
                          app::Direito::Alterar);
    } catch (const Error &e) {
        return e.message();
    }
    return emTransacao(db, [&] {
        // The orders locked, so no reading of them lands between the check and the stamp.
        QSqlQuery pedidos = db::lockRows(
            db, u"SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_LOTE = ?"
                " AND COALESCE(SITUACAO, '') <> 'C' ORDER BY COD_PED"_s,
            {quem.empresa, lote});
        // The rows are read through and dropped: only their locks matter here. They were asked for
        // in COD_PED order, so two such calls lock them in the same sequence.
        while (pedidos.next()) {
        }
        // The comparison is exact and ignores the product's tolerance: an item with 10 ordered and
        // 9.9 conferred still counts as missing, even where the grid shows it as conferred.
        // Cancelled orders and items are left out. One item that differs, above or below, stops
        // the whole batch.
        const int faltando =
            db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM I JOIN PV_PEDIDO P ON P.COD_EMP = I.COD_EMP"
                      " AND P.COD_PED = I.COD_PED WHERE P.COD_EMP = ? AND P.COD_LOTE = ?"
                      " AND COALESCE(P.SITUACAO, '') <> 'C' AND COALESCE(I.CANCELADO, 'N') <> 'S'"
                      " AND COALESCE(I.QTDCONF_FAT, 0) <> COALESCE(I.QTD, 0)"_s,
                      {quem.empresa, lote})
                .toInt();
        if (faltando > 0)
            throw RecusaCarga(u"Certifique-se de que as quantidades de todos os produtos dos lotes"
                              " estão conferidos antes de finalizar o carregamento"_s);
        PRC_ERP_CB_FINLOTEPOSCAR(db, quem.empresa, lote, quem.nome);
    });
}

// The two flags narrow the search by SITUACAO, '1' for closed and '0' for open; with neither, a
// batch in any state is found, and with both set none can match. An empty result therefore means
// either no such batch or one in another state. Itinerary and vehicle are optional and come back
// as empty texts when missing.
std::optional<LoteCarga> LeLoteCarga(db::Database &db, int empresa, int lote, bool somenteFechado,
                                     bool somenteAberto)
{
    QString sql = u"SELECT L.COD_LOTE, I.ITNDES, V.MODELO, L.SITUACAO, L.USR_FIN_CAR, L.DT_FIN_CAR"
                  " FROM VD_LOTE_CADPED L LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = L.COD_EMP"
                  " AND I.ITNCOD = L.ITN_COD LEFT JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP"
                  " AND V.COD_VEI = L.COD_VEI WHERE L.COD_EMP = ? AND L.COD_LOTE = ?"_s;
    if (somenteFechado)
        sql += u" AND L.SITUACAO = '1'"_s;
    if (somenteAberto)
        sql += u" AND L.SITUACAO = '0'"_s;
    QSqlQuery q = db.exec(sql, {empresa, lote});
    if (!q.next())
        return std::nullopt;
    LoteCarga l;
    l.codLote = q.value(0).toInt();
    l.itinerario = q.value(1).toString();
    l.veiculo = q.value(2).toString();
    l.situacao = q.value(3).toString().trimmed();
    l.usuarioFim = q.value(4).toString();
    l.fim = q.value(5).toDateTime();
    return l;
}

} // namespace tarvo::barcode
