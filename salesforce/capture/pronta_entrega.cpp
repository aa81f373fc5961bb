/*
 * Records in the database what a ready-delivery order leaves behind: invoice, receivable and
 * stock. The invoice routines build a map keyed by column name and let the invoice writer turn it
 * into arguments, so the entry number the header returns has to reach the items. The receivable
 * goes title first, instalment after, both under one outer transaction. A stock exit first moves
 * the quantity and then draws it from dated lots, and only that second part may fail without
 * undoing the first. Work that opens a transaction here sits inside a retry block, so whatever a
 * block assigns outside itself must be valid after a second run.
 */
#include "salesforce/capture/pronta_entrega.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "invoicing/invoice_draft.h"
#include "receivables/insere_parcela_receber.h"
#include "receivables/tdm_crp.h"
#include "receivables/titulo_pedido.h"
#include "stock/stock_rules.h"

#include <QDateTime>
#include <QVariantMap>

#include <algorithm>

namespace tarvo::salesforce {

namespace {

using namespace Qt::StringLiterals;

// An invalid date becomes a null value, a valid one that day at midnight.
QVariant diaSemHora(const QDate &dia)
{
    return dia.isValid() ? QVariant(QDateTime(dia, QTime(0, 0))) : QVariant();
}

// The receivable tables keep no text longer than their columns: refused naming the field.
void exigeTamanho(const QString &valor, int tamanho, const QString &campo)
{
    // The limit itself is accepted: with 4, "NFCE" passes and a fifth character is refused. The
    // value is substituted last, so a percent sign inside it is not taken for a placeholder.
    if (valor.size() > tamanho)
        throw Error(u"O campo %1 aceita até %2 caracteres: \"%3\"."_s.arg(campo).arg(tamanho).arg(
            valor));
}

// A failed movement keeps the database's own class (a lost race is run again, a lost connection
// reaches the clerk as such) under the posting's message.
[[noreturn]] void falhaMovimento(int produto, const std::exception &e)
{
    const QString texto = u"Erro ao atualizar a quantidade em estoque do produto ! %1\r"
                          " Msg.Origianl : "_s.arg(produto);
    // The SQL error and the lost-connection flag are copied over because retry decisions further
    // up are made on them; a plain Error here would hide a conflict that a new attempt could
    // settle.
    if (const auto *db = dynamic_cast<const db::DbError *>(&e))
        throw db::DbError(texto + db->originalMessage(), db->sqlError(), db->connectionLost());
    throw Error(texto + errorMessage(e));
}

// One stock-entry item with its balance as read under the lock; company, lanc and item together
// address the row when it is written back.
struct Lote {
    int lanc = 0;
    int item = 0;
    double saldo = 0;
};

// Lots with nothing left are filtered out, so a caller never takes a zero or negative amount. LANC
// and ITEM settle equal dates, which keeps the order of consumption the same on each run.
QList<Lote> lotesComValidade(db::Database &db, int empresa, int produto)
{
    QSqlQuery q = db::lockRows(db,
                               u"SELECT LANC, ITEM, SALDO FROM CE_MOVIM_ITEM"
                               " WHERE COD_EMP = ? AND PRODUTO = ? AND SALDO > 0"
                               " AND DT_VAL IS NOT NULL ORDER BY DT_VAL, LANC, ITEM"_s,
                               {empresa, QString::number(produto)});
    // Copied to a list so the query is finished before the caller starts updating the same rows.
    QList<Lote> lotes;
    while (q.next())
        lotes.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble()});
    return lotes;
}

} // namespace

