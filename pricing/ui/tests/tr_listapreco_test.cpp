#include "pricing/ui/tr_listapreco.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "pricing/lista_preco_impressao.h"
#include "pricing/pricing_routines.h"
#include "pricing/pricing_schema.h"
#include "pricing/ui/frm_rel_lst_preco.h"
#include "pricing/ui/frm_rel_lst_preco_ii.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 (trade name), branches 1 and 2, classes MERCEARIA (printed) and OCULTA (not),
// products ARROZ (highlighted in L1), FEIJÃO (L1) and SECRETO (OCULTA, deactivated on
// 10/03/2026); list L1 valid today.
struct Ambiente {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    inventory::registerInventorySchema, purchasing::registerPurchasingSchema,
                    commercial::registerCommercialSchema, sales::registerSalesSchema,
                    catalogue::registerCatalogueSchema, pricing::registerPricingSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    std::vector<std::pair<report::Document, QString>> previews;
    QTemporaryDir dir;

    Ambiente()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 6;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, HABVISFIL) VALUES (1, 6, 'N')"_s);
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, FANTASIA) VALUES "
                "(1, 'DISTRIBUIDORA EXEMPLO LTDA', 'DISTRIBUIDORA EXEMPLO')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES "
                "(1, 1, 'MATRIZ'), (1, 2, 'FILIAL SUL')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO, IMP_LISTA) VALUES "
                "(1, 1, 'MERCEARIA', 'S'), (1, 2, 'OCULTA', 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM, CLASSE, "
                "ESTOQUE, VR_VENDA, PE_UNID, PE_QTD, DT_DESATIVACAO) VALUES "
                "(1, 10, 'ARROZ TIPO 1 PACOTE 5 KG', 'PC', 'S', 1, 24, 12.5, 'FD', 6, NULL),"
                "(1, 11, 'FEIJÃO CARIOCA 1 KG', 'KG', 'S', 1, 5, 9.9, NULL, NULL, NULL),"
                "(1, 12, 'SECRETO', 'UN', 'N', 2, 0, 4, NULL, NULL, ?)"_s,
                {QDateTime(QDate(2026, 3, 10), QTime(9, 0))});
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ABREVIACAO, ATIVO, "
                "DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL) VALUES (1, 'L1', 'ATACADO', 'ATAC', 'S', "
                "?, ?)"_s,
                {QDateTime(QDate(2020, 1, 1), QTime()), QDateTime(QDate(2099, 12, 31), QTime())});
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, "
                "DESTAQUE, ATIVO) VALUES (1, 'L1', 10, 11, 'S', 'S'), (1, 'L1', 11, 9, 'N', "
                "'S')"_s);
        report::setPreviewHook([this](const report::Document &d, const QString &title) {
            previews.emplace_back(d, title);
        });
    }
    ~Ambiente() { report::setPreviewHook({}); }

    QByteArray impresso(const QString &caminho)
    {
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        return f.readAll();
    }
};

template <typename W> struct Janela {
    QPointer<W> w;
    explicit Janela(Ambiente &a) : w(new W(a.db))
    {
        w->caminhoImpressora = a.dir.filePath(u"LPT1.txt"_s);
        w->resize(1280, 720);
        w->show();
        QCoreApplication::processEvents();
    }
    ~Janela() { delete w.data(); }
    W *operator->() { return w.data(); }
};

void foto(QWidget *w, const QString &nome)
{
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(w, nome);
}

QStringList textos(const report::Document &doc, bool negrito)
{
    QStringList out;
    for (const report::Page &p : doc.pages)
        for (const report::Element &e : p.elements)
            if (e.kind == report::ElementKind::Text && e.font.bold == negrito)
                out << e.text;
    return out;
}

void marca(QListWidget *lista, const QString &texto)
{
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->text() == texto)
            lista->item(i)->setCheckState(Qt::Checked);
}

} // namespace

