/*
 * Keeps production orders: a header in PCP_OP with its products made, their inputs and the inputs'
 * labels in child tables. Screens edit an OrdemProducao in memory through AdicionaElaboradoOp,
 * RemoveElaboradoOp and MudaQuantidadeElaboradoOp; nothing is stored until GravaOrdemProducao or
 * MovimentaEstoqueOrdemProducao is called. Both check the order first and then write it through
 * gravaNaTransacao inside one retried transaction, the second also moving stock and finishing the
 * order. OP_FIM decides what may still happen: an order with any value but 0 is neither altered
 * nor deleted here. Business refusals come back as RecusaPcp with nothing committed, and the
 * caller's order is then put back as it was before the attempt.
 */
#include "production/ordem_producao.h"

#include "production/etiquetas_op.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/db/value_slices.h"
#include "stock/average_cost_period.h"
#include "stock/stock_rules.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::production {

namespace {

const QString kOp = u"PCP_OP"_s;
const QString kElab = u"PCP_OP_ELAB"_s;

// Serves for the audit images before and after a write. SELECT * also hands over the columns that
// this code never names.
ImagemLinha imagemOp(db::Database &db, int empresa, int codOp)
{
    return LeImagemLinha(db, u"SELECT * FROM PCP_OP WHERE COD_EMP = ? AND COD_OP = ?"_s,
                         {empresa, codOp});
}

// `coluna` becomes part of the statement text instead of being bound, so pass only column names
// written in the code. Of the ordered rows only the first is read: with rows for branches 1 and 3,
// branch 3 gets its own and branch 5 gets that of branch 1. A null in the chosen row gives an
// empty text, with no second try on another row; "N" is returned only when the company has no row.
QString parametroDaFilial(db::Database &db, int empresa, int filial, const QString &coluna)
{
    // The branch's row first, then the company's first.
    QSqlQuery q = db.exec(u"SELECT %1 FROM LG_CODEBAR_PARAM WHERE COD_EMP = ? ORDER BY CASE WHEN"
                          " COD_DIV = ? THEN 0 ELSE 1 END, COD_DIV"_s.arg(coluna),
                          {empresa, filial});
    return q.next() ? q.value(0).toString().trimmed() : u"N"_s;
}

QString apelido(db::Database &db, const UsuarioPcp &quem)
{
    const QString a = db.scalar(u"SELECT APELIDO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                                " COD_USER = ?"_s,
                                {quem.empresa, quem.usuario})
                          .toString()
                          .trimmed();
    // An unknown user and a blank APELIDO both end up with the name that came with the call.
    return a.isEmpty() ? quem.nome : a;
}

// The order's row locked: nullopt when the company has no such order, else its OP_FIM.
std::optional<int> travaOp(db::Database &db, int empresa, int codOp)
{
    // OP_FIM is read together with the lock, so two users saving or finishing the same order take
    // turns and the second sees what the first one left.
    QSqlQuery q = db::lockRows(db, u"SELECT OP_FIM FROM PCP_OP WHERE COD_EMP = ? AND COD_OP = ?"_s,
                               {empresa, codOp});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

// Filters by company and order but not by branch: a save may move the order to another branch when
// its plan changes, and the rows stored under the former branch have to go too.
void excluiFilhos(db::Database &db, int empresa, int codOp)
{
    for (const QString &t : {u"PCP_OP_ITEM_ETIQ"_s, u"PCP_OP_ITEM"_s, kElab})
        db.exec(u"DELETE FROM %1 WHERE COD_EMP = ? AND COD_OP = ?"_s.arg(t), {empresa, codOp});
}

void gravaFilhos(db::Database &db, const OrdemProducao &op, const UsuarioPcp &quem)
{
    excluiFilhos(db, quem.empresa, op.codOp);
    const QVariantList chave{quem.empresa, op.filial, op.codOp};
    for (const ProdutoElaboradoOp &e : op.elaborados) {
        db.exec(u"INSERT INTO PCP_OP_ELAB (COD_EMP, COD_DIV, COD_OP, COD_PROD, QTD) VALUES (?, ?,"
                " ?, ?, ?)"_s,
                chave + QVariantList{e.produto, e.qtd});
        // The row is read back after the insert, so the audit shows the values as the table holds
        // them. Only the products made get an audit row of their own; inputs and labels get none
        // here.
        GravaAuditoriaPcp(db, RotinaOrdemProducao(), kElab, quem.nome, u"SALVAR"_s, QString(),
                          ImagemAtual(LeImagemLinha(
                              db,
                              u"SELECT * FROM PCP_OP_ELAB WHERE COD_EMP = ? AND COD_OP = ? AND"
                              " COD_PROD = ?"_s,
                              {quem.empresa, op.codOp, e.produto})));
    }
    // A supplier code of 0 or less is stored as null, and LeOrdemProducao turns that null into 0
    // again.
    for (const InsumoOp &i : op.insumos)
        db.exec(u"INSERT INTO PCP_OP_ITEM (COD_EMP, COD_DIV, COD_OP, COD_ELAB, COD_PROD, UNID,"
                " QTD_PADRAO, QTD, COD_FORN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                chave + QVariantList{i.codElab, i.produto, i.unid, i.qtdPadrao, i.qtd,
                                     i.codForn > 0 ? QVariant(i.codForn)
                                                   : QVariant(QMetaType(QMetaType::Int))});
    for (const EtiquetaInsumoOp &e : op.etiquetas)
        db.exec(u"INSERT INTO PCP_OP_ITEM_ETIQ (COD_EMP, COD_DIV, COD_OP, COD_ELAB, COD_ITEM,"
                " COD_ETIQUETA, COD_FORN, QTD) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                chave + QVariantList{e.codElab, e.codItem, e.codEtiqueta,
                                     e.codForn > 0 ? QVariant(e.codForn)
                                                   : QVariant(QMetaType(QMetaType::Int)),
                                     e.qtd});
}

