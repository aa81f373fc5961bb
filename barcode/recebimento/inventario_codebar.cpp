/*
 * Counts warehouse stock by the labels read into an inventory and settles the branch's balances on
 * that count. An inventory header is created or changed, then refused further changes once it is
 * cancelled or finished; the queries compare counted and booked quantities while it runs.
 * Processing ties the rest together: for each product it counts, moves the stock, cancels the
 * unread labels and records the outcome, in one transaction. The functions share no state in
 * memory: they meet in the label, storage-unit and inventory tables, and two SQL fragments settle
 * for all of them which labels are live and which were counted.
 */
#include "barcode/recebimento/inventario_codebar.h"

#include "barcode/codebar_menu.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// A live unit label E of the branch: printed, not cancelled, sold or taken.
const QString kUfViva = u"COALESCE(NULLIF(TRIM(E.TIPO_ETIQUETA), ''), 'UF') = 'UF'"
                        " AND COALESCE(E.SITUACAO, 'A') = 'A' AND E.IMPRESSA = 'S'"_s;

// The unit label E was read in inventory ? (bound twice: company is E's), directly or through
// its storage unit.
const QString kContada =
    u"(EXISTS (SELECT 1 FROM LG_CODEBAR_INVENTARIO_ETIQUETA IE WHERE IE.COD_EMP = E.COD_EMP"
    " AND IE.COD_INV = ? AND IE.COD_ETIQUETA = E.COD_ETIQUETA) OR EXISTS (SELECT 1 FROM LG_CODEBAR_UA U"
    " INNER JOIN LG_CODEBAR_INVENTARIO_ETIQUETA IE ON (IE.COD_EMP = U.COD_EMP AND IE.COD_ETIQUETA = U.COD_ETIQUETA_UA)"
    " WHERE U.COD_EMP = E.COD_EMP AND U.COD_ETIQUETA_UF = E.COD_ETIQUETA AND IE.COD_INV = ?))"_s;

// The counted result for one product: qtd is the sum of the labels' quantities, volumes the number
// of labels. Three labels of 10 give 30 and 3.
struct Contagem {
    double qtd = 0;
    int volumes = 0;
};

// Sums the product's live unit labels that were read in the inventory. The listing, the stock
// movement and the recorded item all take their figure from here, so they agree as long as the
// labels do not change in between.
Contagem contagem(db::Database &db, int empresa, int filial, int inventario, int produto)
{
    // kContada tests with EXISTS and does not join, so a label read both by itself and through its
    // storage unit adds its quantity once. It holds two placeholders, hence the inventory bound
    // twice at the end.
    QSqlQuery q = db.exec(u"SELECT COALESCE(SUM(E.QTD), 0), COUNT(*) FROM LG_CODEBAR_ETIQUETA E WHERE E.COD_EMP = ?"
                          " AND E.COD_DIV = ? AND E.COD_PROD = ? AND "_s +
                              kUfViva + u" AND "_s + kContada,
                          {empresa, filial, produto, inventario, inventario});
    // An aggregate without GROUP BY gives exactly one row, even with nothing counted, so the
    // result is read without testing next(); COALESCE turns the empty sum into 0.
    q.next();
    return Contagem{q.value(0).toDouble(), q.value(1).toInt()};
}

// The booked balance of the product in the branch, which the count is set against.
double saldo(db::Database &db, int empresa, int filial, int produto)
{
    return db.scalar(u"SELECT COALESCE(ESTOQUE, 0) FROM CE_ESTOQUEFILIAL WHERE COD_EMP = ? AND COD_FIL = ?"
                     " AND COD_PROD = ?"_s,
                     {empresa, filial, produto})
        .toDouble();
}

// Tells a refusal because of the inventory's status from other errors thrown inside the
// transaction, so that the save can answer it with its own message type.
class Recusa : public Error {
public:
    using Error::Error;
};

} // namespace

