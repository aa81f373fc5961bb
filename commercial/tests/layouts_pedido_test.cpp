#include "commercial/layouts_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/report/page_dump.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: branch 1 "LOJA CENTRO" with customer 10 and order 500 of two items (rice keyed
// first, beans second; beans in stock sector 1, rice in sector 2). Company 2 has a later
// finalised order.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    payables::registerPayablesSchema, receivables::registerReceivablesSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    logistics::registerLogisticsSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, NOME_FANTASIA, TELEFONES,"
                " ENDERECO, NUMERO, BAIRRO) VALUES (1, 1, 'DISTRIB LTDA', 'LOJA CENTRO',"
                " '3133334444', 'RUA A', '10', 'CENTRO')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 7, 'BELO HORIZONTE', 'MG'), (1, 8, 'CONTAGEM', 'MG')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ,"
                " ENDERECO, NUMERO, BAIRRO, CIDADE, UF, TELEFONES, CONTATO) VALUES (1, 10,"
                " 'MERCADO BOM PRECO LTDA', 'BOM PRECO', '11222333000181', 'AV BRASIL', '500',"
                " 'FUNCIONARIOS', 7, 'MG', '3132221111', 'JOAO')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 3, '28 DIAS')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 4, 'CARLOS')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, CODBARRAS, CLASSE,"
                " COD_SET, PESO_BRUTO) VALUES (1, 77, 'ARROZ TIPO 1 5KG', '7890000000017', 2, 2,"
                " 5.1), (1, 78, 'FEIJAO CARIOCA 1KG', '7890000000024', 1, 1, NULL)"_s);
        pedido(1, 500, QDateTime(QDate(2026, 3, 2), QTime(10, 0)), u"F"_s, QVariant(), 0);
        db.exec(u"UPDATE PV_PEDIDO SET COD_DIV = 1, COD_PAGTO = 3, COD_VEND = 4, VR_DESC = 1.5,"
                " VR_PEDIDO = 62.30, OBS = 'ENTREGAR CEDO', DT_ENTREGA = ?, GERAUTNF = 'S'"
                " WHERE COD_EMP = 1 AND COD_PED = 500"_s,
                {QDateTime(QDate(2026, 3, 3), QTime(0, 0))});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
                " VR_TOTAL, VR_VENDA_ORIG, PE_QTD, PE_UND) VALUES"
                " (1, 500, 1, '77', 'FD', 2, 25.4, 50.8, 25.4, 12, 'UN'),"
                " (1, 500, 2, '78', 'UN', 1.5, 8.0, 12.0, 10.0, NULL, NULL),"
                " (1, 500, 3, '78', 'UN', 9, 8.0, 72.0, 10.0, NULL, NULL)"_s);
        db.exec(u"UPDATE PV_PED_ITEM SET CANCELADO = 'S' WHERE COD_PED = 500 AND ITEM = 3"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM_IMPOSTO (COD_EMP, COD_PED, ITEM, VR_ICMS_ST) VALUES"
                " (1, 500, 1, 1.10), (1, 500, 2, 0.25)"_s);
        db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, ENDERECO, NUMERO, BAIRRO,"
                " CIDADE, UF) VALUES (1, 500, 'RUA DO DEPOSITO', '12', 'INDUSTRIAL', 8, 'MG')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO_PARCELAS (COD_EMP, COD_PED, PARCELA, DT_VENCTO) VALUES"
                " (1, 500, 2, ?), (1, 500, 1, ?)"_s,
                {QDateTime(QDate(2026, 4, 13), QTime()), QDateTime(QDate(2026, 3, 30), QTime())});
    }
    void pedido(int emp, int ped, const QDateTime &data, const QString &situacao,
                const QVariant &pdv, int nf)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, SITUACAO,"
                " NUMVENPDV, NF) VALUES (?, ?, 1, 10, ?, ?, ?, ?)"_s,
                {emp, ped, data, situacao, pdv, nf});
    }
    void layout(int emp, int div, int cod)
    {
        db.exec(u"INSERT INTO VD_LAYOUTS_PEDIDOS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT)"
                " VALUES (?, ?, ?, 'PADRAO')"_s,
                {emp, div, cod});
    }
};

