/*
 * Checks and stores a customer's validity restriction, a header row keyed by company, customer and
 * type with item rows under the same key. Saving runs from the input checks to the user's right
 * and only then to the transaction, where the stored items are replaced as a whole. Input refusals
 * come back as text, while a missing right is thrown. The item check touches no database, so it
 * can also be used on its own before saving.
 */
#include "barcode/restricoes_validade.h"

#include "framework/app/rights.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"

namespace tarvo::barcode {

namespace {

// Any type other than 0 and 1 gets the class text; repetido follows the same mapping.
QString informe(int tipo)
{
    return tipo == 0   ? QStringLiteral("Informe o produto!")
           : tipo == 1 ? QStringLiteral("Informe o fabricante!")
                       : QStringLiteral("Informe a classe!");
}

QString repetido(int tipo)
{
    return tipo == 0   ? QStringLiteral("Produto já cadastrado para este cliente!")
           : tipo == 1 ? QStringLiteral("Fabricante já cadastrado para este cliente!")
                       : QStringLiteral("Classe já cadastrada para este cliente!");
}

} // namespace

// Tests run in a fixed order and the first refusal wins, so an item without a code is never
// reported as repeated. outros must not contain the item itself, or it would be refused as its own
// duplicate.
QString RecusaItemRestricaoValidade(int tipo, const ItemRestricaoValidade &item,
                                    const QList<ItemRestricaoValidade> &outros)
{
    if (item.codigo <= 0)
        return informe(tipo);
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero
    // and negatives. No upper limit is applied.
    if (!(item.percMin > 0))
        return QStringLiteral(
            "O percentual mínimo de vida útil do produto permitido deve ser maior que zero!");
    for (const ItemRestricaoValidade &o : outros)
        if (o.codigo == item.codigo)
            return repetido(tipo);
    return {};
}

QString GravaRestricaoValidade(db::Database &db, const GravacaoRestricaoValidade &g)
{
    if (g.codCli <= 0)
        return QStringLiteral("Informe o cliente!");
    if (g.itens.isEmpty())
        return QStringLiteral("Informe ao menos um item para restrição de validade!");
    // Each item is compared only with those before it, which finds every pair once and never the
    // item with itself. For codes 5, 8, 5 the third is checked against 5 and 8 and refused.
    for (qsizetype i = 0; i < g.itens.size(); ++i) {
        const QString r = RecusaItemRestricaoValidade(g.tipo, g.itens.at(i), g.itens.mid(0, i));
        if (!r.isEmpty())
            return r;
    }
    // The right asked for depends on novo: including for a new restriction, altering for an
    // existing one.
    app::exigeDireito(db, g.empresa, g.usuario, QStringLiteral("ZodeZev"), 1, 4,
                      g.novo ? app::Direito::Incluir : app::Direito::Alterar);
    db::Transaction tx(db);
    const QVariantList chave{g.empresa, g.codCli, g.tipo};
    const bool existe = db.scalar(QStringLiteral("SELECT COUNT(*) FROM"
                                                 " LG_CODEBAR_RESTRICOES_VALIDADE WHERE COD_EMP"
                                                 " = ? AND COD_CLI = ? AND TIPO_RESTRICAO = ?"),
                                  chave)
                            .toInt() > 0;
    // Returns before any write, so the stored restriction and its items stay as they were.
    if (g.novo && existe)
        return QStringLiteral("Restrição de validade já cadastrada para este cliente e tipo!");
    const QDateTime agora = db::DataHoraServidor(db);
    const QString ativo = g.ativo ? QStringLiteral("S") : QStringLiteral("N");
    // The same user and time go to the registration columns on insert and to the alteration
    // columns on update, which leaves the original registration intact.
    if (g.novo)
        db.exec(QStringLiteral("INSERT INTO LG_CODEBAR_RESTRICOES_VALIDADE (COD_EMP, COD_CLI,"
                               " TIPO_RESTRICAO, ATIVO, USUARIO_CAD, DATAHORA_CAD) VALUES"
                               " (?, ?, ?, ?, ?, ?)"),
                {g.empresa, g.codCli, g.tipo, ativo, g.apelidoUsuario, agora});
    else
        db.exec(QStringLiteral("UPDATE LG_CODEBAR_RESTRICOES_VALIDADE SET ATIVO = ?,"
                               " USUARIO_ALT = ?, DATAHORA_ALT = ? WHERE COD_EMP = ? AND"
                               " COD_CLI = ? AND TIPO_RESTRICAO = ?"),
                {ativo, g.apelidoUsuario, agora, g.empresa, g.codCli, g.tipo});
    // An item missing from the new list disappears here. The deletion and the insertions share the
    // transaction, so a failed insertion does not commit an emptied list.
    db.exec(QStringLiteral("DELETE FROM LG_CODEBAR_RESTRICOES_VALIDADE_ITENS WHERE COD_EMP = ?"
                           " AND COD_CLI = ? AND TIPO_RESTRICAO = ?"),
            chave);
    for (const ItemRestricaoValidade &i : g.itens)
        db.exec(QStringLiteral("INSERT INTO LG_CODEBAR_RESTRICOES_VALIDADE_ITENS (COD_EMP,"
                               " COD_CLI, TIPO_RESTRICAO, CODIGO, PERC_MIN) VALUES"
                               " (?, ?, ?, ?, ?)"),
                {g.empresa, g.codCli, g.tipo, i.codigo, i.percMin});
    tx.commit();
    return {};
}

void ExcluiRestricaoValidade(db::Database &db, int empresa, int codCli, int tipo, int usuario)
{
    app::exigeDireito(db, empresa, usuario, QStringLiteral("ZodeZev"), 1, 4,
                      app::Direito::Excluir);
    db::Transaction tx(db);
    // Items go before their header, an order that also holds under a foreign key between the two
    // tables. The table name is put into the text because SQL cannot bind one; both names are
    // constants, and the key values are bound.
    for (const char *tabela :
         {"LG_CODEBAR_RESTRICOES_VALIDADE_ITENS", "LG_CODEBAR_RESTRICOES_VALIDADE"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE COD_EMP = ? AND COD_CLI = ? AND"
                               " TIPO_RESTRICAO = ?")
                    .arg(QLatin1String(tabela)),
                {empresa, codCli, tipo});
    tx.commit();
}

} // namespace tarvo::barcode