// Called only where label balances are not controlled: a label named in the order then counts as
// used whatever quantity was taken from it. One label may serve several inputs, so its code is
// collected once.
void marcaEtiquetasUsadas(db::Database &db, const OrdemProducao &op, int empresa)
{
    QList<QString> codigos;
    for (const EtiquetaInsumoOp &e : op.etiquetas)
        if (!codigos.contains(e.codEtiqueta))
            codigos << e.codEtiqueta;
    // The codes go in slices because a statement takes a limited number of bound values.
    db::forEachSlice(codigos, [&](const QString &marcas, const QVariantList &valores) {
        db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET SITUACAO = 'T' WHERE COD_EMP = ? AND"
                " COD_ETIQUETA IN (%1)"_s.arg(marcas),
                QVariantList{empresa} + valores);
    });
}

// Header, children and labels inside the caller's transaction.
RecusaPcp gravaNaTransacao(db::Database &db, OrdemProducao &op, const UsuarioPcp &quem,
                           bool finalizar)
{
    // Must be settled before ProximoCodigoPcp fills op.codOp, as a code of 0 is the only mark of a
    // new order.
    const bool novo = op.codOp == 0;
    const QVariant filial = db.scalar(u"SELECT COD_DIV FROM PCP_PLANO_PRODUCAO WHERE COD_EMP = ?"
                                      " AND COD_PLANO_PROD = ?"_s,
                                      {quem.empresa, op.codPlanoProd});
    // The branch comes from the plan and overrides whatever `op` carried. A plan with a null
    // COD_DIV is refused just like one that does not exist.
    if (filial.isNull())
        return {u"Plano de Produção não encontrado!"_s, u"COD_PLANO_PROD"_s};
    op.filial = filial.toInt();
    ImagemLinha antes;
    // The lock comes before the check of OP_FIM and before the audit image, so neither can be
    // outdated by another session when the update runs.
    if (!novo) {
        const std::optional<int> fim = travaOp(db, quem.empresa, op.codOp);
        if (!fim)
            return {u"Ordem de Produção não encontrada!"_s, QString()};
        if (*fim != 0)
            return {u"Não é possível modificar ordem de produção já finalizada."_s, QString()};
        antes = imagemOp(db, quem.empresa, op.codOp);
    }
    const QDateTime agora = db::DataHoraServidor(db);
    if (novo) {
        // The number is written into the caller's order while the transaction is still open. If
        // the transaction does not commit, the callers have to set it back to 0.
        op.codOp = ProximoCodigoPcp(db, kOp, u"COD_OP"_s, quem.empresa);
        db.exec(u"INSERT INTO PCP_OP (COD_EMP, COD_DIV, COD_OP, DESC_OP, COD_PLANO_PROD,"
                " DESC_PLANO_PROD, OP_FIM, USR_CAD, DT_HR_CAD) VALUES (?, ?, ?, ?, ?, ?, 0, ?,"
                " ?)"_s,
                {quem.empresa, op.filial, op.codOp, op.descricao, op.codPlanoProd, op.descPlanoProd,
                 quem.nome, agora});
    } else {
        db.exec(u"UPDATE PCP_OP SET COD_DIV = ?, DESC_OP = ?, COD_PLANO_PROD = ?, DESC_PLANO_PROD"
                " = ?, USR_ALT = ?, DT_HR_ALT = ? WHERE COD_EMP = ? AND COD_OP = ?"_s,
                {op.filial, op.descricao, op.codPlanoProd, op.descPlanoProd, quem.nome, agora,
                 quem.empresa, op.codOp});
    }
    // Read again after the write, so the audit compares two stored rows and not the values in
    // memory.
    const ImagemLinha depois = imagemOp(db, quem.empresa, op.codOp);
    GravaAuditoriaPcp(db, RotinaOrdemProducao(), kOp, quem.nome, u"SALVAR"_s,
                      ImagemAnterior(antes, depois), ImagemAtual(depois));
    gravaFilhos(db, op, quem);
    // Labels follow one of two ways. Without balance control every save, finishing or not, marks
    // them as used; with it they are left alone until the order is finished, when their balances
    // move.
    const bool controle = ControlaSaldoEtiquetaPcp(db, quem.empresa, op.filial);
    if (!controle)
        marcaEtiquetasUsadas(db, op, quem.empresa);
    if (finalizar) {
        // A refusal here comes after the header and children were written, so the caller must not
        // commit on a refusal.
        if (controle)
            if (RecusaPcp r = MovimentaSaldosEtiquetasOp(db, op, quem); !r.aceita())
                return r;
        db.exec(u"UPDATE PCP_OP SET OP_FIM = 1 WHERE COD_EMP = ? AND COD_OP = ? AND OP_FIM = 0"_s,
                {quem.empresa, op.codOp});
        op.opFim = 1;
    }
    return {};
}