QString linhaTexto(const QString &dump, const QString &text)
{
    for (const QString &line : dump.split(u'\n'))
        if (line.endsWith(u" text "_s + text))
            return line;
    return QString();
}

} // namespace

TEST(LayoutsPedido, ChecksBranchNameAndOneLayoutPerBranch)
{
    Fixture f;
    f.layout(1, 1, 4);
    f.layout(2, 2, 5); // another company's layout for branch 2
    struct Caso {
        int filial;
        int codigo;
        QString nome;
        QString mensagem;
        QString campo;
        QString tipo;
    };
    const QList<Caso> casos = {
        {0, 0, u"NOVO"_s, u"Informe a filial!"_s, u"COD_DIV"_s, u"I"_s},
        {1, 0, u"  "_s, u"Informe o nome do layout!"_s, u"NOME_LAYOUT"_s, u"I"_s},
        {1, 0, u"NOVO"_s, u"Já existe um layout criado para esta filial!"_s, u"COD_DIV"_s, u"E"_s},
        {1, 4, u"PADRAO"_s, QString(), QString(), u"I"_s}, // the layout itself
        {2, 0, u"NOVO"_s, QString(), QString(), u"I"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        const Recusa r = VerificaLayoutPedido(f.db, 1, c.filial, c.codigo, c.nome);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.campo, c.campo);
        EXPECT_EQ(r.tipo, c.tipo);
    }
    EXPECT_EQ(VerificaFilialLayoutPedido(f.db, 1, 1, 0).mensagem,
              u"Já existe um layout criado para esta filial!"_s);
    // Two workstations saving at once cannot both pass: the database keeps one per branch.
    EXPECT_ANY_THROW(f.layout(1, 1, 6));
    f.layout(1, 2, 6);
}

TEST(LayoutsPedido, CopyKeepsTemplateAndChoicesAndNamesItsSource)
{
    const QVariantMap origem = {{u"COD_EMP"_s, 1},
                                {u"COD_DIV"_s, 3},
                                {u"COD_LAYOUT"_s, 12},
                                {u"NOME_LAYOUT"_s, u"MATRIZ"_s},
                                {u"TEMPLATE"_s, QByteArray("{...}")},
                                {u"IMP_DEVOL_VINC"_s, u"S"_s},
                                {u"IMP_MEIA_PAGINA"_s, u"S"_s},
                                {u"USUARIO_CAD"_s, u"ANA"_s},
                                {u"DATA_CAD"_s, QDateTime(QDate(2026, 1, 2), QTime(8, 0))},
                                {u"USUARIO_ALT"_s, u"JOSE"_s},
                                {u"DATA_ALT"_s, QDateTime(QDate(2026, 1, 3), QTime(8, 0))}};
    const QVariantMap copia = ValoresCopiaLayout(origem);
    EXPECT_EQ(copia.value(u"NOME_LAYOUT"_s).toString(), u"CÓPIA DE FILIAL 3 LAYOUT 12"_s);
    EXPECT_EQ(copia.value(u"COD_LAYOUT"_s).toInt(), 0);
    EXPECT_EQ(copia.value(u"TEMPLATE"_s).toByteArray(), QByteArray("{...}"));
    EXPECT_EQ(copia.value(u"IMP_DEVOL_VINC"_s).toString(), u"S"_s);
    EXPECT_EQ(copia.value(u"IMP_MEIA_PAGINA"_s).toString(), u"S"_s);
    EXPECT_EQ(copia.value(u"COD_EMP"_s).toInt(), 1);
    for (const char *limpa : {"COD_DIV", "USUARIO_CAD", "DATA_CAD", "USUARIO_ALT", "DATA_ALT"})
        EXPECT_FALSE(copia.contains(QLatin1String(limpa))) << limpa;
}

TEST(LayoutsPedido, TemplateIsStoredAsTextAndReadBack)
{
    Fixture f;
    f.layout(1, 1, 4);
    EXPECT_EQ(ModeloLayoutPedido(f.db, 1, 4), QString());
    const QString texto = report::templateToText(ModeloPadraoPedido(false));
    GravaModeloLayoutPedido(f.db, 1, 4, texto);
    EXPECT_EQ(ModeloLayoutPedido(f.db, 1, 4), texto);
    EXPECT_EQ(ModeloLayoutPedido(f.db, 2, 4), QString());
}

