/*
 * Builds the statements of the production searches as SQL text with placeholders and a list of
 * values, which ExecutaConsultaPcp then runs. Each builder starts from a condition on the company,
 * adds the filters that apply and ends with the order. Values are matched to placeholders by
 * position, so a condition and its value must be added together and in the same sequence. Typed
 * text is bound as a value and does not enter the SQL, while column names come from the builders.
 */
#include "production/pesquisas_pcp.h"

#include "framework/core/dates.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"

#include <QSqlQuery>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

// Midnight of the day, for columns that may carry a time: a range is written as from dia(first)
// and before dia(last + 1).
QVariant dia(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// Appends the comparison of a text column with the typed text (upper case on both sides, so
// both engines find the same rows).
void comparaTexto(ConsultaPcp &c, const QString &coluna, const TextoPesquisa &t)
{
    if (t.semelhanca) {
        c.sql += u" AND UPPER(%1)"_s.arg(coluna) + db::likeOperator();
        c.params << db::likeContains(t.texto.trimmed().toUpper());
    } else {
        // Without semelhanca the whole column must equal the typed text, apart from case and outer
        // blanks.
        c.sql += u" AND UPPER(%1) = ?"_s.arg(coluna);
        c.params << t.texto.trimmed().toUpper();
    }
}

// A code typed: equal to the number, or none when it is no number.
void comparaCodigo(ConsultaPcp &c, const QString &coluna, const QString &texto)
{
    bool ok = false;
    const int codigo = texto.trimmed().toInt(&ok);
    c.sql += u" AND %1 = ?"_s.arg(coluna);
    // " 12 " binds 12, while "12a" binds -1. This finds nothing as long as no row is stored with
    // the code -1.
    c.params << (ok ? codigo : -1);
}

// An empty list means no restriction, and returning early also avoids an empty IN (), which is not
// standard SQL. Three codes give IN (?, ?, ?) and three values.
void lista(ConsultaPcp &c, const QString &coluna, const QList<int> &codigos)
{
    if (codigos.isEmpty())
        return;
    c.sql += u" AND %1 IN (%2)"_s.arg(coluna, QStringList(codigos.size(), u"?"_s).join(u", "_s));
    for (int v : codigos)
        c.params << v;
}

bool filtra(const TextoPesquisa &t)
{
    return !t.todos && !t.texto.trimmed().isEmpty();
}

// Fixed text set directly into the statement, so it brings no placeholder and needs no value in
// params.
const QString kTiposProducao = u"('00', '01', '02', '03', '04', '05', '06', '10')"_s;

} // namespace

db::RowSet ExecutaConsultaPcp(db::Database &db, const ConsultaPcp &consulta)
{
    QSqlQuery q = db.exec(consulta.sql, consulta.params);
    return db::RowSet::fromQuery(q);
}

