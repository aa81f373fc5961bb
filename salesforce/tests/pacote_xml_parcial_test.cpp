// The partial set of the XML pack: the stock's two forms, dual-integration credit, the search
// kind of CAMPO_24, the dashboard only from the program's routines, the database connection
// only when allowed, the scheduled times counted in every row.

#include "salesforce/distribution/pacote_xml_conjunto_parcial.h"

#include "framework/core/registry_store.h"
#include "salesforce/distribution/pacote_xml_fontes_parcial.h"
#include "salesforce/tests/pacote_xml_fixture.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// Adds to the shared handheld what only the partial set reads: branch stock, serving branches,
// synchronisation times and the connection settings.
struct ConjuntoParcial : ::testing::Test {
    PacoteXmlDb f;

    ConjuntoParcial()
    {
        // Product 7 has stock in branches 2 and 4, product 8 has zero in branch 2, and company 2's
        // 99 must never show up.
        f.db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                  " (1, 2, 7, 12.5), (1, 2, 8, 0), (1, 4, 7, 3), (2, 2, 7, 99)"_s);
        // ORDEM puts branch 4 before branch 2, against the order of their codes, so sorting by
        // code would be noticed.
        f.db.exec(u"INSERT INTO PDAS_FILIAL_ATEND (COD_EMP, ID_PDA, COD_FIL, ORDEM, NOME_EXIBICAO,"
                  " HAB_PRONTAENTREGA) VALUES (1, 'P01', 4, 1, 'LOJA 4', 'N'),"
                  " (1, 'P01', 2, 2, 'LOJA 2', 'S'), (2, 'P01', 9, 1, 'DE OUTRA', 'N')"_s);
        // Only branch 2 has a register; branch 4 must still be sent, under its display name.
        f.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ, UF) VALUES"
                  " (1, 2, 'FILIAL DOIS', '11222333000144', 'SP')"_s);
        f.db.exec(u"INSERT INTO PDA_SINC_AUTO (COD_EMP, ID_PDA, HORA_AUTO) VALUES"
                  " (1, 'P01', '08:00'), (1, 'P01', '12:00'), (1, 'P01', '17:30')"_s);
        f.db.exec(
            u"UPDATE PDAS_CONFIG SET BD_DATASOURCE = 'SRV01', BD_STRINGCONEXAO = 'sa;x;db'"_s);
    }

    // Writes a whole partial set and returns its text. The handheld is loaded again at each call,
    // so a test changes the tables first and then calls this. resultado and erros are replaced
    // each time and describe the last pack only.
    QString gera(const std::function<void(PdaParcialXml &)> &ajuste = {})
    {
        PdaParcialXml p = LePdaParcialXml(f.db, 1, u"P01"_s, QDate(2024, 3, 5));
        if (ajuste)
            ajuste(p);
        PacoteXml pacote(f.caminho());
        pacote.AbreArquivoXml();
        resultado = EscreveConjuntoParcialXml(f.db, pacote, p);
        // Copied out because the pack is local to this function and the tests look at its errors
        // afterwards.
        erros = pacote.erros();
        pacote.FechaArquivoXml();
        const QByteArray texto = pacote.LeArquivoXml();
        QXmlStreamReader leitor(texto);
        // atEnd() is also true after a parse error, so the loop ends on broken XML and hasError()
        // tells the two apart.
        while (!leitor.atEnd())
            leitor.readNext();
        EXPECT_FALSE(leitor.hasError()) << leitor.errorString().toStdString();
        return QString::fromUtf8(texto);
    }

    ResultadoConjuntoParcialXml resultado;
    QStringList erros;
};

