#include "collection/ui/frm_ger_cob_escr.h"

#include "collection/ui/cobrebem_windows.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/form_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

TEST(FrmGerCobEscr, CarriesTheControlsThePortfolioWizardPresetsAndFits)
{
    registerCobreBemWindows();
    std::unique_ptr<QWidget> w(CriaFormPorNome(u"TfrmGerCobEscr"_s));
    ASSERT_TRUE(qobject_cast<TfrmGerCobEscr *>(w.get()));
    auto *c = static_cast<TfrmGerCobEscr *>(w.get());
    EXPECT_EQ(c->windowTitle(), u":: Central de Cobrança Escritural ::"_s);
    for (const char *nome :
         {"pgcPrincipal", "tbsRemessa", "tbsRetorno", "tbsAuditoria", "dblckFilialRemessa",
          "cbbBanco", "cbbBancoRet", "cbbCarCob", "cbbCarCobRet", "edtPathArqInt", "wwdbdtDataIni",
          "wwdbdtDataFim", "chbBoletoEmitido"})
        EXPECT_TRUE(c->findChild<QWidget *>(QLatin1String(nome))) << nome;
    EXPECT_EQ(c->pgcPrincipal->tabText(0), u"...&Remessa..."_s);
    EXPECT_EQ(c->pgcPrincipal->tabText(1), u"...&Retorno..."_s);
    EXPECT_EQ(c->pgcPrincipal->tabText(2), u"Auditoria Remessa/Retorno"_s);
    c->show();
    tarvo::testing::expectFitsClerkScreens(c, u"central-cobranca-escritural"_s);
    c->pgcPrincipal->setCurrentWidget(c->tbsRetorno);
    EXPECT_EQ(c->btnAcao->text(), u"Capturar"_s);
    c->pgcPrincipal->setCurrentWidget(c->tbsRemessa);
    EXPECT_EQ(c->btnAcao->text(), u"Gerar"_s);
    c->cxPesqClick();
    c->cbbCarCobChange();
}

} // namespace
