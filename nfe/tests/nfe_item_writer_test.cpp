#include "nfe_generation_support.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_item_writer.h"
#include "nfe/nfe_source_routines.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// One column of the item row; texts given as UTF-8 literals.
struct Campo {
    const char *nome;
    QVariant valor;
    Campo(const char *n, const char *texto) : nome(n), valor(QString::fromUtf8(texto)) {}
    Campo(const char *n, double numero) : nome(n), valor(numero) {}
    Campo(const char *n, int inteiro) : nome(n), valor(inteiro) {}
};
using Campos = QList<Campo>;

// An ordinary domestic item of the fixture's company and branch; cases change what they show.
Campos itemComum()
{
    return {{"COD_LANC", 999},
            {"ITEM", 1},
            {"COD_DIV", 1},
            {"PRODUTO", "P1"},
            {"DESCRICAO", "Caneta"},
            {"NCM_SH", "96081000"},
            {"CFOP_IT", "5102"},
            {"uCOM", "UN"},
            {"qCOM", 1.0},
            {"vUNCOM", "10.0000000000"},
            {"VR_TOTAL", 10.0},
            {"uTRIB", "UN"},
            {"qTRIB", 1.0},
            {"vUNTRIB", "10.0000000000"},
            {"CRT", 3},
            {"SIT_TRIB", "000"},
            {"ORIG_MERC", "0"},
            {"CST_IPI", "XX"},
            {"CST_PIS", "01"},
            {"CST_COFINS", "01"},
            {"IND_FINAL", 0}};
}

class ItemNFe : public ::testing::Test {
protected:
    Geracao g;
    ContextoGeracaoNFe c{g.dm, g.valores, 1};
    db::RowSet linha;

    // The row has every column of the real source rows, null unless the case gives it, so a
    // column the writer reads and the source does not select fails here too.
    QString det(const Campos &mudancas)
    {
        linha = SP_NFE_CONSNFPARAXML(g.f.db(), {.PCOD_EMP = 1, .PCOD_DIV = 1});
        linha.rows = {QVariantList(linha.columns.size())};
        for (const Campos &lista : {itemComum(), mudancas})
            for (const Campo &campo : lista) {
                const qsizetype i = linha.columnIndex(QString::fromLatin1(campo.nome));
                if (i < 0)
                    ADD_FAILURE() << campo.nome << " is not a source column";
                else
                    linha.rows[0][i] = campo.valor;
            }
        c.linha = LinhaNFe(linha, 0);
        return MontaDet(c, 1, 1, 1);
    }

    // The item row's invoice (999, number 10) with these complementary amounts, under a
    // treatment with these PIS and COFINS codes.
    void complementar(const QVariantList &valores, const char *cstPis, const char *cstCofins)
    {
        FixtureInvoice nota;
        nota.codLanc = 999;
        nota.nf = 10;
        nota.items = {FixtureItem()};
        g.f.addInvoice(nota);
        g.f.db().exec(QStringLiteral("UPDATE NF_LANC SET BASE_ICMS = ?, VR_ICMS = ?,"
                                     " B_ICMS_SUB = ?, VR_ICMS_SUB = ?, BC_IPI = ?, VR_IPI = ?"
                                     " WHERE COD_LANC = 999"),
                      valores);
        g.f.db().exec(QStringLiteral("UPDATE NF_TRAT_FISC SET CST_PIS_COMPL = ?,"
                                     " CST_COFINS_COMPL = ? WHERE COD_TRAT_FISC ="
                                     " (SELECT COD_TRAT_FISC FROM NF_LANC WHERE COD_LANC = 999)"),
                      {QString::fromLatin1(cstPis), QString::fromLatin1(cstCofins)});
    }
};

