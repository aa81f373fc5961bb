#include "receivables/retorno_caixa.h"

#include "framework/core/errors.h"
#include "settlement_fixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

// Boletos 8001, 8002 and 8003 of titles 10, 11 and 12, each settled by the bank in a batch of
// its own: 8001 and 8002 paid on 01/12 (interest 2.00 on 8001), 8003 on 02/12 (discount 1.00).
struct ReturnFixture : tarvo::receivables::testing::SettlementFixture {
    ReturnFixture()
    {
        const int boletos[][2] = {{10, 8001}, {11, 8002}, {12, 8003}};
        for (const auto &b : boletos) {
            db.exec(u"UPDATE CR_PARCELAS SET BOLID = ? WHERE TITULO = ?"_s, {b[1], b[0]});
            db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO, COD_BAN,"
                    " COD_CAR, FLAG, DT_VENCTO, DT_EMISSAO) VALUES (1, ?, ?, '341', '109', '1',"
                    " ?, ?)"_s,
                    {b[1], u"%1/1"_s.arg(b[0]), QDate(2026, 12, 1).startOfDay(),
                     QDate(2026, 11, 1).startOfDay()});
        }
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'CARLOS')"_s);
        baixa(10, 102, 2, 0, QDate(2026, 12, 1));
        baixa(11, 100, 0, 0, QDate(2026, 12, 1));
        baixa(12, 99, 0, 1, QDate(2026, 12, 2));
    }

    void baixa(int titulo, double pago, double juros, double desconto, const QDate &data)
    {
        ParcelaBaixa p = parcela(titulo, 0, pago, juros, desconto);
        p.dataPagto = data;
        db.exec(u"UPDATE TPARAMETROS SET DESPESAS_EXTRAS = 0"_s);
        GravaBaixaReceber(db, usuario, {p}, {pagamento(1, pago, data)}, OpcoesBaixa());
    }

    OcorrenciaRetorno liquidacao(const QString &nosso, double pago, const QString &data)
    {
        OcorrenciaRetorno o;
        o.liquida = 1;
        o.nossoNumero = nosso;
        o.dataCredito = data;
        o.dataOcorrencia = data;
        o.codigo = u"06"_s;
        o.motivo = u"06 Liquidação Normal"_s;
        o.portador = u"5-CAIXA"_s;
        o.vrPago = pago;
        o.codigoLiquidacao = true;
        return o;
    }

    IntegracaoRetorno integracao(double total, bool bruto = false)
    {
        IntegracaoRetorno in;
        in.portador = u"5-CAIXA"_s;
        in.conta = u"101 - RECEBIMENTOS"_s;
        in.total = total;
        in.historico = u"RETORNO 341"_s;
        in.bruto = bruto;
        in.codFilPortador = 1;
        return in;
    }
};

TEST(RetornoCaixa, PaidValueIsRebuiltFromTheInstalmentUnlessKept)
{
    struct Case {
        bool manter;
        double esperado;
    };
    for (const Case c : {Case{false, 102}, Case{true, 100}}) {
        ReturnFixture f;
        QList<TituloBaixadoCR> lista;
        OcorrenciaRetorno o = f.liquidacao(u"0008001"_s, 100, u"01/12/2026"_s);
        o.juros = 2;
        o.manterValorPago = c.manter;
        const double total = AdicionaTituloBaixadoRetorno(f.db, 1, lista, o, QDate(), 10);
        ASSERT_EQ(lista.size(), 1);
        const TituloBaixadoCR &r = lista[0];
        EXPECT_DOUBLE_EQ(r.vrPago.toDouble(), c.esperado);
        EXPECT_DOUBLE_EQ(r.vrJuros.toDouble(), 2);
        EXPECT_TRUE(r.vrMulta.isNull());
        EXPECT_DOUBLE_EQ(total, 112); // the reported paid value and interest
        EXPECT_EQ(r.bolId, u"8001"_s);
        EXPECT_EQ(r.titulo, u"10"_s);
        EXPECT_EQ(r.nomeFantasia, u"10 - CLIENTE 10"_s);
        EXPECT_EQ(r.vendedor, u"3-CARLOS"_s);
        EXPECT_EQ(r.seuNumero, u"10/1"_s);
        EXPECT_EQ(r.dtVenctoOrig, QDate(2026, 12, 1));
        EXPECT_EQ(r.dtPagto, QDate(2026, 12, 1));
        EXPECT_EQ(r.integradoCB, u"S"_s);
    }
}

