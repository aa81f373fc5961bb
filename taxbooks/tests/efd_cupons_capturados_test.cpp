// The registers' day from the movement file to the EFD Contribuições file: the capture writes
// the coupons, the processing reads them as the fiscal printers' documents, and each register's
// reduction Z declares its own coupons' items.

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "retail/captura_pdv.h"
#include "taxbooks/efd/sped_catalogue.h"
#include "taxbooks/efd_document_sources.h"
#include "taxbooks/tests/efd_contribuicoes_fixture.h"
#include "taxbooks/tests/sped_file_checker.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace tarvo::taxbooks::efd_contribuicoes {
namespace {

using Estado = DesfechoContribuicoes::Estado;

// A line of fields at 1-based positions, blanks between them.
struct Linha {
    QByteArray bytes;
    explicit Linha(const char *tipo) : bytes(tipo) {}
    Linha &at(int pos, const QString &valor)
    {
        const QByteArray v = valor.toLatin1();
        if (bytes.size() < pos - 1 + v.size())
            bytes.append(QByteArray(pos - 1 + v.size() - bytes.size(), ' '));
        bytes.replace(pos - 1, v.size(), v);
        return *this;
    }
};

// A finalised sale of customer 50 on 10/03/2026 at the register of serial `serie`.
QByteArray venda(int numero, const QString &serie)
{
    return Linha("VDA")
        .at(5, QString::number(numero).rightJustified(10, u'0'))
        .at(16, u"1"_s)
        .at(18, u"50,00"_s)
        .at(103, u"10/03/2026 15:42:10"_s)
        .at(125, u"50"_s)
        .at(136, u"0"_s)
        .at(147, u"0,00"_s)
        .at(237, u"MARIA"_s)
        .at(289, serie)
        .bytes;
}

// An item of CST 000 whose ICMS base is its total, with PIS 01 at 1,65% and COFINS 01 at 7,6%.
QByteArray item(int numero, int item, int produto, const char *base, const char *pis,
                const char *cofins)
{
    return Linha("MOV")
        .at(5, QString::number(numero))
        .at(16, QString::number(item))
        .at(38, QString::number(produto))
        .at(49, u"1,000"_s)
        .at(66, QString::fromLatin1(base))
        .at(99, u"1"_s)
        .at(101, u"1,00"_s)
        .at(152, u"UN"_s)
        .at(156, u"18,00"_s)
        .at(190, u"00"_s)
        .at(205, QString::fromLatin1(base))
        .at(216, u"01"_s)
        .at(219, u"1,65"_s)
        .at(230, QString::fromLatin1(pis))
        .at(241, u"01"_s)
        .at(244, u"7,60"_s)
        .at(255, QString::fromLatin1(cofins))
        .at(302, u"0"_s)
        .at(304, u"5102"_s)
        .bytes;
}

// Branch 3 with ECF registers 1 (serial BE0001) and 2 (BE0002), each with its reduction Z of
// 10/03/2026, and an NFC-e register 3; movement type 5; customer 50 on term 10.
struct CuponsCapturados : ContribuicoesFixture {
    CuponsCapturados()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.setFixedClock(QDateTime(QDate(2026, 3, 11), QTime(9, 0)));
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO) VALUES"
                " (1, 5, 'VENDA LOJA', 'S', 'S')"_s);
        db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, TIPO_EMISSAO, MODIMPECF,"
                " FORMA_DE_CALCULO, TIPO_MOVTO, NR_SERIE_EQP, COD_DIV, CFOP) VALUES"
                " (1, 1, 'CAIXA 01', 0, 'MP4K', 1, 5, 'BE0001', 3, '5102'),"
                " (1, 2, 'CAIXA 02', 0, 'MP4K', 1, 5, 'BE0002', 3, '5102'),"
                " (1, 3, 'CAIXA 03', 2, 'NFCE', 1, 5, 'NF0003', 3, '5102')"_s);
        db.exec(u"UPDATE TCLIENTES SET CPG = 10, CLIGERCR = 'S', CLIGERVDA = 'S'"
                " WHERE COD_EMP = 1 AND COD_CLI = 50"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, INTERVALO, TIPO_VENCIMENTO)"
                " VALUES (1, 10, '30 DIAS', 30, 0)"_s);
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
                " VALUES (1, 10, 1, 100, 30)"_s);
        db.exec(u"UPDATE CE_PRODUTOS SET ESTOQUE = 50, EST_FISCAL = 50 WHERE COD_EMP = 1"_s);
        for (int produto = 1; produto <= 3; ++produto)
            db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE,"
                    " EST_FISCAL, QTD_EMPENHO) VALUES (1, 3, ?, 50, 50, 0)"_s,
                    {produto});
        db.exec(u"INSERT INTO NF_TOTECF (COD_EMP, COD_FIL, COD_CXA, DATA, CONT_REDUCAO,"
                " CONT_REINICIO, CONT_FIM, VLR_TOTAL, VLR_VENDA_BRT) VALUES"
                " (1, 3, 1, ?, 15, 1, 300, 10000, 14), (1, 3, 2, ?, 8, 1, 120, 5000, 7)"_s,
                {testing::dia(10), testing::dia(10)});
    }
    ~CuponsCapturados() override { db::TRyApplicationContext::ResetForTesting(); }

    retail::ResultadoCaptura captura(const QList<QByteArray> &linhas)
    {
        const QString caminho = pasta.filePath(u"movto.txt"_s);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QByteArray &l : linhas)
            f.write(l + "\r\n");
        f.close();
        retail::ParametrosCaptura p;
        p.empresa = 1;
        p.filial = 3;
        p.arquivo = caminho;
        p.formaDinheiro = 1;
        p.formaCartao = 3;
        p.apelidoUsuario = u"ANA"_s;
        return retail::CapturaMovimentoPDV(db, p);
    }
};

