#include "collection/engine/ry_boleto.h"
#include "collection/engine/ry_boleto_fc_class.h"
#include "collection/engine/tests/engine_fixtures.h"
#include "framework/core/format_float.h"
#include "framework/report/barcode_render.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection::engine;
using namespace tarvo::collection::engine::testing;

TEST(BoletoEngine, DueDateFactorRollsOverEvery9000Days)
{
    TRyBoleto b;
    TRyBancoClass &l = b.Banco().BancoClass();
    struct T {
        QDate vencimento;
        QString fator;
    };
    const T cases[] = {{QDate(2000, 7, 3), QStringLiteral("1000")},
                       {QDate(2025, 2, 21), QStringLiteral("9999")},
                       {QDate(2025, 2, 22), QStringLiteral("1000")},
                       {QDate(2024, 5, 10), QStringLiteral("9712")},
                       {QDate(1997, 10, 8), QStringLiteral("0001")},
                       {QDate(), QStringLiteral("0000")}};
    for (const T &c : cases)
        EXPECT_EQ(l.FatorVencimento(c.vencimento), c.fator) << c.vencimento.toString().toStdString();
    // On or before the factor's base a due date has none: "0000" would mean no due date.
    for (const QDate &d : {QDate(1997, 10, 7), QDate(1997, 10, 6), QDate(1990, 1, 1)})
        EXPECT_EQ(errorOf([&] { l.FatorVencimento(d); }),
                  QStringLiteral("Vencimento %1 não tem fator de vencimento: a data deve ser posterior a"
                                 " 07/10/1997.")
                      .arg(d.toString(QStringLiteral("dd/MM/yyyy"))));
}

TEST(BoletoEngine, BarcodeDigitAndDigitableLineFollowFebraban)
{
    TRyBoleto b;
    TRyBancoClass &l = b.Banco().BancoClass();
    const QString sem = QStringLiteral("0339971200000150009123456700000000123480101");
    EXPECT_EQ(l.DigitoCodigoBarras(sem), QStringLiteral("7"));
    // remainder 0 or 1 gives digit 1
    QString outro = sem;
    outro.replace(8, 10, QStringLiteral("0000015006"));
    l.CalcDigito.Reset();
    l.CalcDigito.Documento = outro;
    l.CalcDigito.Calcular();
    EXPECT_EQ(l.CalcDigito.ModuloFinal(), 0);
    EXPECT_EQ(l.DigitoCodigoBarras(outro), QStringLiteral("1"));

    const QString barras = sem.left(4) + u'7' + sem.mid(4);
    ASSERT_EQ(barras.size(), 44);
    EXPECT_EQ(l.LinhaDigitavel(barras),
              QStringLiteral("03399.12347 56700.000005 01234.801015 7 97120000015000"));
    const report::EncodedBarcode encoded = report::encodeBarcode(report::BarcodeType::Interleaved2of5, barras);
    EXPECT_EQ(encoded.text, barras);
    EXPECT_GT(encoded.rectangles, 44);
}

TEST(BoletoEngine, TitleSettersPadAndRefuse)
{
    TRyBoleto b;
    b.Banco().SetTipoCobranca(TRyTipoCobranca::RycobBancoDoBrasil); // generic layout
    TRyTitulo &t = b.AdicionaTitulo();
    b.Banco().SetTamanhoMaximoNossoNum(5);
    t.SetNossoNumero(QStringLiteral(" 123 "));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00123"));
    b.Banco().SetTamanhoMaximoNossoNum(2);
    EXPECT_EQ(errorOf([&] { t.SetNossoNumero(QStringLiteral("123")); }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 2"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00123"));

    t.SetCarteira(QStringLiteral("9"));
    EXPECT_EQ(t.Carteira(), QString()); // the generic layout has no portfolio size
    TRyBoleto santander;
    santander.Banco().SetTipoCobranca(TRyTipoCobranca::RycobSantander);
    TRyTitulo &s = santander.AdicionaTitulo();
    s.SetCarteira(QStringLiteral("9"));
    EXPECT_EQ(s.Carteira(), QStringLiteral("009"));
    EXPECT_EQ(s.Ocorrencia.Tipo, oc::ocRemessaRegistrar);
    EXPECT_EQ(s.EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(s.LocalPagamento, QStringLiteral("Pagar preferencialmente nas agencias do Santander"));

    TRyBoletoFCClass printer;
    printer.SetRyBoleto(&santander);
    s.TotalParcelas = 3;
    s.SetParcela(4); // not a booklet
    printer.LayOut = TRyBolLayOut::lCarne;
    EXPECT_EQ(errorOf([&] { s.SetParcela(5); }),
              QStringLiteral("Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê"));
    EXPECT_EQ(s.Parcela(), 4);
}

TEST(BoletoEngine, AssignorPadsBranchAndAccountAndFormatsDocuments)
{
    TRyBoleto b;
    b.Banco().SetTipoCobranca(TRyTipoCobranca::RycobSantander); // branch 4, account 11
    TRyCedente &c = b.Cedente();
    struct T {
        QString typed;
        QString stored;
    };
    const T agencias[] = {{QStringLiteral("0123"), QStringLiteral("0123")},
                          // kept whole: the barcode and the remittance refuse it
                          {QStringLiteral("12345"), QStringLiteral("12345")},
                          {QStringLiteral("0"), QStringLiteral("0")},
                          {QStringLiteral("12A"), QStringLiteral("12A")}};
    for (const T &a : agencias) {
        c.SetAgencia(a.typed);
        EXPECT_EQ(c.Agencia(), a.stored);
    }
    c.SetConta(QStringLiteral("123"));
    EXPECT_EQ(c.Conta(), QStringLiteral("00000000123"));

    c.SetCNPJCPF(QString());
    EXPECT_EQ(c.CNPJCPF(), QString());
    c.TipoInscricao = TRyPessoa::RypFisica;
    c.SetCNPJCPF(QStringLiteral("529.982.247/25"));
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("529.982.247-25"));
    c.TipoInscricao = TRyPessoa::RypJuridica;
    EXPECT_EQ(errorOf([&] { c.SetCNPJCPF(QStringLiteral("11.222.333/0001-82")); }),
              QStringLiteral("CNPJ inválido: 11.222.333/0001-82"));
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("529.982.247-25"));
    c.SetCNPJCPF(QStringLiteral("11222333000181"));
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
}

