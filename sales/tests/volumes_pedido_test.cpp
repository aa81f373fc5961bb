/*
 * These tests cover the volume labels of an order, from counting its boxes to laying out one label
 * page per box. AtualizaVolumePedido stores the box count in PV_PEDIDO.VOLUME, and the batch print
 * reads that column, so a test has to fill it before printing. The print hands the labels of an
 * order to a callback and reports trouble through message boxes, which the fixture records.
 * Company and user come from a process-wide context that the fixture sets up and clears.
 */
#include "sales/volumes_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/report_template.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <map>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// Expected as the last box of a batch even when no label came out.
const QString fim = u"Processo de impressão de Etiquetas de Volume finalizado !"_s;

QString semVolumes(int order)
{
    return u"ATENÇÃO! Pedido %1 não possui informação de volumes, etiqueta NÃO será impressa !!!\n"
           "Impressão continua..."_s.arg(order);
}

// Customer 7 delivered in Campinas; order 1234 with three volume rows, order 1235 without
// any; the user ANA SOUZA (company 1, user 1) shows legal names. The label layouts live with
// the logistics tables.
class VolumesPedido : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    logistics::registerLogisticsSchema}};
    // Refers into t, so t has to be declared, and thereby constructed, first.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    VolumesPedido()
    {
        // The context is static and outlives a test, so it is cleared here and again in the
        // destructor; otherwise company 1 and its user would leak into other tests.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA SOUZA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 7, 'MERCADO SÃO JOSÉ LTDA', 'MERCADO SJ')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 50, 'CAMPINAS', 'SP')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, TIPO_EXIBICAO) VALUES"
                " (1, 1, 'ANA SOUZA', 1)"_s);
        for (int order : {1234, 1235}) {
            db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI) VALUES (1, ?, 7)"_s,
                    {order});
            db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, CIDADE) VALUES"
                    " (1, ?, 50)"_s,
                    {order});
        }
        for (int box : {1, 2, 3})
            caixa(1, 1234, box);
        caixa(2, 1235, 1); // another company's order of the same number
    }
    ~VolumesPedido() override { db::TRyApplicationContext::ResetForTesting(); }

    void caixa(int company, int order, int box)
    {
        db.exec(u"INSERT INTO PV_PED_ITEM_VOLUMES (COD_EMP, COD_PED, ITEM, NUM_CAIXA) VALUES"
                " (?, ?, 1, ?)"_s,
                {company, order, box});
    }
    // Kept as a QVariant so that a null VOLUME can be told from an empty or zero one.
    QVariant volume(int order)
    {
        return db.scalar(u"SELECT VOLUME FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                         {order});
    }

    // Prints the orders listed; the laid-out labels by order.
    std::map<int, QString> imprime(const QString &orders)
    {
        // The order list is pasted into the IN clause as text, so it must be comma-separated
        // numbers. ORDER BY fixes the sequence of the boxes: 1234 is handled before 1235.
        db::Dataset pedidos(db);
        pedidos.setSql(u"SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED IN (%1)"
                       " ORDER BY COD_PED"_s.arg(orders));
        pedidos.Open();
        pedidos.Last(); // the print starts from the first row wherever the dataset stands
        std::map<int, QString> impressos;
        ImprimeEtiquetasVolumePedido(db, pedidos, [&](const report::Document &labels, int order) {
            // Filled only when the callback runs, so an order without labels has no key in the
            // map.
            impressos[order] = report::dumpPages(labels);
        });
        return impressos;
    }
};

TEST_F(VolumesPedido, VolumeContaAsCaixasDoPedidoOuFicaNulo)
{
    // Both orders start with a stale '9', so the later null shows that the column was really
    // cleared and not just left untouched.
    db.exec(u"UPDATE PV_PEDIDO SET VOLUME = '9'"_s);
    AtualizaVolumePedido(db, 1234);
    AtualizaVolumePedido(db, 1235);
    EXPECT_EQ(volume(1234).toString(), u"3"_s);
    EXPECT_TRUE(volume(1235).isNull()); // the other company's box does not count
}

