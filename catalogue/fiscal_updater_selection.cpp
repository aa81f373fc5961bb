/*
 * Turns the filters and the wizard's data into one SELECT with bound values, opens it in a
 * dataset, and works out what the grids around that list show. contextoSelecao reduces the
 * wizard's data to what the query needs, MontaConsultaProdutos writes the SQL and its values, and
 * MontaFiltroProdutos opens the result, which linhasListaProdutos can then copy into rows. The
 * placeholders are positional, so text and values must grow together in the same order. The other
 * functions keep no changing state: they check step 3, map columns and codes to texts, choose
 * hidden columns, look up descriptions or mark rows.
 */
#include "catalogue/fiscal_updater_selection.h"

#include "catalogue/fiscal_updater_model.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dialect.h"
#include "framework/db/like_pattern.h"

#include <QHash>

namespace tarvo::catalogue {

namespace {

// The product's own tax data (summary model), the columns of the list in order.
const QString kSelecaoResumida = QStringLiteral(
    "SELECT P.COD_PROD, P.DESCRICAO, '' AS CFOP, '' AS UF, P.COD_FISCAL, P.ORIG_MERC, P.ICMS,"
    " P.BASEICMS, P.IVA_ST AS ST_PERC_MVA, 0 AS ST_ALIQ_ICMS_INTERNA,"
    " 0 AS ST_RED_BC_ICMS_INTERNA, 0 AS CARGA_MEDIA_ST, 0 AS IVA_ST, P.ALIQ_PIS, P.CST_PIS,"
    " P.ALIQ_COFINS, P.CST_COFINS, P.IPI, P.CST_IPI, '' AS UNID_TRIB, 0 AS FATOR_QTD_TRIB,"
    " '' AS MOD_BC_ICMS, '' AS MOD_BC_ICMS_ST, 0 AS VLR_PAUTA_IPI, P.COD_ENQUAD_IPI,"
    " '' AS ORIGEM_MERC, P.ALIQ_ICMS_INTERNA, P.PERC_FCP, 0 AS VLR_PAUTA_ICMS_INTERNA,"
    " 0 AS VLR_PAUTA_ICMS_ST, 0 AS ALIQ_ICMS_EFETIVO, 0 AS RED_BC_ICMS_EFETIVO,"
    " 0 AS ALIQ_ICMS_DESONERADO, 0 AS MOTIVO_DESONERACAO,"
    " COALESCE(NULLIF(TRIM(P.TIPO_INF_FISC), ''), '0') AS TIPO_INF_FISC, P.CEST"
    " FROM CE_PRODUTOS P"
    " WHERE P.COD_EMP = ?");

// The fiscal lines of detailed-model products; PIS, COFINS, IPI, internal rate, FCP and legal
// code fall back to the product's own when the line's is empty.
const QString kSelecaoDetalhada = QStringLiteral(
    "SELECT P.COD_PROD, P.DESCRICAO, T.CFOP, T.UF, T.COD_FISCAL, P.ORIG_MERC,"
    " T.ALIQ_ICMS AS ICMS, T.RED_BC_ICMS AS BASEICMS, T.ST_PERC_MVA, T.ST_ALIQ_ICMS_INTERNA,"
    " T.ST_RED_BC_ICMS_INTERNA, T.CARGA_MEDIA_ST, T.IVA_ST,"
    " COALESCE(T.ALIQ_PIS, P.ALIQ_PIS) AS ALIQ_PIS,"
    " COALESCE(NULLIF(TRIM(T.CST_PIS), ''), P.CST_PIS) AS CST_PIS,"
    " COALESCE(T.ALIQ_COFINS, P.ALIQ_COFINS) AS ALIQ_COFINS,"
    " COALESCE(NULLIF(TRIM(T.CST_COFINS), ''), P.CST_COFINS) AS CST_COFINS,"
    " COALESCE(T.ALIQ_IPI, P.IPI) AS IPI,"
    " COALESCE(NULLIF(TRIM(T.CST_IPI), ''), P.CST_IPI) AS CST_IPI,"
    " T.UNID_TRIB, T.FATOR_QTD_TRIB, T.MOD_BC_ICMS, T.MOD_BC_ICMS_ST, T.VLR_PAUTA_IPI,"
    " COALESCE(NULLIF(TRIM(T.COD_ENQUAD_IPI), ''), P.COD_ENQUAD_IPI) AS COD_ENQUAD_IPI,"
    " T.ORIGEM_MERC, COALESCE(T.ALIQ_ICMS_INTERNA, P.ALIQ_ICMS_INTERNA) AS ALIQ_ICMS_INTERNA,"
    " COALESCE(T.PERC_FCP, P.PERC_FCP) AS PERC_FCP, T.VLR_PAUTA_ICMS_INTERNA,"
    " T.VLR_PAUTA_ICMS_ST, T.ALIQ_ICMS_EFETIVO, T.RED_BC_ICMS_EFETIVO, T.ALIQ_ICMS_DESONERADO,"
    " T.MOTIVO_DESONERACAO, COALESCE(NULLIF(TRIM(P.TIPO_INF_FISC), ''), '0') AS TIPO_INF_FISC,"
    " P.CEST"
    " FROM CE_PRODUTOS P"
    " JOIN CE_PRODUTOS_TRIB T ON T.COD_EMP = P.COD_EMP AND T.COD_PROD = P.COD_PROD"
    " WHERE P.COD_EMP = ? AND TRIM(P.TIPO_INF_FISC) = '1'");

// Null, blank and '0' all count as the summary model, the same three cases the select lists turn
// into '0'. The detailed selection asks for '1', so a product that passes here can't also come
// from that selection.
const QString kSoModeloResumido =
    QStringLiteral(" AND COALESCE(TRIM(P.TIPO_INF_FISC), '') IN ('', '0')");

// One selection under construction: its conditions and their values, in order.
struct Condicoes {
    // SQL text that continues a WHERE clause already opened by one of the base selections, which
    // is why the conditions begin with AND.
    QString texto;
    // One value for each "?" in texto, in the order in which the marks appear there.
    QVariantList valores;

