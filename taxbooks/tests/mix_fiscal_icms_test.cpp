#include "taxbooks/mix_fiscal_icms.h"
#include "taxbooks/mix_fiscal_log.h"
#include "taxbooks/tests/mix_fiscal_fixture.h"

using namespace tarvo;
using namespace tarvo::taxbooks;
using namespace tarvo::taxbooks::testing;

namespace {

struct IcmsMixFiscal : MixFiscalFixture {
    RelacaoMXF r = relaciona(3);
    ContextoRunMXF ctx = contexto(r);
    QHash<int, QString> textos = TextosFiscaisCST(db, 1);

    QList<CorrecaoICMS> lista() { return CarregaListaICMS(db, ctx); }
    // Every regular scenario of the row linked to the text of its CST.
    void vinculaRegulares(CorrecaoICMS &l)
    {
        for (CenarioICMS &c : l.regular)
            c.codTexto = c.cst == u"60"_s ? 160 : 100;
        CalculaVinculosICMS(l, textos);
    }
};

CorrecaoICMS comCsts(std::array<const char *, 4> regular, std::array<int, 4> textos,
                     std::array<const char *, 4> vinculos,
                     std::array<const char *, 3> simplesVinculos = {"", "", ""})
{
    CorrecaoICMS l;
    for (int i = 0; i < 4; ++i) {
        l.regular[i].cst = QString::fromLatin1(regular[i]);
        l.regular[i].codTexto = textos[i];
        l.regular[i].cstVinc = QString::fromLatin1(vinculos[i]);
    }
    for (int i = 0; i < 3; ++i) {
        l.simples[i].cst = u"102"_s;
        l.simples[i].cstVinc = QString::fromLatin1(simplesVinculos[i]);
        l.simples[i].codTexto = l.simples[i].cstVinc.isEmpty() ? 0 : 101;
    }
    return l;
}

TEST(MixFiscalIcmsLinks, RegularScenariosFirstThenTheSimplesNacional)
{
    struct Caso {
        const char *nome;
        CorrecaoICMS linha;
        bool passa;
    };
    const Caso casos[] = {
        {"four linked, Simples Nacional not", comCsts({"00", "00", "00", "60"}, {1, 1, 1, 2},
                                                      {"00", "00", "00", "60"}), true},
        {"SNC left at 0", comCsts({"00", "00", "00", "60"}, {1, 1, 1, 0}, {"00", "00", "00", ""}),
         false},
        {"a text of another CST", comCsts({"00", "00", "00", "60"}, {1, 1, 1, 1},
                                          {"00", "00", "00", "00"}), false},
        {"an empty CST needs a blank-CST text", comCsts({"00", "", "00", "60"}, {1, 3, 1, 2},
                                                        {"00", "", "00", "60"}), true},
        {"only the Simples Nacional linked", comCsts({"00", "00", "00", "60"}, {0, 0, 0, 0},
                                                     {"", "", "", ""}, {"102", "102", "102"}), true},
        {"Simples Nacional with one missing", comCsts({"00", "00", "00", "60"}, {0, 0, 0, 0},
                                                      {"", "", "", ""}, {"102", "", "102"}), false},
        {"no link at all", comCsts({"00", "00", "00", "60"}, {0, 0, 0, 0}, {"", "", "", ""}), false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(VinculosConferemICMS(c.linha), c.passa) << c.nome;
}

TEST(MixFiscalIcmsLinks, ModalityDecidesTheMvaAndTheRedRow)
{
    struct Caso {
        const char *tipo;
        const char *modalidade;
        bool mva;
        bool vermelha;
    };
    for (const Caso &c : {Caso{"4", "MVA (%)", true, false}, Caso{"5", "PAUTA - VALOR", false, true},
                          Caso{"0", "PREÇO FINAL", false, true}, Caso{"", "NÃO POSSUI", false, false}}) {
        CorrecaoICMS l;
        l.tipoMva = QString::fromLatin1(c.tipo);
        l.modBcSt = QString::fromUtf8(c.modalidade);
        l.mva = 35.5;
        EXPECT_EQ(AtualizaMvaICMS(l), c.mva ? u"S"_s : u"N"_s) << c.tipo;
        EXPECT_EQ(LinhaVermelhaICMS(l), c.vermelha) << c.tipo;
    }
}

TEST(MixFiscalIcmsGroups, ConfirmingChecksTheTextsAndReplacesEveryChoice)
{
    const QHash<int, QString> textos{{100, u"00"_s}, {160, u"60"_s}};
    QList<CorrecaoICMS> lista{comCsts({"00", "00", "00", "60"}, {7, 7, 7, 7}, {"", "", "", ""})};
    lista[0].regular[0].alq = 18;
    QList<GrupoCSTMXF> grupos = MontaAgrupamentos(lista);
    // 00 at 18 %, 00 at 0 %, 60 and the CSOSN 102, in CST order.
    ASSERT_EQ(grupos.size(), 4);
    EXPECT_EQ(grupos[0].cst, u"00"_s);
    EXPECT_EQ(grupos[3].cst, u"60"_s);
    grupos[3].codTexto = 100;
    EXPECT_EQ(ConfereAgrupamentos(grupos, textos),
              u"CST vinculada ao texto fiscal não condiz com CST do agrupamento com alíquota e"
              " redução de base de cálculo de ICMS!"_s);
    grupos[3].codTexto = 999;
    EXPECT_EQ(ConfereAgrupamentos(grupos, textos), u"Texto fiscal informado não existe!"_s);
    grupos[3].codTexto = 160;
    for (GrupoCSTMXF &g : grupos)
        if (g.cst == u"00"_s && g.aliq == 18)
            g.codTexto = 100;
    EXPECT_EQ(ConfereAgrupamentos(grupos, textos), QString());
    AplicaAgrupamentos(lista, grupos, textos);
    EXPECT_EQ(lista[0].regular[0].codTexto, 100);
    EXPECT_EQ(lista[0].regular[1].codTexto, 0); // its group was left without a text
    EXPECT_EQ(lista[0].regular[3].codTexto, 160);
    EXPECT_EQ(lista[0].regular[3].cstVinc, u"60"_s);
}

TEST_F(IcmsMixFiscal, TheListCarriesTheServicesValuesForTheCompanysProducts)
{
    correcaoIcms(r, 1);
    correcaoIcms(r, 9, "5");
    const QList<CorrecaoICMS> l = lista();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].modBcSt, u"MVA (%)"_s);
    EXPECT_EQ(l[0].regular[0].cst, u"00"_s);
    EXPECT_DOUBLE_EQ(l[0].regular[0].alq.toDouble(), 18);
    EXPECT_EQ(l[0].regular[3].cst, u"60"_s);
    EXPECT_EQ(l[0].simples[0].cst, u"102"_s);
    EXPECT_EQ(l[0].regular[0].codTexto, 0);
    EXPECT_EQ(textos.value(160), u"60"_s);
}

TEST_F(IcmsMixFiscal, ALinkedProductRewritesTheLinesOfItsScenarioCfops)
{
    correcaoIcms(r, 1);
    QList<CorrecaoICMS> l = lista();
    vinculaRegulares(l[0]);
    l[0].atualiza = true;
    const ResultadoRunMXF res = AtualizaICMS(db, ctx, l, controle);
    EXPECT_EQ(res.erro, QString());
    EXPECT_EQ(res.mensagem, u"Processo de atualização de ICMS dos produtos concluído!"_s);
    EXPECT_EQ(res.aviso, QString());
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM MXF_LOG_ATUALIZACAO_ITENS WHERE ID = ?"_s, {res.id}), 1);
    // The lines of CFOPs no scenario relates keep theirs.
    EXPECT_DOUBLE_EQ(linha(1, "1102", "ALIQ_ICMS").toDouble(), 12);
    EXPECT_EQ(linha(1, "1102", "COD_FISCAL").toInt(), 100);
    EXPECT_DOUBLE_EQ(linha(1, "5102", "ALIQ_ICMS").toDouble(), 18);
    EXPECT_EQ(linha(1, "5405", "COD_FISCAL").toInt(), 160);
    EXPECT_DOUBLE_EQ(linha(1, "5405", "ST_PERC_MVA").toDouble(), 35.5);
    EXPECT_EQ(db.scalar(u"SELECT CEST FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 1"_s)
                  .toString(),
              u"0300200"_s);
    QSqlQuery item = db.exec(u"SELECT SAC_CFOP, SAC_CSTVINC, SAS_CFOP, SNC_CST, TIPO_MVA"
                             " FROM MXF_LOG_ATUALIZACAO_ITENS WHERE ID = ? AND COD_PROD = 1"_s,
                             {res.id});
    ASSERT_TRUE(item.next());
    EXPECT_EQ(item.value(0).toString(), u"5102"_s);
    EXPECT_EQ(item.value(1).toString(), u"100"_s);
    EXPECT_TRUE(item.value(2).isNull()); // no CFOP related: not written
    EXPECT_EQ(item.value(3).toString(), u"60"_s);
    EXPECT_EQ(item.value(4).toString(), u"4"_s);
    EXPECT_TRUE(lista().isEmpty());
}

// The service's CEST is kept as its digits; one of more than seven digits is refused naming the
// field, and the product keeps its CEST and its lines.
TEST_F(IcmsMixFiscal, ACestLongerThanItsColumnIsRefusedNotCut)
{
    struct Caso {
        QString cest, gravado; // empty gravado: refused
    };
    const QList<Caso> casos{{u"28.038.00"_s, u"2803800"_s}, {u"03.002.001"_s, {}}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cest.toStdString());
        db.exec(u"UPDATE CE_PRODUTOS SET CEST = '1111111' WHERE COD_EMP = 1 AND COD_PROD = 1"_s);
        correcaoIcms(r, 1);
        db.exec(u"UPDATE %1 SET CEST = ? WHERE CODIGO_PRODUTO = 1"_s.arg(r.tmpIcmsSaida),
                {c.cest});
        QList<CorrecaoICMS> l = lista();
        ASSERT_EQ(l.size(), 1);
        vinculaRegulares(l[0]);
        l[0].atualiza = true;
        const double antes = linha(1, "5102", "ALIQ_ICMS").toDouble();
        const ResultadoRunMXF res = AtualizaICMS(db, ctx, l, controle);
        const QString cest =
            db.scalar(u"SELECT CEST FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 1"_s)
                .toString();
        if (!c.gravado.isEmpty()) {
            EXPECT_EQ(res.erro, QString());
            EXPECT_EQ(cest, c.gravado);
            continue;
        }
        EXPECT_TRUE(res.erro.endsWith(u"O campo CEST aceita até 7 caracteres (informados 8)."_s))
            << res.erro.toStdString();
        EXPECT_EQ(cest, u"1111111"_s);
        EXPECT_DOUBLE_EQ(linha(1, "5102", "ALIQ_ICMS").toDouble(), antes);
        EXPECT_EQ(lista().size(), 1); // still pending
    }
}

