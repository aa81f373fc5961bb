#include "framework/report/page_dump.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/form_registry.h"
#include "purchasing/tests/purchasing_fixture.h"
#include "purchasing/ui/frm_processa_rel_prodx_forn.h"
#include "purchasing/ui/frm_rel_prodx_forn.h"
#include "purchasing/ui/purchasing_windows.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Branches 1 and 2 of company 1; December orders of branch 1: 20 (supplier 10: products 5
// and 7) and 21 (supplier 11: product 5); supplier 12 bought nothing.
struct Relations : tarvo::purchasing::testing::PurchasingFixture {
    tarvo::testing::ScriptedMessages boxes;

    Relations()
    {
        for (int filial : {1, 2})
            db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, ?, ?)"_s,
                    {filial, u"FILIAL %1"_s.arg(filial)});
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL) VALUES "
                "(1, 11, 'OUTRO LTDA'), (1, 12, 'PARADO LTDA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, COD_PROD_STRING) "
                "VALUES (1, 5, 'ARROZ', 'ARZ-5'), (1, 7, 'FEIJAO', NULL)"_s);
        const QList<std::tuple<int, int, QList<int>>> pedidos{{20, 10, {5, 7}}, {21, 11, {5}}};
        for (const auto &[numero, fornecedor, produtos] : pedidos) {
            db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, COD_FORN, COD_DIV, "
                    "SITUACAO) VALUES (1, ?, ?, 100, ?, 1, 'A')"_s,
                    {numero, QDateTime(QDate(2026, 12, 10), QTime(9, 0)), fornecedor});
            for (int i = 0; i < produtos.size(); ++i)
                db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) "
                        "VALUES (1, ?, ?, ?, 1)"_s,
                        {numero, i + 1, QString::number(produtos.at(i))});
        }
        db::TRyApplicationContext::SetConnections(&db);
    }
    ~Relations() { db::TRyApplicationContext::SetConnections(nullptr); }

    int relacoes() { return count(u"SELECT COUNT(*) FROM CC_REL_PROD_FORN"_s); }
};

TEST(ProductSupplierProcessing, ModesPeriodAndASecondRunInsertingNothing)
{
    Relations f;
    TfrmProcessaRelProdxForn w(f.db);
    w.resize(1280, 720);
    w.show();
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmProcessaRelProdxForn"_s);
    EXPECT_EQ(w.windowTitle(), u":: Processa Relacionamento Produto x Fornecedor ::"_s);
    ASSERT_GE(w.cbbFilial->count(), 1);
    EXPECT_EQ(w.cbbFilial->currentIndex(), 0);
    EXPECT_TRUE(w.rdbProduto->isChecked());

    // Blank product, then a missing final date: stopped before the question.
    EXPECT_EQ(w.actGridExecute(), -1);
    EXPECT_EQ(f.boxes.texts().last(), u"Informe o produto!"_s);
    w.edtCodProd->setText(u"ARZ-5"_s);
    EXPECT_TRUE(w.CarregaProduto());
    EXPECT_EQ(w.edtDescProd->text(), u"ARROZ"_s);
    w.mskDtIni->setText(u"01/12/26"_s);
    EXPECT_EQ(w.actGridExecute(), -1);
    EXPECT_EQ(f.boxes.texts().last(), u"Informe a data Final"_s);
    w.mskDtFim->setText(u"31/12/26"_s);
    f.boxes.answerNo();
    EXPECT_EQ(w.actGridExecute(), -1);
    EXPECT_EQ(f.relacoes(), 0);

    f.boxes.answerYes();
    EXPECT_EQ(w.actGridExecute(), 2); // ARZ-5 from suppliers 10 and 11
    EXPECT_EQ(w.stbPainel0->text(), u"Processamento concluído..."_s);

    // Switching to the supplier clears the product; supplier 12 bought nothing.
    w.rdbFornecedor->click();
    EXPECT_TRUE(w.edtCodProd->text().isEmpty());
    EXPECT_TRUE(w.edtDescProd->text().isEmpty());
    EXPECT_FALSE(w.grbProduto->isEnabled());
    w.edtCodForn->setText(u"12"_s);
    EXPECT_TRUE(w.CarregaFornecedor());
    EXPECT_EQ(w.edtRazaoForn->text(), u"PARADO LTDA"_s);
    f.boxes.answerYes();
    EXPECT_EQ(w.actGridExecute(), 0);
    EXPECT_EQ(f.boxes.texts().last(), u"Pesquisa não retornou valores para processamento!\n"
                                      "Verifique os parâmetros de pesquisa se necessário."_s);

    // Every supplier: only 10 x 7 is new; a second run inserts nothing and shows no message.
    w.rdbAmbos->click();
    f.boxes.answerYes();
    EXPECT_EQ(w.actGridExecute(), 1);
    const qsizetype mensagens = f.boxes.count();
    f.boxes.answerYes();
    EXPECT_EQ(w.actGridExecute(), 0);
    EXPECT_EQ(f.boxes.count(), mensagens + 1); // the question only
    EXPECT_EQ(w.stbPainel0->text(), u"Processamento concluído..."_s);
    EXPECT_EQ(f.relacoes(), 3);
}

