#include "framework/ui/window_opener.h"
#include "stock/ui/frm_deptos.h"
#include "stock/ui/frm_local.h"
#include "stock/ui/frm_secao.h"
#include "stock/ui/frm_sub_categoria.h"

#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/app/current_module.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/rights_actions.h"
#include "purchasing/purchasing_schema.h"
#include "stock/merchandise_hierarchy_report.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Company 1, user 5 with every right of the three registers under "Estoques" and "Compras";
// branch 1 "MATRIZ" with department 10 (code 1), section 100 (code 1) and category/location
// 500 (code 1) holding sub-category 900 (code 1); branch 2 with department 20. Company 2 has a
// section of its own.
struct FrmHierarquia : ::testing::Test {
    TestDatabase t{
        {app::registerAppSchema, purchasing::registerPurchasingSchema, registerStockSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    QList<QPointer<QWidget>> windows;
    std::vector<report::Document> previews;

    FrmHierarquia()
    {
        app::registerAuditRoutines();
        for (const char *sistema : {"Estoques", "Compras"})
            for (int item : {4, 5, 6, 7, 19}) {
                db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL,"
                        " USO_ERP, PRODUTO) VALUES (?, 1, ?, 'HIERARQUIA', 'S', 'S', 1)"_s,
                        {QString::fromLatin1(sistema), item});
                db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                        " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, ?, 1, ?, 'S', 'S', 'S')"_s,
                        {QString::fromLatin1(sistema), item});
            }
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL SUL'), (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO CC_DEPTOS (COD_EMP, ID_DEPTO, COD_DIV, COD_DEPTO, DESCRICAO, ABREV)"
                " VALUES (1, 10, 1, 1, 'MERCEARIA', 'MERC'), (1, 20, 2, 1, 'SUL', 'SUL')"_s);
        db.exec(u"INSERT INTO CC_SECAO (COD_EMP, ID_SECAO, COD_DIV, ID_DEPTO, COD_SECAO,"
                " DESCRICAO, ABREV) VALUES (1, 100, 1, 10, 1, 'GRAOS', 'GRA'),"
                " (2, 100, 1, 10, 1, 'OUTRA EMPRESA', 'OUT')"_s);
        db.exec(u"INSERT INTO CC_LOCAL (COD_EMP, ID_LOCAL, COD_DIV, ID_DEPTO, ID_SECAO,"
                " COD_LOCAL, DESCRICAO, ABREV) VALUES (1, 500, 1, 10, 100, 1, 'ARROZ', 'ARZ'),"
                " (1, 501, 1, 10, 100, 2, 'FEIJAO', 'FEI')"_s);
        db.exec(u"INSERT INTO CC_SUBCATEGORIA (COD_EMP, ID_SUBCATEGORIA, COD_DIV, ID_DEPTO,"
                " ID_SECAO, ID_LOCAL, COD_SUBCATEGORIA, DESCRICAO, ABREV) VALUES"
                " (1, 900, 1, 10, 100, 500, 1, 'TIPO 1', 'T1'),"
                " (1, 901, 1, 10, 100, 501, 1, 'CARIOCA', 'CAR')"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        app::setModuloAtual(u"Estoques"_s);
        report::setPreviewHook(
            [this](const report::Document &doc, const QString &) { previews.push_back(doc); });
    }
    ~FrmHierarquia() override
    {
        for (const QPointer<QWidget> &w : windows)
            delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        report::setPreviewHook({});
        app::setModuloAtual(QString());
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    template <typename W> W *open()
    {
        auto *w = new W(db);
        windows << w;
        w->show();
        return w;
    }

    static void choose(QComboBox *box, int id)
    {
        const int index = box->findData(id);
        ASSERT_GE(index, 0) << id;
        box->setCurrentIndex(index);
    }

    int count(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
};

TEST_F(FrmHierarquia, NewCategoryTakesTheFirstFreeCodeUnderItsParents)
{
    db.exec(u"INSERT INTO CC_LOCAL (COD_EMP, ID_LOCAL, COD_DIV, ID_DEPTO, ID_SECAO, COD_LOCAL,"
            " DESCRICAO, ABREV) VALUES (1, 502, 1, 10, 100, 4, 'MASSAS', 'MAS')"_s);
    TfrmLocal *w = open<TfrmLocal>();
    EXPECT_EQ(w->lblUnidade->text(), u"UF_frmLocal"_s);
    EXPECT_EQ(w->dataset()->RecordCount(), 3); // the current company's rows
    w->actNovoExecute();
    ASSERT_EQ(w->dataset()->State(), db::DatasetState::Insert);
    EXPECT_EQ(w->depto.desc->count(), 0); // lists wait for the branch
    EXPECT_FALSE(w->actImprimir->isEnabled());
    choose(w->dblckFilial, 1);
    w->dblckFilialExit();
    EXPECT_EQ(w->depto.desc->count(), 1);
    choose(w->depto.abrev, 10);
    w->depto.escolhe(10);
    w->dblckDeptoAbrevExit();
    ASSERT_EQ(w->secao.cod->count(), 1);
    w->secao.escolhe(100);
    w->edtDescricao->setText(u"ENLATADOS"_s);
    w->edtAbrev->setText(u"enl"_s);
    w->actSalvarExecute();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Browse);
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsPesquisa);
    EXPECT_TRUE(w->actImprimir->isEnabled());
    EXPECT_EQ(count(u"SELECT COD_LOCAL FROM CC_LOCAL WHERE COD_EMP = 1 AND DESCRICAO ="
                    " 'ENLATADOS'"_s),
              3);
    // The list is positioned on the new row.
    EXPECT_EQ(w->dataset()->FieldByName(u"DESCRICAO"_s).AsString(), u"ENLATADOS"_s);
    EXPECT_EQ(w->dataset()->FieldByName(u"ABREV"_s).AsString(), u"ENL"_s);
}

