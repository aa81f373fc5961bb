#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "taxbooks/efd/sped_bloco_apoio.h"
#include "taxbooks/efd/sped_bloco_c_consumidor.h"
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

using Chamadas = QList<testing::GravadorSped::Chamada>;

// A SAT key of branch 3's CNPJ, equipment 900012345 and coupon `numero`.
QString chaveCfe(int numero)
{
    return s("3116031122233300018159") + s("900012345") +
           QStringLiteral("%1").arg(numero, 6, 10, QChar(u'0')) + s("1234561");
}

struct BlocoCConsumidor : SpedFiscalFixture {
    Chamadas roda(TParamGeracao &p, int versao = 14)
    {
        testing::GravadorSped g(versao);
        jobs::JobControl ctl;
        GeraSpedFiscal(db, p, ctl, versao, g);
        EXPECT_FALSE(p.ErroGeracao);
        return g.chamadas;
    }
    static QList<QVariantList> de(const Chamadas &c, const char *reg)
    {
        QList<QVariantList> r;
        for (const auto &x : c)
            if (x.registro == QLatin1String(reg))
                r << x.campos;
        return r;
    }
    static QString blocoC(const Chamadas &c)
    {
        QStringList r;
        for (const auto &x : c)
            if (x.registro.startsWith(u'C'))
                r << x.registro;
        return r.join(u' ');
    }
    // The file of the run, checked against the layout's catalogue.
    QByteArray arquivoVerificado(TParamGeracao &p, int versao)
    {
        const DesfechoSped d = GeraArquivoSped(db, p, versao);
        EXPECT_EQ(d.estado, DesfechoSped::Estado::Gerado)
            << d.mensagem.toStdString() << d.erros.join(u'\n').toStdString();
        const QByteArray bytes = leArquivo(arquivo());
        const QStringList faltas =
            testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(versao));
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
        return bytes;
    }

    void caixa(int codigo, int tipoEmissao = 0)
    {
        db.exec(s("INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, COD_DIV, TIPO_EMISSAO, MODIMPECF,"
                  " NR_SERIE_EQP) VALUES (1, ?, 3, ?, 'MP-20', ?)"),
                {codigo, tipoEmissao, QStringLiteral("BE05%1").arg(codigo, 8, 10, QChar(u'0'))});
    }
    void reducaoZ(int caixa, QDate dia, int filial = 3)
    {
        db.exec(s("INSERT INTO NF_TOTECF (COD_EMP, COD_FIL, COD_CXA, DATA, CONT_INI, CONT_FIM,"
                  " CONT_REDUCAO, CONT_REINICIO, VLR_TOTAL, VLR_VENDA_BRT, VLR_TOT_CANC,"
                  " VLR_TOT_DESC, ALIQ_18_BC_ICMS, ALIQ_18_IMPOSTO, ALIQ_7_BC_ICMS,"
                  " ALIQ_7_IMPOSTO, VR_SUBST_TRIB_F, VR_ISENCAO_I) VALUES (1, ?, ?, ?, 500, 530,"
                  " ?, 2, 15000.5, 420, 10, 5, 200, 36, 50, 3.5, 100, 40)"),
                {filial, caixa, dia, dia.day()});
    }
    // A point-of-sale order with its coupon and items {value, CST, CFOP, rate}.
    struct ItemCupom {
        double valor;
        const char *cst;
        const char *cfop;
        double aliq;
    };
    void cupom(int ped, int numero, QDateTime quando, bool cancelado,
               std::initializer_list<ItemCupom> itens)
    {
        double total = 0;
        for (const ItemCupom &i : itens)
            total += i.valor;
        db.exec(s("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO, VR_PEDIDO,"
                  " VR_DESC) VALUES (1, ?, 3, ?, ?, 1)"),
                {ped, cancelado ? s("C") : s("F"), total - 1});
        db.exec(s("INSERT INTO PV_PEDIDO_AUX_CUPOM (COD_EMP, COD_DIV, COD_PED, NUM_CFE, CNPJ_CPF,"
                  " CHV_CFE, DATA_CFE) VALUES (1, 3, ?, ?, '52998224725', ?, ?)"),
                {ped, QString::number(numero), chaveCfe(numero), quando});
        int n = 0;
        for (const ItemCupom &i : itens) {
            ++n;
            db.exec(s("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL)"
                      " VALUES (1, ?, ?, '1', 1, ?)"),
                    {ped, n, i.valor});
            db.exec(s("INSERT INTO PV_PED_ITEM_IMPOSTO (COD_EMP, COD_PED, ITEM, SIT_TRIB, CFOP,"
                      " ALIQ_ICMS, BC_ICMS, VR_ICMS, VR_PIS, VR_COFINS) VALUES (1, ?, ?, ?, ?,"
                      " ?, ?, ?, 0.5, 2)"),
                    {ped, n, s(i.cst), s(i.cfop), i.aliq, i.aliq > 0 ? i.valor : 0.0,
                     i.valor * i.aliq / 100});
        }
    }
    void conta(qint64 id, int fornecedor, int numero, QDate dia, const char *cst)
    {
        db.exec(s("INSERT INTO NF_C500 (COD_EMP, COD_DIV, ID_C500, COD_PART, COD_MOD, COD_SIT,"
                  " SER, NUM_DOC, DT_DOC, DT_ENT, VL_DOC, VL_ICMS, VL_BC_ICMS, VL_PIS, VL_COFINS,"
                  " IND_EMIT, CST_ICMS, CFOP, ALIQ_ICMS, IND_DEST, COD_MUN_DEST)"
                  " VALUES (1, 3, ?, ?, '06', '00', '1', ?, ?, ?, ?, ?, ?, 1.1, 5, '1', ?, '1253',"
                  " 18, '1', '3106200')"),
                {id, QStringLiteral("FOR%1").arg(fornecedor), numero, dia, dia, 100.0 * id,
                 18.0 * id, 100.0 * id, cst ? QVariant(s(cst)) : QVariant()});
        db.exec(s("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, PESSOA, CNPJ,"
                  " CIDADE, ENDERECO) VALUES (1, ?, ?, 'J', '11222333000262', 10, 'Rua C')"),
                {fornecedor, QStringLiteral("Energia %1").arg(fornecedor)});
    }
};

