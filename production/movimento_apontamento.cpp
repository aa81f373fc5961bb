/*
 * Turns a production record into stock movements and marks it as moved.
 * MovimentaEstoqueApontamento checks the refusals and the user's right first, then in one retried
 * transaction saves the record, locks the stock rows, moves each item with its inputs and sets the
 * mark. The save must come first, because the movements, the validity lots and the mark all use
 * the record number. Contexto carries the values common to all the movements of one attempt, and
 * the caller's record is put back as it was whenever the attempt is refused or fails.
 */
#include "production/movimento_apontamento.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "stock/average_cost_period.h"
#include "stock/lot_routines.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::production {

namespace {

// A missing user row or a blank APELIDO falls back on the user's name, so the movements still say
// who made them.
QString apelidoDe(db::Database &db, const UsuarioPcp &quem)
{
    const QString a = db.scalar(u"SELECT APELIDO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                                " COD_USER = ?"_s,
                                {quem.empresa, quem.usuario})
                          .toString()
                          .trimmed();
    return a.isEmpty() ? quem.nome : a;
}

// A plan that is not found gives 0, not an error.
int filialDoPlano(db::Database &db, int empresa, int codPlanoProd)
{
    return db
        .scalar(u"SELECT COD_DIV FROM PCP_PLANO_PRODUCAO WHERE COD_EMP = ? AND COD_PLANO_PROD ="
                " ?"_s,
                {empresa, codPlanoProd})
        .toInt();
}

bool planoTemOpFinalizada(db::Database &db, int empresa, int filial, int codPlanoProd)
{
    return db.scalar(u"SELECT COUNT(*) FROM PCP_OP OP WHERE OP.COD_EMP = ? AND OP.COD_DIV = ? AND"
                     " OP.COD_PLANO_PROD = ? AND OP.OP_FIM = 1"_s,
                     {empresa, filial, codPlanoProd})
               .toInt() > 0;
}

// Any value other than 0 or 1 is told as both stocks. A NULL in the plan's column reaches here as
// 0, so it is told as physical stock.
QString avisoPorTipo(int tipo)
{
    if (tipo == 0)
        return u"Estoque fisico atualizado com sucesso."_s;
    if (tipo == 1)
        return u"Estoque fiscal atualizado com sucesso."_s;
    return u"Estoque fisico e fiscal atualizados com sucesso."_s;
}

struct Contexto {
    // A reference, not a copy: the context must not outlive the record it was built from.
    const ApontamentoProducao &ap;
    int empresa = 0;
    QString apelido;
    // The plan's MOV_EST_FISCFISIC as text, the form in which the stock routine receives it.
    QString tipoBaixa;
    ChavesCodeBarPcp chaves;
    // Read once from the server, so the validity lots and the record's mark carry the same time.
    QDateTime agora;
};

// The record number serves as both the lot number and the entry number, while the lot typed on the
// item goes in as the supplier's lot. Nothing has left the lot yet, so its opening and final
// balances are both the net quantity: 100 made gives 100, 0 out, 100.
void lancaLote(db::Database &db, const Contexto &c, const ItemApontamento &item)
{
    // Read before: after a failed statement PostgreSQL refuses every other one.
    const QString descricao =
        app::DescricaoProduto(db, c.empresa, item.produto).value_or(QString());
    try {
        stock::SP_ERP_LANCA_LOTEVALIDADE(
            db, {.PID_LOTEVAL = app::ProximoCodigo(db, u"ID_LOTEVALIDADE"_s, u"CE_LOTEVALIDADE"_s),
                 .PCOD_EMP = c.empresa,
                 .PCOD_FIL = c.ap.filial,
                 .PCOD_PROD = item.produto,
                 .PNUM_LOTE = c.ap.codApont,
                 .PLANC = c.ap.codApont,
                 .PDT_VALIDADE = item.dataValidade,
                 .PDT_FABRIC = item.dataFabricacao,
                 .PSLD_INICIAL = item.qtdProdLiq,
                 .PSAIDAS = 0,
                 .PSLD_FINAL = item.qtdProdLiq,
                 .POBS = u"Gerado via Apontamento de Produção - PCP"_s,
                 .PDT_CADASTRO = c.agora,
                 .PDT_ALTERACAO = QDateTime(),
                 .PUSR_CADASTRO = c.apelido,
                 .PUSR_ALTERACAO = QString(),
                 .PTIPO_INCLUSAO = 3,
                 .PLOTE_FORNECEDOR = item.lote.trimmed()});
    } catch (const std::exception &e) {
        if (db::isTransientConflict(e))
            throw; // run again from the start
        throw ErroLoteValidadeApontamento(
            u"ERRO ao inserir conteúdo de Lote Validade para o produto \n%1 - %2,\napontamento de"
            " código %3\nMsg.Original: %4"_s.arg(item.produto)
                .arg(descricao)
                .arg(c.ap.codApont)
                .arg(db::originalMessage(e)));
    }
}

void move(db::Database &db, const Contexto &c, int produto, const QString &unid,
          const QString &tipo, double qtd, const QString &historico)
{
    stock::MovimentaEstoque(db, c.empresa, c.ap.filial, produto, unid, tipo, qtd, historico,
                            c.apelido, c.tipoBaixa);
}

// With labels off, an item of 100 net and 5 lost, with an input of 20 used and 1 lost, gives four
// movements: in 100, out 5, out 20, out 1. With qtdPorEtiqueta on, the 20 is not moved here, and
// the 1 goes out just when movimentaPerdas is on too. Zero or negative quantities make no
// movement.
void movimentaItem(db::Database &db, const Contexto &c, const ItemApontamento &item)
{
    const int n = c.ap.codApont;
    if (item.qtdProdLiq > 0)
        move(db, c, item.produto, item.unid, u"E"_s, item.qtdProdLiq, HistoricoItensApontamento(n));
    if (item.qtdPerda > 0)
        move(db, c, item.produto, item.unid, u"S"_s, item.qtdPerda,
             HistoricoPerdaItensApontamento(n));
    // The record holds the inputs of all its items in one list; codApontProd ties an input to the
    // product it was used for.
    for (const InsumoApontamento &i : c.ap.insumos) {
        if (i.codApontProd != item.produto)
            continue;
        if (c.chaves.qtdPorEtiqueta && c.chaves.movimentaPerdas) {
            if (i.perda > 0)
                move(db, c, i.produto, i.unid, u"S"_s, i.perda,
                     HistoricoPerdaInsumosApontamento(n));
        } else if (!c.chaves.qtdPorEtiqueta) {
            if (i.qtd > 0)
                move(db, c, i.produto, i.unid, u"S"_s, i.qtd, HistoricoInsumosApontamento(n));
            if (i.perda > 0)
                move(db, c, i.produto, i.unid, u"S"_s, i.perda,
                     HistoricoPerdaInsumosApontamento(n));
        }
    }
    // A lot of blanks alone counts as no lot.
    if (!item.lote.trimmed().isEmpty())
        lancaLote(db, c, item);
}

// Inside the transaction, after the pending changes were saved.
void movimentaNaTransacao(db::Database &db, const ApontamentoProducao &ap, const UsuarioPcp &quem,
                          const QString &apelido, int tipo)
{
    const Contexto c{ap,
                     quem.empresa,
                     apelido,
                     QString::number(tipo),
                     LeChavesCodeBarPcp(db, quem.empresa, ap.filial),
                     db::DataHoraServidor(db)};
    // Items and inputs are locked together before the first movement. Locked one at a time as the
    // movements came, two records sharing products in a different order could each wait for the
    // other.
    QList<int> produtos;
    for (const ItemApontamento &i : ap.itens)
        produtos << i.produto;
    for (const InsumoApontamento &i : ap.insumos)
        produtos << i.produto;
    stock::lockStockRows(db, quem.empresa, produtos);
    for (const ItemApontamento &item : ap.itens)
        movimentaItem(db, c, item);
    // Guarded: the row is locked, and a second mark would mean a second movement.
    QSqlQuery marca = db.exec(u"UPDATE PCP_APONTAMENTO_PRODUCAO SET USUARIO_EST = ?, DATAHORA_EST"
                              " = ?, CONSIDERA_EST = 'S' WHERE COD_EMP = ? AND COD_APONT = ? AND"
                              " COALESCE(CONSIDERA_EST, 'N') <> 'S'"_s,
                              {quem.nome, c.agora, quem.empresa, ap.codApont});
    // By now the movements are written but not committed, so throwing here drops them with the
    // rest of the transaction. COALESCE lets a record whose mark is NULL be moved; compared
    // directly, NULL would match no row and be refused here.
    if (marca.numRowsAffected() != 1)
        throw Error(u"Foi realizado movimentação de estoque relacionado a este apontamento."_s);
}

} // namespace

