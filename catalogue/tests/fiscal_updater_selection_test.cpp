/*
 * Runs the fiscal updater's product selection against a small two-company catalogue and compares
 * the listed rows, messages, grid layout and column texts with fixed expectations. Fixture builds
 * the schema and inserts the rows; its monta runs the selection on one shared dataset and flattens
 * the result to short row keys. The helpers contexto and filtrar supply the starting inputs, which
 * a test then adjusts before the call. The tests of messages, layout and code texts call plain
 * functions and need no database.
 */
#include "catalogue/fiscal_updater_selection.h"

#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: products 1 (summary, NCM 10063021, class 5, text 3) and 2 (summary, no NCM);
// 3 (detailed, class 5, lines 5102/SP with text 3, 5102/RJ, 6102/RJ) and 4 (detailed, origin 1,
// line 5405/SP). Company 2: product 10 (summary, the same NCM as 1), product 11 (detailed, line
// 5102/SP) and a stray line of code 3 under company 2 (5102/MG), which a selection joined by the
// product code alone would list.
struct Fixture {
    // Members are initialised in declaration order, and the order matters: db refers into t, and
    // lista is built on db. The constructor body can insert rows because the three schemas are
    // registered by then.
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema}};
    db::Database &db = t.db();
    // Shared by all calls on one Fixture: each monta fills it again, so rows must be read out
    // before the next call.
    db::Dataset lista{db};

    Fixture()
    {
        produto(1, 1, u"ARROZ TIPO 1"_s, u"0"_s, u"10063021"_s, 5, u"0"_s, 3);
        produto(1, 2, u"FEIJÃO CARIOCA"_s, QString(), QString(), 0, u"0"_s, 0);
        produto(1, 3, u"Açúcar Cristal"_s, u"1"_s, u"17019900"_s, 5, u"0"_s, 0);
        produto(1, 4, u"OLEO O'BRIEN"_s, u"1"_s, u"15079011"_s, 0, u"1"_s, 0);
        // Repeats the NCM, class and fiscal text of product 1, so a selection that forgot the
        // company would list 10 next to 1.
        produto(2, 10, u"ARROZ OUTRA EMPRESA"_s, u"0"_s, u"10063021"_s, 5, u"0"_s, 3);
        produto(2, 11, u"DETALHADO OUTRA"_s, u"1"_s, u"17019900"_s, 5, u"0"_s, 0);
        linha(1, 3, u"5102"_s, u"SP"_s, 3);
        linha(1, 3, u"5102"_s, u"RJ"_s, 0);
        linha(1, 3, u"6102"_s, u"RJ"_s, 0);
        linha(1, 4, u"5405"_s, u"SP"_s, 0);
        linha(2, 11, u"5102"_s, u"SP"_s, 3);
        linha(2, 3, u"5102"_s, u"MG"_s, 3);
    }

    // A null QString for tipo or ncm, and 0 for classe or texto, are stored as NULL. An empty but
    // non-null string would be stored as text, so pass QString() when the column should have no
    // value.
    void produto(int emp, int cod, const QString &descricao, const QString &tipo,
                 const QString &ncm, int classe, const QString &origem, int texto)
    {
        // Each product gets ICMS 18, ALIQ_PIS 1.65 and CST_PIS 01. The fall-back test depends on
        // these numbers, so change them together with it.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, TIPO_INF_FISC, NBM,"
                " CLASSE, ORIG_MERC, COD_FISCAL, ICMS, BASEICMS, ALIQ_PIS, CST_PIS) VALUES"
                " (?, ?, ?, ?, ?, ?, ?, ?, 18, 0, 1.65, '01')"_s,
                {emp, cod, descricao, tipo.isNull() ? QVariant() : tipo,
                 ncm.isNull() ? QVariant() : ncm, classe ? QVariant(classe) : QVariant(), origem,
                 texto ? QVariant(texto) : QVariant()});
    }
    void linha(int emp, int cod, const QString &cfop, const QString &uf, int texto)
    {
        // The rate of 12 differs from the product's 18, which shows whether a listed ICMS came
        // from the line or from the product. No PIS column is set here, so those values can only
        // come from the product.
        db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS,"
                " COD_FISCAL) VALUES (?, ?, ?, ?, 12, ?)"_s,
                {emp, cod, cfop, uf, texto ? QVariant(texto) : QVariant()});
    }

    // "code/CFOP/UF" of every row of the list.
    QStringList monta(const FiltroAtualizador &filtro, const ContextoSelecao &contexto)
    {
        // The row order is part of the result, because the string lists are compared element by
        // element: code, then CFOP, then UF. Product 3 gets its SP line before its RJ line, yet
        // "3/5102/RJ" is expected first. A row without a line has an empty CFOP and UF, hence
        // "1//".
        MontaFiltroProdutos(lista, filtro, contexto);
        QStringList rows;
        for (const LinhaAtualizador &l : linhasListaProdutos(lista))
            rows << l.value(u"COD_PROD"_s).toString() + u'/' + l.value(u"CFOP"_s).toString() +
                        u'/' + l.value(u"UF"_s).toString();
        return rows;
    }
};

