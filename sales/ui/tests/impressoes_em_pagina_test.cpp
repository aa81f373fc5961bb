// The graphic order print and the picking list as pages: every text inside the printable area
// and clear of its neighbours on the line, measured with the fonts the pages are drawn with.
// Each page is also saved as an image for a person to look at when TARVO_PICTURES names a
// folder.

#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/painted_texts.h"
#include "framework/testing/qt_printers.h"
#include "sales/impressao_grafica_pedido.h"
#include "sales/romaneio_separacao_impressao.h"
#include "sales/tests/impressao_grafica_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// No text off the printable area, none over another one on its line (half a millimetre apart
// at least), and each page saved as "<nome>_<página>.png" for a person to look at.
void confereLeitura(const report::Document &d, const QString &nome)
{
    const double xMin = 0.5; // the designs draw from the margin; some rules start at it
    const double xMax = d.setup.widthMm - std::min(d.setup.rightMm, 6.0) + 0.2;
    for (std::size_t p = 0; p < d.pages.size(); ++p) {
        SCOPED_TRACE(nome.toStdString() + " página " + std::to_string(p + 1));
        // Texts whose line heights share 40 % of the smaller one stand on one line.
        const tarvo::testing::PaintedTextOptions linha{.minGapMm = 0.5, .sharedHeight = 0.4};
        const std::vector<tarvo::testing::PaintedText> textos =
            tarvo::testing::paintedTexts(d.pages[p], linha);
        for (const tarvo::testing::PaintedText &t : textos) {
            EXPECT_GE(t.startMm, xMin) << t.text.toStdString();
            EXPECT_LE(t.endMm, xMax) << t.text.toStdString();
            EXPECT_LE(t.bottomMm, d.setup.heightMm) << t.text.toStdString();
        }
        EXPECT_TRUE(tarvo::testing::textsStandClear(textos, linha));
        const double pxPorMm = 6;
        QImage imagem(QSize(qRound(d.setup.widthMm * pxPorMm), qRound(d.setup.heightMm * pxPorMm)),
                      QImage::Format_RGB32);
        imagem.fill(Qt::white);
        {
            QPainter pintor(&imagem);
            report::paintPage(pintor, d.pages[p], pxPorMm);
        }
        tarvo::testing::salvaFoto(imagem, u"%1_%2"_s.arg(nome).arg(p + 1));
    }
}

class ImpressoesEmPagina : public ::testing::Test, public sales::testing::ImpressaoGraficaBase {};

// The three designs read well for an order with two instalments and one with three; the first
// one's page is kept as a dump: the distributor in the header, the customer's CNPJ and CEP
// masked, the items in item order, no empty instalment row, "Página 1 de 1".
TEST_F(ImpressoesEmPagina, PedidoGrafico)
{
    for (const QString &modelo : ModelosImpressaoGrafica())
        for (const int pedido : {500, 600}) {
            SCOPED_TRACE(modelo.toStdString() + " " + std::to_string(pedido));
            const report::Document d = ImprimePedidoGrafico(db, 1, pedido, modelo, u"ANA SOUZA"_s);
            confereLeitura(d, u"pedido_grafico_%1_%2"_s.arg(modelo).arg(pedido));
        }
    const QString dump = report::dumpPages(ImprimePedidoGrafico(db, 1, 500, ModeloPedidoVenda,
                                                                u"ANA SOUZA"_s));
    tarvo::testing::expectMatchesGolden(dump, TARVO_TEST_DATA "/pedido_grafico_500.txt"_L1);
    for (const QString &texto :
         {u"text DISTRIBUIDORA BOA ENTREGA LTDA\n"_s,
          u"text AV JOHN BOYD DUNLOP, 3900 - JARDIM IPAUSSURAMA - VALINHOS/SP - CEP 13060-904\n"_s,
          u"text CNPJ: 11.222.333/0001-81   I.E.: 244555666777\n"_s,
          u"text 12.345.678/0001-95\n"_s, u"text 13010-000\n"_s, u"text Página 1 de 1\n"_s})
        EXPECT_TRUE(dump.contains(texto)) << texto.toStdString();
    EXPECT_LT(dump.indexOf(u"FEIJAO 1KG"_s), dump.indexOf(u"ARROZ 5KG"_s));
    const QStringList numeros = tarvo::testing::dumpTexts(dump, u"10.0"_s);
    EXPECT_TRUE(numeros.contains(u"1"_s) && numeros.contains(u"2"_s));
    EXPECT_FALSE(numeros.contains(u"3"_s)) << numeros.join(u'|').toStdString();
}

