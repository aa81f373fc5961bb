/*
 * Keeps two kinds of product rule, bonuses and fixed discounts, with one set of functions steered
 * by TipoRegraProduto. The type picks the table, the value columns and the item of the right, and
 * the SQL is assembled from those names while the values are bound. A rule has no number of its
 * own: it is found by company, product and all its values, so changing one needs the original as
 * well as the new rule. The company is taken from the current context at each operation. The
 * searches fill datasets whose fields the data class declares beforehand.
 */
#include "salesforce/regras_produto_afv.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// The one test of the type: whatever is not a bonus is handled as a discount throughout.
bool bonificacao(TipoRegraProduto tipo)
{
    return tipo == TipoRegraProduto::Bonificacao;
}

int itemDireito(TipoRegraProduto tipo)
{
    return bonificacao(tipo) ? kItemBonificacao : kItemDescontosFixos;
}

// The rule's columns after COD_EMP and COD_PROD, and their values.
QStringList colunasValor(TipoRegraProduto tipo)
{
    // This order is shared by the INSERT, the SET list and the key condition, and valores must
    // follow it; a column added here needs its value there in the same place.
    if (bonificacao(tipo))
        return {u"MULTIPLOS"_s, u"PERC_BONIFICACAO"_s};
    return {u"PERC_DESCONTO"_s};
}

// Product first, then the values in the order of colunasValor. The company is left out because its
// place differs: first in an INSERT, after the new values in an UPDATE.
QVariantList valores(TipoRegraProduto tipo, const RegraProduto &r)
{
    QVariantList v{r.COD_PROD};
    if (bonificacao(tipo))
        v << numeroDaColuna(r.MULTIPLOS, "MULTIPLOS");
    v << numeroDaColuna(r.PERCENTUAL, bonificacao(tipo) ? "PERC_BONIFICACAO" : "PERC_DESCONTO");
    return v;
}

// Expects the company followed by valores(). For a discount it reads "COD_EMP = ? AND COD_PROD = ?
// AND PERC_DESCONTO = ?", so one product may have several rules that differ in their values.
QString condicaoChave(TipoRegraProduto tipo)
{
    QString sql = u"COD_EMP = ? AND COD_PROD = ?"_s;
    for (const QString &c : colunasValor(tipo))
        sql += u" AND "_s + c + u" = ?"_s;
    return sql;
}

// Called inside the saving transaction, before the write, so a product unknown to the company ends
// the save with its own message.
void exigeProdutoDaEmpresa(db::Database &db, int empresa, int produto)
{
    if (db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                  {empresa, produto})
            .toInt() == 0)
        throw Error(u"Produto %1 não cadastrado na empresa %2."_s.arg(produto).arg(empresa));
}

void gravaNaTransacao(db::Database &db, TipoRegraProduto tipo, const RegraProduto &regra,
                      const std::optional<RegraProduto> &original)
{
    const int empresa = db::currentCompany();
    const QString tabela = TabelaRegraProduto(tipo);
    const QVariantList novos = valores(tipo, regra);
    db::Transaction tx(db);
    exigeProdutoDaEmpresa(db, empresa, regra.COD_PROD);
    if (!original) {
        const QStringList colunas = QStringList{u"COD_EMP"_s, u"COD_PROD"_s} + colunasValor(tipo);
        // One "?" plus ", ?" for each further column: a bonus has four columns and gets "?, ?, ?,
        // ?", a discount three.
        db.exec(u"INSERT INTO %1 (%2) VALUES (?%3)"_s.arg(tabela, colunas.join(u", "_s),
                                                         u", ?"_s.repeated(colunas.size() - 1)),
                QVariantList{empresa} + novos);
    } else {
        QStringList sets{u"COD_PROD = ?"_s};
        for (const QString &c : colunasValor(tipo))
            sets << c + u" = ?"_s;
        // The new values are bound first, then the company and the original ones. Changing product
        // 10 from 5% to 7% binds 10, 7, company, 10, 5. If someone else has changed or deleted the
        // row meanwhile, the old values match nothing and the save is refused instead of
        // overwriting.
        if (db.write(u"UPDATE %1 SET %2 WHERE %3"_s.arg(tabela, sets.join(u", "_s),
                                                        condicaoChave(tipo)),
                     novos + QVariantList{empresa} + valores(tipo, *original)) == 0)
            throw Error(u"Registro não encontrado."_s);
    }
    tx.commit();
}

} // namespace

