#pragma once

// The settlement tests' company as the collection windows see it: company 1, user 7 logged
// in, the scripted message box, and the opening of a receivables menu row.

#include "collection/ui/cobrebem_windows.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/window_opener.h"
#include "receivables/receivables_menu.h"
#include "receivables/tests/settlement_fixture.h"

#include <gtest/gtest.h>

namespace tarvo::collection::testing {

struct JanelaCobrancaFixture : tarvo::receivables::testing::SettlementFixture {
    tarvo::testing::ScriptedMessages boxes;

    JanelaCobrancaFixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        db::TRyApplicationContext::SetUserData(user);
    }
    ~JanelaCobrancaFixture() { db::TRyApplicationContext::SetConnections(nullptr); }

    // User 7 may add and change in the routine of that item of "Cobrança Escritural".
    void direito(int item)
    {
        db.exec(QStringLiteral("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU,"
                               " ITEM, INCLUIR, ALTERAR) VALUES (1, 7, ?, ?, ?, 'S', 'S')"),
                {receivables::SistemaContasReceber(), receivables::kMenuCobrancaEscritural, item});
    }

    // The window the receivables menu row of that caption opens.
    template <class Janela> Janela *abreDoMenu(const QString &caption)
    {
        registerCobreBemWindows();
        const auto *linha = app::LinhaPorCaption(receivables::TabelaMenuReceber(), caption);
        EXPECT_NE(linha, nullptr);
        return linha ? qobject_cast<Janela *>(
                           ui::windowOpener().open(linha->classe, ui::ModoAbertura()))
                     : nullptr;
    }
};

} // namespace tarvo::collection::testing
