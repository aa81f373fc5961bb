#include "stock/ui/rptrel_controle_sif_entradas.h"
#include "stock/ui/rptrel_controle_sif_romaneio.h"
#include "stock/ui/rptrel_controle_sif_saidas.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/ry_check_combo.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/sif_load_sheet.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 with two branches, two states, one active category, one supplier and two drivers.
// The windows' queries are watched: they keep the arguments they were called with and return
// the rows the test sets.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    commercial::registerCommercialSchema, purchasing::registerPurchasingSchema,
                    invoicing::registerInvoicingSchema, logistics::registerLogisticsSchema}};
    ScriptedMessages boxes;
    std::vector<QString> previews;
    std::optional<RotinaSIF> called;
    ParametrosControleSIF params;
    std::optional<PRC_ERP_CONTROLE_SIF_ROMANEIO_Args> romaneio;
    db::RowSet result;
    QString failure;

    Fixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::Database &db = t.db();
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL SUL')"_s);
        db.exec(u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO) VALUES ('MG', 'MINAS GERAIS'),"
                " ('SP', 'SÃO PAULO')"_s);
        db.exec(u"INSERT INTO CE_CLASSE_SIF (COD_EMP, COD_CLASSE_SIF, DESCRICAO, ATIVO) VALUES"
                " (1, 1, 'CARNES', 'S'), (1, 2, 'INATIVA', 'N')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
                " (1, 100, 'FRIGORÍFICO ALFA LTDA', 'ALFA')"_s);
        db.exec(u"INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME) VALUES (1, 1, 'JOÃO'),"
                " (1, 2, 'PEDRO')"_s);
        report::setPreviewHook([this](const report::Document &doc, const QString &) {
            previews.push_back(report::dumpPages(doc));
        });
    }
    ~Fixture() { report::setPreviewHook({}); }

    void watch(TrptrelControleSIF &w)
    {
        w.consulta = [this](db::Database &, RotinaSIF rotina, const ParametrosControleSIF &p) {
            called = rotina;
            params = p;
            if (!failure.isEmpty())
                throw Error(failure);
            return result;
        };
    }

    // The load sheet window's query: its arguments kept, the rows the test sets returned.
    void watch(TrptrelControleSIFRomaneio &w)
    {
        w.consulta = [this](db::Database &, const PRC_ERP_CONTROLE_SIF_ROMANEIO_Args &args) {
            romaneio = args;
            if (!failure.isEmpty())
                throw Error(failure);
            return result;
        };
    }

    void someRows()
    {
        result.columns = {u"CODIGO"_s, u"DESCRICAO"_s,      u"QTD"_s,          u"UF"_s,
                          u"ESTADO"_s, u"COD_CLASSE_SIF"_s, u"DESCRICAO_SIF"_s};
        result.rows = {{1, u"PICANHA"_s, 12.5, u"SP"_s, u"SÃO PAULO"_s, 1, u"CARNES"_s}};
    }
};

void choose(QGroupBox *radio, int index)
{
    TrptrelControleSIF::SetItemIndex(radio, index);
}

} // namespace

