#include "taxbooks/efd/sped_bloco_apoio.h"
#include "taxbooks/efd/sped_bloco_e.h"
#include "taxbooks/efd/sped_fiscal_generator.h"
#include "taxbooks/efd/sped_fiscal_run.h"
#include "taxbooks/tests/sped_file_checker.h"
#include "taxbooks/tests/sped_fiscal_fixture.h"
#include "taxbooks/tests/sped_recording_destination.h"

namespace tarvo::taxbooks::efd {
namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// The file's lines of one record, each split into its fields (REG first).
QList<QStringList> linhas(const QByteArray &arquivo, const char *registro)
{
    QList<QStringList> r;
    for (const QString &l : QString::fromLatin1(arquivo).split(s("\r\n"))) {
        QStringList campos = l.split(u'|');
        if (campos.size() > 2 && campos[1] == QLatin1String(registro))
            r << campos.mid(1, campos.size() - 2);
    }
    return r;
}

// The assessment's one row as its search gives it.
db::RowSet totaisE110(const QVariantList &valores)
{
    db::RowSet r;
    r.columns = QStringList{s("VL_TOT_DEBITOS"), s("VL_TOT_CREDITOS"), s("VL_AJ_CREDITOS"),
                            s("VL_TOT_AJ_CREDITOS"), s("VL_ESTORNO_CREDITO")};
    r.rows.append(valores);
    return r;
}

struct BlocoE : SpedFiscalFixture {

    // A document of documento() whose one item carries these amounts.
    void documentoComItem(qint64 id, QDate dia, const char *oper, double icms, double st = 0,
                          double ipi = 0, const char *uf = "MG")
    {
        documento(id, dia, oper);
        db.exec(s("UPDATE NF_C100 SET UF = ? WHERE ID_C100 = ?"), {s(uf), id});
        db.exec(s("UPDATE NF_C170 SET VL_BC_ICMS = ?, ALIQ_ICMS = 10, VL_ICMS = ?,"
                  " VL_ICMS_ST = ?, VL_IPI = ?, VL_BC_IPI = ?, CST_IPI = '50' WHERE ID_C100 = ?"),
                {icms * 10, icms, st, ipi, ipi > 0 ? 100.0 : 0.0, id});
    }
    QByteArray gera(TParamGeracao &p, int versao = 14)
    {
        const DesfechoSped d = GeraArquivoSped(db, p, versao);
        EXPECT_EQ(d.estado, DesfechoSped::Estado::Gerado)
            << d.mensagem.toStdString() << d.erros.join(u'\n').toStdString();
        const QByteArray bytes = leArquivo(arquivo());
        EXPECT_TRUE(testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(versao)).isEmpty())
            << testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(versao))
                   .join(u'\n')
                   .toStdString();
        return bytes;
    }
    TParamGeracao marco2020() { return param(QDate(2020, 3, 1), QDate(2020, 3, 31)); }
};

TEST(SpedBlocoEBalance, DebitsCreditsAndTheReversedCreditsOfLayout14)
{
    const struct {
        double debitos, creditos, estorno;
        int versao;
        double recolher, credor, quarto;
    } casos[] = {{1000, 400, 0, 14, 600, 0, 0},    {1000, 400, 50, 14, 650, 0, 50},
                 {1000, 400, 50, 13, 600, 0, 0},   {400, 1000, 0, 14, 0, 600, 0},
                 {400, 400, 0, 13, 0, 0, 0},       {400, 1000, 50, 14, 0, 550, 50},
                 {100.005, 0, 0, 14, 100.01, 0, 0}};
    for (const auto &c : casos) {
        const TotaisE110 t{c.debitos, c.creditos, 0, 0, c.estorno};
        const QVariantList e110 = camposE110(t, c.versao);
        ASSERT_EQ(e110.size(), 14);
        EXPECT_DOUBLE_EQ(e110[3].toDouble(), c.quarto) << c.debitos << " " << c.versao;
        EXPECT_DOUBLE_EQ(e110[9].toDouble(), c.recolher) << c.debitos << " " << c.versao;
        EXPECT_DOUBLE_EQ(e110[11].toDouble(), c.recolher);
        // the credit to carry is never negative
        EXPECT_DOUBLE_EQ(e110[12].toDouble(), c.credor) << c.debitos << " " << c.versao;
    }
    EXPECT_EQ(vencimentoIcmsSped(10, QDate(2020, 3, 5)), QDate(2020, 4, 10));
    EXPECT_EQ(vencimentoIcmsSped(0, QDate(2020, 2, 5)), QDate(2020, 2, 29));
    EXPECT_EQ(vencimentoIcmsSped(15, QDate(2019, 12, 20)), QDate(2020, 1, 15));
}

