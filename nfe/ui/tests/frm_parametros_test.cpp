// The NF-e parameters and status windows: the secrets never shown, a blank secret edit keeping
// the stored one, the rules' refusals on their page, the single status row.

#include "nfe/ui/frm_parametros.h"
#include "nfe/ui/frm_parametros_status.h"

#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "nfe/distribuicao_nfe.h"
#include "nfe/nfe_batch_send.h"
#include "nfe/nfe_velnora.h"
#include "nfe/parametros_nfe.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"
#include "nfe/ui/tests/nfe_ui_test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// These plain values are stored by the fixture and then searched for in the window's texts. They
// have to be unlike any ordinary caption, or the search would report a false match.
const QString kSenha = u"s3nha-secreta"_s;
const QString kCsc = u"CSC-SEGREDO-123"_s;
const QString kSenhaPfx = u"senha-pfx"_s;
const QString kIdPortal = u"87654321"_s;

// pasta comes first because the database fixture works inside it, and the login needs that
// database. A test gets its own copy, so the changes of one do not reach another.
struct JanelaParametros {
    QTemporaryDir pasta;
    nfe::testing::NfeFiscalFixture f{pasta.path()};
    nfe::testing::UsuarioLogado usuario{f.db()};
    ScriptedMessages caixas;

    JanelaParametros()
    {
        f.db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Nota Fiscal', 2, 9, 'Parâmetros NF-e', 'S', 'S', 1),"
                    " ('Nota Fiscal', 2, 10, 'Param. Status NF-e', 'S', 'S', 1)"_s);
        f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 2, 9, 'S', 'S', 'N'),"
                    " (1, 7, 'Nota Fiscal', 2, 10, 'S', 'S', 'N')"_s);
        // One row for division 1, with a value in the four secret columns.
        // PATH_CERTIFICADO_DIGITAL_ARQUIVO packs several parts separated by '|', and the
        // certificate password is its third part.
        const QVariantMap linha{
            {u"NFE_COD_DIV"_s, 1},
            {u"PATH_CERTIFICADO_DIGITAL"_s, u"/cert/a1.pfx"_s},
            {u"PATHXML_STATUS_SERVICO"_s, u"/xml/status/"_s},
            {u"PATHXML_NFE"_s, u"/xml/"_s},
            {u"PATHXML_CANCELAMENTO"_s, u"/xml/canc/"_s},
            {u"PATHXML_INUTILIZACAO"_s, u"/xml/inut/"_s},
            {u"PATHXML_LOTE_NFE"_s, u"/xml/lotes/"_s},
            {u"UF_EMISSAO"_s, u"SP"_s},
            {u"HAB_IMP_AUTOMATICA_DANFE"_s, u"S"_s},
            {u"HAB_PADRAO_ENCAIX_DANFE"_s, u"N"_s},
            {u"TIPO_IMP_DANFE"_s, 2},
            {u"QTD_VIAS_DANFE"_s, u"1"_s},
            {u"HOST"_s, u"127.0.0.1"_s},
            {u"USUARIO"_s, u"vendas@exemplo.com.br"_s},
            {u"PASSWORD"_s, kSenha},
            {u"NFCE_CSC"_s, kCsc},
            {u"VELNORA_ATIVA"_s, u"S"_s},
            {u"ID_AUTENTICACAO_CLI"_s, kIdPortal},
            {u"PATH_CERTIFICADO_DIGITAL_ARQUIVO"_s, u"ARQUIVO|/cert/pe.pfx|"_s + kSenhaPfx}};
        // Stored through the program's own save rather than a plain INSERT, so the secrets reach
        // the table in the form that the reading functions expect. The last argument gives the
        // single authorised document that later tests count.
        SalvaParametrosNFe(f.db(), linha, false, {{u"12345678909"_s, u"contador"_s}});
    }
};

// Every text a widget under `w` shows or holds.
QStringList textos(QWidget *w)
{
    QStringList out;
    // findChildren goes down the whole tree, so widgets on tab pages that are not showing are
    // examined as well.
    for (QWidget *c : w->findChildren<QWidget *>()) {
        out << c->toolTip();
        // text() returns the real content even in password mode, so a secret loaded behind dots is
        // caught here too. Combos and tables are read with their hidden data, not just their
        // visible text.
        if (auto *l = qobject_cast<QLineEdit *>(c))
            out << l->text() << l->placeholderText();
        else if (auto *b = qobject_cast<QAbstractButton *>(c))
            out << b->text();
        else if (auto *r = qobject_cast<QLabel *>(c))
            out << r->text();
        else if (auto *combo = qobject_cast<QComboBox *>(c))
            for (int i = 0; i < combo->count(); ++i)
                out << combo->itemText(i) << combo->itemData(i).toString();
        else if (auto *t = qobject_cast<QTableWidget *>(c))
            for (int r = 0; r < t->rowCount(); ++r)
                for (int k = 0; k < t->columnCount(); ++k)
                    if (t->item(r, k))
                        out << t->item(r, k)->text()
                            << t->item(r, k)->data(Qt::UserRole).toString();
    }
    return out;
}

} // namespace

