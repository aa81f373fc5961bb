#include "invoicing/ui/frm_operacao_broker.h"

#include "framework/testing/layout_check.h"
#include "framework/ui/expandable_rows.h"
#include "framework/ui/file_picker.h"
#include "sales/ui/tests/pedido_janela_fixture.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;

namespace {

// The order entry's company, plus what the broker desk reads: customer 7 by its CNPJ, products
// 100 to 102 by their bar codes, the routine's right for user 1, who sees every branch.
class OperacaoBroker : public sales::testing::PedidoJanelaTest {
protected:
    QTemporaryDir dir;
    ui::ScriptedFilePicker picker;
    std::unique_ptr<TfrmOperacaoBroker> w;

    OperacaoBroker()
    {
        cadastrosPedido();
        db.exec(u"UPDATE TCLIENTES SET CNPJ = '01765432000110' WHERE COD_CLI = 7"_s);
        db.exec(u"UPDATE TUSUARIOS SET HABVISFIL = 'N'"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID,"
                " PROCODBAR, FATOR, FATORUN, VR_VENDA, INC_ICM) VALUES"
                " (1, 100, '100', 'ARROZ', 'UN', '7891000100101', 1, 'UN', 9, 'S'),"
                " (1, 101, '101', 'FEIJAO', 'UN', '7891000100102', 1, 'UN', 9, 'S'),"
                " (1, 102, '102', 'SAL', 'UN', '7891000100103', 1, 'UN', 9, 'S')"_s);
        // The web-shop area's table the entry's product step reads.
        db.exec(u"CREATE TABLE INFRACOMMERCE_PEDIDO (COD_EMP INTEGER NOT NULL, COD_PED INTEGER"
                " NOT NULL, TIPO_PGTO VARCHAR(50), STATUSPGTO VARCHAR(10),"
                " PRIMARY KEY (COD_EMP, COD_PED))"_s);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Vendas', 13, 1, 'Consultoria Broker', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR)"
                " VALUES (1, 1, 'Vendas', 13, 1, 'S')"_s);
    }
    ~OperacaoBroker() override { w.reset(); }

    void abre()
    {
        w.reset(TfrmOperacaoBroker::Cria(db, 1, 1));
        ASSERT_NE(w, nullptr) << boxes.texts().join(u" | "_s).toStdString();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
    }

    QString nota(const QString &nome, const QString &cnpj, const QStringList &eans,
                 const QString &chave = u"35260100012345000195550010000009871000098700"_s)
    {
        QString itens;
        const char *const unitarios[] = {"2.00", "3.00", "5.00"};
        int n = 0;
        for (const QString &ean : eans) {
            const QString unit = QString::fromLatin1(unitarios[n++ % 3]);
            itens += u"<det nItem=\"%1\"><prod><cEAN>%2</cEAN><xProd>Item %1</xProd>"
                     "<uCom>UN</uCom><qCom>10.0000</qCom><vUnCom>%3</vUnCom>"
                     "<vProd>%4</vProd></prod></det>"_s.arg(n)
                         .arg(ean, unit, QString::number(unit.toDouble() * 10, 'f', 2));
        }
        const QString xml =
            u"<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe>"
            "<infNFe Id=\"NFe%1\"><ide><nNF>987</nNF></ide><dest><CNPJ>%2</CNPJ>"
            "<xNome>Mercado</xNome></dest>%3<total><ICMSTot><vNF>100.00</vNF></ICMSTot></total>"
            "</infNFe></NFe><protNFe><infProt><chNFe>%1</chNFe></infProt></protNFe></nfeProc>"_s
                .arg(chave, cnpj, itens);
        const QString path = dir.filePath(nome);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(xml.toUtf8());
        return path;
    }

    QStringList produtos() const
    {
        return {u"7891000100101"_s, u"7891000100102"_s, u"7891000100103"_s};
    }

    // Configuration page with one file chosen and checked.
    void configuraUnico(const QString &arquivo)
    {
        ASSERT_TRUE(w->goNext());
        ASSERT_EQ(w->currentId(), w->jvwConfiguracao);
        picker.choose(arquivo);
        w->sbtAbrirDialogoClick();
        w->cxbtnValidarConfigClick();
        ASSERT_TRUE(w->nextButton()->isEnabled()) << boxes.texts().join(u" | "_s).toStdString();
        boxes.clear();
    }

    void configuraLote(const QStringList &arquivos)
    {
        ASSERT_TRUE(w->goNext());
        w->rbLote->setChecked(true);
        picker.chooseMany(arquivos);
        w->sbtAbrirMultClick();
        w->cxbtnValidarConfigClick();
        ASSERT_TRUE(w->nextButton()->isEnabled()) << boxes.texts().join(u" | "_s).toStdString();
        boxes.clear();
    }

