// The label-layout register driven offscreen: its list and captions, the save's checks and
// numbering, the design step (stored design, the new type's own design after a type change, the
// save question) and the preview's refusal and sample, on a clerk's screen.

#include "logistics/ui/frm_layout_etiq_peso_item_sep_aut.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_designer.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "logistics/regras/layouts_etiqueta.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

struct RegistroLayouts {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, pricing::registerPricingSchema,
                                    sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    RegistroLayouts()
    {
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Vendas', 17, 6, 'Layout Etiquetas', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Vendas', 17, 6, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 5, 'ANA SOUZA', 'ANA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL NORTE'), (2, 9, 'OUTRA EMPRESA')"_s);
        // Another company's layout holds code 7.
        db.exec(u"INSERT INTO VD_LAYOUT_ETIQUETAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
                " TIPO_ETIQUETA) VALUES (2, 9, 7, 'DE OUTRA', 0)"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA SOUZA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
    ~RegistroLayouts()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
    std::unique_ptr<TfrmLayoutEtiqPesoItemSepAut> abre()
    {
        auto w = std::make_unique<TfrmLayoutEtiqPesoItemSepAut>(db, nullptr);
        w->resize(1016, 660);
        w->show();
        w->FormShow();
        QCoreApplication::processEvents();
        return w;
    }
};

void novo(TfrmLayoutEtiqPesoItemSepAut &w, const QVariant &filial, const QString &nome, int tipo)
{
    w.actNovoExecute();
    w.registros().FieldByName(u"COD_DIV"_s).SetValue(filial);
    w.registros().FieldByName(u"NOME_LAYOUT"_s).SetValue(nome);
    w.registros().FieldByName(u"TIPO_ETIQUETA"_s).SetValue(tipo);
}

QStringList titulos(QTableView *grade)
{
    QStringList t;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        if (!grade->isColumnHidden(c))
            t << grade->model()->headerData(c, Qt::Horizontal).toString();
    return t;
}

} // namespace

TEST(FrmLayoutEtiqPesoItemSepAut, TheRegisterSavesWithTheChecksInOrder)
{
    RegistroLayouts f;
    auto w = f.abre();
    EXPECT_EQ(w->windowTitle(), u":: Layout de Etiquetas ::"_s);
    QTableView *grade = w->findChild<QTableView *>();
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(titulos(grade), (QStringList{u"Cód.Layout"_s, u"Descrição"_s, u"Usuário Cadastro"_s,
                                           u"Data Cadastro"_s, u"Usuário Alteração"_s,
                                           u"Data Alteração"_s}));
    EXPECT_EQ(w->dblcbFilial->count(), 2) << "only the company's branches";
    EXPECT_EQ(w->dbcbTipoEtiqueta->count(), 5);
    EXPECT_EQ(w->btnDesign->toolTip(), u"Design do Layout"_s);
    EXPECT_EQ(w->btnPreview->toolTip(), u"Preview do Layout"_s);

    w->actNovoExecute();
    EXPECT_EQ(w->registros().FieldByName(u"COD_LAYOUT"_s).AsInteger(), 0);
    EXPECT_EQ(w->registros().FieldByName(u"TIPO_ETIQUETA"_s).AsInteger(), 0);
    // Leaving the branch without one is refused; with one it passes.
    w->registros().FieldByName(u"COD_DIV"_s).SetValue(QVariant());
    EXPECT_FALSE(w->dblcbFilialExit());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a filial!"_s});
    w->registros().FieldByName(u"COD_DIV"_s).SetValue(2);
    EXPECT_TRUE(w->dblcbFilialExit());
    EXPECT_EQ(f.boxes.count(), 1);
    w->actCancelarExecute();

    const struct {
        const char *what;
        QVariant filial;
        QString nome;
        int tipo;
        QString mensagem; // empty: saved
    } cases[] = {
        {"no branch", QVariant(), u"PESO"_s, 0, u"Informe a filial!"_s},
        {"no name", 1, u" "_s, 0, u"Informe o nome do layout!"_s},
        {"first weight layout", 1, u"peso matriz"_s, 0, {}},
        {"second weight layout", 1, u"PESO 2"_s, 0,
         u"Já existe um layout criado para esta filial!"_s},
        {"shelf layout", 1, u"GONDOLA A"_s, 3, {}},
        {"second shelf layout", 1, u"GONDOLA B"_s, 3, {}},
    };
    for (const auto &c : cases) {
        f.boxes.clear();
        novo(*w, c.filial, c.nome, c.tipo);
        w->actSalvarExecute();
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(f.boxes.empty()) << c.what << f.boxes.texts().join(u"|"_s).toStdString();
        } else {
            EXPECT_EQ(f.boxes.texts(), QStringList{c.mensagem}) << c.what;
            w->actCancelarExecute();
        }
    }
    // Codes continue above every company's; the name is kept in upper case.
    EXPECT_EQ(f.db.scalar(u"SELECT COD_LAYOUT FROM VD_LAYOUT_ETIQUETAS WHERE NOME_LAYOUT ="
                          " 'PESO MATRIZ'"_s)
                  .toInt(),
              8);
    w->listaTodos();
    EXPECT_EQ(w->registros().RecordCount(), 3) << "the company's layouts only";
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmLayoutEtiqPesoItemSepAut"_s);
    w->actAlterarExecute();
    w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmLayoutEtiqPesoItemSepAut-registro"_s);
}