    // Text and values go in through one call so that they can't drift apart. A fragment without
    // placeholders leaves novos empty.
    void add(const QString &fragmento, const QVariantList &novos = {})
    {
        texto += fragmento;
        valores += novos;
    }
};

// A code typed or chosen as text; nothing when it is not a whole number.
std::optional<qlonglong> numero(const QString &texto)
{
    // The conversion fails on empty text, on "12a" and on a number beyond 64 bits. The flag is
    // needed because the failed conversion returns 0, which would otherwise look like a typed
    // zero.
    bool ok = false;
    const qlonglong valor = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(valor) : std::nullopt;
}

// A whole-number condition; a text that is not a number matches nothing.
void addNumero(Condicoes &c, const QString &coluna, const QString &texto)
{
    // For example, "150" on P.COD_PROD gives " AND P.COD_PROD = ?" with 150 bound as a number.
    // "15x" gives a condition that is false for every row, so a typing slip empties the list
    // instead of silently dropping the filter and widening it.
    if (const auto valor = numero(texto))
        c.add(QStringLiteral(" AND ") + coluna + QStringLiteral(" = ?"), {*valor});
    else
        c.add(QStringLiteral(" AND 1 = 0"));
}

// Tells the two operations whose list has one row per fiscal line (CE_PRODUTOS_TRIB) from those
// whose list has one row per product. It decides which base selections the query uses and where
// the CFOP rule is applied.
bool operacaoDeLinhas(OperacaoFiscal operacao)
{
    return operacao == OperacaoFiscal::Copiar || operacao == OperacaoFiscal::Atualizar;
}

} // namespace

// Copies only what the query depends on, so MontaConsultaProdutos needs no access to the wizard.
// Fields whose condition isn't met keep their defaults, and an empty produtoModelo means no limit
// to a model product.
ContextoSelecao contextoSelecao(const AtualizacaoFiscal &dados, int empresa, bool passo2Ativo)
{
    ContextoSelecao contexto;
    contexto.empresa = empresa;
    contexto.operacao = dados.operacao;
    // Only the first work row gives the CFOP and UF. Without the test, first() on an empty list
    // would be invalid; with no rows both texts stay empty.
    if (!dados.linhasTrabalho.isEmpty()) {
        contexto.cfopNovo = dados.linhasTrabalho.first().value(QStringLiteral("CFOP")).toString();
        contexto.ufNovo = dados.linhasTrabalho.first().value(QStringLiteral("UF")).toString();
    }
    // All three conditions are needed: a model code left over from step 2 must not narrow the list
    // once that step is no longer active or the model is switched off.
    if (passo2Ativo && dados.modelo.utilizaModelo && !dados.modelo.codigo.trimmed().isEmpty())
        contexto.produtoModelo = dados.modelo.codigo.trimmed();
    return contexto;
}

// Collects conditions in three separate buffers and joins them to the base selections only at the
// end, because the operation decides which buffers are used. Conditions may therefore be added to
// a buffer that this run leaves out; its values are left out with it, so the placeholders still
// match.
ConsultaSelecao MontaConsultaProdutos(const db::Dialect &dialect, const FiltroAtualizador &filtro,
                                      const ContextoSelecao &contexto)
{
    // Conditions on the product row alone, for the summary selection.
    Condicoes resumida;
    // Conditions for the detailed selection, which may also name the joined fiscal line T.
    Condicoes detalhada;
    // The CFOP rule as a subquery on the product. It is kept apart from resumida because only the
    // operations that list products append it.
    Condicoes regraCfop;
    // For conditions on columns of P, the alias both selections share. A condition on T must go to
    // detalhada alone, since the summary selection has no such alias.
    const auto ambas = [&](const QString &fragmento, const QVariantList &valores = {}) {
        resumida.add(fragmento, valores);
        detalhada.add(fragmento, valores);
    };

    // Stands outside the filter block, so it also holds when all products are chosen. With CFOP
    // 5102 and UF SP in the work row, a product that already has a 5102/SP line is left out, while
    // one with only 5102/RJ stays in.
    if (contexto.operacao == OperacaoFiscal::CriarNova)
        resumida.add(QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM CE_PRODUTOS_TRIB X"
                                    " WHERE X.COD_PROD = P.COD_PROD AND X.CFOP = ? AND X.UF = ?)"),
                     {contexto.cfopNovo.trimmed(), contexto.ufNovo.trimmed()});