QString HistoricoItensApontamento(int codApont)
{
    return u"Apontamento Produção [Itens]: "_s + QString::number(codApont);
}

QString HistoricoPerdaItensApontamento(int codApont)
{
    return u"Apontamento Produção [Itens - Perda]: "_s + QString::number(codApont);
}

QString HistoricoInsumosApontamento(int codApont)
{
    return u"Apontamento Produção [Insumos]: "_s + QString::number(codApont);
}

QString HistoricoPerdaInsumosApontamento(int codApont)
{
    return u"Apontamento Produção [Insumos - Perda]: "_s + QString::number(codApont);
}

// The checks on the record itself come before those that query the database, and the first refusal
// ends the search. The second text of a refusal names the field concerned and is empty when no
// single field is to blame; an empty refusal means accepted.
RecusaPcp ConfereMovimentoApontamento(db::Database &db, const ApontamentoProducao &ap,
                                      const UsuarioPcp &quem)
{
    if (ap.codPosto <= 0)
        return {u"Selecione um posto de trabalho antes de realizar a movimentação de estoque."_s,
                u"COD_POSTO"_s};
    if (ap.itens.isEmpty())
        return {u"Selecione itens para realizar a movimentação de estoque."_s, u"COD_PROD"_s};
    const int filial = filialDoPlano(db, quem.empresa, ap.codPlanoProd);
    // A record without a valid date skips the closed-month check, having no year and month to ask
    // about.
    if (ap.data.isValid() &&
        stock::PeriodoFechadoCustoMedio(db, quem.empresa, filial, ap.data.year(), ap.data.month()))
        return {apelidoDe(db, quem) + u", período do apontamento com status FECHADO!\nMovimenta"
                                      " Estoque não permitido."_s,
                QString()};
    // One finished order of the plan is enough to pass, even if others are still open.
    if (LeChavesCodeBarPcp(db, quem.empresa, filial).qtdPorEtiqueta &&
        !planoTemOpFinalizada(db, quem.empresa, filial, ap.codPlanoProd))
        return {u"Parâmetro que define a movimentação do(s) insumo(s) na Ordem de Produção"
                " habilitado.\nPara movimentar o estoque do produto final, necessário movimentar"
                " o(s) insumo(s) na Ordem de Produção.\n\nOperação interrompida."_s,
                QString()};
    return {};
}