TEST(RetornoCaixa, PaymentDateFollowsTheCreditOrTheOccurrence)
{
    struct Case {
        const char *credito;
        bool codigoLiquidacao;
        bool pacote;
        QDate esperado;
    };
    const Case cases[] = {
        {"03/12/2026", true, false, QDate(2026, 12, 1)},
        {"03/12/2026", false, false, QDate(2026, 12, 3)},
        {"", false, true, QDate(2026, 12, 1)},
        {"00/00/0000", true, true, QDate()},
        {"31/02/2026", false, false, QDate()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.credito);
        ReturnFixture f;
        QList<TituloBaixadoCR> lista;
        OcorrenciaRetorno o = f.liquidacao(u"8002"_s, 100, u"01/12/2026"_s);
        o.dataCredito = QString::fromLatin1(c.credito);
        o.codigoLiquidacao = c.codigoLiquidacao;
        o.pacoteLiquidacao = c.pacote;
        AdicionaTituloBaixadoRetorno(f.db, 1, lista, o, QDate(), 0);
        EXPECT_EQ(lista[0].dtPagto, c.esperado);
    }
}

TEST(RetornoCaixa, NotANumberAndUnknownBoletos)
{
    ReturnFixture f;
    QList<TituloBaixadoCR> lista;
    EXPECT_THROW(AdicionaTituloBaixadoRetorno(
                     f.db, 1, lista, f.liquidacao(u"12A"_s, 1, u"01/12/2026"_s), QDate(), 0),
                 ConversionError);
    AdicionaTituloBaixadoRetorno(f.db, 1, lista, f.liquidacao(u"777"_s, 5, u"01/12/2026"_s),
                                 QDate(), 0);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_TRUE(lista[0].titulo.isEmpty());
    EXPECT_EQ(lista[0].liquidado, 1);
    EXPECT_EQ(lista[0].codOcor, u"06"_s);
}

TEST(RetornoCaixa, SettlementOnTheLastClosingIsListedNotPosted)
{
    ReturnFixture f;
    QList<TituloBaixadoCR> lista;
    double total = 0;
    const QDate fechamento(2026, 12, 1);
    total = AdicionaTituloBaixadoRetorno(
        f.db, 1, lista, f.liquidacao(u"8002"_s, 100, u"01/12/2026"_s), fechamento, total);
    total = AdicionaTituloBaixadoRetorno(
        f.db, 1, lista, f.liquidacao(u"8003"_s, 99, u"02/12/2026"_s), fechamento, total);
    EXPECT_EQ(lista[0].integradoCB, u"N"_s);
    EXPECT_EQ(lista[1].integradoCB, u"S"_s);
    EXPECT_DOUBLE_EQ(total, 99);
    MemoRetorno m1, m2;
    m2.visivel = true;
    m2.linhas << u"Arquivo lido"_s;
    IntegraLiquidacaoBoletosCaixa(f.db, f.usuario, lista, f.integracao(total), m1, m2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 1);
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT VR_MOVIM FROM CX_MOVIMENTO"_s).toDouble(), 99);
    const QStringList esperado{u" Integração Caixas e Bancos:"_s,
                               u" Portador 5-CAIXA, Conta 101 - RECEBIMENTOS, Valor Total:"
                               " R$99,00"_s,
                               u" Boletos liquidados não integrados: 8002"_s};
    EXPECT_EQ(m1.linhas, esperado);
    EXPECT_TRUE(m1.visivel);
    EXPECT_EQ(m2.linhas, QStringList{u"Arquivo lido"_s} + QStringList{u" "_s} + esperado);
    // Only the posted boleto's batch is marked.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO WHERE INT_CX = 'S'"_s), 1);
}

