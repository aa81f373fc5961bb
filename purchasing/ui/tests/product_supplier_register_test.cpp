#include "framework/db/dataset_model.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "purchasing/tests/purchasing_fixture.h"
#include "purchasing/ui/frm_cad_rel_prodx_forn.h"
#include "purchasing/ui/purchasing_windows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Company 1: branches 1 and 2, suppliers 10 (FORNECEDOR LTDA) and 11 (OUTRO LTDA) of Campinas,
// products 5 (shown "ARZ-5") and 7, units UN and CX; the register's rights granted.
struct Register : tarvo::purchasing::testing::PurchasingFixture {
    tarvo::testing::ScriptedMessages boxes;

    Register()
    {
        for (int filial : {1, 2})
            db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, ?, ?)"_s,
                    {filial, u"FILIAL %1"_s.arg(filial)});
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES "
                "(1, 3, 'CAMPINAS', 'SP')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES "
                "(1, 11, 'OUTRO LTDA', 'OUTRO')"_s);
        db.exec(u"UPDATE TFORNECEDOR SET CIDADE = 3, CNPJ = '12345678000190' WHERE COD_EMP = 1"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, COD_PROD_STRING, UNID, "
                "PROCODBAR, FATOR, FATORUN, PE_QTD, PE_UNID) VALUES "
                "(1, 5, 'ARROZ', 'ARZ-5', 'UN', '7890000000017', 1, 'UN', 10, 'CX'), "
                "(1, 7, 'FEIJAO', NULL, 'UN', NULL, 1, 'UN', 12, 'CX')"_s);
        db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO) VALUES "
                "(1, 'CX', 'CAIXA'), (1, 'UN', 'UNIDADE')"_s);
        db.exec(
            u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP, "
            "PRODUTO) VALUES ('Compras', 1, 9, 'Cadastro Relação Prod. x Forn.', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, "
                "INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Compras', 1, 9, 'S', 'S', 'S')"_s);
        db::TRyApplicationContext::SetConnections(&db);
    }
    ~Register() { db::TRyApplicationContext::SetConnections(nullptr); }

    int relacoes() { return count(u"SELECT COUNT(*) FROM CC_REL_PROD_FORN"_s); }

    static void escolhe(QComboBox *combo, const QVariant &valor)
    {
        const int i = combo->findData(valor);
        ASSERT_GE(i, 0) << valor.toString().toStdString();
        combo->setCurrentIndex(i);
        Q_EMIT combo->activated(i);
    }

    // A new relation typed as the user would; not saved.
    static void digita(TfrmCadRelProdxForn &w, int filial, const QString &fornecedor,
                       const QString &produto)
    {
        w.actNovo->trigger();
        escolhe(w.dblckFilial, filial);
        QTest::keyClicks(w.dbeCodForn, fornecedor);
        w.dbeCodFornExit();
        QTest::keyClicks(w.dbeCodProd, produto);
        w.dbeCodProdExit();
    }

    // The list's keys in its order: "branch/product/supplier".
    static QStringList chaves(db::Dataset &d)
    {
        QStringList k;
        for (d.First(); !d.Eof(); d.Next())
            k << u"%1/%2/%3"_s.arg(d.FieldByName(u"COD_DIV"_s).AsInteger())
                     .arg(d.FieldByName(u"COD_PROD"_s).AsInteger())
                     .arg(d.FieldByName(u"COD_FORN"_s).AsInteger());
        return k;
    }
};