// Both saving paths call it after putting the description in upper case, since that can lengthen a
// text ("ß" becomes "SS"), and before their first write.
void checaTamanhos(const OrdemProducao &op, const UsuarioPcp &quem)
{
    ExigeTamanho(u"DESC_OP"_s, op.descricao, 60);
    ExigeTamanho(u"DESC_PLANO_PROD"_s, op.descPlanoProd, 40);
    ExigeTamanho(u"USR_CAD"_s, quem.nome, 60);
    for (const InsumoOp &i : op.insumos)
        ExigeTamanho(u"UNID"_s, i.unid, 5);
    for (const EtiquetaInsumoOp &e : op.etiquetas)
        ExigeTamanho(u"COD_ETIQUETA"_s, e.codEtiqueta, 60);
}

// Any value other than 0 and 1 counts as both stocks; a null MOV_EST_FISCFISIC reads as 0, hence
// physical.
QString avisoPorTipo(int tipo)
{
    if (tipo == 0)
        return u"Estoque fisico atualizado com sucesso."_s;
    if (tipo == 1)
        return u"Estoque fiscal atualizado com sucesso."_s;
    return u"Estoque fisico e fiscal atualizados com sucesso."_s;
}

} // namespace

QString RotinaOrdemProducao()
{
    return u"UF_frmPCPOrdemProducao"_s;
}

QString HistoricoMovimentoOp(int codOp)
{
    return u"Movimentação Ordem de Produção[Insumos]: "_s + QString::number(codOp);
}

// Scales the tree's input quantity from the base the tree is written for to the quantity made:
// base 10, input 2.5 and 4 made give 4 / 10 × 2.5 = 1. A base of 0 or less counts as 1, which
// avoids the division by zero and gives 10 for the same figures. No loss is added here, unlike in
// the needs calculation.
double QuantidadePadraoInsumo(double base, double qtdInsumo, double qtdElab)
{
    return ArredondaValor(qtdElab / (base > 0 ? base : 1.0) * qtdInsumo, 3);
}

