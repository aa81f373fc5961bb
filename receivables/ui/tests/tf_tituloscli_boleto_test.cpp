#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "receivables/tests/emissao_fixture.h"
#include "receivables/ui/frm_bol_sel_cart.h"
#include "receivables/ui/tf_tituloscli.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using tarvo::testing::ScriptedMessages;
using namespace Qt::StringLiterals;

namespace {

struct BoletoTitulosFixture : emissao_fixture::EmissaoFixture {
    ScriptedMessages boxes;
    BoletoTitulosFixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.name = u"Ana Souza"_s;
        db::TRyApplicationContext::SetUserData(user);
        // The loads' table belongs to logistics, which the issue company does not load.
        db.exec(u"CREATE TABLE LG_ROMANEIO_ITENS (COD_EMP INTEGER NOT NULL, ROMID INTEGER NOT NULL,"
                " COD_PED INTEGER NOT NULL, TIPO_DOCTO VARCHAR(2) NOT NULL, SERIE VARCHAR(3),"
                " COD_FIL INTEGER)"_s);
        // So do the cheques (treasury).
        db.exec(u"CREATE TABLE TS_CHEQUE (CHEQUE_ID INTEGER NOT NULL, COD_EMP INTEGER NOT NULL,"
                " STATUS VARCHAR(1), NUM_CHEQ VARCHAR(40), VALOR_CHEQ NUMERIC(9,2),"
                " DATA_PAGTO TIMESTAMP, COD_BAN CHAR(3), AGENCIA VARCHAR(20),"
                " CONTA_CORRENTE VARCHAR(30), CMC7 VARCHAR(45), NOME_CHEQUE VARCHAR(50),"
                " CPF_CHEQUE VARCHAR(50))"_s);
        db.exec(u"CREATE TABLE TS_CHEQUE_TITULO_CR (CHEQUE_ID INTEGER NOT NULL,"
                " COD_EMP INTEGER NOT NULL, COD_FIL INTEGER NOT NULL, TITULO_CR INTEGER NOT NULL,"
                " TIPO CHAR(4) NOT NULL, SERIE VARCHAR(3) NOT NULL, PARCELA INTEGER NOT NULL)"_s);
    }
    ~BoletoTitulosFixture()
    {
        TF_tituloscli::DefineExecucaoBolSelCart(nullptr);
        db::TRyApplicationContext::SetConnections(nullptr);
    }
};

// "Boleto" issues the current instalment at once through the chosen bank and wallet, and the
// list shows its number.
TEST(TF_tituloscliBoleto, IssuesTheCurrentInstalmentAndReloads)
{
    BoletoTitulosFixture f;
    f.db.exec(u"UPDATE CR_PARAMETROS SET DEF_BAN_CAR_BOLETOS = 'S'"_s);
    int geracoes = 0;
    TF_tituloscli::DefineExecucaoBolSelCart([&](TfrmBolSelCart &d) {
        d.edtBanco->setText(u"001"_s);
        d.edtBancoExit();
        d.cbbCmpCarteira->setCurrentIndex(d.cbbCmpCarteira->findText(u"18"_s, Qt::MatchStartsWith));
        d.btnGerarClick();
        ++geracoes;
    });
    TF_tituloscli w(f.db, &f.dm);
    w.CarregaCliente(10);
    ASSERT_GT(w.DBGrid1->rowCount(), 0);
    int linha = -1;
    for (int r = 0; r < w.DBGrid1->rowCount(); ++r)
        if (w.Linhas()[r].titulo == 1520 && w.Linhas()[r].bolid == 0)
            linha = r;
    ASSERT_GE(linha, 0);
    const int parcela = w.Linhas()[linha].parcela;
    w.DBGrid1->setCurrentCell(linha, 0);
    w.btnBoletoClick();
    EXPECT_EQ(geracoes, 1);
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(f.ry->impressos.size(), 1u);
    const int bolid = f.db.scalar(u"SELECT BOLID FROM CR_PARCELAS WHERE TITULO = 1520"
                                  " AND PARCELA = ?"_s,
                                  {parcela})
                          .toInt();
    EXPECT_EQ(bolid, 700);
    bool mostrado = false;
    for (int r = 0; r < w.DBGrid1->rowCount(); ++r)
        mostrado = mostrado || w.DBGrid1->item(r, TF_tituloscli::ColBoleto)->text() == u"700"_s;
    EXPECT_TRUE(mostrado);
}

} // namespace
