/*
 * Holds the product window's rules as free functions over a database connection and the caller's
 * datasets, with no state kept between calls. The parameters are read first, because later calls
 * take some of them as arguments: the description mode and the per-branch cost switch. The search
 * closes and reopens the list dataset, while the functions that fill in values only set fields on
 * a record the caller has already put into insert or edit. None of them posts, so saving or
 * cancelling stays with the caller.
 */
#include "catalogue/product_window_rules.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dialect.h"
#include "framework/db/like_pattern.h"
#include "framework/db/text_collation.h"
#include "stock/product_register.h"

#include <QSqlQuery>
#include <QVariantList>

namespace tarvo::catalogue {

namespace {

// Binds the values by position, so their order must follow the order of the question marks in the
// SQL. The dataset is closed before its SQL and parameters are replaced, and the caller loses its
// current record.
void abreCom(db::Dataset &rows, const QString &sql, const QVariantList &values)
{
    rows.Close();
    rows.setSql(sql);
    rows.setParams(values);
    rows.Open();
}

// Insert and Edit both count as editing, so the description and the auto-fill treat a new record
// and an altered one alike.
bool emEdicao(const db::Dataset &d)
{
    return d.State() == db::DatasetState::Insert || d.State() == db::DatasetState::Edit;
}

void define(db::Dataset &d, const char *campo, const QVariant &valor)
{
    d.FieldByName(QString::fromLatin1(campo)).SetValue(valor);
}

// The list's columns: the product and its stock sector's description ("Setor").
QString selecaoLista()
{
    // The sector text comes from a subquery with MAX, not a join, so it yields one value per
    // product: a product without a sector stays in the list with a null SETOR_ABREV, and a sector
    // found twice does not duplicate it. Callers append WHERE and ORDER BY, which must use the
    // alias P.
    return QStringLiteral("SELECT P.*, (SELECT MAX(S.DESCRICAO) FROM CE_SETORESTOQUE S"
                          " WHERE S.COD_EMP = P.COD_EMP AND S.COD_SET = P.COD_SET) AS SETOR_ABREV"
                          " FROM CE_PRODUTOS P");
}

// Normalises a stored flag so that " s " compares equal to S. A null becomes an empty text, which
// makes a test for S false and a test for "not N" true; the choice of test therefore decides the
// default of an unset column.
QString flag(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed().toUpper();
}

} // namespace

// The indexes passed to q.value follow the column order of the SELECT, so a column added in the
// middle shifts the ones after it. Only the first parameter row is read.
ParametrosJanelaProdutos lerParametrosJanelaProdutos(db::Database &db)
{
    ParametrosJanelaProdutos p;
    p.habDigDescrProduto = QStringLiteral("S");
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT HAB_DIG_DESCR_PRODUTO, HAB_DIG_COD_PROD, HAB_EMPENHO, HAB_CUSTOPORFILIAL,"
        " EXIBE_COD_PROD_ALFANUMERICO, QTD_CASAS_DECIM_CUST_REPOS, TIPO_CALC_VR_VENDA"
        " FROM CE_PARAMETRO"));
    if (q.next()) {
        p.habDigDescrProduto = flag(q.value(0));
        p.digitaCodigo = flag(q.value(1)) == QLatin1String("S");
        p.empenho = flag(q.value(2)) == QLatin1String("S");
        p.custoPorFilial = flag(q.value(3)) != QLatin1String("N");
        p.exibeCodigoAlfa = flag(q.value(4)) != QLatin1String("N");
        p.casasCusto = q.value(5).toInt();
        p.tipoCalculo = q.value(6).toInt();
    } else {
        // No parameter row: the column tests above read empty values.
        p.habDigDescrProduto.clear();
        p.custoPorFilial = true;
        p.exibeCodigoAlfa = true;
    }
    // MAX without grouping returns one row even from an empty table; the null it then gives passes
    // through flag and leaves the option off.
    p.consideraCodigoAlfa =
        flag(db.scalar(QStringLiteral("SELECT MAX(CONSIDERA_CODPROD_ALFANUMERICO) FROM "
                                      "NF_PARAMETROS"))) == QLatin1String("S");
    return p;
}

// Compares the numeric COD_PROD, not the display code. " 12 " is looked up as 12, while "12A", an
// empty text or a number too large for 64 bits returns false without a query.
bool CodigoProdutoExiste(db::Database &db, const QString &codigo)
{
    bool ok = false;
    const qlonglong code = codigo.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CE_PRODUTOS WHERE COD_PROD = ?"), {code})
               .toLongLong() > 0;
}