ResultadoMovimentoApontamento MovimentaEstoqueApontamento(db::Database &db, ApontamentoProducao &ap,
                                                          const UsuarioPcp &quem)
{
    if (RecusaPcp r = ConfereMovimentoApontamento(db, ap, quem); !r.aceita())
        return {r, {}};
    const int filial = filialDoPlano(db, quem.empresa, ap.codPlanoProd);
    if (RecusaPcp r =
            ValidaApontamento(ap, LeChavesCodeBarPcp(db, quem.empresa, filial).qtdPorEtiqueta);
        !r.aceita())
        return {r, {}};
    // Number 0 means a record not stored yet, which needs the right to include; any other needs
    // the right to alter. This is decided before the save, while the number still tells the two
    // apart.
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), kMenuApontamento,
                      kItemApontamento,
                      ap.codApont == 0 ? app::Direito::Incluir : app::Direito::Alterar);
    const QString apelido = apelidoDe(db, quem);
    // The save works on the caller's record directly, so this copy is what every retry starts from
    // and what is put back if nothing was committed.
    const ApontamentoProducao original = ap;
    ResultadoMovimentoApontamento r;
    try {
        db::runWithRetries(db, [&] {
            ap = original;
            r = {};
            db::Transaction tx(db);
            // A refusal leaves the block without a commit and without an exception, so it is not
            // retried; r.recusa carries it out.
            if (r.recusa = GravaApontamentoNaTransacao(db, ap, quem); !r.recusa.aceita())
                return;
            const int tipo = db.scalar(u"SELECT MOV_EST_FISCFISIC FROM PCP_PLANO_PRODUCAO WHERE"
                                       " COD_EMP = ? AND COD_PLANO_PROD = ?"_s,
                                       {quem.empresa, ap.codPlanoProd})
                                 .toInt();
            movimentaNaTransacao(db, ap, quem, apelido, tipo);
            tx.commit();
            // Set after the commit, so the record in memory is not shown as moved while the
            // database could still refuse.
            ap.consideraEst = u"S"_s;
            r.aviso = avisoPorTipo(tipo);
        });
    } catch (...) {
        ap = original;
        throw;
    }
    // A refused save raises no exception and so misses the catch above; the record is put back
    // here instead.
    if (!r.recusa.aceita())
        ap = original;
    return r;
}

} // namespace tarvo::production
