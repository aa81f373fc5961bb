// Layouts 15 to 18 of the SPED Fiscal: one catalogue per version from the one table of
// differences, and the one run writing K010, 1601 and 1010's IND_CART only where the layout
// has them.

#include "taxbooks/efd/sped_catalogue.h"
#include "taxbooks/efd/sped_fiscal_generator.h"
#include "taxbooks/efd/sped_fiscal_run.h"
#include "taxbooks/tests/sped_file_checker.h"
#include "taxbooks/tests/sped_fiscal_fixture.h"
#include "taxbooks/tests/sped_recording_destination.h"

#include <QDir>
#include <QFile>

namespace tarvo::taxbooks::efd {
namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

size_t campos(int versao, const char *registro)
{
    const RegistroSped *r = CatalogoSped::doLeiaute(versao).registro(s(registro));
    return r ? r->campos.size() : 0;
}

TEST(SpedFiscalLeiautes, EachCatalogueFollowsItsVersionsDifferences)
{
    const struct {
        int versao;
        size_t k010, r1601, r0220, c500, r1010;
    } casos[] = {{13, 0, 0, 2, 26, 12}, {14, 0, 0, 2, 32, 13}, {15, 0, 0, 2, 32, 13},
                 {16, 0, 0, 3, 39, 13}, {17, 1, 5, 3, 39, 13}, {18, 1, 5, 3, 39, 13}};
    for (const auto &c : casos) {
        EXPECT_EQ(campos(c.versao, "K010"), c.k010) << c.versao;
        EXPECT_EQ(campos(c.versao, "1601"), c.r1601) << c.versao;
        EXPECT_EQ(campos(c.versao, "0220"), c.r0220) << c.versao;
        EXPECT_EQ(campos(c.versao, "C500"), c.c500) << c.versao;
        EXPECT_EQ(campos(c.versao, "1010"), c.r1010) << c.versao;
        EXPECT_EQ(CatalogoSped::doLeiaute(c.versao).versao(), c.versao);
    }
    // K010 opens block K before the period; 1601 closes block 1's declarations
    const CatalogoSped &v18 = CatalogoSped::doLeiaute(18);
    EXPECT_LT(v18.registro(s("K010"))->ordem, v18.registro(s("K100"))->ordem);
    EXPECT_GT(v18.registro(s("1601"))->ordem, v18.registro(s("1110"))->ordem);
    EXPECT_LT(v18.registro(s("1601"))->ordem, v18.registro(s("1990"))->ordem);
    EXPECT_EQ(v18.registro(s("0220"))->campos.back().nome, std::string("COD_BARRA"));
    EXPECT_THROW(CatalogoSped::doLeiaute(19), Error);
    EXPECT_THROW(leiauteSpedFiscal(12), Error);
}

// Branch 3 declaring its card sales and the complete block K layout, with a stock at the
// end of April and one month of card totals through an institution and an intermediary.
struct Leiautes : SpedFiscalFixture {
    Leiautes()
    {
        db.exec(s("UPDATE NF_PARAM_SPED_FILIAL SET REGISTRO_1601 = 'S', LEIAUTE_K010 = 1"
                  " WHERE COD_EMP = 1 AND COD_DIV = 3"));
        db.exec(s("INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, SALDO_QTD,"
                  " CUSTO_MEDIO, SALDO_VALOR) VALUES (1, 3, 1, '04/2016', 8, 5, 40)"));
        db.exec(s("INSERT INTO TINSTITUICAO_FINANCEIRA (ID, RAZAO_SOCIAL, CNPJ, COD_MUN, ENDERECO)"
                  " VALUES (7, 'Banco Cartões', '11222333000343', 3106200, 'Rua D')"));
        db.exec(s("INSERT INTO VD_INTERMEDIARIOS_OPERACAO (ID, RAZAO_SOCIAL, CNPJ, COD_MUN,"
                  " ENDERECO) VALUES (2, 'Loja Virtual', '11222333000424', 3106200, 'Rua E')"));
        db.exec(s("INSERT INTO NF_1601 (COD_EMP, COD_DIV, MES_ANO, COD_PART_IP, COD_PART_IT,"
                  " TOT_VS, TOT_ISS, TOT_OUTROS) VALUES (1, 3, '03/2016', 'F7', 'I2', 150.5, 0,"
                  " 10), (2, 3, '03/2016', 'F7', 'I2', 999, 0, 0), (1, 3, '05/2016', 'F7', '',"
                  " 77, 0, 0)"));
    }