// The list of orders (with and without prices) and the product summary, with long names.
TEST_F(ImpressoesEmPagina, RomaneioDeSeparacao)
{
    PedidoRomaneio p;
    p.COD_PED = 10;
    p.COD_CLI = 7;
    p.RAZAO_SOCIAL = u"SUPERMERCADO E PADARIA PAO QUENTE DO BAIRRO ALTO LTDA"_s;
    p.NOME_FANTASIA = u"PAO QUENTE DO BAIRRO ALTO"_s;
    p.BAIRRO = u"JARDIM IPAUSSURAMA"_s;
    p.CIDADE = u"CAMPINAS"_s;
    p.CXAPAL = u"2 PALETES E 3 CAIXAS AVULSAS NO FUNDO"_s;
    p.OBS = u"ENTREGAR PELA MANHA, PORTAO LATERAL; CHAMAR O SR. JOSE NO RECEBIMENTO"_s;
    p.DATA = QDate(2026, 12, 17);
    p.DT_ENTREGA = QDate(2026, 12, 20);
    p.VENDEDOR = u"MARIA APARECIDA DOS SANTOS OLIVEIRA"_s;
    p.APELIDO_TIPO_MOVTO = u"VENDA MERCANTIL A PRAZO"_s;
    for (int n = 1; n <= 45; ++n) {
        ItemRomaneio i;
        i.COD_PROD = QString::number(1000 + n);
        i.DESCRICAO = u"REFRIGERANTE DE GUARANA GARRAFA PET DE DOIS LITROS E MEIO"_s;
        i.QTD = n == 1 ? 12345.5 : 10;
        i.UNID = u"FD"_s;
        i.PE_QTD = 2;
        i.PE_UND = u"CX"_s;
        i.FATOR_QTD = 10;
        i.FATOR_UND = u"FD"_s;
        i.VR_UNIT = 1234.5;
        p.itens << i;
    }
    CabecalhoRomaneio cabecalho;
    cabecalho.emissao = QDateTime(QDate(2026, 12, 18), QTime(10, 30));
    cabecalho.usuario = u"ANA SOUZA"_s;
    cabecalho.situacao = u"S"_s;
    cabecalho.lote = u"Lote: 12 | Itinerário - CENTRO | Veículo - VW 8150 | Data do Lote: "
                     "18/12/2026"_s;
    const PesosRomaneio pesos{1234.5, 1300.25};
    confereLeitura(MontaRomaneioPedidos({p}, cabecalho, false, pesos, false),
                   u"romaneio_pedidos"_s);
    confereLeitura(MontaRomaneioPedidos({p}, cabecalho, false, pesos, false, true),
                   u"romaneio_pedidos_precos"_s);
    QList<ProdutoRomaneio> produtos;
    for (int n = 1; n <= 3; ++n) {
        ProdutoRomaneio r;
        r.COD_PROD = 1000 + n;
        r.DESCR = u"REFRIGERANTE DE GUARANA GARRAFA PET DE DOIS LITROS E MEIO SABOR ORIGINAL"_s;
        r.QT = 12345.5;
        r.UNID = u"FD"_s;
        r.PEQT = 2;
        r.PE_UNID = u"CX"_s;
        r.FCQT = 10;
        r.FATORUN = u"FD"_s;
        r.SETOR = u"BEBIDAS"_s;
        r.DESC_CL = u"REFRIGERANTES"_s;
        produtos << r;
    }
    confereLeitura(MontaRomaneioProdutos(produtos, cabecalho, AgrupamentoProdutos::SetorClasse,
                                         true, pesos),
                   u"romaneio_produtos"_s);
}

} // namespace