TEST(TfrmParametros, ShowsNoSecretAndABlankSecretEditKeepsTheStoredOne)
{
    JanelaParametros j;
    TfrmParametros form(j.f.db());
    form.show();
    EXPECT_EQ(form.windowTitle(), u":: Parâmetros NFe ::"_s);
    ASSERT_EQ(form.dbGridMain->rowCount(), 1);
    // TIPO_IMP_DANFE was stored as 2, which the grid shows as a word.
    EXPECT_EQ(form.dbGridMain->item(0, 5)->text(), u"Paisagem"_s);
    tarvo::testing::expectFitsClerkScreens(&form, u"frm_parametros"_s);

    form.actAlterarExecute();
    ASSERT_TRUE(form.editando());
    // Starts at 1 because page 0, the list, was measured before editing began.
    for (int i = 1; i < form.pgcPrincipal->count(); ++i) {
        form.pgcPrincipal->setCurrentIndex(i);
        tarvo::testing::expectFitsClerkScreens(&form, u"frm_parametros_%1"_s.arg(i));
    }
    form.pgcPrincipal->setCurrentIndex(1);
    EXPECT_EQ(qobject_cast<QLineEdit *>(form.editor(u"HOST"_s))->text(), u"127.0.0.1"_s);
    EXPECT_EQ(form.wwdbgrdAutorizacao->rowCount(), 1);
    for (const char *segredo :
         {"PASSWORD", "NFCE_CSC", "PATH_CERTIFICADO_DIGITAL_ARQUIVO", "ID_AUTENTICACAO_CLI"}) {
        auto *edit = qobject_cast<QLineEdit *>(form.editor(QLatin1String(segredo)));
        ASSERT_NE(edit, nullptr) << segredo;
        // Password mode is not enough: the edit must also be empty, because a stored secret is not
        // loaded into it.
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password) << segredo;
        EXPECT_TRUE(edit->text().isEmpty()) << segredo;
    }
    // The raw column values are searched for along with the plain ones, so a stored form of a
    // secret would be noticed too. An empty column would fail the search below, since every string
    // contains the empty one.
    const QString guardada =
        j.f.db().scalar(u"SELECT PASSWORD FROM NFE_PARAMETROS WHERE NFE_COD_DIV = 1"_s).toString();
    const QString idGuardado =
        j.f.db()
            .scalar(u"SELECT ID_AUTENTICACAO_CLI FROM NFE_PARAMETROS WHERE NFE_COD_DIV = 1"_s)
            .toString();
    for (const QString &t : textos(&form))
        for (const QString &s : {kSenha, kCsc, kSenhaPfx, kIdPortal, guardada, idGuardado})
            EXPECT_FALSE(t.contains(s)) << t.toStdString();

    // The secret edits are left blank and an ordinary field is changed, so the save has something
    // to write while the secrets must stay as they were.
    qobject_cast<QLineEdit *>(form.editor(u"CORPO"_s))->setText(u"Segue o XML"_s);
    form.actSalvarExecute();
    EXPECT_TRUE(j.caixas.texts().isEmpty()) << j.caixas.texts().join(u'|').toStdString();
    EXPECT_FALSE(form.editando());
    EXPECT_EQ(j.f.db().scalar(u"SELECT CORPO FROM NFE_PARAMETROS WHERE NFE_COD_DIV = 1"_s),
              u"Segue o XML"_s);
    // Read back through the functions that the rest of the program uses: four unchanged values
    // show that the blank edits did not overwrite them.
    EXPECT_EQ(SenhaEmailDistribuicao(j.f.db(), 1), kSenha);
    EXPECT_EQ(CscNFCe(j.f.db(), 1), kCsc);
    EXPECT_EQ(SenhaCertificadoArquivo(j.f.db(), 1), kSenhaPfx);
    EXPECT_EQ(LeAcessoVelnora(j.f.db(), 1).idCliente, kIdPortal);
}

