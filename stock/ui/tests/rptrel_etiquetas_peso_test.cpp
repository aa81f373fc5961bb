#include "stock/ui/rptrel_etiquetas_peso.h"

#include "framework/app/app_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <memory>
#include <stdexcept>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

struct Printed {
    QString printer;
    int copies;
    QString dump;
};

// Company 1 "MERCADO BOM PRECO" with product 123; two printers; labels recorded, not printed.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema}};
    ScriptedMessages boxes;
    std::vector<Printed> printed;
    db::Dataset tbProd{nullptr, db::Dataset::Kind::Client};
    std::unique_ptr<TrptrelEtiquetasPeso> w;
    int failOn = -1; // the print that fails, from 0

    Fixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        company.tradeName = u"MERCADO BOM PRECO"_s;
        db::TRyApplicationContext::SetCompanyData(company);
        t.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES"
                    " (1, 123, 'QUEIJO MUSSARELA KG'), (2, 124, 'OUTRA')"_s);
        TrptrelEtiquetasPeso::setPrinterNames([] { return QStringList{u"ZEBRA"_s, u"ARGOX"_s}; });
        TrptrelEtiquetasPeso::setLabelPrinter(
            [this](const report::Document &d, const QString &printer, int copies) {
                if (int(printed.size()) == failOn)
                    throw std::runtime_error("impressora desligada");
                printed.push_back({printer, copies, report::dumpPages(d)});
            });
        tbProd.addField(u"COD_PROD"_s, db::FieldType::Integer);
        tbProd.addField(u"DESCRICAO"_s, db::FieldType::String, db::FieldKind::Data, 60);
        tbProd.CreateDataSet();
        tbProd.Append();
        tbProd.FieldByName(u"COD_PROD"_s).SetValue(77);
        tbProd.FieldByName(u"DESCRICAO"_s).SetValue(u"PRESUNTO COZIDO"_s);
        tbProd.Post();
        w = std::make_unique<TrptrelEtiquetasPeso>(t.db(), &tbProd);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
    }
    ~Fixture()
    {
        w.reset();
        TrptrelEtiquetasPeso::setPrinterNames({});
        TrptrelEtiquetasPeso::setLabelPrinter({});
    }

    void addWeight(const QVariant &peso, const QVariant &qtd)
    {
        db::Dataset &d = w->cdsdtsEtiquetasPeso;
        d.Append();
        d.FieldByName(u"Peso"_s).SetValue(peso);
        d.FieldByName(u"QtdEtiqueta"_s).SetValue(qtd);
        d.Post();
    }
};

TEST(TrptrelEtiquetasPeso, ShowFillsThePrintersAndEmptiesTheList)
{
    Fixture f;
    EXPECT_EQ(f.w->windowTitle(), u":: Etiquetas por Peso ::"_s);
    EXPECT_EQ(f.w->cbbNomeImpressora->count(), 2);
    EXPECT_EQ(f.w->cbbNomeImpressora->currentText(), u"ZEBRA"_s);
    EXPECT_TRUE(f.w->cdsdtsEtiquetasPeso.IsEmpty());
    EXPECT_EQ(f.w->cdsdtsEtiquetasPeso.FieldByName(u"QtdEtiqueta"_s).DisplayLabel(),
              u"Qtd. Etiquetas"_s);
}

TEST(TrptrelEtiquetasPeso, ProductCodeLooksUpTheDescription)
{
    Fixture f;
    f.w->edtCodProd->setText(u"123"_s);
    f.w->edtCodProdExit();
    EXPECT_EQ(f.w->edtProd->text(), u"QUEIJO MUSSARELA KG"_s);
    EXPECT_TRUE(f.boxes.empty());

    f.w->edtCodProd->setText(u"124"_s); // another company's
    f.w->edtCodProdExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Produto não cadastrado"_s});

    f.boxes.clear();
    f.w->edtCodProd->setText(QString());
    f.w->edtCodProdExit();
    EXPECT_TRUE(f.boxes.empty());
}