// Lists the products with at least one live unit label in the branch, whether or not it was read:
// a product nobody has counted yet still shows, with ESTOQUE_INV 0 beside its balance.
db::RowSet PRC_ERP_CB_PESQUISA_ITEM_INVENTARIO(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_INV)
{
    QSqlQuery q = db.exec(u"SELECT P.COD_PROD, P.DESCRICAO, P.UNID FROM CE_PRODUTOS P WHERE P.COD_EMP = ?"
                          " AND EXISTS (SELECT 1 FROM LG_CODEBAR_ETIQUETA E WHERE E.COD_EMP = P.COD_EMP"
                          " AND E.COD_DIV = ? AND E.COD_PROD = P.COD_PROD AND "_s +
                              kUfViva + u") ORDER BY P.COD_PROD"_s,
                          {PCOD_EMP, PCOD_DIV});
    db::RowSet rows;
    rows.columns = {u"COD_PROD"_s, u"DESCRICAO"_s, u"UNID"_s, u"ESTOQUE_ATUAL"_s, u"ESTOQUE_INV"_s};
    while (q.next()) {
        const int produto = q.value(0).toInt();
        // The balance and the count are queried again for each product, so the cost grows with the
        // length of the list.
        rows.rows << QVariantList{produto, q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                                  saldo(db, PCOD_EMP, PCOD_DIV, produto),
                                  contagem(db, PCOD_EMP, PCOD_DIV, PCOD_INV, produto).qtd};
    }
    return rows;
}

// Lists the product's active storage units touched by the inventory, with the live contents of
// each.
db::RowSet PRC_ERP_CB_INV_PESQUISA_UA(db::Database &db, const PRC_ERP_CB_INV_PESQUISA_UA_Args &a)
{
    // A unit qualifies when its own label was read or when one of the unit labels inside it was.
    // QTD and QTD_VOL cover all its live contents, not just what was read: with ten labels of 5
    // inside and a single one read directly, the row shows 50 and 10, while contagem adds only 5.
    QSqlQuery q = db.exec(
        u"SELECT A.COD_ETIQUETA, A.COD_LOTE, A.ENDERECO,"
        " (SELECT COALESCE(SUM(E.QTD), 0) FROM LG_CODEBAR_UA U INNER JOIN LG_CODEBAR_ETIQUETA E ON (E.COD_EMP = U.COD_EMP"
        " AND E.COD_ETIQUETA = U.COD_ETIQUETA_UF) WHERE U.COD_EMP = A.COD_EMP AND U.COD_ETIQUETA_UA = A.COD_ETIQUETA AND "_s +
            kUfViva +
            u"), (SELECT COUNT(*) FROM LG_CODEBAR_UA U INNER JOIN LG_CODEBAR_ETIQUETA E ON (E.COD_EMP = U.COD_EMP"
            " AND E.COD_ETIQUETA = U.COD_ETIQUETA_UF) WHERE U.COD_EMP = A.COD_EMP AND U.COD_ETIQUETA_UA = A.COD_ETIQUETA AND "_s +
            kUfViva +
            u") FROM LG_CODEBAR_ETIQUETA A WHERE A.COD_EMP = ? AND A.COD_DIV = ? AND A.COD_PROD = ?"
            " AND A.TIPO_ETIQUETA = 'UA' AND COALESCE(A.SITUACAO, 'A') = 'A'"
            " AND EXISTS (SELECT 1 FROM LG_CODEBAR_INVENTARIO_ETIQUETA IE WHERE IE.COD_EMP = A.COD_EMP"
            " AND IE.COD_INV = ? AND (IE.COD_ETIQUETA = A.COD_ETIQUETA OR IE.COD_ETIQUETA IN"
            " (SELECT U.COD_ETIQUETA_UF FROM LG_CODEBAR_UA U WHERE U.COD_EMP = A.COD_EMP AND U.COD_ETIQUETA_UA = A.COD_ETIQUETA)))"
            " ORDER BY A.COD_ETIQUETA"_s,
        {a.PCOD_EMP, a.PCOD_DIV, a.PCOD_PROD, a.PCOD_INV});
    db::RowSet rows;
    rows.columns = {u"COD_ETIQUETA"_s, u"COD_LOTE"_s, u"QTD"_s, u"QTD_VOL"_s, u"ENDERECO_DE"_s, u"ENDERECO_PARA"_s};
    while (q.next()) {
        const QString endereco = q.value(2).toString().trimmed();
        // The query returns the address before the two totals, so the indexes here do not follow
        // the column order. A unit without an address shows a fixed text, and the destination
        // column starts out empty.
        rows.rows << QVariantList{q.value(0).toString(), q.value(1).toString(), q.value(3).toDouble(),
                                  q.value(4).toInt(), endereco.isEmpty() ? u"ENDEREÇAR"_s : endereco, QString()};
    }
    return rows;
}

