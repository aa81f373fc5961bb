#include "salesforce/capture/caixa_vendedor.h"

#include "documentos_captura_fixture.h"
#include "framework/core/errors.h"
#include "framework/testing/fuso_da_maquina.h"

#include <atomic>
#include <thread>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

struct Recibo {
    QByteArray titulo;
    QByteArray pago = "100";
    QByteArray data = "2024-11-17";
};

QByteArray documento(const QList<Recibo> &recibos)
{
    QByteArray out = "<DataSetCaixaVendedor><Outro>ignorado</Outro>";
    for (const Recibo &r : recibos)
        out += "<CaixaVendedor><TITULO>" + r.titulo +
               "</TITULO><PARCELA>1</PARCELA><TIPO>DP</TIPO><SERIE>1</SERIE>"
               "<COD_FIL>2</COD_FIL><VALOR_PAGO>" +
               r.pago + "</VALOR_PAGO><VALOR_PRC>200.00</VALOR_PRC><DATA_PAGTO>" + r.data +
               "</DATA_PAGTO><COD_FORMA>4</COD_FORMA><TIPO_LIQ>1</TIPO_LIQ>"
               "<DESCONTO>3.5</DESCONTO><JUROS>1.25</JUROS></CaixaVendedor>";
    return out + "</DataSetCaixaVendedor>";
}

struct CaixaVendedor : DocumentosCaptura {
    ContadoresCaixaVendedor contadores{.QtdTitulosArquivo = 1, .QtdTitulosCapturados = 2};

    CaixaVendedor()
    {
        for (int titulo : {700, 701, 702}) {
            db().exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, DATA, VALOR,"
                      " SITUACAO) VALUES (1, 2, ?, 'DP', '1', ?, 200, 'A')"_s,
                      {titulo, QDateTime(QDate(2024, 10, 1), QTime())});
            db().exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                      " DT_VECTO, VR_PAR, SITUACAO) VALUES (1, 2, ?, 'DP', '1', 1, ?, 200, 'A')"_s,
                      {titulo, QDateTime(QDate(2024, 11, 1), QTime())});
        }
    }
    void posta(const QString &arquivo = u"XMLCXVDR_1.XML"_s, const QString &pda = u"P1"_s)
    {
        ProcessaCaixaVendedor(db(), 1, dir(), arquivo, pda, contadores);
    }
};

// One route of the seller, one item and one receipt row per receipt, the handheld's interest
// and discount never taken, the amount to the cent and the date without its time.
TEST_F(CaixaVendedor, ThreeReceiptsMakeOneRouteWithThreeItems)
{
    grava(u"XMLCXVDR_1.XML"_s, documento({{"700", "150.5", "2024-11-17 10:45"},
                                          {"701", "200", "17/11/2024"},
                                          {"702", "99.99"}}));
    posta();
    EXPECT_EQ(textos(u"SELECT COD_EMP, COD_VEND, OBSSAI, SITUACAO FROM CR_ROMANEIO"_s),
              QStringList{u"1|9|INTEGRADO VIA CAPTURA CAIXA VENDEDOR|2"_s});
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS"_s), 3);
    EXPECT_EQ(textos(u"SELECT TITULO, SERIE, JUROS, DESCONTO, DATA_PAGTO, TIPOLIQ"
                     " FROM CR_ROMANEIO_PARCELAS ORDER BY TITULO"_s),
              (QStringList{u"700|1|0|0|2024-11-17|1"_s, u"701|1|0|0|2024-11-17|1"_s,
                           u"702|1|0|0|2024-11-17|1"_s}));
    const QList<double> pagos{150.50, 200.00, 99.99};
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(db().scalar(u"SELECT VALOR_PAGO FROM CR_ROMANEIO_PARCELAS"
                                     " WHERE TITULO = ?"_s,
                                     {700 + i})
                             .toDouble(),
                         pagos[i]);
    EXPECT_EQ(textos(u"SELECT DISTINCT COD_FPG FROM CR_ROMANEIO_PAGTO"_s), QStringList{u"4"_s});
    EXPECT_EQ(contadores.QtdTitulosArquivo, 1 + 3);
    EXPECT_EQ(contadores.QtdTitulosCapturados, 2 + 3);
    EXPECT_EQ(contadores.MensagemTitulosBaixados,
              u"\rTítulo baixado \"700\" com sucesso!\rTítulo baixado \"701\" com sucesso!"
              "\rTítulo baixado \"702\" com sucesso!"_s);
}

// The seller's route is dated by the server's clock, whatever zone the workstation capturing the
// file runs in.
TEST_F(CaixaVendedor, TheRouteIsDatedByTheServersClockWhateverTheMachinesZone)
{
    const QDateTime relogios[] = {QDateTime(QDate(2024, 11, 17), QTime(23, 40)),
                                  QDateTime(QDate(2024, 11, 18), QTime(0, 20))};
    int arquivo = 0;
    tarvo::testing::emCadaFusoERelogio(relogios, [&](const QDateTime &agora) {
        db().exec(u"DELETE FROM CR_ROMANEIO_PAGTO"_s);
        db().exec(u"DELETE FROM CR_ROMANEIO_PARCELAS"_s);
        db().exec(u"DELETE FROM CR_ROMANEIO_ITENS"_s);
        db().exec(u"DELETE FROM CR_ROMANEIO"_s);
        db().setFixedClock(agora);
        const QString nome = u"XMLCXVDR_%1.XML"_s.arg(++arquivo);
        grava(nome, documento({{"700"}}));
        posta(nome);
        EXPECT_EQ(db::toDateTime(db().scalar(u"SELECT DATA FROM CR_ROMANEIO"_s)), agora);
        EXPECT_EQ(db::toDateTime(db().scalar(u"SELECT DATHORSAI FROM CR_ROMANEIO"_s)), agora);
    });
}