TEST(LayoutsPedido, ACopyTakesTheDesignOfItsSourceInItsCompany)
{
    Fixture f;
    f.layout(1, 1, 4);
    f.layout(1, 2, 5);
    f.layout(2, 1, 4);
    const QString texto = report::templateToText(ModeloPadraoPedido(true));
    GravaModeloLayoutPedido(f.db, 1, 4, texto);
    GravaModeloLayoutPedido(f.db, 2, 4, u"OUTRA EMPRESA"_s);
    CopiaModeloLayoutPedido(f.db, 1, 4, 5);
    EXPECT_EQ(ModeloLayoutPedido(f.db, 1, 5), texto);
    EXPECT_EQ(ModeloLayoutPedido(f.db, 2, 4), u"OUTRA EMPRESA"_s);
}

TEST(LayoutsPedido, SampleOrderIsTheCompanysLatestFinalisedDeskOrder)
{
    Fixture f;
    const QDate dia(2026, 3, 5);
    f.pedido(2, 900, QDateTime(dia.addDays(9), QTime(9, 0)), u"F"_s, QVariant(), 0);
    f.pedido(1, 501, QDateTime(dia.addDays(3), QTime(9, 0)), u"A"_s, QVariant(), 0);
    f.pedido(1, 502, QDateTime(dia.addDays(2), QTime(9, 0)), u"F"_s, u"PDV1"_s, 0);
    f.pedido(1, 503, QDateTime(dia, QTime(9, 0)), u"F"_s, u""_s, 77);
    f.pedido(1, 504, QDateTime(dia.addDays(-1), QTime(9, 0)), u"F"_s, QVariant(), 0);
    PedidoAmostra a = PedidoAmostraLayout(f.db, 1);
    ASSERT_TRUE(a.existe);
    EXPECT_EQ(a.empresa, 1);
    EXPECT_EQ(a.filial, 1);
    EXPECT_EQ(a.pedido, 503);
    EXPECT_EQ(a.tipoDocumento, u"NF"_s);
    f.db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'C' WHERE COD_EMP = 1 AND COD_PED = 503"_s);
    a = PedidoAmostraLayout(f.db, 1);
    EXPECT_EQ(a.pedido, 504);
    EXPECT_EQ(a.tipoDocumento, u"PD"_s);
    EXPECT_FALSE(PedidoAmostraLayout(f.db, 3).existe);
}

TEST(LayoutsPedido, PrintDataHasOneRowPerItemInTheParametersOrder)
{
    Fixture f;
    const QList<QPair<int, QList<int>>> ordens = {
        {0, {2, 1}}, {1, {2, 1}}, {2, {1, 2}}, {3, {1, 2}}};
    for (const auto &[ordem, itens] : ordens) {
        SCOPED_TRACE(ordem);
        const db::RowSet r = DadosImpressaoPedido(f.db, 1, 1, 500, ordem, u"PD"_s, u"N"_s);
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r.value(0, u"ITEM"_s).toInt(), itens[0]);
        EXPECT_EQ(r.value(1, u"ITEM"_s).toInt(), itens[1]);
    }
    const db::RowSet r = DadosImpressaoPedido(f.db, 1, 1, 500, 2, u"PD"_s, u"N"_s);
    const QList<QPair<QString, QVariant>> esperado = {
        {u"COD_PED"_s, 500},
        {u"DATA"_s, QDate(2026, 3, 2)},
        {u"DT_ENTREGA"_s, QDate(2026, 3, 3)},
        {u"DT_VECTO_1"_s, QDate(2026, 3, 30)},
        {u"DT_VECTO_2"_s, QDate(2026, 4, 13)},
        {u"VR_BRUTO"_s, 62.8},
        {u"VR_TOTAL_COM_ST"_s, 63.65},
        {u"CPG_DESCRICAO"_s, u"28 DIAS"_s},
        {u"VENDEDOR"_s, u"CARLOS"_s},
        {u"FILIAL"_s, u"LOJA CENTRO"_s},
        {u"DIV_FONE"_s, u"3133334444"_s},
        {u"CIDADE"_s, u"BELO HORIZONTE"_s},
        {u"CIDADE_E"_s, u"CONTAGEM"_s},
        {u"PRODUTO"_s, u"ARROZ TIPO 1 5KG"_s},
        {u"PROCODBAR"_s, u"7890000000017"_s},
        {u"PESO_BRUTO"_s, 10.2},
        {u"PERC_DIF_PRATIC_ORIG"_s, 0.0},
        {u"VR_TOT_TRIB"_s, 1.35},
        {u"RESTO_QTD"_s, 2.0},
        {u"RESTO_FATOR"_s, 0.0},
    };
    for (const auto &[coluna, valor] : esperado) {
        SCOPED_TRACE(coluna.toStdString());
        const QVariant v = r.value(0, coluna);
        if (valor.typeId() == QMetaType::Double)
            EXPECT_NEAR(v.toDouble(), valor.toDouble(), 1e-9);
        else if (valor.typeId() == QMetaType::QDate)
            EXPECT_EQ(v.toDate(), valor.toDate());
        else
            EXPECT_EQ(v.toString(), valor.toString());
    }
    EXPECT_NEAR(r.value(1, u"PERC_DIF_PRATIC_ORIG"_s).toDouble(), -20.0, 1e-9);
    for (const char *nula :
         {"VR_PAR_1", "DT_VECTO_3", "FAX", "CELULAR"})
        EXPECT_TRUE(r.value(0, QLatin1String(nula)).isNull()) << nula;
    EXPECT_TRUE(r.value(1, u"PESO_BRUTO"_s).isNull());
    EXPECT_TRUE(DadosImpressaoPedido(f.db, 2, 1, 500, 2, u"PD"_s, u"N"_s).isEmpty());
}

