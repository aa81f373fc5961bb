#include "pricing/ui/frm_rel_lst_preco.h"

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
#include "pricing/listas_impressas.h"
#include "pricing/pricing_routines.h"
#include "pricing/pricing_schema.h"
#include "pricing/ui/frm_lista_preco_vi.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 (trade name and phones), branches 1 and 2, classes MERCEARIA and LIMPEZA, five
// lists valid today; L1 prices ARROZ (with a range), FEIJÃO and DETERGENTE.
struct Ambiente {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    inventory::registerInventorySchema, purchasing::registerPurchasingSchema,
                    commercial::registerCommercialSchema, sales::registerSalesSchema,
                    catalogue::registerCatalogueSchema, pricing::registerPricingSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    std::vector<std::pair<report::Document, QString>> previews;

    Ambiente()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 6;
        db::TRyApplicationContext::SetUserData(user);
        // The user sees every branch.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, HABVISFIL) VALUES (1, 6, 'N')"_s);
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, FANTASIA, TELEFONES) VALUES "
                "(1, 'DISTRIBUIDORA EXEMPLO LTDA', 'DISTRIBUIDORA EXEMPLO', '(11) 4000-1234')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES "
                "(1, 1, 'MATRIZ'), (1, 2, 'FILIAL SUL')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES "
                "(1, 1, 'MERCEARIA'), (1, 2, 'LIMPEZA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM, CLASSE, "
                "ESTOQUE, PE_UNID, PE_QTD) VALUES "
                "(1, 10, 'ARROZ TIPO 1 PACOTE 5 KG', 'PC', 'S', 1, 24, 'FD', 6),"
                "(1, 11, 'FEIJÃO CARIOCA 1 KG', 'KG', 'S', 1, 5, NULL, NULL),"
                "(1, 12, 'DETERGENTE NEUTRO 500 ML', 'UN', 'S', 2, 0, 'CX', 24)"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ABREVIACAO) VALUES "
                "(1, 'L1', 'ATACADO', 'ATAC'), (1, 'L2', 'VAREJO', 'VAR'), "
                "(1, 'L3', 'ESPECIAL', 'ESP'), (1, 'L4', 'REDE', 'REDE'), "
                "(1, 'L5', 'PROMOCIONAL', 'PROMO'), (1, 'L6', 'VENCIDA', 'VENC')"_s);
        // Every list but L6 is active and in force.
        db.exec(u"UPDATE VD_LISTAPRECO SET ATIVO = 'S', DT_VIGENCIA_INICIO = ?,"
                " DT_VIGENCIA_FINAL = ?"_s,
                {QDateTime(QDate(2020, 1, 1), QTime()), QDateTime(QDate(2099, 12, 31), QTime())});
        db.exec(u"UPDATE VD_LISTAPRECO SET DT_VIGENCIA_FINAL = ? WHERE COD_LSTPRC = 'L6'"_s,
                {QDateTime(QDate(2021, 1, 1), QTime())});
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, "
                "DESTAQUE, DESCONTO_MAXIMO, VLR_MIN) VALUES "
                "(1, 'L1', 10, 1234.56, 'S', 10, 1200), (1, 'L1', 11, 8.5, 'N', 0, 8), "
                "(1, 'L1', 12, 2, 'N', 0, 2), (1, 'L2', 10, 13.9, 'N', 0, 13)"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, "
                "QTD_MIN, QTD_MAX, VLR_VENDA) VALUES (1, 1, 'L1', 10, 10, 49, 1200)"_s);
        report::setPreviewHook([this](const report::Document &d, const QString &title) {
            previews.emplace_back(d, title);
        });
    }
    ~Ambiente() { report::setPreviewHook({}); }
};

template <typename W> struct Janela {
    QPointer<W> w;
    explicit Janela(Ambiente &a) : w(new W(a.db))
    {
        w->resize(1280, 720);
        w->show();
        QCoreApplication::processEvents();
    }
    ~Janela() { delete w.data(); }
    W *operator->() { return w.data(); }
};