    int count(const QString &table)
    {
        return db.scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
    }
};

} // namespace

TEST_F(OperacaoBroker, GreetsAndOffersBothModes)
{
    abre();
    EXPECT_EQ(w->windowTitle(), u":: Operação Broker ::"_s);
    EXPECT_EQ(w->stepSubtitle(w->jvwInicio),
              u"Bom dia ANA SOUZA, seja bem vindo à Operação de Broker da Tarvo!"_s);
    EXPECT_EQ(w->cbbFilial->itemText(0), u"000-TODAS"_s);
    EXPECT_EQ(w->cbbFilial->currentText(), u"001-MATRIZ"_s);
    EXPECT_EQ(w->cbbTipo->itemText(0), u"000-TODOS"_s);
    EXPECT_EQ(w->cbbTipo->currentText(), u"001-VENDA"_s);
    ASSERT_TRUE(w->goNext());
    EXPECT_FALSE(w->nextButton()->isEnabled());
    EXPECT_TRUE(w->edtArquivo->isEnabled());
    EXPECT_FALSE(w->mmArq->isEnabled());
    w->rbLote->setChecked(true);
    EXPECT_FALSE(w->edtArquivo->isEnabled());
    EXPECT_TRUE(w->mmArq->isEnabled());
    EXPECT_TRUE(w->sbtAbrirMult->isEnabled());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmOperacaoBroker"_s);
}

TEST_F(OperacaoBroker, TheRightIsCheckedAgainWhenTheWindowOpens)
{
    db.exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    EXPECT_EQ(TfrmOperacaoBroker::Cria(db, 1, 1), nullptr);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
}

// "000-TODAS" is no branch an order can belong to.
TEST_F(OperacaoBroker, TheConfigurationCheck)
{
    const QString arquivo = nota(u"a.xml"_s, u"01765432000110"_s, produtos());
    const struct {
        const char *nome;
        int filial, tipo;
        bool lote;
        QString arquivos;
        QString mensagem;
    } casos[] = {
        {"all branches", 0, 1, false, arquivo, u"Necessário selecionar uma filial!"_s},
        {"all movement types", 1, 0, false, arquivo,
         u"Necessário selecionar um Tipo de Movimento!"_s},
        {"no file", 1, 1, false, {}, u"Necessário selecionar um arquivo XML!"_s},
        {"blank list", 1, 1, true, u"  \n \n"_s,
         u"Necessário selecionar um ou mais arquivo(s) XML!"_s},
        {"single", 1, 1, false, arquivo, u"Validações efetuadas com sucesso!"_s},
        {"batch", 1, 1, true, arquivo, u"Validações efetuadas com sucesso!"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        abre();
        ASSERT_TRUE(w->goNext());
        w->cbbFilial->setCurrentIndex(c.filial);
        w->cbbTipo->setCurrentIndex(c.tipo);
        (c.lote ? w->rbLote : w->rbUnico)->setChecked(true);
        if (c.lote) {
            w->mmArq->setPlainText(c.arquivos);
        } else {
            picker.choose(c.arquivos);
            w->sbtAbrirDialogoClick();
        }
        boxes.clear();
        w->cxbtnValidarConfigClick();
        EXPECT_EQ(boxes.texts(), QStringList{c.mensagem});
        const bool ok = c.mensagem.startsWith(u"Validações"_s);
        EXPECT_EQ(w->nextButton()->isEnabled(), ok);
        EXPECT_EQ(w->cxpgbConfiguracao->value(), ok ? 3 : 0);
        if (ok) {
            EXPECT_EQ(w->isSkipped(w->jvwValidacao), c.lote);
            EXPECT_EQ(w->isSkipped(w->jvwValidacaoLote), !c.lote);
        }
    }
}

TEST_F(OperacaoBroker, ASingleDocumentIsValidatedItemByItem)
{
    abre();
    configuraUnico(nota(u"a.xml"_s, u"01765432000110"_s, {u"7891000100101"_s, u"SEM GTIN"_s}));
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->currentId(), w->jvwValidacao);
    EXPECT_EQ(w->lblNotaOriginal->text(), u"Nota Fiscal original: 987"_s);
    EXPECT_EQ(w->edtCodCli->text(), u"7"_s);
    EXPECT_EQ(w->modeloItens()->rowCount(), 2);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmOperacaoBroker-validacao"_s);

    w->cxbtnValidarClick();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Existem Produto(s) não cadastrado(s) no sistema.\nCadastre o(s) "
                          "produto(s) e valide novamente o arquivo XML!"_s});
    EXPECT_EQ(w->Itens()[0].VALIDACAO, u"OK"_s);
    EXPECT_TRUE(w->Itens()[1].VALIDACAO.startsWith(u"PRODUTO NÃO CADASTRADO"_s));
    EXPECT_EQ(w->modeloItens()->item(0, 0)->foreground().color(), QColor(Qt::darkGreen));
    EXPECT_EQ(w->modeloItens()->item(1, 0)->foreground().color(), QColor(Qt::red));
    EXPECT_FALSE(w->nextButton()->isEnabled());
    EXPECT_TRUE(w->backButton()->isEnabled());
}