TEST(ProductSupplierProcessing, CodesThatMatchNothing)
{
    Relations f;
    TfrmProcessaRelProdxForn w(f.db);
    struct Caso {
        QString codigo;
        bool achou;
    };
    for (const Caso &c :
         {Caso{u"ARZ-5"_s, true}, Caso{u"7"_s, true}, Caso{u"5"_s, false}, Caso{u"XYZ"_s, false}}) {
        w.edtCodProd->setText(c.codigo);
        EXPECT_EQ(w.CarregaProduto(), c.achou) << c.codigo.toStdString();
    }
    EXPECT_EQ(f.boxes.texts().last(), u"Produto não cadastrado!"_s);
    w.rdbFornecedor->click();
    w.edtCodForn->setText(u"99"_s);
    EXPECT_FALSE(w.CarregaFornecedor());
    EXPECT_EQ(f.boxes.texts().last(), u"Fornecedor não cadastrado !"_s);
    const qsizetype mensagens = f.boxes.count();
    w.edtRazaoForn->setText(u"X"_s);
    w.edtCodForn->setText(u"0"_s);
    EXPECT_TRUE(w.CarregaFornecedor());
    EXPECT_TRUE(w.edtRazaoForn->text().isEmpty());
    EXPECT_EQ(f.boxes.count(), mensagens);
}

TEST(ProductSupplierProcessing, OpensFromItsMenuRow)
{
    Relations f;
    registerPurchasingWindows();
    std::unique_ptr<QWidget> form(CriaFormPorNome(u"TfrmProcessaRelProdxForn"_s));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u":: Processa Relacionamento Produto x Fornecedor ::"_s);
}

} // namespace

namespace {

// Relations of branch 1: ARZ-5 from suppliers 10 (code "F-55") and 11; 7 from 10. Branch 2:
// ARZ-5 from 11.
struct Query : Relations {
    Query()
    {
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES "
                "(1, 3, 'CAMPINAS', 'SP')"_s);
        db.exec(u"UPDATE TFORNECEDOR SET CIDADE = 3, CNPJ = '12345678000190' WHERE COD_EMP = 1"_s);
        db.exec(u"INSERT INTO CC_REL_PROD_FORN (COD_EMP, COD_DIV, COD_PROD, COD_FORN, "
                "COD_PROD_FORN) VALUES (1, 1, 5, 10, 'F-55'), (1, 1, 5, 11, NULL), "
                "(1, 1, 7, 10, NULL), (1, 2, 5, 11, NULL)"_s);
    }

    static QList<int> codigos(db::Dataset &d, const QString &campo)
    {
        QList<int> n;
        for (d.First(); !d.Eof(); d.Next())
            n << d.FieldByName(campo).AsInteger();
        return n;
    }
};