void marca(QListWidget *lista, const QString &texto)
{
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->text() == texto)
            lista->item(i)->setCheckState(Qt::Checked);
}

QStringList itens(QListWidget *lista)
{
    QStringList out;
    for (int i = 0; i < lista->count(); ++i)
        out << lista->item(i)->text();
    return out;
}

void foto(QWidget *w, const QString &nome)
{
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(w, nome);
}

bool contem(const report::Document &doc, const QString &t)
{
    for (const report::Page &p : doc.pages)
        for (const report::Element &e : p.elements)
            if (e.kind == report::ElementKind::Text && e.text == t)
                return true;
    return false;
}

} // namespace

TEST(TfrmRelLstPreco, ShowingFillsTheChoicesOfEachMember)
{
    Ambiente a;
    Janela<TfrmRelLstPrecoIII> iii(a);
    EXPECT_EQ(iii->windowTitle(), u":: Impressão da Lista de Preço III ::"_s);
    EXPECT_EQ(iii->painel->cbbLista->currentText(), u"L1-ATACADO"_s);
    EXPECT_EQ(iii->painel->cbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_TRUE(iii->ckbMatricial->isVisible());
    EXPECT_FALSE(iii->spnCopias->isEnabled());
    EXPECT_EQ(iii->painel->grpOrdem->button(1)->text(), u"Alfabetica"_s);
    foto(iii.w, u"frm_rel_lst_preco_iii"_s);

    Janela<TfrmRelLstPrecoIV> iv(a);
    EXPECT_EQ(itens(iv->painel->lstListas),
              (QStringList{u"L1-ATAC"_s, u"L2-VAR"_s, u"L3-ESP"_s, u"L4-REDE"_s, u"L5-PROMO"_s}));
    EXPECT_EQ(iv->painel->grpOrdem->button(4)->text(), u"Fabricantes"_s);
    EXPECT_FALSE(iv->grbDestaca->isVisible());
    iv->ckbOfertas->setChecked(true);
    EXPECT_TRUE(iv->grbDestaca->isVisible());
    marca(iv->painel->lstListas, u"L1-ATAC"_s);
    iv->painel->rbSeleciona->setChecked(true);
    iv->painel->grpOrdem->button(2)->setChecked(true);
    EXPECT_EQ(itens(iv->painel->lstItens), (QStringList{u"LIMPEZA"_s, u"MERCEARIA"_s}));
    foto(iv.w, u"frm_rel_lst_preco_iv"_s);

    Janela<TfrmRelLstPrecoV> v(a);
    EXPECT_EQ(v->ckbMatricial, nullptr);
    foto(v.w, u"frm_rel_lst_preco_v"_s);
}

TEST(TfrmRelLstPreco, ItemSelectionFollowsTheOrder)
{
    Ambiente a;
    Janela<TfrmRelLstPrecoIII> w(a);
    auto *p = w->painel;
    EXPECT_FALSE(p->lstItens->isEnabled());
    p->rbSeleciona->setChecked(true);
    EXPECT_TRUE(p->lstItens->isEnabled());
    EXPECT_TRUE(itens(p->lstItens).isEmpty()); // alphabetical: nothing to choose
    p->grpOrdem->button(2)->setChecked(true);
    marca(p->lstItens, u"MERCEARIA"_s);
    EXPECT_EQ(p->Itens(), u"1"_s);
    ASSERT_TRUE(w->Imprime());
    ASSERT_EQ(a.previews.size(), 1u);
    EXPECT_EQ(a.previews[0].second, u":: Lista de Preço III ::"_s);
    EXPECT_TRUE(contem(a.previews[0].first, u"Total de Ítens 2"_s));
    p->rbGeral->setChecked(true);
    EXPECT_FALSE(p->lstItens->isEnabled());
    EXPECT_EQ(p->lstItens->count(), 0);
    EXPECT_EQ(p->Itens(), u"9999999999"_s);
}

// Each copy rewrites the text printer's file.
TEST(TfrmRelLstPreco, TextPrintGoesToThePrinterPath)
{
    Ambiente a;
    QTemporaryDir dir;
    Janela<TfrmRelLstPrecoIII> w(a);
    w->caminhoImpressora = dir.filePath(u"LPT1.txt"_s);
    w->ckbMatricial->setChecked(true);
    w->spnCopias->setValue(2);
    ASSERT_TRUE(w->Imprime());
    EXPECT_TRUE(a.previews.empty());
    QFile f(w->caminhoImpressora);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith(QByteArray(79, '-') + "\r\n"));
    EXPECT_EQ(bytes.count("Total de Itens: 3\r\n"), 2) << "both copies reach the file";
    EXPECT_TRUE(bytes.contains("1234,56"));
    w->ckbMatricial->setChecked(false);
    EXPECT_EQ(w->spnCopias->value(), 1);
}