// Whole packs first, whole factors of what is left, and the rest exact to the thousandth (10.2
// less two packs of 5 is 0.2, not 0.19999...); a size of 0 takes nothing.
TEST(LayoutsPedido, QuantityBreaksIntoPacksFactorsAndRest)
{
    struct Caso {
        double qtd, pacote, fator;
        qint64 pacotes, fatores;
        double resto;
    };
    const Caso casos[] = {
        {29, 12, 2, 2, 2, 1},     {27, 12, 5, 2, 0, 3},    {24, 12, 6, 2, 0, 0},
        {10.2, 5, 0, 2, 0, 0.2},  {0.3, 0.1, 0, 3, 0, 0},  {7.5, 0, 2, 0, 3, 1.5},
        {6, 12, 0, 0, 0, 6},      {1.5, 0, 0, 0, 0, 1.5},  {2.345, 1, 0.5, 2, 0, 0.345},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.qtd);
        const RestoEmbalagem r = RestoDaQuantidade(c.qtd, c.pacote, c.fator);
        EXPECT_EQ(r.pacotes, c.pacotes);
        EXPECT_EQ(r.fatores, c.fatores);
        EXPECT_EQ(r.quantidade, c.resto);
    }
}

// The order's taxes are IPI plus ICMS ST of its items, on every row; the remainders come from
// the product's pack and factor sizes.
TEST(LayoutsPedido, PrintRowsCarryTheTaxesAndTheRemainders)
{
    Fixture f;
    f.db.exec(u"UPDATE PV_PED_ITEM_IMPOSTO SET VR_IPI = 0.40 WHERE COD_PED = 500 AND ITEM = 1"_s);
    f.db.exec(u"UPDATE CE_PRODUTOS SET PE_QTD = 1, FATOR = 0.2 WHERE COD_PROD = 78"_s);
    const db::RowSet r = DadosImpressaoPedido(f.db, 1, 1, 500, 2, u"PD"_s, u"N"_s);
    ASSERT_EQ(r.size(), 2);
    for (qsizetype n = 0; n < r.size(); ++n)
        EXPECT_NEAR(r.value(n, u"VR_TOT_TRIB"_s).toDouble(), 1.75, 1e-9) << n;
    // Beans: 1.5 is one pack of 1, two factors of 0.2 and 0.1 left.
    EXPECT_EQ(r.value(1, u"RESTO_FATOR"_s).toDouble(), 2.0);
    EXPECT_EQ(r.value(1, u"RESTO_QTD"_s).toDouble(), 0.1);
}