SP_ERP_INC_NF_LANC_Result SP_ERP_INC_NF_LANC(db::Database &db, const SP_ERP_INC_NF_LANC_Args &a)
{
    const QVariantMap colunas{
        {u"COD_EMP"_s, a.PCOD_EMP},          {u"COD_DIV"_s, a.PCOD_DIV},
        {u"DATA"_s, diaSemHora(a.PDATA)},    {u"NF"_s, a.PNF},
        {u"COD_CLI"_s, a.PCOD_CLI},          {u"DT_EMISSAO"_s, diaSemHora(a.PDT_EMISSAO)},
        {u"DT_SAIDA"_s, diaSemHora(a.PDT_SAIDA)}, {u"CFOP"_s, a.PCFOP},
        {u"CPG"_s, a.PCPG},                  {u"BASE_ICMS"_s, a.PBASE_ICMS},
        {u"VR_ICMS"_s, a.PVR_ICMS},          {u"VR_PRODUTOS"_s, a.PVR_PRODUTOS},
        {u"VR_NF"_s, a.PVR_NF},              {u"RECEBER"_s, a.PRECEBER},
        {u"FLAG"_s, a.PFLAG},                {u"FRETE_CONTA"_s, a.PFRETE_CONTA},
        {u"COD_TRAT_FISC"_s, a.PCOD_TRAT_FISC}, {u"SERIE"_s, a.PSERIE},
        {u"ESPECIE_NF"_s, a.PESPECIE_NF},    {u"PEDIDO"_s, QString::number(a.PCOD_PED)},
        {u"B_ICMS_SUB"_s, a.PBASE_ICMSST},   {u"VR_ICMS_SUB"_s, a.PVR_ICMSST},
    };
    // Read whole before anything is written: a value that does not fit refuses the invoice.
    invoicing::SP_ERP_INSERE_NF_LANC_Args cabecalho = invoicing::ArgumentosCabecalhoNf(colunas);
    // Goes in as 0; the number actually used is read back from the writer's result below.
    cabecalho.PCOD_LANC = 0;
    SP_ERP_INC_NF_LANC_Result r;
    // Header and order link are retried as one unit, and a repeated attempt overwrites the entry
    // number of the one before it.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        r.RETORNO_COD_LANC = invoicing::SP_ERP_INSERE_NF_LANC(db, cabecalho).PCOD_LANC;
        // An order number of 0 means no link row, although the column map above still carries
        // PEDIDO as "0".
        if (a.PCOD_PED > 0)
            invoicing::SP_ERP_INSERE_NF_PEDIDO(db, {.PCOD_EMP = a.PCOD_EMP,
                                                    .PCOD_DIV = a.PCOD_DIV,
                                                    .PCOD_LANC = r.RETORNO_COD_LANC,
                                                    .PCOD_PED = a.PCOD_PED,
                                                    .PPED_DESC = u"N"_s});
        tx.commit();
    });
    return r;
}

// PCOD_LANC must be the number SP_ERP_INC_NF_LANC returned. The total is passed as received, not
// worked out again from the rounded quantity: 1.236 goes as 1.24 beside whatever total the
// handheld sent.
void SP_ERP_INC_NF_LANC_ITEM(db::Database &db, const SP_ERP_INC_NF_LANC_ITEM_Args &a)
{
    const QVariantMap colunas{
        {u"COD_EMP"_s, a.PCOD_EMP},
        {u"COD_DIV"_s, a.PCOD_DIV},
        {u"COD_LANC"_s, a.PCOD_LANC},
        {u"ITEM"_s, a.PITEM},
        {u"PRODUTO"_s, a.PPRODUTO},
        {u"SIT_TRIB"_s, a.PSIT_TRIB},
        // The handheld's quantity travels with two decimals, as it always did.
        {u"QTD"_s, ArredondaValor(a.PQTD, 2)},
        {u"VR_UNIT"_s, a.PVR_UNIT},
        {u"VR_TOTAL"_s, a.PVR_TOTAL},
        {u"ICMS"_s, a.PICMS},
        {u"PEDIDO"_s, a.PPEDIDO},
        {u"RED_BASE_ICMS"_s, a.PRED_BASE_ICMS},
        {u"ST_PERC_MVA"_s, a.PST_PERC_MVA},
        {u"ST_ALIQ_ICMS_INTERNA"_s, a.PST_ALIQ_ICMS_INTERNA},
    };
    invoicing::SP_ERP_INSERE_NF_LANC_ITEM(db, invoicing::ArgumentosItemNf(colunas));
}