    TParamGeracao paramLeiaute()
    {
        TParamGeracao p = param();
        p.registros[s("1601")] = true;
        return p;
    }
};

TEST_F(Leiautes, K010And1601AndTheCardIndicatorOnlyFrom017On)
{
    documento(1, QDate(2016, 3, 20));
    const struct {
        int versao;
        bool novos;
    } casos[] = {{15, false}, {16, false}, {17, true}, {18, true}};
    for (const auto &c : casos) {
        testing::GravadorSped gravador(c.versao);
        TParamGeracao p = paramLeiaute();
        jobs::JobControl ctl;
        GeraSpedFiscal(db, p, ctl, c.versao, gravador);
        EXPECT_FALSE(p.ErroGeracao) << c.versao;
        const QStringList r = gravador.registros();
        EXPECT_EQ(gravador.campos(s("0000")).value(0).toString(),
                  QStringLiteral("%1").arg(c.versao, 3, 10, QChar(u'0')));
        EXPECT_EQ(r.contains(s("K010")), c.novos) << c.versao;
        EXPECT_EQ(r.contains(s("1601")), c.novos) << c.versao;
        EXPECT_EQ(gravador.campos(s("1010")).value(6).toString(), c.novos ? s("S") : s("N"));
        EXPECT_TRUE(r.contains(s("K200"))) << c.versao;
        if (!c.novos) {
            EXPECT_EQ(r.count(s("0150")), 1) << c.versao;
            continue;
        }
        EXPECT_EQ(gravador.campos(s("K010")), QVariantList{s("1")});
        EXPECT_EQ(r.indexOf(s("K010")), r.indexOf(s("K001")) + 1);
        // the branch's own company, the run's months only
        EXPECT_EQ(r.count(s("1601")), 1);
        const QVariantList r1601 = gravador.campos(s("1601"));
        EXPECT_EQ(r1601.value(0).toString(), s("F7"));
        EXPECT_EQ(r1601.value(1).toString(), s("I2"));
        EXPECT_DOUBLE_EQ(r1601.value(2).toDouble(), 150.5);
        EXPECT_DOUBLE_EQ(r1601.value(4).toDouble(), 10);
        // 0150 then lists the institution and the intermediary as companies of Brazil
        EXPECT_EQ(r.count(s("0150")), 3);
        QStringList codigos;
        for (const auto &ch : gravador.chamadas)
            if (ch.registro == u"0150")
                codigos << ch.campos.value(0).toString();
        EXPECT_EQ(codigos, (QStringList{s("CLI50"), s("F7"), s("I2")}));
        const QVariantList f7 = gravador.chamadas[r.indexOf(s("0150")) + 1].campos;
        EXPECT_EQ(f7.value(1).toString(), s("Banco Cartões"));
        EXPECT_EQ(f7.value(2).toString(), s("1058"));
        EXPECT_EQ(f7.value(3).toString(), s("11222333000343"));
        EXPECT_EQ(f7.value(4).toString(), QString());
    }
}

// K010 reads the branch's own row, by company and branch: another company's row of the same
// branch code is none of it.
TEST_F(Leiautes, ABranchWithoutSpedParametersDeclaresTheSimplifiedBlockK)
{
    db.exec(s("DELETE FROM NF_PARAM_SPED_FILIAL WHERE COD_EMP = 1 AND COD_DIV = 3"));
    db.exec(s("INSERT INTO NF_PARAM_SPED_FILIAL (COD_EMP, COD_DIV, LEIAUTE_K010) VALUES"
              " (2, 3, 1)"));
    for (int versao : {17, 18}) {
        testing::GravadorSped gravador(versao);
        TParamGeracao p = paramLeiaute();
        p.GeraCompleto = false;
        p.registros[s("K010")] = true;
        jobs::JobControl ctl;
        GeraSpedFiscal(db, p, ctl, versao, gravador);
        EXPECT_FALSE(p.ErroGeracao) << versao;
        EXPECT_EQ(gravador.campos(s("K010")), QVariantList{s("0")}) << versao;
    }
}

TEST_F(Leiautes, From017OnTheK010RowSwitchesThePeriodAndTheStock)
{
    documento(1, QDate(2016, 3, 20));
    const struct {
        int versao;
        bool k010, k100, k200;
    } casos[] = {{15, false, true, true},
                 {15, true, false, false},
                 {18, true, false, true},
                 {18, false, true, false}};
    for (const auto &c : casos) {
        testing::GravadorSped gravador(c.versao);
        TParamGeracao p = paramLeiaute();
        p.registros[s("K010")] = c.k010;
        p.registros[s("K100")] = c.k100;
        jobs::JobControl ctl;
        GeraSpedFiscal(db, p, ctl, c.versao, gravador);
        EXPECT_EQ(gravador.registros().contains(s("K200")), c.k200) << c.versao << c.k010;
        EXPECT_EQ(gravador.campos(s("K001")), QVariantList{c.k200 ? s("0") : s("1")});
    }
}

TEST_F(Leiautes, ABlockKRunOf018WritesItsFixedRecordsOnly)
{
    documento(1, QDate(2016, 3, 20));
    db.exec(s("UPDATE TDIVISAO SET IE_ST = '123.456', UF_ST = 'SP' WHERE COD_EMP = 1"
              " AND COD_DIV = 3"));
    testing::GravadorSped gravador(18);
    TParamGeracao p = paramLeiaute();
    p.GeraCompleto = false;
    jobs::JobControl ctl;
    GeraSpedFiscal(db, p, ctl, 18, gravador);
    EXPECT_FALSE(p.ErroGeracao);
    EXPECT_EQ(gravador.registros().join(u' '),
              s("0000 0001 0005 0015 0100 0190 0200 0990 B001 B990 C001 C990 D001 D990 E001 E100 "
                "E110 E990 G001 G990 H001 H990 K001 K010 K100 K200 K990 1001 1010 1601 1990 "
                "9001 9900 9990 9999"));
    EXPECT_EQ(gravador.campos(s("C001")), QVariantList{s("1")});
}

TEST_F(Leiautes, PointOfSaleOf018LeavesOutTheDocumentsAndTheirTables)
{
    documento(1, QDate(2016, 3, 20), "0", 5, 0, 0, 0);
    testing::GravadorSped gravador(18);
    TParamGeracao p = paramLeiaute();
    p.Geracao = 3;
    jobs::JobControl ctl;
    GeraSpedFiscal(db, p, ctl, 18, gravador);
    const QStringList r = gravador.registros();
    for (const char *fora : {"0150", "0400", "0450", "0460", "C100", "C500", "D100"})
        EXPECT_FALSE(r.contains(s(fora))) << fora;
    EXPECT_TRUE(r.contains(s("9999")));
}

TEST_F(Leiautes, A015FileOfMidMonthCoversTheWholeMonthAndPassesTheChecker)
{
    documento(1, QDate(2016, 4, 16));
    TParamGeracao p = paramLeiaute();
    p.DataInicial = QDate(2016, 4, 15);
    p.DataFinal = QDate(2016, 4, 20);
    const DesfechoSped d = GeraArquivoSped(db, p, 15);
    ASSERT_EQ(d.estado, DesfechoSped::Estado::Gerado)
        << d.mensagem.toStdString() << d.erros.join(u'\n').toStdString();
    const QByteArray bytes = leArquivo(arquivo());
    EXPECT_TRUE(testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(15)).isEmpty())
        << testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(15))
               .join(u'\n')
               .toStdString();
    EXPECT_TRUE(bytes.startsWith("|0000|015|0|01042016|30042016|"));
    EXPECT_TRUE(bytes.contains("|1010|N|N|N|N|N|N|N|N|N|N|N|N|N|\r\n"));
    EXPECT_FALSE(bytes.contains("|K010|"));
    EXPECT_FALSE(bytes.contains("|1601|"));
}