struct Caso {
    const char *nome;
    Campos linha;
    QList<const char *> contem;
    QList<const char *> naoContem;
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

const Campos kPedidoPersonalizado{{"xPED", "123"}, {"INF_DOC_RELACIONAL_PERSONALIZADO", "S"}};

Campos com(Campos base, const Campos &more)
{
    return base << more;
}

const Caso kCasos[] = {
    {"GTIN de 13 caracteres vale para os dois códigos",
     {{"PROCODBAR", "7891234567895"}, {"PROCODBAR_TRIB", "7891234567888"}},
     {"<cEAN>7891234567895</cEAN>", "<cEANTrib>7891234567888</cEANTrib>"},
     {"SEM GTIN"}},
    {"Código de 11 caracteres não é GTIN",
     {{"PROCODBAR", "78912345678"}, {"PROCODBAR_TRIB", "7891234567888"}},
     {"<cEAN>SEM GTIN</cEAN>", "<cEANTrib>SEM GTIN</cEANTrib>"},
     {"7891234567888"}},
    {"Código de 15 caracteres não é GTIN",
     {{"PROCODBAR", "789123456789512"}, {"PROCODBAR_TRIB", "7891234567888"}},
     {"<cEAN>SEM GTIN</cEAN>", "<cEANTrib>SEM GTIN</cEANTrib>"},
     {"7891234567888"}},
    {"Etiqueta própria do cliente leva o pedido",
     com(kPedidoPersonalizado, {{"TAG_DOC_RELACIONAL_PERSONALIZADO", "PEDCLI"}}),
     {"<xPed>123</xPed><nItemPed>0</nItemPed><PEDCLI>123</PEDCLI></prod>"},
     {}},
    {"Etiqueta que não é nome de elemento fica de fora",
     com(kPedidoPersonalizado, {{"TAG_DOC_RELACIONAL_PERSONALIZADO", "A<B"}}),
     {"<xPed>123</xPed><nItemPed>0</nItemPed></prod>"},
     {"A<B", "A&lt;B"}},
    {"CST 00 no regime normal",
     {{"SIT_TRIB", "000"},
      {"VR_LV_BASE_CALC_ICMS_IT", 100.0},
      {"ICMS_IT", 18.0},
      {"VR_LV_ICMS_IT", 18.0}},
     {"<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>0</modBC><vBC>100.00</vBC>"
      "<pICMS>18.00</pICMS><vICMS>18.00</vICMS></ICMS00></ICMS>"},
     {}},
    {"CSOSN 102 no Simples Nacional",
     {{"SIT_TRIB", "0102"}, {"CRT", 1}},
     {"<ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>"},
     {}},
    {"Situação com espaço à frente é aparada",
     {{"SIT_TRIB", " 060"}},
     {"<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST>"
      "<vICMSSubstituto>0.00</vICMSSubstituto><vICMSSTRet>0.00</vICMSSTRet></ICMS60>"},
     {}},
    {"CST fora da tabela deixa o ICMS vazio",
     {{"SIT_TRIB", "061"}},
     {"<ICMS></ICMS>", "<PIS><PISAliq>", "<COFINS><COFINSAliq>"},
     {}},
    {"CST 51 soma o diferido na operação",
     {{"SIT_TRIB", "051"},
      {"VR_LV_ICMS_IT", 82.0},
      {"VR_ICMS_DIFERIDO", 18.0},
      {"PERC_DIFER_ICMS", 18.0}},
     {"<vICMSOp>100.00</vICMSOp><pDif>18.00</pDif><vICMSDif>18.00</vICMSDif>"
      "<vICMS>82.00</vICMS></ICMS51>"},
     {}},
    {"IPI pela base e alíquota",
     {{"CST_IPI", "50"},
      {"COD_ENQUAD_IPI", "999"},
      {"BC_IPI", 100.0},
      {"PERC_IPI", 10.0},
      {"VR_IPI", 10.0}},
     {"</ICMS><IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>100.00</vBC><pIPI>10.00</pIPI>"
      "<vIPI>10.00</vIPI></IPITrib></IPI><PIS>"},
     {"<qUnid>"}},
    {"IPI por unidade",
     {{"CST_IPI", "50"},
      {"COD_ENQUAD_IPI", "999"},
      {"qTRIB", 12.0},
      {"VLR_PAUTA_IPI", 0.5},
      {"VR_IPI", 6.0}},
     {"<qUnid>12.000</qUnid><vUnid>0.5000</vUnid><vIPI>6.00</vIPI>"},
     {"<pIPI>"}},
    {"Sem IPI", {{"CST_IPI", "XX"}}, {"</ICMS><PIS>"}, {"<IPI>"}},
    {"IPI não tributado",
     {{"CST_IPI", "53"}, {"COD_ENQUAD_IPI", "999"}},
     {"<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>"},
     {}},
    {"CEST só a partir de dezembro de 2015",
     {{"DT_EMISSAO", "2015-11-30T10:00:00"}, {"CEST", "2806300"}},
     {},
     {"<CEST>"}},
    {"CEST em dezembro de 2015",
     {{"DT_EMISSAO", "2015-12-01T10:00:00"}, {"CEST", "2806300"}},
     {"<NCM>96081000</NCM><CEST>2806300</CEST><CFOP>"},
     {}},
    {"Despesas só quando há valor",
     {{"VR_FRETE_IT", 0.0}, {"VR_DESCONTO_IT", 0.01}, {"qCOM", 1234.5}},
     {"<qCom>1234.5000</qCom>", "<vDesc>0.01</vDesc><indTot>1</indTot>"},
     {"<vFrete>"}},
    {"Nota de ajuste com descrição do crédito",
     {{"NFE_FINALIDADE_EMISSAO", "3"},
      {"DESCRICAO_CRED_ICMS", "Crédito de ICMS"},
      {"VR_LV_ICMS_IT", 10.0},
      {"VR_TOTAL", 0.0}},
     {"<xProd>Crédito de ICMS</xProd>", "<indTot>0</indTot>"},
     {}},
    {"Ressarcimento de ST", {{"RESSARCIMENTO_ST", "S"}}, {"<indTot>0</indTot>"}, {}},
    {"CST 10 com modalidade ST em branco",
     {{"SIT_TRIB", "010"}, {"MVA_ST", 40.0}},
     {"<modBCST>4</modBCST><pMVAST>40.00</pMVAST><vBCST>"},
     {"<pRedBCST>", "<vICMSDeson>"}},
    {"CST 10 com modalidade ST zero e redução negativa",
     {{"SIT_TRIB", "010"}, {"MOD_BC_ICMS_ST", "0"}, {"RED_BC_ICMS_INTERNA_ST", -5.0}},
     {"<modBCST>0</modBCST><pRedBCST>-5.00</pRedBCST>"},
     {"<pMVAST>"}},
    // A base found from the operation's value (type D) states no MVA, in every ST group.
    {"CST 10 com base do valor da operação",
     {{"SIT_TRIB", "010"}, {"MOD_BC_ICMS_ST", "6"}, {"MVA_ST", 40.0}, {"BC_ICMS_ST_IT", 108.57}},
     {"<modBCST>6</modBCST><vBCST>108.57</vBCST>"},
     {"<pMVAST>"}},
    {"CST 90 com base do valor da operação",
     {{"SIT_TRIB", "090"}, {"MOD_BC_ICMS_ST", "6"}, {"MVA_ST", 40.0}, {"BC_ICMS_ST_IT", 108.57}},
     {"<modBCST>6</modBCST><pRedBCST>0.00</pRedBCST><vBCST>108.57</vBCST>"},
     {"<pMVAST>"}},
    {"CSOSN 201 com base do valor da operação",
     {{"SIT_TRIB", "0201"}, {"CRT", 1}, {"MOD_BC_ICMS_ST", "6"}, {"MVA_ST", 40.0}},
     {"<modBCST>6</modBCST><vBCST>"},
     {"<pMVAST>"}},
    {"CSOSN 201 com MVA",
     {{"SIT_TRIB", "0201"}, {"CRT", 1}, {"MOD_BC_ICMS_ST", "4"}, {"MVA_ST", 40.0}},
     {"<modBCST>4</modBCST><pMVAST>40.00</pMVAST><vBCST>"},
     {}},
    {"Importação sem modalidade usa a padrão",
     {{"CFOP_MESTRE", "3102"}, {"HAB_IMPORTACAO", "S"}, {"NUM_PED_COMPRA", "PC1"}},
     {"<modBC>3</modBC>", "<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII>"
                          "<vIOF>0.00</vIOF></II>"},
     {"<DI>", "<xPed>PC1</xPed>"}},
    {"CST 90 de ajuste sem valores fica vazio",
     {{"SIT_TRIB", "090"}, {"NFE_FINALIDADE_EMISSAO", "3"}, {"VR_TOTAL", 0.0}},
     {"<ICMS><ICMS90></ICMS90></ICMS>"},
     {}},
    {"CSOSN 201 sempre tem crédito",
     {{"SIT_TRIB", "0201"}, {"CRT", 1}},
     {"<pCredSN>0.00</pCredSN><vCredICMSSN>0.00</vCredICMSSN></ICMSSN201>"},
     {}},
    {"Venda interestadual a não contribuinte",
     {{"IDDEST", 2},
      {"IND_FINAL", 1},
      {"INDIEDEST", "9"},
      {"VL_BC", 100.0},
      {"ALIQ_ICMS_INTER", 12.0}},
     {"</COFINS><ICMSUFDest><vBCUFDest>100.00</vBCUFDest>", "<pICMSInter>12.00</pICMSInter>",
      "</ICMSUFDest></imposto>"},
     {}},
    {"Venda interestadual a contribuinte",
     {{"IDDEST", 2}, {"IND_FINAL", 1}, {"INDIEDEST", "1"}},
     {},
     {"<ICMSUFDest>"}},
    {"PIS e COFINS por situação",
     {{"CST_PIS", "07"}, {"CST_COFINS", "49"}, {"BASE_COFINS", 10.0}},
     {"<PIS><PISNT><CST>07</CST></PISNT></PIS>",
      "<COFINS><COFINSOutr><CST>49</CST><vBC>10.00</vBC><pCOFINS>0.00</pCOFINS>"
      "<vCOFINS>0.00</vCOFINS></COFINSOutr></COFINS>"},
     {}},
    {"Texto adicional e tributos aproximados",
     {{"INF_ADC_ITEM", "Lote <A>"}, {"TRIB_LEI_TRANSP", 3.5}},
     {"<imposto><vTotTrib>3.50</vTotTrib><ICMS>",
      "</imposto><infAdProd>Lote &lt;A&gt;</infAdProd></det>"},
     {}},
};

class ItemNFeCasos : public ItemNFe, public ::testing::WithParamInterface<Caso> {};

TEST_P(ItemNFeCasos, WritesTheItemAsTheRowAsks)
{
    const Caso &caso = GetParam();
    const QString doc = det(caso.linha);
    EXPECT_TRUE(doc.startsWith(s("<det nItem=\"1\"><prod><cProd>P1</cProd>"))) << doc.toStdString();
    EXPECT_TRUE(doc.endsWith(s("</det>"))) << doc.toStdString();
    for (const char *piece : caso.contem)
        EXPECT_TRUE(doc.contains(s(piece))) << piece << "\n" << doc.toStdString();
    for (const char *piece : caso.naoContem)
        EXPECT_FALSE(doc.contains(s(piece))) << piece << "\n" << doc.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, ItemNFeCasos, ::testing::ValuesIn(kCasos));

TEST_F(ItemNFe, MedicineBatchesGiveOneTraceEachAndTheLastMaximumPrice)
{
    const double precos[] = {10, 20, 30};
    for (int seq = 1; seq <= 3; ++seq)
        g.exec("INSERT INTO NF_LANC_ITEM_LOTE_MED (COD_EMP, COD_DIV, COD_LANC, ITEM, SEQ, LOTE,"
               " QTD, DT_FABRIC, DT_VALIDADE, VR_PMC) VALUES (1, 1, 999, 1, ?, ?, 2, ?, ?, ?)",
               {seq, QStringLiteral("L%1").arg(seq), QDateTime(QDate(2024, 1, seq), QTime(0, 0)),
                QDateTime(QDate(2026, 1, seq), QTime(0, 0)), precos[seq - 1]});
    const QString doc = det({});
    EXPECT_EQ(doc.count(s("<rastro>")), 3) << doc.toStdString();
    EXPECT_TRUE(doc.contains(s("<rastro><nLote>L3</nLote><qLote>2.000</qLote>"
                               "<dFab>2024-01-03</dFab><dVal>2026-01-03</dVal></rastro>"
                               "<med><cProdANVISA>0000000000000</cProdANVISA>"
                               "<vPMC>30.00</vPMC></med></prod>")))
        << doc.toStdString();
    EXPECT_EQ(doc.count(s("<med>")), 1);
}

const Campos kComplementar{
    {"NFE_CHAVEACESSO_NFCOMP", "35240412345678000195550010000000081000000088"}, {"nNF", 10}};

TEST_F(ItemNFe, ComplementaryIcmsItemCarriesTheComplementaryAmounts)
{
    complementar({100.0, 18.0, 0.0, 0.0, 0.0, 0.0}, "07", "99");
    const QString doc = det(kComplementar);
    EXPECT_EQ(doc, s("<det nItem=\"1\"><prod><cProd>999999</cProd><cEAN>SEM GTIN</cEAN>"
                     "<xProd>Complemento de ICMS</xProd><NCM>00000000</NCM><CFOP>5102</CFOP>"
                     "<uCom>-</uCom><qCom>0.0000</qCom><vUnCom>0.0000</vUnCom><vProd>0.00</vProd>"
                     "<cEANTrib>SEM GTIN</cEANTrib><uTrib>-</uTrib><qTrib>0.0000</qTrib>"
                     "<vUnTrib>0.0000</vUnTrib><indTot>0</indTot></prod><imposto><ICMS><ICMS00>"
                     "<orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>100.00</vBC>"
                     "<pICMS>18.00</pICMS><vICMS>18.00</vICMS></ICMS00></ICMS>"
                     "<PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSOutr><CST>99</CST>"
                     "<qBCProd>0.0000</qBCProd><vAliqProd>0.0000</vAliqProd>"
                     "<vCOFINS>0.00</vCOFINS></COFINSOutr></COFINS></imposto></det>"));
}

TEST_F(ItemNFe, ComplementaryIpiOnAZeroBaseRefusesTheInvoice)
{
    complementar({0.0, 0.0, 0.0, 0.0, 0.0, 5.0}, "07", "99");
    try {
        det(kComplementar);
        FAIL() << "o complemento foi escrito";
    } catch (const Error &e) {
        EXPECT_EQ(errorMessage(e),
                  s("Complemento de IPI com valor 5.00 e base de cálculo do IPI zerada."));
    }
}

} // namespace