TEST(BoletoEngine, AssignorCheckLetsOnlyBanestesGoWithoutDigits)
{
    for (const auto tipo : {TRyTipoCobranca::RycobBanestes, TRyTipoCobranca::RycobSantander}) {
        TRyBoleto b;
        b.Banco().SetTipoCobranca(tipo);
        b.Cedente().Nome = QStringLiteral("X");
        b.Cedente().SetAgencia(QStringLiteral("1"));
        b.Cedente().SetConta(QStringLiteral("2"));
        const QString erro = errorOf([&] { b.ChecaDadosCedente(); });
        EXPECT_EQ(erro, tipo == TRyTipoCobranca::RycobBanestes ? QString()
                                                               : QStringLiteral("Informações do Cedente incompletas"));
    }
}

// The message's amounts read as the general formatter writes them: two decimals, half up, no
// thousands separator.
TEST(BoletoEngine, MessageAmountsReadAsTheFormatterWritesThem)
{
    for (const qint64 raw : {qint64(0), qint64(49), qint64(50), qint64(3350), qint64(12345650),
                             qint64(12345649), qint64(999999950), qint64(123456789012)}) {
        TRyBoleto b;
        TRyTitulo &t = b.AdicionaTitulo();
        t.Vencimento = QDate(2024, 5, 10);
        t.ValorAbatimento = Currency{raw};
        QStringList linhas;
        b.MontaMensagemPadrao(t, linhas);
        const QString esperado =
            raw == 0 ? QString()
                     : QStringLiteral("Conceder abatimento de R$ %1 para pagamento ate 10/05/2024")
                           .arg(formatFloat(double(raw) / 10000.0, 2));
        EXPECT_EQ(linhas.value(0), esperado) << raw;
    }
}

TEST(BoletoEngine, StandardMessageLines)
{
    TRyBoleto b;
    TRyTitulo &t = b.AdicionaTitulo();
    t.Vencimento = QDate(2024, 5, 10);
    t.ValorDocumento = Currency::fromCents(100000);
    t.DataProtesto = QDate(2024, 5, 15);
    t.ValorAbatimento = Currency::fromCents(1050);
    t.ValorDesconto = Currency::fromCents(500);
    t.DataDesconto = QDate(2024, 5, 5);
    t.ValorMoraJuros = Currency::fromCents(33);
    t.DataMoraJuros = QDate(2024, 5, 10);
    t.PercentualMulta = 2;
    QStringList linhas;
    b.MontaMensagemPadrao(t, linhas);
    EXPECT_EQ(linhas, (QStringList{
        QStringLiteral("Protestar em 5 dias corridos após o vencimento"),
        QStringLiteral("Conceder abatimento de R$ 10,50 para pagamento ate 10/05/2024"),
        QStringLiteral("Conceder desconto de R$ 5,00 para pagamento até 05/05/2024"),
        QStringLiteral("Cobrar juros de R$ 0,33 por dia de atraso para pagamento a partir de 11/05/2024"),
        QStringLiteral("Cobrar Multa de R$ 20,00 a partir 11/05/2024")}));

    t.ProtestoDiasUteis = true;
    t.DataDesconto = QDate();
    t.DataMoraJuros = QDate();
    t.CodigoMora = QStringLiteral("2");
    t.ValorMoraJuros = Currency::fromDouble(0.5);
    t.MultaValorFixo = true;
    t.PercentualMulta = 7.5;
    linhas.clear();
    b.MontaMensagemPadrao(t, linhas);
    EXPECT_EQ(linhas.value(0), QStringLiteral("Protestar no 5 dia útil após o vencimento"));
    EXPECT_EQ(linhas.value(2), QStringLiteral("Conceder desconto de R$ 5,00 por dia de antecipaçao"));
    EXPECT_EQ(linhas.value(3), QStringLiteral("Cobrar juros de 0,5% por dia de atraso"));
    EXPECT_EQ(linhas.value(4), QStringLiteral("Cobrar Multa de R$ 7,50 após o vencimento."));

    b.ImprimirMensagemPadrao = false;
    linhas.clear();
    b.MontaMensagemPadrao(t, linhas);
    EXPECT_TRUE(linhas.isEmpty());
}