// Cancels the product's live unit labels in the branch that the inventory did not read, noting the
// user and the server's time. With nothing read for the product, that is all of them.
void PRC_ERP_CB_CANC_ETIQ_N_INVENTARIADAS(db::Database &db, const PRC_ERP_CB_CANC_ETIQ_N_INVENTARIADAS_Args &a)
{
    // The company is bound twice, for the outer update and for the inner select, and the inventory
    // twice for kContada; the order of the values must follow the placeholders.
    db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET SITUACAO = 'C', USUARIO_CANC = ?, DT_HR_CANC = ?"
            " WHERE COD_EMP = ? AND COD_ETIQUETA IN (SELECT E.COD_ETIQUETA FROM LG_CODEBAR_ETIQUETA E"
            " WHERE E.COD_EMP = ? AND E.COD_DIV = ? AND E.COD_PROD = ? AND "_s +
                kUfViva + u" AND NOT "_s + kContada + u")"_s,
            {a.PUSUARIO_CANC, db::DataHoraServidor(db), a.PCOD_EMP, a.PCOD_EMP, a.PCOD_DIV, a.PCOD_PROD, a.PCOD_INV,
             a.PCOD_INV});
}

// Records the product's outcome in the inventory. The previous balance comes from the caller
// because the stock has already been moved by the time this runs.
void PRC_ERP_CB_REG_INVENTARIO_ITEM(db::Database &db, const PRC_ERP_CB_REG_INVENTARIO_ITEM_Args &a)
{
    // Counting again after the cancellation gives the same figure, since only labels outside the
    // count were cancelled.
    const Contagem c = contagem(db, a.PCOD_EMP, a.PCOD_DIV, a.PCOD_INV, a.PCOD_PROD);
    // Deleting first leaves one row per product and inventory, so processing again replaces the
    // earlier outcome.
    db.exec(u"DELETE FROM LG_CODEBAR_INVENTARIO_ITEM WHERE COD_EMP = ? AND COD_INV = ? AND COD_PROD = ?"_s,
            {a.PCOD_EMP, a.PCOD_INV, a.PCOD_PROD});
    db.exec(u"INSERT INTO LG_CODEBAR_INVENTARIO_ITEM (COD_EMP, COD_DIV, COD_INV, COD_PROD, QTD_ANTERIOR, QTD_INV,"
            " VOLUMES, DT_HR_PROC) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {a.PCOD_EMP, a.PCOD_DIV, a.PCOD_INV, a.PCOD_PROD, a.PQTD_ANTERIOR, c.qtd, c.volumes,
             db::DataHoraServidor(db)});
}

db::RowSet PRC_ERP_CB_REL_INVENTARIO(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_INV)
{
    // The left join keeps an item whose product record is gone; its description and unit then come
    // back null.
    QSqlQuery q = db.exec(u"SELECT I.COD_PROD, P.DESCRICAO, P.UNID, I.QTD_ANTERIOR AS SALDO_ANT, I.QTD_INV AS SALDO_INV,"
                          " I.VOLUMES, I.DT_HR_PROC FROM LG_CODEBAR_INVENTARIO_ITEM I LEFT JOIN CE_PRODUTOS P"
                          " ON (P.COD_EMP = I.COD_EMP AND P.COD_PROD = I.COD_PROD) WHERE I.COD_EMP = ? AND I.COD_DIV = ?"
                          " AND I.COD_INV = ? ORDER BY I.COD_PROD"_s,
                          {PCOD_EMP, PCOD_DIV, PCOD_INV});
    db::RowSet rows = db::RowSet::fromQuery(q);
    const qsizetype quando = rows.columnIndex(u"DT_HR_PROC"_s);
    // Converted in place, so the column holds a date and time whatever form the driver returned.
    for (QVariantList &r : rows.rows)
        r[quando] = db::toDateTime(r[quando]);
    return rows;
}

// Only 'C' and 'F' block a change; any other status, an empty one included, gives an empty string,
// which callers take as permission.
QString RecusaAlteracaoInventario(const QString &situacao)
{
    if (situacao == u"C"_s)
        return u"Inventário CANCELADO, alteração não permitida."_s;
    if (situacao == u"F"_s)
        return u"Inventário FINALIZADO, alteração não permitida."_s;
    return {};
}

