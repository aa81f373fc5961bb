/*
 * Ties bar code labels to the inputs of a production order and takes their balances. While the
 * order is edited, a reading is resolved to an input or a label, and the order in memory gets a
 * row in op.etiquetas and a new quantity on the input; nothing is written then.
 * MovimentaSaldosEtiquetasOp later walks those rows, validating each and subtracting its quantity
 * in the database. A row may also carry a plain product code or an empty one, typed by hand, and
 * the movement lets such codes pass when no label has them.
 */
#include "production/etiquetas_op.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/value_slices.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::production {

namespace {

// The index of the first match, or -1. Both codes are needed because the same input may serve
// several products of the order. The index holds only while op.insumos is unchanged.
qsizetype insumoDe(const OrdemProducao &op, int elaborado, int produto)
{
    for (qsizetype k = 0; k < op.insumos.size(); ++k)
        if (op.insumos[k].codElab == elaborado && op.insumos[k].produto == produto)
            return k;
    return -1;
}

// Indexes in ascending order, so the last one is the row added most recently; removing a row from
// op.etiquetas makes them stale.
QList<qsizetype> linhasDoInsumo(const OrdemProducao &op, int elaborado, int produto)
{
    QList<qsizetype> linhas;
    for (qsizetype k = 0; k < op.etiquetas.size(); ++k)
        if (op.etiquetas[k].codElab == elaborado && op.etiquetas[k].codItem == produto)
            linhas << k;
    return linhas;
}

bool temLinha(const OrdemProducao &op, int elaborado, int produto, const QString &codigo)
{
    for (qsizetype k : linhasDoInsumo(op, elaborado, produto))
        if (op.etiquetas[k].codEtiqueta == codigo)
            return true;
    return false;
}

} // namespace

// The LEFT JOIN keeps a label that has no receipt item; its supplier then reads as 0. An unknown
// code gives nullopt.
std::optional<EtiquetaPcp> LeEtiquetaPcp(db::Database &db, int empresa, const QString &codigo)
{
    QSqlQuery q = db.exec(u"SELECT E.COD_PROD, E.QTD, E.DT_VALIDADE, E.SITUACAO, E.TIPO_ETIQUETA,"
                          " R.COD_FORN FROM LG_CODEBAR_ETIQUETA E LEFT JOIN LG_CODEBAR_RECEB_ITEM R"
                          " ON R.COD_EMP = E.COD_EMP AND R.COD_DIV = E.COD_DIV AND R.COD_LOTE ="
                          " E.COD_LOTE AND R.ITEM = E.ITEM WHERE E.COD_EMP = ? AND E.COD_ETIQUETA"
                          " = ?"_s,
                          {empresa, codigo.trimmed()});
    if (!q.next())
        return std::nullopt;
    EtiquetaPcp e;
    e.codigo = codigo.trimmed();
    e.produto = q.value(0).toInt();
    e.qtd = q.value(1).toDouble();
    const QDate validade = q.value(2).toDate();
    e.situacao = q.value(3).toString().trimmed();
    // For this type the stored year is replaced: 15/08/2025 becomes 15/08/2099, and no date
    // becomes 31/12/2099, so the expiry test of TomaEtiquetaInsumo does not stop it for the stored
    // year.
    if (q.value(4).toString().trimmed() == u"UA"_s)
        e.validade = validade.isValid() ? QDate(2099, validade.month(), validade.day())
                                        : QDate(2099, 12, 31);
    else
        e.validade = validade;
    e.codForn = q.value(5).toInt();
    return e;
}

// A product not found has no entry in the hash; InsumoPorCodigoBarras reads through value(), which
// then gives empty codes. The company goes first in the values because its mark precedes the
// list's.
QHash<int, CodigosInsumo> CodigosDosInsumos(db::Database &db, int empresa,
                                            const QList<int> &produtos)
{
    QHash<int, CodigosInsumo> codigos;
    db::forEachSlice(produtos, [&](const QString &marcas, const QVariantList &valores) {
        QSqlQuery q = db.exec(u"SELECT COD_PROD, PROCODBAR, PROCODBARPE FROM CE_PRODUTOS WHERE"
                              " COD_EMP = ? AND COD_PROD IN (%1)"_s.arg(marcas),
                              QVariantList{empresa} + valores);
        while (q.next())
            codigos[q.value(0).toInt()] = {q.value(1).toString().trimmed(),
                                           q.value(2).toString().trimmed()};
    });
    return codigos;
}

