#include "retail/ui/frm_pe_carregamento.h"

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "retail/tests/van_fixture.h"
#include "retail/ui/pagina_passos.h"
#include "sales/senhas_liberacao.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;

namespace {

// The van-sales company with user 7 ANA logged in.
struct Carregamento : tarvo::retail::testing::VanFixture {
    tarvo::testing::ScriptedMessages boxes;

    Carregamento()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db());
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = kEmpresa;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = kEmpresa;
        usuario.userCode = 7;
        usuario.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
    }
    ~Carregamento() { db::TRyApplicationContext::ResetForTesting(); }

    QString status(int carga)
    {
        return valor(u"SELECT STATUS FROM PE_CARREGAMENTO WHERE ID_CARREGTO = ?"_s, {carga})
            .toString()
            .trimmed();
    }
    void le(TfrmPECarregamento &w, const QString &codigo, const QString &qtd)
    {
        w.edtCodBarras->setText(codigo);
        w.edtQtd->setText(qtd);
        w.btnAdicionar->click();
    }
};

} // namespace

// "Novo" is refused while the branch has a load in progress; once it is finished a new load
// opens on the conference page, where a bar code and a product code add ready-delivery units,
// and the effectuation puts the load in transit.
TEST(TfrmPECarregamento, NovoConferenceAndEffectuationPutTheLoadInTransit)
{
    Carregamento f;
    f.db().exec(u"INSERT INTO CE_PRODUTOS_COD_BARRAS (COD_EMP, COD_PROD, COD_BARRAS, FATOR, UNID)"
                " VALUES (1, 100, '7890000000017', 2, 'UN')"_s);
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Carregamento - Pronta Entrega ::"_s);
    ASSERT_GE(w->cbxFilial->count(), 1);
    EXPECT_EQ(w->cbxFilial->currentData().toInt(), 5);
    ASSERT_EQ(w->tblCarregamentos->rowCount(), 1);
    tarvo::testing::expectFitsClerkScreens(w, u"pe_carregamento_pesquisa"_s);

    w->btnNovo->click();
    EXPECT_EQ(f.boxes.texts().value(0), u"Filial Pronta Entrega já possui um carregamento em "
                                         "andamento! Não é possível criar outro!"_s);
    EXPECT_EQ(w->currentId(), w->pgPesquisa);

    f.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'F' WHERE ID_CARREGTO = 50"_s);
    f.boxes.clear();
    w->btnNovo->click();
    ASSERT_EQ(w->currentId(), w->pgConferencia) << f.boxes.texts().join(u" | "_s).toStdString();
    const int carga = w->carregamento();
    EXPECT_NE(carga, 50);
    EXPECT_EQ(f.status(carga), u"A"_s);
    EXPECT_EQ(w->tblCarregamentos->rowCount(), 2);

    f.le(*w, u"7890000000017"_s, u"3"_s); // 3 packs of 2
    f.le(*w, u"200"_s, u"4"_s);
    f.le(*w, u"999999"_s, u"1"_s);
    EXPECT_EQ(f.boxes.texts().value(0), u"Produto não encontrado!"_s);
    ASSERT_EQ(w->tblProdutos->rowCount(), 2);
    EXPECT_EQ(w->tblProdutos->item(0, 3)->text(), u"6,000"_s);
    EXPECT_EQ(w->tblProdutos->item(1, 3)->text(), u"4,000"_s);
    tarvo::testing::expectFitsClerkScreens(w, u"pe_carregamento_conferencia"_s);

    f.boxes.clear();
    f.boxes.answerYes();
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), w->pgEfetivar);
    EXPECT_EQ(f.status(carga), u"T"_s) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(w->nextButton()->isEnabled());
    tarvo::testing::expectFitsClerkScreens(w, u"pe_carregamento_efetivar"_s);
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), w->pgFim);
    delete w;
}

// "Cancelar" asks the reason and runs the cancellation on the step page; no reason, no change.
TEST(TfrmPECarregamento, CancelarAsksTheReasonAndCancelsTheLoad)
{
    Carregamento f;
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    ASSERT_EQ(w->tblCarregamentos->rowCount(), 1);
    f.boxes.answerYes().type(u""_s);
    w->btnCancelar->click();
    EXPECT_EQ(f.status(50), u"A"_s);
    EXPECT_EQ(w->currentId(), w->pgPesquisa);
    f.boxes.answerYes().type(u"desistência"_s);
    w->btnCancelar->click();
    EXPECT_EQ(w->currentId(), w->pgEfetivar);
    EXPECT_EQ(f.status(50), u"C"_s) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->operacao(), TfrmPECarregamento::Operacao::Cancelamento);
    delete w;
}