TEST(RptrelControleSIF, EntriesShowTheFiltersAndRebuildTheGroupingFromTheEmissionFilter)
{
    Fixture f;
    TrptrelControleSIFEntradas w(f.t.db());
    f.watch(w);
    w.FormShow();
    EXPECT_EQ(w.windowTitle(), u":: Controle SIF/SISP - Entradas ::"_s);
    EXPECT_EQ(w.cxckhbxFilial->text(), u"000-TODAS"_s);
    EXPECT_EQ(w.cmbUF->currentText(), u"XX-TODAS"_s);
    EXPECT_EQ(w.cmbSIF->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(w.cmbSIF->count(), 2); // the inactive category is not offered
    EXPECT_TRUE(w.chkImpDevolucao->isChecked());
    EXPECT_TRUE(w.chkImpTransferencia->isChecked());
    EXPECT_EQ(w.wwdtpDtIni->date(), QDate::currentDate());
    EXPECT_EQ(TrptrelControleSIF::Items(w.wwrdgAgrupamento),
              (QStringList{u"Fornecedor"_s, u"Sintético"_s}));
    choose(w.wwrdgFiltroEmissao, 2);
    w.wwrdgFiltroEmissaoChange();
    EXPECT_EQ(TrptrelControleSIF::Items(w.wwrdgAgrupamento),
              (QStringList{u"Classificação SIF"_s, u"Mercadoria - UF"_s, u"UF - Mercadoria"_s,
                           u"Sintético"_s}));
    EXPECT_EQ(TrptrelControleSIF::ItemIndex(w.wwrdgAgrupamento), 0);
}

TEST(RptrelControleSIF, EntriesClassByStateCallTheGroupedRoutineWithOrder2AndDisplay3)
{
    Fixture f;
    f.someRows();
    TrptrelControleSIFEntradas w(f.t.db());
    f.watch(w);
    w.FormShow();
    w.wwdtpDtIni->setDate(QDate(2026, 3, 1));
    w.wwdtpDtFim->setDate(QDate(2026, 3, 31));
    choose(w.wwrdgFiltroEmissao, 3);
    w.wwrdgFiltroEmissaoChange();
    choose(w.wwrdgAgrupamento, 2); // "UF - Classe"
    w.chkImpDevolucao->setChecked(false);
    w.chkImpTransferencia->setChecked(false);
    ASSERT_TRUE(w.actImprimirExecute());
    EXPECT_EQ(f.called, RotinaSIF::EntradasAgrup);
    EXPECT_EQ(f.params.PTIPO_ORDEM, 2);
    EXPECT_EQ(f.params.PTIPO_EXIB, 3);
    EXPECT_EQ(f.params.PCOD_EMP, 1);
    EXPECT_EQ(f.params.PCOD_DIV, u"(0)"_s);
    EXPECT_EQ(f.params.PDATA_INI, u"2026-03-01"_s);
    EXPECT_EQ(f.params.PDATA_FIM, u"2026-03-31"_s);
    EXPECT_EQ(f.params.PCOD_FORN, 0);
    EXPECT_EQ(f.params.PUF, u"XX"_s);
    EXPECT_EQ(f.params.PCLASSE_SIF, 0);
    EXPECT_EQ(f.params.PTIPODEV, u"N"_s);
    EXPECT_EQ(f.params.PTIPOTRANS, u"N"_s);
    EXPECT_EQ(f.params.PCALQTD, u"0"_s);
    ASSERT_EQ(f.previews.size(), 1u);
    for (const QString &text :
         {u"text Controle SIF - Entradas"_s, u"text 0 - TODOS"_s, u"text Classe"_s,
          u"text SP-SÃO PAULO"_s, u"text 1-PICANHA"_s, u"text 12,500"_s})
        EXPECT_TRUE(f.previews.front().contains(text)) << text.toStdString();
    EXPECT_TRUE(w.stbPainel0->text().isEmpty());
}

TEST(RptrelControleSIF, ExitsPassTheirOwnIndexAndTitleSifOrSisp)
{
    Fixture f;
    f.someRows();
    TrptrelControleSIFSaidas w(f.t.db());
    f.watch(w);
    w.FormShow();
    // Until the filter changes the grouping keeps its designed items.
    EXPECT_EQ(TrptrelControleSIF::Items(w.wwrdgAgrupamento),
              (QStringList{u"Classificação SIF/SISP"_s, u"Produto - UF"_s, u"UF - Produto"_s,
                           u"Sintético"_s}));
    choose(w.wwrdgFiltroEmissao, 2);
    w.wwrdgFiltroEmissaoChange();
    choose(w.wwrdgAgrupamento, 2);
    choose(w.wwrdgFiltroSIFSISP, 1);
    ASSERT_TRUE(w.actImprimirExecute());
    EXPECT_EQ(f.called, RotinaSIF::SaidasAgrupProd);
    EXPECT_EQ(f.params.PTIPO_ORDEM, 2);
    EXPECT_EQ(f.params.PTIPO_EXIB, 2);
    ASSERT_EQ(f.previews.size(), 1u);
    EXPECT_TRUE(f.previews.front().contains(u"text Controle SISP - Saídas"_s));
    EXPECT_TRUE(f.previews.front().contains(u"text Categoria SISP:"_s));

    choose(w.wwrdgAgrupamento, 3);
    ASSERT_TRUE(w.actImprimirExecute());
    EXPECT_EQ(f.called, RotinaSIF::SaidasSintetico);
    EXPECT_EQ(f.params.PTIPO, 2);
    EXPECT_TRUE(f.previews.back().contains(u"text Controle SISP - Saídas Sintético"_s));
}

TEST(RptrelControleSIF, ChecksEmptyResultsAndRoutineErrorsStopThePrint)
{
    Fixture f;
    TrptrelControleSIFEntradas w(f.t.db());
    f.watch(w);
    w.FormShow();
    w.cxckhbxFilial->setChecked(0, false);
    EXPECT_FALSE(w.actImprimirExecute());
    w.cxckhbxFilial->setChecked(1, true);
    w.wwdtpDtIni->setDate(QDate(2026, 3, 2));
    w.wwdtpDtFim->setDate(QDate(2026, 3, 1));
    EXPECT_FALSE(w.actImprimirExecute());
    w.wwdtpDtFim->setDate(QDate(2026, 3, 2)); // equal dates pass
    EXPECT_FALSE(w.actImprimirExecute());     // nothing to print
    EXPECT_EQ(f.params.PCOD_DIV, u"(1)"_s);
    EXPECT_TRUE(w.stbPainel0->text().isEmpty());

    // "Sintético" under "Fornecedor" passes @PTIPO 0.
    choose(w.wwrdgAgrupamento, 1);
    f.failure = u"conexão perdida"_s;
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(f.called, RotinaSIF::EntradasSintetico);
    EXPECT_EQ(f.params.PTIPO, 0);
    EXPECT_EQ(
        f.boxes.texts(),
        (QStringList{u"Informe ao menos uma filial!"_s, u"Data final menor que inicial"_s,
                     u"Não há dados a serem impressos!"_s,
                     u"Erro ao realizar pesquisa SINTÉTICA! Msg.Original: conexão perdida"_s}));
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(w.stbPainel0->text(), u"ERRO!"_s);
    EXPECT_TRUE(f.previews.empty());
}

TEST(RptrelControleSIF, TheSupplierCodeIsLookedUpAndNamedInTheHeader)
{
    Fixture f;
    f.someRows();
    TrptrelControleSIFEntradas w(f.t.db());
    f.watch(w);
    w.FormShow();
    w.edtCodForn->setText(u"999"_s);
    EXPECT_FALSE(w.edtCodFornExit());
    EXPECT_EQ(f.boxes.texts(), (QStringList{u"Fornecedor não cadastrado"_s}));
    w.edtCodForn->setText(u"100"_s);
    EXPECT_TRUE(w.edtCodFornExit());
    EXPECT_EQ(w.edtFantasia->text(), u"ALFA"_s);
    choose(w.wwrdgAgrupamento, 1); // synthetic
    ASSERT_TRUE(w.actImprimirExecute());
    EXPECT_EQ(f.params.PCOD_FORN, 100);
    EXPECT_TRUE(f.previews.back().contains(u"text 100 - ALFA"_s));
    EXPECT_TRUE(f.previews.back().contains(u"text Controle SIF - Entradas - Sintético"_s));

    // Clicking the code clears both; the lookup's choice arrives when the window is activated.
    w.edtCodFornClick();
    EXPECT_TRUE(w.edtCodForn->text().isEmpty());
    EXPECT_TRUE(w.edtFantasia->text().isEmpty());
    w.fornecedorEscolhido(100, u"ALFA"_s);
    EXPECT_TRUE(w.edtCodForn->text().isEmpty());
    w.FormActivate();
    EXPECT_EQ(w.edtCodForn->text(), u"100"_s);
    EXPECT_EQ(w.edtFantasia->text(), u"ALFA"_s);
}

TEST(RptrelControleSIF, LoadNumbersCompareAsNumbers)
{
    Fixture f;
    TrptrelControleSIFRomaneio w(f.t.db());
    f.watch(w);
    w.FormShow();
    EXPECT_EQ(w.windowTitle(), u":: Controle por Romaneio ::"_s);
    EXPECT_EQ(w.cmbMotorista->currentText(), u"000-TODOS"_s);
    w.rdbRomaneio->setChecked(true);
    EXPECT_EQ(w.lblA->text(), u"ao "_s);
    EXPECT_TRUE(w.cxEdtRomIni->isVisibleTo(&w));
    EXPECT_FALSE(w.wwdtpIni->isVisibleTo(&w));

    EXPECT_FALSE(w.actImprimirExecute());
    w.cxEdtRomIni->setText(u"10"_s);
    EXPECT_FALSE(w.actImprimirExecute());
    w.cxEdtRomFim->setText(u"9"_s);
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Informe Romaneio Inicial!"_s, u"Informe Romaneio Final!"_s,
                           u"Romaneio final menor que o inicial!"_s}));
    EXPECT_FALSE(f.romaneio.has_value());

    // 9 to 10: accepted; an empty result still goes to the preview.
    w.cxEdtRomIni->setText(u"9"_s);
    w.cxEdtRomFim->setText(u"10"_s);
    ASSERT_TRUE(w.actImprimirExecute());
    ASSERT_TRUE(f.romaneio.has_value());
    EXPECT_EQ(f.romaneio->PROM_INI, 9);
    EXPECT_EQ(f.romaneio->PROM_FIM, 10);
    EXPECT_EQ(f.romaneio->PTIPO, 1);
    EXPECT_EQ(f.romaneio->PMOTORISTA, 0);
    EXPECT_EQ(f.romaneio->PDATA_INI, QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    ASSERT_EQ(f.previews.size(), 1u);
    EXPECT_TRUE(f.previews.front().contains(u"text 9 ao 10"_s));
    EXPECT_TRUE(w.stbPainel0->text().isEmpty());
}

TEST(RptrelControleSIF, ThePeriodModeRefusesReversedDatesAndPassesTheDriver)
{
    Fixture f;
    TrptrelControleSIFRomaneio w(f.t.db());
    f.watch(w);
    w.FormShow();
    w.cmbMotorista->setCurrentIndex(2);
    w.wwdtpIni->setDate(QDate(2026, 3, 5));
    w.wwdtpFim->setDate(QDate(2026, 3, 4));
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(f.boxes.texts(), (QStringList{u"Data final menor que inicial!"_s}));
    w.wwdtpFim->setDate(QDate(2026, 3, 5));
    ASSERT_TRUE(w.actImprimirExecute());
    ASSERT_TRUE(f.romaneio.has_value());
    EXPECT_EQ(f.romaneio->PTIPO, 0);
    EXPECT_EQ(f.romaneio->PMOTORISTA, 2);
    EXPECT_EQ(f.romaneio->PROM_INI, 0);
    EXPECT_TRUE(f.previews.front().contains(u"text Período :"_s));
    EXPECT_TRUE(f.previews.front().contains(u"text 002-PEDRO"_s));
}