TEST(SpedBlocoCConsumidor, TheSatSerialIsReadFromTheCouponsKey)
{
    EXPECT_EQ(serieSatDaChave(chaveCfe(17)), s("900012345"));
    EXPECT_EQ(serieSatDaChave(s(" ") + chaveCfe(17) + s(" ")), s("900012345"));
    EXPECT_TRUE(serieSatDaChave(s("123")).isEmpty());
    EXPECT_TRUE(serieSatDaChave(QString()).isEmpty());
}

// Register 1 has two reductions in the period and one after it; register 2 has none; an NFC-e
// register's reduction is no fiscal printer's.
TEST_F(BlocoCConsumidor, EachReductionZWritesItsDayTotalsUnderItsRegister)
{
    caixa(1);
    caixa(2);
    caixa(9, 2);
    reducaoZ(1, QDate(2016, 3, 20));
    reducaoZ(1, QDate(2016, 4, 2));
    reducaoZ(1, QDate(2016, 4, 11));
    reducaoZ(9, QDate(2016, 3, 21));
    reducaoZ(1, QDate(2016, 3, 22), 12);
    TParamGeracao p = param();
    p.Geracao = 3;
    const Chamadas c = roda(p);
    EXPECT_EQ(blocoC(c), s("C001 C400 C405 C420 C420 C420 C420 C420 C420 C490 C490 C490 C490"
                           " C405 C420 C420 C420 C420 C420 C420 C490 C490 C490 C490 C990"));
    EXPECT_EQ(de(c, "C001").value(0), QVariantList{s("0")});
    EXPECT_EQ(de(c, "C400").value(0), (QVariantList{s("2D"), s("MP-20"), s("BE0500000001"), 1}));
    const QVariantList c405 = de(c, "C405").value(0);
    EXPECT_EQ(c405.value(0).toDate(), QDate(2016, 3, 20));
    EXPECT_EQ(c405.value(1).toInt(), 2);  // CRO
    EXPECT_EQ(c405.value(2).toInt(), 20); // CRZ
    EXPECT_EQ(c405.value(3).toInt(), 530);
    EXPECT_EQ(c405.value(4).toDouble(), 15000.5);
    EXPECT_EQ(c405.value(5).toDouble(), 420.0);
    QStringList codigos;
    for (const QVariantList &l : de(c, "C420").mid(0, 6))
        codigos << l.value(0).toString();
    EXPECT_EQ(codigos.join(u' '), s("01T0700 02T1800 F1 I1 Can-T DT"));
    EXPECT_EQ(de(c, "C420").value(1).value(2).toInt(), 2);
    EXPECT_TRUE(de(c, "C420").value(2).value(2).isNull());
    const QList<QVariantList> c490 = de(c, "C490");
    EXPECT_EQ(c490.value(1),
              (QVariantList{s("000"), s("5102"), 18.0, 200.0, 200.0, 36.0, QVariant()}));
    EXPECT_EQ(c490.value(2).mid(0, 6), (QVariantList{s("060"), s("5405"), 0.0, 100.0, 0.0, 0.0}));
    EXPECT_EQ(c490.value(3).value(0).toString(), s("040"));

    for (int versao : {13, 14, 15, 16, 17, 18}) {
        p = param();
        const QByteArray bytes = arquivoVerificado(p, versao);
        EXPECT_TRUE(bytes.contains("|C400|2D|MP-20|BE0500000001|1|\r\n|C405|20032016|2|20|530|"
                                   "15000,50|420,00|\r\n|C420|01T0700|50,00|1||\r\n"));
    }
}