TEST(FrmLayoutEtiqPesoItemSepAut, DesigningStoresTheDesignAndATypeChangeStartsFromTheNewType)
{
    RegistroLayouts f;
    auto w = f.abre();
    novo(*w, 2, u"VOLUMES"_s, 4);
    // The designer closes without a change: the window asks, Yes stores the report's own design.
    QString caption;
    w->executaDesigner = [&caption](report::ReportDesigner &d) { caption = d.windowTitle(); };
    f.boxes.answerYes();
    w->btnDesignClick();
    EXPECT_EQ(caption, u":: Tarvo :: Layout de Etiquetas - Designer"_s);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Deseja salvar as alterações?"_s});
    const int codigo = w->registros().FieldByName(u"COD_LAYOUT"_s).AsInteger();
    ASSERT_GT(codigo, 0);
    const QString gravado = DesignLayoutEtiqueta(f.db, codigo);
    EXPECT_EQ(LeDesignEtiqueta(gravado, 4).page.widthMm, 85);
    EXPECT_EQ(w->registros().State(), db::DatasetState::Edit) << "back in edit mode";

    // The preview shows the stored type's report with the newest finalised order's labels.
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES (1, 3, 'CLIENTE')"_s);
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO, VOLUME, DATA)"
              " VALUES (1, 70, 1, 3, 'F', '2', ?)"_s,
              {QDateTime(QDate(2026, 3, 2), QTime(8, 0))});
    QStringList vistas;
    QString pagina;
    w->destinos.tela = [&](const report::Document &d, const QString &titulo) {
        vistas << titulo;
        pagina = report::dumpPages(d);
    };
    f.boxes.clear();
    w->btnPreviewClick();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(vistas, QStringList{u"VOLUMES"_s});
    const QStringList textos = tarvo::testing::dumpTexts(pagina);
    EXPECT_TRUE(textos.contains(u"Controle de Volumes"_s));
    EXPECT_TRUE(textos.contains(u"1 / 2"_s) || textos.contains(u"1 de 2"_s))
        << pagina.toStdString();

    // Changed to the shelf type, the designer opens the shelf report's own design; an edit and
    // the designer's own question replace the stored design.
    w->registros().FieldByName(u"TIPO_ETIQUETA"_s).SetValue(3);
    double largura = 0;
    w->executaDesigner = [&largura](report::ReportDesigner &d) {
        largura = d.design().page.widthMm;
        d.edtAlturaBanda->setValue(d.edtAlturaBanda->value() - 1);
        d.done(0);
    };
    f.boxes.clear();
    f.boxes.answerYes();
    w->btnDesignClick();
    EXPECT_EQ(largura, 90);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Deseja salvar as alterações?"_s});
    EXPECT_EQ(LeDesignEtiqueta(DesignLayoutEtiqueta(f.db, codigo), 3).page.widthMm, 90);
    EXPECT_EQ(f.db.scalar(u"SELECT TIPO_ETIQUETA FROM VD_LAYOUT_ETIQUETAS WHERE COD_LAYOUT = ?"_s,
                          {codigo})
                  .toInt(),
              3);

    // A field the shelf data does not have: the design is not stored, the stored one stays.
    const QString antes = DesignLayoutEtiqueta(f.db, codigo);
    w->executaDesigner = [](report::ReportDesigner &d) {
        d.selectBand(
            d.lstBandas->row(d.lstBandas->findItems(u"Detalhe"_s, Qt::MatchExactly).value(0)));
        d.selectItem(0); // DESC_PROD
        d.edtTexto->clear();
        QTest::keyClicks(d.edtTexto, u"SENHA"_s);
        d.done(0);
    };
    f.boxes.clear();
    f.boxes.answerYes();
    w->btnDesignClick();
    ASSERT_EQ(f.boxes.count(), 2) << f.boxes.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(f.boxes.last().text, u"O design não foi gravado: O campo \"SENHA\" não existe na"
                                   " fonte de dados \"dbEtiqGondola\"."_s);
    EXPECT_EQ(DesignLayoutEtiqueta(f.db, codigo), antes);
}

TEST(FrmLayoutEtiqPesoItemSepAut, APreviewNeedsADesignFirst)
{
    RegistroLayouts f;
    auto w = f.abre();
    for (int tipo = 0; tipo <= 4; ++tipo) {
        novo(*w, 1, u"SEM DESIGN %1"_s.arg(tipo), tipo);
        if (tipo % 2 == 1)
            w->actSalvarExecute(), w->actAlterarExecute(); // saved but never designed
        int vistas = 0;
        w->destinos.tela = [&vistas](const report::Document &, const QString &) { ++vistas; };
        f.boxes.clear();
        w->btnPreviewClick();
        EXPECT_EQ(f.boxes.texts(),
                  QStringList{u"É necessário a criação do layout antes de seu preview!"_s})
            << tipo;
        EXPECT_EQ(vistas, 0);
        w->actCancelarExecute();
    }
}
