/*
 * Exercises the adapter that carries a neutral boleto batch into the Ry engine, where the bank's
 * rules are applied. The tests fill the batch with lote(), then compose a number, print or write a
 * remittance, and look at the result, at the engine's own titles behind Motor() or at the file
 * written. Batch and engine hold separate title lists, and much of what is checked is when one
 * replaces the other. Titles can also be put straight into the engine after IniciaTitulosRemessa.
 */
#include "collection/motor_ry_boleto.h"

#include "collection/engine/ry_boleto.h"
#include "collection/engine/ry_boleto_fc_class.h"
#include "collection/engine/ry_titulo.h"
#include "framework/core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// A FIDC-on-Bradesco batch as the receivables filling leaves it.
void lote(MotorBoleto &m)
{
    // Fills only the neutral batch, through the base class; nothing is in the engine yet. The
    // values are left unshaped, such as a NossoNumero of just 2, since padding them is the
    // engine's work.
    BoletoLote &l = m.Lote();
    l.Banco.TipoCobranca = 23;
    l.Banco.Numero = 237;
    l.Banco.Digito = 2;
    BoletoCedente &c = l.Cedente;
    c.Nome = u"Fundo de Recebíveis Exemplo"_s;
    c.CNPJCPF = u"11.222.333/0001-81"_s;
    c.Agencia = u"1234"_s;
    c.AgenciaDigito = u"5"_s;
    c.Conta = u"1234567"_s;
    c.ContaDigito = u"8"_s;
    c.CodigoCedente = u"4567890"_s;
    BoletoTitulo &t = m.AdicionaTitulo();
    t.Carteira = u"09"_s;
    t.NossoNumero = u"2"_s;
    t.Vencimento = QDate(2026, 3, 10);
    t.ValorDocumento = 150.75;
    t.Sacado.NomeSacado = u"Mercado Bom Preço Ltda"_s;
    t.Sacado.CNPJCPF = u"98765432000110"_s;
}

struct Impressora : engine::TRyBoletoFCClass {
    int vezes = 0;
    void Imprimir() override { ++vezes; }
};

} // namespace

TEST(MotorRyBoleto, TheBanksRulesComposeTheNossoNumeroField)
{
    MotorRyBoleto m;
    lote(m);
    // The 2 is padded to eleven digits and joined to portfolio 09. The check digit is modulus 11
    // with weights 2 to 7 from the right over 0900000000002: 2 x 2 + 9 x 7 = 67, which leaves 1,
    // and Bradesco writes that case as P.
    EXPECT_EQ(m.MontarCampoNossoNumero(m.Lote().ListadeBoletos[0]), u"09/00000000002-P"_s);
    // Composing it keeps no title in the engine's batch.
    EXPECT_EQ(m.Motor().ListadeBoletos.Count(), 0);
}

TEST(MotorRyBoleto, PrintingCarriesTheBatchIntoTheEngineAndNeedsItsPrinter)
{
    MotorRyBoleto m;
    lote(m);
    try {
        m.Imprimir();
        ADD_FAILURE() << "printed without a printer";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Componente de boleto Ry não está instalado nesta estação."_s);
    }
    // The refused print has already carried the batch over: the printer is looked for only
    // afterwards, so the engine holds the title although nothing was printed.
    ASSERT_EQ(m.Motor().ListadeBoletos.Count(), 1);
    const engine::TRyTitulo &t = m.Motor().ListadeBoletos[0];
    EXPECT_EQ(t.NossoNumero(), u"00000000002"_s);
    EXPECT_EQ(t.Carteira(), u"09"_s);
    EXPECT_EQ(t.ValorDocumento, engine::Currency::fromCents(15075));
    EXPECT_EQ(t.Sacado.NomeSacado, u"Mercado Bom Preço Ltda"_s);
    EXPECT_EQ(m.Motor().Cedente().CNPJCPF(), u"11.222.333/0001-81"_s);
    EXPECT_EQ(m.Motor().Banco().Numero(), 237);

    Impressora impressora;
    m.DefineImpressora(&impressora);
    m.Imprimir();
    EXPECT_EQ(impressora.vezes, 1);
    EXPECT_EQ(m.Motor().ListadeBoletos.Count(), 1) << "the batch is carried over again, not added";
    // The printer is passed as a plain pointer to a local declared after m, so it is destroyed
    // before m; clearing it keeps m from holding a dead pointer.
    m.DefineImpressora(nullptr);
}

