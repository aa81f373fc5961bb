// The EFD Contribuições run over a fixture month: the whole file in documental and consolidated
// mode against its golden copy and the file checker, and the rules of blocks 0, C, D and M.

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "taxbooks/efd/sped_catalogue.h"
#include "taxbooks/efd/sped_pipe_writer.h"
#include "taxbooks/efd_contribuicoes/gerador_contribuicoes.h"
#include "taxbooks/tests/efd_contribuicoes_fixture.h"
#include "taxbooks/tests/sped_file_checker.h"

using namespace Qt::StringLiterals;

namespace tarvo::taxbooks::efd_contribuicoes {
namespace {

using Estado = DesfechoContribuicoes::Estado;

// The month: an exit with PIS/COFINS, an exit without contribution (CST 06), a cancelled
// invoice, an NFC-e, an entry, an electricity bill and a transport document; and documents
// just outside the month that the typed period (15/03 to 10/04) would have caught.
struct MesContribuicoes : ContribuicoesFixture {
    MesContribuicoes()
    {
        documento(1, testing::dia(2), "1", "CLI50");
        documento(2, testing::dia(9), "1", "CLI50", "55", "00", "06", "2");
        documento(3, testing::dia(10), "1", "CLI50", "55", "02");
        documento(4, testing::dia(12), "1", "", "65", "00", "01", "3");
        documento(5, testing::dia(31), "0", "FOR70");
        documento(6, testing::dia(5, 4), "1", "CLI51");
        documento(7, testing::dia(28, 2), "1", "CLI51");
        contaEnergia(testing::dia(20));
        transporte(testing::dia(21));
    }

    DesfechoContribuicoes gera(TParamGeracao &p, int versao = 6)
    {
        return GeraArquivoContribuicoes(db, p, versao, temMovimento(db, p));
    }

