#include "taxbooks/efd/sped_bloco_d.h"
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

struct BlocoD : SpedFiscalFixture {
    BlocoD()
    {
        for (int forn : {9, 11})
            db.exec(s("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, PESSOA, CNPJ,"
                      " CIDADE, ENDERECO) VALUES (1, ?, ?, 'J', ?, 10, 'Rua C')"),
                    {forn, s("Transportes %1").arg(forn),
                     forn == 9 ? s("11222333000262") : s("11444777000242")});
    }
    // A processed transport document of the carrier, of number 77 taken on the 20th of March.
    void transporte(qint64 id, int fornecedor, double valor, double icms, const char *cst = nullptr)
    {
        db.exec(s("INSERT INTO NF_D100 (COD_EMP, COD_DIV, ID_D100, IND_OPER, IND_EMIT, COD_PART,"
                  " COD_MOD, COD_SIT, SER, NUM_DOC, CHV_CTE, DT_DOC, DT_A_P, TP_CTE, VL_DOC,"
                  " VL_DESC, IND_FRT, VL_SERV, CST_ICMS, CFOP, VL_BC_ICMS, VL_ICMS, VL_NT,"
                  " COD_MUN_ORIG, COD_MUN_DEST) VALUES (1, 3, ?, 0, 1, ?, '57', '00', '1', 77, ?,"
                  " ?, ?, '0', ?, 0, '0', ?, ?, '1353', ?, ?, 0, '3550308', '3106200')"),
                {id, s("FOR%1").arg(fornecedor), QString(44, QChar(u'0' + int(id))),
                 QDate(2016, 3, 18), QDate(2016, 3, 20), valor, valor,
                 cst ? QVariant(s(cst)) : QVariant(), icms > 0 ? valor : 0.0, icms});
    }
};

TEST_F(BlocoD, TwoCarriersDocumentsOfOneNumberAndDateEachHaveTheirOwnAnalyticalRecord)
{
    documento(1, QDate(2016, 3, 20));
    transporte(1, 9, 200, 24);
    transporte(2, 11, 150, 0);
    for (int versao = 14; versao <= 18; ++versao) {
        TParamGeracao p = param();
        ASSERT_EQ(GeraArquivoSped(db, p, versao).estado, DesfechoSped::Estado::Gerado)
            << GeraArquivoSped(db, p, versao).erros.join(u'\n').toStdString();
        const QByteArray bytes = leArquivo(arquivo());
        EXPECT_TRUE(testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(versao)).isEmpty())
            << testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(versao))
                   .join(u'\n')
                   .toStdString();
        EXPECT_TRUE(bytes.contains(
            "|D001|0|\r\n"
            "|D100|0|1|FOR9|57|00|1||77|11111111111111111111111111111111111111111111|18032016|"
            "20032016|0||200,00|0,00|0|200,00|200,00|24,00|0,00|||3550308|3106200|\r\n"
            "|D190|000|1353|12,00|200,00|200,00|24,00|0,00||\r\n"
            "|D100|0|1|FOR11|57|00|1||77|22222222222222222222222222222222222222222222|18032016|"
            "20032016|0||150,00|0,00|0|150,00|0,00|0,00|0,00|||3550308|3106200|\r\n"
            "|D190|090|1353|0,00|150,00|0,00|0,00|0,00||\r\n"
            "|D990|6|\r\n"))
            << bytes.toStdString();
        // both carriers are participants of block 0
        const QList<QStringList> p0150 = linhas(bytes, "0150");
        QStringList codigos;
        for (const QStringList &l : p0150)
            codigos << l.value(1);
        EXPECT_EQ(codigos, (QStringList{s("CLI50"), s("FOR11"), s("FOR9")}));
    }
}

TEST_F(BlocoD, TheOpenerSaysWhetherTransportDocumentsFollow)
{
    documento(1, QDate(2016, 3, 20));
    transporte(1, 9, 200, 24);
    const struct {
        int geracao;
        bool completo;
        const char *bloco;
    } casos[] = {{0, true, "D001:0 D100 D190 D990"},
                 {2, true, "D001:0 D100 D190 D990"},
                 {1, true, "D001:1 D990"},
                 {3, true, "D001:1 D990"},
                 {0, false, "D001:1 D990"}};
    for (const auto &c : casos) {
        testing::GravadorSped g(14);
        TParamGeracao p = param();
        p.Geracao = c.geracao;
        p.GeraCompleto = c.completo;
        jobs::JobControl ctl;
        GeraSpedFiscal(db, p, ctl, 14, g);
        EXPECT_FALSE(p.ErroGeracao) << c.geracao;
        QStringList d;
        for (const auto &ch : g.chamadas)
            if (ch.registro.startsWith(u'D'))
                d << (ch.registro == u"D001" ? s("D001:") + ch.campos.value(0).toString()
                                             : ch.registro);
        EXPECT_EQ(d.join(u' '), s(c.bloco)) << c.geracao << c.completo;
    }
}