// Profile "B" details each rated partial total by its items, and a total without a rate not at
// all; the other profiles declare each coupon with its items instead.
TEST_F(BlocoCConsumidor, ThePrintersCouponsFollowTheProfile)
{
    // no table keeps the printers' coupons yet: the searches give them
    const auto rotina = [](const char *colunas, QList<QVariantList> linhas) {
        db::RowSet r;
        r.columns = QString::fromLatin1(colunas).split(u' ');
        r.rows = linhas;
        return [r](db::Database &, int, int, const QDate &, const QDate &) { return r; };
    };
    const RotinasSped::Periodo c425 =
        rotina("COD_CAIXA DT_DOC ALIQ_ICMS COD_ITEM QTD UNID VL_ITEM VL_PIS VL_COFINS",
               {{1, QDate(2016, 3, 20), 18.0, s("1"), 2.0, s("UN"), 150.0, 1.0, 4.0},
                {1, QDate(2016, 3, 20), 7.0, s("2"), 1.0, s("UN"), 50.0, 0.3, 1.5},
                {1, QDate(2016, 3, 20), 0.0, s("3"), 1.0, s("UN"), 100.0, 0.0, 0.0},
                {1, QDate(2016, 3, 22), 18.0, s("3"), 1.0, s("UN"), 50.0, 0.0, 0.0}});
    const RotinasSped::Periodo c460 = rotina("COD_CAIXA DT_DOC ID_C100 COD_SIT NUM_DOC VL_DOC",
                                             {{1, QDate(2016, 3, 20), 5, s("00"), 1234, 99.5},
                                              {2, QDate(2016, 3, 20), 6, s("00"), 1235, 10.0}});
    const RotinasSped::Periodo c470 =
        rotina("ID_C100 COD_ITEM QTD UNID VL_ITEM CST_ICMS CFOP ALIQ_ICMS",
               {{5, s("1"), 1.0, s("UN"), 99.5, s("000"), s("5102"), 18.0}});
    caixa(1);
    reducaoZ(1, QDate(2016, 3, 20));
    const struct {
        const char *perfil;
        const char *bloco;
    } casos[] = {{"B", "C001 C400 C405 C420 C425 C420 C425 C420 C420 C420 C420"
                       " C490 C490 C490 C490 C990"},
                 {"A", "C001 C400 C405 C420 C420 C420 C420 C420 C420 C460 C470"
                       " C490 C490 C490 C490 C990"},
                 {"C", "C001 C400 C405 C420 C420 C420 C420 C420 C420 C460 C470"
                       " C490 C490 C490 C490 C990"}};
    for (const auto &c : casos)
        for (int versao : {15, 16, 17, 18}) {
            db.exec(s("UPDATE NF_PARAM_SPED_FILIAL SET PERFIL = ?"), {s(c.perfil)});
            TParamGeracao p = param();
            p.Geracao = 3;
            p.rotinas.C425 = c425;
            p.rotinas.C460 = c460;
            p.rotinas.C470 = c470;
            const Chamadas ch = roda(p, versao);
            EXPECT_EQ(blocoC(ch), s(c.bloco)) << c.perfil << versao;
            if (s(c.perfil) == u"B") {
                EXPECT_EQ(de(ch, "C425").value(0),
                          (QVariantList{s("2"), 1.0, s("UN"), 50.0, 0.3, 1.5}));
                EXPECT_EQ(de(ch, "C425").value(1).value(0), s("1"));
                // block 0 lists the items the printers sold
                QStringList itens;
                for (const QVariantList &l : de(ch, "0200"))
                    itens << l.value(0).toString();
                EXPECT_EQ(itens, (QStringList{s("1"), s("2")})) << versao;
            } else {
                EXPECT_EQ(de(ch, "C460").value(0),
                          (QVariantList{s("2D"), s("00"), 1234, QDate(2016, 3, 20), 99.5,
                                        QVariant(), QVariant(), QVariant(), QVariant()}));
                EXPECT_EQ(de(ch, "C470").value(0).mid(0, 8),
                          (QVariantList{s("1"), 1.0, QVariant(), s("UN"), 99.5, s("000"), s("5102"),
                                        18.0}));
            }
        }
    db.exec(s("UPDATE NF_PARAM_SPED_FILIAL SET PERFIL = 'B'"));
    TParamGeracao p = param();
    arquivoVerificado(p, 18);
}

