// The product x batch conference: labels by their record (validity, a product outside the
// batch), the manual count of a package, and the release refused without a password.

#include "barcode/ui/frm_codebar_conf_peso_prod_lote.h"

#include "barcode/expedicao/tests/expedicao_fixture.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;
using tarvo::testing::kEtiqueta1306;

namespace {

struct LoteFixture : tarvo::testing::ExpedicaoFixture {
    tarvo::testing::ScriptedMessages mensagens;
    LoteFixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 5;
        user.companyCode = 1;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV) VALUES (1, 1)"_s);
    }
    ~LoteFixture() { db::TRyApplicationContext::ResetForTesting(); }
    double conferidoLote(int produto)
    {
        return valor(u"SELECT COALESCE(SUM(QTD), 0) FROM VD_LOTE_CADPED_CONF WHERE COD_PROD = ?"_s, {produto})
            .toDouble();
    }
};

} // namespace

TEST(TfrmCodeBarConfPesoProdLote, LabelsPackagesByHandAndTheRelease)
{
    LoteFixture f;
    auto w = std::make_unique<TfrmCodeBarConfPesoProdLote>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->edtLote->setText(u"77"_s);
    w->PesquisaLote();
    ASSERT_EQ(w->grdProdutos->rowCount(), 2);
    EXPECT_TRUE(w->grdProdutos->isColumnHidden(3));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_conf_peso_prod_lote"_s);

    // The label (validity 15/03, today 12/03) records its balance at once.
    w->edtLeitura->setText(kEtiqueta1306);
    w->Le();
    EXPECT_DOUBLE_EQ(f.conferidoLote(1306), 5);
    f.db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET DT_VALIDADE = '2024-03-11'"_s);
    w->edtLeitura->setText(kEtiqueta1306);
    w->Le();
    EXPECT_EQ(f.mensagens.texts(), QStringList{u"Etiqueta com data de validade vencida (11/03/2024)."_s});
    f.db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET COD_PROD = 9999"_s);
    w->edtLeitura->setText(kEtiqueta1306);
    w->Le();
    EXPECT_EQ(w->lblUltimoProduto->text(), u"Produto não relacionado no lote."_s);
    EXPECT_DOUBLE_EQ(f.conferidoLote(1306), 5);

    // By hand: a package read, 1 typed: 6 units with the product's bar code.
    w->rbManual->setChecked(true);
    EXPECT_TRUE(w->edtQtdUnit->isVisible());
    w->edtLeitura->setText(u"17891234567892"_s);
    w->Le();
    EXPECT_DOUBLE_EQ(w->edtQtdUnit->value(), 6);
    w->edtQuantidade->setValue(1);
    w->GravaManual();
    EXPECT_DOUBLE_EQ(f.conferidoLote(1306), 11);
    EXPECT_EQ(f.valor(u"SELECT COD_ETIQUETA FROM VD_LOTE_CADPED_CONF WHERE SEQ = 2"_s).toString(),
              u"7891234567895"_s);

    // A title click orders the list by it, a second one the other way.
    w->grdProdutos->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(w->grdProdutos->item(0, 1)->text(), u"QUEIJO MUSSARELA"_s);
    w->grdProdutos->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(w->grdProdutos->item(0, 1)->text(), u"REQUEIJAO CX"_s);

    // No release password stored: the panel does not open.
    f.mensagens.clear();
    w->grdProdutos->setCurrentCell(0, 0); // REQUEIJAO CX, not read
    w->LiberaItem();
    EXPECT_EQ(f.mensagens.texts(), QStringList{u"Senha para liberação não cadastrada."_s});
    EXPECT_FALSE(w->pnlSenha->isVisible());
}
