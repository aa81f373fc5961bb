#include "nfe/ui/frm_manifesto_nfe.h"

#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "nfe/manifesto_nfe.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"
#include "nfe/tests/support/nfe_util_double.h"
#include "nfe/ui/tests/nfe_ui_test_support.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

const QString kChave = u"35241212345678000195550010000001231403020106"_s;

QString resumo()
{
    return u"<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><chNFe>"_s +
           kChave +
           u"</chNFe><CNPJ>11222333000181</CNPJ><xNome>Fornecedor</xNome><IE>1</IE>"
           "<dhEmi>2024-12-10T10:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>1234.50</vNF>"
           "<dhRecbto>2024-12-10T11:00:00-03:00</dhRecbto><nProt>1</nProt><cSitNFe>1</cSitNFe>"
           "</resNFe>"_s;
}

struct JanelaManifesto {
    QTemporaryDir pasta;
    nfe::testing::NfeFiscalFixture f{pasta.path()};
    nfe::testing::UsuarioLogado usuario{f.db()};
    nfe::testing::NFeUtilRoteirizado componente;
    ScriptedMessages caixas;
    std::unique_ptr<TfrmManifestoNFe> form;

    JanelaManifesto()
    {
        f.db().exec(u"UPDATE NFE_PARAMETROS SET PATHXML_MANIFESTO = ?"_s, {pasta.path() + u"/"_s});
        f.db().exec(u"UPDATE NF_CFG_P SET ULT_NSU_DFE = '0'"_s);
        componente.roteiro().respostasNSU << nfe::testing::RoteiroNFeUtil::RespostaNSU{
            138, QString(), u"1"_s,
            nfe::testing::DocumentoDistribuido(u"1"_s, u"resNFe_v1.01.xsd"_s, resumo())};
        form = std::make_unique<TfrmManifestoNFe>(f.db());
        form->show();
    }
};

} // namespace

TEST(TfrmManifestoNFe, FetchesListsAndManifestsTheBranchsDocuments)
{
    JanelaManifesto j;
    EXPECT_EQ(j.form->windowTitle(), u":: Manifesto NFe ::"_s);
    EXPECT_EQ(j.form->filial(), 1);
    tarvo::testing::expectFitsClerkScreens(j.form.get(), u"frm_manifesto_nfe"_s);

    j.form->actObterNotasExecute();
    ASSERT_EQ(j.form->wwDBGrid1->rowCount(), 1);
    EXPECT_EQ(j.form->wwDBGrid1->item(0, 3)->text(), kChave);
    EXPECT_EQ(j.form->wwDBGrid1->item(0, 7)->text(), u"1.234,50"_s);
    EXPECT_EQ(j.caixas.count(), 1); // the one-hour notice

    j.caixas.clear();
    j.form->actDownloadExecute();
    EXPECT_EQ(j.caixas.texts(),
              QStringList{u"Efetue a manifestação da nota antes de realizar o download!"_s});

    j.form->setEscolheManifestacao([](int &tipo, QString &just) {
        tipo = 1;
        just.clear();
        return true;
    });
    j.form->actManifestarExecute();
    EXPECT_EQ(j.form->wwDBGrid1->item(0, 8)->text(), u"S"_s);
    EXPECT_EQ(j.form->wwDBGrid1->item(0, 9)->text(), u"Ciência da Operação"_s);

    // The issue day is in the list; an end before the start is refused and keeps it.
    j.caixas.clear();
    j.form->wwdtpIni->setDate(QDate(2024, 12, 1));
    j.form->wwdtpFim->setDate(QDate(2024, 11, 1));
    j.form->tlbPesquisarClick();
    EXPECT_EQ(j.caixas.texts(),
              QStringList{u"Data inicial não pode ser maior que a data final!"_s});
    EXPECT_EQ(j.form->wwDBGrid1->rowCount(), 1);
    j.form->wwdtpFim->setDate(QDate(2024, 12, 31));
    j.form->tlbPesquisarClick();
    EXPECT_EQ(j.form->wwDBGrid1->rowCount(), 1);

    // Ignored, it leaves the list and shows among the ignored.
    j.form->actIgnorarNFeExecute();
    EXPECT_EQ(j.form->wwDBGrid1->rowCount(), 0);
    j.caixas.clear();
    j.form->rgExibicao->setCurrentIndex(4);
    j.form->rgExibicaoClick();
    EXPECT_EQ(j.form->tlbIgnorarNFe->text(), u"Recuperar NFe"_s);
    EXPECT_EQ(j.form->wwDBGrid1->rowCount(), 1);
}
