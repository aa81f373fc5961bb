#include "catalogue/ui/rptrel_consistencia_fiscal.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/fiscal_consistency.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The dump against its expected file beside the tests.
void comparaComEsperado(const QString &dump, const QString &arquivo)
{
    tarvo::testing::expectMatchesGolden(dump, QStringLiteral(TARVO_TEST_DATA "/") + arquivo);
}

const QDateTime kEmissao(QDate(2026, 12, 17), QTime(9, 30, 5));

// A product with three failing groups (NCM, then IPI, then PIS/COFINS on a line) and one of an
// item type outside the table.
db::RowSet linhasFiscais()
{
    db::RowSet rows;
    rows.columns = colunasConsistenciaTrib();
    const auto linha = [&](int produto, const QString &tipoItem, const QString &imposto, int ordem,
                           const QString &critica, const QList<QPair<QString, QVariant>> &valores) {
        QVariantList row(rows.columns.size());
        const auto set = [&](const QString &name, const QVariant &value) {
            row[rows.columns.indexOf(name)] = value;
        };
        set(u"COD_PROD"_s, produto);
        set(u"DESCRICAO"_s, u"PRODUTO %1"_s.arg(produto));
        set(u"UNID"_s, u"UN"_s);
        set(u"NBM"_s, u"22021000"_s);
        set(u"TIPO_ITEM"_s, tipoItem);
        set(u"IMPOSTO"_s, imposto);
        set(u"ORDEM"_s, ordem);
        const QString coluna = imposto == u"ICMS"_s  ? u"CRITICA_ICMS"_s
                               : imposto == u"IPI"_s ? u"CRITICA_IPI"_s
                               : imposto == u"NCM"_s ? u"CRITICA_NCM"_s
                                                     : u"CRITICA_PIS_COFINS"_s;
        set(coluna, critica);
        for (const auto &[name, value] : valores)
            set(name, value);
        rows.rows.append(row);
    };
    linha(1, u"05"_s, u"NCM"_s, 4, u"NCM inválido!"_s, {{u"TIPO"_s, u"Produto"_s}});
    linha(1, u"05"_s, u"IPI"_s, 2, u"CST IPI inválida!"_s,
          {{u"TIPO"_s, u"Produto"_s}, {u"CST_IPI"_s, u"ZZ"_s}, {u"ALIQ_IPI"_s, 2.5}});
    linha(1, u"05"_s, u"PIS/COFINS"_s, 3,
          u"CFOP: 5102 UF: SP\rProduto com CST PIS mas sem alíquota PIS!"_s,
          {{u"TIPO"_s, u"Linha Fiscal"_s},
           {u"CFOP"_s, u"5102"_s},
           {u"UF"_s, u"SP"_s},
           {u"CST_PIS"_s, u"01"_s},
           {u"ALIQ_PIS"_s, 1.65},
           {u"CST_COFINS"_s, u"01"_s},
           {u"ALIQ_COFINS"_s, 7.6}});
    linha(2, u"42"_s, u"ICMS"_s, 1, u"Origem da Mercadoria deve ser preenchida!"_s,
          {{u"TIPO"_s, u"Produto"_s},
           {u"COD_FISCAL"_s, 1},
           {u"DESCRICAO_FIS"_s, u"TRIBUTADO"_s},
           {u"ALIQ_ICMS"_s, 18.0}});
    return rows;
}

ConsistenciaFiscalLabels rotulos()
{
    return {u"ANA"_s,
            u"Ativos"_s,
            u"000-TODAS"_s,
            u"Todos"_s,
            u"ICMS, PIS/COFINS e IPI"_s,
            u"C.C. Inventário e NCM"_s,
            kEmissao};
}

struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema}};
    ScriptedMessages boxes;
    std::vector<std::pair<QString, QString>> previews; // dump, title
    QList<PRC_ERP_CONSISTENCIA_TRIB_Args> fiscais;
    QList<PRC_ERP_VALIDA_GTIN_Args> gtins;
    db::RowSet resultado;
    bool falha = false;

    Fixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        t.db().exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                    " (1, 7, 'BEBIDAS')"_s);
        t.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, CLASSE) VALUES"
                    " (1, 1, 'SUCO', 7)"_s);
        report::setPreviewHook([this](const report::Document &doc, const QString &title) {
            previews.emplace_back(report::dumpPages(doc), title);
        });
    }
    ~Fixture() { report::setPreviewHook({}); }

    // Both routines record their arguments and answer with the prepared rows.
    QPointer<TrptrelConsistenciaFiscal> window()
    {
        QPointer<TrptrelConsistenciaFiscal> w = new TrptrelConsistenciaFiscal(t.db());
        w->consistencia = [this](const PRC_ERP_CONSISTENCIA_TRIB_Args &args) {
            fiscais.append(args);
            return answer();
        };
        w->validaGtin = [this](const PRC_ERP_VALIDA_GTIN_Args &args) {
            gtins.append(args);
            return answer();
        };
        w->show();
        return w;
    }

    db::RowSet answer() const
    {
        if (falha)
            throw Error(u"tabela bloqueada"_s);
        return resultado;
    }
    qsizetype calls() const { return fiscais.size() + gtins.size(); }
};

} // namespace

TEST(TrptrelConsistenciaFiscal, OpensWithItsDefaultsAndIsRegisteredByClassName)
{
    Fixture f;
    QPointer<TrptrelConsistenciaFiscal> w = f.window();
    EXPECT_EQ(w->windowTitle(), u":: Relatório de Consistência Fiscal ::"_s);
    EXPECT_EQ(w->cbbClasse->itemText(0), u"000-TODAS"_s);
    EXPECT_EQ(w->cbbClasse->currentIndex(), 0);
    EXPECT_FALSE(w->cbbClasse->isEnabled());
    EXPECT_FALSE(w->dbNCM->isEnabled());
    EXPECT_EQ(w->wwrdgSit->checkedId(), 0);
    EXPECT_EQ(w->wwrdgFiltrarClasse->checkedId(), 1);
    EXPECT_EQ(w->wwrdgFiltrarNCM->checkedId(), 1);
    EXPECT_EQ(w->wwrdgTipoValidacao->checkedId(), 1);
    for (QCheckBox *box :
         {w->chkImpostoICMS, w->chkImpostoIPI, w->chkImpostoPISCOFINS, w->chkNCM, w->chkInventario})
        EXPECT_TRUE(box->isChecked());
    delete w;

    registerFormClass<TrptrelConsistenciaFiscal>(u"TrptrelConsistenciaFiscal"_s);
    EXPECT_TRUE(isFormClassRegistered(u"TrptrelConsistenciaFiscal"_s));
}

TEST(TrptrelConsistenciaFiscal, FilterChoicesEnableTheirFields)
{
    Fixture f;
    QPointer<TrptrelConsistenciaFiscal> w = f.window();
    w->wwrdgFiltrarClasse->button(0)->click();
    EXPECT_TRUE(w->cbbClasse->isEnabled());
    w->cbbClasse->setCurrentIndex(w->cbbClasse->count() - 1);
    w->wwrdgFiltrarClasse->button(1)->click();
    EXPECT_FALSE(w->cbbClasse->isEnabled());
    EXPECT_EQ(w->cbbClasse->currentIndex(), 0);

    w->wwrdgFiltrarNCM->button(0)->click();
    EXPECT_TRUE(w->dbNCM->isEnabled());
    w->dbNCM->setText(u"1234"_s);
    w->wwrdgFiltrarNCM->button(1)->click();
    EXPECT_FALSE(w->dbNCM->isEnabled());
    EXPECT_TRUE(w->dbNCM->text().isEmpty());

    w->chkNCM->setChecked(false);
    w->wwrdgTipoValidacao->button(0)->click(); // bar codes
    EXPECT_FALSE(w->chkImpostoICMS->isEnabled());
    EXPECT_FALSE(w->chkInventario->isEnabled());
    EXPECT_FALSE(w->chkNCM->isChecked()); // ticks stay
    EXPECT_TRUE(w->chkImpostoIPI->isChecked());
    w->wwrdgTipoValidacao->button(1)->click();
    EXPECT_TRUE(w->chkImpostoICMS->isEnabled());
    delete w;
}