    void confereArquivo(const char *golden, int versao = 6)
    {
        const QByteArray bytes = leArquivoContribuicoes(arquivo());
        const QStringList faltas =
            testing::verificaArquivoSped(bytes, efd::CatalogoSped::contribuicoes(versao));
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
        if (qEnvironmentVariableIsSet("TARVO_DUMP_EFD_CONTRIBUICOES")) {
            QFile f(qEnvironmentVariable("TARVO_DUMP_EFD_CONTRIBUICOES") + u'/' +
                    QString::fromLatin1(golden));
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        }
        EXPECT_EQ(bytes, leArquivoContribuicoes(QStringLiteral(TARVO_TEST_DATA "/") +
                                                QString::fromLatin1(golden)));
    }
};

TEST_F(MesContribuicoes, DocumentalMonthMatchesItsGoldenFileAndPassesTheChecker)
{
    TParamGeracao p = param();
    const DesfechoContribuicoes d = gera(p);
    ASSERT_EQ(d.estado, Estado::Gerado)
        << d.mensagem.toStdString() << d.erros.join(u'\n').toStdString();
    confereArquivo("efd_contribuicoes_documental_006.txt");
    EXPECT_FALSE(QFile::exists(erros()));
}

TEST_F(MesContribuicoes, ConsolidatedMonthMatchesItsGoldenFileAndPassesTheChecker)
{
    TParamGeracao p = param(ModoGeracao::Consolidado);
    const DesfechoContribuicoes d = gera(p);
    ASSERT_EQ(d.estado, Estado::Gerado)
        << d.mensagem.toStdString() << d.erros.join(u'\n').toStdString();
    confereArquivo("efd_contribuicoes_consolidado_006.txt");
    const QStringList l = linhas();
    EXPECT_EQ(doRegistro(l, u"C010"_s), QStringList{u"|C010|11222333000262|1|"_s});
    EXPECT_TRUE(doRegistro(l, u"C100"_s).isEmpty());
    EXPECT_EQ(doRegistro(l, u"C180"_s).size(), 3); // NF-e sales of 1 and 2, the NFC-e of 3
}

TEST_F(MesContribuicoes, Layout5WritesThirteenFieldsInC500)
{
    TParamGeracao p = param();
    ASSERT_EQ(gera(p, 5).estado, Estado::Gerado);
    confereArquivo("efd_contribuicoes_documental_005.txt", 5);
    const QStringList c500 = doRegistro(linhas(), u"C500"_s);
    ASSERT_EQ(c500.size(), 1);
    EXPECT_EQ(c500[0].count(u'|'), 15);
    EXPECT_TRUE(linhas().constFirst().startsWith(u"|0000|005|0||"_s));
}

TEST_F(MesContribuicoes, EverySearchCoversTheWholeMonthOfTheTypedStart)
{
    EXPECT_EQ(mesDaGeracao(QDate(2026, 3, 15)), qMakePair(QDate(2026, 3, 1), QDate(2026, 3, 31)));
    TParamGeracao p = param(ModoGeracao::Documental, 0, QDate(2026, 3, 15));
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    ASSERT_EQ(gera(p).estado, Estado::Gerado);
    db.setStatementRecorder(nullptr);
    // every date a search is given is a bound of the month (its end taken as the 1st of April)
    const QSet<QDate> limites{QDate(2026, 3, 1), QDate(2026, 3, 31), QDate(2026, 4, 1)};
    int datas = 0;
    for (const db::RecordedStatement &c : gravador.statements())
        for (const QVariant &v : c.firstValues) {
            const QDate d = v.typeId() == QMetaType::QDate
                                ? v.toDate()
                                : QDate::fromString(v.toString(), Qt::ISODate);
            if (!d.isValid())
                continue;
            ++datas;
            EXPECT_TRUE(limites.contains(d))
                << d.toString(Qt::ISODate).toStdString() << " in " << c.sql.left(120).toStdString();
        }
    EXPECT_GT(datas, 10);
    const QStringList l = linhas();
    EXPECT_TRUE(l.constFirst().contains(u"|01032026|31032026|"_s));
    // the 2nd and the 31st are in; 28/02 and 05/04 (inside the typed period) are not
    QStringList numeros;
    for (const QString &c100 : doRegistro(l, u"C100"_s))
        numeros << c100.split(u'|').value(8);
    EXPECT_EQ(numeros, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    // the participant of the April and February documents is named by none of the month's
    EXPECT_TRUE(doRegistro(l, u"0150"_s).filter(u"CLI51"_s).isEmpty());
}

TEST_F(ContribuicoesFixture, TheMovementCheckReadsTheMonthNotTheTypedDays)
{
    documento(1, testing::dia(5), "1", "CLI50");
    TParamGeracao p = param(ModoGeracao::Documental, 0, QDate(2026, 3, 15));
    EXPECT_TRUE(temMovimento(db, p));
    p.selecao[18] = false; // D100
    TParamGeracao abril = param(ModoGeracao::Documental, 0, QDate(2026, 4, 15));
    abril.selecao[18] = false;
    EXPECT_FALSE(temMovimento(db, abril));
}

// The run reads the month's documents a page of keys at a time: across pages every document
// is written once, in key order, each with its own items or summary right under it.
TEST_F(ContribuicoesFixture, AMonthOfManyDocumentsKeepsEachDocumentWithItsOwnLines)
{
    constexpr int documentos = 1203;
    {
        db::Transaction tx(db);
        for (int id = 1; id <= documentos; ++id)
            documento(id, testing::dia(1 + id % 28), "1", "CLI50", id % 100 == 0 ? "65" : "55",
                      id % 250 == 0 ? "02" : "00");
        tx.commit();
    }
    TParamGeracao p = param();
    ASSERT_EQ(GeraArquivoContribuicoes(db, p, 6, temMovimento(db, p)).estado,
              DesfechoContribuicoes::Estado::Gerado);
    const QStringList l = linhas();
    QList<int> numeros;
    for (qsizetype i = 0; i < l.size(); ++i) {
        if (!l[i].startsWith(u"|C100|"_s))
            continue;
        const int numero = l[i].split(u'|').value(8).toInt();
        numeros << numero;
        const QString seguinte = l.value(i + 1);
        if (numero % 250 == 0)
            EXPECT_FALSE(seguinte.startsWith(u"|C17"_s)) << numero;
        else if (numero % 100 == 0)
            EXPECT_TRUE(seguinte.startsWith(u"|C175|"_s)) << numero;
        else
            EXPECT_TRUE(seguinte.startsWith(u"|C170|1|1|"_s)) << numero;
    }
    QList<int> esperados;
    for (int id = 1; id <= documentos; ++id)
        esperados << id;
    EXPECT_EQ(numeros, esperados);
    EXPECT_EQ(doRegistro(l, u"C170"_s).size(), documentos - documentos / 100 - documentos / 250 +
                                                    documentos / 500);
}

// A page of document keys is read by the range of its keys: the documents of another branch
// and of another month between them stay out, and each document keeps its own item.
TEST_F(ContribuicoesFixture, APageAmongOtherBranchesAndMonthsWritesOnlyItsOwnDocuments)
{
    constexpr int kDoMes = 90;
    {
        db::Transaction tx(db);
        for (int id = 1; id <= 3 * kDoMes; ++id)
            documento(id, testing::dia(1 + id % 28, id % 3 == 2 ? 4 : 3), "1", "CLI50", "55",
                      "00", "01", "1", id % 3 == 1 ? 12 : 3);
        tx.commit();
    }
    TParamGeracao p = param();
    ASSERT_EQ(GeraArquivoContribuicoes(db, p, 6, temMovimento(db, p)).estado,
              DesfechoContribuicoes::Estado::Gerado);
    const QStringList l = linhas();
    QList<int> numeros;
    for (qsizetype i = 0; i < l.size(); ++i)
        if (l[i].startsWith(u"|C100|"_s)) {
            numeros << l[i].split(u'|').value(8).toInt();
            EXPECT_TRUE(l.value(i + 1).startsWith(u"|C170|1|1|"_s)) << numeros.constLast();
        }
    QList<int> esperados;
    for (int id = 3; id <= 3 * kDoMes; id += 3)
        esperados << id;
    EXPECT_EQ(numeros, esperados);
    EXPECT_EQ(doRegistro(l, u"C170"_s).size(), kDoMes);
}

TEST_F(MesContribuicoes, ACancelledInvoiceHasEightFieldsAndNoItems)
{
    TParamGeracao p = param();
    ASSERT_EQ(gera(p).estado, Estado::Gerado);
    const QStringList l = linhas();
    const qsizetype i = l.indexOf(
        u"|C100|1|0||55|02|1|3|31260311222333000262550010000000000000000003|||||||||||||||||||||"_s);
    ASSERT_GE(i, 0) << l.join(u'\n').toStdString();
    EXPECT_TRUE(l.value(i + 1).startsWith(u"|C100|"_s)); // no C170 under it
}

TEST_F(MesContribuicoes, AnNfceHasItsSummaryAndNoItems)
{
    // an identified consumer is not a participant of the file
    db.exec(u"UPDATE NF_C100 SET COD_PART = 'CLI51' WHERE ID_C100 = 4"_s);
    TParamGeracao p = param();
    ASSERT_EQ(gera(p).estado, Estado::Gerado);
    const QStringList l = linhas();
    qsizetype i = -1;
    for (qsizetype k = 0; k < l.size(); ++k)
        if (l[k].startsWith(u"|C100|1|0||65|"_s))
            i = k;
    ASSERT_GE(i, 0);
    EXPECT_EQ(
        l.value(i + 1),
        u"|C175|5405|100,00|0,00|01|100,00|1,6500|||1,65|01|100,00|7,6000|||7,60|1.01.001||"_s);
    EXPECT_TRUE(l.value(i + 2).startsWith(u"|C100|"_s));
    EXPECT_TRUE(doRegistro(l, u"0150"_s).filter(u"CLI51"_s).isEmpty());
}

TEST_F(MesContribuicoes, PointOfSaleWritesNoParticipantsButUnitsAndProducts)
{
    TParamGeracao p = param(ModoGeracao::Documental, 3);
    ASSERT_EQ(gera(p).estado, Estado::Gerado);
    const QStringList l = linhas();
    EXPECT_TRUE(doRegistro(l, u"0150"_s).isEmpty());
    EXPECT_EQ(doRegistro(l, u"0190"_s), QStringList{u"|0190|UN|Unidade|"_s});
    EXPECT_EQ(doRegistro(l, u"0200"_s).size(), 1); // the NFC-e's product 3
}

TEST_F(ContribuicoesFixture, NoRevenueWithoutContributionLeavesBlockMEmpty)
{
    // an entry alone: neither contribution nor revenue without one
    documento(1, testing::dia(2), "0", "FOR70");
    TParamGeracao p = param();
    ASSERT_EQ(GeraArquivoContribuicoes(db, p, 6, true).estado, Estado::Gerado);
    const QStringList l = linhas();
    const qsizetype m = l.indexOf(u"|M001|1|"_s);
    ASSERT_GE(m, 0);
    EXPECT_EQ(l.value(m + 1), u"|M990|2|"_s);
}

// A month whose exits all pay their contributions opens block M with its consolidations, each
// followed by its contribution code, as the validator wants for a period with contributions.
TEST_F(ContribuicoesFixture, ContributionsAloneOpenBlockMWithTheirConsolidation)
{
    documento(1, testing::dia(2), "1", "CLI50");
    TParamGeracao p = param();
    ASSERT_EQ(GeraArquivoContribuicoes(db, p, 6, true).estado, Estado::Gerado);
    const QStringList l = linhas();
    const qsizetype m = l.indexOf(u"|M001|0|"_s);
    ASSERT_GE(m, 0);
    EXPECT_EQ(l.mid(m + 1, 5),
              (QStringList{
                  u"|M200|1,65|0,00|0,00|1,65|0,00|0,00|1,65|0,00|0,00|0,00|0,00|1,65|"_s,
                  u"|M210|01|100,00|100,00|0,00|0,00|100,00|1,6500|||1,65|0,00|0,00|0,00|0,00|"
                  "1,65|"_s,
                  u"|M600|7,60|0,00|0,00|7,60|0,00|0,00|7,60|0,00|0,00|0,00|0,00|7,60|"_s,
                  u"|M610|01|100,00|100,00|0,00|0,00|100,00|7,6000|||7,60|0,00|0,00|0,00|0,00|"
                  "7,60|"_s,
                  u"|M990|6|"_s}));
    EXPECT_TRUE(testing::verificaArquivoSped(leArquivoContribuicoes(arquivo()),
                                             efd::CatalogoSped::contribuicoes(6))
                    .isEmpty());
}

// A month of monophasic resale: the invoice processed from its items reaches M400/M800 and
// M410/M810 with the product's nature of revenue, and the file passes the checker.
TEST_F(ContribuicoesFixture, MonophasicMonthCarriesTheProductsNatureOfRevenue)
{
    nota(3, 1, 101, testing::dia(10));
    itemNota(3, 1, 1, 2, 3);
    db.exec(u"UPDATE NF_LANC_ITEM SET CST_PIS = '04', CST_COFINS = '04', ALIQ_PIS = 0,"
            " ALIQ_COFINS = 0, VR_PIS = 0, VR_COFINS = 0 WHERE COD_LANC = 1"_s);
    db.exec(u"UPDATE CE_PRODUTOS SET COD_NAT_REC = '401' WHERE COD_EMP = 1 AND COD_PROD = 2"_s);
    ASSERT_TRUE(processa(pedido({3})).sucesso());
    TParamGeracao p = param();
    const DesfechoContribuicoes d = GeraArquivoContribuicoes(db, p, 6, temMovimento(db, p));
    ASSERT_EQ(d.estado, Estado::Gerado)
        << d.mensagem.toStdString() << d.erros.join(u'\n').toStdString();
    const QStringList l = linhas();
    EXPECT_EQ(doRegistro(l, u"M400"_s), QStringList{u"|M400|04|10,00|||"_s});
    EXPECT_EQ(doRegistro(l, u"M410"_s), QStringList{u"|M410|401|10,00|||"_s});
    EXPECT_EQ(doRegistro(l, u"M800"_s), QStringList{u"|M800|04|10,00|||"_s});
    EXPECT_EQ(doRegistro(l, u"M810"_s), QStringList{u"|M810|401|10,00|||"_s});
    // no contribution: the consolidations the block needs, at zero
    EXPECT_EQ(doRegistro(l, u"M200"_s),
              QStringList{u"|M200|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"_s});
    EXPECT_TRUE(doRegistro(l, u"M210"_s).isEmpty());
    EXPECT_TRUE(testing::verificaArquivoSped(leArquivoContribuicoes(arquivo()),
                                             efd::CatalogoSped::contribuicoes(6))
                    .isEmpty());
}

// The contribution code follows the regime of record 0110 and the rate; only the exits' taxed
// items count (CST 05 only at a rate), never an entry, a cancelled invoice or CST 06.
TEST_F(ContribuicoesFixture, ContributionCodesFollowTheRegimeAndTheRate)
{
    documento(1, testing::dia(2), "1", "CLI50");
    documento(2, testing::dia(3), "1", "CLI50");
    documento(3, testing::dia(4), "1", "CLI50", "55", "00", "05");
    documento(4, testing::dia(5), "1", "CLI50", "55", "00", "05");
    documento(5, testing::dia(6), "1", "CLI50", "55", "02");
    documento(6, testing::dia(7), "0", "FOR70");
    documento(7, testing::dia(8), "1", "CLI50", "55", "00", "06");
    // invoice 2 at the cumulative regime's rate, the ST invoice 4 at a rate of its own
    db.exec(u"UPDATE NF_C170 SET ALIQ_PIS = 0.65, VL_PIS = 0.65 WHERE ID_C100 = 2"_s);
    db.exec(u"UPDATE NF_C170 SET ALIQ_PIS = 2.1, VL_BC_PIS = 100, VL_PIS = 2.1 WHERE"
            " ID_C100 = 4"_s);
    const struct {
        const char *incidencia;
        std::vector<std::pair<QString, double>> esperado; // code and rate
    } casos[] = {
        {"1", {{u"02"_s, 0.65}, {u"01"_s, 1.65}, {u"02"_s, 2.1}}},
        {"2", {{u"51"_s, 0.65}, {u"52"_s, 1.65}, {u"52"_s, 2.1}}},
        {"3", {{u"51"_s, 0.65}, {u"01"_s, 1.65}, {u"02"_s, 2.1}}},
    };
    for (const auto &caso : casos) {
        const auto l = ContribuicoesDoPeriodo(db, 1, u"(3)"_s, testing::dia(1), testing::dia(31),
                                              0, QString::fromLatin1(caso.incidencia), true);
        std::vector<std::pair<QString, double>> r;
        for (const ContribuicaoPeriodo &c : l)
            r.emplace_back(c.codigo, c.aliquota);
        EXPECT_EQ(r, caso.esperado) << caso.incidencia;
    }
    const auto l = ContribuicoesDoPeriodo(db, 1, u"(3)"_s, testing::dia(1), testing::dia(31), 0,
                                          u"1"_s, true);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_DOUBLE_EQ(l[1].receita, 100);
    EXPECT_DOUBLE_EQ(l[1].valor, 1.65);
    EXPECT_DOUBLE_EQ(l[2].valor, 2.1);
    EXPECT_TRUE(ContribuicaoNaoCumulativa(u"02"_s));
    EXPECT_FALSE(ContribuicaoNaoCumulativa(u"51"_s));
}

TEST_F(MesContribuicoes, RevenuesWithoutContributionGoToM400AndM410WithTheirAccount)
{
    TParamGeracao p = param();
    ASSERT_EQ(gera(p).estado, Estado::Gerado);
    const QStringList l = linhas();
    const qsizetype m = l.indexOf(u"|M001|0|"_s);
    ASSERT_GE(m, 0);
    EXPECT_EQ(doRegistro(l.mid(m + 1), u"M400"_s), QStringList{u"|M400|06|100,00|3.1||"_s});
    EXPECT_EQ(l.mid(m + 3, 2), (QStringList{u"|M400|06|100,00|3.1||"_s, u"|M410|401|100,00|3.1||"_s}));
    EXPECT_EQ(l.mid(m + 7, 3), (QStringList{u"|M800|06|100,00|3.2||"_s, u"|M810|401|100,00|3.2||"_s,
                                            u"|M990|10|"_s}));
}

// A cash register of branch 3 with one reduction Z on 10/03 and its coupon, and a SAT
// equipment's CF-e on 11/03.
struct CaixasContribuicoes : ContribuicoesFixture {
    CaixasContribuicoes()
    {
        db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, COD_DIV, TIPO_EMISSAO, MODIMPECF,"
                " NR_SERIE_EQP) VALUES (1, 1, 3, 0, 'MP4K', 'BE0123'),"
                " (1, 2, 3, 2, 'NFCE', 'X')"_s);
        db.exec(u"INSERT INTO NF_TOTECF (COD_EMP, COD_FIL, COD_CXA, DATA, CONT_REDUCAO,"
                " CONT_REINICIO, CONT_FIM, VLR_TOTAL, VLR_VENDA_BRT) VALUES"
                " (1, 3, 1, ?, 15, 1, 300, 10000, 100), (1, 3, 1, ?, 14, 1, 250, 9900, 80)"_s,
                {testing::dia(10), testing::dia(27, 2)});
        documento(1, testing::dia(10), "1", "", "2D", "00", "01", "1");
        db.exec(u"UPDATE NF_C100 SET COD_CAIXA = 1 WHERE ID_C100 = 1"_s);
    }
    void sat()
    {
        documento(2, testing::dia(11), "1", "", "59", "00", "01", "2");
        db.exec(u"UPDATE NF_C100 SET NR_SAT = '900001' WHERE ID_C100 = 2"_s);
    }
};

TEST_F(CaixasContribuicoes, ReductionsWithoutDocumentsGiveTheBranchItsEcfGroup)
{
    sat();
    TParamGeracao p = param();
    ASSERT_EQ(GeraArquivoContribuicoes(db, p, 6, true).estado, Estado::Gerado);
    const QStringList l = linhas();
    const qsizetype c = l.indexOf(u"|C010|11222333000262|2|"_s);
    ASSERT_GE(c, 0) << l.join(u'\n').toStdString();
    EXPECT_EQ(
        l.mid(c + 1, 6),
        (QStringList{
            u"|C400|2D|MP4K|BE0123|1|"_s, u"|C405|10032026|1|15|300|10000,00|100,00|"_s,
            u"|C481|01|100,00|100,00|1,6500|||1,65|1|3.1|"_s,
            u"|C485|01|100,00|100,00|7,6000|||7,60|1|3.2|"_s, u"|C860|59|900001|11032026|2|2|"_s,
            u"|C870|2|5102|100,00|0,00|01|100,00|1,6500|1,65|01|100,00|7,6000|7,60|1.01.001|"_s}));
}

TEST_F(CaixasContribuicoes, ConsolidatedCouponsGoToC490WithTheirDetails)
{
    TParamGeracao p = param(ModoGeracao::Consolidado, 3);
    ASSERT_EQ(GeraArquivoContribuicoes(db, p, 6, true).estado, Estado::Gerado);
    const QStringList l = linhas();
    const qsizetype c = l.indexOf(u"|C010|11222333000262|1|"_s);
    ASSERT_GE(c, 0) << l.join(u'\n').toStdString();
    EXPECT_EQ(
        l.mid(c + 1, 4),
        (QStringList{u"|C490|10032026|10032026|2D|"_s,
                     u"|C491|1|01|5102|100,00|100,00|1,6500|||1,65|1.01.001|"_s,
                     u"|C495|1|01|5102|100,00|100,00|7,6000|||7,60|1.01.001|"_s, u"|C990|6|"_s}));
}

TEST_F(CaixasContribuicoes, EntriesLeaveTheEcfGroupOutAndSatAloneGivesNoBranch)
{
    TParamGeracao entradas = param(ModoGeracao::Documental, 2);
    ASSERT_EQ(GeraArquivoContribuicoes(db, entradas, 6, true).estado, Estado::Gerado);
    QStringList l = linhas();
    EXPECT_EQ(doRegistro(l, u"C010"_s).size(), 1);
    EXPECT_TRUE(doRegistro(l, u"C400"_s).isEmpty());

    db.exec(u"DELETE FROM NF_TOTECF"_s);
    db.exec(u"DELETE FROM NF_C170"_s);
    db.exec(u"DELETE FROM NF_C100"_s);
    sat();
    TParamGeracao so = param();
    ASSERT_EQ(GeraArquivoContribuicoes(db, so, 6, true).estado, Estado::Gerado);
    l = linhas();
    EXPECT_TRUE(doRegistro(l, u"C010"_s).isEmpty());
    EXPECT_TRUE(doRegistro(l, u"C860"_s).isEmpty());
}

TEST_F(ContribuicoesFixture, AnAlphanumericProductCodeIsConsolidatedAsText)
{
    documento(1, testing::dia(2), "1", "CLI50", "55", "00", "01", "AB-1");
    TParamGeracao p = param(ModoGeracao::Consolidado);
    ASSERT_EQ(GeraArquivoContribuicoes(db, p, 6, true).estado, Estado::Gerado);
    const QStringList l = linhas();
    const qsizetype c = l.indexOf(u"|C180|55|02032026|02032026|AB-1|||100,00|"_s);
    ASSERT_GE(c, 0) << l.join(u'\n').toStdString();
    EXPECT_TRUE(l.value(c + 1).startsWith(u"|C181|01|5102|100,00|"_s));
    EXPECT_TRUE(l.value(c + 2).startsWith(u"|C185|01|5102|100,00|"_s));
}

TEST_F(MesContribuicoes, AQuotedAccountIsAValueOfTheSearchNotItsText)
{
    db.exec(u"UPDATE NF_C170 SET COD_CTA_PIS = '3.1'' OR ''1''=''1' WHERE ID_C100 = 2"_s);
    TParamGeracao p = param();
    ASSERT_EQ(gera(p).estado, Estado::Gerado);
    const QStringList l = linhas();
    EXPECT_TRUE(l.contains(u"|M400|06|100,00|3.1' OR '1'='1||"_s)) << l.join(u'\n').toStdString();
    EXPECT_TRUE(l.contains(u"|M410|401|100,00|3.1' OR '1'='1||"_s));
}

TEST_F(MesContribuicoes, TheHeaderAndBranchesAreTheCurrentCompanys)
{
    // another company's head office and a branch of the same code
    filial(2, 1, "N", "S");
    filial(2, 3, "N", "N");
    db.exec(u"UPDATE TDIVISAO SET RAZAO_SOCIAL = 'Outra Empresa', CNPJ = '99888777000100'"
            " WHERE COD_EMP = 2"_s);
    TParamGeracao p = param();
    p.ListaFiliais = u"(1, 3)"_s;
    ASSERT_EQ(gera(p).estado, Estado::Gerado);
    const QStringList l = linhas();
    EXPECT_TRUE(l.constFirst().contains(u"|Distribuidora Minas|11222333000181|"_s));
    EXPECT_EQ(
        doRegistro(l, u"0140"_s),
        (QStringList{u"|0140||Distribuidora Minas|11222333000181|MG|0623079040081|3106200|||"_s,
                     u"|0140||Distribuidora Minas Filial|11222333000262|MG|0623079040162|"
                     "3106200|||"_s}));
}

TEST(ContribuicoesContas, LevelIsOnePlusTheDotsOfTheCode)
{
    const struct {
        const char *codigo;
        int nivel;
    } casos[] = {{"1", 1}, {"1.1", 2}, {"1.01.001", 3}, {"", 1}, {" 1.2 ", 2}};
    for (const auto &c : casos)
        EXPECT_EQ(nivelConta(QString::fromLatin1(c.codigo)), c.nivel) << c.codigo;
}

TEST_F(MesContribuicoes, TheChartOfAccountsIsTheCompanysWithItsLevels)
{
    db.exec(u"INSERT INTO TS_CONTARESULTADO (COD_EMP, COD_CONTA, DESCRICAO, NAT_CONTAS,"
            " FLAG_SINTANALIT, DT_CADASTRO, EFD, COD_CONTA_EFD) VALUES (2, '9', 'Outra', '01',"
            " 'A', ?, 'S', '9.9')"_s,
            {QDateTime(QDate(2020, 1, 2), QTime(9, 0))});
    TParamGeracao p = param();
    ASSERT_EQ(gera(p).estado, Estado::Gerado);
    EXPECT_EQ(doRegistro(linhas(), u"0500"_s),
              (QStringList{u"|0500|02012020|01|A|1|1|Ativo|||"_s,
                           u"|0500|02012020|01|A|3|1.01.001|Estoques|||"_s,
                           u"|0500|02012020|01|A|2|1.1|Circulante|||"_s}));
}

TEST_F(MesContribuicoes, ParticipantsTakeTheirDocumentAndCountryByKind)
{
    documento(8, testing::dia(3), "1", "CLI51");
    TParamGeracao p = param();
    ASSERT_EQ(gera(p).estado, Estado::Gerado);
    const QStringList l = doRegistro(linhas(), u"0150"_s);
    EXPECT_TRUE(l.contains(
        u"|0150|CLI50|Mercado Central|01058|11444777000161||0623079040081|3106200||Rua B|5||Sul|"_s))
        << l.join(u'\n').toStdString();
    EXPECT_TRUE(l.contains(u"|0150|CLI51|Juan Perez|00063||52998224725||9999999||Calle 1||||"_s))
        << l.join(u'\n').toStdString();
}

TEST_F(MesContribuicoes, UnselectedTransportDocumentsLeaveBlockDEmpty)
{
    TParamGeracao p = param();
    p.selecao[18] = false;
    ASSERT_EQ(gera(p).estado, Estado::Gerado);
    const QStringList l = linhas();
    const qsizetype d = l.indexOf(u"|D001|1|"_s);
    ASSERT_GE(d, 0);
    EXPECT_EQ(l.value(d + 1), u"|D990|2|"_s);
}

TEST_F(ContribuicoesFixture, ATransportDocumentWithCst00HasNoCreditDetail)
{
    documento(1, testing::dia(2), "1", "CLI50");
    transporte(testing::dia(21), "00");
    TParamGeracao p = param();
    ASSERT_EQ(GeraArquivoContribuicoes(db, p, 6, true).estado, Estado::Gerado);
    const QStringList l = linhas();
    EXPECT_EQ(doRegistro(l, u"D100"_s).size(), 1);
    EXPECT_TRUE(doRegistro(l, u"D101"_s).isEmpty());
    EXPECT_TRUE(doRegistro(l, u"D105"_s).isEmpty());
}

TEST_F(MesContribuicoes, ARefusedProductLogsItWritesEveryLaterRecordAndLeavesNoFile)
{
    db.exec(u"UPDATE CE_PRODUTOS SET TIPO_ITEM = 'X' WHERE COD_EMP = 1 AND COD_PROD = 2"_s);
    // straight on the writer: the lines it made after the refusal
    {
        TParamGeracao p = param();
        efd::EscritorSped w(efd::CatalogoSped::contribuicoes(6));
        jobs::JobControl ctl;
        GeradorContribuicoes g(db, p, w, ctl, 6);
        ASSERT_TRUE(g.IniciaArquivoEFD());
        g.GeraRegistro0000();
        g.GeraArquivoComMovimento();
        EXPECT_TRUE(p.ErroGeracao);
        const QString bytes = QString::fromLatin1(w.conteudo());
        EXPECT_TRUE(bytes.contains(u"\r\n|0200|1|"_s));
        EXPECT_FALSE(bytes.contains(u"\r\n|0200|2|"_s));
        EXPECT_TRUE(bytes.contains(u"\r\n|0200|3|"_s));
        for (const char *depois : {"|0500|", "|C100|", "|D100|", "|M400|", "|9900|", "|9999|"})
            EXPECT_TRUE(bytes.contains(QString::fromLatin1(depois))) << depois;
        ASSERT_EQ(w.erros().size(), 1);
    }
    TParamGeracao p = param();
    const DesfechoContribuicoes d = gera(p);
    EXPECT_EQ(d.estado, Estado::ComErros);
    EXPECT_TRUE(p.ErroGeracao);
    EXPECT_FALSE(QFile::exists(arquivo()));
    const QString log = QString::fromLatin1(leArquivoContribuicoes(erros()));
    EXPECT_TRUE(log.contains(u"Registro 0200 - Campo TIPO_ITEM"_s)) << log.toStdString();
}

TEST_F(MesContribuicoes, AFailingSearchEndsTheRunWithItsMessageAndNoFile)
{
    TParamGeracao p = param();
    p.C860 = [](db::Database &, int, const QString &, const QDate &, const QDate &) -> db::RowSet {
        throw Error(u"tempo esgotado"_s);
    };
    const DesfechoContribuicoes d = gera(p);
    EXPECT_EQ(d.estado, Estado::Falhou);
    EXPECT_EQ(d.mensagem, u"Erro gerar arquivo SPED! Msg Org: tempo esgotado"_s);
    EXPECT_FALSE(QFile::exists(arquivo()));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList());
}

TEST_F(MesContribuicoes, TheTimeLimitHoldsForTheRunsSearchesOnly)
{
    QString durante;
    TParamGeracao p = param();
    p.C860 = [&durante](db::Database &banco, int, const QString &, const QDate &, const QDate &) {
        if (banco.engine() == db::Engine::Postgres)
            durante = banco.scalar(u"SHOW statement_timeout"_s).toString();
        return db::RowSet();
    };
    p.TempoLimite = 45;
    const DesfechoContribuicoes d = gera(p);
    ASSERT_EQ(d.estado, Estado::Gerado) << d.mensagem.toStdString();
    EXPECT_FALSE(db.inTransaction());
    if (db.engine() == db::Engine::Postgres) {
        EXPECT_EQ(durante, u"45s"_s);
        EXPECT_EQ(db.scalar(u"SHOW statement_timeout"_s).toString(), u"0"_s);
    }
}

TEST_F(MesContribuicoes, AnUnsupportedLayoutIsNamedAndWritesNothing)
{
    TParamGeracao p = param();
    const DesfechoContribuicoes d = GeraArquivoContribuicoes(db, p, 4, true);
    EXPECT_EQ(d.estado, Estado::Falhou);
    EXPECT_TRUE(d.informacao);
    EXPECT_TRUE(d.mensagem.contains(u"não suportada: 4"_s)) << d.mensagem.toStdString();
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList());
}

