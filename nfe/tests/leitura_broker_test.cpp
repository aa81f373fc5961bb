#include "nfe/leitura_broker.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Customer 7 (seller 15, second seller 9, third 7 by the test) by CNPJ 01765432000110 and a
// person, customer 8, by CPF; products 100 and 101 by their bar codes.
class LeituraBroker : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema}};
    db::Database &db = t.db();
    QTemporaryDir dir;
    ContextoLeituraBroker contexto;

    LeituraBroker()
    {
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, CPG,"
                " TIPO_VENDA, VENDEDOR, VENDEDOR2, VENDEDOR3) VALUES"
                " (1, 7, 'MERCADO BOM PRECO LTDA', 'BOM PRECO', '01765432000110', 28, 'N', 15,"
                " NULL, NULL),"
                " (1, 8, 'MARIA DA SILVA', '  ', '12345678909', 10, 'S', 15, 9, 7),"
                " (2, 9, 'OUTRA EMPRESA', 'OUTRA', '01765432000110', 1, 'N', 1, NULL, NULL)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PROCODBAR, FATOR, FATORUN,"
                " PE_QTD, PE_UNID, PESO_BRUTO) VALUES"
                " (1, 100, 'ARROZ', '7891000100101', 12, 'FD', 1, 'UN', 5.25),"
                " (1, 101, 'FEIJAO', '7891000100102', 1, 'UN', 1, 'UN', 1)"_s);
        contexto.empresa = 1;
        contexto.filial = 2;
        contexto.tipoMovto = 5;
        contexto.usuario = u"ANA SOUZA"_s;
        contexto.dataServidor = QDate(2026, 12, 18);
        contexto.agora = QDateTime(QDate(2026, 12, 18), QTime(10, 30));
    }

    static QString nota(const QString &dest, const QString &itens, const QString &extra = {},
                        const QString &chave = u"35260100012345000195550010000009871000098700"_s)
    {
        return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe>"
               "<infNFe Id=\"NFe"_s +
               chave + u"\" versao=\"4.00\"><ide><nNF>987</nNF></ide><dest>"_s + dest +
               u"<xNome>Destinatario da Nota</xNome></dest>"_s + itens +
               u"<total><ICMSTot><vNF>1234.56</vNF></ICMSTot></total>"_s + extra +
               u"</infNFe></NFe><protNFe versao=\"4.00\"><infProt><chNFe>"_s + chave +
               u"</chNFe></infProt></protNFe></nfeProc>"_s;
    }

    static QString item(const char *ean, const char *qCom = "10", const char *vUnCom = "2.00",
                        const char *vProd = "20.00")
    {
        return u"<det nItem=\"1\"><prod><cProd>X1</cProd><cEAN>"_s + QString::fromUtf8(ean) +
               u"</cEAN><xProd>Produto do fornecedor</xProd><uCom>CX</uCom><qCom>"_s +
               QString::fromUtf8(qCom) + u"</qCom><vUnCom>"_s + QString::fromUtf8(vUnCom) +
               u"</vUnCom><vProd>"_s + QString::fromUtf8(vProd) + u"</vProd></prod></det>"_s;
    }

    QString arquivo(const QString &nome, const QString &conteudo)
    {
        const QString path = dir.filePath(nome);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo.toUtf8());
        return path;
    }

    QString cnpj() const { return u"<CNPJ>01765432000110</CNPJ>"_s; }
};

} // namespace

TEST_F(LeituraBroker, TheHeaderComesFromTheRecipientAndTheInvoice)
{
    const DocumentoBroker d =
        LeDocumentoBroker(db, arquivo(u"a.xml"_s, nota(cnpj(), item("7891000100101"))), contexto);
    const PedidoBroker &p = d.cabecalho;

    EXPECT_EQ(p.COD_EMP, 1);
    EXPECT_EQ(p.COD_DIV, 2);
    EXPECT_EQ(p.COD_CLI, 7);
    EXPECT_EQ(p.NOME_FANTASIA, u"BOM PRECO");
    EXPECT_EQ(p.RAZAO_SOCIAL, u"MERCADO BOM PRECO LTDA");
    EXPECT_EQ(p.CNPJ, u"01765432000110");
    EXPECT_DOUBLE_EQ(p.VR_PEDIDO, 1234.56);
    EXPECT_DOUBLE_EQ(p.VR_CUSTO, 1234.56);
    EXPECT_EQ(p.NF, u"987");
    EXPECT_EQ(p.COD_PAGTO, 28);
    EXPECT_EQ(p.GERAUTNF, u"N");
    EXPECT_EQ(p.COD_VEND, 15);
    EXPECT_EQ(p.SITUACAO, u"A");
    EXPECT_EQ(p.USUARIO, u"ANA SOUZA");
    EXPECT_EQ(p.USUARIO_CADASTRO, u"ANA SOUZA");
    EXPECT_EQ(p.DATA, QDate(2026, 12, 18));
    EXPECT_EQ(p.DT_ENTREGA, QDate(2026, 12, 18));
    // No cobr: the server's date.
    EXPECT_EQ(p.DT_VECTO, QDate(2026, 12, 18));
    EXPECT_EQ(p.DATA_HORA_CADASTRO, contexto.agora);
    EXPECT_EQ(p.TIPO_MOVTO, 5);
    EXPECT_EQ(p.chave, u"35260100012345000195550010000009871000098700");
}