TEST_F(Leiautes, A018FileWritesK010And1601AndPassesTheChecker)
{
    documento(1, QDate(2016, 3, 20));
    TParamGeracao p = paramLeiaute();
    const DesfechoSped d = GeraArquivoSped(db, p, 18);
    ASSERT_EQ(d.estado, DesfechoSped::Estado::Gerado)
        << d.mensagem.toStdString() << d.erros.join(u'\n').toStdString();
    const QByteArray bytes = leArquivo(arquivo());
    EXPECT_TRUE(testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(18)).isEmpty())
        << testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(18))
               .join(u'\n')
               .toStdString();
    EXPECT_TRUE(bytes.startsWith("|0000|018|"));
    // "|" never reaches a field
    EXPECT_TRUE(bytes.contains("|0150|CLI50|Mercado  Central|1058|11444777000161||"));
    EXPECT_TRUE(bytes.contains("|K001|0|\r\n|K010|1|\r\n|K100|"));
    EXPECT_TRUE(bytes.contains("|1601|F7|I2|150,50|0,00|10,00|\r\n"));
    EXPECT_TRUE(bytes.contains("|1010|N|N|N|N|N|N|S|N|N|N|N|N|N|\r\n"));
    EXPECT_TRUE(bytes.contains("|9900|1601|1|\r\n"));
}