// Returns the input's product, or 0 when nothing matches. The tries go from the code embedded in
// the reading to PROCODBAR and then PROCODBARPE.
int InsumoPorCodigoBarras(const OrdemProducao &op, int elaborado, const QString &codigo,
                          const QHash<int, CodigosInsumo> &codigos)
{
    const QString c = codigo.trimmed();
    // The four digits after the leading 2 are taken as the product: "2123400056789" gives 1234. If
    // that is not an input of this product, the reading goes on to the registered codes.
    if (c.startsWith(u'2') && (c.size() == 12 || c.size() == 13)) {
        bool ok = false;
        const int produto = c.mid(1, 4).toInt(&ok);
        if (ok && insumoDe(op, elaborado, produto) >= 0)
            return produto;
    }
    // Every input is tried by this code before any is tried by the other, so a match here on a
    // later input wins over a PROCODBARPE match on an earlier one. The empty test keeps a blank
    // reading from matching inputs without a code.
    for (const InsumoOp &i : op.insumos)
        if (i.codElab == elaborado && !c.isEmpty() && codigos.value(i.produto).procodbar == c)
            return i.produto;
    for (const InsumoOp &i : op.insumos)
        if (i.codElab == elaborado && !c.isEmpty() && codigos.value(i.produto).procodbarpe == c)
            return i.produto;
    return 0;
}

// Mirrors a supplier or quantity typed on the input into its rows; `insumo` is an index into
// op.insumos and must be valid. With neither filled in, nothing changes.
void LinhaManualInsumo(OrdemProducao &op, qsizetype insumo, const QString &procodbar)
{
    const InsumoOp &i = op.insumos.at(insumo);
    if (!(i.codForn > 0 || i.qtd > 0))
        return;
    const QList<qsizetype> linhas = linhasDoInsumo(op, i.codElab, i.produto);
    if (linhas.isEmpty()) {
        // An input without a unit code keeps an empty code, never NULL.
        const QString codigo = procodbar.isNull() ? QString(QLatin1StringView("")) : procodbar;
        op.etiquetas << EtiquetaInsumoOp{i.codElab, i.produto, codigo, i.codForn, i.qtd};
        return;
    }
    EtiquetaInsumoOp &ultima = op.etiquetas[linhas.constLast()];
    // Only a last row carrying this same code is updated, so a label read earlier keeps its own
    // quantity. A null and an empty QString compare equal, so a null procodbar still finds the row
    // stored with an empty code.
    if (ultima.codEtiqueta == procodbar) {
        ultima.codForn = i.codForn;
        ultima.qtd = i.qtd;
    }
}

// Subtracts what the order's other products already took from the label: with 10 on the label and
// 4 used by another, 6 remain. Rows of `elaborado` itself are left out; TomaEtiquetaInsumo has
// already refused a label repeated there.
double SaldoDisponivelEtiqueta(const OrdemProducao &op, int elaborado, const EtiquetaPcp &e)
{
    double usado = 0;
    for (const EtiquetaInsumoOp &l : op.etiquetas)
        if (l.codEtiqueta == e.codigo && l.codElab != elaborado)
            usado += l.qtd;
    return e.qtd - usado;
}