TEST(RetornoCaixa, OnePostingPerPaymentDateWithItsOwnCode)
{
    ReturnFixture f;
    f.db.exec(u"UPDATE CX_PARAMETROS SET DT_INTEGRACAO = 1"_s);
    QList<TituloBaixadoCR> lista;
    double total = 0;
    total = AdicionaTituloBaixadoRetorno(
        f.db, 1, lista, f.liquidacao(u"8001"_s, 102, u"01/12/2026"_s), QDate(), total);
    total = AdicionaTituloBaixadoRetorno(
        f.db, 1, lista, f.liquidacao(u"8002"_s, 100, u"01/12/2026"_s), QDate(), total);
    total = AdicionaTituloBaixadoRetorno(
        f.db, 1, lista, f.liquidacao(u"8003"_s, 99, u"02/12/2026"_s), QDate(), total);
    MemoRetorno m1, m2;
    IntegraLiquidacaoBoletosCaixa(f.db, f.usuario, lista, f.integracao(total), m1, m2);
    QSqlQuery q = f.db.exec(u"SELECT DATA, VR_MOVIM, COD_BAIXA, TIPO_INTEGRACAO, HISTORICO, SEQ"
                            " FROM CX_MOVIMENTO ORDER BY SEQ"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(db::toDate(q.value(0)), QDate(2026, 12, 1));
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 202);
    EXPECT_EQ(q.value(2).toString(), u"BXB11"_s);
    EXPECT_EQ(q.value(3).toInt(), 4);
    EXPECT_EQ(q.value(4).toString(), u"RETORNO 341"_s);
    const int primeiro = q.value(5).toInt();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(db::toDate(q.value(0)), QDate(2026, 12, 2));
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 99);
    EXPECT_EQ(q.value(2).toString(), u"BXB12"_s);
    EXPECT_FALSE(q.next());
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO WHERE COD_BAIXA = 'BXB11' AND"
                      " SEQ_LANCTO_CXABCO = ? AND DATA_PAGTO = '2026-12-01'"_s,
                      {primeiro}),
              2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO WHERE COD_BAIXA = 'BXB12'"_s), 1);
}

TEST(RetornoCaixa, GrossPostingSplitsInterestAndDiscountWithMirrors)
{
    ReturnFixture f;
    QList<TituloBaixadoCR> lista;
    double total = 0;
    total = AdicionaTituloBaixadoRetorno(
        f.db, 1, lista, f.liquidacao(u"8001"_s, 102, u"01/12/2026"_s), QDate(), total);
    total = AdicionaTituloBaixadoRetorno(
        f.db, 1, lista, f.liquidacao(u"8003"_s, 99, u"02/12/2026"_s), QDate(), total);
    f.db.setFixedClock(QDateTime(QDate(2026, 12, 3), QTime(8, 0)));
    IntegracaoRetorno in = f.integracao(total, true);
    in.contrapartida = u"6-BANCO"_s;
    MemoRetorno m1, m2;
    IntegraLiquidacaoBoletosCaixa(f.db, f.usuario, lista, in, m1, m2);
    QSqlQuery q = f.db.exec(u"SELECT SEQ, COD_PORT, VR_MOVIM, DEB_CRED, HISTORICO, COD_BAIXA,"
                            " SEQ_LANC_CONTPART, COD_PORT_CONTPART, COD_FIL, DATA"
                            " FROM CX_MOVIMENTO ORDER BY SEQ"_s);
    struct Esperado {
        int portador;
        double valor;
        const char *direcao;
        const char *historico;
        bool codigo;
    };
    const Esperado esperados[] = {
        {5, 201, "C", "RETORNO 341 (Bruto)", true},
        {6, 201, "D", "RETORNO 341 (Bruto)", false},
        {5, 2, "C", "RETORNO 341 (Juros/Multa)", true},
        {6, 2, "D", "RETORNO 341 (Juros/Multa)", false},
        {5, 1, "D", "RETORNO 341 (Desconto)", true},
        {6, 1, "C", "RETORNO 341 (Desconto)", false},
    };
    QList<int> seqs, ligados;
    for (const Esperado &e : esperados) {
        SCOPED_TRACE(e.historico);
        ASSERT_TRUE(q.next());
        seqs << q.value(0).toInt();
        ligados << q.value(6).toInt();
        EXPECT_EQ(q.value(1).toInt(), e.portador);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), e.valor);
        EXPECT_EQ(q.value(3).toString(), QString::fromLatin1(e.direcao));
        EXPECT_EQ(q.value(4).toString(), QString::fromLatin1(e.historico));
        EXPECT_EQ(q.value(5).isNull(), !e.codigo);
        EXPECT_EQ(q.value(7).toInt(), e.portador == 5 ? 6 : 5);
        EXPECT_EQ(q.value(8).toInt(), e.portador == 5 ? 1 : 2);
        EXPECT_EQ(db::toDate(q.value(9)), QDate(2026, 12, 3)); // one posting for the run
    }
    EXPECT_FALSE(q.next());
    for (int i = 0; i < seqs.size(); i += 2) {
        EXPECT_EQ(ligados[i], seqs[i + 1]);
        EXPECT_EQ(ligados[i + 1], seqs[i]);
    }
    // The batches carry the last holder movement of the posting.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO WHERE SEQ_LANCTO_CXABCO = ?"_s,
                      {seqs[4]}),
              2);
}