TEST(ProductSupplierRegister, SavesANewRelationRefusesASecondOfTheBranchAndAltersOnlyTheCodes)
{
    Register f;
    TfrmCadRelProdxForn w(f.db);
    w.resize(1280, 720);
    w.show();
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmCadRelProdxForn"_s);
    EXPECT_EQ(w.windowTitle(), u":: Relação Produto x Fornecedor - Cadastro ::"_s);
    QStringList titulos;
    for (int c = 0; c < w.model()->columnCount(); ++c)
        titulos << w.model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{u"Filial"_s, u"Cód. Prod."_s, u"Descrição"_s, u"Cód. Forn."_s,
                                    u"Razão Social"_s, u"Nome Fantasia"_s, u"CNPJ"_s, u"Cidade"_s,
                                    u"UF"_s, u"Cód. Barra"_s, u"Unid."_s, u"Fator"_s,
                                    u"Fator Unid."_s, u"PE"_s, u"PE Unid."_s, u"PE Cód. Barra"_s}));

    // Blank supplier, then blank product: refused in that order, nothing written.
    w.actNovo->trigger();
    EXPECT_FALSE(w.actImprimir->isEnabled());
    w.actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts().last(), u"Informe o fornecedor para o relacionamento!"_s);
    QTest::keyClicks(w.dbeCodForn, u"10"_s);
    w.dbeCodFornExit();
    EXPECT_EQ(w.forn[u"Razão Social"_s]->text(), u"FORNECEDOR LTDA"_s);
    EXPECT_EQ(w.forn[u"Cidade"_s]->text(), u"CAMPINAS"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts().last(), u"Informe o produto para o relacionamento!"_s);
    EXPECT_EQ(f.relacoes(), 0);
    w.actCancelar->trigger();

    // Supplier and product without a branch: asked for before anything is written.
    w.actNovo->trigger();
    QTest::keyClicks(w.dbeCodForn, u"10"_s);
    w.dbeCodFornExit();
    QTest::keyClicks(w.dbeCodProd, u"ARZ-5"_s);
    w.dbeCodProdExit();
    w.actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts().last(), u"Informe a filial para o relacionamento!"_s);
    EXPECT_EQ(f.relacoes(), 0);
    w.actCancelar->trigger();

    Register::digita(w, 1, u"10"_s, u"arz-5"_s);
    EXPECT_EQ(w.prod[u"Descrição"_s]->text(), u"ARROZ"_s);
    EXPECT_EQ(w.prod[u"PE Unid."_s]->text(), u"CX"_s);
    QTest::keyClicks(w.dbeCodProdForn, u"f-55"_s);
    QTest::keyClicks(w.dbeUnidForn, u"cx"_s);
    Register::escolhe(w.dblckUnidProd, u"UN"_s);
    w.actSalvar->trigger();
    ASSERT_EQ(f.relacoes(), 1);
    EXPECT_EQ(f.db.scalar(u"SELECT COD_EMP || '/' || COD_PROD_FORN || '/' || UNID_FORN || '/' || "
                          "UNID_PROD FROM CC_REL_PROD_FORN WHERE COD_DIV = 1 AND COD_PROD = 5 AND "
                          "COD_FORN = 10"_s)
                  .toString(),
              u"1/F-55/CX/UN"_s);
    EXPECT_TRUE(w.actImprimir->isEnabled());
    EXPECT_EQ(w.adodtsCadRelProdForn().FieldByName(u"COD_PROD_EXIB"_s).AsString(), u"ARZ-5"_s);

    // The same branch, product and supplier again: refused; in branch 2 accepted.
    Register::digita(w, 1, u"10"_s, u"ARZ-5"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts().last(), u"Relacionamento já existe!"_s);
    EXPECT_EQ(f.relacoes(), 1);
    Register::escolhe(w.dblckFilial, 2);
    w.actSalvar->trigger();
    EXPECT_EQ(f.relacoes(), 2);

    // Altering: the keys locked, only the supplier's code and the units change.
    ASSERT_TRUE(
        w.adodtsCadRelProdForn().Locate(u"COD_DIV;COD_PROD;COD_FORN"_s, QVariantList{1, 5, 10}));
    w.actAlterar->trigger();
    EXPECT_FALSE(w.grbFilial->isEnabled());
    EXPECT_FALSE(w.dbeCodForn->isEnabled());
    EXPECT_FALSE(w.dbeCodProd->isEnabled());
    EXPECT_EQ(w.forn[u"Razão Social"_s]->text(), u"FORNECEDOR LTDA"_s);
    w.dbeCodProdForn->selectAll();
    QTest::keyClicks(w.dbeCodProdForn, u"NOVO-1"_s);
    QTest::keyClick(w.dblckUnidProd, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(w.dblckUnidProd->currentIndex(), -1);
    w.actSalvar->trigger();
    EXPECT_EQ(f.relacoes(), 2);
    EXPECT_EQ(f.db.scalar(u"SELECT COD_PROD_FORN || '/' || UNID_FORN || '/' || "
                          "COALESCE(UNID_PROD, '') FROM CC_REL_PROD_FORN WHERE COD_EMP = 1 AND "
                          "COD_DIV = 1 AND COD_PROD = 5 AND COD_FORN = 10"_s)
                  .toString(),
              u"NOVO-1/CX/"_s);
    EXPECT_TRUE(w.grbFilial->isEnabled());
}