// Creates the inventory when codigo is 0, otherwise updates it. Expected refusals come back in the
// result; other failures are thrown to the caller.
ResultadoInventario GravaInventarioCodeBar(db::Database &db, const InventarioCodeBar &inv)
{
    ResultadoInventario r;
    if (inv.responsavel.trimmed().isEmpty()) {
        r.recusa = u"Informe o responsável."_s;
        return r;
    }
    if (inv.nome.size() > 60 || inv.responsavel.size() > 60 || inv.usuarioNome.size() > 60) {
        r.recusa = inv.nome.size() > 60 ? u"O campo NOME_INV aceita até 60 caracteres."_s
                                        : u"O campo RESPONSAVEL aceita até 60 caracteres."_s;
        return r;
    }
    // Stands outside the try, so an exception raised here reaches the caller unchanged.
    app::exigeDireito(db, inv.empresa, inv.usuario, SistemaCodeBar(), 7, 1,
                      inv.codigo == 0 ? app::Direito::Incluir : app::Direito::Alterar);
    try {
        db::runWithRetries(db, [&] {
            db::Transaction tx(db);
            // Taken before the search for another open inventory, so that two saves for one branch
            // cannot both find none and both write. The separator keeps keys apart: company 1 with
            // branch 12 and company 11 with branch 2 would otherwise both be "112".
            db::lockCounter(db, u"LG_CODEBAR_INVENTARIO.ABERTO"_s,
                            QString::number(inv.empresa) + u'|' + QString::number(inv.filial));
            if (inv.codigo != 0) {
                QSqlQuery q = db::lockRows(db, u"SELECT SITUACAO FROM LG_CODEBAR_INVENTARIO WHERE COD_EMP = ? AND COD_INV = ?"_s,
                                           {inv.empresa, inv.codigo});
                if (q.next()) {
                    const QString recusa = RecusaAlteracaoInventario(q.value(0).toString().trimmed());
                    if (!recusa.isEmpty())
                        throw Recusa(recusa);
                }
            }
            // The inventory's own code is left out, so saving an already open one again does not
            // collide with itself.
            if (inv.situacao == u"A"_s &&
                db.scalar(u"SELECT COUNT(*) FROM LG_CODEBAR_INVENTARIO WHERE COD_EMP = ? AND COD_DIV = ?"
                          " AND SITUACAO = 'A' AND COD_INV <> ?"_s,
                          {inv.empresa, inv.filial, inv.codigo})
                        .toInt() > 0)
                throw Error(u"Já existe inventário aberto para filial."_s);
            const QDateTime agora = db::DataHoraServidor(db);
            // Set anew on each attempt: if a creation is retried, the code is 0 again and the
            // insert branch is taken, not the update.
            r.codigo = inv.codigo;
            if (r.codigo == 0) {
                // Codes run per company, not per branch; the highest existing code goes along as
                // the counter's reference.
                r.codigo = int(db::nextCounterValue(
                    db, u"LG_CODEBAR_INVENTARIO.COD_INV"_s, QString::number(inv.empresa),
                    db.scalar(u"SELECT COALESCE(MAX(COD_INV), 0) FROM LG_CODEBAR_INVENTARIO WHERE COD_EMP = ?"_s,
                              {inv.empresa})
                        .toLongLong()));
                // A new inventory without a valid date gets the server's current day.
                db.exec(u"INSERT INTO LG_CODEBAR_INVENTARIO (COD_EMP, COD_DIV, COD_INV, NOME_INV, DATA_INV, RESPONSAVEL,"
                        " SITUACAO, USUARIO_CAD, DT_HR_CAD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                        {inv.empresa, inv.filial, r.codigo, inv.nome.trimmed(),
                         inv.data.isValid() ? inv.data : agora.date(), inv.responsavel.trimmed(), inv.situacao,
                         inv.usuarioNome, agora});
            } else {
                // The branch is rewritten too; the check for another open inventory above ran
                // against this new branch.
                db.exec(u"UPDATE LG_CODEBAR_INVENTARIO SET COD_DIV = ?, NOME_INV = ?, DATA_INV = ?, RESPONSAVEL = ?,"
                        " SITUACAO = ?, USUARIO_ALT = ?, DT_HR_ALT = ? WHERE COD_EMP = ? AND COD_INV = ?"_s,
                        {inv.filial, inv.nome.trimmed(), inv.data, inv.responsavel.trimmed(), inv.situacao,
                         inv.usuarioNome, agora, inv.empresa, r.codigo});
            }
            tx.commit();
        });
    } catch (const Recusa &x) {
        // This handler must come before the one for Error, its base class. The result is rebuilt
        // from the code received, dropping whatever a failed attempt had set.
        r = ResultadoInventario{inv.codigo, x.message(), u"I"_s};
    } catch (const Error &x) {
        // The message text is what identifies this refusal, so it must stay identical to the one
        // thrown above; if they differ, the refusal escapes as an exception.
        if (x.message() != u"Já existe inventário aberto para filial."_s)
            throw;
        r = ResultadoInventario{inv.codigo, x.message(), u"E"_s};
    }
    return r;
}

