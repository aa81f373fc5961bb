#pragma once

// The pricing windows' test database: a company with two waiting entry items, two lists and a
// range, the application context, and the window open on it.

#include "pricing/ui/f_altera_preco_ii.h"
#include "pricing/ui/frm_alteracao_precos_iii.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "pricing/ui/pricing_windows.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

namespace tarvo::pricing::testing {

using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

// Company 1, branch 1. Entry 100 (invoice 5544 of DISTRIBUIDORA SUL, CFOP 1102 enabling
// pricing) brings 10 ARROZ at 16.00 and 5 FEIJAO at 9.00, both waiting (FLAG 'A'); an item of
// an operation without pricing is never offered. ARROZ (cost 15.00, price 20.00, stock 40) is
// in list "L1" at 22.00 with a range; FEIJAO is in no list.
struct Janela {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, inventory::registerInventorySchema,
                    purchasing::registerPurchasingSchema, sales::registerSalesSchema,
                    catalogue::registerCatalogueSchema, payables::registerPayablesSchema,
                    invoicing::registerInvoicingSchema, pricing::registerPricingSchema}};
    tarvo::testing::ScriptedMessages boxes;
    std::vector<QString> previas;
    QPointer<TF_alteraprecoII> w;

    // `terceira`: the price change III window instead of the pricing window.
    explicit Janela(bool comItens = true, const std::function<void(db::Database &)> &antes = {},
                    bool terceira = false)
    {
        db::Database &db = t.db();
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(user);
        app::registerUsageLogRoutines();
        report::setPreviewHook(
            [this](const report::Document &, const QString &titulo) { previas.push_back(titulo); });
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_CUSTOPORFILIAL,"
                " CONS_VRCOMPRA_IGUAL, QTD_CASAS_DECIM_CUST_REPOS, HAB_PRECIFICACAO_CUSTO_MEDIO,"
                " HAB_DIG_DESCR_PRODUTO) VALUES (0, 'N', 'N', 2, 0, 'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA,"
                " VR_VENDA, LUCRO, ESTOQUE, INC_ICM) VALUES"
                " (1, 1, 'ARROZ TIPO 1 5KG', 'FD', 15, 20, 33.33, 40, 'S'),"
                " (1, 2, 'FEIJAO CARIOCA 1KG', 'KG', 8, 10, 25, 5, 'S')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
                " (1, 10, 'DISTRIBUIDORA SUL LTDA', 'DISTRIBUIDORA SUL')"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, ESTORNO,"
                " HAB_PRECIFICACAO) VALUES (1, 1, '1102', 'COMPRA P/ COMERCIALIZACAO', 'N', 'S'),"
                " (1, 2, '1949', 'OUTRA ENTRADA', 'N', 'N')"_s);
        const QDateTime entrada(QDate(2026, 12, 10), QTime());
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, DATA, COD_DIV, COD_FORN, DOC, CFOP, TIPO)"
                " VALUES (1, 100, ?, 1, 10, 5544, '1102', '1'), (1, 101, ?, 1, 10, 5545, '1949',"
                " '1')"_s,
                {entrada, entrada});
        if (comItens) {
            db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, FLAG, VRUNIT,"
                    " VR_TOTAL, VR_LV_CONTABIL, VR_LV_ICMS, VR_ICMS_ST, ICMS,"
                    " COD_FIL_EST_FISICO) VALUES"
                    " (1, 100, 1, '1', 10, 'A', 16, 160, 160, 19.2, 0, 12, 1),"
                    " (1, 100, 2, '2', 5, 'A', 9, 45, 45, 5.4, 0, 12, 1),"
                    " (1, 101, 1, '1', 3, 'A', 16, 48, 48, 5.76, 0, 12, 1)"_s);
        }
        const QDateTime jan(QDate(2026, 1, 1), QTime());
        const QDateTime fim(QDate(2030, 12, 31), QTime());
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO,"
                " PERCREAJUSTEPADRAO, PERCDESCONTOMAXIMO, PERCCOMISSAO, TIPO_ALTERACAO,"
                " TIPO_COMISSAO, COD_FIL_PDR, DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL) VALUES"
                " (1, 'L1', 'LISTA VAREJO', 'S', 10, 5, 2, 0, 0, 1, ?, ?),"
                " (1, 'L2', 'LISTA ATACADO', 'S', 5, 3, 1, 1, 1, 1, ?, ?)"_s,
                {jan, fim, jan, fim});
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_CUSTO_ATUAL,"
                " PERC_LUCRO, VR_VENDA, VLR_MIN, DESCONTO_MAXIMO, PER_COMISSAO, ATIVO, DESTAQUE)"
                " VALUES (1, 'L1', 1, 20, 10, 22, 20.9, 5, 2, 'S', 'N')"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN,"
                " QTD_MAX, PERC_REAJUSTE, VLR_VENDA, PERC_DESCONTO) VALUES"
                " (7, 1, 'L1', 1, 10, 50, 5, 21, 2)"_s);
        if (antes)
            antes(db);
        if (terceira)
            w = new TfrmAlteracaoPrecosIII(db);
        else
            w = new TF_alteraprecoII(db);
        w->show();
        QCoreApplication::processEvents();
    }
    ~Janela()
    {
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }
    QVariant valor(const QString &sql, const QVariantList &params = {})
    {
        return t.db().scalar(sql, params);
    }
    QString flag(int lanc, int item)
    {
        return valor(
                   u"SELECT FLAG FROM CE_MOVIM_ITEM WHERE COD_EMP = 1 AND LANC = ? AND ITEM = ?"_s,
                   {lanc, item})
            .toString()
            .trimmed();
    }
    int estagiados(const QString &condicao = QString())
    {
        return valor(u"SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM_ALTPRECO WHERE COD_EMP = 1 AND"
                     " COD_PROD = 1"_s +
                     condicao)
            .toInt();
    }
    // Moves to the waiting item of the product.
    void item(const QString &produto)
    {
        ASSERT_TRUE(w->itens().Locate(u"PRODUTO"_s, produto));
        w->CarregaProdutoEntrada();
    }
    // "Alterar Custo" answered Yes: the window edits the current item's product.
    void inicia()
    {
        boxes.answerYes();
        w->bbAlterarClick();
        ASSERT_TRUE(w->editando());
    }
    // The window fits a clerk's screens (its pictures saved where TARVO_PICTURES says).
    void foto(const QString &nome)
    {
        QCoreApplication::processEvents();
        tarvo::testing::expectFitsClerkScreens(w, nome);
    }
};