namespace {

db::RowSet linhas(std::initializer_list<const char *> names, const QList<QVariantList> &rows)
{
    db::RowSet set;
    for (const char *name : names)
        set.columns << QString::fromLatin1(name);
    set.rows = rows;
    return set;
}

// Rows of the item row's line (company 1, branch 1, invoice 999, item 1) in a table, the
// key's columns first.
void gravaDaLinha(db::Database &db, const char *tabela, const char *colunas,
                  const QList<QVariantList> &linhas)
{
    const qsizetype n = QString::fromLatin1(colunas).split(QLatin1Char(',')).size();
    QStringList marcas(n + 4, QStringLiteral("?"));
    for (const QVariantList &linha : linhas)
        db.exec(QStringLiteral("INSERT INTO ") + QLatin1String(tabela) +
                    QStringLiteral(" (COD_EMP, COD_DIV, COD_LANC, ITEM, ") +
                    QLatin1String(colunas) + QStringLiteral(") VALUES (") +
                    marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                QVariantList{1, 1, 999, 1} + linha);
}

TEST_F(ItemNFe, ImportDeclarationsCarryTheirAdditionsAndThePurchaseOrder)
{
    const QVariantList comum{QDateTime(QDate(2024, 3, 1), QTime(0, 0)), s("Santos"), s("SP"),
                             QDateTime(QDate(2024, 3, 5), QTime(0, 0))};
    gravaDaLinha(g.f.db(), "NF_LANC_ITEM_DI",
                 "NUM_DI, DATA_DI, LOCAL_DESEMB, UF_DESEMB, DATA_DESEMB, VIA_TRANSP, VR_AFRMM,"
                 " TIPO_INTERMEDIO, CNPJ_ADQUIRENTE, UF_ADQUIRENTE, COD_EXPORTADOR",
                 {QVariantList{s("DI1 ")} + comum +
                      QVariantList{1, 25.0, 1, s("11222333000181"), s("SP"), s("EXP")},
                  QVariantList{s("DI2")} + comum +
                      QVariantList{7, 25.0, 2, s("11222333000181"), s("SP"), s("EXP")}});
    // One addition per declaration, named after it: the trimmed number reaches the query.
    gravaDaLinha(g.f.db(), "NF_LANC_ITEM_DI_ADI",
                 "NUM_DI, NUM_ADICAO, NUM_ADICAO_SEQ, COD_FABRIC, VLR_DESC_DI, NUM_ATO_DRAWBACK",
                 {{s("DI1 "), 1, 1, s("DI1"), 0.0, s("20240001")},
                  {s("DI2"), 1, 1, s("DI2"), 0.0, s("20240001")}});
    const QString doc = det({{"CFOP_MESTRE", "3127"},
                             {"HAB_IMPORTACAO", "S"},
                             {"CFOP_IT", "3127"},
                             {"NUM_PED_COMPRA", "PC1"},
                             {"NUM_ITEM_PED_COMPRA", 2}});
    EXPECT_TRUE(doc.contains(
        s("<indTot>1</indTot><DI><nDI>DI1</nDI><dDI>2024-03-01</dDI><xLocDesemb>Santos</xLocDesemb>"
          "<UFDesemb>SP</UFDesemb><dDesemb>2024-03-05</dDesemb><tpViaTransp>1</tpViaTransp>"
          "<vAFRMM>25.00</vAFRMM><tpIntermedio>1</tpIntermedio><cExportador>EXP</cExportador>"
          "<adi><nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic><cFabricante>DI1</cFabricante>"
          "<nDraw>20240001</nDraw></adi></DI>"
          "<DI><nDI>DI2</nDI>")))
        << doc.toStdString();
    EXPECT_TRUE(doc.contains(s("<tpViaTransp>7</tpViaTransp><tpIntermedio>2</tpIntermedio>"
                               "<CNPJ>11222333000181</CNPJ><UFTerceiro>SP</UFTerceiro>")))
        << doc.toStdString();
    EXPECT_TRUE(doc.contains(s("</DI><xPed>PC1</xPed><nItemPed>2</nItemPed></prod>")))
        << doc.toStdString();
}

TEST_F(ItemNFe, ExportRowWithOnlyTheDrawbackHasNoIndirectExport)
{
    gravaDaLinha(g.f.db(), "NF_LANC_ITEM_EXPORTACAO",
                 "SEQ, NUM_DRAWBACK, REG_EXPORTACAO, CHAVE_ACESSO_NFE, QTD_EXPORTADA",
                 {{1, s("20240001"), QVariant(), QVariant(), 0.0},
                  {2, QVariant(), s("RE1"), QVariant(), 2.5}});
    const QString doc = det({{"IDDEST", 3}});
    EXPECT_TRUE(doc.contains(s("<indTot>1</indTot><detExport><nDraw>20240001</nDraw></detExport>"
                               "<detExport><exportInd><nRE>RE1</nRE><qExport>2.5000</qExport>"
                               "</exportInd></detExport></prod>")))
        << doc.toStdString();
}

TEST_F(ItemNFe, ReturnedIpiOnlyOnReturnInvoices)
{
    const Campos devolvido{{"VL_IPI_DEVOL_IT", 5.0}, {"PERC_DEVOL", 100.0}};
    EXPECT_FALSE(det(devolvido).contains(s("<impostoDevol>")));
    c.devolucoes = linhas({"DEVOL"}, {{s("35240412345678000195550010000000091000000099")}});
    EXPECT_TRUE(det(devolvido).contains(
        s("</imposto><impostoDevol><pDevol>100.00</pDevol><IPI><vIPIDevol>5.00</vIPIDevol>"
          "</IPI></impostoDevol></det>")));
    EXPECT_FALSE(det({{"VL_IPI_DEVOL_IT", 0.0}}).contains(s("<impostoDevol>")));
}

} // namespace