TEST(TR_listapreco, ShowAndPicture)
{
    Ambiente a;
    Janela<TR_listapreco> w(a);
    EXPECT_EQ(w->windowTitle(), u":: Impressão da Lista de Preços ::"_s);
    EXPECT_EQ(TR_listapreco::instance(), w.w.data());
    EXPECT_EQ(w->cbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(w->dtpFinal->date(), QDate::currentDate());
    EXPECT_FALSE(w->spnCopias->isEnabled());
    w->rbSeleciona->setChecked(true);
    w->grpOrdem->button(LstClasses)->setChecked(true);
    ASSERT_EQ(w->lstItens->count(), 2);
    EXPECT_EQ(w->lstItens->item(0)->text(), u"MERCEARIA"_s);
    foto(w.w, u"tr_listapreco"_s);
    // A period page goes back to the alphabetical order.
    w->pgcPaginas->setCurrentIndex(PaginaInativos);
    EXPECT_EQ(w->grpOrdem->checkedId(), LstAlfabetica);
    foto(w.w, u"tr_listapreco_inativos"_s);
}

TEST(TR_listapreco, SelectionMessagesAndPrints)
{
    Ambiente a;
    Janela<TR_listapreco> w(a);
    w->rbSeleciona->setChecked(true);
    struct Caso {
        int ordem;
        QString mensagem;
    } casos[] = {
        {LstClasses, u"Selecione um ítem das Classes a serem impressos"_s},
        {LstStBalanca, u"Selecione um ítem dos Setores a serem impressos"_s},
        {LstStEstoque, u"Selecione um ítem dos Setores a serem impressos"_s},
        {LstFabricante, u"Selecione um ítem dos Fabricantes a serem impressos"_s},
    };
    for (const Caso &c : casos) {
        w->grpOrdem->button(c.ordem)->setChecked(true);
        EXPECT_FALSE(w->btnImpClick()) << c.ordem;
        EXPECT_EQ(a.boxes.texts(), QStringList{c.mensagem});
        a.boxes.clear();
    }
    EXPECT_TRUE(a.previews.empty());

    // Alphabetical ignores the selection: the preview of the whole list.
    w->grpOrdem->button(LstAlfabetica)->setChecked(true);
    ASSERT_TRUE(w->btnImpClick());
    ASSERT_EQ(a.previews.size(), 1u);
    const QStringList planos = textos(a.previews[0].first, false);
    EXPECT_TRUE(planos.contains(u"ARROZ TIPO 1 PACOTE 5 KG"_s));
    EXPECT_TRUE(planos.contains(u"12,50"_s));
    EXPECT_TRUE(textos(a.previews[0].first, true).contains(u"Total de Ítens 2"_s));

    // The text printer, two copies in one job.
    w->ckbMatricial->setChecked(true);
    w->spnCopias->setValue(2);
    ASSERT_TRUE(w->btnImpClick());
    EXPECT_EQ(a.previews.size(), 1u);
    const QByteArray bytes = a.impresso(w->caminhoImpressora);
    EXPECT_EQ(bytes.count("Total de Itens: 2\r\n\x0c\r\n"), 2);
    w->ckbMatricial->setChecked(false);
    EXPECT_EQ(w->spnCopias->value(), 1);
}

TEST(TR_listapreco, PeriodPages)
{
    Ambiente a;
    a.db.exec(u"INSERT INTO HISALTPRECOPRODUTO (EMPCOD, PROCOD, HAPDAT) VALUES (1, 11, ?)"_s,
              {QDateTime(QDate(2026, 3, 2), QTime(10, 0))});
    Janela<TR_listapreco> w(a);
    w->pgcPaginas->setCurrentIndex(PaginaAlterados);
    w->dtpInicial->setDate(QDate(2026, 3, 5));
    w->dtpFinal->setDate(QDate(2026, 3, 1));
    EXPECT_FALSE(w->btnImpClick());
    EXPECT_EQ(a.boxes.texts(), QStringList{u"A data inicial é maior que a final!"_s});
    a.boxes.clear();
    w->dtpInicial->setDate(QDate(2026, 3, 3));
    w->dtpFinal->setDate(QDate(2026, 3, 5));
    EXPECT_FALSE(w->btnPesquisarClick());
    EXPECT_EQ(a.boxes.texts(),
              QStringList{u"Não há dados a serem impressos neste intervalo de datas"_s});
    a.boxes.clear();
    w->dtpInicial->setDate(QDate(2026, 3, 1));
    ASSERT_TRUE(w->btnPesquisarClick());
    ASSERT_EQ(w->grdAlterados->rowCount(), 1);
    EXPECT_EQ(w->grdAlterados->item(0, 3)->text(), u"9,90"_s);
    EXPECT_EQ(w->grdAlterados->item(0, 4)->text(), u"02/03/2026 10:00"_s);
    foto(w.w, u"tr_listapreco_alterados"_s);
    ASSERT_TRUE(w->btnImpClick());
    ASSERT_EQ(a.previews.size(), 1u);
    EXPECT_TRUE(
        textos(a.previews[0].first, false).contains(u"Período: 01/03/2026 até 05/03/2026"_s));

    // Deactivated: the grid leaves out the unprinted class, the print does not.
    w->pgcPaginas->setCurrentIndex(PaginaInativos);
    w->dtpDesInicial->setDate(QDate(2026, 3, 10));
    w->dtpDesFinal->setDate(QDate(2026, 3, 10));
    ASSERT_TRUE(w->btnPesDesClick());
    EXPECT_EQ(w->grdInativos->rowCount(), 0);
    w->ckbMatricial->setChecked(true);
    ASSERT_TRUE(w->btnImpClick());
    const QByteArray bytes = a.impresso(w->caminhoImpressora);
    EXPECT_TRUE(bytes.contains("Lista de Produtos Desativados - "));
    EXPECT_TRUE(bytes.contains("12     SECRETO"));
}

TEST(TfrmRelLstPrecoII, ShowAndPicture)
{
    Ambiente a;
    Janela<TfrmRelLstPrecoII> w(a);
    EXPECT_EQ(w->windowTitle(), u":: Impressão da Lista de Preços II ::"_s);
    EXPECT_EQ(TfrmRelLstPrecoII::instance(), w.w.data());
    EXPECT_EQ(w->painel->cbbLista->currentText(), u"L1-ATACADO"_s);
    EXPECT_EQ(w->painel->grpOrdem->button(1)->text(), u"Alfabética"_s);
    w->painel->rbSeleciona->setChecked(true);
    w->painel->grpOrdem->button(2)->setChecked(true);
    foto(w.w, u"frm_rel_lst_preco_ii"_s);
}

// Nothing checked prints the whole list; the highlighted product is bold on screen and
// plain on the text printer.
TEST(TfrmRelLstPrecoII, WholeListBoldOnScreenPlainInText)
{
    Ambiente a;
    Janela<TfrmRelLstPrecoII> w(a);
    w->painel->rbSeleciona->setChecked(true);
    w->painel->grpOrdem->button(2)->setChecked(true);
    ASSERT_TRUE(w->btnImpClick());
    ASSERT_EQ(a.previews.size(), 1u);
    const report::Document &doc = a.previews[0].first;
    const QStringList negritos = textos(doc, true);
    const QStringList planos = textos(doc, false);
    EXPECT_TRUE(negritos.contains(u"ARROZ TIPO 1 PACOTE 5 KG"_s));
    EXPECT_TRUE(negritos.contains(u"11,00"_s));
    EXPECT_TRUE(planos.contains(u"FEIJÃO CARIOCA 1 KG"_s));
    EXPECT_TRUE(negritos.contains(u"Total de Ítens 2"_s));
    EXPECT_TRUE(planos.contains(u"Vigência: 01/01/2020 até 31/12/2099"_s));

    // A checked class narrows it.
    marca(w->painel->lstItens, u"OCULTA"_s);
    w->ckbTodosProdutos->setChecked(true);
    w->ckbMatricial->setChecked(true);
    ASSERT_TRUE(w->btnImpClick());
    // OCULTA has only an inactive product: the total and the form feed alone.
    QByteArray bytes = a.impresso(w->caminhoImpressora);
    EXPECT_EQ(bytes, QByteArray("                        Total de Itens: 0\r\n\x0c\r\n"));

    w->painel->rbGeral->setChecked(true);
    ASSERT_TRUE(w->btnImpClick());
    bytes = a.impresso(w->caminhoImpressora);
    EXPECT_TRUE(bytes.contains("Total de Itens: 2\r\n"));
    // Plain text: no printer codes for the highlight.
    EXPECT_FALSE(bytes.contains('\x1b'));
    EXPECT_TRUE(bytes.contains("ARROZ TIPO 1 PACOTE 5 KG"));
}
