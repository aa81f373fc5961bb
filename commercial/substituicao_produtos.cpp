/*
 * Lists the open items of a lot whose demand exceeds the stock, and replaces the product on chosen
 * items. The query sums demand per branch and product, then reports either order items or product
 * totals. SubstituiProdutos takes the chosen lines and, for a product line, expands it into the
 * matching items of the lot; for an order line it goes straight to one item. Both routes write an
 * audit entry first and then call PRC_ERP_SUBSTITUI_ITEM, all under one outer transaction or
 * savepoint, so the steps succeed or fail together.
 */
#include "commercial/substituicao_produtos.h"

#include "commercial/corte_produtos.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "sales/pedido_auditoria.h"

#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace tarvo::commercial {

namespace {

QString p(const char *name)
{
    return QString::fromLatin1(name);
}

// Quantities are rounded after each addition so that binary residue, such as 0.1 + 0.2 giving
// slightly more than 0.3, does not push a demand above an equal stock.
double r3(double v)
{
    return ArredondaValor(v, 3);
}

} // namespace

// The numeric arguments act as switches: PDESTAQUE 1 gives one row per order item and other values
// one row per branch and product; PTIPO_PESQ 1 also keeps products with enough stock; PNOME_CLI 0
// shows the trade name instead of the company name.
db::RowSet PRC_ERP_CONS_PROD_SUB(db::Database &db, const PRC_ERP_CONS_PROD_SUB_Args &args)
{
    const int empresa = args.PCOD_EMP;
    const QString empenho = args.PEMPENHO;
    const bool porPedido = args.PDESTAQUE == 1;
    const bool todos = args.PTIPO_PESQ == 1;
    const bool fantasia = args.PNOME_CLI == 0;
    // A NULL SITUACAO is read as open and a NULL CORTE as not cut, but CANCELADO must be exactly
    // 'N', so an item with NULL there is left out. The left joins keep orders whose customer,
    // seller or movement type is not registered.
    QString sql = QStringLiteral(
        "SELECT P.COD_PED, P.COD_DIV, C.RAZAO_SOCIAL, C.NOME_FANTASIA, V.NOME, T.APELIDO,"
        " I.COD_PROD, I.QTD, I.ITEM, P.TIPO_MOVTO FROM PV_PEDIDO P"
        " JOIN PV_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"
        " LEFT JOIN VD_TIPOMOVTO T ON T.COD_EMP = P.COD_EMP AND T.COD_TIPO_OP = P.TIPO_MOVTO"
        " WHERE P.COD_EMP = ? AND P.COD_LOTE = ? AND COALESCE(P.SITUACAO, 'A') NOT IN"
        " ('C', 'F') AND I.CANCELADO = 'N' AND COALESCE(I.CORTE, 'N') <> 'S'");
    QVariantList params{empresa, args.PCOD_LOTE};
    // Zero or a negative value means no filter. The item's product code is compared as text, hence
    // the conversion before binding.
    if (const int produto = args.PCOD_PROD; produto > 0) {
        sql += QStringLiteral(" AND I.COD_PROD = ?");
        params << QString::number(produto);
    }
    // This filter also narrows the demand summed below, so orders of other movement types do not
    // count against the stock.
    if (const int tipo = args.PTIPO_MOVTO; tipo > 0) {
        sql += QStringLiteral(" AND P.TIPO_MOVTO = ?");
        params << tipo;
    }
    struct Linha {
        int pedido, filial;
        QString cliente, vendedor, tipoMovto;
        int produto;
        double qtd;
        int item;
    };
    QList<Linha> linhas;
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        linhas.append({q.value(0).toInt(), q.value(1).toInt(),
                       (fantasia ? q.value(3) : q.value(2)).toString(), q.value(4).toString(),
                       q.value(5).toString(), q.value(6).toString().trimmed().toInt(),
                       r3(q.value(7).toDouble()), q.value(8).toInt()});
    // Quantity asked per branch and product, to compare with the stock.
    QMap<std::pair<int, int>, double> pedido;
    // The sum is taken before any grouping because both modes need it: items of 2.5 and 1.5 of one
    // product in one branch give a demand of 4.
    for (const Linha &l : linhas)
        pedido[{l.filial, l.produto}] = r3(pedido.value({l.filial, l.produto}) + l.qtd);
    // The grouped rows replace the item rows. Their order and item stay 0 here and leave as NULL,
    // and customer, seller and movement type stay empty, since a total belongs to no single order.
    if (!porPedido) {
        QList<Linha> agrupadas;
        for (auto it = pedido.cbegin(); it != pedido.cend(); ++it)
            agrupadas.append({0, it.key().first, {}, {}, {}, it.key().second, it.value(), 0});
        linhas = agrupadas;
    }
    // Branch and product lead the order, so the lines competing for the same stock stand together.
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &b) {
        return std::tuple(a.filial, a.produto, a.pedido, a.item) <
               std::tuple(b.filial, b.produto, b.pedido, b.item);
    });
    db::RowSet out;
    out.columns = {p("DESTAQUE"),   p("CLIENTE"),   p("VENDEDOR"), p("TIPO_MOVTO"),
                   p("COD_PROD"),   p("DESCRICAO"), p("QTD"),      p("UNID"),
                   p("PESO_BRUTO"), p("ESTOQUE"),   p("ITEM"),     p("COD_DIV")};
    for (const Linha &l : linhas) {
        const double estoque = EstoqueDisponivelLote(db, empresa, l.filial, l.produto, empenho);
        // The total demand is compared, not the line's own quantity: two orders of 6 against a
        // stock of 10 are both listed, because 12 exceeds 10. A demand equal to the stock is
        // covered and left out.
        if (!todos && pedido.value({l.filial, l.produto}) <= estoque)
            continue;
        QSqlQuery pr = db.exec(QStringLiteral("SELECT DESCRICAO, UNID, PESO_BRUTO FROM"
                                              " CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                               {empresa, l.produto});
        // An unregistered product still gets its row, with empty description and unit and a weight
        // of 0, so the shortage remains visible.
        const bool achou = pr.next();
        // The values follow the order of out.columns and must change together with it. PESO_BRUTO
        // is the weight of the whole line: 1.25 per unit with a quantity of 4 gives 5.
        out.rows.append({porPedido ? QVariant(l.pedido) : QVariant(), l.cliente, l.vendedor,
                         l.tipoMovto, l.produto, achou ? pr.value(0).toString() : QString(), l.qtd,
                         achou ? pr.value(1).toString() : QString(),
                         r3((achou ? pr.value(2).toDouble() : 0) * l.qtd), estoque,
                         porPedido ? QVariant(l.item) : QVariant(), l.filial});
    }
    return out;
}


// Replaces the product of one item, keeping its quantity. Either failure throws before the commit
// is reached.
void PRC_ERP_SUBSTITUI_ITEM(db::Database &db, const PRC_ERP_SUBSTITUI_ITEM_Args &args)
{
    db::Transaction tx(db);
    const int empresa = args.PCOD_EMP;
    const int pedido = args.PCOD_PED;
    const int item = args.PITEM;
    const int substituto = args.PCOD_PROD_SUB;
    QSqlQuery pr =
        db.exec(QStringLiteral("SELECT UNID FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                {empresa, substituto});
    if (!pr.next())
        throw Error(QStringLiteral("Produto não cadastrado"));
    // COD_PROD_SUBSTITUIDO receives the code held before this update. Only one step is remembered:
    // after A becomes B and then C, it holds B. The unit follows the new product.
    const int n =
        db.exec(QStringLiteral("UPDATE PV_PED_ITEM SET COD_PROD_SUBSTITUIDO = COD_PROD,"
                               " COD_PROD = ?, UNID = ?, USUARIO_SUB = ?, DATA_HORA_SUB = ?"
                               " WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ? AND"
                               " CANCELADO = 'N' AND COALESCE(CORTE, 'N') <> 'S'"),
                {QString::number(substituto), pr.value(0),
                 args.PUSUARIO_SUB, args.PDATA_HORA_SUB,
                 empresa, pedido, item})
            .numRowsAffected();
    // No row changed means the item does not exist, is cancelled or was cut. Throwing keeps the
    // caller from counting it as replaced.
    if (n == 0)
        throw Error(QStringLiteral("O item %1 do pedido %2 não está disponível para substituição.")
                        .arg(item)
                        .arg(pedido));
    tx.commit();
}

namespace {

// Both callers run this before the replacement, so the entry is assembled while the item still has
// its old product. The prefix tells the user which route failed.
void gravaAuditoria(db::Database &db, int empresa, int pedido, const QString &usuario,
                    const QString &erro)
{
    try {
        sales::GravaAuditoriaPedido(
            db,
            sales::MontaEntradaAuditoriaPedido(db, empresa, pedido,
                                               sales::ContagemItensAuditoria::TodosMaisUm),
            QStringLiteral("SUBSTITUIÇÃO"), usuario);
    } catch (const std::exception &e) {
        throw Error(erro + errorMessage(e));
    }
}

// Adds the caller's context to any failure and stamps the item with the database server's time,
// read anew for each item.
void substitui(db::Database &db, int empresa, int pedido, int item, int substituto,
               const QString &usuario, const QString &erro)
{
    try {
        PRC_ERP_SUBSTITUI_ITEM(db, {.PCOD_EMP = empresa,
                                    .PCOD_PED = pedido,
                                    .PITEM = item,
                                    .PCOD_PROD_SUB = substituto,
                                    .PUSUARIO_SUB = usuario,
                                    .PDATA_HORA_SUB = db::DataHoraServidor(db)});
    } catch (const std::exception &e) {
        throw Error(erro + errorMessage(e));
    }
}

void substituiPorProduto(db::Database &db, int empresa, int lote, const LinhaSubstituicao &l,
                         const QString &usuario)
{
    struct Alvo {
        int pedido, item;
    };
    // The targets are collected before anything is changed, because each replacement alters
    // COD_PROD, the very column this query filters on.
    QList<Alvo> alvos;
    try {
        QSqlQuery q = db.exec(QStringLiteral("SELECT PED.COD_PED, IT.ITEM, PED.TIPO_MOVTO FROM"
                                             " PV_PEDIDO PED JOIN PV_PED_ITEM IT ON"
                                             " IT.COD_EMP = PED.COD_EMP AND"
                                             " IT.COD_PED = PED.COD_PED WHERE PED.COD_EMP = ?"
                                             " AND PED.COD_DIV = ? AND PED.COD_LOTE = ? AND"
                                             " IT.COD_PROD = ? AND IT.CANCELADO = 'N' AND"
                                             " COALESCE(IT.CORTE, 'N') <> 'S'"
                                             " ORDER BY PED.COD_PED, IT.ITEM"),
                              {empresa, l.filial, lote, QString::number(l.produto)});
        while (q.next())
            alvos.append({q.value(0).toInt(), q.value(1).toInt()});
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("Erro ao efetuar pesquisa de pedidos do produto cód. %1! "
                                   "Msg.Original: %2")
                        .arg(l.produto)
                        .arg(errorMessage(e)));
    }
    // Works per item, not per order: an order holding the product on two lines gets two audit
    // entries and two replacements.
    for (const Alvo &a : alvos) {
        gravaAuditoria(db, empresa, a.pedido, usuario,
                       QStringLiteral("Erro ao inserir auditoria de substituição (por produto)! "
                                      "Msg.Original: "));
        substitui(db, empresa, a.pedido, a.item, l.produtoSub, usuario,
                  QStringLiteral("Erro ao efetuar a substituição no pedido %1 do produto cód. "
                                 "%2! Msg.Original: ")
                      .arg(a.pedido)
                      .arg(l.produto));
    }
}

// Needs the order and item numbers in the line, which the query fills only in its per-order mode.
void substituiPorPedido(db::Database &db, int empresa, const LinhaSubstituicao &l,
                        const QString &usuario)
{
    gravaAuditoria(db, empresa, l.pedido, usuario,
                   QStringLiteral("Erro ao inserir auditoria de substituição (por pedido)! "
                                  "Msg.Original: "));
    substitui(db, empresa, l.pedido, l.item, l.produtoSub, usuario,
              QStringLiteral("Erro ao efetuar a substituição do produto cód. %1 no pedido %2! "
                             "Msg.Original: ")
                  .arg(l.produto)
                  .arg(l.pedido));
}

} // namespace

db::RowSet ConsultaProdutosSubstituicao(db::Database &db, const FiltroSubstituicao &f)
{
    // The enum travels as its number, and the query tests it against 1 for the per-order mode, so
    // renumbering the enum would change the result.
    return PRC_ERP_CONS_PROD_SUB(db, {.PCOD_EMP = f.empresa,
                                      .PCOD_LOTE = f.lote,
                                      .PCOD_PROD = f.produto,
                                      .PEMPENHO = f.empenho,
                                      .PTIPO_MOVTO = f.tipoMovto,
                                      .PDESTAQUE = static_cast<int>(f.destaque),
                                      .PTIPO_PESQ = f.tipoPesq,
                                      .PNOME_CLI = f.nomeCli});
}

// Returns whether at least one line had a substitute; an empty list, or one without substitutes,
// gives false. One failing line throws past the commit, so earlier lines are not committed on
// their own.
bool SubstituiProdutos(db::Database &db, int empresa, int lote, DestaqueSubstituicao destaque,
                       const QList<LinhaSubstituicao> &linhas, const QString &usuario)
{
    std::optional<db::Transaction> transacao;
    std::optional<db::Savepoint> savepoint;
    try {
        // Nested in the caller's transaction: a savepoint, so the caller keeps its commit.
        if (db.inTransaction())
            savepoint.emplace(db);
        else
            transacao.emplace(db);
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("Erro ao iniciar transação! Processo abortado! Msg.Original: ") +
                    errorMessage(e));
    }
    bool feito = false;
    try {
        for (const LinhaSubstituicao &l : linhas) {
            // A line needs both a substitute code and a description; those the user left blank are
            // passed over without an error.
            if (l.produtoSub <= 0 || l.descricaoSub.trimmed().isEmpty())
                continue;
            if (destaque == DestaqueSubstituicao::Produto)
                substituiPorProduto(db, empresa, lote, l, usuario);
            else
                substituiPorPedido(db, empresa, l, usuario);
            feito = true;
        }
        // Reached only after every line went through. Inside a caller's transaction the changes
        // still wait for the caller's commit.
        if (savepoint)
            savepoint->release();
        else
            transacao->commit();
    } catch (const Error &) {
        // These errors already carry their context, so they pass unchanged; the handler below
        // would put a second, more general prefix in front.
        throw;
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("Erro ao efetuar a substituição de produtos! Msg.Original: ") +
                    errorMessage(e));
    }
    return feito;
}

} // namespace tarvo::commercial