    // Without a filter the typed fields are ignored, even if they still hold text. Only the
    // operation's own exclusion above and the model product below can then narrow the list.
    if (filtro.filtrar) {
        // Under a filter, products of the detailed model come in through their fiscal lines, so
        // the summary half must skip them or they would show up a second time with the product's
        // own rates.
        if (operacaoDeLinhas(contexto.operacao))
            resumida.add(kSoModeloResumido);

        // Exactly 8 characters is a whole NCM; anything shorter, the empty text included, is
        // a part of one, so a product without NCM never passes.
        const QString ncm = filtro.ncm.trimmed();
        // "84713012" is compared for equality, while "8471" goes through the LIKE pattern. Unlike
        // the other filters, this condition is added even when the field is blank.
        if (ncm.size() == 8)
            ambas(QStringLiteral(" AND P.NBM = ?"), {ncm});
        else
            ambas(QStringLiteral(" AND P.NBM") + db::likeOperator(), {db::likeContains(ncm)});

        // A blank class means no condition. The test comes first because addNumero would turn a
        // blank text into a condition that matches nothing.
        if (!filtro.classe.trimmed().isEmpty()) {
            addNumero(resumida, QStringLiteral("P.CLASSE"), filtro.classe);
            addNumero(detalhada, QStringLiteral("P.CLASSE"), filtro.classe);
        }

        const QString cfop = filtro.cfopRegra.trimmed();
        const QString uf = filtro.ufRegra.trimmed();
        // Only the value 1 asks for products without the rule; any other value is taken as
        // "exists".
        const bool naoExiste = filtro.opcaoRegraCfop == 1;
        // The rule is written in two forms. detalhada compares the listed line T itself, while
        // linha and valores feed a subquery over all lines of the product, used when the list
        // holds products instead of lines. The summary half of a line operation gets neither form.
        if (!cfop.isEmpty() || !uf.isEmpty()) {
            QString linha;
            QVariantList valores;
            if (!cfop.isEmpty() && !uf.isEmpty()) {
                // The negation of "CFOP and UF both match" is "either one differs". With 5102 and
                // SP, the negated rule drops only the 5102/SP line and keeps 5102/RJ and 6102/SP;
                // joining the two tests with AND would drop those as well.
                detalhada.add(naoExiste ? QStringLiteral(" AND (T.CFOP <> ? OR T.UF <> ?)")
                                        : QStringLiteral(" AND T.CFOP = ? AND T.UF = ?"),
                              {cfop, uf});
                linha = QStringLiteral(" AND R.CFOP = ? AND R.UF = ?");
                valores = {cfop, uf};
            } else if (!cfop.isEmpty()) {
                // With only a CFOP typed, the lines of that CFOP match whatever their UF is.
                detalhada.add(naoExiste ? QStringLiteral(" AND T.CFOP <> ?")
                                        : QStringLiteral(" AND T.CFOP = ?"),
                              {cfop});
                linha = QStringLiteral(" AND R.CFOP = ?");
                valores = {cfop};
            } else {
                // With only a UF typed, the lines of that UF match whatever their CFOP is.
                detalhada.add(naoExiste ? QStringLiteral(" AND T.UF <> ?")
                                        : QStringLiteral(" AND T.UF = ?"),
                              {uf});
                linha = QStringLiteral(" AND R.UF = ?");
                valores = {uf};
            }
            regraCfop.add(naoExiste ? QStringLiteral(" AND NOT EXISTS")
                                    : QStringLiteral(" AND EXISTS"));
            // The company is bound again because the subquery reads the lines under its own alias
            // R. For company 1, CFOP 5102 and UF SP, the values are 1, 5102, SP, in the order of
            // their marks.
            regraCfop.add(QStringLiteral(" (SELECT 1 FROM CE_PRODUTOS_TRIB R"
                                         " WHERE R.COD_EMP = ? AND R.COD_PROD = P.COD_PROD"),
                          {contexto.empresa});
            // Adds the CFOP and UF tests inside the subquery and then closes its parenthesis, so
            // this must stay the last addition to regraCfop.
            regraCfop.add(linha + QStringLiteral(")"), valores);
        }

        // Goes through addNumero, so a code that isn't a whole number empties the list.
        if (!filtro.codProd.trimmed().isEmpty()) {
            addNumero(resumida, QStringLiteral("P.COD_PROD"), filtro.codProd);
            addNumero(detalhada, QStringLiteral("P.COD_PROD"), filtro.codProd);
        }

        const QString descricao = filtro.descricao.trimmed();
        // A blank description adds no condition at all.
        if (!descricao.isEmpty()) {
            // Case and accents never matter, as in every search of the system.
            const QString coluna = dialect.foldExpression(QStringLiteral("P.DESCRICAO"));
            // The placeholder is wrapped in the same expression as the column, so both sides are
            // folded alike by the database. Folding just one side would make accented or
            // differently cased texts miss each other.
            const QString valor = dialect.foldExpression(QStringLiteral("?"));
            // By similarity, the typed text may be a part of the description; otherwise the whole
            // description must equal it after folding.
            if (filtro.porSemelhanca)
                ambas(QStringLiteral(" AND ") + coluna + db::likeOperator(valor),
                      {db::likeContains(descricao)});
            else
                ambas(QStringLiteral(" AND ") + coluna + QStringLiteral(" = ") + valor,
                      {descricao});
        }

        // The origin is compared as text, so it is bound as typed apart from the outer spaces and
        // doesn't go through addNumero.
        if (!filtro.origem.trimmed().isEmpty())
            ambas(QStringLiteral(" AND P.ORIG_MERC = ?"), {filtro.origem.trimmed()});

        if (!filtro.textoFiscal.trimmed().isEmpty()) {
            // The two halves test different columns: the summary selection shows the product's own
            // fiscal text, the detailed one that of the line. Each filter has to match the value
            // its rows display.
            addNumero(resumida, QStringLiteral("P.COD_FISCAL"), filtro.textoFiscal);
            addNumero(detalhada, QStringLiteral("T.COD_FISCAL"), filtro.textoFiscal);
        }

        // The rule group is enabled for every operation but the total copy.
        if (filtro.incluiResumido && contexto.operacao != OperacaoFiscal::CopiaTotal)
            resumida.add(kSoModeloResumido);
    }