// "PDV" and "Todos" read the point of sale when "C400" is checked; the opener says "0" only
// when some record follows it.
TEST_F(BlocoCConsumidor, TheOpenerFollowsWhatTheBlockWrites)
{
    const struct {
        int geracao;
        bool c400, reducao, conta;
        const char *indicador;
    } casos[] = {{3, false, true, false, "1"}, {3, true, false, false, "1"},
                 {3, true, true, false, "0"},  {0, true, true, false, "0"},
                 {1, true, true, false, "1"},  {2, true, true, true, "0"},
                 {1, true, false, true, "1"}};
    caixa(1);
    for (const auto &k : casos) {
        db.exec(s("DELETE FROM NF_TOTECF"));
        db.exec(s("DELETE FROM NF_C500"));
        db.exec(s("DELETE FROM TFORNECEDOR"));
        if (k.reducao)
            reducaoZ(1, QDate(2016, 3, 20));
        if (k.conta)
            conta(1, 9, 77, QDate(2016, 3, 20), "000");
        for (int versao : {14, 15, 16, 17, 18}) {
            TParamGeracao p = param();
            p.Geracao = k.geracao;
            p.registros[s("C400")] = k.c400;
            const Chamadas c = roda(p, versao);
            EXPECT_EQ(de(c, "C001").value(0), QVariantList{s(k.indicador)})
                << k.geracao << k.c400 << k.reducao << k.conta << versao;
            const bool ecf = (k.geracao == 0 || k.geracao == 3) && k.c400 && k.reducao;
            EXPECT_EQ(de(c, "C400").size(), ecf ? 1 : 0) << k.geracao << versao;
        }
    }
}