ContextoSelecao contexto(OperacaoFiscal operacao, const QString &modelo = QString())
{
    ContextoSelecao c;
    c.empresa = 1;
    c.operacao = operacao;
    // The new line is 5102/SP, which product 3 already has, so CriarNova leaves 3 out. Product 4
    // has only 5405/SP and stays in.
    c.cfopNovo = u"5102"_s;
    c.ufNovo = u"SP"_s;
    c.produtoModelo = modelo;
    return c;
}

FiltroAtualizador filtrar()
{
    FiltroAtualizador f;
    f.filtrar = true;
    return f;
}

struct Caso {
    const char *nome;
    OperacaoFiscal operacao;
    // Receives a filter already in filtered mode and changes only what the case is about.
    std::function<void(FiltroAtualizador &)> ajusta;
    QStringList esperado;
    // The default lets a case leave out the model product; only the last one gives it.
    QString modelo = QString();
};

TEST(FiscalUpdaterSelection, EachFilterListsOnlyTheCompanysMatchingRows)
{
    using Op = OperacaoFiscal;
    const auto nada = [](FiltroAtualizador &) {};
    const QList<Caso> casos = {
        {"op 0, TODOS: both models, minus the product that has the new line",
         Op::CriarNova,
         [](FiltroAtualizador &f) { f.filtrar = false; },
         {u"1//"_s, u"2//"_s, u"4//"_s}},
        {"op 0, Filtrar with nothing typed: products with an NCM",
         Op::CriarNova,
         nada,
         {u"1//"_s, u"4//"_s}},
        {"op 1 without summary: only lines of detailed products",
         Op::Copiar,
         nada,
         {u"3/5102/RJ"_s, u"3/5102/SP"_s, u"3/6102/RJ"_s, u"4/5405/SP"_s}},
        {"op 2 with summary: summary products, one row each, and the lines",
         Op::Atualizar,
         [](FiltroAtualizador &f) { f.incluiResumido = true; },
         {u"1//"_s, u"3/5102/RJ"_s, u"3/5102/SP"_s, u"3/6102/RJ"_s, u"4/5405/SP"_s}},
        {"NCM of 8 digits is equality",
         Op::CriarNova,
         [](FiltroAtualizador &f) { f.ncm = u" 10063021 "_s; },
         {u"1//"_s}},
        {"NCM of 4 digits is contained anywhere",
         Op::Atualizar,
         [](FiltroAtualizador &f) { f.ncm = u"0199"_s; },
         {u"3/5102/RJ"_s, u"3/5102/SP"_s, u"3/6102/RJ"_s}},
        {"class",
         Op::CopiaTotal,
         [](FiltroAtualizador &f) { f.classe = u"5"_s; },
         {u"1//"_s, u"3//"_s}},
        {"CFOP rule option 0 with a CFOP: its lines",
         Op::Copiar,
         [](FiltroAtualizador &f) { f.cfopRegra = u"5102"_s; },
         {u"3/5102/RJ"_s, u"3/5102/SP"_s}},
        {"CFOP rule option 0 with a UF: its lines",
         Op::Copiar,
         [](FiltroAtualizador &f) { f.ufRegra = u"SP"_s; },
         {u"3/5102/SP"_s, u"4/5405/SP"_s}},
        {"CFOP rule option 1 with both: every line but those with both",
         Op::Atualizar,
         [](FiltroAtualizador &f) {
             // Option 1 removes a line only when CFOP and UF both match. 3/5102/SP goes, while
             // 3/5102/RJ shares only the CFOP and 4/5405/SP only the UF, so both stay.
             f.opcaoRegraCfop = 1;
             f.cfopRegra = u"5102"_s;
             f.ufRegra = u"SP"_s;
         },
         {u"3/5102/RJ"_s, u"3/6102/RJ"_s, u"4/5405/SP"_s}},
        {"CFOP rule option 0 for op 3: products with such a line in the company",
         Op::CopiaTotal,
         [](FiltroAtualizador &f) {
             // For an operation that lists products, the rule asks whether a matching line exists.
             // Product 3 has 5102/RJ and is listed once, without the line's CFOP and UF; product 1
             // has no lines and fails.
             f.cfopRegra = u"5102"_s;
             f.ufRegra = u"RJ"_s;
         },
         {u"3//"_s}},
        {"CFOP rule option 1 for op 0: products without a line with both",
         Op::CriarNova,
         [](FiltroAtualizador &f) {
             // Products 1 and 4 have no 6102/RJ line and stay. Product 3 has one, and also the new
             // 5102/SP line; product 2 has no NCM.
             f.opcaoRegraCfop = 1;
             f.cfopRegra = u"6102"_s;
             f.ufRegra = u"RJ"_s;
         },
         {u"1//"_s, u"4//"_s}},
        {"another company's line never counts for the rule",
         Op::CopiaTotal,
         [](FiltroAtualizador &f) {
             // The only MG line has code 3 but belongs to company 2. Matching by code alone would
             // give "3//".
             f.cfopRegra = u"5102"_s;
             f.ufRegra = u"MG"_s;
         },
         {}},
        {"product code",
         Op::CopiaTotal,
         [](FiltroAtualizador &f) { f.codProd = u" 4 "_s; },
         {u"4//"_s}},
        {"description contained, whatever the case and accents",
         Op::CopiaTotal,
         [](FiltroAtualizador &f) { f.descricao = u"acucar"_s; },
         {u"3//"_s}},
        {"description equal without 'Por Semelhança'",
         Op::CopiaTotal,
         [](FiltroAtualizador &f) {
             // Equality still ignores case: the stored description is in capitals.
             f.descricao = u"arroz tipo 1"_s;
             f.porSemelhanca = false;
         },
         {u"1//"_s}},
        {"a part of the description is not equal",
         Op::CopiaTotal,
         [](FiltroAtualizador &f) {
             // As a contained text ARROZ would find product 1; as a whole description it finds
             // none.
             f.descricao = u"ARROZ"_s;
             f.porSemelhanca = false;
         },
         {}},
        {"origin", Op::CopiaTotal, [](FiltroAtualizador &f) { f.origem = u"1"_s; }, {u"4//"_s}},
        {"fiscal text of the product",
         Op::CopiaTotal,
         [](FiltroAtualizador &f) { f.textoFiscal = u"3"_s; },
         {u"1//"_s}},
        {"fiscal text of the line",
         Op::Copiar,
         [](FiltroAtualizador &f) { f.textoFiscal = u"3"_s; },
         {u"3/5102/SP"_s}},
        {"a quote in the description is only text",
         Op::CopiaTotal,
         [](FiltroAtualizador &f) { f.descricao = u"O'BRIEN"_s; },
         {u"4//"_s}},
        {"an injection attempt matches nothing",
         Op::CopiaTotal,
         [](FiltroAtualizador &f) { f.descricao = u"x' OR '1'='1"_s; },
         {}},
        {"the model product while step 2 is active",
         Op::Atualizar,
         nada,
         {u"3/5102/RJ"_s, u"3/5102/SP"_s, u"3/6102/RJ"_s},
         u"3"_s},
    };
    // One fixture serves all cases, since building a list must not change the data; the count
    // after the loop confirms that the six products are still there.
    Fixture f;
    for (const Caso &caso : casos) {
        // A new filter for each case keeps the criteria of one from leaking into the next.
        FiltroAtualizador filtro = filtrar();
        caso.ajusta(filtro);
        // EXPECT lets the remaining cases run after a mismatch, and the name identifies the one
        // that failed.
        EXPECT_EQ(f.monta(filtro, contexto(caso.operacao, caso.modelo)), caso.esperado)
            << caso.nome;
    }
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS"_s).toInt(), 6);
}