    // Also outside the filter block, so the model product limits the list even when all products
    // are chosen. It adds to a typed product code and doesn't replace it: with model 150 and
    // filter 200, nothing matches.
    if (!contexto.produtoModelo.trimmed().isEmpty()) {
        addNumero(resumida, QStringLiteral("P.COD_PROD"), contexto.produtoModelo);
        addNumero(detalhada, QStringLiteral("P.COD_PROD"), contexto.produtoModelo);
    }

    ConsultaSelecao consulta;
    // The company comes before the conditions' values because its mark is in the base selection,
    // ahead of the appended text. Both lambdas append to consulta, so the order in which they are
    // called is the order of the values.
    const auto addResumida = [&] {
        consulta.sql += kSelecaoResumida + resumida.texto;
        consulta.valores << contexto.empresa;
        consulta.valores += resumida.valores;
    };
    const auto addDetalhada = [&] {
        consulta.sql += kSelecaoDetalhada + detalhada.texto;
        consulta.valores << contexto.empresa;
        consulta.valores += detalhada.valores;
    };
    // The line operations list fiscal lines and, if asked for, summary products in front of them.
    // The union relies on both base selections having the same columns in the same order, so a
    // column added to one must be added to the other at the same place. UNION ALL keeps equal
    // rows.
    if (operacaoDeLinhas(contexto.operacao)) {
        if (filtro.incluiResumido) {
            addResumida();
            consulta.sql += QStringLiteral(" UNION ALL ");
        }
        addDetalhada();
    } else {
        // The other operations list each product once, from the summary selection. The CFOP rule
        // follows resumida in the text and therefore also in the values.
        addResumida();
        consulta.sql += regraCfop.texto;
        consulta.valores += regraCfop.valores;
    }
    // Sorts by product code, CFOP and UF. The numbers are positions in the select list, which work
    // for a single selection and for a union alike; putting a new column before the fourth would
    // change the sort.
    consulta.sql += QStringLiteral(" ORDER BY 1, 3, 4");
    return consulta;
}

// Leaves the dataset open on the new list. The captions and visibility belong to the operation in
// contexto, so the list has to be built again when the operation or the filters change.
void MontaFiltroProdutos(db::Dataset &adodtsFiltros, const FiltroAtualizador &filtro,
                         const ContextoSelecao &contexto)
{
    // The previous list is closed before the SQL and its parameters are replaced.
    adodtsFiltros.Close();
    const ConsultaSelecao consulta =
        MontaConsultaProdutos(adodtsFiltros.database()->dialect(), filtro, contexto);
    // Text and values must come from the same consulta, since the parameters are matched by
    // position only.
    adodtsFiltros.setSql(consulta.sql);
    adodtsFiltros.setParams(consulta.valores);
    adodtsFiltros.SetReadOnly(true);
    adodtsFiltros.Open();
    const QStringList ocultas = colunasOcultasListaProdutos(contexto.operacao);
    // Runs after Open so that it walks the fields of the new result.
    for (int i = 0; i < adodtsFiltros.FieldCount(); ++i) {
        db::Field &campo = adodtsFiltros.Fields(i);
        campo.SetDisplayLabel(legendaColunaListaProdutos(campo.FieldName()));
        // Column names are compared without regard to case because databases differ in the case
        // they return for unquoted names. Hidden columns are still in the result and can be read
        // by name.
        campo.SetVisible(!ocultas.contains(campo.FieldName(), Qt::CaseInsensitive));
    }
}

// Walks the whole dataset with its own cursor and then puts the cursor back, so the user's
// position in the list is kept. Each row is a copy and stays usable after the dataset closes.
QList<LinhaAtualizador> linhasListaProdutos(db::Dataset &adodtsFiltros)
{
    QList<LinhaAtualizador> linhas;
    // A closed dataset gives an empty list, the same answer as an open one without rows.
    if (!adodtsFiltros.Active())
        return linhas;
    // Remembered before First() moves the cursor.
    const int atual = adodtsFiltros.RecNo();
    for (adodtsFiltros.First(); !adodtsFiltros.Eof(); adodtsFiltros.Next()) {
        LinhaAtualizador linha;
        for (const QString &coluna : colunasListaProdutos()) {
            QVariant valor = adodtsFiltros.FieldByName(coluna).Value();
            // Texts lose their outer spaces, such as the padding of fixed-width columns, so later
            // comparisons see the bare code. Numbers and other types keep their type.
            if (valor.typeId() == QMetaType::QString)
                valor = valor.toString().trimmed();
            linha.insert(coluna, valor);
        }
        linhas.append(linha);
    }
    // A record number of zero or less isn't a row to return to, so the cursor is then left where
    // the loop ended.
    if (atual > 0)
        adodtsFiltros.SetRecNo(atual);
    return linhas;
}

