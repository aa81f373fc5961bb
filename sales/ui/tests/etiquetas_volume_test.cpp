/*
 * Checks the volume labels at two levels: the pages built from plain data, and the printing call
 * that collects the same kind of data from an order in the database. The first test paints one
 * page to a picture, and the second looks for the PDF written when there is no label printer.
 */
#include "sales/ui/etiquetas_volume.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_painter.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "sales/volumes_pedido.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

TEST(EtiquetaVolumePadrao, Picture)
{
    DadosEtiquetaVolume d;
    d.COD_PED = 1234;
    // The volume count is text; "12" yields twelve pages, one label for each volume.
    d.VOLUME = u"12"_s;
    d.DESC_CID = u"SÃO JOSÉ DO RIO PRETO - SP"_s;
    d.RAZAO_SOCIAL = u"SUPERMERCADO BOA VIAGEM COMÉRCIO DE ALIMENTOS LTDA"_s;
    UsuarioEtiquetaVolume u;
    u.nome = u"ANA SOUZA"_s;
    u.tipoExibicao = 1;
    const report::Document etiquetas = MontaEtiquetasVolumePadrao(d, u);
    // Stops here if pages are missing, since the second one is read below.
    ASSERT_EQ(etiquetas.pages.size(), 12u);
    report::checkBarcodes(etiquetas);
    // Scale of the picture in pixels per millimetre; a label 100 mm wide would come out at 800
    // pixels.
    const double pxPorMm = 8;
    QImage imagem(QSize(qRound(etiquetas.setup.widthMm * pxPorMm),
                        qRound(etiquetas.setup.heightMm * pxPorMm)),
                  QImage::Format_RGB32);
    // A QImage made from a size starts with undefined pixels.
    imagem.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&imagem);
        report::paintPage(p, etiquetas.pages[1], pxPorMm);
    }
    tarvo::testing::salvaFoto(imagem, u"etiqueta_volume"_s);
}

// Without a label printer the labels go to one PDF file per order.
TEST(EtiquetasVolume, SemImpressoraGeraPdfPorPedido)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, registerSalesSchema,
                                    logistics::registerLogisticsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    // The context is shared by the whole process, so whatever an earlier test left is dropped
    // before company 1 is set.
    db::TRyApplicationContext::ResetForTesting();
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 7, 'MERCADO')"_s);
    db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
            " (1, 50, 'CAMPINAS', 'SP')"_s);
    db.exec(
        u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, VOLUME) VALUES (1, 1234, 7, '2')"_s);
    // Ties the order to city 50, as the order row itself is tied to customer 7.
    db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, CIDADE) VALUES (1, 1234, 50)"_s);
    db::Dataset pedidos(db);
    pedidos.setSql(u"SELECT COD_PED FROM PV_PEDIDO"_s);
    pedidos.Open();
    QTemporaryDir pasta;
    ImprimeEtiquetasVolumePedido(db, pedidos, pasta.path());
    QFile pdf(QDir(pasta.path()).filePath(u"etiquetas-volume-1234.pdf"_s));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The first four bytes of a PDF file, enough to show that a document was written and not just
    // an empty file.
    EXPECT_TRUE(pdf.read(4) == "%PDF");
    // The closing notice is the only message, so printing to a file raises no warning.
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Processo de impressão de Etiquetas de Volume finalizado !"_s});
    db::TRyApplicationContext::ResetForTesting();
}

} // namespace