ConsultaPcp ConsultaPostosMaquina(int empresa, int filial, bool porCodigo, const TextoPesquisa &t)
{
    ConsultaPcp c{u"SELECT * FROM PCP_POSTO_TRAB WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                  {empresa, filial}};
    if (filtra(t)) {
        if (porCodigo)
            comparaCodigo(c, u"COD_POSTO"_s, t.texto);
        else
            comparaTexto(c, u"DESCRICAO"_s, t);
    }
    // Descriptions may repeat, so the code breaks ties and keeps the order the same between runs.
    c.sql += porCodigo ? u" ORDER BY COD_POSTO"_s : u" ORDER BY DESCRICAO, COD_POSTO"_s;
    return c;
}

// A codPlanoProd of 0 leaves the plan out of the search. Here porCodigo chooses only the column
// compared; the order is by description in both cases.
ConsultaPcp ConsultaPostosTrabalhoPlano(int empresa, int codPlanoProd, bool porCodigo,
                                        const TextoPesquisa &t)
{
    ConsultaPcp c{u"SELECT P.COD_EMP, P.COD_DIV, P.COD_POSTO, P.DESCRICAO, P.EQUIPE_QTD,"
                  " P.ESTOQUE_INTER, P.USUARIO_CAD, P.DT_HR_CAD, P.USUARIO_ALT, P.DT_HR_ALT FROM"
                  " PCP_POSTO_TRAB P WHERE P.COD_EMP = ?"_s,
                  {empresa}};
    if (codPlanoProd != 0) {
        // Each post once, however many of the plan's products it makes.
        c.sql += u" AND EXISTS (SELECT 1 FROM PCP_PROD_POSTO_TRAB L JOIN PCP_PLANO_PRODUCAO_ITENS"
                 " I ON I.COD_EMP = L.COD_EMP AND I.COD_DIV = L.COD_DIV AND I.COD_PROD ="
                 " L.COD_PROD WHERE L.COD_EMP = P.COD_EMP AND L.COD_POSTO = P.COD_POSTO AND"
                 " I.COD_PLANO_PROD = ?)"_s;
        c.params << codPlanoProd;
    }
    if (filtra(t)) {
        if (porCodigo)
            comparaCodigo(c, u"P.COD_POSTO"_s, t.texto);
        else
            comparaTexto(c, u"P.DESCRICAO"_s, t);
    }
    c.sql += u" ORDER BY P.DESCRICAO, P.COD_POSTO"_s;
    return c;
}

ConsultaPcp ConsultaPlanosProducao(int empresa, const QDate &hoje, bool porPeriodo,
                                   const TextoPesquisa &t, const QDate &de, const QDate &ate)
{
    ConsultaPcp c{u"SELECT COD_DIV, COD_PARAM, COD_PLANO_VENDAS, COD_PLANO_PROD, DESC_PLANO_PROD,"
                  " DATA_INI, DATA_FIM FROM PCP_PLANO_PRODUCAO WHERE COD_EMP = ?"_s,
                  {empresa}};
    if (!t.todos) {
        if (porPeriodo) {
            // The plan must lie wholly inside the period. For 1 to 31 March, a plan of 5 to 20
            // March is found and one of 20 March to 10 April is not.
            c.sql += u" AND DATA_INI >= ? AND DATA_FIM < ?"_s;
            c.params << dia(de) << dia(ate.addDays(1));
        } else {
            // Outside the period search only plans ending today or later are shown, and the typed
            // number is compared with the branch, COD_DIV, not with the plan's code.
            c.sql += u" AND DATA_FIM >= ?"_s;
            c.params << dia(hoje);
            if (!t.texto.trimmed().isEmpty())
                comparaCodigo(c, u"COD_DIV"_s, t.texto);
        }
    }
    c.sql += u" ORDER BY COD_PLANO_PROD"_s;
    return c;
}

// Gives one row per link between product and post, so a product linked to two posts appears twice
// and one without a post does not appear.
ConsultaPcp ConsultaProdutosPorPosto(int empresa, BuscaProdutoPosto busca, const TextoPesquisa &t,
                                     bool filtraPorPlano, int codPlanoProd)
{
    ConsultaPcp c{u"SELECT P.COD_PROD, P.DESCRICAO AS PRODUTO, P.UNID, L.COD_POSTO, T.DESCRICAO AS"
                  " POSTO FROM CE_PRODUTOS P JOIN PCP_PROD_POSTO_TRAB L ON L.COD_EMP = P.COD_EMP"
                  " AND L.COD_PROD = P.COD_PROD JOIN PCP_POSTO_TRAB T ON T.COD_EMP = L.COD_EMP AND"
                  " T.COD_POSTO = L.COD_POSTO WHERE P.COD_EMP = ?"_s,
                  {empresa}};
    // The flag decides, not the code: with filtraPorPlano on and a codPlanoProd no item carries,
    // the result is empty. The item must match the link's branch as well as its product.
    if (filtraPorPlano) {
        c.sql += u" AND P.TIPO_ITEM IN "_s + kTiposProducao +
                 u" AND EXISTS (SELECT 1 FROM PCP_PLANO_PRODUCAO_ITENS I WHERE I.COD_EMP ="
                 " L.COD_EMP AND I.COD_DIV = L.COD_DIV AND I.COD_PROD = L.COD_PROD AND"
                 " I.COD_PLANO_PROD = ?)"_s;
        c.params << codPlanoProd;
    }
    if (filtra(t)) {
        switch (busca) {
        case BuscaProdutoPosto::Codigo:
            comparaCodigo(c, u"P.COD_PROD"_s, t.texto);
            break;
        case BuscaProdutoPosto::Produto:
            comparaTexto(c, u"P.DESCRICAO"_s, t);
            break;
        case BuscaProdutoPosto::Posto:
            comparaTexto(c, u"T.DESCRICAO"_s, t);
            break;
        }
    }
    c.sql += u" ORDER BY P.DESCRICAO, P.COD_PROD, L.COD_POSTO"_s;
    return c;
}

ConsultaPcp ConsultaProdutosPlanoVendas(const FiltroProdutoPlanoVendas &f)
{
    // SELECIONA is a constant, not a stored column, so every row arrives marked 'N'.
    ConsultaPcp c{u"SELECT 'N' AS SELECIONA, P.COD_PROD, P.DESCRICAO, P.UNID FROM CE_PRODUTOS P"
                  " WHERE P.COD_EMP = ?"_s,
                  {f.empresa}};
    // For a production record, the product must be linked to the given post and be in the given
    // plan. Otherwise it only needs a row in PCP_ARVORE_PRODUTOS. EXISTS keeps each product to one
    // row however many matches it has.
    if (f.doApontamento) {
        c.sql += u" AND EXISTS (SELECT 1 FROM PCP_PROD_POSTO_TRAB L JOIN PCP_PLANO_PRODUCAO_ITENS"
                 " I ON I.COD_EMP = L.COD_EMP AND I.COD_DIV = L.COD_DIV AND I.COD_PROD ="
                 " L.COD_PROD WHERE L.COD_EMP = P.COD_EMP AND L.COD_PROD = P.COD_PROD AND"
                 " L.COD_POSTO = ? AND I.COD_PLANO_PROD = ?)"_s;
        c.params << f.codPosto << f.codPlanoProd;
    } else {
        c.sql += u" AND EXISTS (SELECT 1 FROM PCP_ARVORE_PRODUTOS A WHERE A.COD_EMP = P.COD_EMP AND"
                 " A.COD_PROD = P.COD_PROD)"_s;
    }
    if (!f.texto.todos) {
        if (!f.texto.texto.trimmed().isEmpty()) {
            if (f.porCodigo)
                comparaCodigo(c, u"P.COD_PROD"_s, f.texto.texto);
            else
                comparaTexto(c, u"P.DESCRICAO"_s, f.texto);
        }
        // Groups and classes apply even when the text is blank, and a product must satisfy both
        // lists when both are filled.
        lista(c, u"P.GRUPO"_s, f.grupos);
        lista(c, u"P.CLASSE"_s, f.classes);
    }
    c.sql += f.porCodigo ? u" ORDER BY P.COD_PROD"_s : u" ORDER BY P.DESCRICAO, P.COD_PROD"_s;
    return c;
}

ConsultaPcp ConsultaPlanosVendas(int empresa, const QDate &hoje, int filial,
                                 BuscaPlanoVendasPesq busca, const TextoPesquisa &t,
                                 const QDate &de, const QDate &ate)
{
    ConsultaPcp c{u"SELECT COD_PLANO, DESCRICAO, DT_INI, DT_FIM, COD_DIV FROM PCP_PLANO_VENDAS"
                  " WHERE COD_EMP = ? AND DT_FIM >= ?"_s,
                  {empresa, dia(hoje)}};
    if (!t.todos) {
        // A filial of 0 or less means every branch.
        if (filial > 0) {
            c.sql += u" AND COD_DIV = ?"_s;
            c.params << filial;
        }
        // Adds to the limit on hoje instead of replacing it. With hoje at 15 March and a period of
        // 1 to 31 March, a plan of 5 to 20 March is found, but one of 5 to 10 March is not.
        if (busca == BuscaPlanoVendasPesq::Periodo) {
            c.sql += u" AND DT_INI >= ? AND DT_FIM < ?"_s;
            c.params << dia(de) << dia(ate.addDays(1));
        } else if (!t.texto.trimmed().isEmpty()) {
            if (busca == BuscaPlanoVendasPesq::Codigo)
                comparaCodigo(c, u"COD_PLANO"_s, t.texto);
            else
                comparaTexto(c, u"DESCRICAO"_s, t);
        }
    }
    c.sql += u" ORDER BY COD_PLANO"_s;
    return c;
}

ConsultaPcp ConsultaOrdensProducao(const FiltroOrdemProducao &f)
{
    using Por = FiltroOrdemProducao::Por;
    // The EXISTS bracket is left open on purpose so that the post condition can go inside it; it
    // is closed after that step. An order needs at least one made product linked to a post, even
    // when no post is given.
    ConsultaPcp c{u"SELECT O.COD_EMP, O.COD_DIV, O.COD_OP, O.DESC_OP, O.OP_FIM, O.USR_CAD,"
                  " O.DT_HR_CAD, O.USR_ALT, O.DT_HR_ALT FROM PCP_OP O WHERE O.COD_EMP = ? AND"
                  " EXISTS (SELECT 1 FROM PCP_OP_ELAB E JOIN PCP_PROD_POSTO_TRAB L ON L.COD_EMP ="
                  " E.COD_EMP AND L.COD_PROD = E.COD_PROD WHERE E.COD_EMP = O.COD_EMP AND"
                  " E.COD_OP = O.COD_OP"_s,
                  {f.empresa}};
    if (f.codPosto != 0) {
        c.sql += u" AND L.COD_POSTO = ?"_s;
        c.params << f.codPosto;
    }
    c.sql += u")"_s;
    // When qtdInsumosIgualOp is "S" it decides alone: orders with OP_FIM 1 and no production
    // record. When both switches are "N", only orders with OP_FIM 0 remain. With movestQtdPcp "S"
    // and qtdInsumosIgualOp "N", neither condition is added.
    if (f.movestQtdPcp == u"N"_s && f.qtdInsumosIgualOp == u"N"_s)
        c.sql += u" AND O.OP_FIM = 0"_s;
    else if (f.qtdInsumosIgualOp == u"S"_s)
        c.sql += u" AND O.OP_FIM = 1 AND NOT EXISTS (SELECT 1 FROM PCP_APONTAMENTO_PRODUCAO A"
                 " WHERE A.COD_EMP = O.COD_EMP AND A.COD_OP = O.COD_OP)"_s;
    if (!f.texto.todos) {
        if (f.por == Por::DataCadastro) {
            // Each end of the period stands on its own: a date that cannot be read leaves that
            // side open instead of stopping the search.
            if (const std::optional<QDate> de = lerDataBR(f.inicio)) {
                c.sql += u" AND O.DT_HR_CAD >= ?"_s;
                c.params << dia(*de);
            }
            if (const std::optional<QDate> ate = lerDataBR(f.fim)) {
                // The bound is the next midnight, so with an end of 31/03/2024 an order registered
                // that day at 17:45 is still found.
                c.sql += u" AND O.DT_HR_CAD < ?"_s;
                c.params << dia(ate->addDays(1));
            }
        } else if (!f.texto.texto.trimmed().isEmpty()) {
            if (f.por == Por::Codigo)
                comparaCodigo(c, u"O.COD_OP"_s, f.texto.texto);
            else
                comparaTexto(c, u"O.DESC_OP"_s, f.texto);
        }
    }
    // Highest code first, unlike the plan and record searches, which go upwards.
    c.sql += u" ORDER BY O.COD_OP DESC"_s;
    return c;
}

// The value of por chooses the column: 0 is the record's code, 1 the plan's description and any
// other number the post's description.
ConsultaPcp ConsultaApontamentosPesquisa(int empresa, int por, const TextoPesquisa &t)
{
    // The left joins keep a record whose plan or post row does not exist, with nulls in those
    // columns. A search by that description drops it, because a comparison with null is not true.
    ConsultaPcp c{u"SELECT A.COD_APONT, A.COD_PLANO_PROD, P.DESC_PLANO_PROD, A.COD_POSTO,"
                  " T.DESCRICAO, A.COD_EMP FROM PCP_APONTAMENTO_PRODUCAO A LEFT JOIN"
                  " PCP_PLANO_PRODUCAO P ON P.COD_EMP = A.COD_EMP AND P.COD_PLANO_PROD ="
                  " A.COD_PLANO_PROD LEFT JOIN PCP_POSTO_TRAB T ON T.COD_EMP = A.COD_EMP AND"
                  " T.COD_POSTO = A.COD_POSTO WHERE A.COD_EMP = ?"_s,
                  {empresa}};
    if (filtra(t)) {
        if (por == 0)
            comparaCodigo(c, u"A.COD_APONT"_s, t.texto);
        else
            comparaTexto(c, por == 1 ? u"P.DESC_PLANO_PROD"_s : u"T.DESCRICAO"_s, t);
    }
    c.sql += u" ORDER BY A.COD_APONT"_s;
    return c;
}

} // namespace tarvo::production