// Every refusal comes before the first change to op, so a refused label leaves the order as it
// was. Only the order in memory changes; the label's balance is not touched here.
RecusaPcp TomaEtiquetaInsumo(db::Database &db, int empresa, OrdemProducao &op, int elaborado,
                             const QString &codigo, std::optional<double> qtdDigitada,
                             bool controleSaldo, const QDate &hoje)
{
    const std::optional<EtiquetaPcp> e = LeEtiquetaPcp(db, empresa, codigo);
    if (!e)
        return {u"Código de barras inexistente."_s, QString()};
    // An empty code marks a quantity typed by hand for an input without a bar code; labels and
    // such a row are not mixed on one input.
    for (qsizetype k : linhasDoInsumo(op, elaborado, e->produto))
        if (op.etiquetas[k].codEtiqueta.isEmpty())
            return {u"Você já inseriu uma quantidade e um fornecedor manualmente, impossível ler"
                    " etiquetas para este produto."_s,
                    QString()};
    const qsizetype alvo = insumoDe(op, elaborado, e->produto);
    if (alvo < 0)
        return {u"Produto não relacionado ao elaborado posicionado."_s, QString()};
    // A label is still accepted on its expiry day, and one without a date is not tested.
    if (e->validade.isValid() && hoje > e->validade)
        return {u"Etiqueta com data de validade vencida (%1)."_s.arg(
                    e->validade.toString(u"dd/MM/yyyy"_s)),
                QString()};
    if (e->situacao == u"C"_s)
        return {u"Etiqueta cancelada! Impossível adicionar na Ordem de Produção!"_s, QString()};
    if (e->situacao == u"F"_s)
        return {u"Etiqueta faturada! Impossível adicionar na Ordem de Produção!"_s, QString()};
    if (temLinha(op, elaborado, e->produto, e->codigo))
        return {controleSaldo ? u"Não permitido repetir etiqueta, no insumo do Item Elaborado!"_s
                              : u"Etiqueta %1 já lida nessa Ordem de Produção!"_s.arg(e->codigo),
                QString()};
    // The first test looks at the whole label, the second at what the order's other products leave
    // of it. With 10 on the label and 4 used elsewhere, typing 12 stops at the first and 7 at the
    // second. Without a typed quantity, the label's full quantity is taken.
    if (qtdDigitada) {
        if (e->qtd < *qtdDigitada)
            return {u"Qtd. Digitada ultrapassa o saldo atual da etiqueta!"_s, u"QTD"_s};
        if (SaldoDisponivelEtiqueta(op, elaborado, *e) < *qtdDigitada)
            return {u"Não existe saldo disponível, na etiqueta, para quantidade informada!"_s,
                    u"QTD"_s};
    }
    const double qtd = qtdDigitada.value_or(e->qtd);
    InsumoOp &insumo = op.insumos[alvo];
    const QList<qsizetype> linhas = linhasDoInsumo(op, elaborado, e->produto);
    // The row of the standard quantity gives way to the first label.
    if (linhas.size() == 1 && op.etiquetas[linhas[0]].qtd == insumo.qtdPadrao &&
        op.etiquetas[linhas[0]].codEtiqueta.size() != 38) {
        op.etiquetas.removeAt(linhas[0]);
        insumo.qtd = 0;
    }
    insumo.qtd += qtd;
    // The input shows the supplier of the last label read; each row keeps its own.
    insumo.codForn = e->codForn;
    op.etiquetas << EtiquetaInsumoOp{elaborado, e->produto, e->codigo, e->codForn, qtd};
    return {};
}

// Only reads: TIPO_RET 0 lets the movement go on and a higher value refuses it. A code that is no
// label also returns 0, with a message, so rows with a product's own bar code pass. The balance is
// compared only for movement type 'S'.
PRC_ERP_LGCODEBAR_ETIQVALID_MOVIM_OPPCP_Result
PRC_ERP_LGCODEBAR_ETIQVALID_MOVIM_OPPCP(db::Database &db,
                                        const PRC_ERP_LGCODEBAR_ETIQVALID_MOVIM_OPPCP_Args &a)
{
    QSqlQuery q = db.exec(u"SELECT COD_PROD, QTD, SITUACAO FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP ="
                          " ? AND COD_ETIQUETA = ?"_s,
                          {a.PCOD_EMP, a.PCOD_ETIQUETA});
    if (!q.next())
        return {0, u"Código sem etiqueta: nada a movimentar."_s};
    if (q.value(0).toInt() != a.PCOD_PROD)
        return {1, u"Etiqueta de outro produto."_s};
    const QString situacao = q.value(2).toString().trimmed();
    if (situacao == u"C"_s || situacao == u"F"_s)
        return {2, situacao == u"C"_s ? u"Etiqueta cancelada."_s : u"Etiqueta faturada."_s};
    if (a.PTIPO_MOVIM == u"S"_s && q.value(1).toDouble() < a.PQTD_MOVIM)
        return {3, u"Saldo da etiqueta insuficiente."_s};
    return {0, QString()};
}

