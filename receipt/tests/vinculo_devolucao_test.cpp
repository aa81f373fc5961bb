// The return link of a customer's returned goods: the document numbers read and bound one by
// one, the search of the customer's order lines, and the matching of received quantities with
// the returned ones that links each item to its order item.

#include "receipt/entrada/vinculo_devolucao.h"
#include "receipt/tests/processamento_nproc_fixture.h"

#include "framework/core/errors.h"

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

const QString kSucesso = u"Validação efetuada com sucesso!"_s;
const QString kDiferente = u"Quantidade devolvida esta diferente da quantidade do XML!\r"
                           "Impossível validar dados, por gentileza realizar alteração!"_s;
const QString kDiferenteVirgula = u"Quantidade devolvida esta diferente da quantidade do XML!\r"
                                  "Impossível validar dados, por gentileza, realizar alteração!"_s;

ItemXMLEntrada item(int produto, double qtd)
{
    ItemXMLEntrada i;
    i.ProdutoVinc = produto;
    i.QtdVinc = qtd;
    return i;
}

DocumentoDevolucao linha(int pedido, int itemPedido, int produto, double qtd, double devolvida)
{
    DocumentoDevolucao d;
    d.Selecionar = true;
    d.CodPed = pedido;
    d.Item = itemPedido;
    d.Cod_Prod = produto;
    d.Qtd = qtd;
    d.QtdDevolvida = devolvida;
    return d;
}

struct CasoValidacao {
    const char *nome;
    QList<double> itens;      // quantities received, all of product 100
    QList<double> devolvidas; // returned on rows 1, 2… of order 500, product 100
    bool validado;
    QString mensagem;
    QList<int> itemPedidoVinculado; // per received item; 0: no link
};

} // namespace

TEST(VinculoDevolucao, MatchesReceivedAndReturnedQuantities)
{
    const CasoValidacao casos[] = {
        {"two rows make the item", {10}, {6, 4}, true, kSucesso, {2}},
        {"one unit too many", {10}, {6, 5}, false, kDiferente, {0}},
        {"item used up before the last row", {10}, {10, 2}, false, kDiferenteVirgula, {0}},
        {"one row for two items of the product", {4, 6}, {10}, true, kSucesso, {1, 1}},
    };
    for (const CasoValidacao &c : casos) {
        SCOPED_TRACE(c.nome);
        QList<ItemXMLEntrada> itens;
        for (double q : c.itens)
            itens << item(100, q);
        QList<DocumentoDevolucao> linhas;
        int n = 0;
        for (double q : c.devolvidas)
            linhas << linha(500, ++n, 100, 20, q);
        const ResultadoValidacaoDevolucao r = ValidaQtdDevolvida(itens, linhas, 1);
        EXPECT_EQ(r.validado, c.validado);
        EXPECT_EQ(r.mensagem, c.mensagem);
        for (qsizetype i = 0; i < itens.size(); ++i) {
            const int esperado = c.itemPedidoVinculado.value(i);
            EXPECT_EQ(itens[i].Item_PedVda.value_or(0), esperado) << "item " << i;
            EXPECT_EQ(itens[i].Cod_PedVda, esperado ? u"500"_s : QString());
            EXPECT_EQ(itens[i].Cod_Fil_PedVda.value_or(0), esperado ? 1 : 0);
        }
    }
}

TEST(VinculoDevolucao, AFailedValidationGivesTheItemsTheirEarlierLinks)
{
    QList<ItemXMLEntrada> itens{item(100, 10)};
    itens[0].Cod_PedVda = u"321"_s;
    itens[0].Item_PedVda = 7;
    itens[0].Cod_Fil_PedVda = 2;
    const ResultadoValidacaoDevolucao r =
        ValidaQtdDevolvida(itens, {linha(500, 1, 100, 20, 6), linha(500, 2, 100, 20, 5)}, 1);
    EXPECT_FALSE(r.validado);
    EXPECT_EQ(itens[0].Cod_PedVda, u"321"_s);
    EXPECT_EQ(itens[0].Item_PedVda, 7);
    EXPECT_EQ(itens[0].Cod_Fil_PedVda, 2);
}

TEST(VinculoDevolucao, RefusesWithoutASelectedReturnAndWithoutTheProductReceived)
{
    QList<ItemXMLEntrada> itens{item(100, 10)};
    DocumentoDevolucao naoMarcada = linha(500, 1, 100, 20, 10);
    naoMarcada.Selecionar = false;
    EXPECT_EQ(ValidaQtdDevolvida(itens, {naoMarcada}, 1).mensagem,
              u"Selecione o(s) documentos(s) desejado(s), e insira a quantidade devolvida para "
              "realizar a validação!"_s);
    EXPECT_EQ(ValidaQtdDevolvida(itens, {linha(500, 1, 999, 20, 10)}, 1).mensagem,
              u"Produto selecionado não destacado no XML!\rImpossível continuar!"_s);
    EXPECT_TRUE(ValidaQtdDevolvida(itens, {}, 1).mensagem.isEmpty());
}