TEST_F(VolumesPedido, BaixaDeEtiquetasSoComOParametroLigado)
{
    struct Caso {
        // Without a parameter row the answer is the same as for 'N': true and no text.
        const char *parametro; // nullptr: no parameter row
        bool resposta;
        QString texto;
    };
    const Caso casos[] = {
        {nullptr, true, QString()},
        {"N", true, QString()},
        {"S", false,
         u"Baixa de saldo das etiquetas de código de barras do pedido ainda não"
         " disponível."_s},
    };
    for (const Caso &c : casos) {
        // The cases share one database, so the row of the case before must go; the nullptr case
        // relies on the table being empty.
        db.exec(u"DELETE FROM VD_PARAMETRO"_s);
        if (c.parametro)
            db.exec(u"INSERT INTO VD_PARAMETRO (HAB_BAIXASLD_ETIQCODEBAR_VIAFAT) VALUES (?)"_s,
                    {QString::fromLatin1(c.parametro)});
        // Starts with leftover text to show that the call empties it when it answers true.
        QString texto = u"anterior"_s;
        EXPECT_EQ(BaixaSaldoEtiquetaCodebarPedido(db, 1, 1234, texto), c.resposta);
        EXPECT_EQ(texto, c.texto) << (c.parametro ? c.parametro : "-");
    }
    // The refusal travels back in texto; no box is opened for it.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(VolumesPedido, EtiquetaPadraoNumeraOsVolumesESegueSemVolumes)
{
    // Only 1234 gets its count; VOLUME of 1235 was never set, which makes it the order without
    // volumes.
    AtualizaVolumePedido(db, 1234);
    const std::map<int, QString> impressos = imprime(u"1234, 1235"_s);
    ASSERT_EQ(impressos.size(), 1u);
    const QString dump = impressos.at(1234);
    for (int n : {1, 2, 3}) {
        // A dump line is page, x, y and content, so section(' ', 3) turns "1 2.0 2.0 text 1" into
        // "text 1". The space after the number keeps page 1 from matching page 10.
        const QString pagina = QString::number(n) + u' ';
        QStringList linhas;
        for (const QString &l : dump.split(u'\n'))
            if (l.startsWith(pagina))
                linhas << l.section(u' ', 3);
        EXPECT_TRUE(linhas.contains(u"text %1 / 3"_s.arg(n))) << dump.toStdString();
        // The order fills nine digits and the volume three: volume 2 of order 1234 gives
        // 000001234002.
        EXPECT_TRUE(linhas.contains(u"barcode 000001234%1"_s.arg(n, 3, 10, QChar(u'0'))));
        EXPECT_TRUE(linhas.contains(u"text MERCADO SÃO JOSÉ LTDA"_s));
        EXPECT_TRUE(linhas.contains(u"text CAMPINAS - SP"_s));
        EXPECT_TRUE(linhas.contains(u"text 1234"_s));
        EXPECT_TRUE(linhas.contains(u"text ANA SOUZA"_s));
    }
    // Three volumes must not produce a fourth page.
    EXPECT_FALSE(dump.contains(u"\n4 "_s));
    EXPECT_EQ(boxes.texts(), (QStringList{semVolumes(1235), fim}));
    EXPECT_EQ(boxes.shown().front().icon, MessageIcon::Error);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
}

TEST_F(VolumesPedido, ClienteSegueAExibicaoDoUsuario)
{
    DadosEtiquetaVolume d;
    QString texto;
    db.exec(u"UPDATE PV_PEDIDO SET VOLUME = '1' WHERE COD_PED = 1234"_s);
    ASSERT_TRUE(ConsultaDadosEtiquetaVolume(db, d, texto, 1234)) << texto.toStdString();
    UsuarioEtiquetaVolume u;
    u.nome = u"ANA"_s;
    // Display type 0 puts NOME_FANTASIA on the label, where the fixture's user with type 1 gets
    // RAZAO_SOCIAL.
    u.tipoExibicao = 0;
    EXPECT_TRUE(
        report::dumpPages(MontaEtiquetasVolumePadrao(d, u)).contains(u"text MERCADO SJ\n"_s));
    // An order that does not exist gives false, with the reason in texto.
    EXPECT_FALSE(ConsultaDadosEtiquetaVolume(db, d, texto, 77));
    EXPECT_EQ(texto, u"Pedido 77 não encontrado!"_s);
}

TEST_F(VolumesPedido, VolumeQueNaoENumeroParaOLoteComAMensagemFinal)
{
    db.exec(u"UPDATE PV_PEDIDO SET VOLUME = 'DOIS' WHERE COD_PED = 1234"_s);
    db.exec(u"UPDATE PV_PEDIDO SET VOLUME = '2' WHERE COD_PED = 1235"_s);
    // Order 1235 has a valid count of 2, so the empty map shows that the batch stopped at 1234. An
    // order without volumes, by contrast, is merely passed over.
    EXPECT_TRUE(imprime(u"1234, 1235"_s).empty());
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.shown().front().icon, MessageIcon::Error);
    EXPECT_EQ(boxes.last().text, fim);
}