// A code that is no label is left alone without an error, matching the validation. For a real one,
// 'S' subtracts and sets SITUACAO to 'T', while any other type adds the quantity back and leaves
// SITUACAO as it is.
void PRC_ERP_LGCODEBARETIQUETA_MOVIM_OP_PCP(db::Database &db,
                                            const PRC_ERP_LGCODEBARETIQUETA_MOVIM_OP_PCP_Args &a)
{
    if (db.scalar(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ? AND COD_ETIQUETA"
                  " = ?"_s,
                  {a.PCOD_EMP, a.PCOD_ETIQUETA})
            .toInt() == 0)
        return;
    // The order follows the marks of both updates: the quantity is put before these keys, and 'S'
    // repeats it after them for the balance condition.
    const QVariantList chave{a.PCOD_EMP, a.PCOD_ETIQUETA, a.PCOD_PROD};
    // Guarded: a second desk taking the same balance meanwhile finds it gone.
    const int feitos =
        a.PTIPO_MOVIM == u"S"_s
            ? db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET QTD = QTD - ?, SITUACAO = 'T' WHERE"
                      " COD_EMP = ? AND COD_ETIQUETA = ? AND COD_PROD = ? AND QTD >= ?"_s,
                      QVariantList{a.PQTD_MOVIM} + chave + QVariantList{a.PQTD_MOVIM})
                  .numRowsAffected()
            : db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET QTD = QTD + ? WHERE COD_EMP = ? AND"
                      " COD_ETIQUETA = ? AND COD_PROD = ?"_s,
                      QVariantList{a.PQTD_MOVIM} + chave)
                  .numRowsAffected();
    // With 10 on the label and two desks taking 7 each, the second update finds 3, changes no row
    // and ends here. No row is changed either when the label belongs to another product.
    if (feitos != 1)
        throw Error(u"Saldo insuficiente na etiqueta %1."_s.arg(a.PCOD_ETIQUETA));
}

// Stops at the first row refused. It opens no transaction: a refusal on the third row comes after
// the first two updates have run, so undoing them is up to the caller's transaction.
RecusaPcp MovimentaSaldosEtiquetasOp(db::Database &db, const OrdemProducao &op,
                                     const UsuarioPcp &quem)
{
    for (const ProdutoElaboradoOp &elab : op.elaborados)
        for (const InsumoOp &i : op.insumos) {
            // The inputs of all the order's products sit in one list, so each product picks out
            // its own.
            if (i.codElab != elab.produto)
                continue;
            for (qsizetype k : linhasDoInsumo(op, elab.produto, i.produto)) {
                const EtiquetaInsumoOp &l = op.etiquetas[k];
                const auto v =
                    PRC_ERP_LGCODEBAR_ETIQVALID_MOVIM_OPPCP(db, {.PCOD_EMP = quem.empresa,
                                                                 .PCOD_ETIQUETA = l.codEtiqueta,
                                                                 .PCOD_PROD = i.produto,
                                                                 .PTIPO_MOVIM = u"S"_s,
                                                                 .PQTD_MOVIM = l.qtd});
                if (v.TIPO_RET > 0)
                    return {u"Erro ao Validar Etiqueta %1.\nMsg.Orig.: Cód.Ret. %2 - %3\nOperação"
                            " cancelada!"_s.arg(l.codEtiqueta)
                                .arg(v.TIPO_RET)
                                .arg(v.MSG),
                            QString()};
                // The balance can change between the validation and the update, so the movement
                // may still fail here. An Error becomes a refusal naming the label and the
                // product; other exceptions go on to the caller.
                try {
                    PRC_ERP_LGCODEBARETIQUETA_MOVIM_OP_PCP(
                        db, {.PCOD_EMP = quem.empresa,
                             .PCOD_ETIQUETA = l.codEtiqueta,
                             .PCOD_PROD = i.produto,
                             .PTIPO_MOVIM = u"S"_s,
                             .PQTD_MOVIM = l.qtd,
                             .PCOD_OP = op.codOp,
                             .PCODBARRAS_MOVIM = QString::number(i.produto),
                             .PCOD_USU_MOVIM = quem.usuario,
                             .PUSUARIO_MOVIM = quem.nome});
                } catch (const Error &erro) {
                    return {u"Erro ao movimentar Saldo de Etiqueta!\nEtiqueta %1\npara o produto"
                            " %2-%3.\nMsg. Orig.: %4Operação cancelada!"_s.arg(l.codEtiqueta)
                                .arg(i.produto)
                                .arg(app::DescricaoProduto(db, quem.empresa, i.produto)
                                         .value_or(QString()))
                                .arg(erro.message()),
                            QString()};
                }
            }
        }
    return {};
}

} // namespace tarvo::production