TEST(VinculoDevolucao, AReturnAboveTheDocumentQuantityBecomesZero)
{
    DocumentoDevolucao d = linha(500, 1, 100, 10, 12);
    EXPECT_EQ(AjustaQtdDevolvida(d),
              u"Quantidade devolvida ultrapassou a quantidade original do documento!\r"
              "Impossível continuar, necessário realizar alteração!"_s);
    EXPECT_EQ(d.QtdDevolvida, 0);
    DocumentoDevolucao cabe = linha(500, 1, 100, 10, 10);
    EXPECT_TRUE(AjustaQtdDevolvida(cabe).isEmpty());
    EXPECT_EQ(cabe.QtdDevolvida, 10);
}

TEST(VinculoDevolucao, ReadsWholeNumbersSeparatedByCommasOnly)
{
    const struct {
        const char *texto;
        bool aceito;
        QList<int> numeros;
    } casos[] = {
        {"123,456", true, {123, 456}},
        {" 7 , 8 ", true, {7, 8}},
        {"42", true, {42}},
        {"1) OR (1=1", false, {}},
        {"", false, {}},
        {"1,,2", false, {}},
        {"12a", false, {}},
        {"-5", false, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        QList<int> numeros{99};
        EXPECT_EQ(LeNumerosDocumento(QString::fromUtf8(c.texto), numeros), c.aceito);
        EXPECT_EQ(numeros, c.numeros);
    }
}

TEST(VinculoDevolucao, ChecksTheSearchFieldsInOrder)
{
    FiltroDevolucao f{1, 1, 20, u"123"_s, 0, QDate(2026, 2, 5), QDate(2026, 2, 1)};
    QString campo;
    EXPECT_EQ(ValidaCamposDevolucao(f, campo), u"Período incorreto, ajustar! "_s);
    f.final = QDate();
    EXPECT_EQ(ValidaCamposDevolucao(f, campo), u"Adicionar período final!"_s);
    EXPECT_EQ(campo, u"dbedtDataFinal"_s);
    f.numeros = u"  "_s;
    EXPECT_EQ(ValidaCamposDevolucao(f, campo), u"Adicionar número de Documento!"_s);
    EXPECT_EQ(campo, u"edtNumDoc"_s);
}

TEST(VinculoDevolucao, SearchesTheCustomersOrdersByEachNumberBound)
{
    MundoProcessamento m;
    m.exec("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA, NF)"
           " VALUES (1, 123, 1, 20, 3, ?, 9123), (1, 456, 1, 20, 4, ?, 9456),"
           " (1, 789, 1, 20, 3, ?, 9789), (1, 124, 1, 21, 3, ?, NULL)",
           {QDateTime(QDate(2026, 12, 1), QTime(10, 0)), QDateTime(QDate(2026, 12, 2), QTime(0, 0)),
            QDateTime(QDate(2026, 12, 3), QTime(0, 0)),
            QDateTime(QDate(2026, 12, 1), QTime(0, 0))});
    m.exec("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT, VR_TOTAL,"
           " CANCELADO) VALUES (1, 123, 1, '100', 10, 5, 50, 'N'), (1, 123, 2, '200', 4, 2.5, 10,"
           " 'S'), (1, 456, 1, '200', 6, 2.5, 15, 'N'), (1, 789, 1, '100', 1, 5, 5, 'N')");
    FiltroDevolucao f{1, 1, 20, u"123,456"_s, 0, QDate(2026, 12, 1), QDate(2026, 12, 2)};
    const QList<DocumentoDevolucao> linhas = PesquisaDocumentosDevolucao(m.db(), f);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].CodPed, 123);
    EXPECT_EQ(linhas[0].Cod_Prod, 100);
    EXPECT_DOUBLE_EQ(linhas[0].Qtd, 10);
    EXPECT_DOUBLE_EQ(linhas[0].VlrTotal, 50);
    EXPECT_EQ(linhas[0].CodVend, 3);
    EXPECT_FALSE(linhas[0].Selecionar);
    EXPECT_EQ(linhas[1].CodPed, 456);
    EXPECT_EQ(linhas[1].Item, 1);

    f.tipo = 1;
    f.numeros = u"9789"_s;
    f.final = QDate(2026, 12, 31);
    const QList<DocumentoDevolucao> porNota = PesquisaDocumentosDevolucao(m.db(), f);
    ASSERT_EQ(porNota.size(), 1);
    EXPECT_EQ(porNota[0].CodPed, 789);

    f.numeros = u"1) OR (1=1"_s;
    EXPECT_THROW(PesquisaDocumentosDevolucao(m.db(), f), Error);
}