TEST(ProductSupplierRegister, CodesThatMatchNothingAndSupplierZero)
{
    Register f;
    TfrmCadRelProdxForn w(f.db);
    w.show();
    w.actNovo->trigger();
    QTest::keyClicks(w.dbeCodForn, u"99"_s);
    w.dbeCodFornExit();
    EXPECT_EQ(f.boxes.texts().last(), u"Fornecedor não cadastrado !"_s);
    QTest::keyClicks(w.dbeCodProd, u"XYZ"_s);
    w.dbeCodProdExit();
    EXPECT_EQ(f.boxes.texts().last(), u"Produto não cadastrado!"_s);
    EXPECT_TRUE(w.adodtsCadRelProdForn().FieldByName(u"COD_PROD"_s).IsNull());

    // Code "0" clears the trade name and says nothing.
    const qsizetype mensagens = f.boxes.count();
    w.forn[u"Nome Fantasia"_s]->setText(u"X"_s);
    w.dbeCodForn->clear();
    QTest::keyClicks(w.dbeCodForn, u"0"_s);
    w.dbeCodFornExit();
    EXPECT_TRUE(w.forn[u"Nome Fantasia"_s]->text().isEmpty());
    EXPECT_EQ(f.boxes.count(), mensagens);
    w.actCancelar->trigger();
    EXPECT_EQ(f.relacoes(), 0);
}

// Relations: branch 1 ARZ-5 from 10 and 11, 7 from 10; branch 2 ARZ-5 from 11.
struct Listed : Register {
    Listed()
    {
        db.exec(u"INSERT INTO CC_REL_PROD_FORN (COD_EMP, COD_DIV, COD_PROD, COD_FORN, "
                "COD_PROD_FORN) VALUES (1, 1, 5, 10, 'F-55'), (1, 1, 5, 11, NULL), "
                "(1, 1, 7, 10, NULL), (1, 2, 5, 11, NULL), (2, 1, 5, 10, NULL)"_s);
    }
};

TEST(ProductSupplierRegister, SearchOptionsOfTheCompanyInTheirOrder)
{
    Listed f;
    TfrmCadRelProdxForn w(f.db);
    w.show();
    // Opens filled with the company's relations, never another company's.
    EXPECT_EQ(w.adodtsCadRelProdForn().RecordCount(), 4);
    struct Caso {
        QRadioButton *opcao;
        QString texto;
        bool semelhanca;
        QStringList esperado;
    };
    const QList<Caso> casos{
        {w.rdbOpc1, u"ARZ-5"_s, false, {u"1/5/10"_s, u"1/5/11"_s, u"2/5/11"_s}},
        {w.rdbOpc1, u"ARZ"_s, false, {}},
        {w.rdbOpc2, u"FEI"_s, true, {u"1/7/10"_s}},
        {w.rdbOpc3, u"11"_s, false, {u"1/5/11"_s, u"2/5/11"_s}},
        {w.rdbOpc4, u"OUTRO"_s, true, {u"1/5/11"_s, u"2/5/11"_s}},
        // By supplier, then display code: "7" sorts before "ARZ-5".
        {w.rdbOpc5, u"FORNECEDOR"_s, false, {u"1/7/10"_s, u"1/5/10"_s}},
    };
    for (const Caso &c : casos) {
        c.opcao->click();
        w.ckbPorSemelhanca->setChecked(c.semelhanca);
        w.edtTxtPesquisa->setText(c.texto);
        QTest::keyRelease(w.edtTxtPesquisa, Qt::Key_A);
        EXPECT_EQ(Register::chaves(w.adodtsCadRelProdForn()), c.esperado)
            << c.opcao->text().toStdString() << " " << c.texto.toStdString();
    }

    // The supplier code takes digits only.
    w.rdbOpc3->click();
    w.edtTxtPesquisa->clear();
    QTest::keyClicks(w.edtTxtPesquisa, u"1a0b"_s);
    EXPECT_EQ(w.edtTxtPesquisa->text(), u"10"_s);

    w.ckbTodosRegistros->click();
    EXPECT_FALSE(w.rdbOpc1->isEnabled());
    EXPECT_FALSE(w.rdbOpc5->isEnabled());
    EXPECT_EQ(w.adodtsCadRelProdForn().RecordCount(), 4);
}