TEST(LayoutsPedido, FullPageDesignLaysOutTheOrder)
{
    Fixture f;
    const db::RowSet dados = DadosImpressaoPedido(f.db, 1, 1, 500, 2, u"PD"_s, u"N"_s);
    // Stored and read back, as the window does.
    const report::ReportTemplate modelo =
        report::templateFromText(report::templateToText(ModeloPadraoPedido(false)));
    const report::Document d =
        ImprimePedidoComLayout(modelo, dados, QDateTime(QDate(2026, 3, 4), QTime(14, 5)));
    ASSERT_EQ(d.pages.size(), 1u);
    const QString dump = report::dumpPages(d);
    // Texts with their page, x and y (mm from the sheet's corner; margins 6.35 shown as 6.3).
    const QStringList esperado = {
        u"1 6.3 6.3 text Pedido de Venda"_s,
        u"1 56.4 7.8 text 3133334444"_s,
        u"1 106.3 7.8 text Pedido :"_s,
        u"1 120.3 7.8 text 500"_s,
        u"1 166.3 7.8 text Página :"_s,
        u"1 179.3 7.8 text 1"_s,
        u"1 6.3 13.3 text Emissão :"_s,
        u"1 22.4 13.3 text 02/03/2026"_s,
        u"1 56.4 13.3 text Entrega :"_s,
        u"1 70.3 13.3 text 03/03/2026"_s,
        u"1 106.3 13.3 text Impressão:"_s,
        u"1 122.3 13.3 text 04/03/2026 14:05"_s,
        u"1 6.3 18.4 text Cond.Pagto :"_s,
        u"1 106.3 18.4 text Vencimento :"_s,
        u"1 6.3 24.4 text RAZÃO SOCIAL"_s,
        u"1 31.4 24.4 text MERCADO BOM PRECO LTDA"_s,
        u"1 141.3 24.4 text CNPJ/CPF"_s,
        u"1 6.3 29.4 text NOME FANTASIA"_s,
        u"1 141.3 29.4 text CONTATO"_s,
        u"1 6.3 34.4 text ENDERECO"_s,
        u"1 113.3 34.4 text N."_s,
        u"1 141.3 34.4 text FUNCIONARIOS"_s,
        u"1 6.3 39.4 text CIDADE :"_s,
        u"1 113.3 39.4 text UF :"_s,
        u"1 141.3 39.4 text FONES"_s,
        u"1 6.3 44.4 text END. ENTREGA"_s,
        u"1 31.4 44.4 text RUA DO DEPOSITO"_s,
        u"1 31.4 49.4 text CONTAGEM"_s,
        u"1 6.3 54.4 text VENDEDOR :"_s,
        u"1 113.3 54.4 text Cxa/Pal :"_s,
        u"1 161.3 54.4 text Ger.Aut.NF :"_s,
        u"1 6.3 59.4 text OBS."_s,
        u"1 31.4 59.4 text ENTREGAR CEDO"_s,
        u"1 6.3 66.3 text DESCRIÇÃO"_s,
        u"1 94.3 66.3 text QTDADE"_s,
        u"1 118.3 66.3 text UND"_s,
        u"1 128.3 66.3 text VR.UNIT"_s,
        u"1 150.3 66.3 text VR.TOTAL"_s,
        u"1 172.3 66.3 text PE QTD."_s,
        u"1 189.3 66.3 text PE UND"_s,
        u"1 6.3 72.3 text ARROZ TIPO 1 5KG"_s,
        u"1 94.3 72.3 text 2,000"_s,
        u"1 118.3 72.3 text FD"_s,
        u"1 128.3 72.3 text 25,40"_s,
        u"1 150.3 72.3 text 50,80"_s,
        u"1 118.3 44.4 text 12"_s,
        u"1 189.3 72.3 text UN"_s,
        u"1 6.3 76.8 text FEIJAO CARIOCA 1KG"_s,
        u"1 94.3 76.8 text 1,500"_s,
        u"1 150.3 76.8 text 12,00"_s,
        u"1 116.3 84.3 text Valor Total :"_s,
        u"1 150.3 84.3 text 62,80"_s,
        u"1 116.3 89.3 text Desconto :"_s,
        u"1 150.3 89.3 text 1,50"_s,
        u"1 116.3 94.3 text Valor Líquido :"_s,
        u"1 150.3 94.3 text 62,30"_s,
        u"1 6.3 97.3 text ASSINATURA DO CLIENTE"_s,
    };
    for (const QString &linha : esperado) {
        const QString texto = linha.section(u' ', 4);
        EXPECT_EQ(linhaTexto(dump, texto), linha) << dump.toStdString();
    }
}