// A receipt that fails, in the document or in the posting, leaves nothing of the file and the
// file where it was, to be captured whole again.
TEST_F(CaixaVendedor, AFailingReceiptRollsTheWholeFileBack)
{
    const struct {
        const char *caso;
        QList<Recibo> recibos;
        const char *causa;
    } casos[] = {
        {"empty TITULO", {{"700"}, {""}, {"702"}}, "Elemento TITULO"},
        {"unknown instalment", {{"700"}, {"701"}, {"999"}}, "não encontrada em aberto"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        grava(u"XMLCXVDR_2.XML"_s, documento(c.recibos));
        try {
            posta(u"XMLCXVDR_2.XML"_s);
            ADD_FAILURE() << "posted";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.causa)))
                << e.message().toStdString();
        }
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CR_ROMANEIO"_s), 0);
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS"_s), 0);
        EXPECT_EQ(contadores.QtdTitulosCapturados, 2);
        EXPECT_TRUE(existe(u"XMLCXVDR_2.XML"_s));
    }
}

TEST_F(CaixaVendedor, NoReceiptMakesNoRouteAndAnUnknownHandheldPostsForSellerZero)
{
    grava(u"XMLCXVDR_3.XML"_s, documento({}));
    posta(u"XMLCXVDR_3.XML"_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CR_ROMANEIO"_s), 0);
    EXPECT_EQ(contadores.QtdTitulosArquivo, 1);
    db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, TIPO_SO) VALUES (1, 'P7', 'WIN',"
              " 'W')"_s);
    grava(u"XMLCXVDR_4.XML"_s, documento({{"700"}}));
    posta(u"XMLCXVDR_4.XML"_s, u"P7"_s);
    EXPECT_EQ(textos(u"SELECT COD_VEND FROM CR_ROMANEIO"_s), QStringList{u"0"_s});
}

// The posting itself refuses a name the check refuses, before any path is made of it.
TEST_F(CaixaVendedor, ANameOutsideTheMaskIsRefusedBeforeReading)
{
    grava(u"XMLCXVDR_1.XML"_s, documento({{"700"}}));
    for (const QString &nome : {u"..\\x.XML"_s, u"XMLPED_1.XML"_s})
        EXPECT_THROW(posta(nome), Error);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CR_ROMANEIO"_s), 0);
    EXPECT_EQ(contadores.QtdTitulosArquivo, 1);
}

TEST_F(CaixaVendedor, TwoConnectionsPostingOneFilePostEachReceiptOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    grava(u"XMLCXVDR_1.XML"_s, documento({{"700"}, {"701"}, {"702"}}));
    std::atomic<int> falhas{0};
    std::atomic<int> postados{0};
    const auto trabalho = [&] {
        try {
            auto conexao = t.openAnother(u"caixa"_s);
            ContadoresCaixaVendedor c;
            ProcessaCaixaVendedor(*conexao, 1, dir(), u"XMLCXVDR_1.XML"_s, u"P1"_s, c);
            postados += c.QtdTitulosCapturados;
        } catch (...) {
            ++falhas;
        }
    };
    std::thread a(trabalho);
    std::thread b(trabalho);
    a.join();
    b.join();
    EXPECT_EQ(falhas.load(), 0);
    EXPECT_EQ(postados.load(), 3);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS"_s), 3);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CR_ROMANEIO"_s), 1);
}

TEST(DocumentoCaixaVendedor, RefusesTheWholeFileNamingTheElement)
{
    const struct {
        QByteArray xml;
        const char *causa;
    } casos[] = {
        {"<Outro/>", "O elemento raiz é Outro"},
        {"<DataSetCaixaVendedor><CaixaVendedor><TITULO>1</TITULO></CaixaVendedor>"
         "</DataSetCaixaVendedor>",
         "Elemento PARCELA"},
        {"<DataSetCaixaVendedor><CaixaVendedor>", "XMLCXVDR_9.XML com erro"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.causa);
        try {
            (void)leDocumentoCaixaVendedor(c.xml, u"XMLCXVDR_9.XML"_s);
            ADD_FAILURE() << "read";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.causa)))
                << e.message().toStdString();
        }
    }
    // Over the cap before any parsing.
    EXPECT_THROW((void)leDocumentoCaixaVendedor(QByteArray(200, ' '), u"x"_s, 100), Error);
    // A Windows-1252 text without a declaration still reads.
    const QByteArray cp1252 = "<DataSetCaixaVendedor><CaixaVendedor><TITULO>1</TITULO><PARCELA>1"
                              "</PARCELA><TIPO>S\xC3O</TIPO><SERIE>1</SERIE><COD_FIL>1</COD_FIL>"
                              "<VALOR_PAGO>1</VALOR_PAGO><VALOR_PRC>1</VALOR_PRC><DATA_PAGTO>"
                              "2024-01-02</DATA_PAGTO><COD_FORMA>1</COD_FORMA><TIPO_LIQ>1"
                              "</TIPO_LIQ></CaixaVendedor></DataSetCaixaVendedor>";
    EXPECT_EQ(leDocumentoCaixaVendedor(cp1252, u"x"_s).value(0).TIPO, u"SÃO"_s);
}

} // namespace
} // namespace tarvo::salesforce::testing
