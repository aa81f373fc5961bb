/*
 * Feeds leDocumentoPedidosXml with documents built in memory and checks the orders and items it
 * returns, or the error that refuses the file. pedido() and item() give one valid record each,
 * documento() wraps them with the handheld's version, and le() parses the bytes under a fixed file
 * name and branch. The failing cases alter a valid document by text replacement, so a changed
 * literal in the builders can leave a replacement without effect.
 */
#include "salesforce/capture/documento_pedidos_xml.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"

#include <QDate>

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// The valid order already mixes accepted forms: quotes in OBS, a decimal comma in VLR_TOTDESC, and
// dates with hyphens or with slashes and a time. `extra` goes in as further elements before the
// closing tag.
QByteArray pedido(const QByteArray &codPed, const QByteArray &extra = {})
{
    return "<PedInterno><COD_PED>" + codPed +
           "</COD_PED><COD_CLI>501</COD_CLI><COD_PAGTO>30</COD_PAGTO>"
           "<OBS>Entregar 'cedo' \"sem falta\"</OBS><STATUS>F</STATUS>"
           "<VLR_TOTBRUTO>1250.75</VLR_TOTBRUTO><VLR_TOTDESC>0,75</VLR_TOTDESC>"
           "<VLR_TOTLIQ>1250.00</VLR_TOTLIQ><S_DATA_VENDA>2024-03-07</S_DATA_VENDA>"
           "<S_DATA_ENTREGA>2024/03/08T10:00</S_DATA_ENTREGA><HORA_CAD>09:15</HORA_CAD>" +
           extra + "</PedInterno>";
}

// UNID is filled in on purpose, so that the reading test can show it being left out.
QByteArray item(const QByteArray &codPed, const QByteArray &extra = {})
{
    return "<PedInternoItem><COD_PED>" + codPed +
           "</COD_PED><COD_PROD>77</COD_PROD><UNID>CX</UNID><QTD>2</QTD>"
           "<VLR_UNID>10.5</VLR_UNID><VLR_TOTAL>21.00</VLR_TOTAL><COD_LSTPRC>A</COD_LSTPRC>"
           "<VLR_VENDA_ORIG>11</VLR_VENDA_ORIG><SENHA_NEGOC_ESPECIFICA>0</SENHA_NEGOC_ESPECIFICA>"
           "<DESCONTO>0.00</DESCONTO><BONIFICACAO>0</BONIFICACAO>" +
           extra + "</PedInternoItem>";
}

// VERSAO stands outside the orders but comes back as a value of the order.
QByteArray documento(const QByteArray &corpo)
{
    return "<?xml version=\"1.0\"?><Pedidos><AFV><TIPO>W</TIPO><VERSAO>3.2.1</VERSAO></AFV>" +
           corpo + "</Pedidos>";
}

// Branch 4 is what an order without a readable COD_FIL receives, and the file name is what the
// error messages must quote.
DocumentoPedidos le(const QByteArray &bytes)
{
    return leDocumentoPedidosXml(bytes, u"XMLPED_1.XML"_s, 4);
}

