#include "invoicing/filtro_livro_fiscal.h"
#include "invoicing/relatorios_fiscais.h"
#include "invoicing/tests/support/consultas_livros.h"
#include "invoicing/tests/support/fiscal_fixture.h"
#include "invoicing/tests/support/livros_fiscais_fixture.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "stock/movements_since_closing.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::FiltroCanhotos;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::invoicing::testing::LivrosFixture;

namespace {

namespace livros = tarvo::invoicing::testing::livros;

livros::Filtro periodo(int branch, int tipoData)
{
    return {.filial = branch, .tipoData = tipoData};
}

QList<int> coluna(const db::RowSet &rows, const QString &column = u"NF"_s)
{
    QList<int> out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        out << rows.value(i, column).toInt();
    return out;
}

struct Relatorios : ::testing::Test {
    FiscalDatabase f;
    LivrosFixture l{f.db()};
    void SetUp() override { l.mesDeSaidas(); }
};

FiltroCanhotos canhotos()
{
    FiltroCanhotos c;
    c.empresa = 1;
    c.inicio = LivrosFixture::kInicio;
    c.fim = LivrosFixture::kFim;
    c.ordem = FiltroCanhotos::Ordem::Intervalo;
    return c;
}

} // namespace

// The invoice lists: issued ones without the cancelled, the cancelled by issue or by
// cancellation date ("Cancelamento" passes 2), the denied by their reversal, the voided.
TEST_F(Relatorios, TheInvoiceListsSelectTheirInvoices)
{
    EXPECT_EQ(coluna(livros::faturamento(f.db(), periodo(1, 0))), (QList<int>{101, 102}));
    EXPECT_EQ(coluna(livros::faturamento(f.db(), periodo(0, 1))), (QList<int>{101, 103, 201}));

    const QDate dia11(2024, 3, 11);
    const db::RowSet canceladas =
        livros::canceladas(f.db(), {.filial = 0,
                                    .inicio = dia11,
                                    .fim = dia11,
                                    .tipoData = invoicing::TipoDataCanceladas(true, 0)});
    ASSERT_EQ(coluna(canceladas), QList<int>{104});
    EXPECT_EQ(canceladas.value(0, u"USER_CANC"_s).toString(), u"ANA"_s);
    EXPECT_EQ(canceladas.value(0, u"DT_CANC"_s).toDate(), QDate(2024, 3, 11));
    EXPECT_EQ(canceladas.value(0, u"DT_EMISSAO"_s).toDate(), QDate(2024, 3, 10));
    // By issue date the same day lists nothing.
    EXPECT_TRUE(
        livros::canceladas(f.db(), {.filial = 0, .inicio = dia11, .fim = dia11, .tipoData = 0})
            .isEmpty());

    f.db().exec(u"UPDATE NF_LANC SET NFE_STATUS = '2' WHERE NF IN (101, 102)"_s);
    f.db().exec(u"UPDATE NF_LANC SET DENEGADA_ESTORNO = 'S' WHERE NF = 102"_s);
    for (const auto &[tipo, nfs] : {std::pair{0, QList<int>{101}}, std::pair{1, QList<int>{102}}}) {
        livros::Filtro p = periodo(1, 0);
        p.tipo = tipo;
        EXPECT_EQ(coluna(livros::denegadas(f.db(), p)), nfs) << tipo;
    }
    EXPECT_TRUE(livros::inutilizadas(f.db(), periodo(0, 0)).isEmpty());
}

// Products issued: per product in one branch; per product and branch for every branch.
TEST_F(Relatorios, ProductsIssuedCarryTheBranchOnlyForEveryBranch)
{
    const db::RowSet uma = livros::produtosEmitidos(f.db(), periodo(1, 0));
    ASSERT_EQ(uma.size(), 2);
    EXPECT_EQ(uma.value(0, u"DESCRICAO"_s).toString(), u"ARROZ TIPO 1 5KG"_s);
    EXPECT_DOUBLE_EQ(uma.value(0, u"QTD"_s).toDouble(), 3);
    EXPECT_DOUBLE_EQ(uma.value(0, u"TOTAL"_s).toDouble(), 150);
    EXPECT_EQ(uma.value(0, u"RAZAO_SOCIAL"_s).toString(), QString());
    const db::RowSet todas = livros::produtosEmitidos(f.db(), periodo(0, 0));
    ASSERT_EQ(todas.size(), 3);
    EXPECT_EQ(todas.value(0, u"RAZAO_SOCIAL"_s).toString(), u"DISTRIBUIDORA MG"_s);
    EXPECT_EQ(todas.value(1, u"RAZAO_SOCIAL"_s).toString(), u"DISTRIBUIDORA SP"_s);
}