// Two suppliers' bills of one number and date each keep their own analytical line; a bill
// processed without its tax situation has none.
TEST_F(BlocoCConsumidor, EachBillWritesItsOwnAnalyticalLine)
{
    conta(1, 9, 77, QDate(2016, 3, 20), "000");
    conta(2, 8, 77, QDate(2016, 3, 20), "090");
    conta(3, 7, 78, QDate(2016, 3, 21), nullptr);
    for (int versao : {13, 14, 15, 16, 17, 18}) {
        TParamGeracao p = param();
        p.Geracao = 2;
        const Chamadas c = roda(p, versao); // the double checks 26, 32 or 39 arguments
        EXPECT_EQ(blocoC(c), s("C001 C500 C590 C500 C590 C500 C990"));
        const QList<QVariantList> c500 = de(c, "C500");
        ASSERT_EQ(c500.size(), 3);
        EXPECT_EQ(c500[0].size(), versao == 13 ? 26 : versao <= 15 ? 32 : 39);
        EXPECT_EQ(c500[0].mid(0, 9), (QVariantList{s("0"), s("1"), s("FOR9"), s("06"), s("00"),
                                                   s("1"), QVariant(), s("02"), 77}));
        EXPECT_EQ(c500[1].value(2).toString(), s("FOR8"));
        EXPECT_EQ(c500[0].value(11).toDouble(), 100.0);
        EXPECT_EQ(c500[0].value(13).toDouble(), 100.0);
        EXPECT_EQ(c500[1].value(18).toDouble(), 36.0);
        if (versao >= 14) {
            EXPECT_EQ(c500[0].value(29).toString(), s("1"));
            EXPECT_EQ(c500[0].value(30).toString(), s("3106200"));
        }
        const QList<QVariantList> c590 = de(c, "C590");
        ASSERT_EQ(c590.size(), 2);
        EXPECT_EQ(c590[0].mid(0, 6), (QVariantList{s("000"), s("1253"), 18.0, 100.0, 100.0, 18.0}));
        EXPECT_EQ(c590[1].mid(0, 6), (QVariantList{s("090"), s("1253"), 18.0, 200.0, 200.0, 36.0}));

        db.exec(s("UPDATE NF_C500 SET CST_ICMS = '000' WHERE ID_C500 = 3"));
        p = param();
        p.Geracao = 2;
        const QByteArray bytes = arquivoVerificado(p, versao);
        EXPECT_TRUE(bytes.contains("|C500|0|1|FOR9|06|00|1||02|77|20032016|20032016|100,00|"));
        // block 0 lists exactly the bills' suppliers
        QStringList participantes;
        for (const QString &l : QString::fromLatin1(bytes).split(s("\r\n")))
            if (l.startsWith(s("|0150|")))
                participantes << l.section(u'|', 2, 2);
        EXPECT_EQ(participantes, (QStringList{s("FOR7"), s("FOR8"), s("FOR9")}));
        db.exec(s("UPDATE NF_C500 SET CST_ICMS = NULL WHERE ID_C500 = 3"));
    }
}

void preencheCupons(BlocoCConsumidor &f)
{
    f.cupom(1, 101, QDateTime(QDate(2016, 3, 20), QTime(9, 0)), false,
            {{60, "000", "5102", 18}, {40, "000", "5102", 18}, {25, "060", "5405", 0}});
    f.cupom(2, 102, QDateTime(QDate(2016, 3, 20), QTime(9, 5)), true, {{10, "000", "5102", 18}});
    f.cupom(3, 103, QDateTime(QDate(2016, 4, 10), QTime(23, 59)), false, {{15, "000", "5102", 12}});
    // the next day and another branch are no coupons of the run
    f.cupom(4, 104, QDateTime(QDate(2016, 4, 11), QTime(0, 0)), false, {{5, "000", "5102", 18}});
    f.db.exec(s("UPDATE PV_PEDIDO_AUX_CUPOM SET COD_DIV = 12 WHERE COD_PED = 4"));
}

TEST_F(BlocoCConsumidor, ProfileADeclaresEachSatCouponWithItsAnalyticalLines)
{
    preencheCupons(*this);
    TParamGeracao p = param();
    p.Geracao = 3;
    const Chamadas c = roda(p);
    EXPECT_EQ(blocoC(c), s("C001 C800 C850 C850 C800 C800 C850 C990"));
    const QList<QVariantList> c800 = de(c, "C800");
    ASSERT_EQ(c800.size(), 3);
    EXPECT_EQ(c800[0].mid(0, 3), (QVariantList{s("59"), s("00"), s("101")}));
    EXPECT_EQ(c800[0].value(3).toDate(), QDate(2016, 3, 20));
    EXPECT_EQ(c800[0].value(4).toDouble(), 124.0);
    EXPECT_EQ(c800[0].value(5).toDouble(), 1.5); // PIS of three items
    EXPECT_EQ(c800[0].value(6).toDouble(), 6.0);
    EXPECT_EQ(c800[0].value(7).toString(), s("52998224725"));
    EXPECT_EQ(c800[0].value(8).toString(), s("900012345"));
    EXPECT_EQ(c800[0].value(9).toString(), chaveCfe(101));
    EXPECT_EQ(c800[0].value(11).toDouble(), 125.0);
    EXPECT_EQ(c800[0].value(13).toDouble(), 18.0);
    // a cancelled coupon: model, situation, number, equipment and key only
    QVariantList reduzido{s("59"), s("02"), s("102")};
    for (int i = 0; i < 5; ++i)
        reduzido << QVariant();
    reduzido << s("900012345") << chaveCfe(102);
    for (int i = 0; i < 6; ++i)
        reduzido << QVariant();
    EXPECT_EQ(c800[1], reduzido);
    const QList<QVariantList> c850 = de(c, "C850");
    EXPECT_EQ(c850.value(0),
              (QVariantList{s("000"), s("5102"), 18.0, 100.0, 100.0, 18.0, QVariant()}));
    EXPECT_EQ(c850.value(1).mid(0, 6), (QVariantList{s("060"), s("5405"), 0.0, 25.0, 0.0, 0.0}));

    for (int versao : {13, 14, 15, 16, 17, 18}) {
        p = param();
        const QByteArray bytes = arquivoVerificado(p, versao);
        EXPECT_TRUE(bytes.contains("|C800|59|02|102||||||900012345|"));
    }
}