TEST(RetornoCaixa, AFailedPostingLeavesNoMovementAndNoMark)
{
    ReturnFixture f;
    QList<TituloBaixadoCR> lista;
    const double total = AdicionaTituloBaixadoRetorno(
        f.db, 1, lista, f.liquidacao(u"8001"_s, 102, u"01/12/2026"_s), QDate(), 0);
    IntegracaoRetorno in = f.integracao(total);
    in.conta = u"999-NENHUMA"_s;
    MemoRetorno m1, m2;
    try {
        IntegraLiquidacaoBoletosCaixa(f.db, f.usuario, lista, in, m1, m2);
        FAIL() << "an unknown account must stop the posting";
    } catch (const Error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            u"Erro ao integrar Caixas e Bancos! Msg.Original: "_s));
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO WHERE INT_CX = 'S'"_s), 0);
    EXPECT_TRUE(m1.linhas.isEmpty());
    EXPECT_EQ(f.scalar(u"SELECT COD_BAIXA_CB FROM TPARAMETROS"_s).toInt(), 10);
}

TEST(RetornoCaixa, NothingToPostStillWritesTheSummary)
{
    ReturnFixture f;
    QList<TituloBaixadoCR> lista;
    OcorrenciaRetorno o = f.liquidacao(u"8001"_s, 102, u"01/12/2026"_s);
    o.portador.clear();
    AdicionaTituloBaixadoRetorno(f.db, 1, lista, o, QDate(), 0);
    EXPECT_TRUE(lista[0].integradoCB.isEmpty());
    MemoRetorno m1, m2;
    IntegraLiquidacaoBoletosCaixa(f.db, f.usuario, lista, f.integracao(0), m1, m2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 0);
    EXPECT_EQ(m1.linhas.size(), 2);
    EXPECT_EQ(m1.linhas[1], u" Portador 5-CAIXA, Conta 101 - RECEBIMENTOS, Valor Total: R$0,00"_s);
}