bool BloqueioFranquia(db::Database &db)
{
    // Both flags must be on the same row: a head office that is no franchise beside a franchise
    // that is no head office does not lock.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM TDIVISAO WHERE MATRIZ = 'S' AND "
                                    "FRANQUIA = 'S'"))
               .toLongLong() > 0;
}

void ExecutaPesquisaProdutos(db::Dataset &produtos, const PesquisaProduto &pesquisa)
{
    // The collation clause depends on the engine and goes on the text column only; the numeric
    // code needs none.
    const QString ordem = pesquisa.opcao == OpcaoPesquisaProduto::Codigo
                              ? QStringLiteral(" ORDER BY P.COD_PROD")
                          : pesquisa.opcao == OpcaoPesquisaProduto::Descricao
                              ? QStringLiteral(" ORDER BY P.DESCRICAO") +
                                    db::textCollationClause(produtos.database()->engine())
                              : QString();
    if (pesquisa.todos) {
        // Only the current company's products: another company's rows are not this user's to edit.
        abreCom(produtos, selecaoLista() + QStringLiteral(" WHERE P.COD_EMP = ?") + ordem,
                {pesquisa.empresa});
        return;
    }

    const db::Dialect &dialect = produtos.database()->dialect();
    const QString valor =
        pesquisa.semelhanca ? db::likeContains(pesquisa.texto) : pesquisa.texto;
    // Builds one comparison with one placeholder and folds both the column and the bound text,
    // since folding one side would make accented or differently cased texts miss. Each call
    // therefore needs exactly one entry in valores.
    const auto compara = [&](const QString &coluna) {
        const QString parametro = dialect.foldExpression(QStringLiteral("?"));
        return dialect.foldExpression(coluna) + (pesquisa.semelhanca
                                                     ? db::likeOperator(parametro)
                                                     : QStringLiteral(" = ") + parametro);
    };

    QString sql = selecaoLista() + QStringLiteral(" WHERE P.COD_EMP = ? AND ");
    // The company is the first placeholder of the WHERE clause, so it must stay ahead of the
    // search text.
    QVariantList valores{pesquisa.empresa};
    switch (pesquisa.opcao) {
    case OpcaoPesquisaProduto::Codigo:
        sql += compara(QStringLiteral("FN_CODIGO_PRODUTO(P.COD_EMP, P.COD_PROD)"));
        valores << valor;
        break;
    case OpcaoPesquisaProduto::Descricao:
        sql += compara(QStringLiteral("P.DESCRICAO"));
        valores << valor;
        break;
    case OpcaoPesquisaProduto::CodigoBarras:
        // EXISTS rather than a join: a product with several matching auxiliary codes is
        // listed once.
        sql += QStringLiteral("(") + compara(QStringLiteral("P.PROCODBAR")) +
               QStringLiteral(" OR EXISTS (SELECT 1 FROM CE_PRODUTOS_COD_BARRAS B"
                              " WHERE B.COD_EMP = P.COD_EMP AND B.COD_PROD = P.COD_PROD AND ") +
               compara(QStringLiteral("B.COD_BARRAS")) + QStringLiteral("))");
        // The text is bound twice, once for the product's own bar code and once for the auxiliary
        // codes. With the company that makes three values for three placeholders.
        valores << valor << valor;
        break;
    }
    abreCom(produtos, sql + ordem, valores);
}

void AplicaPadroesNovoProduto(db::Dataset &produto, int empresa, bool copia, bool custoPorFilial)
{
    define(produto, "INTEGRADO_ECOMM", QStringLiteral("N"));
    // A copy keeps the company, code and starting values already in the record, so the caller must
    // have filled them.
    if (!copia) {
        define(produto, "COD_EMP", empresa);
        define(produto, "COD_PROD", 0);
        define(produto, "TIPO", QStringLiteral("P"));
        define(produto, "INC_ICM", QStringLiteral("S"));
        define(produto, "ESTOQUE", 0);
        define(produto, "EST_MAX", 0);
        define(produto, "EST_MIN", 0);
        define(produto, "SITTRIBUT", QStringLiteral("00"));
        define(produto, "ICMS", 0);
        define(produto, "BASEICMS", 0);
        define(produto, "TIPO_INF_FISC", QStringLiteral("1"));
        define(produto, "DT_DESATIVACAO", QVariant());
        define(produto, "FAT_OBRGMULTUNDSAUX", QStringLiteral("N"));
        define(produto, "TIPO_ITEM", QStringLiteral("00"));
        define(produto, "PERC_TOLERANCIA_MAX", 0);
        define(produto, "TIPO_LOTE_DANFE", 0);
        define(produto, "OBG_LOTE_VALIDADE_MANUAL", QStringLiteral("S"));
        define(produto, "FATOR_PCUBADO", 300);
        define(produto, "TIPO_UN_PCUBADO", 0);
        define(produto, "FRANQUIA_ENVIA", QStringLiteral("N"));
        define(produto, "FRANQUIA_ALTERA_PRECO", QStringLiteral("N"));
    }
    // Stands outside the copy test on purpose of the data: with cost per branch, a copied record
    // also has its purchase value, margin and sale value reset to 0.
    if (custoPorFilial) {
        define(produto, "VR_COMPRA", 0);
        define(produto, "LUCRO", 0);
        define(produto, "VR_VENDA", 0);
    }
}

