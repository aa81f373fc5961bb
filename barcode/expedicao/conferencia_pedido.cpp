/*
 * Records what was weighed or scanned against sales orders and against delivery batches, and
 * builds the lists that show progress. Readings for an order go to PV_PED_ITEM_VOLUMES and are
 * also added to running totals on PV_PED_ITEM, so both must change in one transaction. Readings
 * for a batch go to VD_LOTE_CADPED_CONF and are summed whenever a total is needed. Functions that
 * receive the operator check a right first and return a text: empty means success, except in the
 * two that record a box on an order, which pass on "true". The PRC_ functions beneath them do the
 * database work and mostly report failure by throwing.
 */
#include "barcode/expedicao/conferencia_pedido.h"

#include "barcode/codebar_menu.h"
#include "barcode/expedicao/conferencia_carregamento.h"
#include "barcode/expedicao/leitura_carga.h"
#include "catalogue/tdm_codebar.h"
#include "framework/app/release_password_check.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "sales/separacao_automatizada.h"

#include <QSqlQuery>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarvo::barcode {

namespace {

// A refusal by a business rule, thrown from inside a transaction body so that the commit is
// skipped. It derives from Error so that emTransacao turns it into the returned message like other
// failures.
class Recusa : public Error {
public:
    using Error::Error;
};

// Yields the join text for queries that alias the order item as I; it brings in the product as PR
// and its location as LC. The item keeps its product code as text, so it is trimmed and converted
// before the comparison. Both joins are outer, so an item whose product is missing keeps its row
// with null PR columns; the grouped queries drop such rows with PR.COD_PROD IS NOT NULL.
QString juntaProduto(db::Database &db)
{
    // The product by its code's own index: beside the company a database never analysed reads
    // a small catalogue through any index led by it, all of it for each item.
    return u" LEFT JOIN CE_PRODUTOS PR ON "_s + db::columnLeadingNoIndex(db, u"PR.COD_EMP"_s) +
           u" = I.COD_EMP AND PR.COD_PROD = "_s + db.dialect().integerCode(u"TRIM(I.COD_PROD)"_s) +
           u" LEFT JOIN CE_LOCAL LC ON LC.COD_EMP = PR.COD_EMP AND LC.COD_LOCAL = PR.LOCALIZA"_s;
}

// Adds one placeholder to the query, so the caller must bind the numeric product code at the
// matching position. The conversion is the same as in juntaProduto, which lets padded codes match.
QString filtroProduto(db::Database &db)
{
    return u" AND "_s + db.dialect().integerCode(u"TRIM(I.COD_PROD)"_s) + u" = ?"_s;
}

// Converts a textual product code to the number the tables are matched on: " 00123 " gives 123. A
// text that isn't an integer gives 0.
int codigo(const QString &codProd)
{
    return codProd.trimmed().toInt();
}

// The zero test has to come first, so that an item with no reading is shown as not checked instead
// of being judged against the tolerance. With 100 ordered and 0 read the result is the first text;
// once something was read, ConferidoNaTolerancia chooses between the other two.
QString situacaoTexto(double qtd, double conf, double tol)
{
    return conf <= 0                             ? u"NÃO CONFERIDO"_s
           : ConferidoNaTolerancia(qtd, conf, tol) ? u"ITEM CONFERIDO"_s
                                                   : u"QTD CONF. FORA DA TOLERANCIA"_s;
}

// Fills QTD_FORMATADA and SITUACAO from the set's own columns.
void completa(db::RowSet &rs, const QString &colPe = u"PE_QTD"_s)
{
    // The queries that feed this function select these two columns as typed nulls, which gives
    // each row a slot to fill. They must also supply QTD, QTDCONF_FAT, UNID, PERC_TOLERANCIA_FC
    // and the package size column, so keep those names when changing a query.
    const qsizetype cFmt = rs.requireColumn(u"QTD_FORMATADA"_s);
    const qsizetype cSit = rs.requireColumn(u"SITUACAO"_s);
    for (QVariantList &r : rs.rows) {
        const double qtd = r[rs.requireColumn(u"QTD"_s)].toDouble();
        const double conf = r[rs.requireColumn(u"QTDCONF_FAT"_s)].toDouble();
        r[cFmt] = QuantidadeEmPacotes(qtd, r[rs.requireColumn(colPe)].toDouble(),
                            r[rs.requireColumn(u"UNID"_s)].toString());
        r[cSit] = situacaoTexto(qtd, conf, r[rs.requireColumn(u"PERC_TOLERANCIA_FC"_s)].toDouble());
    }
}

// Returns an empty text when the value fits and the message to show when it doesn't. The limit is
// inclusive, so 60 characters pass a limit of 60 and 61 are refused. The value is measured as
// received, with surrounding blanks counted.
QString textoMaximo(const QString &valor, int largura, const char *campo)
{
    return valor.size() > largura ? u"O campo %1 aceita até %2 caracteres (informados %3)."_s.arg(
                                        QLatin1String(campo))
                                        .arg(largura)
                                        .arg(valor.size())
                                  : QString();
}

// Runs the body, commits after it returns, and turns an Error into its message; an empty result
// means the commit was reached. The body can be run again on a retry, so it should have no lasting
// effect outside the database. Several bodies call functions that open their own db::Transaction,
// so they depend on that class working nested.
QString emTransacao(db::Database &db, const std::function<void()> &corpo)
{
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

// Turns the exception of a denied right into a message, so that callers can return it directly
// before touching any data. An empty text means the right is held.
QString direito(db::Database &db, const ConferenteCarga &quem, int menu, int item, app::Direito d)
{
    try {
        app::exigeDireito(db, quem.empresa, quem.usuario, SistemaCodeBar(), menu, item, d);
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

// Deletes the boxes of one item and zeroes its two totals together, since QTDCONF_FAT and
// QTD_VOLUMES_IT must agree with the boxes stored. The item row is locked first;
// PRC_WS_CB_SetItensPedido locks the same row, so no box can be added between the delete and the
// reset. A missing item throws.
void removeCaixasItem(db::Database &db, int empresa, int pedido, int item)
{
    db::Transaction tx(db);
    QSqlQuery q = db::lockRows(
        db, u"SELECT ITEM FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?"_s,
        {empresa, pedido, item});
    if (!q.next())
        throw Error(u"Item %1 não encontrado no pedido %2."_s.arg(item).arg(pedido));
    db.exec(u"DELETE FROM PV_PED_ITEM_VOLUMES WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?"_s,
            {empresa, pedido, item});
    db.exec(u"UPDATE PV_PED_ITEM SET QTDCONF_FAT = 0, QTD_VOLUMES_IT = 0 WHERE COD_EMP = ?"
            " AND COD_PED = ? AND ITEM = ?"_s,
            {empresa, pedido, item});
    tx.commit();
}

} // namespace

// ---- Weight conference product x order -----------------------------------------------------

db::RowSet PRC_ERP_CB_ITENSLOTE_PESO(db::Database &db, int PCOD_EMP, int PCOD_LOTE)
{
    // Gives one row per product, adding up the items of the batch's orders: 30 in one order and 20
    // in another show as 50. Cancelled orders and items are left out, and COALESCE keeps those
    // whose status is null, which a plain <> comparison would drop.
    QSqlQuery q = db.exec(
        u"SELECT PR.COD_PROD, PR.DESCRICAO, PR.UNID, PR.PROCODBAR, PR.PROCODBARPE,"
        " CAST(NULL AS VARCHAR(21)) AS QTD_FORMATADA, SUM(COALESCE(I.QTD, 0)) AS QTD,"
        " SUM(COALESCE(I.QTDCONF_FAT, 0)) AS QTDCONF_FAT,"
        " MAX(COALESCE(PR.PERC_TOLERANCIA_FC, 0)) AS PERC_TOLERANCIA_FC,"
        " CAST(NULL AS VARCHAR(40)) AS SITUACAO, MAX(COALESCE(PR.PESO_EMBALAGEM, 0)) AS PESO_EMBALAGEM,"
        " MAX(COALESCE(PR.PE_QTD, 0)) AS PE_QTD FROM PV_PEDIDO P JOIN PV_PED_ITEM I"
        " ON I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"_s +
            juntaProduto(db) +
            u" WHERE P.COD_EMP = ? AND P.COD_LOTE = ? AND COALESCE(P.SITUACAO, '') <> 'C'"
            " AND COALESCE(I.CANCELADO, 'N') <> 'S' AND PR.COD_PROD IS NOT NULL"
            " GROUP BY PR.COD_PROD, PR.DESCRICAO, PR.UNID, PR.PROCODBAR, PR.PROCODBARPE"
            " ORDER BY PR.DESCRICAO, PR.COD_PROD"_s,
        {PCOD_EMP, PCOD_LOTE});
    db::RowSet rs = db::RowSet::fromQuery(q);
    completa(rs);
    return rs;
}

db::RowSet PRC_ERP_CB_ITEMPEDLOTE_PESO(db::Database &db, int PCOD_EMP, int PCOD_LOTE,
                                       const QString &PCOD_PROD)
{
    // Breaks one product of the batch down into its order items, in delivery sequence. The product
    // code is bound last because filtroProduto puts its placeholder after those of the company and
    // batch.
    QSqlQuery q = db.exec(
        u"SELECT P.COD_PED, P.COD_CLI, C.RAZAO_SOCIAL, COALESCE(I.QTD, 0) AS QTD,"
        " COALESCE(I.QTDCONF_FAT, 0) AS QTDCONF_FAT, I.UNID, CAST(NULL AS VARCHAR(21)) AS QTD_FORMATADA,"
        " CAST(NULL AS VARCHAR(28)) AS SITUACAO, I.ITEM, P.COD_DIV, I.VR_UNIT,"
        " COALESCE(I.QTD_VOLUMES_IT, 0) AS QTD_VOLUMES_IT, COALESCE(PR.PE_QTD, 0) AS PE_QTD,"
        " COALESCE(PR.PERC_TOLERANCIA_FC, 0) AS PERC_TOLERANCIA_FC FROM PV_PEDIDO P"
        " JOIN PV_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"_s +
            juntaProduto(db) +
            u" WHERE P.COD_EMP = ? AND P.COD_LOTE = ? AND COALESCE(P.SITUACAO, '') <> 'C'"
            " AND COALESCE(I.CANCELADO, 'N') <> 'S'"_s +
            filtroProduto(db) + u" ORDER BY P.SEQ_ENTREGA, P.COD_PED, I.ITEM"_s,
        {PCOD_EMP, PCOD_LOTE, codigo(PCOD_PROD)});
    db::RowSet rs = db::RowSet::fromQuery(q);
    completa(rs);
    return rs;
}

// Records one box on an order item and returns "true", or the message of the refusal. It locks the
// order and then the item, checks status, product, label and box number under those locks, and
// then writes the box and the item totals in the same transaction.
QString PRC_WS_CB_SetItensPedido(db::Database &db, const PRC_WS_CB_SetItensPedido_Args &a)
{
    // Lengths are checked before the transaction starts, so an oversized text is answered with the
    // field's name and no lock is taken.
    for (const QString &t : {textoMaximo(a.PCOD_ETIQUETA, 60, "COD_ETIQUETA"),
                             textoMaximo(a.PUSUARIO_CODEBAR, 30, "USUARIO_CODEBAR"),
                             textoMaximo(a.PSISTEMA, 30, "SISTEMA"), textoMaximo(a.PROTINA, 60, "ROTINA")})
        if (!t.isEmpty())
            return t;
    const QString erro = emTransacao(db, [&] {
        // The order by its number: never analysed, PostgreSQL may walk the company's orders
        // through a shallower index led by the company (here and in PRC_WS_CB_SetStatusPedido).
        QSqlQuery p =
            db::lockRows(db,
                         u"SELECT SITUACAO FROM PV_PEDIDO WHERE %1 = ? AND COD_PED = ?"_s.arg(
                             db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
                         {a.PCOD_EMP, a.PCOD_PED});
        if (!p.next())
            throw Recusa(u"Pedido %1 não encontrado."_s.arg(a.PCOD_PED));
        const QString sit = p.value(0).toString().trimmed();
        // The status is read under the row lock, so the order can't be finished or cancelled by
        // another session between this test and the commit.
        if (sit == u"F"_s || sit == u"C"_s)
            throw Recusa(u"Pedido finalizado, conferência não permitida!"_s);
        // Locking the item as well makes this wait for removeCaixasItem and
        // PRC_WS_CB_DelItensporPedido, which lock item rows but not the order.
        QSqlQuery i = db::lockRows(
            db, u"SELECT COD_PROD FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?"_s,
            {a.PCOD_EMP, a.PCOD_PED, a.PITEM});
        // The row is tested before its value is read. Codes are compared as numbers, so "00123"
        // and "123" agree. A missing item and an item with another product get the same message.
        if (!i.next() || codigo(i.value(0).toString()) != codigo(a.PCOD_PROD))
            throw Recusa(u"Produto %1 não encontrado no pedido de venda!"_s.arg(a.PCOD_PROD.trimmed()));
        const QString etiqueta = a.PCOD_ETIQUETA.trimmed();
        // The repeat test covers the whole order, not just this item, so one label can't be
        // counted on two items. It applies to codes with the form of a label; a weighing recorded
        // with an empty or other text may repeat.
        if (CodigoEtiquetaValido(etiqueta) &&
            db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM_VOLUMES WHERE COD_EMP = ? AND COD_PED = ?"
                      " AND COD_ETIQUETA = ?"_s,
                      {a.PCOD_EMP, a.PCOD_PED, etiqueta})
                    .toInt() > 0)
            throw Recusa(u"Etiqueta ZodeZev já conferida neste pedido."_s);
        // A number supplied by the caller must still be free on this item. Otherwise the next one
        // after the highest is taken: boxes 1, 2 and 5 give 6, and an item without boxes starts at
        // 1. The item lock keeps two sessions from computing the same number.
        int numero = 0;
        if (a.PNUM_CAIXA) {
            numero = *a.PNUM_CAIXA;
            if (db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM_VOLUMES WHERE COD_EMP = ? AND COD_PED = ?"
                          " AND ITEM = ? AND NUM_CAIXA = ?"_s,
                          {a.PCOD_EMP, a.PCOD_PED, a.PITEM, numero})
                    .toInt() > 0)
                throw Recusa(u"Caixa %1 já conferida para o item %2."_s.arg(numero).arg(a.PITEM));
        } else {
            numero = db.scalar(u"SELECT COALESCE(MAX(NUM_CAIXA), 0) + 1 FROM PV_PED_ITEM_VOLUMES"
                               " WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?"_s,
                               {a.PCOD_EMP, a.PCOD_PED, a.PITEM})
                         .toInt();
        }
        // The label is stored trimmed, the same form the repeat test searches for. A label count
        // of zero or less is saved as 1, so each reading stands for at least one label in
        // EtiquetasDoItemPesado.
        db.exec(u"INSERT INTO PV_PED_ITEM_VOLUMES (COD_EMP, COD_PED, ITEM, NUM_CAIXA, COD_PROD, PESO_CX,"
                " COD_ETIQUETA, USUARIO_CODEBAR, DT_HORA_LEITURA, SISTEMA, ROTINA, QTD_ETIQ)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {a.PCOD_EMP, a.PCOD_PED, a.PITEM, numero, codigo(a.PCOD_PROD), a.PPESO_CX, etiqueta,
                 a.PUSUARIO_CODEBAR, db::DataHoraServidor(db), a.PSISTEMA, a.PROTINA,
                 a.PQTD_ETIQ > 0 ? a.PQTD_ETIQ : 1});
        // Keeps the item totals in step with the box just inserted: a box of 12.5 on an item at 30
        // with 2 boxes leaves 42.5 and 3. COALESCE is needed for an item never read before,
        // because null plus a number stays null in SQL.
        db.exec(u"UPDATE PV_PED_ITEM SET QTDCONF_FAT = COALESCE(QTDCONF_FAT, 0) + ?,"
                " QTD_VOLUMES_IT = COALESCE(QTD_VOLUMES_IT, 0) + 1"
                " WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?"_s,
                {a.PPESO_CX, a.PCOD_EMP, a.PCOD_PED, a.PITEM});
    });
    // Success is the text "true", not an empty one, so callers must not apply the
    // empty-means-success rule of the other functions here.
    return erro.isEmpty() ? u"true"_s : erro;
}

// Throws on failure instead of returning a message. LimpaPesoItemPedido calls it inside a wider
// transaction, and AlteraConferenciaPedido calls it directly and catches the error.
void PRC_WS_CB_DelIndivItensporPedido(db::Database &db, int PCOD_EMP, int PCOD_PED, int PITEM)
{
    removeCaixasItem(db, PCOD_EMP, PCOD_PED, PITEM);
}

// Clears the boxes and totals of a whole order, cancelled items included. Unlike the one-item
// version, it doesn't treat finding no item as an error.
void PRC_WS_CB_DelItensporPedido(db::Database &db, int PCOD_EMP, int PCOD_PED)
{
    db::Transaction tx(db);
    // Items are locked in ascending order, so two sessions clearing the same order take their
    // locks in the same sequence and don't block each other in a circle.
    QSqlQuery q = db::lockRows(
        db, u"SELECT ITEM FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ? ORDER BY ITEM"_s,
        {PCOD_EMP, PCOD_PED});
    // The empty loop is deliberate: it reads the result to its end, so that every item row has
    // been fetched under the locking query before anything is deleted.
    while (q.next()) {
    }
    db.exec(u"DELETE FROM PV_PED_ITEM_VOLUMES WHERE COD_EMP = ? AND COD_PED = ?"_s, {PCOD_EMP, PCOD_PED});
    db.exec(u"UPDATE PV_PED_ITEM SET QTDCONF_FAT = 0, QTD_VOLUMES_IT = 0 WHERE COD_EMP = ?"
            " AND COD_PED = ?"_s,
            {PCOD_EMP, PCOD_PED});
    tx.commit();
}

// Replaces the text of an item by deleting the old row and inserting the new one in one
// transaction, so a failed insert doesn't lose the earlier text. An empty text is stored as a row
// too. More than 10 characters throws before anything changes.
void PRC_ERP_INSERE_TEXTO_AUX_ETIQUETA(db::Database &db, int PCOD_EMP, int PCOD_PED, int PITEM,
                                       const QString &PTEXTO)
{
    if (const QString t = textoMaximo(PTEXTO, 10, "TEXTO"); !t.isEmpty())
        throw Error(t);
    db::Transaction tx(db);
    db.exec(u"DELETE FROM PV_PED_ITEM_TEXTO_ETIQUETA WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?"_s,
            {PCOD_EMP, PCOD_PED, PITEM});
    db.exec(u"INSERT INTO PV_PED_ITEM_TEXTO_ETIQUETA (COD_EMP, COD_PED, ITEM, TEXTO) VALUES (?, ?, ?, ?)"_s,
            {PCOD_EMP, PCOD_PED, PITEM, PTEXTO});
    tx.commit();
}

// Works out the packaging weight to discount. An order smaller than one package has none: with 20
// per package and 12 ordered the result is 0. With 100 ordered, 3 prints and 0.4 of packaging the
// result is 1.2. Zero prints still count as one, giving 0.4.
double TaraConferenciaPeso(int impressoes, double pesoEmbalagem, double peQtd, double qtdPedido)
{
    if (peQtd > qtdPedido)
        return 0;
    return std::max(1, impressoes) * pesoEmbalagem;
}

// Clears the weighing of one item and leaves an audit entry in the same transaction, so neither is
// kept without the other. It returns an empty text on success.
QString LimpaPesoItemPedido(db::Database &db, const ConferenteCarga &quem, int pedido, int item,
                            const QString &estacao)
{
    if (QString r = direito(db, quem, 4, 1, app::Direito::Excluir); !r.isEmpty())
        return r;
    return emTransacao(db, [&] {
        QSqlQuery q = db::lockRows(
            db, u"SELECT COD_PROD, COALESCE(QTD, 0), COALESCE(VR_UNIT, 0), COALESCE(QTDCONF_FAT, 0),"
                " COALESCE(QTD_VOLUMES_IT, 0) FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"
                " AND ITEM = ?"_s,
            {quem.empresa, pedido, item});
        if (!q.next())
            throw Recusa(u"Item %1 não encontrado no pedido %2."_s.arg(item).arg(pedido));
        // The earlier totals come from the row read under the lock, before the removal below
        // zeroes them. Quantity and price are passed with equal before and after values because
        // just the checked quantity and the box count change. The station name is cut to 15
        // characters instead of being refused.
        sales::PRC_ERP_INSERE_PV_PED_ITEM_AUDITORIA(
            db, {.PCOD_EMP = quem.empresa,
                 .PCOD_PED = pedido,
                 .PITEM = item,
                 .PCOD_PROD = codigo(q.value(0).toString()),
                 .PQTD_ANT = q.value(1).toDouble(),
                 .PQTD_ATUAL = q.value(1).toDouble(),
                 .PVR_UNIT_ANT = q.value(2).toDouble(),
                 .PVR_UNIT_ATUAL = q.value(2).toDouble(),
                 .PQTDCONF_FAT_ANT = q.value(3).toDouble(),
                 .PQTDCONF_FAT_ATUAL = 0,
                 .PQTD_VOLUMES_IT_ANT = q.value(4).toDouble(),
                 .PQTD_VOLUMES_IT_ATUAL = 0,
                 .PACAO = u"Limpar Peso"_s,
                 .PROTINA = u"Expedição - Conferência de Peso - Produto X Pedido"_s,
                 .PDATA = db::DataHoraServidor(db),
                 .PCOD_USER = quem.usuario,
                 .PUSUARIO = quem.nome,
                 .PESTACAO = estacao.left(15)});
        PRC_WS_CB_DelIndivItensporPedido(db, quem.empresa, pedido, item);
    });
}

// Records a manual weighing through the same path as a scanned box. No box number is given, so the
// next free one on the item is used. The result is that of PRC_WS_CB_SetItensPedido, so success is
// "true" and a denied right is a message.
QString GravaPesagemItemPedido(db::Database &db, const ConferenteCarga &quem, int pedido, int item,
                               const QString &codProd, double peso, const QString &leitura,
                               int qtdEtiquetas)
{
    if (QString r = direito(db, quem, 4, 1, app::Direito::Incluir); !r.isEmpty())
        return r;
    return PRC_WS_CB_SetItensPedido(db, {.PCOD_EMP = quem.empresa,
                                         .PCOD_PED = pedido,
                                         .PITEM = item,
                                         .PCOD_PROD = codProd,
                                         .PPESO_CX = peso,
                                         .PCOD_ETIQUETA = leitura.trimmed(),
                                         .PUSUARIO_CODEBAR = quem.nome,
                                         .PSISTEMA = u"ERP"_s,
                                         .PROTINA = u"EXPEDICAO - CONF. PESO PRODUTO X PEDIDO"_s,
                                         .PQTD_ETIQ = qtdEtiquetas > 0 ? qtdEtiquetas : 1});
}

// Rebuilds the label numbering from the stored boxes. Boxes with 2 and 1 labels give a quantity of
// 3 and the texts 1/3, 2/3 and 3/3, with the weights added together. An item without boxes gives
// zero totals and no texts.
EtiquetasPesoItem EtiquetasDoItemPesado(db::Database &db, int empresa, int pedido, int item)
{
    QSqlQuery q = db.exec(u"SELECT COALESCE(SUM(QTD_ETIQ), 0), COALESCE(SUM(PESO_CX), 0)"
                          " FROM PV_PED_ITEM_VOLUMES WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?"_s,
                          {empresa, pedido, item});
    EtiquetasPesoItem e;
    if (q.next()) {
        e.quantidade = std::max(0, q.value(0).toInt());
        e.pesoTotal = std::max(0.0, q.value(1).toDouble());
    }
    for (int k = 1; k <= e.quantidade; ++k)
        e.textos << u"%1/%2"_s.arg(k).arg(e.quantidade);
    return e;
}

// ---- Product x batch ------------------------------------------------------------------------

db::RowSet PRC_WS_CB_GetItensLoteMercCarreg(db::Database &db, int PCOD_EMP, int PCOD_LOTE, int)
{
    // QTDCONF_FAT and ITEM are selected as zeros here to create the columns; their real values are
    // set in the loop below. HAB_CAPPESO becomes 'S' when the product's location has weighing
    // enabled, and 'N' when the location is missing.
    QSqlQuery q = db.exec(
        u"SELECT PR.COD_PROD, PR.DESCRICAO AS DESCRICAO_PRODUTO, PR.DESCRICAO, PR.UNID, PR.PROCODBAR,"
        " PR.PROCODBARPE, CAST(NULL AS VARCHAR(16)) AS QTD_FORMATADA, SUM(COALESCE(I.QTD, 0)) AS QTD,"
        " CAST(0 AS NUMERIC(15,3)) AS QTDCONF_FAT, CAST(NULL AS VARCHAR(28)) AS SITUACAO,"
        " MAX(PR.FAT_OBRGMULTUNDSAUX) AS FAT_OBRGMULTUNDSAUX, 0 AS ITEM,"
        " MAX(CASE WHEN LC.HAB_CAPTPESO_SEPAUT = 'S' THEN 'S' ELSE 'N' END) AS HAB_CAPPESO,"
        " MAX(COALESCE(PR.PERC_TOLERANCIA_FC, 0)) AS PERC_TOLERANCIA_FC,"
        " MAX(COALESCE(PR.PE_QTD, 0)) AS PE_QTD FROM PV_PEDIDO P JOIN PV_PED_ITEM I"
        " ON I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"_s +
            juntaProduto(db) +
            u" WHERE P.COD_EMP = ? AND P.COD_LOTE = ? AND COALESCE(P.SITUACAO, '') <> 'C'"
            " AND COALESCE(I.CANCELADO, 'N') <> 'S' AND PR.COD_PROD IS NOT NULL"
            " GROUP BY PR.COD_PROD, PR.DESCRICAO, PR.UNID, PR.PROCODBAR, PR.PROCODBARPE"
            " ORDER BY PR.DESCRICAO, PR.COD_PROD"_s,
        {PCOD_EMP, PCOD_LOTE});
    db::RowSet rs = db::RowSet::fromQuery(q);
    // Readings are summed in their own query because joining them to the order items would
    // multiply both sums. A product with two items and three readings would produce six joined
    // rows.
    QSqlQuery c = db.exec(u"SELECT COD_PROD, SUM(COALESCE(QTD, 0)) FROM VD_LOTE_CADPED_CONF"
                          " WHERE COD_EMP = ? AND COD_LOTE = ? GROUP BY COD_PROD"_s,
                          {PCOD_EMP, PCOD_LOTE});
    QHash<int, double> conferido;
    while (c.next())
        conferido.insert(c.value(0).toInt(), c.value(1).toDouble());
    const qsizetype cProd = rs.requireColumn(u"COD_PROD"_s);
    const qsizetype cConf = rs.requireColumn(u"QTDCONF_FAT"_s);
    const qsizetype cItem = rs.requireColumn(u"ITEM"_s);
    for (qsizetype i = 0; i < rs.rows.size(); ++i) {
        // A product without readings isn't in the hash, and value() then returns 0. Readings of a
        // product that is no longer in the batch are ignored, since the rows come from the orders.
        rs.rows[i][cConf] = conferido.value(rs.rows[i][cProd].toInt());
        // ITEM is the position in this list, starting at 1, and not an item number stored on an
        // order. It can change when products enter or leave the batch.
        rs.rows[i][cItem] = int(i + 1);
    }
    // This must follow the loop, because the situation text is derived from the checked quantity
    // just filled in.
    completa(rs);
    return rs;
}

// Appends one reading of a product to the batch and throws on failure. It requires the batch to
// exist but doesn't test its status; the operator functions do that first through lockLote.
// PPESO_CX is stored as QTD, so it may carry a count as well as a weight.
void PRC_WS_CB_SetItensLote(db::Database &db, const PRC_WS_CB_SetItensLote_Args &a)
{
    for (const QString &t : {textoMaximo(a.PCOD_ETIQUETA, 60, "COD_ETIQUETA"),
                             textoMaximo(a.PUSUARIO_CODEBAR, 30, "USUARIO_CODEBAR"),
                             textoMaximo(a.PSISTEMA, 30, "SISTEMA"), textoMaximo(a.PROTINA, 60, "ROTINA")})
        if (!t.isEmpty())
            throw Error(t);
    db::Transaction tx(db);
    // Holding the batch row keeps two sessions from reading the same highest SEQ and inserting the
    // same number.
    QSqlQuery l = db::lockRows(db, u"SELECT SITUACAO FROM VD_LOTE_CADPED WHERE COD_EMP = ? AND COD_LOTE = ?"_s,
                               {a.PCOD_EMP, a.PCOD_LOTE});
    if (!l.next())
        throw Error(u"Lote não encontrado."_s);
    // SEQ counts separately for each product in the batch, so the first reading of a product is 1
    // whatever the others have.
    const int seq = db.scalar(u"SELECT COALESCE(MAX(SEQ), 0) + 1 FROM VD_LOTE_CADPED_CONF"
                              " WHERE COD_EMP = ? AND COD_LOTE = ? AND COD_PROD = ?"_s,
                              {a.PCOD_EMP, a.PCOD_LOTE, codigo(a.PCOD_PROD)})
                        .toInt();
    db.exec(u"INSERT INTO VD_LOTE_CADPED_CONF (COD_EMP, COD_LOTE, COD_PROD, SEQ, QTD, COD_ETIQUETA,"
            " USUARIO_CODEBAR, SISTEMA, ROTINA, DT_HORA_LEITURA, LIBERADO)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"_s,
            {a.PCOD_EMP, a.PCOD_LOTE, codigo(a.PCOD_PROD), seq, a.PPESO_CX, a.PCOD_ETIQUETA.trimmed(),
             a.PUSUARIO_CODEBAR, a.PSISTEMA, a.PROTINA, db::DataHoraServidor(db)});
    tx.commit();
}

// Removes all readings of the product from the batch. Deleting none isn't an error, and there are
// no stored totals to reset because batch totals are summed from these rows.
void PRC_WS_CB_DelItemLote(db::Database &db, int PCOD_EMP, int PCOD_LOTE, const QString &PCOD_PROD)
{
    db.exec(u"DELETE FROM VD_LOTE_CADPED_CONF WHERE COD_EMP = ? AND COD_LOTE = ? AND COD_PROD = ?"_s,
            {PCOD_EMP, PCOD_LOTE, codigo(PCOD_PROD)});
}

namespace {

// The exclusions must stay equal to those of PRC_WS_CB_GetItensLoteMercCarreg; otherwise the limit
// applied to a reading would differ from the quantity shown in the list. It returns 0 when the
// product isn't in the batch.
double quantidadeNoLote(db::Database &db, int empresa, int lote, int produto)
{
    return db.scalar(u"SELECT COALESCE(SUM(I.QTD), 0) FROM PV_PEDIDO P JOIN PV_PED_ITEM I"
                     " ON I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED WHERE P.COD_EMP = ?"
                     " AND P.COD_LOTE = ? AND COALESCE(P.SITUACAO, '') <> 'C'"
                     " AND COALESCE(I.CANCELADO, 'N') <> 'S'"_s +
                         filtroProduto(db),
                     {empresa, lote, produto})
        .toDouble();
}

// The counterpart of quantidadeNoLote: the difference between the two is what is still to be
// checked. Readings marked as released count like scanned ones.
double conferidoNoLote(db::Database &db, int empresa, int lote, int produto)
{
    return db.scalar(u"SELECT COALESCE(SUM(QTD), 0) FROM VD_LOTE_CADPED_CONF WHERE COD_EMP = ?"
                     " AND COD_LOTE = ? AND COD_PROD = ?"_s,
                     {empresa, lote, produto})
        .toDouble();
}

// Must be called inside a transaction, since the lock lasts until that transaction ends. A batch
// whose status isn't '0' is refused with the same message as one that doesn't exist.
void lockLote(db::Database &db, int empresa, int lote)
{
    QSqlQuery l = db::lockRows(
        db, u"SELECT SITUACAO FROM VD_LOTE_CADPED WHERE COD_EMP = ? AND COD_LOTE = ?"_s, {empresa, lote});
    if (!l.next() || l.value(0).toString().trimmed() != u"0"_s)
        throw Recusa(u"Lote não encontrado."_s);
}

} // namespace

// Completes a product without scanning, by inserting one reading for the missing quantity and
// marking it as released. The insert and the mark share a transaction, so the reading can't remain
// looking like a normal one if the update fails.
void PRC_ERP_CB_CONFEREITEM_LOTE(db::Database &db, int PCOD_EMP, int PCOD_LOTE, const QString &PCOD_PROD)
{
    db::Transaction tx(db);
    const int produto = codigo(PCOD_PROD);
    // With 100 ordered and 30 read, 70 is inserted; if more than the order was read, the clamp
    // below inserts 0 instead of a negative quantity. LiberaProdutoLote already holds the batch
    // lock here, so the sums can't move before the insert.
    const double falta = quantidadeNoLote(db, PCOD_EMP, PCOD_LOTE, produto) -
                         conferidoNoLote(db, PCOD_EMP, PCOD_LOTE, produto);
    PRC_WS_CB_SetItensLote(db, {.PCOD_EMP = PCOD_EMP,
                                .PCOD_LOTE = PCOD_LOTE,
                                .PCOD_PROD = PCOD_PROD,
                                .PPESO_CX = std::max(0.0, falta),
                                .PCOD_ETIQUETA = {},
                                .PUSUARIO_CODEBAR = db::currentNickname(),
                                .PSISTEMA = u"ERP"_s,
                                .PROTINA = u"EXPEDICAO - LIBERACAO VIA SENHA"_s});
    // The reading just inserted has the highest SEQ of this product, and the batch lock taken by
    // PRC_WS_CB_SetItensLote keeps another from appearing. Company, batch and product are bound
    // twice, once for the update and once for the subquery.
    db.exec(u"UPDATE VD_LOTE_CADPED_CONF SET LIBERADO = 'S' WHERE COD_EMP = ? AND COD_LOTE = ?"
            " AND COD_PROD = ? AND SEQ = (SELECT MAX(SEQ) FROM VD_LOTE_CADPED_CONF WHERE COD_EMP = ?"
            " AND COD_LOTE = ? AND COD_PROD = ?)"_s,
            {PCOD_EMP, PCOD_LOTE, produto, PCOD_EMP, PCOD_LOTE, produto});
    tx.commit();
}

// Records a scanned quantity for a product of the batch. An empty text means it was saved.
QString GravaLeituraProdutoLote(db::Database &db, const ConferenteCarga &quem, int lote,
                                const QString &codProd, double quantidade, const QString &codigoLido,
                                bool pacote)
{
    if (QString r = direito(db, quem, 4, 2, app::Direito::Incluir); !r.isEmpty())
        return r;
    if (quantidade <= 0)
        return u"Não retornado quantidade na leitura."_s;
    return emTransacao(db, [&] {
        // The lock comes before the sums are read, so two scanners can't both be accepted for the
        // same remaining quantity.
        lockLote(db, quem.empresa, lote);
        const int produto = codigo(codProd);
        // The remaining quantity is compared for package readings alone; other readings are
        // recorded without this limit.
        if (pacote && !LeituraCabeNoItem(quantidadeNoLote(db, quem.empresa, lote, produto),
                                         conferidoNoLote(db, quem.empresa, lote, produto), quantidade,
                                         0, true))
            throw Recusa(u"Quantidade lida superior a quantidade restante para conferência do item."_s);
        PRC_WS_CB_SetItensLote(db, {.PCOD_EMP = quem.empresa,
                                    .PCOD_LOTE = lote,
                                    .PCOD_PROD = codProd,
                                    .PPESO_CX = quantidade,
                                    .PCOD_ETIQUETA = codigoLido.trimmed(),
                                    .PUSUARIO_CODEBAR = quem.nome,
                                    .PSISTEMA = u"ERP"_s,
                                    .PROTINA = u"EXPEDICAO - CONF. PRODUTO X LOTE"_s});
    });
}

// Discards the product's readings so that it can be checked again. Taking the batch lock first
// makes it wait for a reading in progress and refuses a batch that is no longer open.
QString LimpaProdutoLote(db::Database &db, const ConferenteCarga &quem, int lote, const QString &codProd)
{
    if (QString r = direito(db, quem, 4, 2, app::Direito::Excluir); !r.isEmpty())
        return r;
    return emTransacao(db, [&] {
        lockLote(db, quem.empresa, lote);
        PRC_WS_CB_DelItemLote(db, quem.empresa, lote, codProd);
    });
}

// Releases an unchecked product by password. The right, the absence of readings and the existence
// of a password are settled first, so the password is tried last, and the release is written after
// it is granted.
QString LiberaProdutoLote(db::Database &db, app::ReleasePasswordCheck &guarda,
                          const ConferenteCarga &quem, int lote, const QString &codProd,
                          const QString &senha)
{
    if (QString r = direito(db, quem, 4, 2, app::Direito::Alterar); !r.isEmpty())
        return r;
    // This runs before the lock, but a reading that arrives afterwards isn't counted twice:
    // PRC_ERP_CB_CONFEREITEM_LOTE subtracts it when it works out the missing quantity under the
    // lock.
    if (conferidoNoLote(db, quem.empresa, lote, codigo(codProd)) != 0)
        return u"Item deve estar sem conferência para liberação via senha."_s;
    // The company's first branch row holds the conference's passwords.
    const QVariant filial = db.scalar(u"SELECT MIN(COD_DIV) FROM LG_CODEBAR_PARAM WHERE COD_EMP = ?"
                                      " AND SENHA_LIB_ITEM_CONF_LOTE IS NOT NULL"
                                      " AND SENHA_LIB_ITEM_CONF_LOTE <> ''"_s,
                                      {quem.empresa});
    // MIN over no rows yields null, which means that no branch of the company has a password set.
    if (filial.isNull())
        return u"Senha para liberação não cadastrada."_s;
    const app::ResultadoLiberacao r =
        catalogue::LiberaSenhaCodeBar(db, guarda, quem.empresa, filial.toInt(),
                                      catalogue::SenhaCodeBar::LiberaItemConfLote, senha.trimmed());
    // Waiting is told apart from a wrong password because the remedy differs. Any other outcome
    // short of granted is reported as incorrect.
    if (r == app::ResultadoLiberacao::Aguardando)
        return u"Aguarde para tentar a senha novamente."_s;
    if (r != app::ResultadoLiberacao::Concedida)
        return u"Senha incorreta."_s;
    return emTransacao(db, [&] {
        lockLote(db, quem.empresa, lote);
        PRC_ERP_CB_CONFEREITEM_LOTE(db, quem.empresa, lote, codProd);
    });
}

// Interprets a label and fills either the refusal or the product and quantity; it writes nothing,
// so saving is left to GravaLeituraProdutoLote. An unreadable label and a product outside the
// batch give the same message.
LeituraEtiquetaLote LeEtiquetaProdutoLote(db::Database &db, int empresa, const QString &codigoLido,
                                          const QList<int> &produtosDoLote, const QDate &hoje)
{
    LeituraEtiquetaLote r;
    const std::optional<EtiquetaConferencia> e = LeEtiquetaConferencia(db, empresa, codigoLido);
    if (!e || !produtosDoLote.contains(e->codProd)) {
        r.recusa = u"Produto não relacionado no lote."_s;
        return r;
    }
    // The expiry day itself is still accepted: a label valid until the 10th passes on the 10th and
    // is refused on the 11th. A label without a valid date isn't tested.
    if (e->validade.isValid() && hoje > e->validade) {
        r.recusa = u"Etiqueta com data de validade vencida (%1)."_s.arg(e->validade.toString(u"dd/MM/yyyy"_s));
        return r;
    }
    r.codProd = e->codProd;
    r.quantidade = e->saldo;
    return r;
}

// ---- Order-by-order conference by label -------------------------------------------------------

db::RowSet PRC_WS_CB_GetLotesAbertos(db::Database &db)
{
    // A batch is 'Conferido' when it has at least one order that isn't cancelled and none of those
    // lacks status 'C'. The first EXISTS matters, because without it a batch with no orders would
    // count as complete. A null status is read as 'D', so orders with C, C and null leave the
    // batch 'Em Aberto'.
    QSqlQuery q = db.exec(
        u"SELECT L.COD_LOTE, I.ITNDES, (SELECT COUNT(*) FROM PV_PEDIDO P WHERE P.COD_EMP = L.COD_EMP"
        " AND P.COD_LOTE = L.COD_LOTE AND COALESCE(P.SITUACAO, '') <> 'C') AS QTD_PEDIDOS, L.DATA,"
        " V.MODELO AS VEICULO, L.ITN_COD, CASE WHEN EXISTS (SELECT 1 FROM PV_PEDIDO P"
        " WHERE P.COD_EMP = L.COD_EMP AND P.COD_LOTE = L.COD_LOTE AND COALESCE(P.SITUACAO, '') <> 'C')"
        " AND NOT EXISTS (SELECT 1 FROM PV_PEDIDO P WHERE P.COD_EMP = L.COD_EMP AND P.COD_LOTE ="
        " L.COD_LOTE AND COALESCE(P.SITUACAO, '') <> 'C' AND COALESCE(P.STATUS_CONF_CODEBAR, 'D') <> 'C')"
        " THEN 'Conferido' ELSE 'Em Aberto' END AS STATUS_LOTE FROM VD_LOTE_CADPED L"
        " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = L.COD_EMP AND I.ITNCOD = L.ITN_COD"
        " LEFT JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP AND V.COD_VEI = L.COD_VEI"
        " WHERE L.COD_EMP = ? AND L.SITUACAO = '0' ORDER BY L.COD_LOTE"_s,
        {db::currentCompany()});
    return db::RowSet::fromQuery(q);
}

db::RowSet PRC_WS_CB_GetPedidosPorLote(db::Database &db, int PCOD_EMP, int PCOD_LOTE)
{
    // STATUS_PED is the raw column and may be null, while the description shows null and every
    // value other than 'B' and 'C' as 'Em Aberto'.
    QSqlQuery q = db.exec(
        u"SELECT P.COD_PED, C.RAZAO_SOCIAL, (SELECT COUNT(*) FROM PV_PED_ITEM I WHERE I.COD_EMP ="
        " P.COD_EMP AND I.COD_PED = P.COD_PED AND COALESCE(I.CANCELADO, 'N') <> 'S') AS QTD_ITENS,"
        " CASE COALESCE(P.STATUS_CONF_CODEBAR, 'D') WHEN 'B' THEN 'Bloqueado' WHEN 'C' THEN"
        " 'Conferido' ELSE 'Em Aberto' END AS DESCRICAO_STATUS_PED, P.COD_EMP, C.NOME_FANTASIA,"
        " P.SITUACAO, P.SP_PED_CPLT, P.STATUS_CONF_CODEBAR AS STATUS_PED FROM PV_PEDIDO P"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
        " WHERE P.COD_EMP = ? AND P.COD_LOTE = ? AND COALESCE(P.SITUACAO, '') <> 'C'"
        " ORDER BY P.SEQ_ENTREGA, P.COD_PED"_s,
        {PCOD_EMP, PCOD_LOTE});
    return db::RowSet::fromQuery(q);
}

db::RowSet PRC_WS_CB_GETITENSPEDIDO(db::Database &db, int PCOD_EMP, int PCOD_PED)
{
    // Here the checked quantity comes straight from the item, because PRC_WS_CB_SetItensPedido
    // keeps it up to date. Items whose product is missing stay in the list with null product
    // columns.
    QSqlQuery q = db.exec(
        u"SELECT PR.DESCRICAO, CAST(NULL AS VARCHAR(16)) AS QTD_FORMATADA,"
        " CAST(COALESCE(I.QTD_VOLUMES_IT, 0) AS VARCHAR(10)) AS QTD_TOTAL_CXS,"
        " COALESCE(I.QTDCONF_FAT, 0) AS QTDCONF_FAT, COALESCE(I.QTD, 0) AS QTD, I.ITEM,"
        " COALESCE(PR.PERC_TOLERANCIA_FC, 0) AS PERC_TOLERANCIA_FC, I.COD_PROD, PR.PROCODBAR,"
        " PR.PROCODBARPE, CASE WHEN LC.HAB_CAPTPESO_SEPAUT = 'S' THEN 'S' ELSE 'N' END AS HAB_CAPPESO,"
        " CAST(NULL AS VARCHAR(28)) AS SITUACAO, PR.FAT_OBRGMULTUNDSAUX, I.UNID,"
        " COALESCE(PR.PE_QTD, 0) AS PE_QTD FROM PV_PED_ITEM I"_s +
            juntaProduto(db) +
            u" WHERE I.COD_EMP = ? AND I.COD_PED = ? AND COALESCE(I.CANCELADO, 'N') <> 'S'"
            " ORDER BY I.ITEM"_s,
        {PCOD_EMP, PCOD_PED});
    db::RowSet rs = db::RowSet::fromQuery(q);
    completa(rs);
    return rs;
}

// Moves an order between taken (B), open (D) and checked (C), and throws when the change is
// refused. Status is read and written under one row lock, so two stations can't both take the same
// order: the second one waits, then finds B and is refused.
void PRC_WS_CB_SetStatusPedido(db::Database &db, int PCOD_EMP, int PCOD_PED, const QString &PSTATUS)
{
    if (PSTATUS != u"B"_s && PSTATUS != u"D"_s && PSTATUS != u"C"_s)
        throw Error(u"Situação de conferência inválida: %1"_s.arg(PSTATUS));
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        QSqlQuery q = db::lockRows(
            db,
            u"SELECT SITUACAO, STATUS_PED, STATUS_CONF_CODEBAR FROM PV_PEDIDO WHERE %1 = ?"
            " AND COD_PED = ?"_s.arg(db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
            {PCOD_EMP, PCOD_PED});
        if (!q.next())
            throw Error(u"Pedido %1 não encontrado."_s.arg(PCOD_PED));
        const QString situacao = q.value(0).toString().trimmed();
        const QString entrada = q.value(1).toString().trimmed();
        const QString conf = q.value(2).toString().trimmed();
        // These conditions apply to taking an order, not to releasing or closing it. An order
        // already checked, with conference status C, may be taken again as long as its other two
        // states allow it.
        if (PSTATUS == u"B"_s &&
            (situacao == u"F"_s || situacao == u"C"_s || entrada == u"B"_s || entrada == u"H"_s ||
             conf == u"B"_s))
            throw Error(u"Pedido em separação ou finalizado."_s);
        // Releasing an order closed meanwhile keeps it closed.
        if (PSTATUS == u"D"_s && conf == u"C"_s) {
            // Ends the transaction with nothing changed. The return leaves just the lambda, and
            // the call finishes normally, so the caller sees success.
            tx.commit();
            return;
        }
        db.exec(u"UPDATE PV_PEDIDO SET STATUS_CONF_CODEBAR = ? WHERE %1 = ? AND COD_PED = ?"_s.arg(
                    db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
                {PSTATUS, PCOD_EMP, PCOD_PED});
        tx.commit();
    });
}

db::RowSet PRC_WS_CB_GetEtiqCodeBarViaGS1(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                          const QString &PLEITURA_1, const QString &PLEITURA_2,
                                          const QString &PLEITURA_3)
{
    // The logistic label's SSCC (AI 00 and 18 digits) names the label it was printed for.
    QString sscc;
    // The two-character prefix plus 18 digits explains the minimum of 20; mid(2, 18) drops the
    // prefix and anything after the code. If more than one part qualifies, the last one is used.
    for (const QString &parte : {PLEITURA_1, PLEITURA_2, PLEITURA_3}) {
        const QString p = parte.trimmed();
        if (p.startsWith(u"00"_s) && p.size() >= 20)
            sscc = p.mid(2, 18);
    }
    // An empty set that still has its column lets a caller look up COD_ETIQUETA the same way
    // whether or not a code was read.
    db::RowSet vazio;
    vazio.columns = {u"COD_ETIQUETA"_s};
    if (sscc.isEmpty())
        return vazio;
    // The label is returned if its product is on this order, so a label printed for goods of
    // another order yields no row.
    QSqlQuery q = db.exec(
        u"SELECT E.COD_ETIQUETA FROM LG_CODEBAR_ETIQUETA_GS1_128 G JOIN LG_CODEBAR_ETIQUETA E"
        " ON E.COD_EMP = G.COD_EMP AND E.COD_ETIQUETA = G.COD_ETIQUETA_CODEBAR WHERE G.COD_EMP = ?"
        " AND G.SSCC = ? AND EXISTS (SELECT 1 FROM PV_PED_ITEM I WHERE I.COD_EMP = E.COD_EMP AND"
        " I.COD_PED = ? AND "_s +
            db.dialect().integerCode(u"TRIM(I.COD_PROD)"_s) + u" = E.COD_PROD)"_s,
        {PCOD_EMP, sscc, PCOD_PED});
    return db::RowSet::fromQuery(q);
}

// Records a scanned label as one box of the order, finding the item from the label's product.
// Success is "true", passed on from PRC_WS_CB_SetItensPedido.
QString GravaCaixaEtiquetaPedido(db::Database &db, const ConferenteCarga &quem, int pedido,
                                 const QString &codigoLido)
{
    if (QString r = direito(db, quem, 4, 6, app::Direito::Incluir); !r.isEmpty())
        return r;
    const QString cod = codigoLido.trimmed();
    // The form of the code is tested first, so text that can't be a label is refused without a
    // database lookup.
    const std::optional<EtiquetaConferencia> e =
        CodigoEtiquetaValido(cod) ? LeEtiquetaConferencia(db, quem.empresa, cod) : std::nullopt;
    if (!e)
        return u"Etiqueta ZodeZev não encontrada!"_s;
    // When the product appears on several items, the one with the lowest number takes the box,
    // whatever has already been read on it. Cancelled items are skipped.
    QSqlQuery i = db.exec(u"SELECT I.ITEM FROM PV_PED_ITEM I WHERE I.COD_EMP = ? AND I.COD_PED = ?"
                          " AND COALESCE(I.CANCELADO, 'N') <> 'S'"_s +
                              filtroProduto(db) + u" ORDER BY I.ITEM"_s,
                          {quem.empresa, pedido, e->codProd});
    if (!i.next())
        return u"Produto não encontrado no pedido de venda ! %1 "_s.arg(e->codProd);
    const int item = i.value(0).toInt();
    // Releases the open result before the next statements run on the same connection.
    i.finish();
    // The label's own sequence becomes the box number, so a second scan of it is stopped by the
    // number as well as by the label code.
    const int seq = db.scalar(u"SELECT SEQ FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s,
                              {quem.empresa, cod})
                        .toInt();
    return PRC_WS_CB_SetItensPedido(db, {.PCOD_EMP = quem.empresa,
                                         .PCOD_PED = pedido,
                                         .PITEM = item,
                                         .PNUM_CAIXA = seq,
                                         .PCOD_PROD = QString::number(e->codProd),
                                         .PPESO_CX = e->saldo,
                                         .PCOD_ETIQUETA = cod,
                                         .PUSUARIO_CODEBAR = quem.nome,
                                         .PSISTEMA = u"Tarvo"_s,
                                         .PROTINA = u"Conferência por Pedido"_s,
                                         .PQTD_ETIQ = 1});
}

// Carries out one action on an order's conference; item is used when clearing a single item and
// ignored otherwise. Each called function runs its own transaction, and an Error from it becomes
// the returned message.
QString AlteraConferenciaPedido(db::Database &db, const ConferenteCarga &quem, int pedido,
                                AcaoConferenciaPedido acao, int item)
{
    // Clearing destroys readings, so it needs the delete right; changes of status need the edit
    // right.
    const bool limpa = acao == AcaoConferenciaPedido::LimpaItem || acao == AcaoConferenciaPedido::LimpaPedido;
    if (QString r = direito(db, quem, 4, 6, limpa ? app::Direito::Excluir : app::Direito::Alterar); !r.isEmpty())
        return r;
    try {
        switch (acao) {
        case AcaoConferenciaPedido::Trava:
            PRC_WS_CB_SetStatusPedido(db, quem.empresa, pedido, u"B"_s);
            break;
        case AcaoConferenciaPedido::Libera:
            PRC_WS_CB_SetStatusPedido(db, quem.empresa, pedido, u"D"_s);
            break;
        case AcaoConferenciaPedido::Fecha:
            PRC_WS_CB_SetStatusPedido(db, quem.empresa, pedido, u"C"_s);
            break;
        case AcaoConferenciaPedido::LimpaItem:
            PRC_WS_CB_DelIndivItensporPedido(db, quem.empresa, pedido, item);
            break;
        case AcaoConferenciaPedido::LimpaPedido:
            PRC_WS_CB_DelItensporPedido(db, quem.empresa, pedido);
            break;
        }
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

// ---- Label search and loading aid -------------------------------------------------------------

db::RowSet PRC_ERP_CONS_ETQ_CODEBAR(db::Database &db, const PRC_ERP_CONS_ETQ_CODEBAR_Args &a)
{
    // Searches active labels that still have a quantity. Each filter adds its text and its values
    // together, because the placeholders are matched by position and p must stay in the same order
    // as the conditions.
    QString sql = u"SELECT COD_DIV, COD_LOTE, COD_PROD, ITEM, SEQ, UNID, PESO, QTD, COD_ETIQUETA,"
                  " LOTE_FORN, IMPRESSA, DT_FABRIC, DT_VALIDADE, USUARIO_CAD, DT_HR_CAD"
                  " FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ? AND SITUACAO = 'A' AND QTD > 0"_s;
    QVariantList p{a.PCOD_EMP};
    // One placeholder is added per branch, so three branches give IN (?, ?, ?). An empty list adds
    // no condition and searches all branches, which also avoids the invalid IN ().
    if (!a.PCOD_DIV.isEmpty()) {
        QStringList marcas;
        for (int d : a.PCOD_DIV) {
            marcas << u"?"_s;
            p << d;
        }
        sql += u" AND COD_DIV IN (%1)"_s.arg(marcas.join(u", "_s));
    }
    // As with the other ranges below, both ends must be filled in; a range with one end missing is
    // ignored instead of being left open on that side.
    if (!a.PCOD_LOTE_INI.trimmed().isEmpty() && !a.PCOD_LOTE_FIM.trimmed().isEmpty()) {
        sql += u" AND COD_LOTE >= ? AND COD_LOTE <= ?"_s;
        p << a.PCOD_LOTE_INI.trimmed() << a.PCOD_LOTE_FIM.trimmed();
    }
    if (a.PCOD_PROD_INI > 0 && a.PCOD_PROD_FIM > 0) {
        sql += u" AND COD_PROD >= ? AND COD_PROD <= ?"_s;
        p << a.PCOD_PROD_INI << a.PCOD_PROD_FIM;
    }
    if (a.PQTD_INI > 0 && a.PQTD_FIM > 0) {
        sql += u" AND QTD >= ? AND QTD <= ?"_s;
        p << a.PQTD_INI << a.PQTD_FIM;
    }
    // The last day is included in full by comparing with the start of the next one: 1 to 31 March
    // becomes >= 1 March and < 1 April, so a label registered on 31 March at 17:40 is found. The
    // column name goes into the SQL text, so pass literals such as those below and never input.
    const auto faixa = [&](const char *coluna, const std::optional<QDate> &ini,
                           const std::optional<QDate> &fim) {
        if (!ini || !fim)
            return;
        sql += u" AND %1 >= ? AND %1 < ?"_s.arg(QLatin1String(coluna));
        p << *ini << fim->addDays(1);
    };
    faixa("DT_FABRIC", a.PDT_FABRIC_INI, a.PDT_FABRIC_FIM);
    faixa("DT_VALIDADE", a.PDT_VALIDADE_INI, a.PDT_VALIDADE_FIM);
    faixa("DT_HR_CAD", a.PDT_CAD_INI, a.PDT_CAD_FIM);
    sql += u" ORDER BY DT_VALIDADE, COD_ETIQUETA"_s;
    QSqlQuery q = db.exec(sql, p);
    return db::RowSet::fromQuery(q);
}

namespace {

// Lists the products to load for an open batch, with quantities split into packages, conversion
// units and a remainder. A batch whose status isn't '0' gives an empty set. With pesados, the
// products are limited to those whose location has weighing enabled.
db::RowSet auxiliarCarregamento(db::Database &db, int empresa, int lote, const QString &setores,
                                int ordem, bool pesados)
{
    QString sql =
        u"SELECT PR.COD_PROD, PR.DESCRICAO AS PRODUTO, PR.UNID, S.DESCRICAO AS SETOR_ESTOQUE,"
        " SUM(COALESCE(I.QTD, 0)) AS QTD, MAX(COALESCE(PR.FATOR, 0)) AS FATOR_QTD, PR.FATORUN,"
        " MAX(COALESCE(PR.PE_QTD, 0)) AS PE, PR.PE_UNID, CAST(0 AS NUMERIC(15,2)) AS RESTO_QTD"
        " FROM VD_LOTE_CADPED L JOIN PV_PEDIDO P ON P.COD_EMP = L.COD_EMP AND P.COD_LOTE = L.COD_LOTE"
        " JOIN PV_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"_s +
        juntaProduto(db) +
        u" LEFT JOIN CE_SETORESTOQUE S ON S.COD_EMP = PR.COD_EMP AND S.COD_SET = PR.COD_SET"
        " WHERE L.COD_EMP = ? AND L.COD_LOTE = ? AND L.SITUACAO = '0'"
        " AND COALESCE(P.SITUACAO, '') <> 'C' AND COALESCE(I.CANCELADO, 'N') <> 'S'"
        " AND PR.COD_PROD IS NOT NULL"_s;
    QVariantList p{empresa, lote};
    sql += pesados ? u" AND LC.HAB_CAPTPESO_SEPAUT = 'S'"_s : QString();
    QStringList marcas;
    // Reads a comma-separated list of sector codes: "3, 7" binds 3 and 7, an empty text applies no
    // filter, and "3,x" throws. Converting each part to a number keeps the raw text out of the
    // SQL.
    for (const QString &s : setores.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int cod = s.trimmed().toInt(&ok);
        if (!ok)
            throw Error(u"Setor de estoque inválido: %1"_s.arg(s.trimmed()));
        marcas << u"?"_s;
        p << cod;
    }
    if (!marcas.isEmpty())
        sql += u" AND PR.COD_SET IN (%1)"_s.arg(marcas.join(u", "_s));
    sql += u" GROUP BY PR.COD_PROD, PR.DESCRICAO, PR.UNID, S.DESCRICAO, PR.FATORUN, PR.PE_UNID"_s;
    sql += ordem == 1 ? u" ORDER BY S.DESCRICAO, PR.DESCRICAO"_s : u" ORDER BY PR.DESCRICAO"_s;
    QSqlQuery q = db.exec(sql, p);
    db::RowSet rs = db::RowSet::fromQuery(q);
    // FATOR_QTD and PE arrive holding the sizes of a unit and of a package. The loop below
    // overwrites them with how many of each to load, so the sizes are no longer in the returned
    // set.
    const qsizetype cQtd = rs.requireColumn(u"QTD"_s), cFat = rs.requireColumn(u"FATOR_QTD"_s),
                    cPe = rs.requireColumn(u"PE"_s), cResto = rs.requireColumn(u"RESTO_QTD"_s);
    // Whole packages first, then whole conversion units, the rest in the product's unit.
    for (QVariantList &r : rs.rows) {
        // With a quantity of 130, a package of 50 and a factor of 12, this gives 2 packages, then
        // 2 units from the remaining 30, and a rest of 6. A size of zero skips its step and avoids
        // a division by zero.
        double resto = r[cQtd].toDouble();
        const double pe = r[cPe].toDouble();
        const double fator = r[cFat].toDouble();
        // The small addition protects exact multiples from binary rounding: 0.3 / 0.1 is slightly
        // below 3 and would otherwise be floored to 2.
        const double pacotes = pe > 0 ? std::floor(resto / pe + 1e-9) : 0;
        resto -= pacotes * pe;
        const double unidades = fator > 0 ? std::floor(resto / fator + 1e-9) : 0;
        resto -= unidades * fator;
        r[cPe] = pacotes;
        r[cFat] = unidades;
        // Rounding to two decimals also removes the tiny residue, possibly negative, that the
        // subtractions can leave.
        r[cResto] = std::round(resto * 100) / 100;
    }
    return rs;
}

} // namespace

// The loading list for all products of the batch; PORDEM 1 sorts by sector and then product, and
// any other value sorts by product alone.
db::RowSet PRC_ERP_CB_REL_AUXCARREG_COLETORDADOS(db::Database &db, int PCOD_EMP, int PCOD_LOTE,
                                                 const QString &PSETOR, int PORDEM)
{
    return auxiliarCarregamento(db, PCOD_EMP, PCOD_LOTE, PSETOR, PORDEM, false);
}

// The same list and sorting, restricted to products from locations with weighing enabled.
db::RowSet PRC_ERP_CB_REL_AUXCARREG_CONFPESOPRODPED(db::Database &db, int PCOD_EMP, int PCOD_LOTE,
                                                    const QString &PSETOR, int PORDEM)
{
    return auxiliarCarregamento(db, PCOD_EMP, PCOD_LOTE, PSETOR, PORDEM, true);
}

} // namespace tarvo::barcode