// Goes one level down only: an input that has a tree of its own is listed as it is, not exploded.
// A product without a tree gives an empty list. The left join keeps inputs with no row in
// CE_PRODUTOS, which then show the unit of the tree's line.
QList<InsumoOp> InsumosDoElaborado(db::Database &db, int empresa, int produto, double qtd)
{
    QSqlQuery q = db.exec(u"SELECT I.COD_PROD, COALESCE(P.UNID, I.UNID), I.QTD, A.QTD FROM"
                          " PCP_ARVORE_PRODUTOS A JOIN PCP_ARVORE_PRODUTOS_ITENS I ON I.COD_EMP ="
                          " A.COD_EMP AND I.COD_ARVORE = A.COD_ARVORE LEFT JOIN CE_PRODUTOS P ON"
                          " P.COD_EMP = I.COD_EMP AND P.COD_PROD = I.COD_PROD WHERE A.COD_EMP = ?"
                          " AND A.COD_PROD = ? ORDER BY P.DESCRICAO, I.COD_PROD"_s,
                          {empresa, produto});
    QList<InsumoOp> insumos;
    while (q.next()) {
        InsumoOp i;
        i.codElab = produto;
        i.produto = q.value(0).toInt();
        i.unid = q.value(1).toString();
        i.qtdPadrao = QuantidadePadraoInsumo(q.value(3).toDouble(), q.value(2).toDouble(), qtd);
        // The real quantity starts equal to the standard one; the user may change it afterwards
        // without losing the standard for comparison.
        i.qtd = i.qtdPadrao;
        insumos << i;
    }
    return insumos;
}

// Works on the order in memory alone and stops at the first failure; the second text of a refusal
// names the field concerned. An order without any input passes, since only the products made are
// required.
RecusaPcp ConfereOrdemProducao(const OrdemProducao &op, bool insumosSemQuantidade)
{
    if (op.codPlanoProd <= 0)
        return {u"Informe o Plano de Produção!"_s, u"COD_PLANO_PROD"_s};
    if (op.elaborados.isEmpty())
        return {u"Informe ao menos um produto elaborado para salvar a Ordem de Produção."_s,
                u"COD_PROD"_s};
    if (op.descricao.trimmed().isEmpty())
        return {u"Informe uma descrição para a Ordem de Produção."_s, u"DESC_OP"_s};
    for (const ProdutoElaboradoOp &e : op.elaborados)
        if (!(e.qtd > 0))
            return {u"Não é possível salvar produto elaborado sem quantidade."_s, u"QTD"_s};
    if (!insumosSemQuantidade)
        for (const InsumoOp &i : op.insumos)
            if (!(i.qtd > 0))
                return {u"Não é possível salvar itens sem quantidade."_s, u"QTD_ITEM"_s};
    return {};
}

// The setting hangs on the parameters of the sales plan behind the production plan. A break
// anywhere in that chain, or a null, gives false, so inputs without quantity are then refused.
bool PermiteInsumosSemQuantidade(db::Database &db, int empresa, int codPlanoProd)
{
    return db.scalar(u"SELECT PA.QTD_INSUMOS FROM PCP_PLANO_PRODUCAO PP JOIN PCP_PLANO_VENDAS PV"
                     " ON PV.COD_EMP = PP.COD_EMP AND PV.COD_PLANO = PP.COD_PLANO_VENDAS JOIN"
                     " PCP_PARAM PA ON PA.COD_EMP = PV.COD_EMP AND PA.COD_PARAM = PV.COD_PARAM"
                     " WHERE PP.COD_EMP = ? AND PP.COD_PLANO_PROD = ?"_s,
                     {empresa, codPlanoProd})
               .toString()
               .trimmed() == u"S"_s;
}

// Without any parameter row the answer is false, and saves then mark labels as used.
bool ControlaSaldoEtiquetaPcp(db::Database &db, int empresa, int filial)
{
    return parametroDaFilial(db, empresa, filial, u"HAB_CTRLSLD_ETIQ_CODEBAR_PCP"_s) == u"S"_s;
}

bool MovimentaInsumosPcp(db::Database &db, int empresa, int filial)
{
    return parametroDaFilial(db, empresa, filial, u"MOVEST_INSUMO_PCP"_s) == u"S"_s;
}

// With `finalizar` the order is closed without any stock movement; MovimentaEstoqueOrdemProducao
// is the path that moves stock. On success `op` holds the new number, the plan's branch and
// OP_FIM.
RecusaPcp GravaOrdemProducao(db::Database &db, OrdemProducao &op, const UsuarioPcp &quem,
                             bool finalizar)
{
    op.descricao = op.descricao.toUpper();
    if (RecusaPcp r = ConfereOrdemProducao(
            op, PermiteInsumosSemQuantidade(db, quem.empresa, op.codPlanoProd));
        !r.aceita())
        return r;
    checaTamanhos(op, quem);
    // A code of 0 asks for the right to include, any other for the right to alter.
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 1, 1,
                      op.codOp == 0 ? app::Direito::Incluir : app::Direito::Alterar);
    // Taken after the upper-casing, so a refused save still leaves the description in capitals.
    const OrdemProducao original = op;
    RecusaPcp recusa;
    try {
        db::runWithRetries(db, [&] {
            // Each attempt starts from the untouched order. Otherwise a retry would carry the
            // number of the rolled-back attempt, be taken for an alteration and end with the order
            // not found.
            op = original;
            db::Transaction tx(db);
            recusa = gravaNaTransacao(db, op, quem, finalizar);
            if (recusa.aceita())
                tx.commit();
        });
    } catch (...) {
        // The rolled-back number must not make the next save an alteration.
        op = original;
        throw;
    }
    // A refusal raises no exception, so the number given in the transaction has to be undone here
    // as well.
    if (!recusa.aceita())
        op = original;
    return recusa;
}