// The lookup ignores the case of the name. A column without an entry is shown under its own name,
// exactly as it was passed.
QString legendaColunaListaProdutos(const QString &coluna)
{
    // Built once, on the first call. ORIG_MERC (the product's) and ORIGEM_MERC (the line's) share
    // one caption, so code must tell them apart by column name.
    static const QHash<QString, QString> legendas = {
        {QStringLiteral("COD_PROD"), QStringLiteral("Código")},
        {QStringLiteral("DESCRICAO"), QStringLiteral("Produto")},
        {QStringLiteral("CFOP"), QStringLiteral("CFOP")},
        {QStringLiteral("UF"), QStringLiteral("UF")},
        {QStringLiteral("COD_FISCAL"), QStringLiteral("Texto Fiscal")},
        {QStringLiteral("ORIG_MERC"), QStringLiteral("Origem Merc.")},
        {QStringLiteral("ICMS"), QStringLiteral("% ICMS")},
        {QStringLiteral("BASEICMS"), QStringLiteral("% Base ICMS")},
        {QStringLiteral("ST_PERC_MVA"), QStringLiteral("% MVA")},
        {QStringLiteral("ST_ALIQ_ICMS_INTERNA"), QStringLiteral("% ICMS ST")},
        {QStringLiteral("ST_RED_BC_ICMS_INTERNA"), QStringLiteral("% BC ICMS ST")},
        {QStringLiteral("CARGA_MEDIA_ST"), QStringLiteral("Carga Média - ICMS ST")},
        {QStringLiteral("IVA_ST"), QStringLiteral("% IVA")},
        {QStringLiteral("ALIQ_PIS"), QStringLiteral("% Aliq PIS")},
        {QStringLiteral("CST_PIS"), QStringLiteral("CST PIS")},
        {QStringLiteral("ALIQ_COFINS"), QStringLiteral("% Aliq COFINS")},
        {QStringLiteral("CST_COFINS"), QStringLiteral("CST COFINS")},
        {QStringLiteral("IPI"), QStringLiteral("% IPI")},
        {QStringLiteral("CST_IPI"), QStringLiteral("CST IPI")},
        {QStringLiteral("UNID_TRIB"), QStringLiteral("Unid.Trib")},
        {QStringLiteral("FATOR_QTD_TRIB"), QStringLiteral("Fator Qtd.Trib")},
        {QStringLiteral("MOD_BC_ICMS"), QStringLiteral("Mod.BC.ICMS")},
        {QStringLiteral("MOD_BC_ICMS_ST"), QStringLiteral("Mod.BC.ICMS ST")},
        {QStringLiteral("VLR_PAUTA_IPI"), QStringLiteral("Vlr.Pauta IPI")},
        {QStringLiteral("COD_ENQUAD_IPI"), QStringLiteral("Cod Enq Legal IPI")},
        {QStringLiteral("ORIGEM_MERC"), QStringLiteral("Origem Merc.")},
        {QStringLiteral("ALIQ_ICMS_INTERNA"), QStringLiteral("Alíq ICMS Interna")},
        {QStringLiteral("PERC_FCP"), QStringLiteral("% Fundo de Combate à Pobreza")},
        {QStringLiteral("VLR_PAUTA_ICMS_INTERNA"), QStringLiteral("Vlr. Pauta ICMS")},
        {QStringLiteral("VLR_PAUTA_ICMS_ST"), QStringLiteral("Vlr. Pauta ICMS ST")},
        {QStringLiteral("ALIQ_ICMS_EFETIVO"), QStringLiteral("Aliq. ICMS Efetivo")},
        {QStringLiteral("RED_BC_ICMS_EFETIVO"), QStringLiteral("% Red. BC ICMS Efetivo")},
        {QStringLiteral("ALIQ_ICMS_DESONERADO"), QStringLiteral("Aliq. ICMS Desonerado")},
        {QStringLiteral("MOTIVO_DESONERACAO"), QStringLiteral("Código Motivo Desoneração")},
        {QStringLiteral("TIPO_INF_FISC"), QStringLiteral("TIPO_INF_FISC")},
        {QStringLiteral("CEST"), QStringLiteral("CEST")},
    };
    return legendas.value(coluna.toUpper(), coluna);
}

QString textoQuantidadeProdutos(int quantidade)
{
    return QStringLiteral("Quantidade de Produtos: ") + QString::number(quantidade);
}

QString textoConfirmacaoQuantidade(int quantidade)
{
    return QStringLiteral("Serão atualizados ") + QString::number(quantidade) +
           QStringLiteral(" produtos conforme os filtros informados para a ação");
}