TEST_F(BlocoCConsumidor, OtherProfilesSummariseTheCouponsPerEquipmentAndDay)
{
    db.exec(s("UPDATE NF_PARAM_SPED_FILIAL SET PERFIL = 'B'"));
    preencheCupons(*this);
    TParamGeracao p = param();
    p.Geracao = 3;
    const Chamadas c = roda(p);
    EXPECT_EQ(blocoC(c), s("C001 C860 C890 C890 C860 C890 C990"));
    const QList<QVariantList> c860 = de(c, "C860");
    ASSERT_EQ(c860.size(), 2);
    EXPECT_EQ(c860[0].value(0).toString(), s("59"));
    EXPECT_EQ(c860[0].value(1).toString(), s("900012345"));
    EXPECT_EQ(c860[0].value(2).toDate(), QDate(2016, 3, 20));
    EXPECT_EQ(c860[0].value(3).toLongLong(), 101);
    EXPECT_EQ(c860[0].value(4).toLongLong(), 102);
    // the cancelled coupon's item is no sale of the day
    EXPECT_EQ(de(c, "C890").value(0).mid(0, 6),
              (QVariantList{s("000"), s("5102"), 18.0, 100.0, 100.0, 18.0}));
    EXPECT_EQ(de(c, "C890").value(2).mid(0, 6),
              (QVariantList{s("000"), s("5102"), 12.0, 15.0, 15.0, 1.8}));

    p = param();
    arquivoVerificado(p, 14);
}

TEST_F(BlocoCConsumidor, AFailedReductionSearchEndsTheRunWithItsMessage)
{
    db.exec(s("DROP TABLE NF_TOTECF"));
    TParamGeracao p = param();
    const DesfechoSped d = GeraArquivoSped(db, p, 14);
    EXPECT_EQ(d.estado, DesfechoSped::Estado::Falhou);
    EXPECT_TRUE(d.mensagem.startsWith(s("Erro na pesquisa do Registro C405. Msg Org: ")))
        << d.mensagem.toStdString();
    EXPECT_GT(d.mensagem.size(), 45);
    EXPECT_TRUE(p.ErroGeracao);
    EXPECT_FALSE(QFile::exists(arquivo()));
}

// The point-of-sale and bill searches read the period through their indexes, once a run.
TEST_F(BlocoCConsumidor, AMonthsConsumerRecordsReadNoBigTableWholeNorPerCoupon)
{
    constexpr int kCupons = 12;
    caixa(1);
    for (int n = 0; n < kCupons; ++n) {
        for (int mes : {2, 3, 4}) {
            const int ped = mes * 100 + n;
            cupom(ped, ped, QDateTime(QDate(2016, mes, 1 + n), QTime(10, 0)), n == 3,
                  {{10, "000", "5102", 18}, {5, "060", "5405", 0}});
            db.exec(s("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO) VALUES"
                      " (1, ?, 3, 'F')"),
                    {ped + 50000});
        }
        reducaoZ(1, QDate(2016, 3, 1 + n));
        conta(n + 1, 20 + n, 70 + n, QDate(2016, 3, 1 + n), "000");
    }
    TParamGeracao p = param(QDate(2016, 3, 1), QDate(2016, 3, 31));
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const Chamadas c = roda(p);
    db.setStatementRecorder(nullptr);
    ASSERT_EQ(de(c, "C800").size(), kCupons);
    ASSERT_EQ(de(c, "C405").size(), kCupons);
    ASSERT_EQ(de(c, "C500").size(), kCupons);

    const auto &comandos = gravador.statements();
    const QStringList tabelas =
        tarvo::testing::LargeTables() +
        QStringList{s("PV_PEDIDO_AUX_CUPOM"), s("PV_PED_ITEM_IMPOSTO"), s("NF_C500")};
    for (const tarvo::testing::PlanScan &v :
         tarvo::testing::ScansOfBigTables(db, comandos, tabelas))
        ADD_FAILURE() << "reads " << v.table.toStdString() << " whole (" << v.planLine.toStdString()
                      << ")\n  " << tarvo::testing::OneLine(v.sql).toStdString();
    for (const db::RecordedStatement &r : tarvo::testing::StatementsRunPerRow(comandos, kCupons))
        ADD_FAILURE() << "runs " << r.runs << " times for " << kCupons << " coupons\n  "
                      << tarvo::testing::OneLine(r.sql).toStdString();
}