// ICMS by rate: per invoice and rate, and the rates' totals.
TEST_F(Relatorios, IcmsByRateSumsPerInvoiceAndPerRate)
{
    const db::RowSet notas = livros::notasAliquotaIcms(f.db(), periodo(1, 0));
    EXPECT_EQ(coluna(notas), (QList<int>{101, 101, 102}));
    const db::RowSet totais = livros::totaisAliquotaIcms(f.db(), periodo(1, 0));
    ASSERT_EQ(totais.size(), 3);
    EXPECT_DOUBLE_EQ(totais.value(0, u"ICMS"_s).toDouble(), 0);
    EXPECT_DOUBLE_EQ(totais.value(0, u"ISENTO"_s).toDouble(), 40);
    EXPECT_DOUBLE_EQ(totais.value(2, u"ICMS"_s).toDouble(), 18);
    EXPECT_DOUBLE_EQ(totais.value(2, u"TOTAL"_s).toDouble(), 300);
    EXPECT_DOUBLE_EQ(totais.value(2, u"VR_ICMS"_s).toDouble(), 18 + 34.2);
}

// The analytic lists item by item, and PIS/COFINS with the period's net.
TEST_F(Relatorios, AnalyticListsAndPisCofinsFollowTheItems)
{
    const db::RowSet saidas = livros::analiticoSaidas(f.db(), periodo(1, 0));
    EXPECT_EQ(coluna(saidas), (QList<int>{101, 101, 101, 102}));
    EXPECT_EQ(saidas.value(0, u"DESCRICAO"_s).toString(), u"ARROZ TIPO 1 5KG"_s);
    EXPECT_EQ(saidas.value(0, u"UNID"_s).toString(), u"UN"_s);
    EXPECT_EQ(saidas.value(2, u"SIT_TRIB"_s).toString(), u"010"_s);
    l.mesDeEntradas();
    const db::RowSet entradas = livros::analiticoEntradas(f.db(), {});
    EXPECT_EQ(coluna(entradas, u"DOC"_s), (QList<int>{9001, 9001, 9002}));

    f.db().exec(u"UPDATE NF_LANC_ITEM SET CST_PIS = '01', VR_PIS = 1.65, BC_PIS = 100"
                " WHERE COD_LANC = 1 AND ITEM = 2"_s);
    f.db().exec(u"UPDATE CE_MOVIM_ITEM SET CST_PIS = '50', VR_PIS = 3.30, BC_PIS = 200"
                " WHERE LANC = 1 AND ITEM = 1"_s);
    livros::Filtro pis = periodo(1, 0);
    const db::RowSet todos = livros::pisCofins(f.db(), pis);
    ASSERT_FALSE(todos.isEmpty());
    EXPECT_DOUBLE_EQ(todos.value(0, u"VR_DEBCRED_PIS"_s).toDouble(), 1.65);
    pis.tipo = 2;
    const db::RowSet entradasPis = livros::pisCofins(f.db(), pis);
    for (qsizetype i = 0; i < entradasPis.size(); ++i)
        EXPECT_EQ(entradasPis.value(i, u"TIPO"_s).toString(), u"ENTRADAS"_s);
    pis.tipo = 3;
    EXPECT_TRUE(livros::pisCofins(f.db(), pis).isEmpty());
}

// The average cost of a month is the current company's: another company's closing of the
// same branch and month is not listed.
TEST_F(Relatorios, TheAverageCostListsTheCompanysOwnClosing)
{
    f.db().exec(u"INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, SALDO_QTD,"
                " CUSTO_MEDIO, SALDO_VALOR) VALUES (1, 1, 100, '03/2024', 10, 2.5, 25),"
                " (2, 1, 100, '03/2024', 99, 9, 891), (1, 1, 200, '02/2024', 1, 1, 1)"_s);
    const db::RowSet rows =
        invoicing::SP_ERP_CONSULTACUSTOMEDIOPRODUTOS(f.db(), 1, 1, u"03/2024"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows.value(0, u"SALDO_VALOR"_s).toDouble(), 25);
    EXPECT_EQ(rows.value(0, u"DESCRICAO"_s).toString(), u"ARROZ TIPO 1 5KG"_s);
}