TEST(DocumentoPedidosXml, ReadsOrdersAndItemsWithDefaultsWhateverTheInterleaving)
{
    // The same four records, grouped by type or alternating, must give the same lists: orders and
    // items are collected separately, each in document order.
    const QByteArray juntos = documento(pedido("17") + pedido("18") + item("17") + item("18"));
    const QByteArray alternados = documento(pedido("17") + item("17") + pedido("18") + item("18"));
    for (const QByteArray &bytes : {juntos, alternados}) {
        const DocumentoPedidos d = le(bytes);
        ASSERT_EQ(d.pedidos.size(), 2);
        ASSERT_EQ(d.itens.size(), 2);
        const LinhaCaptura &p = d.pedidos[0];
        EXPECT_EQ(p.valor(u"COD_PED"_s).toInt(), 17);
        EXPECT_EQ(d.pedidos[1].valor(u"COD_PED"_s).toInt(), 18);
        // Single and double quotes are removed from the text, not escaped.
        EXPECT_EQ(p.valor(u"OBS"_s).toString(), u"Entregar cedo sem falta"_s);
        EXPECT_DOUBLE_EQ(p.valor(u"VLR_TOTBRUTO"_s).toDouble(), 1250.75);
        // The element holds "0,75"; a lone comma is read as the decimal mark.
        EXPECT_DOUBLE_EQ(p.valor(u"VLR_TOTDESC"_s).toDouble(), 0.75);
        EXPECT_EQ(p.valor(u"DATA_VENDA"_s).toDate(), QDate(2024, 3, 7));
        // Read from "2024/03/08T10:00": slashes are accepted and the time is dropped.
        EXPECT_EQ(p.valor(u"DATA_ENTREGA"_s).toDate(), QDate(2024, 3, 8));
        // The original text is kept beside the parsed date.
        EXPECT_EQ(p.valor(u"S_DATA_VENDA"_s).toString(), u"2024-03-07"_s);
        // Without S_DATA_SINC the date stays an invalid QVariant instead of taking a default.
        EXPECT_FALSE(p.valor(u"DATA_SINC"_s).isValid());
        EXPECT_EQ(p.valor(u"COD_FIL"_s).toInt(), 4);
        EXPECT_EQ(p.valor(u"COD_TIPO_OP"_s).toInt(), 1);
        EXPECT_DOUBLE_EQ(p.valor(u"VLR_TOTVERBA"_s).toDouble(), 0.0);
        // The default position is the text "0.0", not a number.
        EXPECT_EQ(p.valor(u"GPS_LATITUDE"_s).toString(), u"0.0"_s);
        EXPECT_EQ(p.valor(u"GPS_LONGITUDE"_s).toString(), u"0.0"_s);
        // Qt compares null and empty strings as equal, so either one passes here.
        EXPECT_EQ(p.valor(u"GPS_ENDERECO"_s).toString(), QString());
        EXPECT_EQ(p.valor(u"VERSAO"_s).toString(), u"3.2.1"_s);
        const LinhaCaptura &i = d.itens[1];
        EXPECT_EQ(i.valor(u"COD_PED"_s).toInt(), 18);
        EXPECT_EQ(i.valor(u"COD_PROD"_s).toInt(), 77);
        EXPECT_DOUBLE_EQ(i.valor(u"VLR_UNID"_s).toDouble(), 10.5);
        EXPECT_EQ(i.valor(u"COD_SERV"_s).toInt(), 0);
        EXPECT_DOUBLE_EQ(i.valor(u"VLR_SERV"_s).toDouble(), 0.0);
        EXPECT_EQ(i.valor(u"TIPO_OPER"_s).toString(), u"VDA"_s);
        // The unit comes from the product register at posting, not from the handheld.
        EXPECT_FALSE(i.valor(u"UNID"_s).isValid());
    }
}

TEST(DocumentoPedidosXml, OptionalElementsWhenPresent)
{
    const DocumentoPedidos d = le(documento(pedido(
        "9", "<COD_FIL>2</COD_FIL><COD_TIPO_OP>5</COD_TIPO_OP><S_DATA_SINC>2024-03-09</S_DATA_SINC>"
             "<GPS_LATITUDE>-23.5</GPS_LATITUDE><CODIGOINTEGRACAORY>X1</CODIGOINTEGRACAORY>")));
    const LinhaCaptura &p = d.pedidos.at(0);
    EXPECT_EQ(p.valor(u"COD_FIL"_s).toInt(), 2);
    EXPECT_EQ(p.valor(u"COD_TIPO_OP"_s).toInt(), 5);
    EXPECT_EQ(p.valor(u"DATA_SINC"_s).toDate(), QDate(2024, 3, 9));
    // The raw synchronisation text is stored under sDATA_SINC, not under its element name as
    // S_DATA_VENDA is.
    EXPECT_EQ(p.valor(u"sDATA_SINC"_s).toString(), u"2024-03-09"_s);
    EXPECT_EQ(p.valor(u"GPS_LATITUDE"_s).toString(), u"-23.5"_s);
    EXPECT_EQ(p.valor(u"CODIGOINTEGRACAORY"_s).toString(), u"X1"_s);
    // An unreadable branch leaves the order to the window's.
    EXPECT_EQ(le(documento(pedido("9", "<COD_FIL>x</COD_FIL>"))).pedidos.at(0).valor(u"COD_FIL"_s),
              4);
}