QString TabelaRegraProduto(TipoRegraProduto tipo)
{
    return bonificacao(tipo) ? u"PDAS_BONIFICACOES"_s : u"PDAS_DESCONTOS"_s;
}

QString ColunaPercentualRegraProduto(TipoRegraProduto tipo)
{
    return bonificacao(tipo) ? u"PERC_BONIFICACAO"_s : u"PERC_DESCONTO"_s;
}

// The checks go from the product to the percentage and stop at the first one that fails; the
// multiple is asked for in bonuses only.
std::optional<RecusaComercial> ValidaRegraProduto(TipoRegraProduto tipo, const RegraProduto &r)
{
    if (r.COD_PROD <= 0)
        return RecusaComercial{u"Selecione o produto."_s, u"COD_PROD"_s};
    if (bonificacao(tipo)) {
        if (!r.MULTIPLOS)
            return RecusaComercial{u"Selecione a quantidade múltipla"_s, u"MULTIPLOS"_s};
        if (!r.PERCENTUAL)
            return RecusaComercial{u"Selecione o percentual de bonificação"_s,
                                   u"PERC_BONIFICACAO"_s};
    } else if (!r.PERCENTUAL) {
        return RecusaComercial{u"Selecione o percentual de desconto."_s, u"PERC_DESCONTO"_s};
    }
    return std::nullopt;
}

std::optional<RecusaComercial> GravaRegraProduto(db::Database &db, TipoRegraProduto tipo,
                                                 const RegraProduto &regra,
                                                 const std::optional<RegraProduto> &original)
{
    exigeDireitoComercial(db, itemDireito(tipo),
                          original ? app::Direito::Alterar : app::Direito::Incluir);
    if (auto recusa = ValidaRegraProduto(tipo, regra))
        return recusa;
    // The whole transaction is repeated, not a single statement, so each attempt checks the
    // product again before writing.
    try {
        db::runWithRetries(db, [&] { gravaNaTransacao(db, tipo, regra, original); });
    } catch (const std::exception &e) {
        // Only a repeated key has the fixed text; the transaction is already rolled back.
        if (!db::isUniqueViolation(e))
            throw;
        // The clash is not tied to one control, so no column is named.
        return RecusaComercial{MensagemRegistroExistente(), QString(), u"E"_s};
    }
    return std::nullopt;
}

// Matches the full set of values, so the rule must be passed as it is stored; if no row has those
// values, nothing is deleted and no error is raised.
void ExcluiRegraProduto(db::Database &db, TipoRegraProduto tipo, const RegraProduto &regra)
{
    exigeDireitoComercial(db, itemDireito(tipo), app::Direito::Excluir);
    db::Transaction tx(db);
    db.exec(u"DELETE FROM %1 WHERE %2"_s.arg(TabelaRegraProduto(tipo), condicaoChave(tipo)),
            QVariantList{db::currentCompany()} + valores(tipo, regra));
    tx.commit();
}

namespace {

// The condition of a search by code, description or class, over the product alias P.
QString condicaoProduto(const PesquisaComercial &p, const QString &codigo,
                        QVariantList &params)
{
    // The class is bound as a number, and text that is not one becomes 0. Option 1 searches the
    // code and any other option the description. Parameters are appended here, so the caller must
    // already have put the company first.
    if (p.opcao == 3) {
        params << p.texto.trimmed().toInt();
        return u" AND P.CLASSE = ?"_s;
    }
    const QString coluna = p.opcao == 1 ? u"CAST(%1 AS VARCHAR(12))"_s.arg(codigo)
                                        : u"P.DESCRICAO"_s;
    return condicaoPesquisa(coluna, p, params);
}

// The code breaks ties between equal descriptions, which keeps the order stable; a search by class
// is also listed by description.
QString ordem(const PesquisaComercial &p, const QString &codigo)
{
    return p.opcao == 1 ? u" ORDER BY "_s + codigo : u" ORDER BY P.DESCRICAO, "_s + codigo;
}

} // namespace