TEST(FiscalUpdaterSelection, TypedTextsReachTheQueryOnlyAsValues)
{
    Fixture f;
    FiltroAtualizador filtro = filtrar();
    // The texts contain quotes and SQL words, so any of them pasted into the statement would show
    // up in its text or break it.
    filtro.descricao = u"x'; DELETE FROM CE_PRODUTOS; --"_s;
    filtro.ncm = u"1'--"_s;
    filtro.cfopRegra = u"5'1"_s;
    filtro.ufRegra = u"S'"_s;
    // Builds the query without running it, so the statement and its bound values can be examined
    // separately.
    const ConsultaSelecao consulta =
        MontaConsultaProdutos(f.db.dialect(), filtro, contexto(OperacaoFiscal::CriarNova));
    for (const QString &typed : {filtro.descricao, filtro.ncm, filtro.cfopRegra})
        EXPECT_FALSE(consulta.sql.contains(typed)) << qPrintable(typed);
    EXPECT_FALSE(consulta.sql.contains(u"DELETE"_s));
    // Matched literally: the underscore is escaped, not a wildcard.
    EXPECT_TRUE(consulta.valores.contains(u"%x'; DELETE FROM CE\\_PRODUTOS; --%"_s));
    // Now the same filter is run: it must execute without matching a product, and the table must
    // keep its six rows.
    EXPECT_TRUE(f.monta(filtro, contexto(OperacaoFiscal::CriarNova)).isEmpty());
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS"_s).toInt(), 6);
}