TEST(TrptrelConsistenciaFiscal, ChecksBeforeRunning)
{
    Fixture f;
    QPointer<TrptrelConsistenciaFiscal> w = f.window();
    w->wwrdgFiltrarNCM->button(0)->click();
    w->dbNCM->setText(u"1234567"_s);
    w->actImprimirExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"O NCM deve ter oito caracteres"_s});

    f.boxes.clear();
    w->wwrdgFiltrarNCM->button(1)->click();
    for (QCheckBox *box :
         {w->chkImpostoICMS, w->chkImpostoIPI, w->chkImpostoPISCOFINS, w->chkNCM, w->chkInventario})
        box->setChecked(false);
    w->wwrdgTipoValidacao->button(0)->click();
    w->actImprimirExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe pelo menos uma validação a ser realizada!"_s});
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);
    EXPECT_EQ(f.calls(), 0);
    delete w;
}

TEST(TrptrelConsistenciaFiscal, OnlyIpiTickedPassesItsFlagAndHeadsTheReport)
{
    Fixture f;
    f.resultado = linhasFiscais();
    QPointer<TrptrelConsistenciaFiscal> w = f.window();
    for (QCheckBox *box : {w->chkImpostoICMS, w->chkImpostoPISCOFINS, w->chkNCM, w->chkInventario})
        box->setChecked(false);
    w->actImprimirExecute();
    ASSERT_EQ(f.calls(), 1);
    ASSERT_EQ(f.fiscais.size(), 1);
    const PRC_ERP_CONSISTENCIA_TRIB_Args &p = f.fiscais.first();
    EXPECT_EQ(p.PIPI, 0);
    EXPECT_EQ((QList<int>{p.PICMS, p.PPISCOFINS, p.PNCMIBPTAX, p.PINVENTARIO}),
              (QList<int>{1, 1, 1, 1}));
    EXPECT_EQ(p.PCOD_EMP, 1);
    EXPECT_EQ(p.PCLASSE, 0); // "000-TODAS"
    EXPECT_TRUE(p.PNCM.isEmpty());
    ASSERT_EQ(f.previews.size(), 1u);
    const QString &dump = f.previews.front().first;
    EXPECT_EQ(f.previews.front().second, u":: Consistência de Tributação dos Produtos ::"_s);
    EXPECT_TRUE(dump.contains(u"text Imposto   :\n"_s));
    EXPECT_TRUE(dump.contains(u"text IPI\n"_s));
    EXPECT_TRUE(dump.contains(u"text -\n"_s)); // "Outras"
    EXPECT_TRUE(dump.contains(u"text ANA\n"_s));
    EXPECT_TRUE(f.boxes.empty());
    delete w;
}

TEST(TrptrelConsistenciaFiscal, BarCodeModeClassFilterEmptyResultAndFailure)
{
    Fixture f;
    QPointer<TrptrelConsistenciaFiscal> w = f.window();
    w->wwrdgTipoValidacao->button(0)->click();
    w->wwrdgFiltrarClasse->button(0)->click();
    w->cbbClasse->setCurrentIndex(1);
    w->wwrdgFiltrarNCM->button(0)->click();
    w->dbNCM->setText(u"22021000"_s);
    w->actImprimirExecute();
    ASSERT_EQ(f.calls(), 1);
    ASSERT_EQ(f.gtins.size(), 1);
    EXPECT_EQ(f.gtins.first().PCLASSE, 7);
    EXPECT_EQ(f.gtins.first().PNCM, u"22021000"_s);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há dados a serem impressos!"_s});
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
    EXPECT_TRUE(f.previews.empty());

    f.boxes.clear();
    f.falha = true;
    w->actImprimirExecute();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Erro ao gerar o relatório! Msg. Original: tabela bloqueada"_s});
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_TRUE(f.previews.empty());
    delete w;
}