TEST_F(OperacaoBroker, ARecipientWhoIsNoCustomerStopsTheValidation)
{
    abre();
    configuraUnico(nota(u"a.xml"_s, u"99999999000199"_s, produtos()));
    ASSERT_TRUE(w->goNext());
    w->cxbtnValidarClick();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Cliente não cadastrado no sistema.\nCadastre o cliente e valide "
                          "novamente o arquivo XML!"_s});
    EXPECT_TRUE(w->edtCodCli->styleSheet().contains(u"red"_s));
    EXPECT_TRUE(w->edtCNPJ->styleSheet().contains(u"red"_s));
    EXPECT_TRUE(w->Itens()[0].VALIDACAO.isEmpty());
    EXPECT_EQ(w->modeloItens()->item(0, 0)->foreground().color(), QColor(Qt::black));
    EXPECT_FALSE(w->nextButton()->isEnabled());
}

// A file that cannot be read leaves nothing of the one read before, and no Next.
TEST_F(OperacaoBroker, AFailedReadClearsTheEarlierDocument)
{
    abre();
    configuraUnico(nota(u"a.xml"_s, u"01765432000110"_s, produtos()));
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->modeloItens()->rowCount(), 3);
    ASSERT_TRUE(w->goBack());

    const QString ruim = dir.filePath(u"ruim.xml"_s);
    {
        QFile f(ruim);
        f.open(QIODevice::WriteOnly);
        f.write("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"/>");
    }
    picker.choose(ruim);
    w->sbtAbrirDialogoClick();
    w->cxbtnValidarConfigClick();
    boxes.clear();
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.texts().first().startsWith(u"Arquivo fora do padrão especificado"_s));
    EXPECT_EQ(w->modeloItens()->rowCount(), 0);
    EXPECT_TRUE(w->edtCodCli->text().isEmpty());
    EXPECT_TRUE(w->lblNotaOriginal->text().isEmpty());
    EXPECT_FALSE(w->nextButton()->isEnabled());
}

TEST_F(OperacaoBroker, ABatchMarksItsRowsAndNamesTheFilesLeftOut)
{
    abre();
    const QString a = nota(u"a.xml"_s, u"01765432000110"_s, produtos());
    const QString b = nota(u"b.xml"_s, u"99999999000199"_s, {u"7891000100101"_s},
                           u"35260100012345000195550010000009881000098800"_s);
    configuraLote({a, b, a});
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->currentId(), w->jvwValidacaoLote);
    EXPECT_EQ(boxes.texts(), QStringList{u"Arquivo(s) não incluído(s) no lote:\nLinha 3: a.xml - "
                                         "mesma chave de acesso da linha 1"_s});
    boxes.clear();
    ASSERT_EQ(w->PedidosLote().size(), 2);
    w->cxbtnValidarLoteClick();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Existem Cliente(s) e/ou Produto(s) não cadastrado(s) no sistema.\n"
                          "Realize o(s) cadastro(s) e valide novamente o arquivo XML!"_s});
    EXPECT_EQ(w->PedidosLote()[0].VALIDACAO, u"OK"_s);
    EXPECT_TRUE(w->PedidosLote()[1].VALIDACAO.startsWith(u"CLIENTE NÃO CADASTRADO"_s));
    for (const nfe::ItemPedidoBroker &i : w->ItensLote())
        EXPECT_EQ(i.VALIDACAO, u"OK"_s);
    EXPECT_FALSE(w->nextButton()->isEnabled());
    w->itensDoLote()->expand(1);
    auto *itens = qobject_cast<QTableView *>(w->itensDoLote()->detail(1));
    ASSERT_NE(itens, nullptr);
    EXPECT_EQ(itens->model()->rowCount(), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmOperacaoBroker-lote"_s);
}