// The coupons the capture wrote for an ECF register's day: orders carrying the register and
// their sale identity, dated by the day; an NFC-e register's are not a printer's.
TEST_F(BlocoCConsumidor, TheCapturedCouponsOfAnEcfRegisterFeedItsReduction)
{
    caixa(1);
    caixa(9, 2);
    reducaoZ(1, QDate(2016, 3, 20));
    const auto venda = [&](int ped, int caixa, const char *identidade, const char *situacao,
                           QList<std::pair<const char *, double>> itens) {
        db.exec(s("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO, VR_PEDIDO, DATA,"
                  " COD_CAIXA, NUMVENPDV) VALUES (1, ?, 3, ?, 30, ?, ?, ?)"),
                {ped, s(situacao), QDateTime(QDate(2016, 3, 20), QTime(0, 0)), caixa,
                 s(identidade)});
        int n = 0;
        for (const auto &[produto, total] : itens) {
            ++n;
            db.exec(s("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                      " VR_TOTAL, PERC_ICMS, CANCELADO) VALUES (1, ?, ?, ?, 'UN', 1, ?, 18, 'N')"),
                    {ped, n, s(produto), total});
            db.exec(s("INSERT INTO PV_PED_ITEM_IMPOSTO (COD_EMP, COD_PED, ITEM, SIT_TRIB, CFOP,"
                      " VR_PIS, VR_COFINS) VALUES (1, ?, ?, '000', '5102', 0.5, 2)"),
                    {ped, n});
        }
    };
    venda(700, 1, "51-1", "F", {{"1", 20}, {"2", 10}});
    venda(701, 1, "52-1", "F", {{"1", 5}});
    venda(702, 9, "53-9", "F", {{"1", 7}});
    for (const char *perfil : {"A", "B"}) {
        SCOPED_TRACE(perfil);
        db.exec(s("UPDATE NF_PARAM_SPED_FILIAL SET PERFIL = ?"), {s(perfil)});
        TParamGeracao p = param();
        p.Geracao = 3;
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        const Chamadas ch = roda(p, 18);
        db.setStatementRecorder(nullptr);
        // The coupons are found from the period's orders, never by reading the items whole.
        for (const tarvo::testing::PlanScan &v : tarvo::testing::ScansOfBigTables(
                 db, gravador.statements(),
                 tarvo::testing::LargeTables() + QStringList{s("PV_PED_ITEM_IMPOSTO")}))
            ADD_FAILURE() << "reads " << v.table.toStdString() << " whole ("
                          << v.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(v.sql).toStdString();
        if (s(perfil) == u"A") {
            const QList<QVariantList> c460 = de(ch, "C460");
            ASSERT_EQ(c460.size(), 2);
            EXPECT_EQ(c460[0].mid(0, 5), (QVariantList{s("2D"), s("00"), s("51"),
                                                       QDate(2016, 3, 20), 30.0}));
            const QList<QVariantList> c470 = de(ch, "C470");
            ASSERT_EQ(c470.size(), 3);
            EXPECT_EQ(c470[1].mid(0, 8), (QVariantList{s("2"), 1.0, QVariant(), s("UN"), 10.0,
                                                       s("000"), s("5102"), 18.0}));
        } else {
            const QList<QVariantList> c425 = de(ch, "C425");
            ASSERT_EQ(c425.size(), 2);
            EXPECT_EQ(c425[0], (QVariantList{s("1"), 2.0, s("UN"), 25.0, 1.0, 4.0}));
        }
    }
}

} // namespace
} // namespace tarvo::taxbooks::efd