RecusaPcp ExcluiOrdemProducao(db::Database &db, int codOp, const UsuarioPcp &quem)
{
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 1, 1, app::Direito::Excluir);
    RecusaPcp recusa;
    db::runWithRetries(db, [&] {
        // Cleared so that a refusal from an earlier attempt does not outlive a retry that
        // succeeds.
        recusa = {};
        db::Transaction tx(db);
        const std::optional<int> fim = travaOp(db, quem.empresa, codOp);
        if (!fim) {
            recusa = {u"Ordem de Produção não encontrada!"_s, QString()};
            return;
        }
        if (*fim != 0) {
            recusa = {u"Não é possível excluir ordem de produção já finalizada."_s, QString()};
            return;
        }
        // The image has to be read before the delete, as there is no row left for the audit
        // afterwards.
        const ImagemLinha linha = imagemOp(db, quem.empresa, codOp);
        excluiFilhos(db, quem.empresa, codOp);
        db.exec(u"DELETE FROM PCP_OP WHERE COD_EMP = ? AND COD_OP = ?"_s, {quem.empresa, codOp});
        GravaAuditoriaPcp(db, RotinaOrdemProducao(), kOp, quem.nome, u"EXCLUIR"_s, QString(),
                          ImagemAtual(linha));
        tx.commit();
    });
    return recusa;
}

// Reads without a lock, so the order may be finished by someone else while it is being edited; the
// save checks OP_FIM again under its lock.
std::optional<OrdemProducao> LeOrdemProducao(db::Database &db, int empresa, int codOp)
{
    QSqlQuery q = db.exec(u"SELECT COD_DIV, DESC_OP, COD_PLANO_PROD, DESC_PLANO_PROD, OP_FIM FROM"
                          " PCP_OP WHERE COD_EMP = ? AND COD_OP = ?"_s,
                          {empresa, codOp});
    if (!q.next())
        return std::nullopt;
    OrdemProducao op;
    op.codOp = codOp;
    op.filial = q.value(0).toInt();
    op.descricao = q.value(1).toString();
    op.codPlanoProd = q.value(2).toInt();
    op.descPlanoProd = q.value(3).toString();
    op.opFim = q.value(4).toInt();
    const QVariantList chave{empresa, codOp};
    QSqlQuery e = db.exec(u"SELECT COD_PROD, QTD FROM PCP_OP_ELAB WHERE COD_EMP = ? AND COD_OP = ?"
                          " ORDER BY COD_PROD"_s,
                          chave);
    while (e.next())
        op.elaborados << ProdutoElaboradoOp{e.value(0).toInt(), e.value(1).toDouble()};
    QSqlQuery i = db.exec(u"SELECT COD_ELAB, COD_PROD, UNID, QTD_PADRAO, QTD, COD_FORN FROM"
                          " PCP_OP_ITEM WHERE COD_EMP = ? AND COD_OP = ? ORDER BY COD_ELAB,"
                          " COD_PROD"_s,
                          chave);
    // The values fill InsumoOp by position: the columns of the SELECT must stay in the order of
    // the struct's fields. The same holds for the products above and the labels below.
    while (i.next())
        op.insumos << InsumoOp{i.value(0).toInt(),    i.value(1).toInt(),    i.value(2).toString(),
                               i.value(3).toDouble(), i.value(4).toDouble(), i.value(5).toInt()};
    QSqlQuery t = db.exec(u"SELECT COD_ELAB, COD_ITEM, COD_ETIQUETA, COD_FORN, QTD FROM"
                          " PCP_OP_ITEM_ETIQ WHERE COD_EMP = ? AND COD_OP = ? ORDER BY COD_ELAB,"
                          " COD_ITEM, COD_ETIQUETA"_s,
                          chave);
    while (t.next())
        op.etiquetas << EtiquetaInsumoOp{t.value(0).toInt(), t.value(1).toInt(),
                                         t.value(2).toString(), t.value(3).toInt(),
                                         t.value(4).toDouble()};
    return op;
}