TEST(ProductSupplierRegister, DeletingShowsTheRowAndRemovesThatRelationAlone)
{
    Listed f;
    TfrmCadRelProdxForn w(f.db);
    w.show();
    ASSERT_TRUE(w.adodtsCadRelProdForn().Locate(u"COD_DIV;COD_PROD;COD_FORN"_s,
                                                QVariantList{1, 5, 11}));
    f.boxes.answerNo();
    w.actExcluir->trigger();
    EXPECT_EQ(w.forn[u"Razão Social"_s]->text(), u"OUTRO LTDA"_s);
    EXPECT_EQ(w.prod[u"Descrição"_s]->text(), u"ARROZ"_s);
    EXPECT_EQ(f.relacoes(), 5);
    f.boxes.answerYes();
    w.actExcluir->trigger();
    EXPECT_EQ(f.relacoes(), 4);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REL_PROD_FORN WHERE COD_EMP = 1 AND COD_DIV = 1 "
                      "AND COD_PROD = 5 AND COD_FORN = 11"_s),
              0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REL_PROD_FORN WHERE COD_EMP = 2"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TFORNECEDOR WHERE COD_FORN = 11"_s), 1);
}

TEST(ProductSupplierRegister, PrintsByProductOrBySupplierAsTheOptionSays)
{
    Listed f;
    TfrmCadRelProdxForn w(f.db);
    w.show();
    w.ckbTodosRegistros->click();
    w.rdbOpc2->setChecked(true);
    const QString porProduto = report::dumpPages(w.actImprimirExecute(false));
    tarvo::testing::expectMatchesGolden(porProduto,
                                        TARVO_TEST_DATA "/relacionamento_por_produto.txt"_L1);
    for (const QString &t : {u":: Relacionamento Produto x Fornecedores ::"_s, u"Filial:"_s,
                             u"FILIAL 2"_s, u"Produto:"_s, u"Cód. Barras:"_s, u"PE C.Barras:"_s})
        EXPECT_TRUE(porProduto.contains(t)) << t.toStdString();

    w.rdbOpc4->setChecked(true);
    const QString porFornecedor = report::dumpPages(w.actImprimirExecute(false));
    for (const QString &t : {u":: Relacionamento Fornecedor x Produtos ::"_s, u"Fornecedor:"_s,
                             u"OUTRO LTDA"_s, u"CNPJ:"_s, u"FEIJAO"_s})
        EXPECT_TRUE(porFornecedor.contains(t)) << t.toStdString();
    EXPECT_FALSE(porFornecedor.contains(u"Relacionamento Produto x"_s));

    // A search that finds nothing prints nothing.
    w.ckbTodosRegistros->click();
    w.edtTxtPesquisa->setText(u"NADA"_s);
    EXPECT_TRUE(w.actImprimirExecute(false).pages.empty());
}

TEST(ProductSupplierRegister, OpensFromItsMenuRow)
{
    Register f;
    registerPurchasingWindows();
    std::unique_ptr<QWidget> form(CriaFormPorNome(u"TfrmCadRelProdxForn"_s));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u":: Relação Produto x Fornecedor - Cadastro ::"_s);
}

} // namespace