TEST_F(OperacaoBroker, AValidatedBatchBecomesOrdersWithoutAMessageBox)
{
    abre();
    configuraLote({nota(u"a.xml"_s, u"01765432000110"_s, produtos()),
                   nota(u"b.xml"_s, u"01765432000110"_s, {u"7891000100101"_s},
                        u"35260100012345000195550010000009881000098800"_s)});
    ASSERT_TRUE(w->goNext());
    w->cxbtnValidarLoteClick();
    ASSERT_TRUE(w->nextButton()->isEnabled()) << boxes.texts().join(u" | "_s).toStdString();
    boxes.clear();
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->currentId(), w->jvwPedidoLote);
    EXPECT_EQ(w->lblIncluindo->text(), u"Pedidos incluídos com sucesso!"_s);
    EXPECT_FALSE(w->mmIncluindoErro->isVisible());
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 2);
    EXPECT_DOUBLE_EQ(db.scalar(u"SELECT VR_CUSTO FROM PV_PEDIDO WHERE COD_CLI = 7 ORDER BY "
                               "COD_PED LIMIT 1"_s)
                         .toDouble(),
                     100.00);

    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->currentId(), w->jvwFim);
    EXPECT_EQ(w->lblFim->text(),
              u"ANA SOUZA, obrigado por utilizar a Consultoria Broker - Tarvo!"_s);
    EXPECT_TRUE(w->PedidosLote().isEmpty());
    // On the last page "Encerrar" closes without asking.
    w->cxbtnEncerrar->click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(OperacaoBroker, FechaAsksFirstAnywhereElse)
{
    abre();
    boxes.answerNo();
    w->cancelButton()->click();
    EXPECT_EQ(boxes.texts(), QStringList{u"ANA SOUZA, deseja encerrar a Operação Broker?"_s});
    EXPECT_TRUE(w->isVisible());
    boxes.answerYes();
    w->cancelButton()->click();
    EXPECT_FALSE(w->isVisible());
}

// The single order goes through the order list and entry window of the installation's variant:
// the wizard keys the customer and the items as a clerk would, and the order's cost is the sum
// of quantity times unit cost.
TEST_F(OperacaoBroker, ASingleOrderIsKeyedInTheEntryWindowOfEveryVariant)
{
    const struct {
        const char *tipo;
        const char *classe;
    } casos[] = {{"1", "TF_pedido"}, {"3", "Tfrm_pedido3"}, {"7", "Tfrm_Pedido7"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        db.exec(u"UPDATE VD_PARAMETRO SET TIPOFORMPED = ?"_s, {QString::fromLatin1(c.tipo)});
        abre();
        configuraUnico(nota(u"a.xml"_s, u"01765432000110"_s, produtos()));
        ASSERT_TRUE(w->goNext());
        w->cxbtnValidarClick();
        ASSERT_TRUE(w->nextButton()->isEnabled()) << boxes.texts().join(u" | "_s).toStdString();
        boxes.clear();
        // An order list the clerk opened from the menu gives way to the wizard's own.
        QPointer<QWidget> aberta = new sales::TF_orcamentos;
        aberta->show();
        ASSERT_TRUE(w->goNext());
        ASSERT_EQ(w->currentId(), w->jvwPedido);
        EXPECT_TRUE(aberta.isNull());
        EXPECT_FALSE(w->backButton()->isEnabled());
        sales::TF_orcamentos *lista = w->ListaPedidos();
        ASSERT_NE(lista, nullptr);
        sales::TF_pedido *form = lista->Pedido();
        ASSERT_NE(form, nullptr) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(form->objectName(), QString::fromLatin1(c.classe));
        EXPECT_TRUE(form->Estado().OperacaoBrokerAtiva);
        EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
        db::Dataset &pedido = lista->Venda().tbPedido;
        EXPECT_EQ(pedido.FieldByName(u"COD_CLI"_s).AsInteger(), 7);
        EXPECT_DOUBLE_EQ(pedido.FieldByName(u"VR_PEDIDO"_s).AsFloat(), 100.00);
        EXPECT_DOUBLE_EQ(pedido.FieldByName(u"VR_CUSTO"_s).AsFloat(), 100.00);
        EXPECT_EQ(pedido.FieldByName(u"COD_DIV"_s).AsInteger(), 1);
        EXPECT_EQ(pedido.FieldByName(u"TIPO_MOVTO"_s).AsInteger(), 1);
        EXPECT_EQ(lista->Venda().tbPed_item.RecordCount(), 3);
        EXPECT_EQ(form->lbltotal->text(), u"100,00"_s);
        form->close();
        w->close();
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
