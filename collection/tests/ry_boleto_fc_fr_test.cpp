#include "collection/ry_boleto_fc_fr.h"

#include "collection/engine/ry_boleto.h"
#include "collection/engine/ry_titulo.h"
#include "collection/engine/tests/engine_fixtures.h"
#include "collection/motor_ry_boleto.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/text_metrics.h"
#include "framework/testing/layout_check.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace tarvo::collection::engine;
using namespace Qt::StringLiterals;
using tarvo::collection::engine::testing::addTitle;
using tarvo::collection::engine::testing::engineFor;
using tarvo::collection::engine::testing::errorOf;

namespace {

// A Santander engine of three titles printing through the default template of a home folder of
// its own; the screen outputs are recorded.
struct Fixture {
    QTemporaryDir home;
    QString casaAnterior = homeFolder();
    std::unique_ptr<TRyBoleto> b = engineFor(TRyTipoCobranca::RycobSantander);
    TRyBoletoFCFR p;
    QStringList saidas;

    Fixture()
    {
        setHomeFolder(home.path());
        addTitle(*b, u"1"_s, 15075);
        addTitle(*b, u"2"_s, 20000).Sacado.NomeSacado = u"A<b>"_s;
        addTitle(*b, u"3"_s, 99);
        b->SetRyBoletoFC(&p);
        p.FastReportFile = ArquivoModeloBoletoPadrao();
        p.Saida.preview = [this](const report::Document &d, const QString &) {
            saidas << u"preview %1"_s.arg(d.pages.size());
        };
        p.Saida.imprime = [this](const report::Document &d, const QString &impressora,
                                 bool dialogo) {
            saidas << u"impressora '%1' %2 %3"_s.arg(impressora).arg(dialogo).arg(d.pages.size());
        };
    }
    ~Fixture() { setHomeFolder(casaAnterior); }
};

TEST(TRyBoletoFCFR, BankNumberAndDigitAsPrinted)
{
    EXPECT_EQ(NumeroBancoImpressao(1), u"001"_s);
    EXPECT_EQ(NumeroBancoImpressao(33), u"033"_s);
    EXPECT_EQ(NumeroBancoImpressao(1234), u"1234"_s);
    EXPECT_EQ(DigitoBancoImpressao(10), u"X"_s);
    EXPECT_EQ(DigitoBancoImpressao(7), u"7"_s);
    EXPECT_EQ(DigitoBancoImpressao(0), u"0"_s);
    EXPECT_EQ(TRyBoletoFCFR().About(), u"RyBoletoFCFR ver: 0.0.15"_s);
}

TEST(TRyBoletoFCFR, ThreeTitlesGiveThreeRowsAndAPdfWithEachDigitableLine)
{
    Fixture f;
    QDir(f.home.path()).mkpath(u"saida"_s);
    f.p.SetNomeArquivo(QDir(f.home.path()).filePath(u"saida/"_s));
    f.p.Filtro = TRyBoletoFCFiltro::fiNenhum;
    f.p.MostrarPreview = true;
    f.p.MostrarSetup = true;
    f.p.PrinterName = u"Balcão"_s;
    f.b->GerarPDF();

    EXPECT_TRUE(QFile::exists(QDir(f.home.path()).filePath(u"saida/boleto.pdf"_s)));
    EXPECT_TRUE(QFile::exists(ArquivoModeloBoletoPadrao())); // copied on first use
    // the four settings come back
    EXPECT_EQ(f.p.Filtro, TRyBoletoFCFiltro::fiNenhum);
    EXPECT_TRUE(f.p.MostrarPreview);
    EXPECT_TRUE(f.p.MostrarSetup);
    EXPECT_EQ(f.p.PrinterName, u"Balcão"_s);
    EXPECT_TRUE(f.saidas.isEmpty());

    ASSERT_EQ(f.p.cdsTitulo().size(), 3u);
    EXPECT_EQ(f.p.cdsBanco().value(u"Banco.Numero"_s).toString(), u"033"_s);
    EXPECT_EQ(f.p.cdsCedente().value(u"Cedente.CodigoCedente"_s).toString(),
              f.b->Banco().CampoAgenciaCodigoCedente((f.b->ListadeBoletos)[0]));
    const QString paginas = report::dumpPages(f.p.Documento());
    EXPECT_EQ(f.p.Documento().pages.size(), 3u);
    for (const report::Row &t : f.p.cdsTitulo()) {
        const QString linha = t.value(u"Titulo.LinhaDigitavel"_s).toString();
        EXPECT_EQ(linha.size(), 54) << linha.toStdString();
        EXPECT_TRUE(paginas.contains(linha)) << linha.toStdString();
    }
    EXPECT_EQ(f.p.cdsTitulo()[0].value(u"Titulo.TipoDoc"_s).toString(), u"CNPJ: "_s);
    EXPECT_DOUBLE_EQ(f.p.cdsTitulo()[0].value(u"Titulo.ValorDocumento"_s).toDouble(), 150.75);
}

// The default template's address rows, with the demo company's beneficiary and a payer of
// long names: each text fits its box and no box reaches into the next one, so nothing prints
// over another text.
TEST(TRyBoletoFCFR, TheDefaultTemplatesAddressTextsFitTheirBoxesSideBySide)
{
    Fixture f;
    TRyCedente &c = f.b->Cedente();
    c.Logradouro = u"AVENIDA DAS INDUSTRIAS DEMO"_s;
    c.NumeroRes = u"1000"_s;
    c.Bairro = u"DISTRITO INDUSTRIAL"_s;
    c.Cidade = u"SAO BERNARDO DO CAMPO"_s;
    c.UF = u"SP"_s;
    c.CEP = u"09999-999"_s;
    TRySacado &s = (f.b->ListadeBoletos)[0].Sacado;
    s.Logradouro = u"RUA PROFESSOR DOUTOR ANTONIO DE ALMEIDA"_s;
    s.Numero = u"12345"_s;
    s.Bairro = u"JARDIM DAS FLORES"_s;
    s.Cidade = u"SAO JOSE DOS CAMPOS"_s;
    s.UF = u"SP"_s;
    s.CEP = u"12999-999"_s;
    f.p.Filtro = TRyBoletoFCFiltro::fiNenhum;
    f.p.MostrarPreview = true;
    f.b->Imprimir();
    ASSERT_FALSE(f.p.Documento().pages.empty());
    const QStringList endereco{c.Logradouro, c.NumeroRes, c.Bairro, c.Cidade, c.UF, c.CEP,
                               s.Logradouro, s.Numero, s.Bairro, s.Cidade, s.CEP};
    std::vector<const report::Element *> caixas;
    for (const report::Element &e : f.p.Documento().pages.front().elements)
        if (e.kind == report::ElementKind::Text && endereco.contains(e.text))
            caixas.push_back(&e);
    EXPECT_GE(caixas.size(), size_t(endereco.size()));
    const auto retangulo = [](const report::Element &e) {
        return QRectF(e.xMm, e.yMm, e.widthMm, e.heightMm);
    };
    {
        QImage pagina(QSize(210 * 6, 120 * 6), QImage::Format_RGB32);
        pagina.fill(Qt::white);
        QPainter pintor(&pagina);
        report::paintPage(pintor, f.p.Documento().pages.front(), 6);
        pintor.end();
        tarvo::testing::salvaFoto(pagina, u"boleto_padrao_enderecos"_s);
    }
    for (const report::Element *e : caixas) {
        EXPECT_LE(report::textWidthMm(e->text, e->font), e->widthMm)
            << e->text.toStdString() << " at " << e->xMm << "," << e->yMm;
        for (const report::Element *outra : caixas)
            if (outra != e && retangulo(*e).intersects(retangulo(*outra)))
                ADD_FAILURE() << e->text.toStdString() << " over " << outra->text.toStdString();
    }
}

TEST(TRyBoletoFCFR, TheTemplateMustBeNamedAndExistAlsoInThreadMode)
{
    for (bool thread : {false, true}) {
        Fixture f;
        f.p.ModoThread = thread;
        f.p.FastReportFile = u"   "_s;
        EXPECT_EQ(errorOf([&] { f.b->Imprimir(); }),
                  u"Caminho do arquivo de impressão do boleto não assinalado."_s)
            << thread;
        const QString falta = QDir(f.home.path()).filePath(u"nao_existe.json"_s);
        f.p.FastReportFile = falta;
        EXPECT_EQ(errorOf([&] { f.b->Imprimir(); }),
                  u"Caminho do arquivo de impressão do boleto \""_s + falta + u"\" inválido."_s);
        EXPECT_TRUE(f.p.cdsTitulo().empty()); // emptied before the template is read
        EXPECT_TRUE(f.saidas.isEmpty());
    }
    TRyBoletoFCFR sozinho;
    EXPECT_EQ(errorOf([&] { sozinho.Imprimir(); }), u"Componente não está associado a RyBoleto"_s);
}

TEST(TRyBoletoFCFR, PreviewOrPrinterByTheSettingsAndThreadMode)
{
    Fixture f;
    f.p.Impressora = u"Expedição"_s;
    f.b->Imprimir();
    f.p.MostrarPreview = false;
    f.b->Imprimir();
    f.p.MostrarPreview = true;
    f.p.ModoThread = true; // no preview and no dialog without a user
    f.b->Imprimir();
    EXPECT_EQ(f.saidas, (QStringList{u"preview 3"_s, u"impressora 'Expedição' 1 3"_s,
                                     u"impressora 'Expedição' 0 3"_s}));
    // thread mode keeps the template it loaded
    EXPECT_EQ(f.p.ArquivoCarregado(), ArquivoModeloBoletoPadrao());
    f.p.FastReportFile = u"/outro/modelo.json"_s;
    EXPECT_NO_THROW(f.b->Imprimir());
    f.p.ModoThread = false;
    EXPECT_NE(errorOf([&] { f.b->Imprimir(); }), QString());
}

TEST(TRyBoletoFCFR, TheHtmlPageEscapesEveryValue)
{
    Fixture f;
    const QString arquivo = QDir(f.home.path()).filePath(u"boleto.html"_s);
    f.p.SetNomeArquivo(arquivo);
    f.b->Cedente().Nome = u"Distribuidora & Filhos"_s;
    f.p.GerarHTML();
    QFile html(arquivo);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(texto.contains(u"A&lt;b&gt;"_s));
    EXPECT_FALSE(texto.contains(u"A<b>"_s));
    EXPECT_TRUE(texto.contains(u"Distribuidora &amp; Filhos"_s));
    EXPECT_TRUE(texto.contains(u"data:image/png;base64,"_s)); // the bars
    EXPECT_TRUE(texto.contains(f.p.cdsTitulo()[2].value(u"Titulo.LinhaDigitavel"_s).toString()));
}

} // namespace