// Debits 1000 on an exit, credits 400 on an entry, March 2020, ten days to pay.
TEST_F(BlocoE, TheMonthsIcmsIsAssessedFromTheProcessedItemsAndDueByCalendar)
{
    documentoComItem(1, QDate(2020, 3, 5), "1", 1000);
    documentoComItem(2, QDate(2020, 3, 6), "0", 400);
    for (int versao : {13, 14, 18}) {
        TParamGeracao p = marco2020();
        const QByteArray bytes = gera(p, versao);
        EXPECT_TRUE(bytes.contains("|E001|0|\r\n|E100|01032020|31032020|\r\n"
                                   "|E110|1000,00|0,00|0,00|0,00|400,00|0,00|0,00|0,00|0,00|"
                                   "600,00|0,00|600,00|0,00|0,00|\r\n"
                                   "|E116|000|600,00|10042020|0462|||||032020|\r\n"))
            << bytes.toStdString();
    }
    // the other way round the balance is a credit to carry
    db.exec(s("UPDATE NF_C170 SET VL_ICMS = 1000 WHERE ID_C100 = 2"));
    db.exec(s("UPDATE NF_C170 SET VL_ICMS = 400 WHERE ID_C100 = 1"));
    TParamGeracao p = marco2020();
    const QList<QStringList> e110 = linhas(gera(p), "E110");
    ASSERT_EQ(e110.size(), 1);
    EXPECT_EQ(e110[0].mid(10),
              (QStringList{s("0,00"), s("0,00"), s("0,00"), s("600,00"), s("0,00")}));
    // E116 is written with its amount 0
    EXPECT_EQ(linhas(leArquivo(arquivo()), "E116").value(0).value(2), s("0,00"));
}

TEST_F(BlocoE, ReversedCreditsJoinTheDebitsInLayout14Only)
{
    // no table keeps a reversed credit yet: the assessment's search gives one
    const auto apuracao = [](db::Database &, const SP_ERP_CONS_E110_Args &) {
        return totaisE110({1000.0, 400.0, QVariant(), QVariant(), 50.0});
    };
    documentoComItem(1, QDate(2020, 3, 5), "1", 10);
    const struct {
        int versao;
        const char *e110, *e116;
    } casos[] = {{14,
                  "|E110|1000,00|0,00|0,00|50,00|400,00|0,00|0,00|0,00|0,00|650,00|0,00|650,00|"
                  "0,00|0,00|",
                  "|E116|000|650,00|10042020|0462|||||032020|"},
                 {13,
                  "|E110|1000,00|0,00|0,00|0,00|400,00|0,00|0,00|0,00|0,00|600,00|0,00|600,00|"
                  "0,00|0,00|",
                  "|E116|000|600,00|10042020|0462|||||032020|"}};
    for (const auto &c : casos) {
        TParamGeracao p = marco2020();
        p.rotinas.E110 = apuracao;
        const QByteArray bytes = gera(p, c.versao);
        EXPECT_TRUE(bytes.contains(c.e110)) << c.versao;
        EXPECT_TRUE(bytes.contains(c.e116)) << c.versao;
    }
}

// Debits 1000, credits 400 and credit adjustments of 100 and 50 in February 2024, ten days
// to pay: 450,00 due on 10 March, in every later layout.
TEST_F(BlocoE, TheBalanceAndItsDueDateInTheLaterLayouts)
{
    documentoComItem(1, QDate(2024, 2, 5), "1", 10);
    for (int versao : {15, 16, 17, 18}) {
        TParamGeracao p = param(QDate(2024, 2, 1), QDate(2024, 2, 29));
        p.rotinas.E110 = [](db::Database &, const SP_ERP_CONS_E110_Args &) {
            return totaisE110({1000.0, 400.0, 100.0, 50.0, QVariant()});
        };
        const QByteArray bytes = gera(p, versao);
        const QStringList e110 = linhas(bytes, "E110").value(0);
        EXPECT_EQ(e110.value(10), s("450,00")) << versao; // VL_SLD_APURADO
        EXPECT_EQ(e110.value(12), s("450,00")) << versao; // VL_ICMS_RECOLHER
        EXPECT_TRUE(bytes.contains("|E116|000|450,00|10032024|0462|||||022024|")) << versao;
    }
}