TEST_F(ContribuicoesFixture, AMonthWithoutMovementWritesOnlyTheOpeningsAndClosings)
{
    TParamGeracao p = param();
    p.selecao[18] = false;
    ASSERT_FALSE(temMovimento(db, p));
    ASSERT_EQ(GeraArquivoContribuicoes(db, p, 6, false).estado, Estado::Gerado);
    QStringList registros;
    for (const QString &l : linhas())
        registros << l.mid(1, 4);
    registros.removeAll(u"9900"_s);
    EXPECT_EQ(
        registros,
        (QStringList{u"0000"_s, u"0001"_s, u"0100"_s, u"0110"_s, u"0140"_s, u"0990"_s, u"A001"_s,
                     u"A990"_s, u"C001"_s, u"C990"_s, u"D001"_s, u"D990"_s, u"F001"_s, u"F990"_s,
                     u"M001"_s, u"M990"_s, u"1001"_s, u"1990"_s, u"9001"_s, u"9990"_s, u"9999"_s}));
}

TEST_F(ContribuicoesFixture, CumulativeRegimeLeavesTheCreditMethodEmpty)
{
    db.exec(u"UPDATE NF_PARAM_EFDPISCOFINS SET COD_INC_TRIB = '2' WHERE COD_EMP = 1"_s);
    TParamGeracao p = param();
    ASSERT_EQ(GeraArquivoContribuicoes(db, p, 6, false).estado, Estado::Gerado);
    EXPECT_EQ(doRegistro(linhas(), u"0110"_s), QStringList{u"|0110|2||1||"_s});
}

