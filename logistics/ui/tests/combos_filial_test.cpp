// The branch combos of the logistics registers list the company's branches as every branch
// combo does: code in three digits and name, cut down to the user's own branches when his
// visibility says so.

#include "logistics/ui/frm_layout_etiq_peso_item_sep_aut.h"
#include "logistics/ui/frm_param_wms_via_express.h"
#include "logistics/ui/frm_parceiros_log_param.h"
#include "logistics/ui/listas_logistica.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/lookup_lists.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>

#include <functional>
#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

struct FixtureCombosFilial {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         pricing::registerPricingSchema, sales::registerSalesSchema,
         receivables::registerReceivablesSchema, purchasing::registerPurchasingSchema,
         receipt::registerReceiptSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    FixtureCombosFilial()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 5, 'ANA SOUZA', 'ANA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 1, 'MATRIZ LTDA', 'MATRIZ'), (1, 2, 'FILIAL NORTE LTDA', 'NORTE'),"
                " (1, 12, 'FILIAL SUL LTDA', NULL), (2, 9, 'OUTRA EMPRESA', 'OUTRA')"_s);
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
    ~FixtureCombosFilial()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
};

struct RegistroComFilial {
    const char *classe;
    const char *combo;
    std::function<std::unique_ptr<QWidget>(db::Database &)> abre;
};

template <typename W> std::unique_ptr<QWidget> abreRegistro(db::Database &db)
{
    return std::make_unique<W>(db, nullptr);
}

QStringList textosDoCombo(const QComboBox *c)
{
    QStringList t;
    for (int i = 0; i < c->count(); ++i)
        t << c->itemText(i);
    return t;
}

QList<int> codigosDoCombo(const QComboBox *c)
{
    QList<int> t;
    for (int i = 0; i < c->count(); ++i)
        t << c->itemData(i).toInt();
    return t;
}

} // namespace

TEST(CombosFilialLogistica, TheRegistersListTheBranchesAsTheSharedListWithTheUsersVisibility)
{
    const RegistroComFilial janelas[] = {
        {"TfrmLayoutEtiqPesoItemSepAut", "dblcbFilial", abreRegistro<TfrmLayoutEtiqPesoItemSepAut>},
        {"TfrmParamWMSViaExpress", "dblkcbbFilial", abreRegistro<TfrmParamWMSViaExpress>},
        {"TfrmParceirosLogParam", "dblkpFilial", abreRegistro<TfrmParceirosLogParam>},
    };
    for (const RegistroComFilial &j : janelas) {
        SCOPED_TRACE(j.classe);
        FixtureCombosFilial f;
        for (const bool soAsDele : {false, true}) {
            SCOPED_TRACE(soAsDele ? "the user's branches only" : "every branch");
            if (soAsDele) {
                f.db.exec(u"UPDATE TUSUARIOS SET HABVISFIL = 'S' WHERE COD_USER = 5"_s);
                f.db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES"
                          " (1, 5, 2), (1, 5, 12), (2, 5, 9)"_s);
            }
            const std::unique_ptr<QWidget> w = j.abre(f.db);
            const auto *combo = w->findChild<QComboBox *>(QString::fromLatin1(j.combo));
            ASSERT_NE(combo, nullptr);
            const app::LookupItems compartilhada =
                app::ComboFiliais(f.db, app::lookupScope(f.db, 1, 5), false);
            EXPECT_EQ(textosDoCombo(combo), app::itemTexts(compartilhada));
            const QStringList esperados =
                soAsDele ? QStringList{u"002-FILIAL NORTE LTDA"_s, u"012-FILIAL SUL LTDA"_s}
                         : QStringList{u"001-MATRIZ LTDA"_s, u"002-FILIAL NORTE LTDA"_s,
                                       u"012-FILIAL SUL LTDA"_s};
            EXPECT_EQ(textosDoCombo(combo), esperados);
            const QList<int> codigos = soAsDele ? QList<int>{2, 12} : QList<int>{1, 2, 12};
            EXPECT_EQ(codigosDoCombo(combo), codigos);
        }
    }
}

// The lists of the other logistics registers show the trade name after the same three digits.
TEST(CombosFilialLogistica, TheTradeNameListPadsTheCodeToThreeDigits)
{
    FixtureCombosFilial f;
    QStringList textos;
    for (const auto &[valor, texto] : ListaFiliais(f.db, 1))
        textos << texto;
    EXPECT_EQ(textos, (QStringList{u"001-MATRIZ"_s, u"002-NORTE"_s, u"012-"_s}));
}