namespace {

class RecordingPrinter : public TRyBoletoFCClass {
public:
    void Imprimir() override
    {
        TRyBoletoFCClass::Imprimir();
        seen = NomeArquivo();
        filtro = Filtro;
        preview = MostrarPreview;
    }
    QString seen;
    TRyBoletoFCFiltro filtro = TRyBoletoFCFiltro::fiNenhum;
    bool preview = true;
};

} // namespace

TEST(BoletoEngine, PrinterChecksAndPdfIntoAFolder)
{
    auto b = engineFor(TRyTipoCobranca::RycobSantander);
    EXPECT_EQ(errorOf([&] { b->Imprimir(); }), QStringLiteral("Nenhum componente \"RyBoletoFC\" associado"));
    RecordingPrinter printer;
    printer.SetRyBoleto(b.get());
    EXPECT_EQ(b->RyBoletoFC(), &printer);
    EXPECT_EQ(errorOf([&] { b->Imprimir(); }), QStringLiteral("Lista de Boletos está vazia"));
    addTitle(*b, QStringLiteral("1"), 100);
    EXPECT_EQ(errorOf([&] { b->GerarPDF(); }), QStringLiteral("NomeArquivo não especificado"));
    QTemporaryDir dir;
    printer.SetNomeArquivo(dir.path() + u'/');
    b->GerarPDF();
    EXPECT_EQ(printer.seen, QDir(dir.path()).filePath(QStringLiteral("boleto.pdf")));
    EXPECT_EQ(printer.filtro, TRyBoletoFCFiltro::fiPDF);
    EXPECT_FALSE(printer.preview);
    EXPECT_EQ(printer.Filtro, TRyBoletoFCFiltro::fiNenhum);
    EXPECT_TRUE(printer.MostrarPreview);
    printer.SetDirLogo(QStringLiteral(" /logos/\\ "));
    EXPECT_EQ(printer.DirLogo(), QStringLiteral("/logos"));
    printer.SetNumCopias(0);
    EXPECT_EQ(printer.NumCopias(), 1);

    TRyBoleto outro;
    printer.SetRyBoleto(&outro); // the link moves
    EXPECT_EQ(b->RyBoletoFC(), nullptr);
    EXPECT_EQ(outro.RyBoletoFC(), &printer);
    EXPECT_EQ(errorOf([&] { outro.Imprimir(); }), QStringLiteral("Banco não definido, impossivel listar boleto"));
    // a failed export gives the print settings back too
    printer.PrinterName = QStringLiteral("Balcão");
    EXPECT_EQ(errorOf([&] { printer.GerarHTML(); }), QStringLiteral("Lista de Boletos está vazia"));
    EXPECT_EQ(printer.Filtro, TRyBoletoFCFiltro::fiNenhum);
    EXPECT_TRUE(printer.MostrarSetup);
    EXPECT_EQ(printer.PrinterName, QStringLiteral("Balcão"));
}

TEST(BoletoEngine, RemittanceRefusesAnEmptyListBeforeTouchingTheFolder)
{
    QTemporaryDir dir;
    auto b = engineFor(TRyTipoCobranca::RycobSantander);
    b->DirArqRemessa = dir.filePath(QStringLiteral("novo/remessas"));
    EXPECT_EQ(errorOf([&] { b->GerarRemessa(1); }), QStringLiteral("Lista de Boletos está vazia"));
    EXPECT_FALSE(QDir(b->DirArqRemessa).exists());
}