// Returns the first failure found, or nothing when the step may go on. Campo tells the caller
// which input the message is about.
std::optional<FalhaRegraAplicacao> ValidaRegraAplicacao(bool haEscolha,
                                                        const FiltroAtualizador &filtro)
{
    if (!haEscolha)
        return FalhaRegraAplicacao{
            QStringLiteral("Defina em quais produtos serão aplicados a ação no passo 3"),
            QStringLiteral("E"), FalhaRegraAplicacao::Campo::Escolha};
    // The reverse case passes: a UF without a CFOP is a valid rule, and MontaConsultaProdutos has
    // a branch for it.
    if (!filtro.cfopRegra.trimmed().isEmpty() && filtro.ufRegra.trimmed().isEmpty())
        return FalhaRegraAplicacao{QStringLiteral("Obrigatório informar a UF"), QStringLiteral("I"),
                                   FalhaRegraAplicacao::Campo::UfRegra};
    return std::nullopt;
}

// Needs the count of the list already built from this same filter, so it can only run after the
// query, unlike ValidaRegraAplicacao, which looks at the inputs alone.
std::optional<FalhaRegraAplicacao> ValidaListaProdutos(const FiltroAtualizador &filtro,
                                                       int quantidade, OperacaoFiscal operacao)
{
    // When all products are chosen, an empty list isn't reported here.
    if (!filtro.filtrar || quantidade > 0)
        return std::nullopt;
    return FalhaRegraAplicacao{QString::number(quantidade) + QStringLiteral(" registros para ") +
                                   legendaOperacaoFiscal(operacao),
                               QStringLiteral("E"), FalhaRegraAplicacao::Campo::Lista};
}

// The values fill the struct in the order its fields are declared, so reordering those fields
// would silently swap positions and heights.
GeometriaConfirmacao AjustaConfirmacao(OperacaoFiscal operacao)
{
    // The total copy takes height from the product grid (155 instead of 235) and gives it to the
    // line grid (155 instead of 56), which then runs from 230 to 385. The label at 212 falls
    // between the two.
    if (operacao == OperacaoFiscal::CopiaTotal)
        return GeometriaConfirmacao{155, 212, 230, 155, true};
    return GeometriaConfirmacao{235, 295, 310, 56, false};
}

// MontaFiltroProdutos uses this to set field visibility. The names must match the column aliases
// of the selections, as a name that matches none hides nothing.
QStringList colunasOcultasListaProdutos(OperacaoFiscal operacao)
{
    QStringList ocultas = {QStringLiteral("TIPO_INF_FISC"), QStringLiteral("CEST")};
    // The total copy adds these names to the two that are always hidden. A column not named here
    // stays visible, so a new column of the query needs an entry if the total copy shouldn't show
    // it.
    if (operacao == OperacaoFiscal::CopiaTotal)
        ocultas << QStringLiteral("CFOP") << QStringLiteral("UF") << QStringLiteral("COD_FISCAL")
                << QStringLiteral("ORIG_MERC") << QStringLiteral("ICMS")
                << QStringLiteral("BASEICMS") << QStringLiteral("ST_PERC_MVA")
                << QStringLiteral("ST_ALIQ_ICMS_INTERNA")
                << QStringLiteral("ST_RED_BC_ICMS_INTERNA") << QStringLiteral("IVA_ST")
                << QStringLiteral("ALIQ_PIS") << QStringLiteral("CST_PIS")
                << QStringLiteral("ALIQ_COFINS") << QStringLiteral("CST_COFINS")
                << QStringLiteral("IPI") << QStringLiteral("CST_IPI")
                << QStringLiteral("FATOR_QTD_TRIB") << QStringLiteral("MOD_BC_ICMS")
                << QStringLiteral("MOD_BC_ICMS_ST") << QStringLiteral("ORIGEM_MERC")
                << QStringLiteral("UNID_TRIB") << QStringLiteral("VLR_PAUTA_IPI");
    return ocultas;
}

// The order here is the order of the grid, and it differs from that of the product list: UF and
// the selection mark come first. The reference stays valid because the list is static.
const QStringList &colunasGradeConfirmacao()
{
    static const QStringList colunas = {QStringLiteral("UF"),
                                        QStringLiteral("SELECIONA"),
                                        QStringLiteral("CFOP"),
                                        QStringLiteral("COD_FISCAL"),
                                        QStringLiteral("ICMS"),
                                        QStringLiteral("BASEICMS"),
                                        QStringLiteral("ST_PERC_MVA"),
                                        QStringLiteral("ST_ALIQ_ICMS_INTERNA"),
                                        QStringLiteral("ST_RED_BC_ICMS_INTERNA"),
                                        QStringLiteral("CARGA_MEDIA_ST"),
                                        QStringLiteral("IVA_ST"),
                                        QStringLiteral("ALIQ_PIS"),
                                        QStringLiteral("CST_PIS"),
                                        QStringLiteral("ALIQ_COFINS"),
                                        QStringLiteral("CST_COFINS"),
                                        QStringLiteral("IPI"),
                                        QStringLiteral("CST_IPI"),
                                        QStringLiteral("VLR_PAUTA_IPI"),
                                        QStringLiteral("UNID_TRIB"),
                                        QStringLiteral("FATOR_QTD_TRIB"),
                                        QStringLiteral("COD_ENQUAD_IPI"),
                                        QStringLiteral("MOD_BC_ICMS"),
                                        QStringLiteral("MOD_BC_ICMS_ST"),
                                        QStringLiteral("ORIGEM_MERC"),
                                        QStringLiteral("CEST"),
                                        QStringLiteral("ALIQ_ICMS_INTERNA"),
                                        QStringLiteral("PERC_FCP"),
                                        QStringLiteral("VLR_PAUTA_ICMS_INTERNA"),
                                        QStringLiteral("VLR_PAUTA_ICMS_ST"),
                                        QStringLiteral("ALIQ_ICMS_EFETIVO"),
                                        QStringLiteral("RED_BC_ICMS_EFETIVO"),
                                        QStringLiteral("ALIQ_ICMS_DESONERADO"),
                                        QStringLiteral("MOTIVO_DESONERACAO")};
    return colunas;
}