// Deletes the inventory with its items and readings, and returns the refusal, empty when there is
// none. Only a finished inventory is refused; a cancelled one can be deleted.
QString ExcluiInventarioCodeBar(db::Database &db, int empresa, int codigo, int usuario)
{
    app::exigeDireito(db, empresa, usuario, SistemaCodeBar(), 7, 1, app::Direito::Excluir);
    QString recusa;
    db::runWithRetries(db, [&] {
        // The block may run more than once, so a refusal from an earlier attempt must not survive.
        recusa.clear();
        db::Transaction tx(db);
        QSqlQuery q = db::lockRows(db, u"SELECT SITUACAO FROM LG_CODEBAR_INVENTARIO WHERE COD_EMP = ? AND COD_INV = ?"_s,
                                   {empresa, codigo});
        if (q.next() && q.value(0).toString().trimmed() == u"F"_s) {
            recusa = u"Inventário FINALIZADO, exclusão não permitida."_s;
            return;
        }
        // The dependent rows go first and the header last, all in the same transaction, so no
        // items or readings stay behind without their inventory.
        db.exec(u"DELETE FROM LG_CODEBAR_INVENTARIO_ITEM WHERE COD_EMP = ? AND COD_INV = ?"_s, {empresa, codigo});
        db.exec(u"DELETE FROM LG_CODEBAR_INVENTARIO_ETIQUETA WHERE COD_EMP = ? AND COD_INV = ?"_s, {empresa, codigo});
        db.exec(u"DELETE FROM LG_CODEBAR_INVENTARIO WHERE COD_EMP = ? AND COD_INV = ?"_s, {empresa, codigo});
        tx.commit();
    });
    return recusa;
}

// Settles the given products on their counts, all or none: the first failure leaves before the
// commit, and its text is returned in falha.
ResultadoProcessamento ProcessaInventarioCodeBar(db::Database &db, int empresa, int filial, int inventario,
                                                 const QList<ProdutoInventario> &produtos, int usuario,
                                                 const QString &apelido)
{
    ResultadoProcessamento r;
    try {
        app::exigeDireito(db, empresa, usuario, SistemaCodeBar(), 7, 1, app::Direito::Alterar);
        db::runWithRetries(db, [&] {
            db::Transaction tx(db);
            QList<int> codigos;
            for (const ProdutoInventario &p : produtos)
                codigos << p.produto;
            // All the stock rows are locked before any balance is read, so the previous balance
            // recorded below is still the one the movement replaces.
            stock::lockStockRows(db, empresa, codigos);
            for (const ProdutoInventario &p : produtos) {
                const QString prod = QString::number(p.produto);
                // Must be read before the movement, since it is kept both in the history text and
                // in the inventory item.
                const double anterior = saldo(db, empresa, filial, p.produto);
                const Contagem c = contagem(db, empresa, filial, inventario, p.produto);
                try {
                    // The counted quantity itself is passed, not the difference: with 100 booked
                    // and 95 counted, the call receives 95.
                    stock::MovimentaEstoque(db, empresa, filial, p.produto, p.unid, u"F"_s, c.qtd,
                                            u"Fechamento via Inventário - ZodeZev. Código: "_s +
                                                QString::number(inventario) + u". Saldo Anterior: "_s +
                                                formatFloat(u"#,##0.000"_s, anterior) + u"."_s,
                                            apelido, u"2"_s, u"N"_s, u"S"_s);
                } catch (const std::exception &e) {
                    throw Error(u"Erro na execução do Inventário, produto: "_s + prod + u". Msg Org: "_s + errorMessage(e));
                }
                // Runs after the count was taken and the stock moved. Each step has its own
                // handler so that the message names both the step and the product that failed.
                try {
                    PRC_ERP_CB_CANC_ETIQ_N_INVENTARIADAS(db, {empresa, filial, inventario, p.produto, apelido});
                } catch (const std::exception &e) {
                    throw Error(u"Erro na execução do cancelamento das etiquetas não Inventariadas no produto: "_s + prod +
                                u". Msg Org: "_s + errorMessage(e));
                }
                try {
                    PRC_ERP_CB_REG_INVENTARIO_ITEM(db, {empresa, filial, inventario, p.produto, anterior});
                } catch (const std::exception &e) {
                    throw Error(u"Erro no registro de inventário no produto: "_s + prod + u". Msg Org: "_s + errorMessage(e));
                }
            }
            tx.commit();
        });
    } catch (const std::exception &e) {
        // A failure of the rights check lands here too, unlike in the save and the deletion, where
        // it goes to the caller as an exception.
        r.falha = errorMessage(e);
    }
    return r;
}

} // namespace tarvo::barcode