TEST_F(ContribuicoesFixture, TimeOutIsTheCompanysOwnAndNinetyWhenNotAboveZero)
{
    db.exec(u"INSERT INTO NF_PARAM_EFDPISCOFINS (COD_EMP, TMP_TIME_OUT) VALUES (0, 300)"_s);
    for (const auto &[valor, esperado] : {std::pair{0, 90}, std::pair{-5, 90}, std::pair{45, 45}}) {
        db.exec(u"UPDATE NF_PARAM_EFDPISCOFINS SET TMP_TIME_OUT = ? WHERE COD_EMP = 1"_s, {valor});
        EXPECT_EQ(ObtemTempoLimiteContribuicoes(db, 1), esperado) << valor;
    }
}

TEST(ContribuicoesRecibo, ARectifyingFileNeedsAReceiptOf41Characters)
{
    const struct {
        int tipo;
        int tamanho;
        bool valido;
    } casos[] = {{1, 40, false}, {1, 42, false}, {1, 41, true}, {0, 0, true}, {0, 40, true}};
    for (const auto &c : casos)
        EXPECT_EQ(reciboAnteriorValido(c.tipo, QString(c.tamanho, u'1')), c.valido)
            << c.tipo << " " << c.tamanho;
}

TEST(ContribuicoesSelecao, ForcedEntriesFollowTheMode)
{
    QList<bool> doc(kEntradas, false);
    doc[11] = true;  // C400
    doc[16] = false; // C860
    aplicaSelecaoForcada(doc, ModoGeracao::Documental);
    for (int pos : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 20, 21, 22, 23})
        EXPECT_TRUE(doc[pos - 1]) << pos;
    for (int pos : {8, 16, 17, 18, 19})
        EXPECT_FALSE(doc[pos - 1]) << pos;
    QList<bool> con(kEntradas, false);
    con[14] = true; // C490
    aplicaSelecaoForcada(con, ModoGeracao::Consolidado);
    for (int pos : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 15, 16, 17, 20, 21, 22, 23})
        EXPECT_TRUE(con[pos - 1]) << pos;
    for (int pos : {8, 14, 18, 19})
        EXPECT_FALSE(con[pos - 1]) << pos;
}

} // namespace
} // namespace tarvo::taxbooks::efd_contribuicoes
