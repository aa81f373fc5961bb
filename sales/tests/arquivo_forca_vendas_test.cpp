/*
 * Checks the reader of the sales force's text file from the single line up to the whole file: how
 * a line splits into fields, how order and item lines become orders, and which message refuses a
 * bad file. The refusals are compared by their full text, so rewording a message or counting lines
 * differently breaks these tests.
 */
#include "sales/arquivo_forca_vendas.h"

#include "framework/core/errors.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

struct Divisao {
    const char *linha;
    QStringList campos;
};

// Gives the message the reader refused the file with, or an empty string when it was accepted, so
// a case that wrongly passes fails the comparison. An exception other than Error is not caught
// here.
QString erroDe(const QByteArray &arquivo)
{
    try {
        LeArquivoForcaVendas(arquivo);
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(ArquivoForcaVendas, SplitsLinesByTheFilesRules)
{
    // Blanks separate fields just as commas do, and blanks around a comma add no field. Two commas
    // in a row, or one at the end, do make an empty field: "1,2," gives three. Quotes keep blanks
    // and commas inside a field, a doubled quote stands for one, and text right after the closing
    // quote starts a new field.
    const Divisao casos[] = {
        {"1,2,3", {u"1"_s, u"2"_s, u"3"_s}},
        {"  1 ,\t2,3  ", {u"1"_s, u"2"_s, u"3"_s}},
        {"1,,3", {u"1"_s, u""_s, u"3"_s}},
        {"1,2,", {u"1"_s, u"2"_s, u""_s}},
        {"a b,c", {u"a"_s, u"b"_s, u"c"_s}},
        {"\"a b, c\",d", {u"a b, c"_s, u"d"_s}},
        {"\"diz \"\"oi\"\"\",x", {u"diz \"oi\""_s, u"x"_s}},
        {"\"\",x", {u""_s, u"x"_s}},
        {"\"ab\"cd", {u"ab"_s, u"cd"_s}},
        {"", {}},
        {"   ", {}},
    };
    for (const Divisao &c : casos)
        EXPECT_EQ(SeparaCamposLinhaFV(QString::fromLatin1(c.linha)), c.campos) << c.linha;
    EXPECT_THROW(SeparaCamposLinhaFV(u"1,\"aberto"_s), Error);
}

TEST(ArquivoForcaVendas, ReadsOrdersAndTheirItems)
{
    // The line starting with 9 is skipped without ending the order, so the item after it still
    // joins the first order. In an item line the unit price comes before the quantity.
    const QByteArray arquivo = "1,5,7,18/12/2026,3,20/12/2026,x,y,\"entregar cedo\"\r\n"
                               "2,100,10.50,12.5\r\n"
                               "9,qualquer coisa\r\n"
                               "2,101,3,2\r\n"
                               "1,6,8,19/12/2026,4,21/12/2026,,,duas palavras\r\n";
    const QList<PedidoArquivoFV> pedidos = LeArquivoForcaVendas(arquivo);
    ASSERT_EQ(pedidos.size(), 2);
    const PedidoArquivoFV &p = pedidos.at(0);
    EXPECT_EQ(p.vendedor, 5);
    EXPECT_EQ(p.cliente, 7);
    EXPECT_EQ(p.data, QDate(2026, 12, 18));
    EXPECT_EQ(p.condicaoPagamento, 3);
    EXPECT_EQ(p.entrega, QDate(2026, 12, 20));
    EXPECT_EQ(p.observacao, u"entregar cedo"_s);
    ASSERT_EQ(p.itens.size(), 2);
    EXPECT_EQ(p.itens.at(0).produto, 100);
    EXPECT_DOUBLE_EQ(p.itens.at(0).valorUnitario, 10.5);
    EXPECT_DOUBLE_EQ(p.itens.at(0).quantidade, 12.5);
    // An unquoted observation of two words is two fields: the first is the observation.
    EXPECT_EQ(pedidos.at(1).observacao, u"duas"_s);
    EXPECT_TRUE(pedidos.at(1).itens.isEmpty());
}

TEST(ArquivoForcaVendas, RefusesTheFileNamingTheLineAndField)
{
    const QByteArray pedido = "1,5,7,18/12/2026,3,20/12/2026,x,y,obs\n";
    // An empty line is not skipped: it is refused as having 0 fields. The date 31/02/2026 has the
    // right shape but no such day exists, 1e3 is refused although it is common number notation,
    // and the observation of 81 letters is one above the limit.
    const struct {
        QByteArray arquivo;
        QString erro;
    } casos[] = {
        {"2,100,1,1\n", u"Linha 1 do arquivo: item antes de qualquer pedido."_s},
        {pedido + "\n2,100,1,1\n", u"Linha 2 do arquivo: a linha tem 0 campo(s), são necessários 1."_s},
        {"1,5,7,18/12/2026,3,20/12/2026,x,y\n",
         u"Linha 1 do arquivo: a linha tem 8 campo(s), são necessários 9."_s},
        {pedido + "2,100,1\n", u"Linha 2 do arquivo: a linha tem 3 campo(s), são necessários 4."_s},
        {"1,V5,7,18/12/2026,3,20/12/2026,x,y,obs\n",
         u"Linha 1 do arquivo: Vendedor \"V5\" não é um número inteiro."_s},
        {"1,5,7,31/02/2026,3,20/12/2026,x,y,obs\n",
         u"Linha 1 do arquivo: Data do pedido \"31/02/2026\" não é uma data dd/mm/aaaa."_s},
        {"1,5,7,18/12/2026,3,2026-12-20,x,y,obs\n",
         u"Linha 1 do arquivo: Data de entrega \"2026-12-20\" não é uma data dd/mm/aaaa."_s},
        {pedido + "2,100,1;5,1\n", u"Linha 2 do arquivo: Valor unitário \"1;5\" não é um número."_s},
        {pedido + "2,100,1,1e3\n", u"Linha 2 do arquivo: Quantidade \"1e3\" não é um número."_s},
        {"1,5,7,18/12/2026,3,20/12/2026,x,y,\"" + QByteArray(81, 'a') + "\"\n",
         u"Linha 1 do arquivo: Observação com mais de 80 caracteres."_s},
        {pedido + "2,\"100,1,1\n", u"Linha 2 do arquivo: Campo entre aspas sem a aspa final."_s},
    };
    for (const auto &c : casos)
        EXPECT_EQ(erroDe(c.arquivo), c.erro) << c.arquivo.constData();
}

TEST(ArquivoForcaVendas, RefusesAFileBeyondItsBound)
{
    // One byte above the limit, taken from the reader's own constant so that the test follows a
    // change of it.
    EXPECT_THROW(LeArquivoForcaVendas(QByteArray(kTamanhoMaximoArquivoFV + 1, ' ')), Error);
}
