// The customer history window: its menu row, the customer typed, the refusals in order, the
// customer lookup opened for an empty code, and the months printed.
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/ry_check_combo.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/tests/foto_pagina.h"
#include "reports/ui/tests/janela_pela_linha.h"
#include "reports/ui/tr_hist_cliente.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

struct TelaHistorico : ::testing::Test, reports::testing::VendasFixture {
    tarvo::testing::ScriptedMessages boxes;
    QList<report::Document> docs;

    TelaHistorico()
    {
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        pedido({.codigo = 1, .data = dia(5, 2), .valor = 100});
        pedido({.codigo = 2, .data = dia(25), .valor = 40, .tipoMovto = 2});
    }
    ~TelaHistorico() override { report::setPreviewHook({}); }
};

} // namespace

TEST_F(TelaHistorico, TheMenuRowOpensItRefusesInOrderAndPrintsByMonth)
{
    {
        const auto criada = reports::testing::CriadaPelaLinha(db, u"Historico do cliente"_s);
        EXPECT_NE(qobject_cast<TR_Hist_cliente *>(criada.get()), nullptr);
    }
    TR_Hist_cliente w(db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Histórico do Cliente ::"_s);
    EXPECT_EQ(w.cbdiv->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(w.cxckhbxTipoMovto->checkedTexts().size(), 2) << "the first two types";
    tarvo::testing::expectFitsClerkScreens(&w, u"TR_Hist_cliente"_s);

    EXPECT_FALSE(w.Edit1Exit()) << "no code: the lookup";
    ASSERT_NE(w.consulta(), nullptr);
    EXPECT_TRUE(w.consulta()->isVisible());
    w.consulta()->close();
    w.Edit1->setText(u"99"_s);
    EXPECT_FALSE(w.Edit1Exit());
    w.Edit1->setText(u"10"_s);
    EXPECT_TRUE(w.Edit1Exit());
    EXPECT_EQ(w.DBEdit1->text(), u"ALFA"_s);

    w.wwdtpIni->setDate(QDate(2024, 3, 2));
    w.wwdtpFim->setDate(QDate(2024, 3, 1));
    EXPECT_FALSE(w.btnImprimeClick());
    w.wwdtpIni->setDate(QDate(2024, 3, 1));
    w.Edit1->clear();
    EXPECT_FALSE(w.btnImprimeClick());
    w.Edit1->setText(u"10"_s);
    for (int i = 0; i < w.cxckhbxTipoMovto->count(); ++i)
        w.cxckhbxTipoMovto->setChecked(i, false);
    EXPECT_FALSE(w.btnImprimeClick());
    w.cxckhbxTipoMovto->setChecked(0, true);
    w.cxckhbxTipoMovto->setChecked(1, true);
    EXPECT_FALSE(w.btnImprimeClick()) << "no order on 01/03";
    EXPECT_EQ(
        boxes.texts(),
        (QStringList{u"Cliente não cadastrado"_s, u"A data inicial é maior que a data final"_s,
                     u"Cliente não informado!"_s, u"Selecione pelo menos um Tipo de Movimento!"_s,
                     u"Não há informação no período e filtros informados!"_s}));
    EXPECT_TRUE(docs.isEmpty());

    w.wwdtpIni->setDate(QDate(2024, 2, 1));
    w.wwdtpFim->setDate(QDate(2024, 3, 25));
    ASSERT_TRUE(w.btnImprimeClick());
    ASSERT_EQ(docs.size(), 1);
    const QString dump = report::dumpPages(docs[0]);
    for (const QString &t :
         {u"Histórico do Cliente : ALFA"_s, u"Total do Mês: 2"_s, u"Total do Mês: 3"_s,
          u"Período : 01/02/2024 à 25/03/2024"_s, u"Valor: 140,00"_s})
        EXPECT_TRUE(dump.contains(u"text "_s + t + u"\n"_s)) << t.toStdString() << "\n"
                                                             << dump.toStdString();
    reports::testing::fotoPagina(docs[0], u"TR_Hist_cliente-pagina"_s);
}