TEST(DocumentoPedidosXml, EmptyDocumentAndEncodings)
{
    const DocumentoPedidos vazio = le(documento({}));
    EXPECT_TRUE(vazio.pedidos.isEmpty());
    EXPECT_TRUE(vazio.itens.isEmpty());
    const QString obs = u"Ração às 8h"_s;
    // Without a declaration XML is taken as UTF-8, but these CP1252 bytes are not valid UTF-8: the
    // ç and ã are single bytes. The reader has to notice that and fall back.
    const QByteArray semDeclaracao = "<Pedidos>" + pedido("1", {}).replace(
        "<STATUS>F</STATUS>", "<STATUS>" + toCp1252(obs) + "</STATUS>") + "</Pedidos>";
    const QByteArray declarado =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + semDeclaracao;
    const QByteArray utf8 = "<Pedidos>" + pedido("1", {}).replace(
        "<STATUS>F</STATUS>", "<STATUS>" + obs.toUtf8() + "</STATUS>") + "</Pedidos>";
    // Starts with the little-endian byte order mark. utf16() returns units in the host's order, so
    // the mark matches on a little-endian machine; each unit adds two bytes.
    QByteArray utf16("\xFF\xFE");
    const QString textoUtf8 = QString::fromUtf8(utf8);
    utf16.append(reinterpret_cast<const char *>(textoUtf8.utf16()), textoUtf8.size() * 2);
    for (const QByteArray &bytes : {semDeclaracao, declarado, utf8, utf16})
        EXPECT_EQ(le(bytes).pedidos.at(0).valor(u"STATUS"_s).toString(), obs);
}

// One bad field refuses the file, even when another order is valid: in the first case order 17 is
// good and only the second lacks its number.
TEST(DocumentoPedidosXml, RefusesTheWholeFileNamingTheCause)
{
    const QByteArray longo(201, 'a');
    // `causa` is a fragment the message must contain, usually the element's name. "1.250,00" fails
    // although "0,75" is read, because it mixes both separators. "inf" and "nan" are listed
    // because common number parsers accept them, and 2024-02-30 has the right shape but is no real
    // date.
    const struct {
        QByteArray bytes;
        const char *causa;
    } casos[] = {
        {documento(pedido("17") + pedido("")), "COD_PED"},
        {documento(pedido("17", "<COD_CLI>x</COD_CLI>").replace("<COD_CLI>501</COD_CLI>", "")),
         "COD_CLI"},
        {documento(pedido("17").replace("2024-03-07", "2024-02-30")), "S_DATA_VENDA"},
        {documento(pedido("17").replace("<VLR_TOTLIQ>1250.00", "<VLR_TOTLIQ>1.250,00")),
         "VLR_TOTLIQ"},
        {documento(item("17").replace("<QTD>2", "<QTD>inf")), "QTD"},
        {documento(item("17").replace("<VLR_UNID>10.5", "<VLR_UNID>nan")), "VLR_UNID"},
        {documento(pedido("17", "<S_DATA_SINC>2024-03-0</S_DATA_SINC>")), "S_DATA_SINC"},
        {documento(pedido("17").replace("<OBS>", "<OBS>" + longo)), "OBS"},
        {documento(item("17").replace("<COD_PROD>77", "<COD_PROD>")), "COD_PROD"},
        {"<Outro/>", "Outro"},
        {"<Pedidos><PedInterno>", "XML"},
    };
    // Reaching ADD_FAILURE means the file was accepted. Only Error is caught; another exception
    // type would escape the loop and fail the test.
    for (const auto &c : casos) {
        try {
            le(c.bytes);
            ADD_FAILURE() << c.causa;
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(u"Arquivo de pedido XMLPED_1.XML com erro. Msg Org: "_s))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1StringView(c.causa))) << e.message().toStdString();
        }
    }
}

// The last argument is the cap in bytes: 1025 against 1024 is refused, while the short empty
// document passes under the same cap.
TEST(DocumentoPedidosXml, SizeCapCheckedBeforeParsing)
{
    // Not even XML: refused by its size alone.
    const QByteArray grande(1025, '<');
    EXPECT_THROW(leDocumentoPedidosXml(grande, u"XMLPED_2.XML"_s, 1, 1024), Error);
    EXPECT_NO_THROW(leDocumentoPedidosXml(documento({}), u"XMLPED_2.XML"_s, 1, 1024));
}

} // namespace
} // namespace tarvo::salesforce::testing
