/*
 * Decides whether a product may be deleted and then deletes it. One existence query per referring
 * table feeds MotivoImpedeExclusao, which turns the first hit into a message. ExcluiProduto runs
 * those checks before it asks the user, so nobody confirms a deletion that would then be refused,
 * and only after a Yes does it open the transaction. The checks run outside that transaction and
 * outside its try block, so a database error in them reaches the caller as an exception.
 */
#include "catalogue/product_deletion.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

namespace tarvo::catalogue {

namespace {

// The query selects the constant 1, so a null scalar can only mean that no row matched; a column's
// value could be null in a row that exists. The table and column names are pasted into the SQL
// text and must be fixed names from this code, while the values are bound as parameters.
bool existe(db::Database &db, const char *tabela, const char *colunaProduto,
            const QVariant &produto, int empresa)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE COD_EMP = ? AND %2 = ? LIMIT 1")
                          .arg(QLatin1String(tabela), QLatin1String(colunaProduto)),
                      {empresa, produto})
                .isNull();
}

// Shorthand for tables that keep the product as a number in COD_PROD. The argument order differs
// from the overload above: here the company comes before the product.
bool existe(db::Database &db, const char *tabela, int empresa, int produto)
{
    return existe(db, tabela, "COD_PROD", produto, empresa);
}

// The rows that belong to the product alone, removed before it.
const char *const dependentes[] = {"CE_PRODUTOS_TRIB",       "CE_PRODUTOS_FILIAL",
                                   "CE_PRODUTOS_COD_BARRAS", "CE_PRODUTOS_IMAGENS",
                                   "CE_PRODUTOS_NUTR",       "CE_PRODUTOS"};

} // namespace

// Uses the longer overload because both the column name and the value's type differ in this table.
bool PossuiMovimentacao(db::Database &db, int empresa, int produto)
{
    // The document items keep the product as text.
    return existe(db, "CE_MOVIM_ITEM", "PRODUTO", QString::number(produto), empresa);
}

bool PossuiMovimentacaoFiscal(db::Database &db, int empresa, int produto)
{
    return existe(db, "CE_MOVIM_FISCAL", empresa, produto);
}

bool PossuiMovimentacaoEstoque(db::Database &db, int empresa, int produto)
{
    return existe(db, "CE_MOVIM_ESTOQUE", empresa, produto);
}

bool PossuiExtratoVerba(db::Database &db, int empresa, int produto)
{
    return existe(db, "VD_VBEXTRATO", empresa, produto);
}

bool PossuiListaPreco(db::Database &db, int empresa, int produto)
{
    return existe(db, "VD_LISTAPRECO_ITEM", empresa, produto);
}

bool PossuiEstoqueFilial(db::Database &db, int empresa, int produto)
{
    return existe(db, "CE_ESTOQUEFILIAL", empresa, produto);
}

bool PossuiEstoqueFiscal(db::Database &db, int empresa, int produto)
{
    return existe(db, "CE_ESTOQUE_FILIAL_FISCAL", empresa, produto);
}

// The table pairs each check with its message, and its order matters: a product with both document
// items and price lists is reported for the items only, and the later queries are not run. A new
// check needs one function and one entry here.
QString MotivoImpedeExclusao(db::Database &db, int empresa, int produto)
{
    struct Verificacao {
        bool (*possui)(db::Database &, int, int);
        const char *mensagem;
    };
    static const Verificacao verificacoes[] = {
        {PossuiMovimentacao, "Produto possui uma ou mais movimentações. Exclusão não permitida!"},
        {PossuiMovimentacaoFiscal,
         "Produto possui uma ou mais movimentações fiscais. Exclusão não permitida!"},
        {PossuiMovimentacaoEstoque,
         "Produto possui uma ou mais movimentações no estoque. Exclusão não permitida!"},
        {PossuiExtratoVerba,
         "Produto possui vínculo com extrato da verba comercial. Exclusão não permitida!"},
        {PossuiListaPreco,
         "Produto vinculado à uma ou mais listas de preços. Exclusão não permitida!"},
        {PossuiEstoqueFilial,
         "Produto possui estoque em uma ou mais filiais. Exclusão não permitida!"},
        {PossuiEstoqueFiscal,
         "Produto possui estoque fiscal em uma ou mais filiais. Exclusão não permitida!"},
    };
    for (const Verificacao &v : verificacoes) {
        // The messages hold accented letters in plain char literals, so they are decoded as UTF-8.
        if (v.possui(db, empresa, produto))
            return QString::fromUtf8(v.mensagem);
    }
    return QString();
}

ResultadoExclusao ExcluiProduto(db::Database &db, int empresa, int produto)
{
    const QString motivo = MotivoImpedeExclusao(db, empresa, produto);
    if (!motivo.isEmpty()) {
        MensagemSistema(motivo, QStringLiteral("E"));
        return ResultadoExclusao::Recusada;
    }
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este registro?"),
                            QStringLiteral("S")))
        return ResultadoExclusao::Cancelada;
    // The commit is inside the try, so a failure there is also reported as Falhou. Leaving the
    // block destroys tx before the handler runs, so the message does not wait on the user with the
    // transaction object still alive.
    try {
        db::Transaction tx(db);
        // Follows the order of dependentes, which has to keep CE_PRODUTOS last so that the
        // product's row goes after the rows that belong to it. Every table listed there needs both
        // COD_EMP and COD_PROD.
        for (const char *tabela : dependentes)
            db.exec(QStringLiteral("DELETE FROM %1 WHERE COD_EMP = ? AND COD_PROD = ?")
                        .arg(QLatin1String(tabela)),
                    {empresa, produto});
        tx.commit();
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Não foi possível fazer a exclusão do produto. Msg Org: ") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
        return ResultadoExclusao::Falhou;
    }
    return ResultadoExclusao::Excluida;
}

} // namespace tarvo::catalogue