TEST(MotorRyBoleto, TheEnginesRefusalsReachTheCaller)
{
    MotorRyBoleto m;
    lote(m);
    m.Lote().ListadeBoletos[0].NossoNumero = u"123456789012"_s; // over the bank's 11 digits
    EXPECT_THROW(m.Imprimir(), Error);
    MotorRyBoleto semCedente;
    lote(semCedente);
    semCedente.Lote().Cedente.Nome.clear();
    Impressora impressora;
    // With a printer in place, its absence cannot cause the refusal; the empty assignor name does,
    // and the count of 0 shows that nothing was printed.
    semCedente.DefineImpressora(&impressora);
    EXPECT_THROW(semCedente.Imprimir(), Error);
    EXPECT_EQ(impressora.vezes, 0);
    semCedente.DefineImpressora(nullptr);
    m.Lote().Banco.TipoCobranca = 99;
    EXPECT_THROW(m.MontarCampoNossoNumero(m.Lote().ListadeBoletos[0]), Error);
}

TEST(MotorRyBoleto, TheRemittanceCarriesTheBatchAndWritesTheBanksLayout)
{
    QTemporaryDir pasta;
    MotorRyBoleto m;
    lote(m);
    m.Lote().NomeArqRemessa = u"CB1001A.REM"_s;
    m.Lote().DirArqRemessa = pasta.path();
    BoletoTitulo &t = m.Lote().ListadeBoletos[0];
    t.SeuNumero = t.NumeroDocumento = u"4711/1"_s;
    t.DataDocumento = t.DataProcessamento = QDate(2026, 2, 10);
    t.Instrucao1 = u"06"_s;
    const QString caminho = m.GerarRemessa(7);
    EXPECT_EQ(caminho, QDir(pasta.path()).filePath(u"CB1001A.REM"_s));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting at LF leaves the CR on each line and an empty last piece, so three records give
    // four entries.
    const QList<QByteArray> linhas = f.readAll().split('\n');
    // Header, the title and the trailer, each ended by CR LF.
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_TRUE(linhas.at(3).isEmpty());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(linhas.at(i).endsWith('\r')) << i;
    EXPECT_TRUE(linhas.at(1).contains("00000000002")) << linhas.at(1).constData();
    // The amount is written in cents without a separator: 150.75 becomes 15075, padded with zeros
    // to thirteen digits.
    EXPECT_TRUE(linhas.at(1).contains("0000000015075")) << linhas.at(1).constData();
    EXPECT_TRUE(linhas.at(1).contains("4711/1")) << linhas.at(1).constData();
    EXPECT_EQ(m.Motor().ListadeBoletos.Count(), 1);
    // An empty batch writes nothing.
    m.LimpaLista();
    // A new name is needed here, because CB1001A.REM already exists and could not show whether the
    // refused call left a file.
    m.Lote().NomeArqRemessa = u"VAZIA.REM"_s;
    EXPECT_THROW(m.GerarRemessa(8), Error);
    EXPECT_FALSE(QFileInfo::exists(QDir(pasta.path()).filePath(u"VAZIA.REM"_s)));
}

