// The customer-list window: its menu row, the period refused whatever the filter, the user's
// name column, one seller hiding its column, and an unreadable registration date refused.
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_clientes.h"
#include "reports/ui/opcoes_relatorio.h"
#include "reports/ui/tests/foto_pagina.h"
#include "reports/ui/tests/janela_pela_linha.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

struct TelaClientes : ::testing::Test, reports::testing::VendasFixture {
    tarvo::testing::ScriptedMessages boxes;
    QList<report::Document> docs;

    TelaClientes()
    {
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        db.exec(
            u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 1, 'SANTOS', 'SP')"_s);
        db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 5, CIDADE = 1, DT_CADASTRO = '10/03/2024'"_s);
        db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 7, ATIVO = 'N' WHERE COD_CLI = 13"_s);
    }
    ~TelaClientes() override { report::setPreviewHook({}); }
    QString ultima() const { return docs.isEmpty() ? QString() : report::dumpPages(docs.last()); }
};

bool tem(const QString &dump, const QString &texto)
{
    return dump.contains(u"text "_s + texto + u"\n"_s);
}

} // namespace

TEST_F(TelaClientes, TheMenuRowOpensItAndItPrintsAsChosen)
{
    {
        const auto criada = reports::testing::CriadaPelaLinha(db, u"Clientes p/ vendedor"_s);
        EXPECT_NE(qobject_cast<TfrmClientes *>(criada.get()), nullptr);
    }
    TfrmClientes w(db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Relação de Clientes ::"_s);
    EXPECT_EQ(w.cbbVendedor->currentText(), u"000-TODOS"_s);
    EXPECT_EQ(w.cbbCondPagto->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(w.dbLckCidCli->currentIndex(), -1);
    EXPECT_EQ(w.wwrdgSituacao->ItemIndex(), 0);
    EXPECT_EQ(w.wwrdgCliAtivos->ItemIndex(), 0);
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmClientes"_s);

    // "Todos os Clientes" still checks the period.
    w.wwdtpIni->setDate(QDate(2024, 3, 2));
    w.wwdtpFim->setDate(QDate(2024, 3, 1));
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"Data inicial maior que a final!"_s});
    EXPECT_TRUE(docs.isEmpty());
    w.wwdtpFim->setDate(QDate(2024, 3, 2));

    ASSERT_TRUE(w.actImprimirExecute());
    QString dump = ultima();
    EXPECT_TRUE(tem(dump, u"ALFA"_s)) << dump.toStdString();
    EXPECT_TRUE(tem(dump, u"Vendedor"_s)) << "every seller: the column shown";
    EXPECT_TRUE(tem(dump, u"INATIVO"_s)) << "both situations: the column shown";
    EXPECT_TRUE(tem(dump, u"Cidade    : Todas"_s));
    EXPECT_TRUE(tem(dump, u"Período : Todos clientes exibidos"_s));
    EXPECT_TRUE(tem(dump, u"Total de Registros: 4"_s));
    reports::testing::fotoPagina(docs.last(), u"TfrmClientes-pagina"_s);

    db.exec(u"UPDATE TUSUARIOS SET TIPO_EXIBICAO = 1"_s);
    w.cbbVendedor->setCurrentIndex(w.cbbVendedor->findText(u"005-ANA"_s));
    w.dbLckCidCli->setCurrentIndex(0);
    w.wwrdgSituacao->setItemIndex(1);
    w.ckbdesc->setChecked(true);
    db.exec(u"UPDATE TCLIENTES SET DESCONTO = 3 WHERE COD_CLI IN (10, 11)"_s);
    ASSERT_TRUE(w.actImprimirExecute());
    dump = ultima();
    EXPECT_TRUE(tem(dump, u"ALFA LTDA"_s)) << dump.toStdString();
    EXPECT_FALSE(tem(dump, u"ALFA"_s));
    EXPECT_FALSE(tem(dump, u"GAMA LTDA"_s)) << "without discount";
    EXPECT_FALSE(tem(dump, u"Vendedor"_s)) << "one seller: the column hidden";
    EXPECT_FALSE(tem(dump, u"ATIVO"_s)) << "one situation: the column hidden";
    EXPECT_TRUE(tem(dump, u"Vendedor  : 005-ANA"_s));
    EXPECT_TRUE(tem(dump, u"Cidade    : SANTOS"_s));
    EXPECT_TRUE(tem(dump, u"Situação  : Ativos"_s));
    EXPECT_TRUE(tem(dump, u"Filtros: Com Desconto e Com Controle de Crédito"_s));
}

TEST_F(TelaClientes, AnUnreadableRegistrationDateRefusesOnlyTheRegistrationPeriod)
{
    db.exec(u"UPDATE TCLIENTES SET DT_CADASTRO = '31/02/2024' WHERE COD_CLI = 12"_s);
    TfrmClientes w(db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    ASSERT_TRUE(w.actImprimirExecute()) << "Todos os Clientes";
    w.wwrdgCliAtivos->setItemIndex(1);
    w.wwdtpIni->setDate(QDate(2024, 3, 1));
    w.wwdtpFim->setDate(QDate(2024, 3, 25));
    EXPECT_FALSE(w.actImprimirExecute());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(
        u"Erro ao realizar pesquisa. DT_CADASTRO com formato inválido. Caso o erro persista entre"
        " em contato com o Suporte Tecnico. - Msg Org: "_s))
        << boxes.shown()[0].text.toStdString();
    EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Error);
    EXPECT_EQ(docs.size(), 1);

    db.exec(u"UPDATE TCLIENTES SET DT_CADASTRO = '20/02/2024' WHERE COD_CLI = 12"_s);
    ASSERT_TRUE(w.actImprimirExecute());
    const QString dump = ultima();
    EXPECT_TRUE(tem(dump, u"Período : 01/03/2024 à 25/03/2024"_s)) << dump.toStdString();
    EXPECT_TRUE(tem(dump, u"Total de Registros: 3"_s)) << "GAMA registered in February";
}
