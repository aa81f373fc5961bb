/*
 * Keeps the per-seller commission exceptions, by product or by class, and answers what value an
 * active product row gives. Saving, deleting and searching serve both registers through one set of
 * functions; the two savers take their table, column names and duplicate message from a small
 * descriptor chosen by the register. A save runs the required-field check first, then checks the
 * key and rewrites the row inside one retried transaction. Reads of the product values see active
 * rows only, while the search lists inactive ones too.
 */
#include "commissions/comissao_diferenciada.h"

#include "framework/app/lookup_lists.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

namespace tarvo::commissions {

using namespace Qt::StringLiterals;

SP_ERP_CONSNEGOCCMS_VDRPRO_Result SP_ERP_CONSNEGOCCMS_VDRPRO(db::Database &db, int PCOD_EMP,
                                                             int PCOD_VEND, int PCOD_PROD)
{
    SP_ERP_CONSNEGOCCMS_VDRPRO_Result result;
    // The filter on ATIVO makes a deactivated row read like an absent one. The key allows one row
    // per company, seller and product, so the scalar needs no ordering.
    result.PVR_CMSPROUND = db.scalar(u"SELECT VR_CMSPORUND FROM VD_NEGOCCMS_VDRPRO"
                                     " WHERE COD_EMP = ? AND COD_VEND = ? AND COD_PROD = ?"
                                     " AND ATIVO = 'S'"_s,
                                     {PCOD_EMP, PCOD_VEND, PCOD_PROD})
                               .toDouble();
    return result;
}

QHash<int, double> SP_ERP_CONSNEGOCCMS_VDRPRO(db::Database &db, int PCOD_EMP, int PCOD_VEND,
                                             const QList<int> &PCOD_PRODS)
{
    QHash<int, double> valores;
    // A hundred values per statement: the driver finds each bound value by its name.
    constexpr qsizetype kPorVez = 100;
    // 250 products run as three statements of 100, 100 and 50. An empty list runs none, so an
    // empty IN list never reaches the database.
    for (qsizetype inicio = 0; inicio < PCOD_PRODS.size(); inicio += kPorVez) {
        const QList<int> parte = PCOD_PRODS.mid(inicio, kPorVez);
        QString marcas;
        // Company and seller come first because their placeholders precede the IN list; each
        // product then adds one mark and one value together, which keeps both in step.
        QVariantList params{PCOD_EMP, PCOD_VEND};
        for (int produto : parte) {
            marcas += marcas.isEmpty() ? u"?"_s : u", ?"_s;
            params << produto;
        }
        QSqlQuery q = db.exec(u"SELECT COD_PROD, VR_CMSPORUND FROM VD_NEGOCCMS_VDRPRO WHERE"
                              " COD_EMP = ? AND COD_VEND = ? AND ATIVO = 'S' AND COD_PROD IN ("_s +
                                  marcas + u")"_s,
                              params);
        // A product code repeated in the list is harmless: the hash holds one entry per product
        // and a second insert writes the same value.
        while (q.next())
            valores.insert(q.value(0).toInt(), q.value(1).toDouble());
    }
    return valores;
}

namespace {

// Table and column names cannot be bound as parameters, so they are concatenated from these fixed
// literals, while the user's values are always bound.
struct TabelaDif {
    QString tabela, coluna, valor, duplicado;
};

TabelaDif tabelaDe(ComissaoDiferenciadaPor por)
{
    if (por == ComissaoDiferenciadaPor::Produto)
        return {u"VD_NEGOCCMS_VDRPRO"_s, u"COD_PROD"_s, u"VR_CMSPORUND"_s,
                u"Comissão diferenciada de vendedor por produto já registrada!"_s};
    return {u"VD_NEGOCCMS_VDRCLAS"_s, u"COD_CLASSE"_s, u"PERC_CMS"_s,
            u"Comissão diferenciada de vendedor por classe já registrada!"_s};
}

// Returns the first missing field with the control to focus. When it returns none, seller, item
// and value are all present, which lets the save dereference them without testing again.
std::optional<RecusaComissao> campoFaltando(const ComissaoDiferenciada &r)
{
    const bool produto = r.por == ComissaoDiferenciadaPor::Produto;
    if (!r.vendedor || *r.vendedor <= 0)
        return RecusaComissao{produto ? u"Informe o Vendedor!"_s : u"Informe o Vendedor"_s,
                              u"I"_s, u"COD_VEND"_s};
    // A product code must be positive; for a class only a missing choice is refused, so class code
    // 0 passes.
    if (!r.item || (produto && *r.item <= 0))
        return RecusaComissao{produto ? u"Informe o produto!"_s : u"Informe a Classe"_s, u"I"_s,
                              produto ? u"COD_PROD"_s : u"COD_CLASSE"_s};
    if (!r.valor)
        return RecusaComissao{produto ? u"Informe a Comissão!"_s : u"Informe a Comissão"_s,
                              u"I"_s, produto ? u"VR_CMSPORUND"_s : u"PERC_CMS"_s};
    // Only the class register insists on a choice here; a product row left without one is stored
    // as "N" by the save.
    if (!r.ativo && !produto)
        return RecusaComissao{u"Informe a opção Ativo"_s, u"I"_s, u"ATIVO"_s};
    return std::nullopt;
}

} // namespace

std::optional<RecusaComissao> SalvaComissaoDiferenciada(db::Database &db,
                                                        const ContextoComissao &ctx,
                                                        const ComissaoDiferenciada &row)
{
    if (auto r = campoFaltando(row))
        return r;
    const TabelaDif t = tabelaDe(row.por);
    const QString ativo = row.ativo.value_or(false) ? u"S"_s : u"N"_s;
    std::optional<RecusaComissao> recusa;
    db::runWithRetries(db, [&] {
        // The block may run more than once, so each attempt starts without a refusal left over
        // from an earlier one.
        recusa.reset();
        db::Transaction tx(db);
        // A row opened as seller 7, item 120 and saved under the same key skips the count, which
        // would find the row itself. Saved as 7 and 121, it is counted against the new key.
        const bool mesmaChave = row.chaveAntes && row.chaveAntes->first == *row.vendedor &&
                                row.chaveAntes->second == *row.item;
        // Checked on edit too: an edit that moves a row onto another's key would give order
        // entry two commissions.
        if (!mesmaChave &&
            db.scalar(u"SELECT COUNT(*) FROM "_s + t.tabela + u" WHERE COD_EMP = ? AND COD_VEND ="
                          " ? AND "_s + t.coluna + u" = ?"_s,
                      {ctx.company, *row.vendedor, *row.item})
                    .toInt() > 0) {
            // Returns before anything is written or committed; the refusal leaves through the
            // captured variable.
            recusa = RecusaComissao{t.duplicado, u"E"_s, u"COD_VEND"_s};
            return;
        }
        // An edit removes the row under its old key and inserts it again, so a changed key and a
        // changed value take the same path. Both statements must stay in one transaction, or a
        // failed insert would lose the old row.
        if (row.chaveAntes)
            db.write(u"DELETE FROM "_s + t.tabela + u" WHERE COD_EMP = ? AND COD_VEND = ? AND "_s +
                         t.coluna + u" = ?"_s,
                     {ctx.company, row.chaveAntes->first, row.chaveAntes->second});
        db.write(u"INSERT INTO "_s + t.tabela + u" (COD_EMP, COD_VEND, "_s + t.coluna + u", "_s +
                     t.valor + u", ATIVO) VALUES (?, ?, ?, ?, ?)"_s,
                 {ctx.company, *row.vendedor, *row.item, *row.valor, ativo});
        tx.commit();
    });
    return recusa;
}

// Deletes by the full key whatever ATIVO holds. It is a single statement, so no transaction is
// opened here.
void ExcluiComissaoDiferenciada(db::Database &db, const ContextoComissao &ctx,
                                ComissaoDiferenciadaPor por, int vendedor, int item)
{
    const TabelaDif t = tabelaDe(por);
    db.write(u"DELETE FROM "_s + t.tabela + u" WHERE COD_EMP = ? AND COD_VEND = ? AND "_s +
                 t.coluna + u" = ?"_s,
             {ctx.company, vendedor, item});
}

std::optional<QString> DescricaoProdutoComissao(db::Database &db, int company, int produto)
{
    return app::DescricaoProduto(db, company, produto);
}

QList<std::pair<int, QString>> ClassesProdutoComissao(db::Database &db, int company)
{
    QList<std::pair<int, QString>> classes;
    // The code breaks ties between equal descriptions, which keeps the list order stable.
    QSqlQuery q = db.exec(u"SELECT COD_CLASSES, DESCRICAO FROM CE_CLASSES WHERE COD_EMP = ?"
                          " ORDER BY DESCRICAO, COD_CLASSES"_s,
                          {company});
    while (q.next())
        classes << std::pair{q.value(0).toInt(), q.value(1).toString().trimmed()};
    return classes;
}

db::RowSet PesquisaComissaoDiferenciada(db::Database &db, int company, ComissaoDiferenciadaPor por,
                                        PesquisaComDif opcao, const QString &texto,
                                        bool semelhanca)
{
    const bool produto = por == ComissaoDiferenciadaPor::Produto;
    // Both statements return their columns in the same positions, with the item third and its
    // value fourth. The left joins keep a row whose seller or item record is missing, with a null
    // name.
    QString sql =
        produto ? u"SELECT N.COD_EMP, N.COD_VEND, N.COD_PROD, N.VR_CMSPORUND, N.ATIVO, V.NOME,"
                  " I.DESCRICAO FROM VD_NEGOCCMS_VDRPRO N LEFT JOIN VD_VENDEDOR V ON V.COD_EMP ="
                  " N.COD_EMP AND V.COD_VEND = N.COD_VEND LEFT JOIN CE_PRODUTOS I ON I.COD_EMP ="
                  " N.COD_EMP AND I.COD_PROD = N.COD_PROD WHERE N.COD_EMP = ?"_s
                : u"SELECT N.COD_EMP, N.COD_VEND, N.COD_CLASSE, N.PERC_CMS, N.ATIVO, V.NOME,"
                  " I.DESCRICAO FROM VD_NEGOCCMS_VDRCLAS N LEFT JOIN VD_VENDEDOR V ON V.COD_EMP ="
                  " N.COD_EMP AND V.COD_VEND = N.COD_VEND LEFT JOIN CE_CLASSES I ON I.COD_EMP ="
                  " N.COD_EMP AND I.COD_CLASSES = N.COD_CLASSE WHERE N.COD_EMP = ?"_s;
    QVariantList params{company};
    if (opcao != PesquisaComDif::Todos) {
        const QString coluna = opcao == PesquisaComDif::Vendedor ? u"V.NOME"_s : u"I.DESCRICAO"_s;
        // Both sides are put in upper case, so the search ignores case either way. The text is
        // bound in both branches, as a contained pattern or as the whole name.
        if (semelhanca) {
            sql += u" AND UPPER("_s + coluna + u")"_s + db::likeOperator();
            params << db::likeContains(texto.toUpper());
        } else {
            sql += u" AND UPPER("_s + coluna + u") = ?"_s;
            params << texto.toUpper();
        }
    }
    sql += u" ORDER BY V.NOME, I.DESCRICAO"_s;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::commissions