TEST(MotorRyBoleto, ARemittanceKeepsNothingOfTheEarlierBatchsAssignor)
{
    QTemporaryDir pasta;
    MotorRyBoleto m;
    lote(m);
    m.Lote().DirArqRemessa = pasta.path();
    m.Lote().NomeArqRemessa = u"A.REM"_s;
    m.Lote().Cedente.CodigoTransmissao = u"99887766"_s;
    m.GerarRemessa(1);
    // Proves that the code reached the engine in the first run, so its absence after the second
    // means that an empty value overwrites the old one and is not skipped.
    EXPECT_EQ(m.Motor().Cedente().CodigoTransmissao, u"99887766"_s);
    m.Lote().Cedente.CodigoTransmissao.clear();
    m.Lote().NomeArqRemessa = u"B.REM"_s;
    m.GerarRemessa(2);
    EXPECT_EQ(m.Motor().Cedente().CodigoTransmissao, QString());
}

// Titles filled straight into the engine go into the next remittance only, each with the
// engine's standard lines: written or discarded, they are gone, and a batch's titles given
// meanwhile are written instead of them.
TEST(MotorRyBoleto, TitlesFilledStraightGoIntoTheNextRemittanceOnly)
{
    QTemporaryDir pasta;
    MotorRyBoleto m;
    lote(m);
    const BoletoTitulo dado = m.Lote().ListadeBoletos[0];
    m.LimpaLista();
    m.Lote().DirArqRemessa = pasta.path();
    const auto titulo = [&m](const QString &nosso) {
        engine::TRyTitulo &r = m.AdicionaTituloRemessa();
        r.SetCarteira(u"09"_s);
        r.SetNossoNumero(nosso);
        r.Vencimento = QDate(2026, 3, 10);
        r.ValorDocumento = engine::Currency::fromDouble(150.75);
        r.PercentualMulta = 2;
        r.Sacado.NomeSacado = u"Mercado Bom Preço Ltda"_s;
        r.Sacado.CNPJCPF = u"98765432000110"_s;
    };
    // A file that cannot be opened gives an empty list, so the size checks fail before a line is
    // indexed.
    const auto linhas = [&pasta](const QString &nome) {
        QFile f(QDir(pasta.path()).filePath(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll().split('\n') : QList<QByteArray>();
    };
    EXPECT_THROW(m.AdicionaTituloRemessa(), Error);

    m.IniciaTitulosRemessa();
    titulo(u"2"_s);
    m.Lote().NomeArqRemessa = u"A.REM"_s;
    m.GerarRemessa(1);
    ASSERT_EQ(linhas(u"A.REM"_s).size(), 4);
    EXPECT_TRUE(linhas(u"A.REM"_s).at(1).contains("0000000015075"));
    // The written title stays in the engine and can be inspected, but it is spent: the next
    // GerarRemessa has neither straight titles nor a batch to write and refuses.
    ASSERT_EQ(m.Motor().ListadeBoletos.Count(), 1);
    EXPECT_TRUE(m.Motor().ListadeBoletos[0].Mensagem.join(u'|').contains(u"Cobrar Multa de"_s))
        << m.Motor().ListadeBoletos[0].Mensagem.join(u'|').toStdString();
    m.Lote().NomeArqRemessa = u"B.REM"_s;
    EXPECT_THROW(m.GerarRemessa(2), Error);

    m.IniciaTitulosRemessa();
    titulo(u"3"_s);
    m.DescartaTitulosRemessa();
    EXPECT_EQ(m.Motor().ListadeBoletos.Count(), 0);
    m.Lote().NomeArqRemessa = u"C.REM"_s;
    EXPECT_THROW(m.GerarRemessa(3), Error);

    m.IniciaTitulosRemessa();
    titulo(u"3"_s);
    // The batch gets its title while a straight one is waiting. The batch wins: the file has a
    // single title record, with number 2, and the waiting 3 is left out.
    m.Lote().ListadeBoletos.push_back(dado);
    m.Lote().NomeArqRemessa = u"D.REM"_s;
    m.GerarRemessa(4);
    const QList<QByteArray> d = linhas(u"D.REM"_s);
    ASSERT_EQ(d.size(), 4);
    EXPECT_TRUE(d.at(1).contains("00000000002")) << d.at(1).constData();
    EXPECT_FALSE(d.at(1).contains("00000000003")) << d.at(1).constData();
}