// Separate from legendaColunaListaProdutos because some captions differ: BASEICMS is "% BC ICMS"
// here and "% Base ICMS" in the product list. Unknown columns again fall back to their own name.
QString legendaColunaConfirmacao(const QString &coluna)
{
    // SELECIONA has an entry with an empty caption on purpose: without it, the fallback would
    // print the column name above the marks.
    static const QHash<QString, QString> legendas = {
        {QStringLiteral("UF"), QStringLiteral("UF")},
        {QStringLiteral("SELECIONA"), QString()},
        {QStringLiteral("CFOP"), QStringLiteral("CFOP")},
        {QStringLiteral("COD_FISCAL"), QStringLiteral("Texto Fiscal")},
        {QStringLiteral("ICMS"), QStringLiteral("% ICMS")},
        {QStringLiteral("BASEICMS"), QStringLiteral("% BC ICMS")},
        {QStringLiteral("ST_PERC_MVA"), QStringLiteral("% MVA")},
        {QStringLiteral("ST_ALIQ_ICMS_INTERNA"), QStringLiteral("% ICMS ST")},
        {QStringLiteral("ST_RED_BC_ICMS_INTERNA"), QStringLiteral("% BC ICMS ST")},
        {QStringLiteral("CARGA_MEDIA_ST"), QStringLiteral("Carga Média - ICMS ST")},
        {QStringLiteral("IVA_ST"), QStringLiteral("% IVA")},
        {QStringLiteral("ALIQ_PIS"), QStringLiteral("% Aliq. PIS")},
        {QStringLiteral("CST_PIS"), QStringLiteral("CST PIS")},
        {QStringLiteral("ALIQ_COFINS"), QStringLiteral("% Aliq. COFINS")},
        {QStringLiteral("CST_COFINS"), QStringLiteral("CST COFINS")},
        {QStringLiteral("IPI"), QStringLiteral("% IPI")},
        {QStringLiteral("CST_IPI"), QStringLiteral("CST IPI")},
        {QStringLiteral("VLR_PAUTA_IPI"), QStringLiteral("Vlr.Pauta IPI")},
        {QStringLiteral("UNID_TRIB"), QStringLiteral("Unid.Trib")},
        {QStringLiteral("FATOR_QTD_TRIB"), QStringLiteral("Fator Qtd.Trib")},
        {QStringLiteral("COD_ENQUAD_IPI"), QStringLiteral("Cod Enq Legal IPI")},
        {QStringLiteral("MOD_BC_ICMS"), QStringLiteral("Mod.BC.ICMS")},
        {QStringLiteral("MOD_BC_ICMS_ST"), QStringLiteral("Mod.BC.ICMS ST")},
        {QStringLiteral("ORIGEM_MERC"), QStringLiteral("Origem Merc.")},
        {QStringLiteral("CEST"), QStringLiteral("CEST")},
        {QStringLiteral("ALIQ_ICMS_INTERNA"), QStringLiteral("Alíq ICMS Interna")},
        {QStringLiteral("PERC_FCP"), QStringLiteral("% Fundo de Combate à Pobreza")},
        {QStringLiteral("VLR_PAUTA_ICMS_INTERNA"), QStringLiteral("Vlr. Pauta ICMS")},
        {QStringLiteral("VLR_PAUTA_ICMS_ST"), QStringLiteral("Vlr. Pauta ICMS ST")},
        {QStringLiteral("ALIQ_ICMS_EFETIVO"), QStringLiteral("Aliq. ICMS Efetivo")},
        {QStringLiteral("RED_BC_ICMS_EFETIVO"), QStringLiteral("% Red BC ICMS Efetivo")},
        {QStringLiteral("ALIQ_ICMS_DESONERADO"), QStringLiteral("Aliq ICMS Desonerado")},
        {QStringLiteral("MOTIVO_DESONERACAO"), QStringLiteral("Código Motivo Desoneração")},
    };
    return legendas.value(coluna.toUpper(), coluna);
}