TEST(RetornoCaixa, LookupsFindTheBoletoOrGiveTheInputBack)
{
    ReturnFixture f;
    f.db.exec(u"UPDATE CB_BOLETOCOBRANCA SET FLAG = '0'"_s);
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = NULL WHERE TITULO = 11"_s);
    EXPECT_EQ(ObtemNossoNumeroPorSeuNumero(f.db, 1, u" 10/1 "_s), u"8001"_s);
    EXPECT_EQ(ObtemNossoNumeroPorSeuNumero(f.db, 1, u" 99/9 "_s), u"99/9"_s);
    EXPECT_EQ(ObtemNossoNumeroPorSeuNumero(f.db, 2, u"10/1"_s), u"10/1"_s);
    f.db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO, FLAG, COD_FIL)"
              " VALUES (1, 100, '50/1', '0', 1)"_s);
    EXPECT_EQ(ObtemNossoNumeroPorSeuNumero(f.db, 1, u"50/1"_s), u"100"_s);
    EXPECT_EQ(ObtemSeuNumeroPorNossoNumero(f.db, 1, u"8002"_s), u"11/1"_s);
    EXPECT_EQ(
        LocalizaBoletoRetornoVencimento(f.db, 1, u"12/1"_s, u"341"_s, u"109"_s, u"01/12/2026"_s),
        u"8003"_s);
    EXPECT_EQ(
        LocalizaBoletoRetornoVencimento(f.db, 1, u"12/1"_s, u"341"_s, u"109"_s, u"02/12/2026"_s),
        u"12/1"_s);
    EXPECT_EQ(LocalizaBoletoRetornoAberto(f.db, 1, u"11/1"_s, u"341"_s, u"109"_s), u"8002"_s);
    EXPECT_EQ(LocalizaBoletoRetornoAberto(f.db, 1, u"10/1"_s, u"341"_s, u"109"_s), u"10/1"_s);
    f.db.exec(u"UPDATE CB_BOLETOCOBRANCA SET FLAG = '2' WHERE NOSSONUMERO = 8002"_s);
    EXPECT_EQ(LocalizaBoletoRetornoAberto(f.db, 1, u"11/1"_s, u"341"_s, u"109"_s), u"11/1"_s);
}

// A seu número two boletos carry is found by no lookup: an empty text, never the greatest.
TEST(RetornoCaixa, ASeuNumeroOfTwoBoletosIsFoundByNoLookup)
{
    ReturnFixture f;
    f.db.exec(u"UPDATE CB_BOLETOCOBRANCA SET FLAG = '0'"_s);
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = NULL"_s);
    f.db.exec(u"UPDATE CB_BOLETOCOBRANCA SET SEUNUMERO = '12/1', DT_VENCTO = ? WHERE"
              " NOSSONUMERO IN (8002, 8003)"_s,
              {QDate(2026, 12, 1).startOfDay()});
    EXPECT_EQ(
        LocalizaBoletoRetornoVencimento(f.db, 1, u"12/1"_s, u"341"_s, u"109"_s, u"01/12/2026"_s),
        QString());
    EXPECT_EQ(LocalizaBoletoRetornoAberto(f.db, 1, u"12/1"_s, u"341"_s, u"109"_s), QString());
    // The reprint's and cancellation's lookup takes neither of two live boletos (99 and 100
    // are not told apart by the greatest); a cancelled one gives way to the live one, and only
    // cancelled ones give the greatest; another company's boleto is no second one.
    f.db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO, FLAG, COD_FIL)"
              " VALUES (1, 99, '50/1', '0', 1), (1, 100, '50/1', NULL, 1), (2, 7, '60/1', '0', 1),"
              " (1, 8, '60/1', '0', 1), (1, 30, '80/1', '0', 1), (1, 40, '80/1', '2', 1),"
              " (1, 51, '90/1', '2', 1), (1, 52, '90/1', '2', 1)"_s);
    const struct {
        const char16_t *seuNumero, *nosso;
    } casos[] = {{u"12/1", u""},  {u"50/1", u""},  {u" 60/1 ", u"8"},
                 {u"80/1", u"30"}, {u"90/1", u"52"}, {u"70/1", u"70/1"}};
    for (const auto &c : casos)
        EXPECT_EQ(ObtemNossoNumeroPorSeuNumero(f.db, 1, QString::fromUtf16(c.seuNumero)),
                  QString::fromUtf16(c.nosso))
            << QString::fromUtf16(c.seuNumero).toStdString();
    // With one of the two settled, the open lookup finds the other.
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = ? WHERE BOLID = 8002"_s,
              {QDate(2026, 12, 1).startOfDay()});
    EXPECT_EQ(LocalizaBoletoRetornoAberto(f.db, 1, u"12/1"_s, u"341"_s, u"109"_s), u"8003"_s);
}

} // namespace