TEST_F(IcmsMixFiscal, APriceListModalityKeepsTheStoredMva)
{
    correcaoIcms(r, 1, "5");
    QList<CorrecaoICMS> l = lista();
    EXPECT_TRUE(LinhaVermelhaICMS(l[0]));
    vinculaRegulares(l[0]);
    l[0].atualiza = true;
    const ResultadoRunMXF res = AtualizaICMS(db, ctx, l, controle);
    EXPECT_EQ(res.erro, QString());
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM MXF_LOG_ATUALIZACAO_ITENS WHERE ID = ?"_s, {res.id}), 1);
    EXPECT_EQ(linha(1, "5405", "COD_FISCAL").toInt(), 160);
    EXPECT_DOUBLE_EQ(linha(1, "5405", "ST_PERC_MVA").toDouble(), 10);
    EXPECT_DOUBLE_EQ(linha(1, "5102", "ST_PERC_MVA").toDouble(), 10);
}

TEST_F(IcmsMixFiscal, EveryMarkedProductUnlinkedLeavesNoHeaderAndWarns)
{
    correcaoIcms(r, 1);
    correcaoIcms(r, 2);
    QList<CorrecaoICMS> l = lista();
    for (CorrecaoICMS &c : l)
        c.atualiza = true;
    l[1].regular[0].codTexto = 100;
    CalculaVinculosICMS(l[1], textos); // SAC linked, the other three not
    const ResultadoRunMXF res = AtualizaICMS(db, ctx, l, controle);
    EXPECT_EQ(res.mensagem, u"Não há produtos a serem atualizados!"_s);
    EXPECT_EQ(res.aviso, u"MARIA SILVA, ATENÇÃO!! Um ou mais produtos não foram atualizados por"
                         " falta de vínculo em algum texto fiscal condizente com a CST informada"
                         " pela MixFiscal!!"_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM MXF_LOG_ATUALIZACAO"_s), 0);
    EXPECT_EQ(linha(1, "5102", "ALIQ_ICMS").toDouble(), 12);
}

TEST_F(IcmsMixFiscal, ADiscardLogsEveryScenarioOfTheCorrection)
{
    correcaoIcms(r, 1);
    QList<CorrecaoICMS> l = lista();
    l[0].apaga = true;
    l[0].atualiza = true;
    AplicaMarcasICMS(l[0]);
    EXPECT_FALSE(l[0].atualiza);
    const ResultadoRunMXF res = RemoveAtualizacoesICMS(db, ctx, l, controle);
    EXPECT_EQ(res.mensagem, u"Atualizações removidas com sucesso!"_s);
    EXPECT_EQ(db.scalar(u"SELECT TIPO FROM MXF_LOG_ATUALIZACAO WHERE ID = ?"_s, {res.id}).toInt(), 3);
    EXPECT_EQ(db.scalar(u"SELECT SN_SSS_CST FROM MXF_LOG_ATUALIZACAO_ITENS WHERE ID = ?"_s, {res.id})
                  .toString(),
              u"102"_s);
    EXPECT_TRUE(lista().isEmpty());
}

} // namespace