// Saves the order, moves its inputs, settles label balances and finishes it, all in one
// transaction: either everything is stored or nothing is. `aviso` is filled only on success.
ResultadoMovimentoOp MovimentaEstoqueOrdemProducao(db::Database &db, OrdemProducao &op,
                                                   const UsuarioPcp &quem)
{
    op.descricao = op.descricao.toUpper();
    if (RecusaPcp r = ConfereOrdemProducao(
            op, PermiteInsumosSemQuantidade(db, quem.empresa, op.codPlanoProd));
        !r.aceita())
        return {r, {}};
    checaTamanhos(op, quem);
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 1, 1,
                      op.codOp == 0 ? app::Direito::Incluir : app::Direito::Alterar);
    // Read once, outside the retries, so the month checked as open is also the month written to
    // DT_HR_MOVEST.
    const QDateTime agora = db::DataHoraServidor(db);
    // A plan that is not found gives branch 0 here; the refusal for it comes later from
    // gravaNaTransacao.
    const int filial = db.scalar(u"SELECT COD_DIV FROM PCP_PLANO_PRODUCAO WHERE COD_EMP = ? AND"
                                 " COD_PLANO_PROD = ?"_s,
                                 {quem.empresa, op.codPlanoProd})
                           .toInt();
    const QString quemMove = apelido(db, quem);
    if (stock::PeriodoFechadoCustoMedio(db, quem.empresa, filial, agora.date().year(),
                                        agora.date().month()))
        return {{quemMove + u", período do apontamento com status FECHADO!\nMovimenta Estoque"
                            " não permitido."_s,
                 QString()},
                {}};
    const OrdemProducao original = op;
    ResultadoMovimentoOp r;
    try {
        db::runWithRetries(db, [&] {
            op = original;
            // Drops the refusal or message of an earlier attempt.
            r = {};
            db::Transaction tx(db);
            // Passes false because finishing is done further down. With true the label balances
            // would move twice, and the update of DT_HR_MOVEST, which asks for OP_FIM = 0, would
            // find no row.
            if (r.recusa = gravaNaTransacao(db, op, quem, false); !r.recusa.aceita())
                return;
            QSqlQuery plano =
                db.exec(u"SELECT HAB_MOV_EST, MOV_EST_FISCFISIC FROM PCP_PLANO_PRODUCAO"
                        " WHERE COD_EMP = ? AND COD_PLANO_PROD = ?"_s,
                        {quem.empresa, op.codPlanoProd});
            plano.next();
            const int tipo = plano.value(1).toInt();
            // Only "S" moves stock; with any other value the order is still saved and finished.
            if (plano.value(0).toString().trimmed() == u"S"_s) {
                QList<int> produtos;
                for (const InsumoOp &i : std::as_const(op.insumos))
                    if (i.qtd > 0)
                        produtos << i.produto;
                // All the products' stock rows are locked before the first movement instead of one
                // by one between movements, which lowers the risk of two orders with common inputs
                // blocking each other.
                stock::lockStockRows(db, quem.empresa, produtos);
                // Inputs without quantity can get this far when the plan's parameters allow them;
                // they are stored with the order but move nothing.
                for (const InsumoOp &i : std::as_const(op.insumos))
                    if (i.qtd > 0)
                        stock::MovimentaEstoque(db, quem.empresa, op.filial, i.produto, i.unid,
                                                u"S"_s, i.qtd, HistoricoMovimentoOp(op.codOp),
                                                quemMove, QString::number(tipo));
            }
            // gravaNaTransacao asked the same question for the same branch and, when the answer is
            // yes, left the labels for this step. A refusal here leaves without commit and so
            // takes the stock movements back too.
            if (ControlaSaldoEtiquetaPcp(db, quem.empresa, op.filial))
                if (r.recusa = MovimentaSaldosEtiquetasOp(db, op, quem); !r.recusa.aceita())
                    return;
            db.exec(
                u"UPDATE PCP_OP SET OP_FIM = 1, DT_HR_MOVEST = ? WHERE COD_EMP = ? AND COD_OP = ?"
                " AND OP_FIM = 0"_s,
                {agora, quem.empresa, op.codOp});
            op.opFim = 1;
            tx.commit();
            r.aviso = avisoPorTipo(tipo);
        });
    } catch (...) {
        op = original;
        throw;
    }
    if (!r.recusa.aceita())
        op = original;
    return r;
}

