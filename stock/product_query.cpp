/*
 * Builds the product searches as SQL text with positional values, reads a few parameters and a
 * user right, and runs two commands that change a product. Both search builders start from the
 * same column list and append conditions to a ComandoSql, which AbreConsultaProduto loads into a
 * dataset. Text and values grow side by side, so the values must stay in the order of the "?"
 * marks. Each command opens a transaction, checks the right, reads the product and then writes; an
 * Error thrown on the way skips the commit.
 */
#include "stock/product_query.h"

#include "framework/app/menu_catalogue.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dialect.h"
#include "framework/db/like_pattern.h"
#include "framework/db/server_functions.h"
#include "framework/db/text_collation.h"
#include "framework/db/transaction.h"
#include "framework/db/trigram_index.h"
#include "stock/stock_rules.h"
#include "stock/tdm_est.h"

#include <QSqlQuery>

#include <vector>

namespace tarvo::stock {

namespace {

// The display code written inline (what FN_CODIGO_PRODUTO gives), so that a search by code
// does not run a function with its own query for every product of the catalogue.
const QString kCodigoExibicao =
    QStringLiteral("COALESCE(NULLIF(TRIM(P.COD_PROD_STRING), ''), CAST(P.COD_PROD AS TEXT))");

// Item types a production order may use.
const QString kFiltroTipoItemPcp =
    QStringLiteral(" AND P.TIPO_ITEM IN ('00', '01', '02', '03', '04', '05', '06', '10')");

// The fiscal stock net of reservations of every branch of the product.
const QString kEstoqueFiscalReal = QStringLiteral(
    "CAST(COALESCE((SELECT SUM(V.ESTOQUE_REAL) FROM VW_ERP_ESTOQUE_EMPENHO_FISCAL V "
    "WHERE V.COD_EMP = P.COD_EMP AND V.COD_PROD = P.COD_PROD), 0) AS NUMERIC(15,3))");

// The common head of both searches. It ends inside the WHERE with the mark of the company, so a
// caller binds the company first and adds conditions that begin with " AND ". The stock expression
// may refer to the alias P but must hold no mark, since that mark would come before the company's.
// The LEFT JOIN keeps products that have no matching sector, with a null SETOR_ABREV.
QString colunas(const QString &estoque)
{
    return QStringLiteral("SELECT ") + kCodigoExibicao +
           QStringLiteral(" AS CODBARRAS, P.DESCRICAO, P.UNID, P.VR_COMPRA, P.VR_VENDA, ") +
           estoque +
           QStringLiteral(" AS ESTOQUE, S.SETOR_ABREV, P.INC_ICM, P.DATA_ULT_INV, P.FATORUN, "
                          "P.FATOR, P.PE_UNID, P.PE_QTD, P.OBS, P.COD_PROD "
                          "FROM CE_PRODUTOS P LEFT JOIN CE_SETORESTOQUE S "
                          "ON S.COD_EMP = P.COD_EMP AND S.COD_SET = P.COD_SET "
                          "WHERE P.COD_EMP = ?");
}

// Case- and accent-insensitive LIKE of the column against the pattern (its wildcards kept).
void semelhante(ComandoSql &c, const db::Dialect &dialect, const QString &column,
                const QString &padrao)
{
    // A row has to pass both tests: the upper-cased column against the skeleton of the pattern,
    // and the folded column against the folded pattern.
    c.sql += QStringLiteral(" AND UPPER(") + column + QStringLiteral(") LIKE ? AND ") +
             dialect.foldExpression(column) + QStringLiteral(" LIKE ") +
             dialect.foldExpression(QStringLiteral("?"));
    // The skeleton belongs to the first mark and the full pattern to the second; swapping them
    // would change the search without an SQL error.
    c.params << db::likeSkeleton(padrao) << padrao;
}

// The same condition on the description, through its trigram index.
void descricaoSemelhante(ComandoSql &c, const db::Dialect &dialect, const QString &padrao)
{
    // No value is added here because trigramLike receives c.params itself. The callers bind the
    // company before this call, as its mark stands earlier in the text.
    c.sql +=
        QStringLiteral(" AND ") +
        db::trigramLike(dialect, QStringLiteral("PRODUTOS_DESCRICAO_TRGM"), QStringLiteral("P"),
                        QStringLiteral("DESCRICAO"),
                        {QStringLiteral("COD_EMP"), QStringLiteral("COD_PROD")}, padrao, c.params);
}

// Makes flags comparable: " s " becomes "S". A null value becomes an empty text, which equals
// neither "S" nor "N", so the caller's comparison decides the default.
QString flagOf(const QVariant &value)
{
    return value.toString().trimmed().toUpper();
}

// A general parameter of the company; empty when the company has no row.
QString parametroGeral(db::Database &db, int company, const QString &column)
{
    // The column is one of the fixed names the callers below pass.
    return flagOf(db.scalar(
        QStringLiteral("SELECT %1 FROM TPARAMETROS WHERE COD_EMP = ?").arg(column), {company}));
}

// Stops a command by exception instead of a return value, so it has to be called before the first
// write.
void exigeControlesProduto(db::Database &db, int company, int user)
{
    if (!PodeUsarControlesProduto(db, company, user))
        throw Error(QStringLiteral("O usuário não tem permissão para alterar a tabela ou o estoque "
                                   "deste produto."));
}

// The product's unit and price-table flag; throws when the company has no such product.
struct ProdutoLido {
    // Trimmed, because it is handed on to the stock movement as it stands.
    QString unid;
    // Normalised by flagOf, so a lower-case or padded flag still compares equal to "S".
    QString incIcm;
};

ProdutoLido leProduto(db::Database &db, int company, int product)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT UNID, INC_ICM FROM CE_PRODUTOS "
                                         "WHERE COD_EMP = ? AND COD_PROD = ?"),
                          {company, product});
    if (!q.next())
        throw Error(QStringLiteral("Produto não encontrado nesta empresa."));
    return {q.value(0).toString().trimmed(), flagOf(q.value(1))};
}

} // namespace