TEST(BoletoEngine, DefaultRemittanceNamesTakeTheDaysNextCounter)
{
    QTemporaryDir dir;
    auto b = engineFor(TRyTipoCobranca::RycobSantander);
    b->DirArqRemessa = dir.path();
    for (const char *n : {"cb100501.rem", "cb100502.rem", "cb100503.rem"}) {
        QFile f(dir.filePath(QString::fromLatin1(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    addTitle(*b, QStringLiteral("1"), 100);
    const QString path = b->GerarRemessa(1);
    EXPECT_EQ(path, dir.filePath(QStringLiteral("cb100504.rem")));
    const QByteArray bytes = fileBytes(path);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 3);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4); // no temporary left behind

    for (int i = 4; i <= 99; ++i) {
        QFile f(dir.filePath(QStringLiteral("cb1005%1.rem").arg(i, 2, 10, QLatin1Char('0'))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(errorOf([&] { b->GerarRemessa(2); }), QStringLiteral("Limite diário de arquivos de remessa atingido"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 99);
}

TEST(BoletoEngine, BanksWithoutLayoutSayWhatIsMissing)
{
    TRyBoleto b;
    b.Banco().SetTipoCobranca(TRyTipoCobranca::RycobItau);
    TRyLinhas linhas;
    EXPECT_EQ(errorOf([&] { b.Banco().BancoClass().GerarRemessa400(1, linhas); }),
              QStringLiteral("Função GerarRemessa400 não implementada  para o banco Não definido"));
    EXPECT_EQ(errorOf([&] { b.Banco().BancoClass().CabecalhoRemessa444(1, linhas); }),
              QStringLiteral("Função GerarRemessa444 não implementada  para o banco Não definido"));
    EXPECT_EQ(errorOf([&] { b.Banco().BancoClass().LerRetorno240(linhas); }),
              QStringLiteral("Função LerRetorno240 não implementada  para o banco Não definido"));
    b.Banco().SetTipoCobranca(TRyTipoCobranca::cobDaycovalItau);
    EXPECT_EQ(b.Banco().Numero(), 341);
    EXPECT_EQ(b.Banco().Digito(), 7);
    EXPECT_EQ(b.Banco().Nome(), QStringLiteral("Banco Itau"));
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 8);
    EXPECT_EQ(b.Banco().TamanhoConta(), 5);
}

namespace {

QByteArray returnFile(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return out;
}

QString readReturn(TRyBoleto &b, const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    b.NomeArqRetorno = QStringLiteral("retorno.ret");
    return errorOf([&] { b.LerRetorno(&buffer); });
}

} // namespace

TEST(BoletoEngine, ReturnDetectionByRecordLength)
{
    auto b = engineFor(TRyTipoCobranca::RycobSantander);
    QByteArray cnab240(240, ' ');
    cnab240.replace(0, 3, "033");
    cnab240[142] = '1';
    QByteArray cnab400 = QByteArray("02RETORNO").leftJustified(400, ' ');
    cnab400.replace(76, 3, "237");
    struct T {
        QByteArray bytes;
        QString error;
    };
    const T cases[] = {
        {QByteArray(), QStringLiteral("O Arquivo de Retorno:\nretorno.ret\nestá vazio.\n Não há dados para processar")},
        {returnFile({QByteArray(444, '0')}), QStringLiteral("retorno.ret\nNão é um arquivo de  Retorno de cobrança CNAB240 ou CNAB400")},
        {returnFile({cnab240}), QStringLiteral("retorno.ret\nNão é um arquivo de Retorno de cobrança com layout CNAB240")},
        {returnFile({QByteArray(400, '1')}), QStringLiteral("retorno.ret\nNão é um arquivo de Retorno de cobrança com layout CNAB400")},
        {returnFile({cnab400, cnab400}), QStringLiteral("Arquivo de retorno de banco diferente do Cedente")},
    };
    for (const T &c : cases)
        EXPECT_EQ(readReturn(*b, c.bytes), c.error);

    QByteArray desconhecido = cnab400;
    desconhecido.replace(76, 3, "999");
    b->LeCedenteRetorno = true;
    EXPECT_EQ(readReturn(*b, returnFile({desconhecido})),
              QStringLiteral("Erro ao configurar o tipo de cobrança.\nNúmero do Banco inválido: 999"));
    b->NomeArqRetorno.clear();
    EXPECT_EQ(errorOf([&] { b->LerRetorno(); }), QStringLiteral("NomeArqRetorno deve ser informado."));
    b->NomeArqRetorno = QStringLiteral("nada.ret");
    b->DirArqRetorno = QStringLiteral("/nao/existe");
    EXPECT_EQ(errorOf([&] { b->LerRetorno(); }), QStringLiteral("Arquivo não encontrado:\n/nao/existe/nada.ret"));
}
