/*
 * Validates, writes, deletes and lists sales goals keyed by company, seller and class. Saving
 * checks the user's right, then the fields, then duplicates, and writes only if all of them pass.
 * Field problems travel back as a returned refusal, while a missing right is thrown, so callers
 * must handle both. The search function runs nothing: it only builds the SQL and its parameters
 * for the caller to execute.
 */
#include "integrations/metas_danone.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

namespace tarvo::integrations {

namespace {

// NUMERIC(9,2): seven digits before the comma.
constexpr double kMaiorMeta = 9999999.99;

} // namespace

std::optional<RecusaMetaDanone> ConfereValorMetaDanone(const QString &campo,
                                                       const std::optional<double> &valor)
{
    // Any name other than "Qtd" is treated as the value goal, and `campo` goes back unchanged in
    // the refusal.
    const QString nome = campo == u"Qtd" ? QStringLiteral("Meta(Qtd)")
                                         : QStringLiteral("Meta(Valor)");
    if (!valor)
        return RecusaMetaDanone{QStringLiteral("Informe a ") + nome, campo};
    // Compared after rounding, because the rounded amount is what gets stored: 0.004 is above zero
    // as typed but becomes 0.00 and is refused.
    if (ArredondaValor(*valor, 2) <= 0)
        return RecusaMetaDanone{QStringLiteral("A %1 deve ser maior que zero.").arg(nome), campo};
    // The limit is also tested on the rounded amount: 9999999.994 becomes 9999999.99 and passes,
    // while 9999999.996 becomes 10000000.00 and is refused.
    if (ArredondaValor(*valor, 2) > kMaiorMeta)
        return RecusaMetaDanone{
            QStringLiteral("A %1 não cabe no campo (até 9.999.999,99).").arg(nome), campo};
    return std::nullopt;
}

std::optional<RecusaMetaDanone> GravaMetaVendaDanone(db::Database &db, int empresa, int usuario,
                                                     const MetaVendaDanone &meta,
                                                     const std::optional<ChaveMetaDanone> &anterior)
{
    // The presence of the old key alone decides whether the right to alter or the right to insert
    // is needed.
    app::exigeDireito(db, empresa, usuario, QStringLiteral("Vendas"), 13, 7,
                      anterior ? app::Direito::Alterar : app::Direito::Incluir);
    if (meta.vendedor <= 0)
        return RecusaMetaDanone{QStringLiteral("Informe o Vendedor"), QStringLiteral("Vendedor")};
    if (meta.classe <= 0)
        return RecusaMetaDanone{QStringLiteral("Informe a Classe"), QStringLiteral("Classe")};
    if (auto r = ConfereValorMetaDanone(QStringLiteral("Qtd"), meta.metaQtd))
        return r;
    if (auto r = ConfereValorMetaDanone(QStringLiteral("Valor"), meta.metaVlr))
        return r;
    // True only for an edit that keeps seller and class. Without it, changing just the amounts
    // would find the goal's own row and be refused as a duplicate.
    const bool mesmaChave =
        anterior && anterior->vendedor == meta.vendedor && anterior->classe == meta.classe;
    std::optional<RecusaMetaDanone> recusa;
    db::runWithRetries(db, [&] {
        // The block may run again after a failed attempt, so a refusal left by the earlier run
        // must not survive into this one.
        recusa.reset();
        db::Transaction tx(db);
        // The query selects a key column, which cannot be null in a row matched by equality, so a
        // null result means that no row has this key.
        if (!mesmaChave &&
            !db.scalar(QStringLiteral("SELECT COD_VEND FROM VD_METAS_DANONE WHERE COD_EMP = ? AND"
                                      " COD_VEND = ? AND COD_CLASSE = ?"),
                       {empresa, meta.vendedor, meta.classe})
                 .isNull()) {
            recusa = RecusaMetaDanone{QStringLiteral("Registro Duplicado!"),
                                      QStringLiteral("Vendedor")};
            // Leaves the block without a commit; nothing has been written at this point, and the
            // refusal is returned after the transaction object is gone.
            return;
        }
        // Both optionals hold a value here, since the checks above refuse empty ones. The rounding
        // repeats that of the checks, so the amount stored is the amount tested.
        const double qtd = ArredondaValor(*meta.metaQtd, 2);
        const double vlr = ArredondaValor(*meta.metaVlr, 2);
        // SET takes the new key and WHERE the old one, so moving a goal from seller 5 to seller 7
        // changes the same row instead of leaving the first behind.
        if (anterior)
            db.exec(QStringLiteral("UPDATE VD_METAS_DANONE SET COD_VEND = ?, COD_CLASSE = ?,"
                                   " META_QTD = ?, META_VLR = ? WHERE COD_EMP = ? AND"
                                   " COD_VEND = ? AND COD_CLASSE = ?"),
                    {meta.vendedor, meta.classe, qtd, vlr, empresa, anterior->vendedor,
                     anterior->classe});
        else
            db.exec(QStringLiteral("INSERT INTO VD_METAS_DANONE (COD_EMP, COD_VEND, COD_CLASSE,"
                                   " META_QTD, META_VLR) VALUES (?, ?, ?, ?, ?)"),
                    {empresa, meta.vendedor, meta.classe, qtd, vlr});
        tx.commit();
    });
    return recusa;
}

void ExcluiMetaVendaDanone(db::Database &db, int empresa, int usuario, const ChaveMetaDanone &chave)
{
    app::exigeDireito(db, empresa, usuario, QStringLiteral("Vendas"), 13, 7,
                      app::Direito::Excluir);
    // A key without a row deletes nothing and is not reported to the caller.
    db.exec(QStringLiteral("DELETE FROM VD_METAS_DANONE WHERE COD_EMP = ? AND COD_VEND = ? AND"
                           " COD_CLASSE = ?"),
            {empresa, chave.vendedor, chave.classe});
}

ConsultaMetasDanone PesquisaMetasDanone(int empresa, bool porVendedor, const QString &texto,
                                        bool semelhanca)
{
    // Only the current company's goals, from the first opening on.
    ConsultaMetasDanone c;
    // The left joins keep goals whose seller or class row is missing, with an empty name. A search
    // on that name leaves them out, because a null matches no text.
    c.sql = QStringLiteral(
        "SELECT META.COD_EMP, META.COD_VEND, VD.NOME, META.COD_CLASSE, CL.DESCRICAO,"
        " META.META_QTD, META.META_VLR FROM VD_METAS_DANONE META"
        " LEFT JOIN VD_VENDEDOR VD ON VD.COD_EMP = META.COD_EMP AND VD.COD_VEND = META.COD_VEND"
        " LEFT JOIN CE_CLASSES CL ON CL.COD_EMP = META.COD_EMP AND"
        " CL.COD_CLASSES = META.COD_CLASSE WHERE META.COD_EMP = ?");
    c.params = {empresa};
    // One of two fixed column names, so it can be part of the SQL text; the typed text is bound as
    // a parameter.
    const QString coluna = porVendedor ? QStringLiteral("VD.NOME") : QStringLiteral("CL.DESCRICAO");
    if (!texto.isEmpty()) {
        c.sql += semelhanca ? QStringLiteral(" AND %1").arg(coluna) + db::likeOperator()
                            : QStringLiteral(" AND %1 = ?").arg(coluna);
        c.params << (semelhanca ? db::likeContains(texto) : texto);
    }
    // Seller and class codes break ties, so goals with the same name keep a stable order.
    c.sql += QStringLiteral(" ORDER BY %1, META.COD_VEND, META.COD_CLASSE").arg(coluna);
    return c;
}

} // namespace tarvo::integrations