TEST(FiscalUpdaterSelection, EveryListCarriesTheCurrentCompany)
{
    Fixture f;
    for (const OperacaoFiscal op : {OperacaoFiscal::CriarNova, OperacaoFiscal::Copiar,
                                    OperacaoFiscal::Atualizar, OperacaoFiscal::CopiaTotal}) {
        for (const bool filtrado : {false, true}) {
            FiltroAtualizador filtro;
            filtro.filtrar = filtrado;
            filtro.incluiResumido = true;
            ContextoSelecao c = contexto(op);
            // No product has a 9999 line, so CriarNova does not drop product 3 here and the check
            // covers it as well.
            c.cfopNovo = u"9999"_s;
            for (const QString &row : f.monta(filtro, c)) {
                const int cod = row.section(u'/', 0, 0).toInt();
                // Company 1 uses codes 1 to 4 and company 2 uses 10 and 11, so a code from 10 up
                // reveals a foreign product. The stray line carries code 3 and would pass this
                // test, which is why it is checked by its full key below.
                EXPECT_LT(cod, 10) << row.toStdString();
                EXPECT_NE(row, u"3/5102/MG"_s);
            }
        }
    }
    // Company 2 sees its own products and lines only.
    ContextoSelecao c = contexto(OperacaoFiscal::Copiar);
    c.empresa = 2;
    FiltroAtualizador todos;
    todos.incluiResumido = true;
    // Detailed product 11 gives two rows, one of its own and one for its line, and the empty CFOP
    // sorts first. The stray line stays out although it has this company's number, because company
    // 2 has no product 3.
    EXPECT_EQ(f.monta(todos, c), (QStringList{u"10//"_s, u"11//"_s, u"11/5102/SP"_s}));
}

TEST(FiscalUpdaterSelection, ListRowsCarryTheTaxDataWithTheProductsFallBack)
{
    Fixture f;
    FiltroAtualizador filtro = filtrar();
    filtro.incluiResumido = true;
    filtro.codProd = u"3"_s;
    // Called directly instead of through monta, which would reduce the rows to their keys and lose
    // the tax columns.
    MontaFiltroProdutos(f.lista, filtro, contexto(OperacaoFiscal::Atualizar));
    const QList<LinhaAtualizador> linhas = linhasListaProdutos(f.lista);
    // ASSERT stops the test here if rows are missing, because the checks below index the first
    // one, 3/5102/RJ.
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0].keys().size(), colunasListaProdutos().size());
    // The line's own rate wins over the product's 18.
    EXPECT_DOUBLE_EQ(linhas[0].value(u"ICMS"_s).toDouble(), 12);
    // The line has no PIS: the product's is shown.
    EXPECT_DOUBLE_EQ(linhas[0].value(u"ALIQ_PIS"_s).toDouble(), 1.65);
    EXPECT_EQ(linhas[0].value(u"CST_PIS"_s).toString(), u"01"_s);
    EXPECT_EQ(linhas[0].value(u"TIPO_INF_FISC"_s).toString(), u"1"_s);
    // Labels and visibility are kept on the dataset's fields, not in the extracted rows, so they
    // are read from lista.
    EXPECT_EQ(f.lista.FieldByName(u"COD_PROD"_s).DisplayLabel(), u"Código"_s);
    EXPECT_FALSE(f.lista.FieldByName(u"CEST"_s).Visible());
}