TEST_F(BlocoE, AnotherStatesDifalGoesUnderItsOwnRevenueCode)
{
    // an exit to São Paulo with its destination share and fund, one to the branch's own state
    documentoComItem(1, QDate(2020, 3, 5), "1", 10, 0, 0, "SP");
    db.exec(s("UPDATE NF_C100 SET VL_ICMS_UF_DEST = 30, VL_FCP = 5, VL_ICMS_UF_REMET = 2"
              " WHERE ID_C100 = 1"));
    documentoComItem(2, QDate(2020, 3, 6), "1", 10, 0, 0, "MG");
    TParamGeracao p = marco2020();
    const QByteArray bytes = gera(p);
    const QList<QStringList> e300 = linhas(bytes, "E300");
    ASSERT_EQ(e300.size(), 2);
    EXPECT_EQ(e300[0].value(1), s("MG"));
    EXPECT_EQ(e300[1].value(1), s("SP"));
    const QList<QStringList> e310 = linhas(bytes, "E310");
    ASSERT_EQ(e310.size(), 2);
    EXPECT_EQ(e310[1].mid(1, 3), (QStringList{s("1"), s("0,00"), s("30,00")}));
    EXPECT_EQ(e310[1].value(13), s("5,00"));
    EXPECT_EQ(e310[1].value(19), s("5,00"));
    const QList<QStringList> e316 = linhas(bytes, "E316");
    ASSERT_EQ(e316.size(), 2);
    // the sender's share under the branch's own state, the rest under the destination's code
    EXPECT_EQ(e316[0].mid(1, 4), (QStringList{s("000"), s("2,00"), s("10042020"), s("0462")}));
    EXPECT_EQ(e316[1].mid(1, 4), (QStringList{s("000"), s("35,00"), s("10042020"), s("100110")}));
    EXPECT_TRUE(bytes.contains("|E300|SP|01032020|31032020|\r\n|E310|"));

    // a return from Rio whose DIFAL outweighs the exits there leaves a credit, never negative
    documentoComItem(3, QDate(2020, 3, 7), "0", 10, 0, 0, "RJ");
    db.exec(s("UPDATE NF_C100 SET VL_ICMS_UF_DEST = 40, VL_FCP = 4, VL_ICMS_UF_REMET = 0"
              " WHERE ID_C100 = 3"));
    documentoComItem(4, QDate(2020, 3, 8), "1", 10, 0, 0, "RJ");
    db.exec(s("UPDATE NF_C100 SET VL_ICMS_UF_DEST = 15, VL_FCP = 0, VL_ICMS_UF_REMET = 0"
              " WHERE ID_C100 = 4"));
    TParamGeracao q = marco2020();
    const QList<QStringList> rio = linhas(gera(q), "E310");
    ASSERT_EQ(rio.size(), 3);
    EXPECT_EQ(rio[1].mid(1, 10),
              (QStringList{s("1"), s("0,00"), s("15,00"), s("0,00"), s("40,00"), s("0,00"),
                           s("0,00"), s("0,00"), s("0,00"), s("25,00")}));
    EXPECT_EQ(rio[1].value(20), s("4,00"));
    EXPECT_EQ(linhas(leArquivo(arquivo()), "E316").value(1).value(2), s("0,00"));
}

TEST_F(BlocoE, StIsCollectedPerStateOnlyWhenItWasRetained)
{
    const struct {
        double st;
        const char *indicador;
        bool e250;
    } casos[] = {{0, "0", false}, {12.5, "1", true}};
    for (const auto &c : casos) {
        db.exec(s("DELETE FROM NF_C170"));
        db.exec(s("DELETE FROM NF_C100"));
        db.exec(
            s("UPDATE NF_PARAM_SPED_FILIAL SET DIAS_VENCTO_E250 = 9, COD_RECEITA_E250 = '1414'"));
        documentoComItem(1, QDate(2020, 3, 5), "1", 10, c.st);
        TParamGeracao p = marco2020();
        const QByteArray bytes = gera(p);
        const QList<QStringList> e200 = linhas(bytes, "E200");
        ASSERT_EQ(e200.size(), 1);
        EXPECT_EQ(e200[0].value(1), s("MG"));
        const QList<QStringList> e210 = linhas(bytes, "E210");
        ASSERT_EQ(e210.size(), 1);
        EXPECT_EQ(e210[0].value(1), s(c.indicador));
        EXPECT_EQ(linhas(bytes, "E250").size(), c.e250 ? 1 : 0);
        if (c.e250) {
            EXPECT_EQ(e210[0].value(7), s("12,50"));
            EXPECT_EQ(e210[0].value(12), s("12,50"));
            EXPECT_EQ(linhas(bytes, "E250")[0],
                      (QStringList{s("E250"), s("002"), s("12,50"), s("09042020"), s("1414"),
                                   QString(), QString(), QString(), QString(), s("032020")}));
        }
    }
}