TEST_F(BlocoD, ASaoPauloBranchWritesEachAdjustmentUnderAnObservationOfItsOwnDocument)
{
    documento(1, QDate(2016, 3, 20));
    transporte(1, 9, 200, 24);
    transporte(2, 11, 150, 0);
    // no table keeps the documents' adjustments yet: the search gives two of document 2
    const auto ajustes = [](db::Database &banco, const PRC_ERP_CONS_D195_D197_Args &args) {
        db::RowSet r = PRC_ERP_CONS_D195_D197(banco, args);
        r.rows = {{2, s("OB1"), s("Estorno"), s("SP10090718"), s("Parcela"), s("2"), 150.0, 12.0,
                   18.0, 0.0},
                  {2, s("OB2"), s("Outro"), s("SP10090719"), QVariant(), QVariant(), QVariant(),
                   QVariant(), 1.5, QVariant()}};
        return r;
    };
    // the state is read with its blanks cut, as stored: "sp" is no São Paulo
    const struct {
        const char *uf;
        int versao;
        bool saoPaulo;
    } casos[] = {{"SP", 14, true},  {" SP ", 15, true}, {"SP", 16, true},
                 {"SP", 17, true},  {"SP", 18, true},   {"sp", 15, false},
                 {"sp", 18, false}, {"MG", 14, false},  {"MG", 18, false}};
    for (const auto &c : casos) {
        // PostgreSQL keeps no more than the column's two letters
        if (QString::fromLatin1(c.uf).size() > 2 && db.engine() == db::Engine::Postgres)
            continue;
        const char *uf = c.uf;
        db.exec(s("UPDATE TDIVISAO SET UF = ? WHERE COD_EMP = 1 AND COD_DIV = 3"), {s(uf)});
        TParamGeracao p = param();
        p.rotinas.D195_D197 = ajustes;
        ASSERT_EQ(GeraArquivoSped(db, p, c.versao).estado, DesfechoSped::Estado::Gerado) << uf;
        const QByteArray bytes = leArquivo(arquivo());
        EXPECT_TRUE(
            testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(c.versao)).isEmpty());
        QStringList d;
        for (const QString &l : QString::fromLatin1(bytes).split(s("\r\n")))
            if (l.startsWith(s("|D1")))
                d << l.mid(1, 4);
        if (c.saoPaulo) {
            EXPECT_EQ(d.join(u' '), s("D100 D190 D100 D190 D195 D197 D195 D197")) << c.versao;
            // from layout 15 on an empty amount of D197 is 0
            const QByteArray segundo = c.versao >= 15 ? "|D197|SP10090719|||0,00|0,00|1,50|0,00|"
                                                      : "|D197|SP10090719|||||1,50||";
            EXPECT_TRUE(bytes.contains("|D195|OB1|Estorno|\r\n"
                                       "|D197|SP10090718|Parcela|2|150,00|12,00|18,00|0,00|\r\n"
                                       "|D195|OB2|Outro|\r\n" +
                                       segundo + "\r\n"))
                << bytes.toStdString();
            // the adjusted item is listed in block 0
            EXPECT_TRUE(bytes.contains("|0200|2|Produto 2|"));
        } else {
            EXPECT_EQ(d.join(u' '), s("D100 D190 D100 D190")) << uf << c.versao;
            EXPECT_FALSE(bytes.contains("|0200|2|"));
        }
    }
}

TEST(SpedBlocoD190, SituationRateAndReducedBaseComeFromTheDocumentsOwnRow)
{
    db::RowSet r;
    r.columns = QStringList{s("CST_ICMS"), s("CFOP"),       s("ALIQ_ICMS"),
                            s("VL_DOC"),   s("VL_BC_ICMS"), s("VL_ICMS")};
    r.rows = {{s("020"), s("1.353"), 12.0, 100.0, 60.0, 7.2},
              {QVariant(), s("2353"), QVariant(), 80.0, 80.0, 9.6},
              {QVariant(), s("1353"), QVariant(), 50.0, 0.0, 0.0}};
    EXPECT_EQ(camposD190(r, 0),
              (QVariantList{s("020"), s("1353"), 12.0, 100.0, 60.0, 7.2, 40.0, QVariant()}));
    EXPECT_EQ(camposD190(r, 1),
              (QVariantList{s("000"), s("2353"), 12.0, 80.0, 80.0, 9.6, 0.0, QVariant()}));
    EXPECT_EQ(camposD190(r, 2),
              (QVariantList{s("090"), s("1353"), 0.0, 50.0, 0.0, 0.0, 0.0, QVariant()}));
}

} // namespace
} // namespace tarvo::taxbooks::efd