TEST(TfrmParametros, ShowsTheRulesRefusalOnItsPageAndStaysInEdit)
{
    // A null coluna means no field is changed, and an empty documento means no authorisation row
    // is added, so one loop serves both kinds of refusal.
    struct Caso {
        const char *coluna;
        QString valor;
        QString documento;
        QString mensagem;
        QString pagina;
    };
    // A count of 0 breaks the first rule. The document has 12 digits, while a CPF has 11 and a
    // CNPJ 14. The page names keep their '&' because tabText returns it.
    const Caso casos[] = {
        {"QTD_VIAS_DANFE", u"0"_s, QString(),
         u"Quantidade de vias da impressão do DANFE deve ser maior que 0!"_s, u"..Dan&fe.."_s},
        {nullptr, QString(), u"123456789012"_s, u"CNPJ ou CPF inválido!"_s, u"..&Autorização.."_s},
    };
    for (const Caso &c : casos) {
        // A new database and window for each case, so the second does not start from the first
        // one's refused edit.
        JanelaParametros j;
        TfrmParametros form(j.f.db());
        form.show();
        form.actAlterarExecute();
        if (c.coluna)
            qobject_cast<QLineEdit *>(form.editor(QLatin1String(c.coluna)))->setText(c.valor);
        if (!c.documento.isEmpty()) {
            form.btnAdicionarDocClick();
            // Row 0 holds the document stored by the fixture, so the added one is row 1.
            form.wwdbgrdAutorizacao->item(1, 0)->setText(c.documento);
            form.wwdbgrdAutorizacao->item(1, 1)->setText(u"outro"_s);
        }
        form.actSalvarExecute();
        EXPECT_EQ(j.caixas.texts(), QStringList{c.mensagem});
        EXPECT_TRUE(form.editando());
        EXPECT_EQ(form.pgcPrincipal->tabText(form.pgcPrincipal->currentIndex()), c.pagina);
        // Still the fixture's single row: the refused save wrote no authorisation.
        EXPECT_EQ(j.f.db().scalar(u"SELECT COUNT(*) FROM NFE_AUTORIZACAO"_s).toInt(), 1);
    }
}

TEST(TfrmParametrosStatus, KeepsOneRowAndSavesItsChanges)
{
    JanelaParametros j;
    TfrmParametrosStatus form(j.f.db());
    form.show();
    EXPECT_EQ(form.windowTitle(), u":: Parâmetros - Status ::"_s);
    ASSERT_EQ(form.dbGridMain->rowCount(), 1);
    EXPECT_EQ(form.dbGridMain->item(0, 1)->text(), u"Produção"_s);
    // The option is hidden while the environment is production and appears below as soon as '2' is
    // selected.
    EXPECT_FALSE(form.ckbEnviaDadosOrigDest->isVisible());
    tarvo::testing::expectFitsClerkScreens(&form, u"frm_parametros_status"_s);

    // There is already a status row, so asking for a new one must not open an edit that could add
    // a second.
    form.actNovoExecute();
    EXPECT_FALSE(form.actSalvar->isEnabled());

    form.actAlterarExecute();
    form.wwcbbAmbiente->setCurrentIndex(form.wwcbbAmbiente->findData(u"2"_s));
    EXPECT_TRUE(form.ckbEnviaDadosOrigDest->isVisible());
    form.ckbEnviaDadosOrigDest->setChecked(true);
    form.wwcbbTipoOperacao->setCurrentIndex(form.wwcbbTipoOperacao->findData(u"3"_s));
    form.actSalvarExecute();
    EXPECT_TRUE(j.caixas.texts().isEmpty()) << j.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(j.f.db().scalar(u"SELECT COUNT(*) FROM NFE_STATUS"_s).toInt(), 1);
    // Read back by the function that loads the status, so the test sees what the program would use
    // and not what the widgets hold.
    const auto s = LeParametrosStatusNFe(j.f.db());
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->ambiente, u"2"_s);
    EXPECT_EQ(s->tipoOperacao, u"3"_s);
    EXPECT_TRUE(s->enviaDadosOrigDest);
    // The list was filled before the edit; seeing the new operation type there shows that it is
    // refreshed by the save.
    EXPECT_EQ(form.dbGridMain->item(0, 2)->text(), u"Contingência SVC"_s);
}

// Batches numbered while the parameters are being altered keep their numbers on the save.
TEST(TfrmParametros, AlteringKeepsTheBatchesNumberedMeanwhile)
{
    JanelaParametros j;
    TfrmParametros form(j.f.db());
    form.show();
    form.actAlterarExecute();
    ASSERT_TRUE(form.editando());
    // The window has now loaded 0 as the last batch, the old value that the save must not write
    // back.
    ASSERT_EQ(qobject_cast<QLineEdit *>(form.editor(u"ID_ULT_LOTE"_s))->text(), u"0"_s);
    // These calls take numbers 1 and 2 behind the window's back. Saving the loaded 0 would make
    // the next batch repeat number 1.
    for (int i = 0; i < 2; ++i)
        ProximoLoteNFe(j.f.db(), 1, j.pasta.path() + u"/lotes/"_s);
    qobject_cast<QLineEdit *>(form.editor(u"CORPO"_s))->setText(u"Segue o XML"_s);
    form.actSalvarExecute();
    EXPECT_TRUE(j.caixas.texts().isEmpty()) << j.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(
        j.f.db().scalar(u"SELECT ID_ULT_LOTE FROM NFE_PARAMETROS WHERE NFE_COD_DIV = 1"_s).toInt(),
        2);
    // The sequence goes on at 3, so neither number is given out twice.
    EXPECT_EQ(ProximoLoteNFe(j.f.db(), 1, j.pasta.path() + u"/lotes/"_s), 3);
}