// The comparison is exact, case included: "pcp" gives the general mode, without an error.
ModoConsulta modoConsulta(const QString &mode)
{
    if (mode == QLatin1String("Digita NF"))
        return ModoConsulta::DigitaNF;
    if (mode == QLatin1String("PCP"))
        return ModoConsulta::PCP;
    return ModoConsulta::Geral;
}

// The fragments must be added in this order: columns, text condition, item types, ORDER BY. The
// branch that adds a condition also binds its values.
ComandoSql MontaConsultaProduto(const db::Dialect &dialect, const FiltroConsultaProduto &filtro)
{
    const bool pcp = filtro.modo == ModoConsulta::PCP;
    ComandoSql c;
    c.sql = colunas(filtro.modo == ModoConsulta::DigitaNF ? kEstoqueFiscalReal
                                                          : QStringLiteral("P.ESTOQUE"));
    c.params << filtro.company;
    if (filtro.tipo == TipoConsulta::Descricao) {
        // With likeness the text "PARAF" becomes "%PARAF%"; without it, or in PCP mode whatever
        // the likeness, it becomes "PARAF%" and matches the beginning of the description.
        const bool emQualquerParte = filtro.semelhanca && !pcp;
        descricaoSemelhante(c, dialect,
                            (emQualquerParte ? QStringLiteral("%") : QString()) + filtro.texto +
                                QStringLiteral("%"));
    } else if (filtro.semelhanca) {
        // Here PCP does not drop the leading "%", unlike the search by description.
        semelhante(c, dialect, kCodigoExibicao,
                   QStringLiteral("%") + filtro.texto + QStringLiteral("%"));
    } else {
        // The code itself, through the index of the display code (CE_PRODUTOS_CODIGO_EXIBICAO,
        // the same expression): a part of a code anywhere is asked for by "Por semelhança".
        c.sql += QStringLiteral(" AND ") + kCodigoExibicao + QStringLiteral(" = ?");
        // Trimmed because the display code is built from a trimmed COD_PROD_STRING; a typed " 123
        // " still finds "123".
        c.params << filtro.texto.trimmed();
    }
    // This fragment binds no value, so it fits after any of the three conditions, but it has to
    // come before the ORDER BY.
    if (pcp)
        c.sql += kFiltroTipoItemPcp;
    if (filtro.tipo == TipoConsulta::Descricao)
        c.sql +=
            QStringLiteral(" ORDER BY P.DESCRICAO") + db::textCollationClause(dialect.engine());
    else if (filtro.semelhanca)
        c.sql += QStringLiteral(" ORDER BY P.COD_PROD");
    else
        // The unary "+" keeps the key out of the order: SQLite would otherwise walk the whole
        // catalogue along the key to save sorting the few products of the code.
        c.sql += QStringLiteral(" ORDER BY +P.COD_PROD");
    return c;
}