TEST_F(LeituraBroker, TheFirstInstalmentGivesTheDueDate)
{
    const QString cobr = u"<cobr><dup><dVenc>2027-01-30</dVenc></dup>"
                         "<dup><dVenc>2027-02-28</dVenc></dup></cobr>"_s;
    const DocumentoBroker d = LeDocumentoBroker(
        db, arquivo(u"a.xml"_s, nota(cnpj(), item("7891000100101"), cobr)), contexto);
    EXPECT_EQ(d.cabecalho.DT_VECTO, QDate(2027, 1, 30));
}

// A person carries a CPF, and a blank fantasy name shows the recipient's name; the third seller
// wins over the others.
TEST_F(LeituraBroker, APersonIsFoundByItsCpf)
{
    const DocumentoBroker d = LeDocumentoBroker(
        db, arquivo(u"a.xml"_s, nota(u"<CPF>12345678909</CPF>"_s, item("7891000100101"))),
        contexto);
    EXPECT_EQ(d.cabecalho.COD_CLI, 8);
    EXPECT_EQ(d.cabecalho.CNPJ, u"12345678909");
    EXPECT_EQ(d.cabecalho.NOME_FANTASIA, u"Destinatario da Nota");
    EXPECT_EQ(d.cabecalho.RAZAO_SOCIAL, u"MARIA DA SILVA");
    EXPECT_EQ(d.cabecalho.COD_VEND, 7);
}

// The CNPJ and the bar code come from the file: bound, so a quote in them finds nothing.
TEST_F(LeituraBroker, AnUnknownOrQuotedRecipientIsCustomerZero)
{
    for (const QString &dest : {u"<CNPJ>99999999000199</CNPJ>"_s, u"<CNPJ>' OR '1'='1</CNPJ>"_s}) {
        SCOPED_TRACE(dest.toStdString());
        const DocumentoBroker d =
            LeDocumentoBroker(db, arquivo(u"a.xml"_s, nota(dest, item("' OR ''='"))), contexto);
        EXPECT_EQ(d.cabecalho.COD_CLI, 0);
        EXPECT_EQ(d.cabecalho.NOME_FANTASIA, u"Destinatario da Nota");
        EXPECT_EQ(d.cabecalho.RAZAO_SOCIAL, u"");
        EXPECT_EQ(d.itens.value(0).COD_PROD, u"0");
    }
}

TEST_F(LeituraBroker, ItemsAreMatchedByBarCodeOnly)
{
    const QString itens = item("7891000100101", "2.12345", "10.50", "22.30") +
                          item("7891000100102", "3", "1.00", "3.00") + item("") + item("SEM GTIN") +
                          item("7890000000000");
    db::StatementRecorder recorder;
    db.setStatementRecorder(&recorder);
    const DocumentoBroker d =
        LeDocumentoBroker(db, arquivo(u"a.xml"_s, nota(cnpj(), itens)), contexto);
    db.setStatementRecorder(nullptr);

    ASSERT_EQ(d.itens.size(), 5);
    const ItemPedidoBroker &arroz = d.itens[0];
    EXPECT_EQ(arroz.ITEM, 1);
    EXPECT_EQ(arroz.COD_PROD, u"100");
    EXPECT_DOUBLE_EQ(arroz.QTD, 2.1235);
    EXPECT_DOUBLE_EQ(arroz.QTD_SOLIC, 2.1235);
    EXPECT_DOUBLE_EQ(arroz.VR_UNIT, 10.50);
    EXPECT_DOUBLE_EQ(arroz.VR_CUSTO, 10.50);
    EXPECT_DOUBLE_EQ(arroz.VR_TOTAL, 22.30);
    EXPECT_DOUBLE_EQ(arroz.FATOR_QTD, 12);
    EXPECT_EQ(arroz.FATOR_UND, u"FD");
    EXPECT_DOUBLE_EQ(arroz.PESO_BRUTO, 5.25);
    EXPECT_EQ(arroz.UNID, u"CX");
    EXPECT_EQ(arroz.EAN, u"7891000100101");
    EXPECT_EQ(arroz.DESCRICAO, u"Produto do fornecedor");
    const char *const codigos[] = {"100", "101", "0", "0", "0"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(d.itens[i].ITEM, i + 1);
        EXPECT_EQ(d.itens[i].COD_PROD, QString::fromLatin1(codigos[i])) << i;
    }
    // One product lookup per bar code that names one: three, not five.
    int lookups = 0;
    for (const db::RecordedStatement &s : recorder.statements())
        lookups += s.sql.contains(u"FROM CE_PRODUTOS"_s) ? s.runs : 0;
    EXPECT_EQ(lookups, 3);
}