TEST_F(BlocoE, IpiIsAssessedForAnIndustryAndZerosStandForNothing)
{
    documentoComItem(1, QDate(2020, 3, 5), "1", 10, 0, 7);
    documentoComItem(2, QDate(2020, 3, 6), "0", 10, 0, 2);
    const struct {
        const char *ativ;
        bool completo;
        const char *bloco;
    } casos[] = {{"1", true, ""},
                 {"", true, ""}, {"0", true, "E500 E510 E510 E520"}, {"0", false, "E500 E520"}};
    for (const auto &c : casos) {
        db.exec(s("UPDATE NF_PARAM_EFDPISCOFINS SET IND_TIPO_ATIV = ?, IND_APUR_IPI = '0'"),
                {*c.ativ ? QVariant(s(c.ativ)) : QVariant()});
        testing::GravadorSped g(14);
        TParamGeracao p = marco2020();
        p.GeraCompleto = c.completo;
        jobs::JobControl ctl;
        GeraSpedFiscal(db, p, ctl, 14, g);
        EXPECT_FALSE(p.ErroGeracao);
        QStringList e5;
        for (const auto &ch : g.chamadas)
            if (ch.registro.startsWith(s("E5")))
                e5 << ch.registro;
        EXPECT_EQ(e5.join(u' '), s(c.bloco)) << c.ativ << c.completo;
        const QVariantList e520 = g.campos(s("E520"));
        if (!c.completo) {
            EXPECT_EQ(e520, (QVariantList{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}));
        } else if (!e520.isEmpty()) {
            EXPECT_EQ(e520, (QVariantList{0.0, 7.0, 2.0, 0.0, 0.0, 0.0, 5.0}));
        }
    }
    // a search that finds nothing writes zeros, never empty amounts
    TParamGeracao p = marco2020();
    p.rotinas.E520 = [](db::Database &, const PRC_ERP_CONS_E520_Args &) {
        db::RowSet r;
        r.columns =
            QStringList{s("VL_SD_ANT_IPI"), s("VL_DEB_IPI"), s("VL_CRED_IPI"), s("VL_OD_IPI"),
                        s("VL_OC_IPI"),     s("VL_SC_IPI"),  s("VL_SD_IPI")};
        return r;
    };
    EXPECT_TRUE(gera(p).contains("|E520|0,00|0,00|0,00|0,00|0,00|0,00|0,00|\r\n"));
}

TEST_F(BlocoE, ABranchWithoutDaysToPayIsRefusedBeforeAnyFile)
{
    db.exec(s("UPDATE NF_PARAM_SPED_FILIAL SET DIAS_VENCTO = NULL"));
    documentoComItem(1, QDate(2020, 3, 5), "1", 10);
    for (int versao = 14; versao <= 18; ++versao) {
        TParamGeracao p = marco2020();
        const DesfechoSped d = GeraArquivoSped(db, p, versao);
        EXPECT_EQ(d.estado, DesfechoSped::Estado::Falhou) << versao;
        EXPECT_EQ(d.mensagem,
                  s("Informe os dias para vencimento do ICMS nos parâmetros SPED da filial"));
        EXPECT_FALSE(d.informacao);
        EXPECT_TRUE(p.ErroGeracao);
        EXPECT_FALSE(QFile::exists(arquivo()));
    }
    // a block K run has no due date to work out
    TParamGeracao k = marco2020();
    k.GeraCompleto = false;
    EXPECT_EQ(GeraArquivoSped(db, k, 14).estado, DesfechoSped::Estado::Gerado);
}

TEST_F(BlocoE, AFailedAssessmentSearchEndsTheRunAndKeepsTheOlderFile)
{
    {
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("arquivo de outro mes\r\n");
    }
    const auto indisponivel = [](db::Database &, const SP_ERP_CONS_E110_Args &) -> db::RowSet {
        throw Error(s("tabela indisponível"));
    };
    documentoComItem(1, QDate(2020, 3, 5), "1", 10);
    TParamGeracao p = marco2020();
    p.rotinas.E110 = indisponivel;
    const DesfechoSped d = GeraArquivoSped(db, p, 14);
    EXPECT_EQ(d.estado, DesfechoSped::Estado::Falhou);
    EXPECT_EQ(d.mensagem, s("Erro na pesquisa do Registro E110. Msg Org: tabela indisponível"));
    EXPECT_FALSE(d.informacao);
    EXPECT_TRUE(p.ErroGeracao);
    EXPECT_EQ(leArquivo(arquivo()), QByteArray("arquivo de outro mes\r\n"));

    testing::GravadorSped g(14);
    TParamGeracao q = marco2020();
    q.rotinas.E110 = indisponivel;
    jobs::JobControl ctl;
    EXPECT_THROW(GeraSpedFiscal(db, q, ctl, 14, g), FalhaGeracaoSped);
    EXPECT_EQ(g.registros().constLast(), s("E100"));
    EXPECT_FALSE(g.registros().contains(s("G001")));
    EXPECT_FALSE(g.finalizado);
}

} // namespace
} // namespace tarvo::taxbooks::efd