TEST_F(FrmHierarquia, DuplicateCodeIsRefusedAndTheRowStaysInInsert)
{
    TfrmSecao *w = open<TfrmSecao>();
    w->actNovoExecute();
    w->edtCodigo->setText(u"1"_s);
    choose(w->dblckFilial, 1);
    w->dblckFilialExit();
    w->depto.escolhe(10);
    w->edtDescricao->setText(u"OUTRA"_s);
    w->edtAbrev->setText(u"OUT"_s);
    w->actSalvarExecute();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts().first(),
              S("Código da seção já está em uso para esta filial e departamento.\rInforme outro "
                "código ou deixe o campo em branco,\rpara que o sistema crie um que esteja "
                "disponível."));
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Insert);
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsDetalhe);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CC_SECAO WHERE COD_EMP = 1"_s), 1);

    // A department of another branch names the branch.
    w->edtCodigo->clear();
    w->dblckFilial->setCurrentIndex(w->dblckFilial->findData(1));
    w->depto.desc->addItem(u"SUL"_s, 20);
    w->depto.abrev->addItem(u"SUL"_s, 20);
    w->depto.cod->addItem(u"1"_s, 20);
    w->depto.escolhe(20);
    w->actSalvarExecute();
    EXPECT_EQ(boxes.texts().last(), S("Informe um departamento da filial \rMATRIZ"));

    w->actCancelarExecute();
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Browse);
    EXPECT_EQ(w->depto.desc->count(), 2); // every branch again
}

TEST_F(FrmHierarquia, InUseDeletesAreRefusedWithTheirMessage)
{
    db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, ID_SUBCATEGORIA)"
            " VALUES (1, 1, 4321, 900)"_s);
    TfrmSubCategoria *w = open<TfrmSubCategoria>();
    ASSERT_TRUE(w->dataset()->Locate(u"ID_SUBCATEGORIA"_s, 900));
    w->actExcluirExecute();
    EXPECT_EQ(boxes.texts(),
              QStringList{S("SubCategoria está vinculada ao produto 4321,\rexclusão não "
                            "permitida!")});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CC_SUBCATEGORIA WHERE ID_SUBCATEGORIA = 900"_s), 1);

    // A free one is deleted after the confirmation, with its audit record.
    ASSERT_TRUE(w->dataset()->Locate(u"ID_SUBCATEGORIA"_s, 901));
    boxes.answerYes();
    w->actExcluirExecute();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CC_SUBCATEGORIA WHERE ID_SUBCATEGORIA = 901"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR'"
                    " AND ROTINA = 'UF_frmSubCategoria'"_s),
              1);
    EXPECT_EQ(w->dataset()->RecordCount(), 1);

    TfrmSecao *secao = open<TfrmSecao>();
    ASSERT_TRUE(secao->dataset()->Locate(u"ID_SECAO"_s, 100));
    secao->actExcluirExecute();
    EXPECT_EQ(boxes.texts().last(), S("Seção está vinculada a um local.\rExclusão não permitida!"));
}