namespace {

TEST_F(ItemNFe, EffectiveIcmsToAFinalConsumerFromTheParameterDateOn)
{
    g.exec("UPDATE NFE_PARAMETROS SET ENV_ICMS_EFETIVO = ?",
           {QDateTime(QDate(2024, 6, 1), QTime(0, 0))});
    CarregaParametrosNFe(g.dm, 1);
    const Campos final{{"SIT_TRIB", "060"}, {"IND_FINAL", 1}, {"VR_ICMS_EFETIVO", 7.0}};
    c.fixaDataServidor(QDate(2024, 5, 31));
    EXPECT_TRUE(det(final).contains(s("<ICMS60><orig>0</orig><CST>60</CST></ICMS60>")));
    c.fixaDataServidor(QDate(2024, 6, 1));
    EXPECT_TRUE(det(final).contains(
        s("<CST>60</CST><pRedBCEfet>0.0000</pRedBCEfet><vBCEfet>0.00</vBCEfet>"
          "<pICMSEfet>0.0000</pICMSEfet><vICMSEfet>7.00</vICMSEfet></ICMS60>")));
}

struct CasoComplemento {
    const char *nome;
    double baseIcms, icms, baseSt, st, baseIpi, ipi;
    int crt;
    QList<const char *> contem;
};

void PrintTo(const CasoComplemento &c, std::ostream *os)
{
    *os << c.nome;
}

const CasoComplemento kComplementos[] = {
    {"ICMS no Simples Nacional",
     100,
     18,
     0,
     0,
     0,
     0,
     1,
     {"<ICMSSN900><orig>0</orig><CSOSN>900</CSOSN><modBC>3</modBC><vBC>100.00</vBC>"
      "<pICMS>18.00</pICMS><vICMS>18.00</vICMS></ICMSSN900>"}},
    {"Só ST",
     0,
     0,
     100,
     17.5,
     0,
     0,
     3,
     {"<NCM>00000000</NCM><CEST>0000000</CEST>",
      "<ICMS10><orig>0</orig><CST>10</CST><modBC>0</modBC><vBC>0</vBC><pICMS>0</pICMS>"
      "<vICMS>0</vICMS><modBCST>0</modBCST><vBCST>100.00</vBCST><pICMSST>18.00</pICMSST>"
      "<vICMSST>17.50</vICMSST></ICMS10>"}},
    {"Só IPI",
     0,
     0,
     0,
     0,
     200,
     20,
     3,
     {"<xProd>Complemento de IPI</xProd>",
      "<ICMS90><orig>0</orig><CST>90</CST><modBC>3</modBC><vBC>0.00</vBC><pICMS>0.00</pICMS>"
      "<vICMS>0.00</vICMS></ICMS90>",
      "</ICMS><IPI><cEnq>999</cEnq><IPITrib><CST>99</CST><vBC>200.00</vBC><pIPI>10.00</pIPI>"
      "<vIPI>20.00</vIPI></IPITrib></IPI><PIS>"}},
    {"ICMS e IPI", 100, 18, 0, 0, 200, 20, 3, {"<xProd>Complemento de ICMS e IPI</xProd>"}},
};

class ComplementoNFe : public ItemNFe, public ::testing::WithParamInterface<CasoComplemento> {};

TEST_P(ComplementoNFe, WritesTheComplementaryAmounts)
{
    const CasoComplemento k = GetParam();
    complementar({k.baseIcms, k.icms, k.baseSt, k.st, k.baseIpi, k.ipi}, "99", "99");
    Campos linha = kComplementar;
    linha << Campo{"CRT", k.crt};
    const QString doc = det(linha);
    for (const char *piece : k.contem)
        EXPECT_TRUE(doc.contains(s(piece))) << piece << "\n" << doc.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, ComplementoNFe, ::testing::ValuesIn(kComplementos));

} // namespace