TEST_F(LeituraBroker, AFileThatIsNoProcessedInvoiceIsRefused)
{
    // A value missing or not one is named by its element (and its item).
    const struct {
        const char *nome;
        QString conteudo;
        QString nomeia = {};
    } casos[] = {
        {"not XML", u"isto nao e XML"_s},
        {"another root", u"<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"/>"_s},
        {"a DOCTYPE", u"<!DOCTYPE nfeProc><nfeProc/>"_s},
        {"nNF not a number",
         nota(cnpj(), item("7891000100101")).replace(u"<nNF>987"_s, u"<nNF>98X"_s), u"nNF"_s},
        {"no vNF", nota(cnpj(), item("7891000100101")).remove(u"<vNF>1234.56</vNF>"_s),
         u"Elemento vNF: ''"_s},
        {"second item's qCom not a number",
         nota(cnpj(), item("7891000100101") + item("7891000100102", "1O")),
         u"Item 2, elemento qCom: '1O'"_s},
        {"first item's vProd empty", nota(cnpj(), item("7891000100101", "10", "2.00", "")),
         u"Item 1, elemento vProd: ''"_s},
        {"dVenc not a date",
         nota(cnpj(), item("7891000100101"), u"<cobr><dup><dVenc>2027-13-01</dVenc></dup></cobr>"_s),
         u"Elemento dVenc: '2027-13-01'"_s},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        try {
            LeDocumentoBroker(db, arquivo(u"x.xml"_s, caso.conteudo), contexto);
            ADD_FAILURE() << "read";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(
                u"Arquivo fora do padrão especificado de acordo com layout da NFe da SEFAZ, para "
                "arquivos de distribuição. Msg Org: "_s))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(caso.nomeia)) << e.message().toStdString();
        }
    }
}

// Blank lines use up their number; an unreadable file and a second file of one access key are
// left out and named.
TEST_F(LeituraBroker, ABatchReadsOneHeaderPerFileAndNamesWhatItLeftOut)
{
    const QString a = arquivo(u"a.xml"_s, nota(cnpj(), item("7891000100101") + item("")));
    const QString b = arquivo(u"b.xml"_s, nota(cnpj(), item("7891000100102"), {},
                                               u"35260100012345000195550010000009881000098800"_s));
    const QString ruim = arquivo(u"ruim.xml"_s, u"<nfeProc"_s);
    const LoteBroker lote = LeLoteBroker(db, {a, u"  "_s, b, ruim, a}, contexto);

    ASSERT_EQ(lote.pedidos.size(), 2);
    EXPECT_EQ(lote.pedidos[0].COD_PED, 1);
    EXPECT_EQ(lote.pedidos[1].COD_PED, 3);
    EXPECT_EQ(lote.pedidos[1].TIPO_MOVTO, 5);
    ASSERT_EQ(lote.itens.size(), 3);
    EXPECT_EQ(lote.itens[0].COD_PED, 1);
    EXPECT_EQ(lote.itens[1].COD_PED, 1);
    EXPECT_EQ(lote.itens[2].COD_PED, 3);
    ASSERT_EQ(lote.ignorados.size(), 2);
    EXPECT_TRUE(lote.ignorados[0].startsWith(u"Linha 4: ruim.xml - fora do padrão"_s))
        << lote.ignorados[0].toStdString();
    EXPECT_EQ(lote.ignorados[1], u"Linha 5: a.xml - mesma chave de acesso da linha 1"_s);
    EXPECT_EQ(MensagemArquivosIgnorados(lote.ignorados),
              u"Arquivo(s) não incluído(s) no lote:\n"_s + lote.ignorados.join(u'\n'));
    EXPECT_EQ(MensagemArquivosIgnorados({}), u""_s);
}

TEST(LeituraBrokerEntradas, TheCodeIsTheNumberBeforeTheDash)
{
    EXPECT_EQ(CodigoDaEntrada(u"003-FILIAL CENTRO"_s), 3);
    EXPECT_EQ(CodigoDaEntrada(u"000-TODAS"_s), 0);
    EXPECT_EQ(CodigoDaEntrada(u"012-VENDA-ATACADO"_s), 12);
    EXPECT_EQ(CodigoDaEntrada(u""_s), 0);
    EXPECT_DOUBLE_EQ(ValorDoDocumento(u"1234.56"_s), 1234.56);
    EXPECT_DOUBLE_EQ(ValorDoDocumento(u"10"_s), 10);
}