TEST(FiscalUpdaterSelection, StepThreeChecks)
{
    FiltroAtualizador filtro = filtrar();
    // An empty result means the check passed, so each expected failure is asserted before it is
    // dereferenced.
    auto falha = ValidaRegraAplicacao(false, filtro);
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->texto, u"Defina em quais produtos serão aplicados a ação no passo 3"_s);
    EXPECT_EQ(falha->tipo, u"E"_s);

    filtro.cfopRegra = u"5102"_s;
    falha = ValidaRegraAplicacao(true, filtro);
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->texto, u"Obrigatório informar a UF"_s);
    EXPECT_EQ(falha->tipo, u"I"_s);
    EXPECT_EQ(falha->campo, FalhaRegraAplicacao::Campo::UfRegra);
    filtro.ufRegra = u"SP"_s;
    EXPECT_FALSE(ValidaRegraAplicacao(true, filtro));

    // The row count and the operation's own wording both go into the message. Zero rows fail only
    // while Filtrar is on.
    falha = ValidaListaProdutos(filtro, 0, OperacaoFiscal::Atualizar);
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->texto, u"0 registros para Atualizar tributação entre produtos"_s);
    EXPECT_EQ(falha->tipo, u"E"_s);
    EXPECT_FALSE(ValidaListaProdutos(filtro, 2, OperacaoFiscal::Atualizar));
    filtro.filtrar = false; // an empty list with "TODOS" still passes
    EXPECT_FALSE(ValidaListaProdutos(filtro, 0, OperacaoFiscal::Atualizar));

    EXPECT_EQ(textoQuantidadeProdutos(7), u"Quantidade de Produtos: 7"_s);
    EXPECT_EQ(textoConfirmacaoQuantidade(7),
              u"Serão atualizados 7 produtos conforme os filtros informados para a ação"_s);
}

TEST(FiscalUpdaterSelection, ConfirmationLayoutAndColumns)
{
    const GeometriaConfirmacao normal = AjustaConfirmacao(OperacaoFiscal::Copiar);
    EXPECT_EQ(normal.alturaProdutos, 235);
    EXPECT_EQ(normal.topoRotulo, 295);
    EXPECT_EQ(normal.topoLinhas, 310);
    EXPECT_EQ(normal.alturaLinhas, 56);
    EXPECT_FALSE(normal.exibeSubstitui);
    // The full copy gives more room to the lines grid, 155 instead of 56, taken from the products
    // grid, which shrinks from 235 to 155. The label and the lines grid move up to match.
    const GeometriaConfirmacao total = AjustaConfirmacao(OperacaoFiscal::CopiaTotal);
    EXPECT_EQ(total.alturaProdutos, 155);
    EXPECT_EQ(total.topoRotulo, 212);
    EXPECT_EQ(total.topoLinhas, 230);
    EXPECT_EQ(total.alturaLinhas, 155);
    EXPECT_TRUE(total.exibeSubstitui);

    EXPECT_TRUE(colunasOcultasListaProdutos(OperacaoFiscal::CopiaTotal).contains(u"ICMS"_s));
    EXPECT_FALSE(colunasOcultasListaProdutos(OperacaoFiscal::Copiar).contains(u"ICMS"_s));

    // Operation 2 with only the ICMS rate filled.
    AtualizacaoFiscal dados;
    dados.operacao = OperacaoFiscal::Atualizar;
    // One filled field keeps a group of columns visible: ICMS brings the effective rate, the base
    // reduction, the average ST load and the exemption columns with it. Columns of unfilled taxes
    // are hidden, as are CFOP, UF and SELECIONA.
    dados.camposPreenchidos = {u"ICMS"_s};
    const QStringList ocultas = colunasOcultasGradeConfirmacao(dados);
    for (const char *c : {"CFOP", "UF", "SELECIONA", "COD_FISCAL", "BASEICMS", "CST_PIS", "IPI",
                          "UNID_TRIB", "CEST", "VLR_PAUTA_ICMS_ST", "PERC_FCP"})
        EXPECT_TRUE(ocultas.contains(QLatin1String(c))) << c;
    for (const char *c : {"ICMS", "ALIQ_ICMS_EFETIVO", "RED_BC_ICMS_EFETIVO", "CARGA_MEDIA_ST",
                          "ALIQ_ICMS_DESONERADO", "MOTIVO_DESONERACAO"})
        EXPECT_FALSE(ocultas.contains(QLatin1String(c))) << c;

    dados.operacao = OperacaoFiscal::CopiaTotal;
    // With nothing filled, CopiaTotal still hides only CEST and CriarNova only SELECIONA, so
    // hiding by filled fields does not apply to these two.
    dados.camposPreenchidos.clear();
    EXPECT_EQ(colunasOcultasGradeConfirmacao(dados), QStringList{u"CEST"_s});
    dados.operacao = OperacaoFiscal::CriarNova;
    EXPECT_EQ(colunasOcultasGradeConfirmacao(dados), QStringList{u"SELECIONA"_s});
    EXPECT_EQ(colunasGradeConfirmacao().size(), 33);
}