TEST(ProductSupplierQuery, BothSidesWithinTheBranchAndTheirPrints)
{
    Query f;
    TfrmRelProdxForn w(f.db);
    w.resize(1280, 720);
    w.show();
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmRelProdxForn"_s);
    EXPECT_EQ(w.windowTitle(), u":: Relação Produto x Fornecedor - Consulta ::"_s);
    EXPECT_EQ(w.pgcConsulta->tabText(0), u"..Produto.."_s);
    EXPECT_EQ(w.pgcConsulta->tabText(1), u"..Fornecedor.."_s);

    w.edtCodProd->setText(u"ARZ-5"_s);
    ASSERT_TRUE(w.CarregaProduto());
    EXPECT_EQ(w.prod[u"Descrição"_s]->text(), u"ARROZ"_s);
    EXPECT_EQ(Query::codigos(w.fornecedores(), u"COD_FORN"_s), (QList<int>{10, 11}));
    w.fornecedores().First();
    EXPECT_EQ(w.fornecedores().FieldByName(u"DESC_CID"_s).AsString(), u"CAMPINAS"_s);
    EXPECT_EQ(w.fornecedores().FieldByName(u"COD_PROD_FORN"_s).AsString(), u"F-55"_s);
    const QString dump = report::dumpPages(w.actImprimirExecute(false));
    for (const QString &texto :
         {u":: Relação Produto x Fornecedores ::"_s, u"Filial: "_s, u"Produto: ARZ-5 - ARROZ"_s,
          u"Cód. Prod. Fornecedor"_s, u"OUTRO LTDA"_s, u"F-55"_s, u"Total: 2"_s})
        EXPECT_TRUE(dump.contains(texto)) << texto.toStdString();

    // Another branch, the description entered again: its list.
    w.cbbFilial->setCurrentIndex(1);
    w.dbeProdDescEnter();
    EXPECT_EQ(Query::codigos(w.fornecedores(), u"COD_FORN"_s), (QList<int>{11}));

    // Product 7 in branch 2 has none: nothing to print.
    w.edtCodProd->setText(u"7"_s);
    ASSERT_TRUE(w.CarregaProduto());
    EXPECT_TRUE(w.fornecedores().IsEmpty());
    EXPECT_TRUE(w.actImprimirExecute(false).pages.empty());
    EXPECT_EQ(f.boxes.texts().last(), u"Pesquise o relacionamento para impressão!"_s);

    w.cbbFilial->setCurrentIndex(0);
    w.pgcConsulta->setCurrentIndex(1);
    EXPECT_TRUE(w.produtos().IsEmpty());
    w.edtCodForn->setText(u"10"_s);
    ASSERT_TRUE(w.CarregaFornecedor());
    EXPECT_EQ(w.forn[u"Cidade"_s]->text(), u"CAMPINAS"_s);
    QStringList exibidos;
    for (w.produtos().First(); !w.produtos().Eof(); w.produtos().Next())
        exibidos << w.produtos().FieldByName(u"COD_PROD_EXIB"_s).AsString();
    EXPECT_EQ(exibidos, (QStringList{u"ARZ-5"_s, u"7"_s}));
    const QString porFornecedor = report::dumpPages(w.actImprimirExecute(false));
    for (const QString &texto :
         {u":: Relação Fornecedor x Produtos ::"_s, u"Fornecedor: 10 - FORNECEDOR LTDA"_s,
          u"FEIJAO"_s, u"Padrão de Encaixotamento"_s, u"Total: 2"_s})
        EXPECT_TRUE(porFornecedor.contains(texto)) << texto.toStdString();

    // Supplier "0" loads nothing and says nothing.
    const qsizetype mensagens = f.boxes.count();
    w.LimpaFornecedor();
    w.edtCodForn->setText(u"0"_s);
    EXPECT_TRUE(w.CarregaFornecedor());
    EXPECT_TRUE(w.forn[u"Razão Social"_s]->text().isEmpty());
    EXPECT_TRUE(w.produtos().IsEmpty());
    EXPECT_EQ(f.boxes.count(), mensagens);
}

TEST(ProductSupplierQuery, OpensFromItsMenuRow)
{
    Query f;
    registerPurchasingWindows();
    std::unique_ptr<QWidget> form(CriaFormPorNome(u"TfrmRelProdxForn"_s));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u":: Relação Produto x Fornecedor - Consulta ::"_s);
}

} // namespace