TEST_F(ConjuntoParcial, BranchSelectionOffSendsOneBranchStockOnlyAndOnTheServingBranches)
{
    // Selection off and own-branch stock on: the stock comes from branch 2 alone, 12.5 written
    // with three decimals and a comma as "12,500".
    f.db.exec(u"UPDATE PDAS_PDA SET HAB_SELECAO_FILIAL_ATEND = 'N', HABESTOQFIL = 'S',"
              " COD_FIL_ESTOQ = 2"_s);
    QString xml = gera();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // Product 8 has no stock and SINC_PROD_NEGZERADO is 'N'.
    EXPECT_TRUE(
        xml.contains(u"<DataSetEstoques><Estoques><COD_PROD>7</COD_PROD>"
                     "<ESTOQ_INICIAL>12,500</ESTOQ_INICIAL></Estoques></DataSetEstoques>"_s))
        << xml.left(600).toStdString();
    EXPECT_FALSE(xml.contains(u"DataSetEstoques_Filial"_s));
    EXPECT_FALSE(xml.contains(u"DataSetFiliais_Atend"_s));

    // COD_FIL_ESTOQ is still 2, yet both branches are now expected: with the selection on, the
    // list of serving branches decides. Here the stock is written "12,5", without padding.
    f.db.exec(u"UPDATE PDAS_PDA SET HAB_SELECAO_FILIAL_ATEND = 'S'"_s);
    xml = gera();
    const qsizetype estoques = xml.indexOf(u"<DataSetEstoques_Filial>"_s);
    const qsizetype filiais = xml.indexOf(u"<DataSetFiliais_Atend>"_s);
    ASSERT_GE(estoques, 0);
    // The stock section comes before the branches. A missing branches section gives -1 and fails
    // here too.
    EXPECT_GT(filiais, estoques);
    EXPECT_FALSE(xml.contains(u"<DataSetEstoques>"_s));
    EXPECT_TRUE(xml.contains(u"<Estoques_Filial><COD_PROD>7</COD_PROD><COD_FIL>2</COD_FIL>"
                             "<ESTOQUE>12,5</ESTOQUE></Estoques_Filial><Estoques_Filial>"
                             "<COD_PROD>7</COD_PROD><COD_FIL>4</COD_FIL><ESTOQUE>3</ESTOQUE>"_s));
    // In their order, with the branch's register, and never another company's.
    EXPECT_TRUE(xml.contains(u"<Filiais_Atend><COD_FIL>4</COD_FIL><RAZAO_SOCIAL>LOJA 4"_s));
    EXPECT_TRUE(xml.contains(u"<CNPJ>11222333000144</CNPJ>"_s));
    EXPECT_FALSE(xml.contains(u"DE OUTRA"_s));
    EXPECT_EQ(resultado.log.first().legenda, u"Estoques por filial"_s);
}

TEST_F(ConjuntoParcial, DualIntegrationSendsFixedCreditByTheCustomersControl)
{
    // Gives customer 10 a credit limit; customer 11 keeps none.
    f.db.exec(u"UPDATE TCLIENTES SET CLIVLRLIMCRD = 1500 WHERE COD_CLI = 10"_s);
    const QString comum = gera();
    EXPECT_TRUE(comum.contains(u"<CredCli><COD_CLI>10</COD_CLI>"_s)) << comum.toStdString();
    f.db.exec(u"UPDATE PDAS_CONFIG SET INTEGRACAO_DUAL = 'S'"_s);
    // With dual integration the real figures give way to fixed ones, 99 titles and 99999999 of
    // credit, for the customer under control.
    const QString dual = gera();
    // Customer 10 has a limit (controlled), 11 none (CTRL_CRED "N").
    EXPECT_TRUE(dual.contains(u"<CredCli><COD_CLI>10</COD_CLI><QTD_ATU_TIT_VENC>99"
                              "</QTD_ATU_TIT_VENC><QTD_ATU_TIT_ABE>99</QTD_ATU_TIT_ABE>"
                              "<VLR_ATU_LIM_CRED>99999999</VLR_ATU_LIM_CRED></CredCli>"_s))
        << dual.toStdString();
}

TEST_F(ConjuntoParcial, TheCustomerSearchKindGoesToCampo24)
{
    // Only 3 and 4 have a value of their own, "1" and "0"; NULL and an unlisted kind such as 7
    // fall to "2".
    const struct {
        QVariant tipo;
        const char *campo;
    } casos[] = {{3, "1"}, {4, "0"}, {QVariant(), "2"}, {7, "2"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo.toString().toStdString());
        EXPECT_EQ(TipoPesquisaClienteXml(c.tipo), QString::fromLatin1(c.campo));
        // The same case through the whole path, from the handheld's row to the field in the XML.
        f.db.exec(u"UPDATE PDAS_PDA SET TIPO_PESQ_CLIENTE = ?"_s, {c.tipo});
        EXPECT_TRUE(gera().contains(u"<CAMPO_24>%1</CAMPO_24>"_s.arg(QLatin1String(c.campo))));
    }
    // Text is accepted as well as numbers, and the blanks around it are ignored.
    EXPECT_EQ(TipoPesquisaClienteXml(u" 3 "_s), u"1"_s);
    EXPECT_EQ(TipoPesquisaClienteXml(u""_s), u"2"_s);
}