// CNPJ for "J" alone ("j" is a person's), and both only for a participant of Brazil.
TEST_F(Leiautes, TheParticipantsDocumentFollowsItsKindAndCountry)
{
    documento(1, QDate(2016, 3, 20));
    const struct {
        const char *pessoa;
        int pais;
        const char *codPais, *cnpj, *cpf;
    } casos[] = {{"J", 1058, "1058", "11444777000161", ""},
                 {"j", 1058, "1058", "", "11444777000161"},
                 {"J", 249, "0249", "", ""}};
    for (const auto &c : casos) {
        db.exec(s("UPDATE TCLIENTES SET PESSOA_FJ = ? WHERE COD_EMP = 1 AND COD_CLI = 50"),
                {s(c.pessoa)});
        db.exec(s("UPDATE TCIDADES SET COD_PAIS = ? WHERE COD_EMP = 1 AND COD_CID = 10"), {c.pais});
        testing::GravadorSped gravador(18);
        TParamGeracao p = paramLeiaute();
        jobs::JobControl ctl;
        GeraSpedFiscal(db, p, ctl, 18, gravador);
        const QVariantList r0150 = gravador.campos(s("0150"));
        EXPECT_EQ(r0150.value(2).toString(), s(c.codPais)) << c.pessoa << c.pais;
        EXPECT_EQ(r0150.value(3).toString(), s(c.cnpj)) << c.pessoa << c.pais;
        EXPECT_EQ(r0150.value(4).toString(), s(c.cpf)) << c.pessoa << c.pais;
    }
}

// 0200 passes the product's ICMS rate as decimal text; the writer gives it the layout's form.
TEST_F(Leiautes, TheItemsRateGoesAsDecimalText)
{
    documento(1, QDate(2016, 3, 20));
    const struct {
        QVariant icms;
        const char *argumento, *linha;
    } casos[] = {{7.50, "7,5", "|0200|1|Produto 1|||UN|00|||||7,50||"},
                 {QVariant(), "", "|0200|1|Produto 1|||UN|00|||||||"}};
    for (const auto &c : casos) {
        db.exec(s("UPDATE CE_PRODUTOS SET ICMS = ? WHERE COD_EMP = 1 AND COD_PROD = 1"), {c.icms});
        testing::GravadorSped gravador(18);
        TParamGeracao p = paramLeiaute();
        jobs::JobControl ctl;
        GeraSpedFiscal(db, p, ctl, 18, gravador);
        EXPECT_EQ(gravador.campos(s("0200")).value(10).toString(), s(c.argumento));
        TParamGeracao f = paramLeiaute();
        ASSERT_EQ(GeraArquivoSped(db, f, 18).estado, DesfechoSped::Estado::Gerado);
        EXPECT_TRUE(leArquivo(arquivo()).contains(c.linha)) << c.argumento;
    }
}

// A key one digit short: the writer refuses the C100, the later blocks are still written and
// logged, and the older file stays as it was.
TEST_F(Leiautes, ARecordRefusedInBlockCOf018KeepsTheOlderFile)
{
    {
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("arquivo anterior\r\n");
    }
    documento(1, QDate(2016, 3, 20));
    db.exec(s("UPDATE NF_C100 SET CHV_NFE = '3516031122233300018155001000000001100000001'"));
    TParamGeracao p = paramLeiaute();
    const DesfechoSped d = GeraArquivoSped(db, p, 18);
    EXPECT_EQ(d.estado, DesfechoSped::Estado::ComErros);
    EXPECT_TRUE(p.ErroGeracao);
    ASSERT_FALSE(d.erros.isEmpty());
    EXPECT_TRUE(d.erros[0].contains(s("Registro C100 - Campo CHV_NFE")))
        << d.erros[0].toStdString();
    EXPECT_EQ(leArquivo(arquivo()), QByteArray("arquivo anterior\r\n"));
    // no temporary file is left behind either
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{s("ERRO.txt"), s("SPED.TXT")}));
    // the run went on past block C: block 1 and the totals were written too
    testing::GravadorSped gravador(18);
    gravador.recusar = {s("C100")};
    TParamGeracao g = paramLeiaute();
    jobs::JobControl ctl;
    GeraSpedFiscal(db, g, ctl, 18, gravador);
    EXPECT_TRUE(g.ErroGeracao);
    const QStringList r = gravador.registros();
    for (const char *depois : {"D001", "E110", "K010", "1601", "9999"})
        EXPECT_TRUE(r.contains(s(depois))) << depois;
    EXPECT_TRUE(gravador.finalizado);
}

} // namespace
} // namespace tarvo::taxbooks::efd