void SP_ERP_INCCR_TITULO(db::Database &db, const SP_ERP_INCCR_TITULO_Args &a)
{
    // Lengths are checked ahead of the transaction, so a text that is too long leaves nothing to
    // roll back.
    exigeTamanho(a.PTIPO, 4, u"TIPO"_s);
    exigeTamanho(a.PSERIE, 3, u"SERIE"_s);
    exigeTamanho(a.PSITUACAO, 1, u"SITUACAO"_s);
    exigeTamanho(a.PUSUARIO, 30, u"USUARIO"_s);
    receivables::TituloPedido t;
    t.company = a.PCOD_EMP;
    t.branch = a.PCOD_FIL;
    t.title = a.PTITULO;
    t.customer = a.PCOD_CLI;
    t.paymentTerm = a.PCOD_PAGTO;
    t.user = a.PUSUARIO;
    t.date = QDateTime(a.PDATA, QTime(0, 0));
    t.value = a.PVALOR;
    t.tipo = a.PTIPO;
    t.serie = a.PSERIE;
    t.situacao = a.PSITUACAO;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Created inside the block, so a repeated attempt starts with a fresh object and no state
        // from the failed one.
        receivables::Tdm_crp crp(db);
        // No plan: the instalments are SP_ERP_INCCR_PARCELA's.
        receivables::GravaTituloReceberPedido(db, crp, t, {});
        tx.commit();
    });
}

void SP_ERP_INCCR_PARCELA(db::Database &db, const SP_ERP_INCCR_PARCELA_Args &a)
{
    exigeTamanho(a.PTIPO, 4, u"TIPO"_s);
    exigeTamanho(a.PSERIE, 3, u"SERIE"_s);
    exigeTamanho(a.PSITUCAO, 1, u"SITUACAO"_s);
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        receivables::Tdm_crp crp(db);
        receivables::InsereParcelaReceber(crp, a.PCODEMP, a.PTITULO, a.PTIPO, a.PPARCELA,
                                          ArredondaValor(a.PVRPAR, 2), a.PDT_VECTO, a.PSITUCAO,
                                          a.PCOD_DIV, 0, QVariant(), a.PSERIE);
        // The insert above receives only the current due date. A valid original date that differs,
        // say 05/05 against a due date of 10/05, is written by this second statement in the same
        // transaction. TIPO is part of the key because an invoice and an order can share a title
        // number.
        if (a.DT_VECTO_ORIG.isValid() && a.DT_VECTO_ORIG != a.PDT_VECTO)
            db.exec(u"UPDATE CR_PARCELAS SET DT_VECTO_ORIG = ? WHERE COD_EMP = ? AND TITULO = ?"
                    " AND TIPO = ? AND SERIE = ? AND PARCELA = ?"_s,
                    {diaSemHora(a.DT_VECTO_ORIG), a.PCODEMP, a.PTITULO, a.PTIPO, a.PSERIE,
                     a.PPARCELA});
        tx.commit();
    });
}

// Delivery on 28/02/2025 with an INTERVALO of 7 falls due on 07/03/2025. When the term has no row
// the scalar is null, which toInt turns into 0, so the delivery date itself comes back.
QDate VencimentoProntaEntrega(db::Database &db, int empresa, int condicao, const QDate &entrega)
{
    const QVariant intervalo =
        db.scalar(u"SELECT INTERVALO FROM TCPG_ITENS WHERE COD_EMP = ? AND COD_PAGTO = ?"
                  " ORDER BY PARCELA LIMIT 1"_s,
                  {empresa, condicao});
    return entrega.addDays(intervalo.toInt());
}

// The calls below join this transaction, so a title is not left without its instalment if the
// second call fails. The branch goes to the title as PCOD_FIL and to the instalment as PCOD_DIV.
// Both due dates are equal, so the instalment's extra UPDATE does not run.
void GravaTituloProntaEntrega(db::Database &db, const TituloProntaEntrega &t)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        SP_ERP_INCCR_TITULO(db, {.PCOD_EMP = t.empresa,
                                 .PTITULO = t.titulo,
                                 .PTIPO = t.tipo,
                                 .PCOD_FIL = t.filial,
                                 .PCOD_CLI = t.cliente,
                                 .PDATA = t.data,
                                 .PVALOR = t.valor,
                                 .PCOD_PAGTO = t.condicao,
                                 .PSITUACAO = u"A"_s,
                                 .PUSUARIO = t.usuario,
                                 .PSERIE = t.serie});
        const QDate vencimento = VencimentoProntaEntrega(db, t.empresa, t.condicao, t.entrega);
        SP_ERP_INCCR_PARCELA(db, {.PCODEMP = t.empresa,
                                  .PTITULO = t.titulo,
                                  .PTIPO = t.tipo,
                                  .PPARCELA = 1,
                                  .PVRPAR = t.valor,
                                  .PDT_VECTO = vencimento,
                                  .PSITUCAO = u"A"_s,
                                  .DT_VECTO_ORIG = vencimento,
                                  .PSERIE = t.serie,
                                  .PCOD_DIV = t.filial});
        tx.commit();
    });
}