TEST(LayoutsPedido, HalfPageDesignPrintsEachPageTwiceWithPageCount)
{
    Fixture f;
    const db::RowSet dados = DadosImpressaoPedido(f.db, 1, 1, 500, 2, u"PD"_s, u"N"_s);
    const report::Document d = ImprimePedidoComLayout(ModeloPadraoPedido(true), dados,
                                                      QDateTime(QDate(2026, 3, 4), QTime(14, 5)));
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_EQ(d.setup.heightMm, 297.0);
    const QString dump = report::dumpPages(d);
    EXPECT_EQ(dump.count(u" text Pedido de Venda\n"_s), 2);
    EXPECT_TRUE(dump.contains(u"1 179.3 7.8 text 1 de 1\n"_s));
    EXPECT_TRUE(dump.contains(u"1 179.3 156.3 text 1 de 1\n"_s));
    EXPECT_EQ(dump.count(u" text ASSINATURA DO CLIENTE\n"_s), 2);
    // The lower half carries each item's own data on the item's line, half a sheet down.
    for (const QString &produto : {u"ARROZ TIPO 1 5KG"_s, u"FEIJAO CARIOCA 1KG"_s}) {
        SCOPED_TRACE(produto.toStdString());
        QList<double> ys;
        for (const QString &l : dump.split(u'\n'))
            if (l.endsWith(u" text "_s + produto))
                ys << l.section(u' ', 2, 2).toDouble();
        ASSERT_EQ(ys.size(), 2);
        EXPECT_NEAR(ys[1] - ys[0], 148.5, 0.11);
    }
}

TEST(LayoutsPedido, ParameterTextsShowTheSalesSettings)
{
    Fixture f;
    struct Caso {
        QVariantList valores; // IMP_MSK_QTD, IMPPEDVENFIN, QTDVIASIMPGRAFPED, TIPO_ORD, CALC_ST
        QStringList textos;
    };
    const QList<Caso> casos = {
        {{u"S"_s, u"S"_s, 2, 0, u"S"_s},
         {u"Sim (definir no layout)"_s, u"Sim"_s, u"2"_s, u"Setor Estoque + Descrição"_s,
          u"Sim (definir no layout)"_s}},
        {{u"N"_s, u"N"_s, 1, 1, u"N"_s},
         {u"Não (definir no layout)"_s, u"Não"_s, u"1"_s, u"Classe + Descrição"_s,
          u"Não (definir no layout)"_s}},
        {{QVariant(), u"X"_s, QVariant(), 2, QVariant()},
         {u"Padrão (definir no layout)"_s, u"Apenas s/ Lote de Digitação"_s, QString(),
          u"Ordem de Cadastro (Seq)"_s, u"Não (definir no layout)"_s}},
        {{u"P"_s, QVariant(), 3, 3, u"S"_s},
         {u"Padrão (definir no layout)"_s, u"Apenas s/ Lote de Digitação"_s, u"3"_s, u"Descrição"_s,
          u"Sim (definir no layout)"_s}},
    };
    for (const Caso &c : casos) {
        f.db.exec(u"DELETE FROM VD_PARAMETRO"_s);
        f.db.exec(u"INSERT INTO VD_PARAMETRO (IMP_MSK_QTD, IMPPEDVENFIN, QTDVIASIMPGRAFPED,"
                  " TIPO_ORD_IMPITPEDVEN, CALC_ST_PEDIDO_VENDA) VALUES (?, ?, ?, ?, ?)"_s,
                  c.valores);
        const QList<ParametroLayout> p = ParametrosLayoutPedido(f.db);
        ASSERT_EQ(p.size(), 5);
        for (int n = 0; n < 5; ++n)
            EXPECT_EQ(p[n].valor, c.textos[n]) << n;
        EXPECT_EQ(OrdemItensImpressao(f.db), c.valores[3].toInt());
    }
    EXPECT_TRUE(ParametrosLayoutPedido(f.db)[0].rotulo.startsWith(
        u"92. Imprime Máscara na QTD. do Pedido de Venda"_s));
}
