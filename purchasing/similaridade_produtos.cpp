/*
 * Checks groups of similar products, writes them with their item rows, deletes them and builds the
 * statement that searches them. ValidaInclusaoProduto judges one product against the list in
 * memory and the database; SalvaSimilaridade repeats the database checks for new products under
 * row locks, since the data may have changed in between. The save then compares the stored items
 * with the list and writes only the difference. Refusals come back as a text, empty meaning
 * success, while the search hands back SQL with its parameters and runs nothing itself.
 */
#include "purchasing/similaridade_produtos.h"

#include "framework/app/ry_db_statements.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::purchasing {

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

bool naLista(const Similaridade &grupo, int produto)
{
    return std::any_of(grupo.itens.cbegin(), grupo.itens.cend(),
                       [produto](const ItemSimilaridade &i) { return i.produto == produto; });
}

// Whether another pricing group of the company holds the product.
bool emOutraPrecificacao(db::Database &db, int empresa, int codigo, int produto)
{
    // The values follow the order of the placeholders, product before group, not that of the
    // arguments. Leaving out `codigo` keeps a group under edit from colliding with its own stored
    // row, and only groups of TIPO '0' count, so membership in another kind does not block the
    // product.
    return db
               .scalar(QStringLiteral("SELECT COUNT(*) FROM CE_SIMILARIDADE_ITEM I"
                                      " JOIN CE_SIMILARIDADE_MESTRE M ON M.COD_EMP = I.COD_EMP"
                                      " AND M.COD_SIMIL = I.COD_SIMIL"
                                      " WHERE I.COD_EMP = ? AND I.COD_PROD = ?"
                                      " AND I.COD_SIMIL <> ? AND M.TIPO = '0'"),
                       {empresa, produto, codigo})
               .toInt() > 0;
}

bool produtoExiste(db::Database &db, int empresa, int produto)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CE_PRODUTOS"
                                    " WHERE COD_EMP = ? AND COD_PROD = ?"),
                     {empresa, produto})
               .toInt() > 0;
}

} // namespace

// A missing product is no error: the caller gets `existe` false and a text to show in place of the
// description. The columns are read by position, so the SELECT list and the indexes below must
// change together.
ProdutoSimilar LeProdutoSimilar(db::Database &db, int empresa, int produto)
{
    ProdutoSimilar p;
    QSqlQuery q = db.exec(QStringLiteral("SELECT DESCRICAO, PROCODBAR, UNID, FATORUN, FATOR,"
                                         " PE_UNID, PE_QTD FROM CE_PRODUTOS"
                                         " WHERE COD_EMP = ? AND COD_PROD = ?"),
                          {empresa, produto});
    if (!q.next()) {
        p.descricao = S("PRODUTO NÃO ENCONTRADO");
        return p;
    }
    p.existe = true;
    p.descricao = q.value(0).toString();
    p.codBarras = q.value(1).toString();
    p.unidade = q.value(2).toString();
    p.unidadeFator = q.value(3).toString();
    p.qtdFator = q.value(4).toDouble();
    p.unidadeCaixa = q.value(5).toString();
    p.qtdCaixa = q.value(6).toDouble();
    return p;
}

// SalvaSimilaridade also reads the stored side of its comparison through this, so the rows must
// stay limited to one company and one group.
QList<ItemSimilaridade> CarregaItensSimilaridade(db::Database &db, int empresa, int codigo)
{
    QList<ItemSimilaridade> itens;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PROD, DT_INCLUSAO, USER_INCLUSAO,"
                                         " NOME_USER_INCLUSAO FROM CE_SIMILARIDADE_ITEM"
                                         " WHERE COD_EMP = ? AND COD_SIMIL = ? ORDER BY COD_PROD"),
                          {empresa, codigo});
    while (q.next())
        itens << ItemSimilaridade{q.value(0).toInt(), db::toDateTime(q.value(1)),
                                  q.value(2).toInt(), q.value(3).toString()};
    return itens;
}

// The first failing check decides the message: existence, then the list in memory, then the other
// pricing groups. Nothing is locked here, so the answer can be outdated by the time the group is
// saved.
QString ValidaInclusaoProduto(db::Database &db, const Similaridade &grupo, int produto)
{
    if (!produtoExiste(db, grupo.empresa, produto))
        return S("Produto não cadastrado!");
    if (naLista(grupo, produto))
        return S("Produto já adicionado!");
    if (grupo.tipo == QStringLiteral("0") &&
        emOutraPrecificacao(db, grupo.empresa, grupo.codigo, produto))
        return S("Produto já adicionado a outra similaridade do tipo precificação!");
    return {};
}