// The stub list's checks, in the window's order.
TEST(Canhotos, TheFiltersAreRefusedWithTheirMessages)
{
    const QString livre = u"Informação incorreta para o campo de intervalo livre de notas. "_s;
    const struct {
        const char *ini, *fim, *lista;
        QString mensagem;
        const char *controle;
    } casos[] = {
        {"", "", "", QString(), ""},
        {"", "10", "", u"Informe o intervalo de Notas!"_s, "edtIntervalo1"},
        {"5", "", "", u"Informe o intervalo de Notas!"_s, "edtIntervalo2"},
        {"9", "5", "", u"A Nota Inicial é maior que a Nota Final!"_s, "edtIntervalo1"},
        {"", "", ",1,5", livre + u"Não pode iniciar por vírgula"_s, "edtIntLivNF"},
        {"", "", "1,5,", livre + u"Não pode terminar por vírgula"_s, "edtIntLivNF"},
        {"", "", "1,,5", livre + u"Não pode haver vírgulas seguidas"_s, "edtIntLivNF"},
        {"", "", "1,5,9", QString(), ""},
    };
    for (const auto &c : casos) {
        FiltroCanhotos filtro = canhotos();
        filtro.notaInicial = QString::fromLatin1(c.ini);
        filtro.notaFinal = QString::fromLatin1(c.fim);
        filtro.listaLivre = QString::fromLatin1(c.lista);
        const invoicing::RecusaCanhotos r = invoicing::VerificaFiltroCanhotos(filtro);
        EXPECT_EQ(r.mensagem, c.mensagem) << c.ini << "/" << c.fim << "/" << c.lista;
        EXPECT_EQ(r.controle, QString::fromLatin1(c.controle)) << c.lista;
    }
    FiltroCanhotos datas = canhotos();
    datas.fim = datas.inicio.addDays(-1);
    EXPECT_EQ(invoicing::VerificaFiltroCanhotos(datas).mensagem,
              u"A data inicial é maior que a data final"_s);
}

// The stub list's query: the free list selects exactly its invoices; the range, the branch and
// the city narrow it; the texts carry the branch, the customer and the value.
TEST_F(Relatorios, TheStubListSelectsTheInvoicesOfItsFilters)
{
    f.db().exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 10, 'SAO PAULO', 'SP'), (1, 20, 'UBERLANDIA', 'MG')"_s);
    f.db().exec(u"UPDATE TCLIENTES SET CIDADE = 10 WHERE COD_CLI = 2"_s);
    f.db().exec(u"UPDATE TCLIENTES SET CIDADE = 20 WHERE COD_CLI = 7"_s);
    f.db().exec(u"UPDATE NF_LANC SET VR_NF = 1234.5 WHERE NF = 102"_s);

    FiltroCanhotos todas = canhotos();
    EXPECT_EQ(coluna(invoicing::ConsultaCanhotos(f.db(), todas)), (QList<int>{101, 102, 104, 201}));
    FiltroCanhotos livre = canhotos();
    livre.listaLivre = u"101,104,201"_s;
    EXPECT_EQ(coluna(invoicing::ConsultaCanhotos(f.db(), livre)), (QList<int>{101, 104, 201}));
    FiltroCanhotos faixa = canhotos();
    faixa.notaInicial = u"102"_s;
    faixa.notaFinal = u"200"_s;
    faixa.filial = 1;
    faixa.serie = u"001"_s;
    const db::RowSet rows = invoicing::ConsultaCanhotos(f.db(), faixa);
    ASSERT_EQ(coluna(rows), (QList<int>{102, 104}));
    EXPECT_EQ(rows.value(0, u"MSG"_s).toString(),
              u"RECEBEMOS DE DISTRIBUIDORA SP OS PRODUTOS CONSTANTES DA NOTA FISCAL"_s);
    EXPECT_EQ(rows.value(0, u"CLIENTE"_s).toString(), u"CLIENTE 2 - CLIENTE 2 | VALOR: 1234,50"_s);
    FiltroCanhotos cidade = canhotos();
    cidade.cidade = 20;
    EXPECT_EQ(coluna(invoicing::ConsultaCanhotos(f.db(), cidade)), QList<int>{101});

    livre.listaLivre = u",101,104"_s;
    EXPECT_THROW(invoicing::ConsultaCanhotos(f.db(), livre), Error);
    EXPECT_EQ(invoicing::SerieCanhotos(f.db(), 1, 1), u"001"_s);
    EXPECT_EQ(invoicing::SerieCanhotos(f.db(), 1, 2), QString());
}