namespace {

TEST(TRyBoletoFCFR, ARyWalletPrintsThroughTheModulesPrinter)
{
    QTemporaryDir home;
    const QString casa = homeFolder();
    setHomeFolder(home.path());
    {
        MotorRyBoleto motor;
        TRyBoletoFCFR impressora;
        impressora.FastReportFile = ArquivoModeloBoletoPadrao();
        QStringList vistos;
        impressora.Saida.preview = [&](const report::Document &d, const QString &titulo) {
            vistos << titulo + u' ' + QString::number(d.pages.size());
        };
        motor.DefineImpressora(&impressora);
        BoletoLote &l = motor.Lote();
        l.Banco.TipoCobranca = int(TRyTipoCobranca::RycobSantander);
        l.Banco.Numero = 33;
        l.Banco.Digito = 7;
        l.Cedente.Nome = u"Distribuidora Exemplo Ltda"_s;
        l.Cedente.CNPJCPF = u"11.222.333/0001-81"_s;
        l.Cedente.Agencia = u"1234"_s;
        l.Cedente.AgenciaDigito = u"5"_s;
        l.Cedente.Conta = u"130012345"_s;
        l.Cedente.ContaDigito = u"6"_s;
        l.Cedente.CodigoCedente = u"1234567"_s;
        l.Cedente.Modalidade = u"101"_s;
        BoletoTitulo &t = motor.AdicionaTitulo();
        t.Carteira = u"101"_s;
        t.NossoNumero = u"41"_s;
        t.Vencimento = QDate(2026, 3, 10);
        t.ValorDocumento = 150.75;
        t.Sacado.NomeSacado = u"Mercado Bom Preço Ltda"_s;
        t.Sacado.CNPJCPF = u"11.444.777/0001-61"_s;
        motor.Imprimir();
        EXPECT_EQ(vistos, QStringList{u"Boleto 1"_s});
        // the wallet's own template, when it names one
        l.FastReportFile = QDir(home.path()).filePath(u"da_carteira.json"_s);
        EXPECT_EQ(errorOf([&] { motor.Imprimir(); }),
                  u"Caminho do arquivo de impressão do boleto \""_s + l.FastReportFile +
                      u"\" inválido."_s);
    }
    setHomeFolder(casa);
}

} // namespace