TEST_F(FrmHierarquia, MovingASubCategoryOntoATakenCodeIsRefused)
{
    TfrmSubCategoria *w = open<TfrmSubCategoria>();
    ASSERT_TRUE(w->dataset()->Locate(u"ID_SUBCATEGORIA"_s, 900));
    w->actAlterarExecute();
    ASSERT_EQ(w->dataset()->State(), db::DatasetState::Edit);
    EXPECT_FALSE(w->edtCodigo->isEnabled());
    EXPECT_FALSE(w->dblckFilial->isEnabled());
    EXPECT_TRUE(w->grbLocal->isEnabled());
    EXPECT_EQ(w->local.id(), 500);
    w->local.escolhe(501); // sub-category 901 has code 1 there
    w->actSalvarExecute();
    EXPECT_EQ(boxes.texts(),
              QStringList{S("Código da Sub-Categoria já está em uso para esta filial, "
                            "departamento, seção e categoria/local. Informe outro código!")});
    EXPECT_EQ(count(u"SELECT ID_LOCAL FROM CC_SUBCATEGORIA WHERE ID_SUBCATEGORIA = 900"_s), 500);

    // Keeping the parents, the alteration is saved and audited.
    w->local.escolhe(500);
    w->edtDescricao->setText(u"TIPO UM"_s);
    w->actSalvarExecute();
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Browse);
    EXPECT_EQ(db.scalar(u"SELECT DESCRICAO FROM CC_SUBCATEGORIA WHERE ID_SUBCATEGORIA = 900"_s)
                  .toString(),
              u"TIPO UM"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'SALVAR'"
                    " AND USUARIO = 'ANA'"_s),
              1);
}

TEST_F(FrmHierarquia, RightsSystemComesFromTheCurrentModule)
{
    struct Case {
        const char *modulo;
        bool permitido;
    } cases[] = {{"Estoques", true}, {"Compras", true}, {"Vendas", false}, {"", false}};
    for (const Case &c : cases) {
        app::setModuloAtual(QString::fromLatin1(c.modulo));
        TfrmLocal *w = open<TfrmLocal>();
        EXPECT_EQ(w->sistema(), c.permitido ? QString::fromLatin1(c.modulo) : QString())
            << c.modulo;
        EXPECT_EQ(w->item(), 6);
        EXPECT_EQ(w->actNovo->isEnabled(), c.permitido) << c.modulo;
        EXPECT_EQ(w->actExcluir->isEnabled(), c.permitido) << c.modulo;
        EXPECT_EQ(ui::acaoRetirada(w->actAlterar), !c.permitido) << c.modulo;
        delete w;
    }
}

TEST_F(FrmHierarquia, ClosingOneWindowLeavesTheOthersListsOpen)
{
    TfrmLocal *local = open<TfrmLocal>();
    TfrmSubCategoria *sub = open<TfrmSubCategoria>();
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(local->dataset()->Active());
    EXPECT_TRUE(local->modulo().adodtslckDeptos.Active());
    EXPECT_TRUE(local->modulo().adodtslckSecoes.Active());
    EXPECT_EQ(ui::instanciaUnica(u"TfrmSubCategoria"_s), nullptr);
    EXPECT_EQ(ui::instanciaUnica(u"TfrmLocal"_s), local);
}

TEST_F(FrmHierarquia, SearchOptionsAndKeys)
{
    TfrmSubCategoria *w = open<TfrmSubCategoria>();
    ASSERT_EQ(w->opcoes().size(), 7);
    EXPECT_EQ(w->opcaoPesquisa(), 1);    // "Descrição"
    w->opcoes().at(4)->setChecked(true); // "Cat./Local"
    EXPECT_FALSE(w->edtTxtPesquisaKeyPress(u'A'));
    EXPECT_TRUE(w->edtTxtPesquisaKeyPress(u'%'));
    w->edtTxtPesquisa->setText(u"2"_s);
    w->edtTxtPesquisaKeyUp();
    ASSERT_EQ(w->dataset()->RecordCount(), 1);
    EXPECT_EQ(w->dataset()->FieldByName(u"ID_SUBCATEGORIA"_s).AsInteger(), 901);

    TfrmSecao *secao = open<TfrmSecao>();
    EXPECT_EQ(secao->dataset()->RecordCount(), 1); // not company 2's
    secao->ckbTodosRegistros->setChecked(true);
    secao->ckbTodosRegistrosClick();
    EXPECT_FALSE(secao->rdbOpc1->isEnabled());
    EXPECT_EQ(secao->dataset()->RecordCount(), 1);
}