TEST_F(VolumesPedido, LayoutPersonalizadoDaEmpresa)
{
    // The margins shift the fields: with 2 on each side, the field at y 0 is dumped at 2.0 and the
    // one at y 8 at 10.0.
    report::BandReport r(report::PageSetup::custom(60, 30).margins(2, 2, 2, 2));
    r.detail().height(26).field(0, 0, 50, u"NUM_VOLUME"_s).field(0, 8, 50, u"VOLUME"_s);
    const QByteArray modelo =
        report::templateToText(report::ReportTemplate::fromReport(r)).toUtf8();
    // Another company's volume layout and this company's other kinds are not used.
    db.exec(u"INSERT INTO VD_LAYOUT_ETIQUETAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
            " TEMPLATE, TIPO_ETIQUETA) VALUES (2, 1, 1, 'OUTRA', NULL, 4),"
            " (1, 1, 2, 'PRECO', NULL, 3), (1, 1, 3, 'VOLUMES D''AGUA', ?, 4)"_s,
            {modelo});
    QString nome;
    ASSERT_TRUE(ExisteLayoutEtiquetaVolume(db, nome));
    // The doubled quote of the SQL literal is stored as a single one.
    EXPECT_EQ(nome, u"VOLUMES D'AGUA"_s);

    AtualizaVolumePedido(db, 1234);
    const std::map<int, QString> impressos = imprime(u"1234, 1235"_s);
    ASSERT_EQ(impressos.size(), 1u);
    // NUM_VOLUME counts up from page to page while VOLUME repeats the total, so page 2 shows 2 and
    // 3.
    EXPECT_EQ(impressos.at(1234), u"1 2.0 2.0 text 1\n1 2.0 10.0 text 3\n"
                                  "2 2.0 2.0 text 2\n2 2.0 10.0 text 3\n"
                                  "3 2.0 2.0 text 3\n3 2.0 10.0 text 3\n"_s);
    EXPECT_EQ(boxes.texts(), (QStringList{semVolumes(1235), fim}));
    // With a company layout the notice about missing volumes carries the Information icon; with
    // the standard label it is an Error.
    EXPECT_EQ(boxes.shown().front().icon, MessageIcon::Information);

    // A layout whose template cannot be read: the error, and the batch still closes.
    db.exec(u"UPDATE VD_LAYOUT_ETIQUETAS SET TEMPLATE = ? WHERE COD_LAYOUT = 3"_s,
            {QByteArray("{")});
    // Drops the two boxes of the first batch so that the count below covers the second one alone.
    boxes.clear();
    EXPECT_TRUE(imprime(u"1234"_s).empty());
    ASSERT_EQ(boxes.count(), 2);
    // Only the start is compared, since the rest is the original error message.
    EXPECT_TRUE(boxes.texts().front().startsWith(
        u"ERRO ao carregar o layout da etiqueta Volumes!\nMsg.Original: "_s));
    EXPECT_EQ(boxes.last().text, fim);
}

} // namespace