// The invoice wins over the order whenever its number is above 0: nf 1234, order 512, branch 2
// gives "Faturamento pela NF 1234 filial 2", while nf 0 gives "Faturamento pelo pedido de venda
// 512 filial 2".
QString HistoricoSaidaProntaEntrega(int nf, int pedido, int filial)
{
    const QString documento = nf > 0 ? u"Faturamento pela NF %1"_s.arg(nf)
                                     : u"Faturamento pelo pedido de venda %1"_s.arg(pedido);
    return documento + u" filial %1"_s.arg(filial);
}

// Chooses the document by the same rule as the exit text, so passing the exit's own numbers makes
// both history lines name the same document.
QString HistoricoEstornoProntaEntrega(int nf, int pedido, int filial)
{
    const QString documento = nf > 0
                                  ? u"Estorno de produto pela NF %1"_s.arg(nf)
                                  : u"Estorno de faturamento pelo pedido de venda %1"_s.arg(pedido);
    return documento + u" filial %1"_s.arg(filial);
}

AtualizaEstoqueProdutoResult AtualizaEstoqueProduto(db::Database &db,
                                                    const AtualizaEstoqueProdutoArgs &a)
{
    AtualizaEstoqueProdutoResult r;
    db::runWithRetries(db, [&] {
        // Cleared on each attempt, otherwise a lot failure from an attempt that was rolled back
        // would be reported for one that succeeded.
        r = {};
        db::Transaction tx(db);
        try {
            stock::MovimentaEstoque(db, a.PCOD_EMP, a.PCOD_FIL, a.PCOD_PROD, a.PUNID,
                                    a.PTIPO_MOVTO, a.PQTD_MOVTO, a.PHISTORICO, a.PUSUARIO,
                                    a.PTIPO_BAIXA);
        } catch (const std::exception &e) {
            falhaMovimento(a.PCOD_PROD, e);
        }
        // Only an exit takes from the lots: stock coming back has no lot of its own to refill.
        if (a.PTIPO_MOVTO == u"S"_s && a.PQTD_MOVTO > 0) {
            // Opened after the stock movement, so rolling back to it undoes lot updates only.
            db::Savepoint validade(db);
            try {
                BaixaSaldoValidade(db, a.PCOD_EMP, a.PCOD_PROD, a.PQTD_MOVTO);
                validade.release();
            } catch (const db::DbError &e) {
                // A lost connection or a transient conflict cannot be settled at the savepoint: it
                // must leave the block so that the whole attempt, movement included, is run again.
                if (e.connectionLost() || db::isTransientConflict(e))
                    throw;
                validade.rollback();
                r.falhaValidade =
                    u"Erro ao Atualizar Validade do Produto ! Msg.Original : "_s +
                    e.originalMessage() + u"]"_s;
            }
        }
        // Reached with the lots taken or with their failure noted in the result; the movement is
        // committed in both cases.
        tx.commit();
    });
    return r;
}

void BaixaSaldoValidade(db::Database &db, int empresa, int produto, double quantidade)
{
    // Written as a negation so that a NaN quantity also stops here.
    if (!(quantidade > 0))
        return;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Everything is kept to three decimals so binary residue cannot hold the loop open. Taking
        // 10 from lots of 4, 3.5 and 8 leaves 6, then 2.5, then 0 to take, and the balances end at
        // 0, 0 and 5.5.
        double falta = ArredondaValor(quantidade, 3);
        for (const Lote &lote : lotesComValidade(db, empresa, produto)) {
            if (falta <= 0)
                break;
            const double tirado = std::min(lote.saldo, falta);
            // Stores a finished balance, not a subtraction done by the database, which is right
            // only while the lock taken by lotesComValidade keeps others from changing the row.
            db.exec(u"UPDATE CE_MOVIM_ITEM SET SALDO = ? WHERE COD_EMP = ? AND LANC = ?"
                    " AND ITEM = ?"_s,
                    {ArredondaValor(lote.saldo - tirado, 3), empresa, lote.lanc, lote.item});
            falta = ArredondaValor(falta - tirado, 3);
        }
        tx.commit();
    });
}

} // namespace tarvo::salesforce