inline QStringList titulos(QTableView *grade)
{
    QStringList out;
    for (int i = 0; i < grade->model()->columnCount(); ++i)
        out << grade->model()->headerData(i, Qt::Horizontal).toString();
    return out;
}

// Browsing: the item grid and the two starting buttons; editing: the other way round.
inline void confereEstado(const Janela &j, bool editando)
{
    TF_alteraprecoII &w = *j.w;
    EXPECT_EQ(w.editando(), editando);
    EXPECT_EQ(w.DBGrid1->isEnabled(), !editando);
    EXPECT_EQ(w.bbAlterar->isEnabled(), !editando);
    EXPECT_EQ(w.bbFinalizar->isEnabled(), !editando);
    EXPECT_EQ(w.bbsalvar->isEnabled(), editando);
    EXPECT_EQ(w.bbCancelar->isEnabled(), editando);
    EXPECT_EQ(w.rdgTipoST->isEnabled(), editando);
    EXPECT_EQ(w.DBEdit1->isReadOnly(), !editando);
    const bool gradeEditavel =
        bool(w.wwdbgrdListas->model()->flags(w.wwdbgrdListas->model()->index(0, 3)) &
             Qt::ItemIsEditable);
    EXPECT_EQ(gradeEditavel, editando);
}

} // namespace tarvo::pricing::testing
