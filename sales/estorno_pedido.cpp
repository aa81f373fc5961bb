/*
 * Undoes what finalising a sales order wrote and puts the order back to 'A'.
 * ReabrePedidoFinalizado checks the user's privilege, then has runWithRetries call
 * ReabreNaTransacao, which takes the order, looks for an invoice or a settled instalment, changes
 * the situation and only then deletes and reverses. The smaller functions open no transaction
 * themselves, so their writes last only if the caller commits. Refusals travel back in
 * RetornoReabertura.
 */
#include "sales/estorno_pedido.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "invoicing/nota_por_numero.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "payables/despesa_pedido.h"
#include "sales/regras_pedido.h"
#include "sales/situacao_pedido.h"
#include "sales/trava_pedido.h"
#include "stock/lot_rules.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

namespace tarvo::sales {

namespace {

// The messages carry accents, so the literals are decoded as UTF-8; read as Latin-1, "lançamento"
// would come out garbled.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

// Takes the lowest COD_LANC over both kinds of link: 120 in NF_PEDIDO and 95 in NF_SEGREGACAO
// answer 95. Company and order are bound twice, once for each half of the union, so the spliced
// conditions must bring no placeholder of their own.
std::optional<int> LancamentoFiscalPedido(db::Database &db, int company, int order)
{
    // From the order's links (by the order's key) to their invoices, each by the link's key
    // (invoicing::NotaVivaDoVinculo), not the other way round: every invoice of the company
    // would be tried. Joined, never analysed PostgreSQL read the company's invoices for each.
    const QVariant lanc = db.scalar(
        text("SELECT MIN(COD_LANC) FROM (SELECT P.COD_LANC FROM NF_PEDIDO P "
             "WHERE P.COD_EMP = ? AND P.COD_PED = ? AND ") +
            invoicing::NotaVivaDoVinculo(db, text("P"), text("COD_DIV")) +
            text(" UNION ALL SELECT S.COD_LANC FROM NF_SEGREGACAO S "
                 "WHERE S.COD_EMP = ? AND S.COD_PED = ? AND ") +
            invoicing::NotaVivaDoVinculo(db, text("S"), text("COD_DIV_NF")) +
            text(") LANCAMENTOS"),
        {company, order, company, order});
    // MIN over no rows still gives one row, holding NULL, so the null test is what means "no
    // invoice".
    if (lanc.isNull())
        return std::nullopt;
    return lanc.toInt();
}

QString MensagemPedidoComLancamentoFiscal(int codLanc)
{
    return text("Pedido gerou o lançamento fiscal de nº %1. Alteração não permitida.").arg(codLanc);
}

bool PrevisaoPedidoLiquidada(db::Database &db, int company, int order)
{
    // One matching row settles the question. An unpaid instalment with BOLID filled counts as much
    // as a paid one.
    return db.exec(text("SELECT TITULO FROM CR_PARCELAS WHERE COD_EMP = ? AND TITULO = ? "
                        "AND TIPO = 'PD' AND (DT_PAGTO IS NOT NULL OR BOLID IS NOT NULL)"),
                   {company, order})
        .next();
}

QString FlagEstoqueEstorno(db::Database &db, int company, int order)
{
    // An audit row wins whenever there is one, even with a null flag: the answer is then empty,
    // not the movement type's.
    QSqlQuery audit = db.exec(text("SELECT MOVTO_HAB_ESTOQUE FROM PV_PEDIDO_AUDITORIA "
                                   "WHERE COD_EMP = ? AND COD_PED = ? ORDER BY ID_ALT DESC LIMIT 1"),
                              {company, order});
    if (audit.next())
        return audit.value(0).toString().trimmed();
    return db
        .scalar(text("SELECT TIPO.HAB_ESTOQUE FROM PV_PEDIDO PED JOIN VD_TIPOMOVTO TIPO "
                     "ON TIPO.COD_EMP = PED.COD_EMP AND TIPO.COD_TIPO_OP = PED.TIPO_MOVTO "
                     "WHERE PED.COD_EMP = ? AND PED.COD_PED = ?"),
                {company, order})
        .toString()
        .trimmed();
}

void ExcluiPrevisaoReceberPedido(db::Database &db, int company, int order)
{
    // TITULO holds the order number, so the 'PD' filter is what spares a title of another type
    // with the same number. Instalments go first, so none is left without its title.
    db.exec(text("DELETE FROM CR_PARCELAS WHERE COD_EMP = ? AND TITULO = ? AND TIPO = 'PD'"),
            {company, order});
    db.exec(text("DELETE FROM CR_TITULO WHERE COD_EMP = ? AND TITULO = ? AND TIPO = 'PD'"),
            {company, order});
}

void ExcluiTitulosPagarPedido(db::Database &db, int company, int order)
{
    db.exec(text("DELETE FROM CP_TITULOS WHERE COD_EMP = ? AND TITULO = ? AND TIPO_TITULO = 'PV'"),
            {company, order});
}

// Every call enters the quantities again, so it must run once for each finalisation;
// ReabreNaTransacao ensures that by calling it only after its update from 'F' has changed the row.
void EstornaEstoquePedido(db::Database &db, int company, int order, int branch,
                          const QString &usuario, MotivoEstornoEstoque motivo)
{
    struct Item {
        int product;
        int stockBranch;
        QString unit;
        double quantity;
    };
    // The items are copied out in a block of their own, so the query is closed before the locks
    // and movements use the connection.
    QList<Item> items;
    {
        // Cancelled items never left the stock at finalisation, so none comes back.
        QSqlQuery q = db.exec(text("SELECT COD_PROD, COD_FIL_EST_FISICO, UNID, QTD FROM PV_PED_ITEM "
                                   "WHERE COD_EMP = ? AND COD_PED = ? "
                                   "AND COALESCE(CANCELADO, 'N') <> 'S' ORDER BY ITEM"),
                              {company, order});
        while (q.next())
            items.append({q.value(0).toString().trimmed().toInt(), q.value(1).toInt(),
                          q.value(2).toString(), q.value(3).toDouble()});
    }
    // The text names the order's branch, while each entry goes to the item's own stock branch; the
    // two may differ.
    const QString history =
        (motivo == MotivoEstornoEstoque::Cancelamento
             ? text("Cancelamento de faturamento pelo pedido de venda %1 filial %2")
             : text("Estorno de faturamento pelo pedido de venda  %1 filial %2"))
            .arg(order)
            .arg(branch);
    QList<int> products;
    for (const Item &i : items)
        products << i.product;
    // All products are asked for in one call before the first movement. Locking them item by item
    // would let two desks take the same products in opposite orders and block each other.
    stock::lockStockRows(db, company, products);
    for (const Item &i : items)
        stock::MovimentaEstoque(db, company, i.stockBranch, i.product, i.unit, text("E"),
                                i.quantity, history, usuario, text("0"));
    stock::EstornaLotesValidadePedido(db, company, order);
    stock::ExcluiLotesValidadeAutomaticosPedido(db, company, order);
}

void EstornaVerbasReabertura(db::Database &db, int company, int branch, int order,
                             const QString &autorizacao)
{
    if (autorizacao.trimmed().isEmpty())
        payables::SP_ERP_EXCVBEXTRATO_PEDVDA(db, company, branch, order);
    payables::SP_ERP_INCVBEXTRATO_DEDTPMOVPEDVDA(db, company, branch, order);
}

namespace {

// One run of the reopening's transaction; a refusal answers with the transaction rolled back.
RetornoReabertura ReabreNaTransacao(db::Database &db, int company, int order,
                                    const QString &usuario, const DonoTrava &dono)
{
    // Starts as NaoFinalizado with an empty refusal, so each bare return of r below means "nothing
    // reopened, nothing to tell".
    RetornoReabertura r;
    db::Transaction tx(db);
    if (!SeguraPedidoNaTransacao(db, company, order, dono)) {
        // The hold failed: a lock found here means another holder and gives the "E" refusal; no
        // lock leaves the default answer.
        const auto trava = LeTravaPedido(db, company, order);
        tx.rollback();
        if (!trava)
            return r;
        r.resultado = ResultadoReabertura::EmUso;
        r.recusa = MensagemPedidoEmUso(*trava);
        r.tipoRecusa = text("E");
        return r;
    }
    QSqlQuery q = db.exec(text("SELECT SITUACAO, COD_DIV, AUTORIZACAO FROM PV_PEDIDO "
                               "WHERE COD_EMP = ? AND COD_PED = ?"),
                          {company, order});
    if (!q.next() || q.value(0).toString().trimmed() != QLatin1String("F")) {
        tx.rollback();
        return r;
    }
    const int branch = q.value(1).toInt();
    const QString autorizacao = q.value(2).toString();
    // Branch and authorisation are copied before this, since finish() discards the row.
    q.finish();
    // Under the hold: an emission that took the order first has committed its invoice.
    if (const std::optional<int> lanc = LancamentoFiscalPedido(db, company, order)) {
        tx.rollback();
        r.resultado = ResultadoReabertura::PossuiNF;
        r.recusa = MensagemPedidoComLancamentoFiscal(*lanc);
        return r;
    }
    if (PrevisaoPedidoLiquidada(db, company, order)) {
        tx.rollback();
        r.resultado = ResultadoReabertura::TituloLiquidado;
        r.recusa = text("Título liquidado ou boleto relacionado. Alteração não permitida !");
        return r;
    }
    // The situation first, on the one read: when it is no longer 'F' nothing is written.
    if (db.write(text("UPDATE PV_PEDIDO SET SITUACAO = 'A' "
                      "WHERE COD_EMP = ? AND COD_PED = ? AND SITUACAO = 'F'"),
                 {company, order}) != 1) {
        tx.rollback();
        return r;
    }
    const QString stockFlag = FlagEstoqueEstorno(db, company, order);
    ExcluiTitulosPagarPedido(db, company, order);
    ExcluiPrevisaoReceberPedido(db, company, order);
    try {
        // In PostgreSQL a failed statement blocks the rest of its transaction unless it is rolled
        // back to a savepoint. This one confines a feed failure, so the reversal below can still
        // run and commit.
        db::Savepoint feed(db);
        AtualizaStatusPedidoEnvio(db, company, order, text("A"), text("X"));
        feed.release();
    } catch (const std::exception &e) {
        r.falhaStatus = errorMessage(e);
    }
    // Only "S" moves stock and lots; a blank flag leaves both as they are.
    if (stockFlag == QLatin1String("S"))
        EstornaEstoquePedido(db, company, order, branch, usuario);
    EstornaVerbasReabertura(db, company, branch, order, autorizacao);
    tx.commit();
    // Set after the commit, so a commit that raises is not reported as a reopening.
    r.resultado = ResultadoReabertura::Reaberto;
    return r;
}

} // namespace

RetornoReabertura ReabrePedidoFinalizado(db::Database &db, int company, int order,
                                         const QString &usuario, const DonoTrava &dono)
{
    // Each run replaces r whole, so a falhaStatus from a run that was rolled back does not reach
    // the answer.
    RetornoReabertura r;
    // The user's privilege is the rule's, not only the order window's.
    if (db.scalar(text("SELECT HAB_REABERTURA_PED FROM TUSUARIOS WHERE COD_EMPRESA = ? "
                       "AND COD_USER = ?"),
                  {company, dono.codUsuario})
            .toString()
            .trimmed() == QLatin1String("N")) {
        r.resultado = ResultadoReabertura::SemPrivilegio;
        r.recusa = text("Usuário não possui privilégio para efetuar reabertura no pedido de venda "
                        "finalizado!");
        return r;
    }
    // Two desks reopening orders over the same products may still cross: the loser runs it all
    // again from the start.
    db::runWithRetries(db, [&] { r = ReabreNaTransacao(db, company, order, usuario, dono); });
    return r;
}

} // namespace tarvo::sales