TEST(ImprimeConsistenciaFiscal, ProductsTaxesAndTheirOwnColumns)
{
    const report::Document doc = ImprimeConsistenciaFiscal(linhasFiscais(), rotulos());
    EXPECT_EQ(doc.setup.widthMm, 297.0); // A4 landscape
    ASSERT_EQ(doc.pages.size(), 1u);
    const QString dump = report::dumpPages(doc);
    comparaComEsperado(dump, u"consistencia_fiscal_pages.txt"_s);
    for (const QString &text : {u"text :: ERP - Tarvo ::\n"_s,
                                u"text :: Consistência de Tributação dos Produtos ::\n"_s,
                                u"text Página     : 1\n"_s,
                                u"text Emissão    : 17/12/2026 09:30:05\n"_s,
                                u"text 05-Subproduto\n"_s,
                                u"text 42\n"_s,
                                u"text Tributação - IPI\n"_s,
                                u"text CST IPI\n"_s,
                                u"text 2,50\n"_s,
                                u"text Tributação - PIS/COFINS\n"_s,
                                u"text 1,65\n"_s,
                                u"text 7,60\n"_s,
                                u"text CST COFINS\n"_s,
                                u"text Produto com CST PIS mas sem alíquota PIS!\n"_s,
                                u"text CFOP: 5102 UF: SP\n"_s,
                                u"text NCM inválido!\n"_s,
                                u"text 1 - TRIBUTADO\n"_s,
                                u"text 18,00\n"_s,
                                u"text Tributação - ICMS\n"_s,
                                u"text    MVA   \n"_s})
        EXPECT_TRUE(dump.contains(text)) << text.toStdString() << "\n" << dump.toStdString();
    // The IPI group after the NCM one still shows its "Registro" column, and NCM shows none.
    EXPECT_EQ(dump.count(u"text Registro\n"_s), 3); // IPI, PIS/COFINS and ICMS
    EXPECT_FALSE(dump.contains(u"text 1,00\n"_s));  // never rounded to whole numbers
}

TEST(ImprimeConsistenciaCodigoBarras, GroupsBySector)
{
    db::RowSet rows;
    rows.columns = colunasValidaGtin();
    rows.rows = {
        {2, u"SUCO"_s, u"78912A"_s, u"N"_s, u"x"_s, u"22021000"_s, u"UN"_s, u"1"_s, u"MERCEARIA"_s},
        {1, u"ARROZ"_s, u"7891234567890"_s, u"N"_s, u"y"_s, u"10063021"_s, u"FD"_s, u"2"_s,
         u"BEBIDAS"_s}};
    const report::Document doc = ImprimeConsistenciaCodigoBarras(rows, rotulos());
    EXPECT_EQ(doc.setup.widthMm, 210.0);
    const QString dump = report::dumpPages(doc);
    comparaComEsperado(dump, u"consistencia_codigo_barras_pages.txt"_s);
    for (const QString &text :
         {u"text :: Consistência de Código de Barras ::\n"_s, u"text Setor de Estoque:\n"_s,
          u"text MERCEARIA\n"_s, u"text BEBIDAS\n"_s, u"text 78912A\n"_s, u"text ARROZ\n"_s,
          u"text Cód. de Barras\n"_s, u"text Situação   :\n"_s, u"text Ativos\n"_s})
        EXPECT_TRUE(dump.contains(text)) << text.toStdString();
    EXPECT_EQ(dump.count(u"text Setor de Estoque:\n"_s), 2);
}