// Depends on the fields the user filled as well as on the operation, so the result is out of date
// once camposPreenchidos changes.
QStringList colunasOcultasGradeConfirmacao(const AtualizacaoFiscal &dados)
{
    QStringList ocultas;
    // The selection mark has a use only in the total copy, where marcaTodasLinhas sets it on the
    // work rows.
    if (dados.operacao != OperacaoFiscal::CopiaTotal)
        ocultas << QStringLiteral("SELECIONA");
    // The total copy shows CEST only if it was filled. The update handles CEST through the list
    // below, and the other two operations leave it visible.
    if (dados.operacao == OperacaoFiscal::CopiaTotal &&
        !dados.camposPreenchidos.contains(QStringLiteral("CEST")))
        ocultas << QStringLiteral("CEST");
    if (dados.operacao == OperacaoFiscal::Atualizar) {
        ocultas << QStringLiteral("CFOP") << QStringLiteral("UF");
        // Operation 2 writes only the fields the user filled; the others are not shown.
        static const QStringList sePreenchidos = {QStringLiteral("COD_FISCAL"),
                                                  QStringLiteral("ICMS"),
                                                  QStringLiteral("BASEICMS"),
                                                  QStringLiteral("ST_PERC_MVA"),
                                                  QStringLiteral("ST_ALIQ_ICMS_INTERNA"),
                                                  QStringLiteral("IVA_ST"),
                                                  QStringLiteral("ST_RED_BC_ICMS_INTERNA"),
                                                  QStringLiteral("ALIQ_PIS"),
                                                  QStringLiteral("CST_PIS"),
                                                  QStringLiteral("ALIQ_COFINS"),
                                                  QStringLiteral("CST_COFINS"),
                                                  QStringLiteral("IPI"),
                                                  QStringLiteral("CST_IPI"),
                                                  QStringLiteral("UNID_TRIB"),
                                                  QStringLiteral("FATOR_QTD_TRIB"),
                                                  QStringLiteral("MOD_BC_ICMS"),
                                                  QStringLiteral("MOD_BC_ICMS_ST"),
                                                  QStringLiteral("VLR_PAUTA_IPI"),
                                                  QStringLiteral("ORIGEM_MERC"),
                                                  QStringLiteral("ALIQ_ICMS_INTERNA"),
                                                  QStringLiteral("PERC_FCP"),
                                                  QStringLiteral("COD_ENQUAD_IPI"),
                                                  QStringLiteral("CEST"),
                                                  QStringLiteral("VLR_PAUTA_ICMS_INTERNA"),
                                                  QStringLiteral("VLR_PAUTA_ICMS_ST")};
        // The names are compared exactly, so camposPreenchidos must use these upper-case names.
        // With only ICMS filled, ICMS stays visible while BASEICMS, CEST and the rest of this list
        // are hidden.
        for (const QString &coluna : sePreenchidos)
            if (!dados.camposPreenchidos.contains(coluna))
                ocultas << coluna;
    }
    return ocultas;
}

// Picks the option list that belongs to the column and searches it for the code. The column name
// may come in any case.
QString textoCodigoConfirmacao(const QString &coluna, const QString &codigo)
{
    const QString nome = coluna.toUpper();
    // A local list, so the extra entries appended below don't reach the lists other callers get.
    QList<OpcaoCodigo> lista;
    if (nome == QLatin1String("MOD_BC_ICMS")) {
        lista = modalidadesBcIcms();
    } else if (nome == QLatin1String("MOD_BC_ICMS_ST")) {
        lista = modalidadesBcIcmsSt();
    } else if (nome == QLatin1String("ORIGEM_MERC")) {
        lista = origensMercadoria();
    } else if (nome == QLatin1String("CST_IPI")) {
        lista = cstsIpi();
        // Appended at the end, and the search stops at the first match, so an entry of the
        // standard list with the same code would win over this one.
        lista.append({QStringLiteral("XX"), QStringLiteral("XX-Não Definido")});
    } else if (nome == QLatin1String("CST_PIS") || nome == QLatin1String("CST_COFINS")) {
        lista = cstsPisCofins();
        lista.append({QStringLiteral("00"), QStringLiteral("00-Não definido")});
    } else {
        // A column without an option list returns the value as it came, outer spaces included.
        return codigo;
    }
    // Only the value searched for is trimmed; the codes in the lists are compared as they are, and
    // with regard to case.
    const QString procurado = codigo.trimmed();
    for (const OpcaoCodigo &opcao : lista)
        if (opcao.codigo == procurado)
            return opcao.texto;
    // An unknown code shows as blank instead of as the raw code, so a blank cell doesn't prove
    // that the row has no value.
    return QString();
}

// Runs one query per call, so filling many rows costs one query for each of them.
QString descricaoTextoFiscal(db::Database &db, int empresa, const QVariant &codigo)
{
    bool ok = false;
    const int valor = codigo.toInt(&ok);
    // A value that can't be read as a whole number, such as an empty text, gives no description
    // and never reaches the database. Without the test, it would be looked up as code 0.
    if (!ok)
        return QString();
    return db
        .scalar(
            QStringLiteral("SELECT DESCRICAO FROM CE_FISCAL WHERE COD_EMP = ? AND COD_FISCAL = ?"),
            {empresa, valor})
        .toString()
        .trimmed();
}

QString descricaoUnidade(db::Database &db, int empresa, const QString &unidade)
{
    // A blank unit is answered without a query.
    if (unidade.trimmed().isEmpty())
        return QString();
    return db
        .scalar(
            QStringLiteral("SELECT DESCRICAO FROM CE_UNIDADES WHERE COD_EMP = ? AND COD_UNID = ?"),
            {empresa, unidade.trimmed()})
        .toString()
        .trimmed();
}

// Changes the rows in place and overwrites marks set one by one before. An empty list is left as
// it is.
void marcaTodasLinhas(QList<LinhaAtualizador> &linhas, bool selecionada)
{
    // The mark is stored as the text "S" or "N", not as a boolean, so code that reads SELECIONA
    // must compare it with these letters.
    const QString valor = selecionada ? QStringLiteral("S") : QStringLiteral("N");
    for (LinhaAtualizador &linha : linhas)
        linha.insert(QStringLiteral("SELECIONA"), valor);
}

} // namespace tarvo::catalogue