TEST_F(FrmHierarquia, ListPrintLaysOutTheHeaderAndRows)
{
    TfrmLocal *w = open<TfrmLocal>();
    w->actImprimirExecute();
    ASSERT_EQ(previews.size(), 1u);
    const report::Document &doc = previews.front();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.setup.leftMm, 6.35);
    QStringList texts;
    for (const report::Element &e : doc.pages.front().elements)
        if (e.kind == report::ElementKind::Text)
            texts << e.text;
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts.at(0), u":: ERP - Tarvo ::"_s);
    EXPECT_TRUE(texts.at(1).startsWith(S("Emissão: "))) << texts.at(1).toStdString();
    EXPECT_EQ(texts.mid(2),
              (QStringList{S("Página : 1"), u":: Local ::"_s, u"ID Local"_s,   u"Filial"_s,
                           u"Cód. Depto"_s, S("Cód. Seção"),  S("Cód. Local"), S("Descrição"),
                           S("Abreviação"), u"500"_s,         u"1"_s,          u"1"_s,
                           u"1"_s,          u"1"_s,           u"ARROZ"_s,      u"ARZ"_s,
                           u"501"_s,        u"1"_s,           u"1"_s,          u"1"_s,
                           u"2"_s,          u"FEIJAO"_s,      u"FEI"_s}));
}

TEST(ListaHierarquia, SectionPrintColumns)
{
    db::RowSet rows;
    rows.columns = {u"ID_SECAO"_s,  u"COD_DIV"_s,   u"COD_DEPTO"_s,
                    u"COD_SECAO"_s, u"DESCRICAO"_s, u"ABREV"_s};
    rows.rows = {{7, 2, 3, 4, u"GRAOS"_s, u"GRA"_s}};
    const report::Document doc = ImprimeListaHierarquia(
        NivelHierarquia::Secao, rows, QDateTime(QDate(2026, 5, 4), QTime(9, 30, 5)));
    QStringList texts;
    for (const report::Element &e : doc.pages.front().elements)
        if (e.kind == report::ElementKind::Text)
            texts << e.text;
    EXPECT_EQ(texts,
              (QStringList{u":: ERP - Tarvo ::"_s, S("Emissão: 04/05/2026 09:30:05"),
                           S("Página : 1"), S(":: Seção ::"), S("ID Seção"), S("Cód. Depto."),
                           u"Filial"_s, S("Cód. Seção"), S("Descrição"), S("Abreviação"), u"7"_s,
                           u"3"_s, u"2"_s, u"4"_s, u"GRAOS"_s, u"GRA"_s}));
}

// The departments window: no parent boxes, the branch's first free code for a blank one, four
// characters refused, the delete guard, and the list print.
TEST_F(FrmHierarquia, DepartmentsTakeTheBranchsFreeCodeAndPrintTheirList)
{
    TfrmDeptos *w = open<TfrmDeptos>();
    EXPECT_EQ(w->windowTitle(), u":: Departamentos ::"_s);
    EXPECT_EQ(w->grbDepto, nullptr);
    EXPECT_EQ(w->dataset()->RecordCount(), 2);
    ASSERT_TRUE(w->actNovo->isEnabled()); // Estoques 1/19

    w->actNovoExecute();
    ASSERT_EQ(w->dataset()->State(), db::DatasetState::Insert);
    EXPECT_TRUE(w->edtCodigo->isEnabled());
    choose(w->dblckFilial, 1);
    w->edtCodigo->setText(u"1000"_s);
    w->edtDescricao->setText(u"BAZAR"_s);
    w->edtAbrev->setText(u"BAZ"_s);
    w->actSalvarExecute();
    EXPECT_EQ(boxes.texts(), QStringList{S("Código do Departamento não pode ser maior que 999")});
    w->edtCodigo->clear();
    w->actSalvarExecute();
    EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(db.scalar(u"SELECT COD_DEPTO FROM CC_DEPTOS WHERE COD_EMP = 1 AND ID_DEPTO = 21"_s)
                  .toInt(),
              2);
    EXPECT_EQ(w->dataset()->RecordCount(), 3);

    ASSERT_TRUE(w->dataset()->Locate(u"ID_DEPTO"_s, 10));
    w->actExcluirExecute();
    EXPECT_EQ(boxes.texts().last(),
              S("Departamento está vinculado a uma seção.\rExclusão não permitida!"));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CC_DEPTOS WHERE ID_DEPTO = 10"_s), 1);

    w->actImprimirExecute();
    ASSERT_EQ(previews.size(), 1u);
    const QString dump = report::dumpPages(previews.front());
    EXPECT_TRUE(dump.contains(u"text :: Departamentos ::"_s));
    EXPECT_TRUE(dump.contains(u"text BAZAR"_s));
}

} // namespace