ConsultaPcp ConsultaOrdensProducaoCadastro(const FiltroOrdensProducaoCadastro &f)
{
    QString sql = u"SELECT COD_DIV, COD_OP, DESC_OP, COD_PLANO_PROD, DESC_PLANO_PROD, CASE WHEN"
                  " OP_FIM = 1 THEN 'Finalizada' ELSE 'Aberta' END AS SITUACAO, DT_HR_MOVEST,"
                  " USR_CAD, DT_HR_CAD, USR_ALT, DT_HR_ALT FROM PCP_OP WHERE COD_EMP = ?"_s;
    QVariantList params{f.empresa};
    if (f.todos)
        return {sql + u" ORDER BY DESC_OP, COD_OP"_s, params};
    if (f.abertas)
        sql += u" AND OP_FIM = 0"_s;
    if (f.busca == BuscaOrdemProducao::Data) {
        const QString coluna = f.porAlteracao ? u"DT_HR_ALT"_s : u"DT_HR_CAD"_s;
        sql += u" AND %1 >= ? AND %1 < ? ORDER BY %1, COD_OP"_s.arg(coluna);
        // The end is open at midnight of the following day, so 5 to 5 March covers the whole of
        // the 5th whatever the time. In a search by alteration, orders with a null DT_HR_ALT do
        // not appear.
        params << QDateTime(f.de, QTime(0, 0)) << QDateTime(f.ate.addDays(1), QTime(0, 0));
        return {sql, params};
    }
    if (f.busca == BuscaOrdemProducao::Situacao) {
        params << (f.fechados ? 1 : 0);
        return {sql + u" AND OP_FIM = ? ORDER BY OP_FIM, COD_OP"_s, params};
    }
    const QString t = f.texto.trimmed();
    const bool porCodigo = f.busca == BuscaOrdemProducao::Codigo;
    // A blank text adds no condition and lists everything, in the order that suits the search.
    if (!t.isEmpty()) {
        if (f.semelhanca) {
            // The code is compared as text, so 12 also finds 112 and 120.
            sql += (porCodigo ? u" AND CAST(COD_OP AS VARCHAR(12))"_s : u" AND UPPER(DESC_OP)"_s) +
                   db::likeOperator();
            params << db::likeContains(porCodigo ? t : t.toUpper());
        } else if (porCodigo) {
            sql += u" AND COD_OP = ?"_s;
            // Text that is not a number becomes 0, the code an order has before it is stored.
            params << t.toInt();
        } else {
            sql += u" AND UPPER(DESC_OP) = ?"_s;
            params << t.toUpper();
        }
    }
    return {sql + (porCodigo ? u" ORDER BY COD_OP"_s : u" ORDER BY DESC_OP, COD_OP"_s), params};
}

// As with the inputs' setting, a missing parameter row or a null means no.
bool CarregaItensPlanoNaOp(db::Database &db, int empresa, int codPlanoProd)
{
    return db.scalar(u"SELECT PA.CAR_ITENS_OP FROM PCP_PLANO_PRODUCAO PP JOIN PCP_PLANO_VENDAS PV"
                     " ON PV.COD_EMP = PP.COD_EMP AND PV.COD_PLANO = PP.COD_PLANO_VENDAS JOIN"
                     " PCP_PARAM PA ON PA.COD_EMP = PV.COD_EMP AND PA.COD_PARAM = PV.COD_PARAM"
                     " WHERE PP.COD_EMP = ? AND PP.COD_PLANO_PROD = ?"_s,
                     {empresa, codPlanoProd})
               .toString()
               .trimmed() == u"S"_s;
}