TEST(FiscalUpdaterSelection, CodeColumnsShowTheirListTexts)
{
    // The exact spelling counts: an unknown IPI code gets "Não Definido", an unknown PIS code "Não
    // definido". Origin puts spaces around the dash, and the ICMS base mode shows its text without
    // the code.
    EXPECT_EQ(textoCodigoConfirmacao(u"CST_IPI"_s, u"XX"_s), u"XX-Não Definido"_s);
    EXPECT_EQ(textoCodigoConfirmacao(u"CST_PIS"_s, u"00"_s), u"00-Não definido"_s);
    EXPECT_EQ(textoCodigoConfirmacao(u"CST_COFINS"_s, u"01"_s), u"01-Tributado pela alíquota"_s);
    EXPECT_EQ(textoCodigoConfirmacao(u"ORIGEM_MERC"_s, u"0"_s), u"0 - Nacional"_s);
    EXPECT_EQ(textoCodigoConfirmacao(u"MOD_BC_ICMS"_s, u"3"_s), u"Valor da Operação"_s);
    // An unknown base mode gives an empty text, while a column without a list, such as CFOP,
    // returns the code unchanged.
    EXPECT_EQ(textoCodigoConfirmacao(u"MOD_BC_ICMS_ST"_s, u"9"_s), QString());
    EXPECT_EQ(textoCodigoConfirmacao(u"CFOP"_s, u"5102"_s), u"5102"_s);

    // The rows start without any values, so marking has to add SELECIONA itself; the second call
    // must overwrite the N with S.
    QList<LinhaAtualizador> linhas(3);
    marcaTodasLinhas(linhas, false);
    for (const auto &l : linhas)
        EXPECT_EQ(l.value(u"SELECIONA"_s).toString(), u"N"_s);
    marcaTodasLinhas(linhas, true);
    for (const auto &l : linhas)
        EXPECT_EQ(l.value(u"SELECIONA"_s).toString(), u"S"_s);
}

TEST(FiscalUpdaterSelection, DescriptionsOfTheCompany)
{
    Fixture f;
    // Text 3 exists only in company 1 and text 4 only in company 2, so asking company 1 for 4 must
    // give an empty description, as a null code does.
    f.db.exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO) VALUES (1, 3, 'ISENTO'),"
              " (2, 4, 'OUTRA')"_s);
    f.db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO) VALUES (1, 'KG',"
              " 'QUILOGRAMA')"_s);
    EXPECT_EQ(descricaoTextoFiscal(f.db, 1, 3), u"ISENTO"_s);
    EXPECT_EQ(descricaoTextoFiscal(f.db, 1, 4), QString());
    EXPECT_EQ(descricaoTextoFiscal(f.db, 1, QVariant()), QString());
    EXPECT_EQ(descricaoUnidade(f.db, 1, u"KG"_s), u"QUILOGRAMA"_s);
    // KG is registered for company 1 alone, so the unit lookup must respect the company too.
    EXPECT_EQ(descricaoUnidade(f.db, 2, u"KG"_s), QString());
}

} // namespace