// A purchase returned to supplier 2 (payment term 99, whose code COD_CLI holds) beside
// customer 2's invoices: its stub names the supplier and lists it under the supplier's city, and
// the invoice list names it by the supplier.
TEST_F(Relatorios, TheStubAndTheInvoiceListNameAnInvoiceToASupplierByTheSupplier)
{
    f.db().exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 10, 'SAO PAULO', 'SP'), (1, 30, 'RIO DE JANEIRO', 'RJ')"_s);
    f.db().exec(u"UPDATE TCLIENTES SET CIDADE = 10 WHERE COD_CLI = 2"_s);
    f.db().exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, UF, CIDADE)"
                " VALUES (1, 2, 'FABRICA RIO LTDA', 'RJ', 30)"_s);
    l.nota(1, 6, 105, 2, {2024, 3, 20}, {2024, 3, 20}, 60);
    l.item(1, 6, 1, 100, "6202", "000", 1, 60, 12);
    f.db().exec(u"UPDATE NF_LANC SET CPG = 99 WHERE COD_EMP = 1 AND COD_LANC = 6"_s);

    FiltroCanhotos devolucao = canhotos();
    devolucao.listaLivre = u"102,105"_s;
    const db::RowSet rows = invoicing::ConsultaCanhotos(f.db(), devolucao);
    ASSERT_EQ(coluna(rows), (QList<int>{102, 105}));
    EXPECT_EQ(rows.value(0, u"RAZAO_SOCIAL"_s).toString(), u"CLIENTE 2"_s);
    EXPECT_EQ(rows.value(0, u"CIDADE"_s).toString(), u"SAO PAULO"_s);
    EXPECT_EQ(rows.value(1, u"RAZAO_SOCIAL"_s).toString(), u"FABRICA RIO LTDA"_s);
    EXPECT_EQ(rows.value(1, u"CIDADE"_s).toString(), u"RIO DE JANEIRO"_s);
    EXPECT_EQ(rows.value(1, u"CLIENTE"_s).toString(),
              u"CLIENTE 2 - FABRICA RIO LTDA | VALOR: 60,00"_s);
    FiltroCanhotos rio = canhotos();
    rio.cidade = 30;
    EXPECT_EQ(coluna(invoicing::ConsultaCanhotos(f.db(), rio)), QList<int>{105});

    // The invoice list names it by the supplier's trade name, customer 2's by the customer's.
    f.db().exec(u"UPDATE TFORNECEDOR SET FANTASIA = 'FABRICA' WHERE COD_FORN = 2"_s);
    const db::RowSet lista = livros::faturamento(f.db(), periodo(1, 0));
    const QList<int> nfs = coluna(lista);
    ASSERT_TRUE(nfs.contains(105));
    ASSERT_TRUE(nfs.contains(102));
    EXPECT_EQ(lista.value(nfs.indexOf(105), u"FANTASIA"_s).toString(), u"FABRICA"_s);
    EXPECT_NE(lista.value(nfs.indexOf(102), u"FANTASIA"_s).toString(), u"FABRICA"_s);
    EXPECT_FALSE(lista.value(nfs.indexOf(102), u"FANTASIA"_s).toString().isEmpty());
}

// The fiscal movement routines read the fiscal quantity of the movements.
TEST_F(Relatorios, TheFiscalMovementReadsTheFiscalQuantity)
{
    f.db().exec(
        u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
        " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, UNID, QTD_MOVTO,"
        " QTD_FISICO, QTD_FISCAL, HISTORICO, USUARIO) VALUES"
        " (1, 100, 1, 1, ?, ?, 'E', 'F', 'UN', 5, 5, 0, 'FISICO', 'ANA'),"
        " (1, 100, 1, 2, ?, ?, 'E', 'A', 'UN', 4, 4, 4, 'AMBOS', 'ANA')"_s,
        {QDateTime(QDate(2024, 3, 2), QTime(8, 0)), QDateTime(QDate(2024, 3, 2), QTime(8, 0)),
         QDateTime(QDate(2024, 3, 3), QTime(8, 0)), QDateTime(QDate(2024, 3, 3), QTime(8, 0))});
    const stock::SP_ERP_CONSMOVIM_ULTFECHTO_Args p{.PCOD_EMP = 1,
                                                   .PCOD_FIL = 1,
                                                   .PCOD_PROD = 100,
                                                   .PTIPO = 1,
                                                   .PDT_INI = QDate(2024, 3, 1),
                                                   .PDT_FIM = QDate(2024, 3, 31)};
    const db::RowSet fiscal = stock::SP_ERP_CONSMOVIM_FISCAL_ANALIT_ULTFECHTO(f.db(), p).rows;
    ASSERT_EQ(fiscal.size(), 1);
    EXPECT_EQ(fiscal.value(0, u"HISTORICO"_s).toString(), u"AMBOS"_s);
    EXPECT_EQ(stock::SP_ERP_CONSMOVIM_ESTQ_ANALIT_ULTFECHTO(f.db(), p).rows.size(), 2);
    EXPECT_EQ(stock::SP_ERP_CONSMOVIM_FISCAL_SINT_ULTFECHTO(f.db(), p).rows.size(), 1);
}