ComandoSql MontaConsultaReabertura(const db::Dialect &dialect, int company, const QString &texto,
                                   ModoConsulta modo)
{
    ComandoSql c;
    // In invoice keying this reads the balance stored in the product, where MontaConsultaProduto
    // sums the view net of reservations, so the two lists may show different stock for one
    // product.
    c.sql = colunas(modo == ModoConsulta::DigitaNF
                        ? QStringLiteral("CAST(P.EST_FISCAL AS NUMERIC(15,3))")
                        : QStringLiteral("P.ESTOQUE"));
    c.params << company;
    // The leading "%" is used in PCP mode too, so reopening can list products that the incremental
    // search by beginning would not.
    descricaoSemelhante(c, dialect, QStringLiteral("%") + texto + QStringLiteral("%"));
    c.sql += QStringLiteral(" ORDER BY P.DESCRICAO") + db::textCollationClause(dialect.engine());
    return c;
}

void AbreConsultaProduto(db::Dataset &lista, const ComandoSql &comando)
{
    // The dataset is reused from search to search, so the former result is closed before its
    // statement and values are replaced.
    lista.Close();
    lista.setSql(comando.sql);
    lista.setParams(comando.params);
    lista.Open();
}

bool DisparaPesquisaProduto(int key, const QString &texto, TipoConsulta tipo, bool tresDigitos)
{
    if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Return || key == Qt::Key_Enter ||
        texto.isEmpty())
        return false;
    // With the parameter on, typing "PA" does not search, but deleting the last letter of "PAR"
    // does, so the list follows the shortened text. Spaces count as characters, and a search by
    // code has no minimum length.
    if (tresDigitos && tipo == TipoConsulta::Descricao && key != Qt::Key_Backspace &&
        texto.size() < 3)
        return false;
    return true;
}

bool PesquisaTresDigitos(db::Database &db, int company)
{
    // A missing row or a null column gives an empty flag, so the three-character wait is off by
    // default.
    return parametroGeral(db, company, QStringLiteral("PESQ_TRES_DIGITOS")) == QLatin1String("S");
}

// The default is the reverse of PesquisaTresDigitos: without a row or a value the answer is true.
bool PreservaUltimoProdutoConsultado(db::Database &db, int company)
{
    // Only an explicit 'N' forgets the last search.
    return parametroGeral(db, company, QStringLiteral("PRESERVA_ULT_PROD_CONSULTADO")) !=
           QLatin1String("N");
}

bool EmpenhoHabilitado(db::Database &db)
{
    // CE_PARAMETRO is read without a company, so the answer is the same whichever company is
    // current.
    return flagOf(db.scalar(QStringLiteral("SELECT HAB_EMPENHO FROM CE_PARAMETRO"))) ==
           QLatin1String("S");
}

bool PodeUsarControlesProduto(db::Database &db, int company, int user)
{
    // Without a real company and user the right is refused before any query.
    if (company <= 0 || user <= 0)
        return false;
    // The query selects the constant 1, so a null result can only mean that no row matched. The
    // system name is bound last, for the mark inside sameTextCondition.
    return !db.scalar(QStringLiteral("SELECT 1 FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND "
                                     "COD_USER = ? AND ") +
                          app::sameTextCondition(QStringLiteral("SISTEMA")) +
                          QStringLiteral(" AND MENU = 1 AND ITEM = 17"),
                      {company, user, QStringLiteral("ESTOQUES")})
                .isNull();
}