void PesquisaRegrasProduto(db::Dataset &regras, TipoRegraProduto tipo,
                           const PesquisaComercial &p)
{
    QString sql = u"SELECT R.COD_EMP, R.COD_PROD, P.DESCRICAO, R."_s +
                  colunasValor(tipo).join(u", R."_s) + u" FROM "_s + TabelaRegraProduto(tipo) +
                  u" R INNER JOIN CE_PRODUTOS P ON P.COD_EMP = R.COD_EMP"
                  " AND P.COD_PROD = R.COD_PROD WHERE R.COD_EMP = ?"_s;
    QVariantList params{db::currentCompany()};
    if (p.vazia)
        sql += u" AND 1 = 0"_s;
    else if (!p.todos)
        sql += condicaoProduto(p, u"R.COD_PROD"_s, params);
    sql += ordem(p, u"R.COD_PROD"_s);
    regras.Close();
    regras.setSql(sql);
    regras.setParams(params);
    regras.Open();
}

// Uses the alias P that condicaoProduto expects. Unlike the rules' search it does not look at
// p.vazia.
void PesquisaProdutosRegra(db::Dataset &produtos, const PesquisaComercial &p)
{
    QString sql = u"SELECT P.COD_PROD, P.DESCRICAO, P.CLASSE FROM CE_PRODUTOS P"
                  " WHERE P.COD_EMP = ?"_s;
    QVariantList params{db::currentCompany()};
    if (!p.todos)
        sql += condicaoProduto(p, u"P.COD_PROD"_s, params);
    sql += ordem(p, u"P.COD_PROD"_s);
    produtos.Close();
    produtos.setSql(sql);
    produtos.setParams(params);
    produtos.Open();
}

// Sets up the fields without opening anything. The rules and products get their SQL from the
// searches, and the classes have theirs here but still lack the company that ReabreClasses binds.
// MULTIPLOS is declared just for bonuses, as the discount query does not select it.
DadosRegrasProduto::DadosRegrasProduto(db::Database &db, TipoRegraProduto tipo)
    : adodtsRegras(db), adodtsProdutos(db), adodtsClasses(db), db_(&db), tipo_(tipo)
{
    using T = db::FieldType;
    adodtsRegras.setName(u"adodtsRegras"_s);
    adodtsRegras.addField(u"COD_EMP"_s, T::Integer).SetVisible(false);
    adodtsRegras.addField(u"COD_PROD"_s, T::Integer).SetDisplayLabel(u"Código"_s);
    adodtsRegras.addField(u"DESCRICAO"_s, T::String, db::FieldKind::Data, 60)
        .SetDisplayLabel(u"Descrição"_s);
    if (bonificacao(tipo)) {
        db::Field &m =
            adodtsRegras.addField(u"MULTIPLOS"_s, T::Numeric, db::FieldKind::Data, 0, 3);
        m.SetDisplayLabel(u"Múltiplos"_s);
        m.SetDisplayFormat(u"#,###0.000"_s);
    }
    db::Field &perc = adodtsRegras.addField(ColunaPercentualRegraProduto(tipo), T::Numeric,
                                            db::FieldKind::Data, 0, 2);
    perc.SetDisplayLabel(bonificacao(tipo) ? u"Perc.Bonificação"_s : u"Desconto"_s);
    perc.SetDisplayFormat(u"#,##0.00"_s);

    adodtsProdutos.setName(u"adodtsProdutos"_s);
    adodtsProdutos.addField(u"COD_PROD"_s, T::Integer).SetDisplayLabel(u"Código"_s);
    adodtsProdutos.addField(u"DESCRICAO"_s, T::String, db::FieldKind::Data, 60)
        .SetDisplayLabel(u"Produto"_s);
    adodtsProdutos.addField(u"CLASSE"_s, T::Integer).SetVisible(false);
    adodtsClasses.setName(u"adodtsClasses"_s);
    adodtsClasses.setSql(u"SELECT COD_CLASSES, DESCRICAO FROM CE_CLASSES WHERE COD_EMP = ?"
                         " ORDER BY DESCRICAO"_s);
}

// The company is bound again at each reopening, so the list follows a change of the current
// company.
void DadosRegrasProduto::ReabreClasses()
{
    adodtsClasses.Close();
    adodtsClasses.setParams({db::currentCompany()});
    adodtsClasses.Open();
}

} // namespace tarvo::salesforce