TEST(TfrmRelLstPreco, ListIVChecksItsLists)
{
    Ambiente a;
    Janela<TfrmRelLstPrecoIV> w(a);
    auto *lista = w->painel->lstListas;
    ASSERT_FALSE(w->Imprime());
    EXPECT_EQ(a.boxes.texts(), QStringList{u"Não foi selecionada nenhuma lista de preços!"_s});
    a.boxes.clear();

    for (const QString &l : {u"L1-ATAC"_s, u"L2-VAR"_s, u"L3-ESP"_s, u"L4-REDE"_s})
        marca(lista, l);
    EXPECT_TRUE(a.boxes.empty());
    marca(lista, u"L5-PROMO"_s);
    EXPECT_EQ(a.boxes.texts(),
              QStringList{u"Aviso : Selecione somente 4 listas de preços para impressão !"_s});
    EXPECT_EQ(lista->item(4)->checkState(), Qt::Checked);
    a.boxes.clear();
    EXPECT_FALSE(w->Imprime());
    EXPECT_TRUE(a.previews.empty());
    a.boxes.clear();

    // Offers in columns keep only the first checked list.
    lista->item(4)->setCheckState(Qt::Unchecked);
    a.boxes.clear();
    w->ckbOfertas->setChecked(true);
    w->grpDestaca->button(DestacaColunas)->setChecked(true);
    ASSERT_TRUE(w->Imprime());
    EXPECT_EQ(w->painel->ListasMarcadas(), QStringList{u"L1-ATAC"_s});
    EXPECT_EQ(w->ofertas, u"S"_s);
    ASSERT_EQ(a.previews.size(), 1u);
    EXPECT_TRUE(contem(a.previews[0].first, u"1.200,00"_s)); // the range price in a column
}

TEST(TfrmListaPrecoVI, PrintsOneToFourLists)
{
    Ambiente a;
    Janela<TfrmListaPrecoVI> w(a);
    EXPECT_EQ(w->windowTitle(), u":: Lista de Preços VI ::"_s);
    EXPECT_FALSE(w->mskDtIni->isVisible());
    const QString msg = u"Devem ser selecionadas de 1 à 4 listas de preços para impressão!"_s;
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(a.boxes.texts(), QStringList{msg});
    a.boxes.clear();
    for (int i = 0; i < 5; ++i)
        w->painel->lstListas->item(i)->setCheckState(Qt::Checked);
    a.boxes.clear();
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(a.boxes.texts(), QStringList{msg});
    EXPECT_TRUE(a.previews.empty());
    for (int i = 1; i < 5; ++i)
        w->painel->lstListas->item(i)->setCheckState(Qt::Unchecked);
    a.boxes.clear();
    w->painel->rbSeleciona->setChecked(true); // nothing checked: every item
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(a.previews.size(), 1u);
    const report::Document &doc = a.previews[0].first;
    EXPECT_TRUE(contem(doc, u"Total de Registros: 3"_s));
    EXPECT_TRUE(contem(doc, u"ATAC"_s));
    EXPECT_TRUE(contem(doc, u"Alfabetica"_s));
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
    foto(w.w, u"frm_lista_preco_vi"_s);
}