// Offers the plan's products that have a work post in the line's branch and one of the listed item
// types; the others drop out in the joins. The list of types is repeated in
// DescricaoProdutoElaboravel and the two must change together.
QList<ProdutoElaboradoOp> ProdutosDoPlanoParaOp(db::Database &db, int empresa, int codPlanoProd)
{
    QSqlQuery q = db.exec(u"SELECT I.COD_PROD, PT.COD_POSTO, SUM(I.QTD_PRODUCAO) FROM"
                          " PCP_PLANO_PRODUCAO_ITENS I JOIN PCP_PROD_POSTO_TRAB PT ON PT.COD_EMP ="
                          " I.COD_EMP AND PT.COD_DIV = I.COD_DIV AND PT.COD_PROD = I.COD_PROD JOIN"
                          " PCP_POSTO_TRAB PO ON PO.COD_EMP = PT.COD_EMP AND PO.COD_DIV ="
                          " PT.COD_DIV AND PO.COD_POSTO = PT.COD_POSTO JOIN CE_PRODUTOS P ON"
                          " P.COD_EMP = I.COD_EMP AND P.COD_PROD = I.COD_PROD WHERE I.COD_EMP = ?"
                          " AND I.COD_PLANO_PROD = ? AND P.TIPO_ITEM IN ('00', '01', '02', '03',"
                          " '04', '05', '06', '10') GROUP BY I.COD_PROD, PT.COD_POSTO ORDER BY"
                          " I.COD_PROD, PT.COD_POSTO"_s,
                          {empresa, codPlanoProd});
    QList<ProdutoElaboradoOp> produtos;
    QSet<int> vistos;
    // The join repeats the plan's lines for each post, so every row of a product already carries
    // its full sum. A product with lines of 60 and 40 and two posts comes as two rows of 100;
    // keeping the first gives 100, while adding them would give 200.
    while (q.next())
        if (const int produto = q.value(0).toInt(); !vistos.contains(produto)) {
            vistos.insert(produto);
            produtos << ProdutoElaboradoOp{produto, q.value(2).toDouble()};
        }
    return produtos;
}

// An empty text means the product cannot be made in an order. Here a post in any branch is enough,
// whereas ProdutosDoPlanoParaOp asks for one in the branch of the plan's line.
QString DescricaoProdutoElaboravel(db::Database &db, int empresa, int produto)
{
    return db
        .scalar(u"SELECT P.DESCRICAO FROM CE_PRODUTOS P WHERE P.COD_EMP = ? AND P.COD_PROD ="
                " ? AND P.TIPO_ITEM IN ('00', '01', '02', '03', '04', '05', '06', '10') AND"
                " EXISTS (SELECT 1 FROM PCP_PROD_POSTO_TRAB PT WHERE PT.COD_EMP = P.COD_EMP"
                " AND PT.COD_PROD = P.COD_PROD)"_s,
                {empresa, produto})
        .toString();
}

// A product may appear once per order because its inputs and labels refer to it only by its code.
// A quantity that is not positive enters as 0, so the line can be shown and filled in later;
// ConfereOrdemProducao refuses it if it is still 0 at the save.
RecusaPcp AdicionaElaboradoOp(db::Database &db, int empresa, OrdemProducao &op, int produto,
                              double qtd, const QString &descricao)
{
    for (const ProdutoElaboradoOp &e : std::as_const(op.elaborados))
        if (e.produto == produto)
            return {u"Produto %1 já existe no Apontamento de Produção!"_s.arg(descricao),
                    u"COD_PROD"_s};
    op.elaborados << ProdutoElaboradoOp{produto, qtd > 0 ? qtd : 0.0};
    op.insumos << InsumosDoElaborado(db, empresa, produto, qtd > 0 ? qtd : 0.0);
    return {};
}

// Takes the labels and inputs of the product along, since nothing else would remove them and they
// would be stored with a `codElab` that is not in the order. The same input used by another
// product stays.
void RemoveElaboradoOp(OrdemProducao &op, int produto)
{
    op.etiquetas.removeIf([produto](const EtiquetaInsumoOp &e) { return e.codElab == produto; });
    op.insumos.removeIf([produto](const InsumoOp &i) { return i.codElab == produto; });
    op.elaborados.removeIf([produto](const ProdutoElaboradoOp &e) { return e.produto == produto; });
}

// Recalculates the standard quantities from the tree as it is now. With base 10 and 2 of an input,
// going from 50 to 75 made raises its standard from 10 to 15; the real quantity follows only with
// `seguePadrao`, else it keeps what was typed. Labels are not touched.
void MudaQuantidadeElaboradoOp(db::Database &db, int empresa, OrdemProducao &op, int produto,
                               double qtd, bool seguePadrao)
{
    for (ProdutoElaboradoOp &e : op.elaborados)
        if (e.produto == produto)
            e.qtd = qtd;
    QHash<int, double> padrao;
    for (const InsumoOp &i : InsumosDoElaborado(db, empresa, produto, qtd))
        padrao.insert(i.produto, i.qtdPadrao);
    for (InsumoOp &i : op.insumos)
        if (i.codElab == produto) {
            // An input no longer in the tree finds no entry and gets a standard of 0, and with
            // `seguePadrao` a real quantity of 0 too.
            i.qtdPadrao = padrao.value(i.produto);
            if (seguePadrao)
                i.qtd = i.qtdPadrao;
        }
}

} // namespace tarvo::production