TEST_F(ConjuntoParcial, TheDatabaseConnectionReachesTheDevicesOnlyWhenAllowed)
{
    // The constructor has already filled both connection columns, so the empty fields come from
    // the missing permission and not from missing data.
    const QString fechado = gera();
    EXPECT_TRUE(fechado.contains(u"<CAMPO_39></CAMPO_39><CAMPO_40></CAMPO_40>"_s));
    EXPECT_TRUE(fechado.contains(u"<CAMPO_70>0</CAMPO_70></Config>"_s));
    registryWrite(chaveSistemaTarvo(), u"AfvEnviaConexaoBancoPda"_s, u"S"_s);
    const QString aberto = gera();
    // The setting lives in the registry store and not in the fixture's tables, so it is turned off
    // again before the check.
    registryWrite(chaveSistemaTarvo(), u"AfvEnviaConexaoBancoPda"_s, u"N"_s);
    EXPECT_TRUE(aberto.contains(u"<CAMPO_39>SRV01</CAMPO_39><CAMPO_40>sa;x;db</CAMPO_40>"_s));
}

TEST_F(ConjuntoParcial, TheDashboardRunsOnlyTheProgramsRoutines)
{
    // Without a configured routine the section is left out of the pack and also out of the log.
    EXPECT_FALSE(gera().contains(u"DataSetDashCustom"_s));
    for (const LinhaLogSecao &l : resultado.log)
        EXPECT_NE(l.legenda, u"Custom. DashBoard"_s);

    // The routine is named by a row of data; a name the program knows yields the section.
    f.db.exec(u"INSERT INTO AFV_CONTROLE_CUSTOMDASH (COD_EMP, NOME_PROC) VALUES"
              " (1, 'PRC_AFV_DASH_VENDEDOR_MES')"_s);
    const QString painel = gera();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // This month's order 140 of seller 3.
    EXPECT_TRUE(painel.contains(u"<DashCustom><C01_DESC>Vendas no mês</C01_DESC>"
                                "<C01_VLR>1500,25</C01_VLR><C01_ATIVO>S</C01_ATIVO>"_s))
        << painel.toStdString();

    // A name that is no known routine costs the section and leaves one error, while the rest of
    // the pack is still written. The count of 4, the fixture's customers in both companies, shows
    // that the text was not run as SQL.
    f.db.exec(u"UPDATE AFV_CONTROLE_CUSTOMDASH SET NOME_PROC = 'DROP TABLE TCLIENTES'"_s);
    EXPECT_FALSE(gera().contains(u"DataSetDashCustom"_s));
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros.first().startsWith(u"Erro na geração Dados Customização DashBoard\n"_s));
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES"_s).toInt(), 4);
}

TEST_F(ConjuntoParcial, EverySyncRowCarriesTheCountAndConfig2ItsReservedValues)
{
    f.db.exec(u"UPDATE PDAS_PDA SET HAB_CORTE_DT_ENTREGA = 'S', TICKET_MED_XX_MESES = 6"_s);
    const QString xml = gera();
    // Three scheduled times make three rows, and each carries the total of 3.
    EXPECT_EQ(xml.count(u"<QTD_AUTO>3</QTD_AUTO>"_s), 3);
    // CAMPO_71 takes HAB_CORTE_DT_ENTREGA and CAMPO_124 below takes TICKET_MED_XX_MESES, both set
    // above; the other fields checked hold fixed or empty values.
    EXPECT_TRUE(xml.contains(u"<Config2><CAMPO_71>S</CAMPO_71>"_s));
    EXPECT_TRUE(xml.contains(u"<CAMPO_79></CAMPO_79>"_s));
    EXPECT_TRUE(xml.contains(u"<CAMPO_124>6</CAMPO_124><CAMPO_125>0</CAMPO_125><CAMPO_126>0"_s));
    EXPECT_TRUE(xml.contains(u"<CAMPO_151>1999-01-01</CAMPO_151><CAMPO_152></CAMPO_152>"_s));
    // CAMPO_155 closes Config2, and a section without rows still writes its opening and closing
    // tags.
    EXPECT_TRUE(xml.contains(u"<CAMPO_155></CAMPO_155></Config2></DataSetConfig2>"
                             "<DataSetPronta_Entrega></DataSetPronta_Entrega>"_s));
}

} // namespace
} // namespace tarvo::salesforce::testing