// A batch chosen with "Lote..." is linked to the load; a read of 12 where its orders need 10
// completes them and the other 2 go to the vehicle's ready-delivery row.
TEST(TfrmPECarregamento, ABatchLinkedTakesTheReadBeforeTheVehicle)
{
    Carregamento f;
    f.db().exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, SITUACAO) VALUES "
                "(1, 70, 8, 'A')"_s);
    f.db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_LOTE, "
                "SEQ_ENTREGA, SITUACAO) VALUES (1, 901, 1, 2, 70, 2, 'A'), (1, 902, 1, 2, 70, 1, "
                "'A')"_s);
    f.db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, "
                "QTDCONF_FAT, CANCELADO) VALUES (1, 901, 1, '100', 'UN', 4, 0, 'N'), "
                "(1, 902, 1, '100', 'UN', 6, 0, 'N')"_s);
    const auto anterior = TfrmPECarregamento::PesquisaLote();
    TfrmPECarregamento::PesquisaLote() = [](db::Database &, QWidget *) { return 70; };
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->carregamento(), 50);
    w->btnLote->click();
    EXPECT_EQ(w->lote(), 70) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->edtCodLote->text(), u"70"_s);
    f.le(*w, u"100"_s, u"12"_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.valor(u"SELECT SUM(QTDCONF_FAT) FROM PV_PED_ITEM WHERE COD_PED IN (901, 902)"_s)
                  .toDouble(),
              10.0);
    EXPECT_EQ(w->tblProdutos->item(0, 3)->text(), u"12,000"_s);
    TfrmPECarregamento::PesquisaLote() = anterior;
    delete w;
}

// With orders without stock blocked, a read beyond the centre's stock asks the release password:
// the right one adds the read, a wrong one is told and Cancel adds nothing.
TEST(TfrmPECarregamento, AReadBeyondTheStockAsksTheReleasePassword)
{
    Carregamento f;
    sales::DefineSenhaLiberacao(f.db(), sales::SenhaLiberacao::EstoqueZerado, u"SEGREDO"_s);
    f.db().exec(u"UPDATE VD_PARAMETRO SET BLOQ_PED_ESTQ_ZER = 'S'"_s);
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    ASSERT_TRUE(w->goNext());
    f.boxes.type(u"segredo"_s);
    f.le(*w, u"200"_s, u"500"_s);
    ASSERT_EQ(f.boxes.asked().size(), 1) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->tblProdutos->item(1, 3)->text(), u"506,000"_s);
    f.boxes.clear();
    f.boxes.type(u"X"_s).cancelInput();
    f.le(*w, u"200"_s, u"500"_s);
    EXPECT_EQ(f.boxes.texts().value(1), u"Senha inválida"_s)
        << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->tblProdutos->item(1, 3)->text(), u"506,000"_s);
    delete w;
}

// "Recarga" on a load in transit: what is read is effected as a recharge document; a load not
// in transit is refused.
TEST(TfrmPECarregamento, RecargaTransfersWhatIsReadOnALoadInTransit)
{
    Carregamento f;
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    w->btnRecarga->click();
    EXPECT_EQ(f.boxes.texts().value(0), u"Escolha um carregamento em trânsito para a recarga!"_s);
    EXPECT_EQ(w->currentId(), w->pgPesquisa);
    f.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'T' WHERE ID_CARREGTO = 50"_s);
    f.db().exec(u"UPDATE PE_CARREGTO_CONF_PRODUTOS SET QTD_CARREG_ANT = QTD WHERE "
                "ID_CARREGTO = 50"_s);
    w->Pesquisar();
    w->btnRecarga->click();
    ASSERT_EQ(w->currentId(), w->pgConferencia);
    EXPECT_EQ(w->operacao(), TfrmPECarregamento::Operacao::Recarga);
    f.le(*w, u"100"_s, u"5"_s);
    f.boxes.clear();
    f.boxes.answerYes();
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(f.conta(u"PE_CARREGTO_RECARGA_DOCTOS"_s, u"ID_CARREGTO = 50"_s), 1)
        << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.status(50), u"T"_s);
    EXPECT_TRUE(w->nextButton()->isEnabled());
    delete w;
}
