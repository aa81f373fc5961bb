#include "collection/conta_cobrebem_propria.h"

#include "collection/boleto_modelo.h"
#include "collection/engine/ry_boleto_tipos.h"
#include "collection/motor_cobrebem.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/testing/layout_check.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// A Santander portfolio's CobreBem account of our own, in a home folder of its own, its
// previews recorded; one boleto filled as the CobreBem flows fill the account.
struct Fixture {
    QTemporaryDir home;
    QString casaAnterior = homeFolder();
    ContaCobreBemPropria conta{configuracao()};
    std::vector<report::Document> previews;
    QStringList impressoras;

    static ConfiguracaoContaPropria configuracao()
    {
        ConfiguracaoContaPropria c;
        c.TipoCobranca = int(engine::TRyTipoCobranca::RycobSantander);
        c.Banco = 33;
        c.DigitoBanco = 7;
        c.NomeCedente = u"Distribuidora Sul Ltda"_s;
        c.CNPJCPFCedente = u"11.222.333/0001-81"_s;
        c.AgenciaDigito = u"5"_s;
        c.ContaDigito = u"6"_s;
        c.Modalidade = u"101"_s;
        c.CodigoTransmissao = u"123400001234567"_s;
        c.TipoCarteira = 1;
        c.Carteira = u"101"_s;
        return c;
    }

    Fixture()
    {
        setHomeFolder(home.path());
        conta.Impressora().Saida.preview = [this](const report::Document &d, const QString &) {
            previews.push_back(d);
        };
        conta.Impressora().Saida.imprime = [this](const report::Document &, const QString &i,
                                                  bool) { impressoras << i; };
        BoletoLote lote;
        lote.Cedente.Agencia = u"1234"_s;
        lote.Cedente.Conta = u"130012345"_s;
        lote.Cedente.CodigoCedente = u"1234567"_s;
        lote.LayoutBoleto = u"Padrao"_s;
        lote.Banco.LocalPagamento = u"Pagável em qualquer banco até o vencimento"_s;
        BoletoTitulo t;
        t.NossoNumero = u"300"_s;
        t.NumeroDocumento = u"300"_s;
        t.DataDocumento = QDate(2026, 3, 10);
        t.Vencimento = QDate(2026, 4, 20);
        t.ValorDocumento = 80;
        t.TipoDocumentoCobranca = u"DM"_s;
        t.Sacado.NomeSacado = u"EMPORIO <B>SAO JOAO</B>"_s;
        t.Sacado.CNPJCPF = u"11444777000161"_s;
        t.Sacado.Logradouro = u"RUA XV"_s;
        t.Sacado.Cidade = u"CURITIBA"_s;
        t.Sacado.UF = u"PR"_s;
        t.Sacado.CEP = u"80030000"_s;
        t.TextoLivre = u"Cliente : 8-EMPORIO &lt;B&gt; -  Título: 902 R$80,00<br>Sujeito a"
                       " protesto em 26/04/2026"_s;
        t.Mensagem = {u"Sujeito a protesto em 26/04/2026"_s, u"Não receber após 30 dias"_s};
        lote.ListadeBoletos.push_back(t);
        PreencheContaCobreBem(lote, conta);
    }
    ~Fixture() { setHomeFolder(casaAnterior); }
};

TEST(ContaCobreBemPropria, TheAccountsDocumentsPrintThroughTheOwnEngineAsAPage)
{
    Fixture f;
    f.conta.ImprimeBoletos();
    ASSERT_EQ(f.previews.size(), 1u);
    const report::Document &d = f.previews.front();
    ASSERT_EQ(d.pages.size(), 1u);
    const QString pagina = report::dumpPages(d);
    const BoletoLote lote = f.conta.Lote();
    ASSERT_EQ(lote.ListadeBoletos.size(), 1u);
    EXPECT_EQ(lote.ListadeBoletos[0].Mensagem,
              (QStringList{u"Sujeito a protesto em 26/04/2026"_s, u"Não receber após 30 dias"_s}));
    EXPECT_EQ(lote.ListadeBoletos[0].TextoLivre,
              u"Cliente : 8-EMPORIO <B> -  Título: 902 R$80,00\nSujeito a protesto em"
              " 26/04/2026"_s);
    EXPECT_TRUE(pagina.contains(u"EMPORIO <B>SAO JOAO</B>"_s)) << pagina.left(2000).toStdString();
    EXPECT_TRUE(pagina.contains(u"Sujeito a protesto em 26/04/2026"_s));
    bool barras = false;
    for (const report::Element &e : d.pages[0].elements)
        barras = barras || e.kind == report::ElementKind::Barcode;
    EXPECT_TRUE(barras);
    // The instructions' lines stay inside their box, and the right column beside it keeps
    // its boxes down to "(=) Valor Cobrado".
    const report::Element *caixa = nullptr;
    for (const report::Element &e : d.pages[0].elements) {
        if (e.kind == report::ElementKind::Box && qAbs(e.widthMm - 140) < 0.01 &&
            qAbs(e.heightMm - 45) < 0.01)
            caixa = &e;
    }
    ASSERT_NE(caixa, nullptr);
    int instrucoes = 0;
    for (const report::Element &e : d.pages[0].elements) {
        const bool instrucao = e.text.startsWith(u"Sujeito a protesto"_s) ||
                               e.text.startsWith(u"Não receber"_s) ||
                               e.text.startsWith(u"Cliente : 8"_s);
        if (!instrucao && e.text != u"(=) Valor Cobrado"_s)
            continue;
        SCOPED_TRACE(e.text.toStdString());
        instrucoes += instrucao ? 1 : 0;
        EXPECT_GT(e.yMm, caixa->yMm);
        EXPECT_LE(e.yMm + e.heightMm, caixa->yMm + caixa->heightMm + 0.01);
    }
    EXPECT_EQ(instrucoes, 4);

    // the page as an image: something is drawn on it
    QImage imagem(int(210 * 4), int(297 * 4), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
        QPainter p(&imagem);
        report::paintPage(p, d.pages[0], 4.0);
    }
    int escuros = 0;
    for (int y = 0; y < imagem.height(); y += 4)
        for (int x = 0; x < imagem.width(); x += 4)
            escuros += qGray(imagem.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(escuros, 200);
    tarvo::testing::salvaFoto(imagem, u"conta_cobrebem_propria"_s);
}

TEST(ContaCobreBemPropria, WithoutPreviewItGoesToTheNamedPrinterAndFilesAreRefused)
{
    Fixture f;
    f.conta.Define(u"PadroesBoleto.PadroesBoletoImpresso.NomeImpressora"_s, u"Balcão"_s);
    f.conta.ImprimeBoletosSemPreview();
    EXPECT_EQ(f.impressoras, QStringList{u"Balcão"_s});
    EXPECT_TRUE(f.previews.empty());
    EXPECT_THROW(f.conta.GravaArquivoRemessa(), Error);
    EXPECT_THROW(f.conta.CarregaArquivosRetorno(), Error);
    const QString html = f.conta.GeraHTMLBoleto(0);
    EXPECT_TRUE(html.contains(u"EMPORIO &lt;B&gt;SAO JOAO&lt;/B&gt;"_s));
    EXPECT_TRUE(f.previews.empty());
    f.conta.LimpaDocumentos();
    EXPECT_THROW(f.conta.ImprimeBoletos(), Error);
}

} // namespace