namespace {

TEST_F(ItemNFe, FailingExportQueryIsShownAndTheItemHasNoExportGroup)
{
    // The export rows' table is missing while the item is written.
    struct TabelaAusente {
        db::Database &db;
        TabelaAusente(db::Database &d) : db(d)
        {
            db.exec(s("ALTER TABLE NF_LANC_ITEM_EXPORTACAO RENAME TO NF_LANC_ITEM_EXPORTACAO_X"));
        }
        ~TabelaAusente()
        {
            db.exec(s("ALTER TABLE NF_LANC_ITEM_EXPORTACAO_X RENAME TO NF_LANC_ITEM_EXPORTACAO"));
        }
    } ausente{g.f.db()};
    const QString doc = det({{"IDDEST", 3}});
    EXPECT_FALSE(doc.contains(s("<detExport>"))) << doc.toStdString();
    EXPECT_TRUE(doc.contains(s("<indTot>1</indTot></prod>"))) << doc.toStdString();
    ASSERT_EQ(g.caixas.texts().size(), 1);
    EXPECT_TRUE(g.caixas.texts().first().startsWith(
        s("ERRO ao consultar grupo de exportação!\rMsg.Original: ")))
        << g.caixas.texts().first().toStdString();
    EXPECT_TRUE(g.caixas.texts().first().contains(s("NF_LANC_ITEM_EXPORTACAO"),
                                                  Qt::CaseInsensitive))
        << g.caixas.texts().first().toStdString();
}

} // namespace

TEST_F(ItemNFe, AnOrderTagThatIsNoElementNameIsLoggedAndLeftOut)
{
    c.log = &g.log;
    const QString doc =
        det(com(kPedidoPersonalizado, {{"TAG_DOC_RELACIONAL_PERSONALIZADO", "A<B"}, {"nNF", 77}}));
    EXPECT_TRUE(doc.contains(s("<xPed>123</xPed><nItemPed>0</nItemPed></prod>")))
        << doc.toStdString();
    EXPECT_EQ(g.log.linhas,
              QStringList{s("NF 77 item 1: a marca \"A<B\" do cadastro do cliente não é um nome "
                            "de elemento válido; o pedido vai só em xPed.")});
}