void AplicaPadroesAlteracaoProduto(db::Dataset &produto, const QDateTime &agora,
                                   const QString &apelido)
{
    define(produto, "DT_ALTERA", agora);
    define(produto, "USUARIO", apelido);
    define(produto, "SITTRIBUT", QStringLiteral("00"));
}

QString MontaDescricaoProduto(const QString &grupo, const QString &tipo, const QString &embalagem,
                              const QString &marca)
{
    return stock::ComporDescricao(grupo, tipo, embalagem, marca);
}

bool AtualizaDescricaoMontada(db::Dataset &produto, const QString &habDigDescrProduto,
                              const QString &grupo, const QString &tipo, const QString &embalagem,
                              const QString &marca)
{
    // The comparison is exact, so the parameter should come from lerParametrosJanelaProdutos,
    // which trims and upper-cases it. When no parameter row exists the value is empty, not N, and
    // a typed description is left untouched.
    if (habDigDescrProduto != QLatin1String("N") || !emEdicao(produto))
        return false;
    define(produto, "DESCRICAO", MontaDescricaoProduto(grupo, tipo, embalagem, marca));
    return true;
}

// The state is tested before the question, so the user is not asked to confirm something that
// cannot be written. The group is looked up only after a Yes, and both datasets stay unchanged on
// every return but the last.
ResultadoPreenchimento PreenchimentoAutomaticoFiscal(db::Database &db, db::Dataset &produto,
                                                     db::Dataset &linhasFiscais, int empresa)
{
    if (!emEdicao(produto))
        return ResultadoPreenchimento::ForaDeEdicao;
    if (!ConfirmacaoSistema(
            QStringLiteral("Confirma preenchimento automático das informações fiscais: \r% ICMS, "
                           "% Red. ICMS, Texto Fiscal e IPI, tendo como base as informações do "
                           "cadastro de mercadorias?"),
            QStringLiteral("N")))
        return ResultadoPreenchimento::NaoConfirmado;

    const db::Field &grupo = produto.FieldByName(QStringLiteral("GRUPO"));
    QSqlQuery q;
    // Stays false both for a product with no group and for a group code missing from the company's
    // table; the two cases share one message and one result.
    bool achou = false;
    if (!grupo.IsNull()) {
        q = db.exec(QStringLiteral("SELECT BASEICMS, ICMS, COD_FISCAL, IPI, IVA_ST FROM CE_GRUPOS"
                                   " WHERE COD_EMP = ? AND COD_GRUPO = ?"),
                    {empresa, grupo.AsInteger()});
        achou = q.next();
    }
    if (!achou) {
        MensagemSistema(QStringLiteral("Mercadoria não selecionada para este produto !"),
                        QStringLiteral("E"));
        return ResultadoPreenchimento::SemMercadoria;
    }
    const QVariant baseIcms = q.value(0), icms = q.value(1), codFiscal = q.value(2),
                   ipi = q.value(3), ivaSt = q.value(4);

    if (produto.FieldByName(QStringLiteral("TIPO_INF_FISC")).AsString() == QLatin1String("1")) {
        // Edit is called only when the line is not yet in insert or edit, so a line being inserted
        // keeps its state. Null group columns are copied as they are and overwrite what the line
        // held.
        if (!emEdicao(linhasFiscais))
            linhasFiscais.Edit();
        define(linhasFiscais, "RED_BC_ICMS", baseIcms);
        define(linhasFiscais, "ALIQ_ICMS", icms);
        define(linhasFiscais, "COD_FISCAL", codFiscal);
        define(linhasFiscais, "ALIQ_IPI", ipi);
        define(linhasFiscais, "IVA_ST", ivaSt);
    } else {
        define(produto, "BASEICMS", baseIcms);
        define(produto, "ICMS", icms);
        define(produto, "COD_FISCAL", codFiscal);
        define(produto, "IPI", ipi);
        define(produto, "IVA_ST", ivaSt);
    }
    return ResultadoPreenchimento::Preenchido;
}

} // namespace tarvo::catalogue