bool SelecionaProdutoConsulta(Tdm_est &est, int product)
{
    db::Dataset &prod = est.tbProd;
    prod.Close();
    // The module fills :EMPRESA_ATUAL with the current company.
    prod.setSql(QStringLiteral("SELECT * FROM CE_PRODUTOS WHERE COD_EMP = :EMPRESA_ATUAL "
                               "AND COD_PROD = :COD_PROD"));
    prod.ParamByName(QStringLiteral("COD_PROD")).SetValue(product);
    prod.Open();
    // On success the dataset stays open on the product for the caller; an empty result is closed
    // so that no blank record is left to work on.
    if (prod.IsEmpty()) {
        prod.Close();
        return false;
    }
    return true;
}

QString AlternaTabelaPreco(db::Database &db, int company, int user, const QString &userNickname,
                           int product)
{
    db::Transaction tx(db);
    exigeControlesProduto(db, company, user);
    const ProdutoLido atual = leProduto(db, company, product);
    QString novo;
    // Any flag other than "S", a blank one included, counts as out of the table, so the first
    // switch puts such a product in.
    if (atual.incIcm != QLatin1String("S")) {
        novo = QStringLiteral("S");
        // Entering the table clears the deactivation data here and in the branch rows, so an
        // active product keeps no old date or user.
        db.exec(QStringLiteral("UPDATE CE_PRODUTOS SET INC_ICM = 'S', DT_DESATIVACAO = NULL "
                               "WHERE COD_EMP = ? AND COD_PROD = ?"),
                {company, product});
        db.exec(
            QStringLiteral("UPDATE CE_PRODUTOS_FILIAL SET SITUACAO = 'S', DT_INATIVACAO = "
                           "NULL, USUARIO_INATIVACAO = NULL WHERE COD_EMP = ? AND COD_PROD = ?"),
            {company, product});
    } else {
        novo = QStringLiteral("N");
        // The day comes from the database server, not from the workstation clock, and is set to
        // midnight. Product and branch rows get this same value.
        const QDateTime hoje(db.serverDateTime().date(), QTime(0, 0));
        db.exec(QStringLiteral("UPDATE CE_PRODUTOS SET INC_ICM = 'N', DT_DESATIVACAO = ? "
                               "WHERE COD_EMP = ? AND COD_PROD = ?"),
                {hoje, company, product});
        db.exec(QStringLiteral("UPDATE CE_PRODUTOS_FILIAL SET SITUACAO = 'N', DT_INATIVACAO = ?, "
                               "USUARIO_INATIVACAO = ? WHERE COD_EMP = ? AND COD_PROD = ?"),
                {hoje, userNickname, company, product});
    }
    // Product and branch rows become permanent together, so their flags cannot end up apart
    // through a failure between the two updates.
    tx.commit();
    return novo;
}

// Keeps the balance from before the reset readable in the movement history, as the movement itself
// carries a quantity of 0.
QString HistoricoFechamentoInventario(double saldoAnterior)
{
    return QStringLiteral("Fechamento por Inventário (Saldo Anterior ao Fechto : ") +
           formatFloat(QStringLiteral("#,###0.000"), saldoAnterior) + QStringLiteral(")");
}

int ReiniciaEstoqueProduto(db::Database &db, int company, int user, const QString &userNickname,
                           int product)
{
    db::Transaction tx(db);
    exigeControlesProduto(db, company, user);
    const ProdutoLido produto = leProduto(db, company, product);
    struct Saldo {
        int branch;
        double stock;
    };
    // The balances are copied first and the query goes out of scope with the inner block, so no
    // cursor is open on the branch stock while the movements run.
    std::vector<Saldo> saldos;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT COD_FIL, ESTOQUE FROM CE_ESTOQUEFILIAL "
                                             "WHERE COD_EMP = ? AND COD_PROD = ? ORDER BY COD_FIL"),
                              {company, product});
        while (q.next())
            saldos.push_back({q.value(0).toInt(), q.value(1).toDouble()});
    }
    // A branch whose balance is already 0 gets its movement too. For balances of 5 and 0 in two
    // branches, two movements are written and 2 is returned; with no stock rows nothing is moved
    // and the result is 0.
    for (const Saldo &s : saldos)
        MovimentaEstoque(db, company, s.branch, product, produto.unid, QStringLiteral("F"), 0,
                         HistoricoFechamentoInventario(s.stock), userNickname, QStringLiteral("0"),
                         QStringLiteral("N"), QStringLiteral("S"));
    tx.commit();
    return int(saldos.size());
}

} // namespace tarvo::stock