// Both registers sell product 1 and the first also product 2: each reduction Z names only its
// own register's items, once.
TEST_F(CuponsCapturados, EachRegistersReductionDeclaresItsOwnCapturedCoupons)
{
    const retail::ResultadoCaptura r =
        captura({venda(1, u"BE0001"_s), item(1, 1, 1, "10,00", "0,17", "0,76"),
                 item(1, 2, 2, "4,00", "0,07", "0,30"), venda(1, u"BE0002"_s),
                 item(1, 1, 1, "7,00", "0,12", "0,53")});
    ASSERT_EQ(r.gravadas, 2) << r.log.join(u'\n').toStdString();

    const ResultadoProcessamentoEFD processado = processa(pedido({3}, 3));
    ASSERT_TRUE(processado.erros.isEmpty()) << processado.erros.join(u'\n').toStdString();
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM NF_C100 WHERE COD_MOD = '2D' AND NUM_DOC = 1"_s), 2);

    TParamGeracao p = param();
    ASSERT_EQ(GeraArquivoContribuicoes(db, p, 6, true).estado, Estado::Gerado);
    const QStringList l = linhas();
    const qsizetype c = l.indexOf(u"|C400|2D|MP4K|BE0001|1|"_s);
    ASSERT_GE(c, 0) << l.join(u'\n').toStdString();
    EXPECT_EQ(l.mid(c, 10),
              (QStringList{u"|C400|2D|MP4K|BE0001|1|"_s,
                           u"|C405|10032026|1|15|300|10000,00|14,00|"_s,
                           u"|C481|01|10,00|10,00|1,6500|||0,17|1||"_s,
                           u"|C481|01|4,00|4,00|1,6500|||0,07|2||"_s,
                           u"|C485|01|10,00|10,00|7,6000|||0,76|1||"_s,
                           u"|C485|01|4,00|4,00|7,6000|||0,30|2||"_s,
                           u"|C400|2D|MP4K|BE0002|2|"_s,
                           u"|C405|10032026|1|8|120|5000,00|7,00|"_s,
                           u"|C481|01|7,00|7,00|1,6500|||0,12|1||"_s,
                           u"|C485|01|7,00|7,00|7,6000|||0,53|1||"_s}));
    // the items the coupons name are listed in block 0, and the file keeps its layout
    const QStringList faltas = testing::verificaArquivoSped(leArquivoContribuicoes(arquivo()),
                                                            efd::CatalogoSped::contribuicoes(6));
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
    EXPECT_EQ(doRegistro(l, u"0200"_s).size(), 2);
}

// The fiscal-printer source: an ECF register's captured coupons (2D, numbered by the sale's
// part of their identity, with their register; a cancelled one 02), the CF-e SAT of the
// point-of-sale orders (59, the equipment's serial from the key) and the NFC-e (65); an
// NFC-e register's captured order is no printer's coupon.
TEST_F(CuponsCapturados, TheFiscalPrinterSourceReadsCouponsCfeAndNfce)
{
    const auto pedido = [&](int ped, int caixa, const char *identidade, const char *situacao) {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO, VR_PEDIDO, DATA,"
                " COD_CAIXA, NUMVENPDV) VALUES (1, ?, 3, ?, 30, ?, ?, ?)"_s,
                {ped, QString::fromLatin1(situacao), QDateTime(testing::dia(10), QTime(0, 0)),
                 caixa, identidade ? QVariant(QString::fromLatin1(identidade)) : QVariant()});
    };
    pedido(700, 1, "51-1", "F");
    pedido(701, 2, "52-2", "C");
    pedido(702, 3, "53-3", "F");
    pedido(703, 0, nullptr, "F");
    pedido(704, 0, nullptr, "F");
    db.exec(u"INSERT INTO PV_PEDIDO_AUX_CUPOM (COD_EMP, COD_DIV, COD_PED, NUM_CFE, CNPJ_CPF,"
            " CHV_CFE, DATA_CFE) VALUES (1, 3, 703, '000101', '52998224725',"
            " '35260311222333000262599000123450001011234561', ?)"_s,
            {QDateTime(testing::dia(11), QTime(10, 0))});
    db.exec(u"INSERT INTO PV_PEDIDO_NFCE (COD_EMP, COD_PED, NFCE, SERIE, VR_TOT_NF,"
            " DT_HR_EMISSAO) VALUES (1, 704, 88, 1, 30, ?)"_s,
            {QDateTime(testing::dia(12), QTime(11, 0))});

    const db::RowSet r = SP_ERP_CONS_ECF_SPED(db, 1, u"(3)"_s, testing::dia(1), testing::dia(31));
    QList<QVariantList> lidos;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const auto v = [&](const char *c) { return r.value(i, QString::fromLatin1(c)); };
        lidos << QVariantList{v("COD_MOD").toString(), v("COD_SIT").toString(),
                              v("NUM_DOC").toInt(), v("ID_RELACAO").toInt(),
                              v("COD_CAIXA").isNull() ? -1 : v("COD_CAIXA").toInt(),
                              v("NR_SAT").toString(), db::toDate(v("DT_DOC"))};
    }
    EXPECT_EQ(lidos, (QList<QVariantList>{
                         {u"2D"_s, u"00"_s, 51, 700, 1, QString(), testing::dia(10)},
                         {u"2D"_s, u"02"_s, 52, 701, 2, QString(), testing::dia(10)},
                         {u"59"_s, u"00"_s, 101, 703, 0, u"900012345"_s, testing::dia(11)},
                         {u"65"_s, u"00"_s, 88, 704, 0, QString(), testing::dia(12)}}));
}

} // namespace
} // namespace tarvo::taxbooks::efd_contribuicoes