QString ValidaSimilaridade(const Similaridade &grupo)
{
    // A description of blanks alone is refused too, since the save trims it before writing.
    if (grupo.descricao.trimmed().isEmpty())
        return S("Informe a Descrição da Similaridade!");
    if (grupo.itens.isEmpty())
        return S("Adicione ao menos um produto ao grupo de Similaridade!");
    return {};
}

// Runs in a fixed order: checks without the database, stored items, locks and refusals, header,
// removed items, added items, commit. Every return before the commit leaves the transaction
// uncommitted, so a refusal writes nothing.
QString SalvaSimilaridade(db::Database &db, Similaridade &grupo, bool inserindo, int usuario,
                          const QString &nomeUsuario)
{
    if (const QString r = ValidaSimilaridade(grupo); !r.isEmpty())
        return r;
    db::Transaction tx(db);
    // The products already stored in the group; it stays empty for a new group, so every product
    // then counts as added.
    QSet<int> guardados;
    if (!inserindo)
        for (const ItemSimilaridade &i : CarregaItensSimilaridade(db, grupo.empresa, grupo.codigo))
            guardados.insert(i.produto);
    QList<int> produtos;
    for (const ItemSimilaridade &i : grupo.itens)
        produtos << i.produto;
    // Sorting makes all saves lock shared products in the same order. With lists 7, 3 and 3, 7
    // both saves ask for 3 first and one waits; unsorted, each could hold one row and wait for the
    // other.
    std::sort(produtos.begin(), produtos.end());
    // The new products are checked again under the lock of their rows, in code order, before
    // anything is written: another desk's group waits, and a refusal leaves nothing behind.
    for (int produto : produtos) {
        // Products already in the group are neither locked nor checked again, so a group can still
        // be saved when one of its stored products has left CE_PRODUTOS.
        if (guardados.contains(produto))
            continue;
        QSqlQuery existe = db::lockRows(db,
                                        QStringLiteral("SELECT COD_PROD FROM CE_PRODUTOS"
                                                       " WHERE COD_EMP = ? AND COD_PROD = ?"),
                                        {grupo.empresa, produto});
        if (!existe.next())
            return S("Produto não cadastrado!");
        // Asked only once the product's row is locked; before that, another save could still be
        // adding the same product to its own group. A new group passes 0, as it has no code yet.
        if (grupo.tipo == QStringLiteral("0") &&
            emOutraPrecificacao(db, grupo.empresa, inserindo ? 0 : grupo.codigo, produto))
            return S("Produto já adicionado a outra similaridade do tipo precificação!");
    }

    // One server time serves the header and the items, so the rows of one save carry the same
    // stamp whatever the workstation's clock says.
    const QDateTime agora = db.serverDateTime();
    const QString descricao = grupo.descricao.trimmed().toUpper();
    int codigo = grupo.codigo;
    if (inserindo) {
        // The code is taken after the last refusal, inside the transaction that inserts the header
        // using it.
        codigo = app::ProximoCodigo(db, QStringLiteral("COD_SIMIL"),
                                    QStringLiteral("CE_SIMILARIDADE_MESTRE"));
        db.exec(QStringLiteral("INSERT INTO CE_SIMILARIDADE_MESTRE (COD_EMP, COD_SIMIL, DESCRICAO,"
                               " TIPO, DT_CADASTRO, USER_CADASTRO, NOME_USER_CADASTRO)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {grupo.empresa, codigo, descricao, grupo.tipo, agora, usuario, nomeUsuario});
    } else {
        db.exec(QStringLiteral("UPDATE CE_SIMILARIDADE_MESTRE SET DESCRICAO = ?, DT_ALTERACAO = ?,"
                               " USER_ALTERACAO = ?, NOME_USER_ALTERACAO = ?"
                               " WHERE COD_EMP = ? AND COD_SIMIL = ?"),
                {descricao, agora, usuario, nomeUsuario, grupo.empresa, codigo});
    }
    // With 1, 2, 3 stored and 2, 3, 5 in the list, this loop deletes 1 and the next one inserts 5;
    // 2 and 3 are not touched and so keep their original inclusion stamps.
    for (int produto : guardados)
        if (!produtos.contains(produto))
            db.exec(QStringLiteral("DELETE FROM CE_SIMILARIDADE_ITEM WHERE COD_EMP = ?"
                                   " AND COD_SIMIL = ? AND COD_PROD = ?"),
                    {grupo.empresa, codigo, produto});
    for (const ItemSimilaridade &item : grupo.itens) {
        if (guardados.contains(item.produto))
            continue;
        // Each part of the stamp falls back on its own: an invalid date takes the server time,
        // user 0 the saving user, an empty name that user's name. Values the item already carries
        // are kept.
        db.exec(QStringLiteral("INSERT INTO CE_SIMILARIDADE_ITEM (COD_EMP, COD_SIMIL, COD_PROD,"
                               " DT_INCLUSAO, USER_INCLUSAO, NOME_USER_INCLUSAO)"
                               " VALUES (?, ?, ?, ?, ?, ?)"),
                {grupo.empresa, codigo, item.produto,
                 item.inclusao.isValid() ? item.inclusao : agora,
                 item.usuario ? item.usuario : usuario,
                 item.nomeUsuario.isEmpty() ? nomeUsuario : item.nomeUsuario});
    }
    tx.commit();
    // Set only after the commit, so a save that is refused or throws leaves a new group's code at
    // 0.
    grupo.codigo = codigo;
    return {};
}

// The items go before their header, and both deletions take effect together at the commit; an
// exception between them leaves the group whole.
void ExcluiSimilaridade(db::Database &db, int empresa, int codigo)
{
    db::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM CE_SIMILARIDADE_ITEM WHERE COD_EMP = ? AND COD_SIMIL = ?"),
            {empresa, codigo});
    db.exec(QStringLiteral("DELETE FROM CE_SIMILARIDADE_MESTRE WHERE COD_EMP = ?"
                           " AND COD_SIMIL = ?"),
            {empresa, codigo});
    tx.commit();
}

ComandoSimilaridade PesquisaSimilaridades(db::Database &db, int empresa, OpcaoSimilaridade opcao,
                                          const QString &texto, bool semelhanca, bool todos)
{
    ComandoSimilaridade c;
    c.sql = QStringLiteral("SELECT M.COD_SIMIL, M.DESCRICAO, M.TIPO, M.DT_CADASTRO,"
                           " M.DT_ALTERACAO, M.COD_EMP, M.USER_CADASTRO, M.NOME_USER_CADASTRO,"
                           " M.USER_ALTERACAO, M.NOME_USER_ALTERACAO"
                           " FROM CE_SIMILARIDADE_MESTRE M WHERE M.COD_EMP = ?");
    c.params << empresa;
    if (!todos) {
        const db::Dialect &d = db.dialect();
        // Builds one condition and appends its value to `c.params` as it goes. The company is
        // already there as the first value, so the condition must come after the company's
        // placeholder in the text.
        const auto compara = [&](const QString &coluna, bool numerica) {
            if (numerica && !semelhanca) {
                bool ok = false;
                const int numero = texto.trimmed().toInt(&ok);
                // Text that is no whole number, such as "abc", can equal no code: the condition
                // becomes false and no parameter is added, which keeps values and placeholders
                // even in number.
                if (!ok)
                    return QStringLiteral("1 = 0");
                c.params << numero;
                return coluna + QStringLiteral(" = ?");
            }
            // A code is searched by its digits when similarity is asked for, so it is cast to text
            // first: "12" finds 12, 120 and 312. Column and value go through the same folding, so
            // both sides are compared in the same form.
            const QString expr =
                numerica ? QStringLiteral("CAST(%1 AS VARCHAR(20))").arg(coluna) : coluna;
            const QString valor = d.foldExpression(QStringLiteral("?"));
            c.params << (semelhanca ? db::likeContains(texto) : texto);
            return d.foldExpression(expr) +
                   (semelhanca ? db::likeOperator(valor) : QStringLiteral(" = ") + valor);
        };
        switch (opcao) {
        case OpcaoSimilaridade::Codigo:
            c.sql += QStringLiteral(" AND ") + compara(QStringLiteral("M.COD_SIMIL"), true);
            break;
        case OpcaoSimilaridade::Descricao:
            c.sql += QStringLiteral(" AND ") + compara(QStringLiteral("M.DESCRICAO"), false);
            break;
        case OpcaoSimilaridade::Produto:
            // EXISTS rather than a join, so a group appears once even when several of its products
            // match. The closing parenthesis is added after the condition.
            c.sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM CE_SIMILARIDADE_ITEM I"
                                    " WHERE I.COD_EMP = M.COD_EMP AND I.COD_SIMIL = M.COD_SIMIL"
                                    " AND ") +
                     compara(QStringLiteral("I.COD_PROD"), true) + QStringLiteral(")");
            break;
        }
    }
    c.sql += QStringLiteral(" ORDER BY M.COD_SIMIL");
    return c;
}

} // namespace tarvo::purchasing