TEST(TrptrelEtiquetasPeso, TheLookupsChoiceIsCopiedOnlyWhenChosen)
{
    Fixture f;
    f.w->FormActivate();
    EXPECT_TRUE(f.w->edtCodProd->text().isEmpty());

    int opened = 0;
    f.w->abrePesquisaProduto = [&] { ++opened; };
    f.w->actPesquisarExecute();
    EXPECT_EQ(opened, 1);
    f.w->produtoEscolhidoNaPesquisa(77);
    EXPECT_EQ(f.w->edtCodProd->text(), u"77"_s);
    EXPECT_EQ(f.w->edtProd->text(), u"PRESUNTO COZIDO"_s);
    EXPECT_FALSE(f.w->produtoEscolhido);
}

TEST(TrptrelEtiquetasPeso, PrintsEachRowInItsCopies)
{
    Fixture f;
    f.w->edtCodProd->setText(u"123"_s);
    f.w->edtCodProdExit();
    f.w->cbbNomeImpressora->setCurrentIndex(1);
    f.addWeight(1.25, 3);
    f.addWeight(0.5, 1);
    f.boxes.answerYes();
    f.w->ActImprimirExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Confirma impressão das etiquetas?"_s});
    ASSERT_EQ(f.printed.size(), 2u);
    EXPECT_EQ(f.printed[0].printer, u"ARGOX"_s);
    EXPECT_EQ(f.printed[0].copies, 3);
    EXPECT_TRUE(f.printed[0].dump.contains(u"1,250"_s));
    EXPECT_TRUE(f.printed[0].dump.contains(u"200012301250"_s));
    EXPECT_TRUE(f.printed[0].dump.contains(u"MERCADO BOM PRECO"_s));
    EXPECT_TRUE(f.printed[0].dump.contains(u"QUEIJO MUSSARELA KG"_s));
    EXPECT_EQ(f.printed[1].copies, 1);
    EXPECT_TRUE(f.printed[1].dump.contains(u"200012300500"_s));
}

TEST(TrptrelEtiquetasPeso, RefusalsStopBeforeTheQuestion)
{
    Fixture f;
    f.w->ActImprimirExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o produto para a etiqueta desejada."_s});

    f.boxes.clear();
    f.w->edtCodProd->setText(u"1234567"_s);
    f.addWeight(1.0, 1);
    f.w->ActImprimirExecute();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{
                  u"O código do produto deve ter no máximo 6 dígitos para a etiqueta por peso."_s});

    f.boxes.clear();
    f.w->edtCodProd->setText(u"123"_s);
    f.addWeight(150.0, 1);
    f.w->ActImprimirExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"O peso da etiqueta deve ser menor que 100 kg."_s});
    EXPECT_EQ(f.w->cdsdtsEtiquetasPeso.RecNo(), 2);
    EXPECT_TRUE(f.printed.empty());
}

TEST(TrptrelEtiquetasPeso, NoAnswerPrintsNothingAndAFailureEndsTheRun)
{
    Fixture f;
    f.w->edtCodProd->setText(u"123"_s);
    f.addWeight(1.0, 1);
    f.addWeight(2.0, 1);
    f.addWeight(3.0, 1);
    f.boxes.answerNo();
    f.w->ActImprimirExecute();
    EXPECT_TRUE(f.printed.empty());

    f.boxes.clear();
    f.failOn = 1;
    f.boxes.answerYes();
    f.w->ActImprimirExecute();
    EXPECT_EQ(f.printed.size(), 1u); // the first row stays printed
    ASSERT_EQ(f.boxes.count(), 2);
    EXPECT_EQ(f.boxes.last().text,
              u"Erro ao realizar impressão de etiquetas. Msg: Original: impressora desligada"_s);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
}

} // namespace
