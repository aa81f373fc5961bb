/*
 * Drives the suppliers' window the way a clerk would and checks the messages, the focus, the
 * dataset and the rows left in a test database. A test builds the fixture first, which creates the
 * schemas, signs the administrator in and stores two suppliers, and then opens the window on that
 * database. Answers to question boxes are queued before the action that raises them, because the
 * box is answered inside that call. Links and printouts are caught by a URL handler and a preview
 * hook, which are process-wide and therefore have to be taken down again.
 */
#include "admin/admin_schema.h"
#include "admin/cadastro_fornecedores.h"
#include "admin/ui/frm_fornecedores.h"
#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "admin/ui/tests/administradora_teste.h"
#include "framework/app/app_schema.h"
#include "framework/app/tests/fake_cep_web_service.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_model.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "purchasing/purchasing_schema.h"
#include "treasury/treasury_schema.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace tarvo;
using namespace tarvo::admin;
using namespace tarvo::admin::ui;
using namespace Qt::StringLiterals;

namespace {

// Administrator 7 "ANA" of company 1 with the suppliers' and posts' rights; a supplier of
// company 1 with a contact and one of company 2.
struct SuppliersWindow {
    // Members are initialised in declaration order, so the database has to stay above the
    // reference bound to it and above everything that the constructor body uses.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    registerAdminSchema, treasury::registerTreasurySchema,
                                    purchasing::registerPurchasingSchema,
                                    collection::registerCollectionSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    const AutorCadastro ana{7, u"ANA"_s};
    int serra = 0;

    SuppliersWindow()
    {
        // The session is opened before the rows are stored and before a window is built, with both
        // rights granted, so the tests can edit suppliers and also add posts.
        teste::EntraComoAdministradora(db,
                                       {DireitoCadastroFornecedores(), DireitoPostsFornecedor()});
        // Company 2 gets its own city and payment term so that the lookups have something to leave
        // out; with rows of company 1 alone the filter could not be seen working.
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 5, 'CAMPINAS', 'SP'), (2, 6, 'OUTRA', 'MG')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 3, '30 DIAS'),"
                " (2, 4, 'OUTRA')"_s);
        CadastroFornecedor f;
        f.razaoSocial = u"LATICINIOS SERRA LTDA"_s;
        f.fantasia = u"SERRA"_s;
        f.cidade = 5;
        f.uf = u"SP"_s;
        f.cnpj = u"11222333000181"_s;
        f.ie = u"110042490114"_s;
        f.endereco = u"RUA DO LEITE"_s;
        f.cpg = 3;
        f.contatos << ContatoFornecedor{{}, u"JOAO"_s, u"1932320000"_s, {}, 3};
        serra = GravaFornecedorCadastro(db, f, 1, ana);
        // The same record is reused for company 2, keeping the name and the CNPJ. The contact is
        // dropped and the city, state, state registration and payment term are replaced together,
        // since the codes belong to one company and the registration belongs to one state. Queries
        // in the tests therefore have to name COD_EMP or COD_FORN to reach a single supplier.
        f.contatos.clear();
        f.cidade = 6;
        f.uf = u"MG"_s;
        f.ie = u"0623079040081"_s;
        f.cpg = 4;
        GravaFornecedorCadastro(db, f, 2, ana);
    }
    // The application context is static and would carry this session into the next test. The
    // destructor body runs before the members are destroyed, so the context lets go while the
    // database still exists.
    ~SuppliersWindow() { db::TRyApplicationContext::ResetForTesting(); }

    std::unique_ptr<TfrmFornecedores> janela()
    {
        auto w = std::make_unique<TfrmFornecedores>(db);
        // The unique_ptr owns the window. With delete-on-close left on, closing it would delete it
        // once and the pointer would delete it again. Callers declare the window after the
        // fixture, so it is destroyed before the database it works on.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
};

// The addresses the desktop was asked to open (those of other kinds too, so that a test never
// hands a file or a share to the real desktop).
const QStringList esquemasVistos{u"http"_s,  u"https"_s,      u"mailto"_s, u"file"_s,
                                 u"smb"_s,   u"javascript"_s, u"c"_s};
// Catches QDesktopServices::openUrl for the listed schemes while an instance lives. Qt calls the
// handler by its name, so "abre" has to remain a slot taking a QUrl, and Q_OBJECT in a .cpp needs
// the .moc include at the end of the file. Scheme "c" is listed because QUrl reads the drive
// letter of "C:\..." as a scheme.
class Enderecos : public QObject {
    Q_OBJECT
public:
    Enderecos()
    {
        for (const QString &esquema : esquemasVistos)
            QDesktopServices::setUrlHandler(esquema, this, "abre");
    }
    // The registrations are global, so they are removed here; later tests then find the schemes as
    // they were without a handler.
    ~Enderecos() override
    {
        for (const QString &esquema : esquemasVistos)
            QDesktopServices::unsetUrlHandler(esquema);
    }
    QStringList abertos;

public Q_SLOTS:
    void abre(const QUrl &url) { abertos << url.toString(); }
};

// Each printed line: its texts from left to right joined by " | ".
QStringList linhas(const report::Document &d)
{
    QStringList saida;
    for (const report::Page &p : d.pages) {
        // Texts are grouped into lines by half millimetres, so small differences in height don't
        // split a line: 20.1 and 20.2 mm both round to key 40, while 20.3 mm gives 41. The map
        // then yields the lines from top to bottom, and the multimap sorts by x and keeps two
        // texts that start at the same x.
        std::map<int, std::multimap<double, QString>> porAltura;
        // Empty texts are skipped, so a blank column leaves no gap between separators; an expected
        // line simply has fewer parts than the heading.
        for (const report::Element &e : p.elements)
            if (e.kind == report::ElementKind::Text && !e.text.isEmpty())
                porAltura[qRound(e.yMm * 2)].emplace(e.xMm, e.text);
        for (const auto &[y, textos] : porAltura) {
            QStringList l;
            for (const auto &[x, t] : textos)
                l << t;
            saida << l.join(u" | "_s);
        }
    }
    return saida;
}

// Plays a user's choice in a combo box. setCurrentIndex alone does not emit activated, so the
// signal is sent by hand for the code that listens to it. A text that is not in the list gives
// index -1, which clears the selection.
void escolhe(QComboBox *c, const QString &texto)
{
    c->setCurrentIndex(c->findText(texto));
    Q_EMIT c->activated(c->currentIndex());
}

} // namespace

TEST(FrmFornecedores, ListsTheCompanysSuppliersWithContactsAndFitsOnEveryPage)
{
    SuppliersWindow f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Fornecedores ::"_s);
    // Two suppliers are stored, one for each company, so a count of 1 shows that the other
    // company's supplier is left out.
    EXPECT_EQ(w->registros.RecordCount(), 1);
    EXPECT_EQ(w->registros.FieldByName(u"DESC_CIDADE"_s).AsString(), u"CAMPINAS"_s);
    EXPECT_EQ(w->wwdbgdFornecedorVendedor->rowCount(), 1);
    // The company's cities and payment terms only.
    EXPECT_EQ(w->dblkuCid->findText(u"OUTRA - MG"_s), -1);
    // findText compares the whole entry, so the text must have the form the list uses: cities read
    // "CAMPINAS - SP", payment terms only "30 DIAS". With a wrong form, -1 would come back even if
    // the entry were there.
    EXPECT_EQ(w->dblkuCpg->findText(u"OUTRA"_s), -1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmFornecedores"_s);
    w->actAlterar->trigger();
    // The pages are measured while the record is being edited. The page index goes into the name,
    // so each page is reported under its own.
    for (QWidget *pagina :
         {w->tbsRegistro, w->tbsComercial, w->tbsFiscal, w->tbsRelacionamento, w->tbsAuditoria}) {
        w->pgcDetalhe->setCurrentWidget(pagina);
        tarvo::testing::expectFitsClerkScreens(
            w.get(), u"TfrmFornecedores-"_s + QString::number(w->pgcDetalhe->currentIndex()));
    }
    w->actCancelar->trigger();
}

TEST(FrmFornecedores, ANewSupplierWithAContactAndAPostIsSavedTogether)
{
    SuppliersWindow f;
    auto w = f.janela();
    w->actNovo->trigger();
    // Typed as key events in lower case; the row read at the end holds "FRIOS DO VALE LTDA", so
    // the test also covers the change to capitals.
    QTest::keyClicks(w->dbrazao, u"frios do vale ltda"_s);
    QTest::keyClicks(w->dbfantasia, u"vale"_s);
    QTest::keyClicks(w->dbcnpj, u"11444777000161"_s);
    QTest::keyClicks(w->dbie, u"110042490114"_s);
    QTest::keyClicks(w->dbendereco, u"rua b"_s);
    escolhe(w->dblkuCid, u"CAMPINAS - SP"_s);
    // The state was not typed: it comes from the chosen city.
    EXPECT_EQ(w->dbuf->text(), u"SP"_s);
    escolhe(w->dblkuCpg, u"30 DIAS"_s);
    w->btnAdicionarClick();
    // The table takes ownership of the items. Column 0 is the contact's name and column 1 the
    // telephone; the payment term in column 3 is left unchosen on purpose for the first save.
    w->wwdbgdFornecedorVendedor->setItem(0, 0, new QTableWidgetItem(u"maria"_s));
    w->wwdbgdFornecedorVendedor->setItem(0, 1, new QTableWidgetItem(u"1930000000"_s));
    // The supplier already has its own payment term, so this refusal is about the contact's. A
    // refused save opens the page concerned and leaves the dataset in Insert, which lets the same
    // record be completed and saved below.
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.last().text, u"Informe a Condição de Pagamento."_s);
    EXPECT_EQ(w->pgcDetalhe->currentWidget(), w->tbsComercial);
    EXPECT_EQ(w->registros.State(), db::DatasetState::Insert);
    auto *cpg = qobject_cast<QComboBox *>(w->wwdbgdFornecedorVendedor->cellWidget(0, 3));
    ASSERT_NE(cpg, nullptr);
    cpg->setCurrentIndex(cpg->findText(u"30 DIAS"_s));
    w->wwdbrchNewPost->setPlainText(u"Visita de apresentação"_s);
    // The answer has to be queued before the click, because the question is asked and answered
    // inside it.
    f.caixas.answerYes();
    w->btnNewPostClick();
    // The post shows in the history before the record is saved. Only the start is compared, since
    // what follows depends on the moment of the run.
    EXPECT_TRUE(w->wwdbrchPosts->toPlainText().startsWith(u"Criado por ANA em "_s));
    w->actSalvar->trigger();
    EXPECT_EQ(w->statusText(), u"Gravado"_s) << f.caixas.texts().join(u" | "_s).toStdString();
    // The code is read back from the dataset after the save and used for the three tables, which
    // shows that the contact and the post were stored under the new supplier's own code. The post
    // keeps its capitals and small letters, unlike the names.
    const int cod = w->registros.FieldByName(u"COD_FORN"_s).AsInteger();
    EXPECT_EQ(f.db.scalar(u"SELECT RAZAO_SOCIAL FROM TFORNECEDOR WHERE COD_FORN = ?"_s, {cod})
                  .toString(),
              u"FRIOS DO VALE LTDA"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT NOME FROM TFORNECEDOR_CONTATO WHERE COD_FORN = ?"_s, {cod})
                  .toString(),
              u"MARIA"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT MSG FROM TFORNECEDOR_RELACIONAMENTO WHERE COD_FORN = ?"_s,
                          {cod})
                  .toString(),
              u"Visita de apresentação"_s);
}

TEST(FrmFornecedores, AnInvalidStateRegistrationIsAskedOnSaving)
{
    SuppliersWindow f;
    auto w = f.janela();
    w->actAlterar->trigger();
    w->dbie->clear();
    // Twelve digits, the right length for São Paulo, but the check digit fails: the first eight
    // digits weigh 247, which leaves 5 when divided by 11, while the ninth digit is 9.
    QTest::keyClicks(w->dbie, u"123456789012"_s);
    // Answering no must keep the typed value and the Edit state, so the second save below goes on
    // from the same edit without opening it again.
    f.caixas.answerNo();
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.last().text, u"Inscrição estadual inválida! Deseja continuar?"_s);
    EXPECT_EQ(w->registros.State(), db::DatasetState::Edit);
    f.caixas.answerYes();
    w->actSalvar->trigger();
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT IE FROM TFORNECEDOR WHERE COD_EMP = 1"_s).toString(),
              u"123456789012"_s);
}

TEST(FrmFornecedores, TheCepFillsTheAddressOnANewSupplierAndOnAChangedOne)
{
    SuppliersWindow f;
    // 0 is the value that turns the CEP search on; the end of the test sets 1 and the button is
    // gone. The row is written before the window is opened.
    f.db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, BUSCA_CEP) VALUES (1, 0)"_s);
    f.db.exec(u"UPDATE TFORNECEDOR SET CEP = '13015100', NUMERO = '12' WHERE COD_EMP = 1"_s);
    tarvo::testing::FakeCepWebService cep;
    // The service answers as an encoded form, where "+" is a space: "das+Flores" becomes "das
    // Flores", and the type of street is put in front to give "Rua das Flores".
    cep.answer = "tipo_logradouro=Rua&logradouro=das+Flores&bairro=Centro&cidade=Campinas&uf=SP";
    auto w = f.janela();
    EXPECT_FALSE(w->bbtnPesquisarCEP->isHidden());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmFornecedores-cep"_s);
    // Leaving an altered supplier's CEP as stored asks nothing.
    w->actAlterar->trigger();
    w->dbcepExit();
    EXPECT_TRUE(cep.asked.isEmpty());
    // A CEP different from the stored 13015100 triggers the search on leaving the field. The old
    // number 12 belonged to the previous street, so it is emptied and gets the focus.
    w->dbcep->setText(u"13015200"_s);
    w->dbcepExit();
    ASSERT_EQ(cep.asked, QStringList{u"13015200"_s});
    EXPECT_EQ(w->dbendereco->text(), u"Rua das Flores"_s);
    EXPECT_EQ(w->dbbairro->text(), u"Centro"_s);
    EXPECT_EQ(w->registros.FieldByName(u"CIDADE"_s).AsInteger(), 5);
    EXPECT_TRUE(w->dbnumero->text().isEmpty());
    EXPECT_EQ(w->focusWidget(), w->dbnumero);
    w->actCancelar->trigger();
    w->actNovo->trigger();
    // The same CEP that company 1's supplier has stored, yet it is looked up here because the
    // record is new. No city was chosen in it, so "CAMPINAS - SP" can only come from matching the
    // answer's "Campinas" and "SP" to the city table.
    w->dbcep->setText(u"13015100"_s);
    w->dbcepExit();
    EXPECT_EQ(cep.asked.size(), 2);
    EXPECT_EQ(w->dblkuCid->currentText(), u"CAMPINAS - SP"_s);
    EXPECT_EQ(w->dbuf->text(), u"SP"_s);
    // The button asks again even though the CEP has not changed since the last search, so the
    // count goes from 2 to 3.
    w->bbtnPesquisarCEP->click();
    EXPECT_EQ(cep.asked.size(), 3);
    w->actCancelar->trigger();
    // Without BUSCA_CEP 0 the button stays hidden and leaving the field asks nothing.
    f.db.exec(u"UPDATE TPARAMETROS SET BUSCA_CEP = 1"_s);
    auto sem = f.janela();
    EXPECT_TRUE(sem->bbtnPesquisarCEP->isHidden());
    sem->actNovo->trigger();
    sem->dbcep->setText(u"13015100"_s);
    sem->dbcepExit();
    // The count is still the 3 of the first window, since both windows share the one fake service.
    EXPECT_EQ(cep.asked.size(), 3);
    sem->actCancelar->trigger();
}

TEST(FrmFornecedores, LeavingTheMaximumDaysChecksThemAgainstTheMinimum)
{
    SuppliersWindow f;
    auto w = f.janela();
    w->actAlterar->trigger();
    // Another page is shown first, so the jump back to the commercial page after the refusal can
    // be seen.
    w->pgcDetalhe->setCurrentWidget(w->tbsRegistro);
    QTest::keyClicks(w->dbEstMin, u"10"_s);
    QTest::keyClicks(w->dbEstMax, u"5"_s);
    w->dbEstMaxExit();
    EXPECT_EQ(f.caixas.last().text, u"Estoque máximo deve ser maior que estoque mínimo!"_s);
    EXPECT_EQ(w->pgcDetalhe->currentWidget(), w->tbsComercial);
    // The number of messages is kept because last() would still return the old one. Against a
    // minimum of 10, a maximum of 10 passes, so equality is accepted, and 0 passes although it is
    // lower. The field is cleared each time because typed keys are added to what it holds.
    const qsizetype vistas = f.caixas.texts().size();
    for (const QString &maximo : {u"10"_s, u"0"_s}) {
        w->dbEstMax->clear();
        QTest::keyClicks(w->dbEstMax, maximo);
        w->dbEstMaxExit();
        EXPECT_EQ(f.caixas.texts().size(), vistas) << maximo.toStdString();
    }
    w->actCancelar->trigger();
}

TEST(FrmFornecedores, DoubleClickingTheSiteOrTheMailOpensThem)
{
    SuppliersWindow f;
    Enderecos desktop;
    auto w = f.janela();
    w->actAlterar->trigger();
    // A double click ends with its button let go: QTest's stops at the second press, and the
    // button would stay held for the tests after this one.
    QTest::keyClicks(w->dbsite, u"www.serra.demo"_s);
    QTest::mouseDClick(w->dbsite, Qt::LeftButton);
    QTest::mouseRelease(w->dbsite, Qt::LeftButton);
    QTest::keyClicks(w->dbemail, u"nfe@serra.demo"_s);
    QTest::mouseDClick(w->dbemail, Qt::LeftButton);
    QTest::mouseRelease(w->dbemail, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
    EXPECT_EQ(desktop.abertos,
              (QStringList{u"http://www.serra.demo"_s, u"mailto:nfe@serra.demo"_s}));
    w->dbsite->clear();
    w->dbsiteDblClick();
    EXPECT_EQ(f.caixas.last().text,
              u"Site não encontrado, verifique se o mesmo está digitado corretamente."_s);
    w->actCancelar->trigger();
}

TEST(FrmFornecedores, ASiteThatIsNotAWebAddressIsNeverHandedToTheDesktop)
{
    SuppliersWindow f;
    Enderecos desktop;
    auto w = f.janela();
    w->actAlterar->trigger();
    // One sample for each kind that is not a web address: a plain path, a file URL, a drive
    // letter, a network share and a script.
    for (const QString &site :
         {u"/usr/bin/xterm"_s, u"file:///etc/passwd"_s, u"C:\\Windows\\System32\\cmd.exe"_s,
          u"smb://servidor/pasta/instala.exe"_s, u"javascript:alert(1)"_s}) {
        // Counted inside the loop, because the text is the same for each sample and a message left
        // by the previous one would otherwise satisfy the check.
        const qsizetype caixas = f.caixas.texts().size();
        w->dbsite->setText(site);
        w->dbsiteDblClick();
        ASSERT_EQ(f.caixas.texts().size(), caixas + 1) << site.toStdString();
        EXPECT_EQ(f.caixas.last().text,
                  u"Site não encontrado, verifique se o mesmo está digitado corretamente."_s)
            << site.toStdString();
    }
    EXPECT_TRUE(desktop.abertos.isEmpty()) << desktop.abertos.join(u' ').toStdString();
    // The scheme is accepted in capitals, and the address reaches the desktop with it in lower
    // case and the path kept.
    w->dbsite->setText(u"HTTPS://www.serra.demo/catalogo"_s);
    w->dbsiteDblClick();
    EXPECT_EQ(desktop.abertos, QStringList{u"https://www.serra.demo/catalogo"_s});
    w->actCancelar->trigger();
}

TEST(FrmFornecedores, TheWholeMailTextIsTheAddressNeverAFieldOfTheMessage)
{
    SuppliersWindow f;
    Enderecos desktop;
    auto w = f.janela();
    w->actAlterar->trigger();
    // In a mailto URL, what follows "?" is read as fields of the message, such as a body. Here the
    // "?" is part of the typed text and has to stay inside the address.
    w->dbemail->setText(u"nfe@serra.demo?attach=/etc/passwd&body=x"_s);
    w->dbemailDblClick();
    ASSERT_EQ(desktop.abertos.size(), 1);
    // The caught text is parsed again. A "?" that had not been percent-encoded would show up as a
    // query; path() decodes, so it gives back exactly what was typed.
    const QUrl aberto(desktop.abertos.first());
    EXPECT_EQ(aberto.scheme(), u"mailto"_s);
    EXPECT_FALSE(aberto.hasQuery()) << desktop.abertos.first().toStdString();
    EXPECT_EQ(aberto.path(), u"nfe@serra.demo?attach=/etc/passwd&body=x"_s);
    w->actCancelar->trigger();
}

TEST(FrmFornecedores, ThePrintedListHasTheCompanysSuppliersWithTheirCount)
{
    SuppliersWindow f;
    QList<report::Document> impressos;
    QStringList titulos;
    // The hook receives the document in place of the preview and holds references to the two local
    // lists. It has to be cleared before they go out of scope, which is why it is reset right
    // after the last print.
    report::setPreviewHook([&](const report::Document &d, const QString &t) {
        impressos << d;
        titulos << t;
    });
    auto w = f.janela();
    w->actAlterar->trigger();
    w->actImprimir->trigger();
    EXPECT_EQ(f.caixas.last().text,
              u"É necessário salvar ou cancelar o registro antes de realizar a impressão!"_s);
    EXPECT_TRUE(impressos.isEmpty());
    w->actCancelar->trigger();
    // The search text matches no supplier, yet the printed list and the dataset both have the
    // company's one supplier: printing does not follow what is typed in the search.
    w->edtTxtPesquisa->setText(u"NADA"_s);
    w->actImprimir->trigger();
    report::setPreviewHook({});
    ASSERT_EQ(impressos.size(), 1);
    EXPECT_EQ(titulos, QStringList{u"Relação de Fornecedores"_s});
    EXPECT_EQ(w->registros.RecordCount(), 1); // the full list again
    const QStringList l = linhas(impressos.first());
    // Stops here if the page came out nearly empty, since the checks below index the first line
    // and the last but one.
    ASSERT_GE(l.size(), 5);
    EXPECT_TRUE(l.at(0).startsWith(u":: ERP - Tarvo :: | Página  : | 1"_s)) << l.at(0).toStdString();
    EXPECT_TRUE(l.join(u"\n"_s).contains(u"Relação de Fornecedores"_s));
    EXPECT_TRUE(l.join(u"\n"_s).contains(u"Razão Social | Endereço | Telefones | CNPJ/CPF | Cidade |"
                                         " UF | Cond.Pagto."_s));
    // Seven headings but six texts: the supplier was stored without a telephone of its own, and an
    // empty text is not part of the line.
    EXPECT_EQ(l.at(l.size() - 2), u"LATICINIOS SERRA LTDA | RUA DO LEITE | 11222333000181 |"
                                  " CAMPINAS | SP | 30 DIAS"_s);
    EXPECT_EQ(l.last(), u"Total de Registros: | 1"_s);
    const report::Document &d = impressos.first();
    // Four pixels to the millimetre, the same scale that is passed to paintPage; a page 210 mm
    // wide would give 840 pixels.
    QImage foto(int(d.setup.widthMm * 4), int(d.setup.heightMm * 4), QImage::Format_RGB32);
    foto.fill(Qt::white);
    {
        // The inner block ends the painter before the image is used, as a QImage should not be
        // handed on while it is still being painted.
        QPainter p(&foto);
        report::paintPage(p, d.pages.front(), 4.0);
    }
    tarvo::testing::salvaFoto(foto, u"relacao_fornecedores"_s);
}

TEST(FrmFornecedores, ThePeriodicityAsksForItsWeekAndTheHelpTellsHow)
{
    SuppliersWindow f;
    auto w = f.janela();
    w->actAlterar->trigger();
    w->pgcDetalhe->setCurrentWidget(w->tbsComercial);
    // The order matters: monthly comes before weekly, so the week typed for monthly is there to be
    // cleared when weekly is chosen.
    const struct {
        const char16_t *escolha;
        bool parImpar, semana;
    } casos[] = {{u"2 - Quinzenal", true, false}, {u"3 - Mensal", false, true},
                 {u"1 - Semanal", false, false}};
    for (const auto &c : casos) {
        w->wwcbbPeriodicidade->setCurrentIndex(
            w->wwcbbPeriodicidade->findText(QString::fromUtf16(c.escolha)));
        EXPECT_EQ(w->wwcbbParImpar->isEnabled(), c.parImpar);
        EXPECT_EQ(w->dbSemana->isEnabled(), c.semana);
        EXPECT_EQ(w->focusWidget(),
                  c.parImpar ? static_cast<QWidget *>(w->wwcbbParImpar)
                  : c.semana ? static_cast<QWidget *>(w->dbSemana)
                             : static_cast<QWidget *>(w->dbEstMin));
        // Fortnightly starts on the even weeks; the others keep no even/odd choice.
        EXPECT_EQ(w->registros.FieldByName(u"PERIODICIDADE_PAR_IMPAR"_s).IsNull(), !c.parImpar);
        if (c.semana)
            QTest::keyClicks(w->dbSemana, u"3"_s);
    }
    // The 3 typed for the monthly choice is gone after the change to weekly, so a hidden leftover
    // week cannot be saved with it.
    EXPECT_TRUE(w->registros.FieldByName(u"PERIODICIDADE_SEMANA"_s).IsNull());
    w->btnHelpInstrucoesCaixa->click();
    EXPECT_TRUE(f.caixas.last().text.startsWith(u"Informações para preenchimento:\rQuando"
                                                " informado periodicidade de compras Quinzenal"_s));
    w->actCancelar->trigger();
}

TEST(FrmFornecedores, ALegalNameUserSearchesByItAndThePostInvitationGoesAtTheFirstKey)
{
    SuppliersWindow f;
    // The preference is read from the user's row, so it is set before the window opens; 1 selects
    // the second search option.
    f.db.exec(u"UPDATE TUSUARIOS SET TIPO_EXIBICAO = 1 WHERE COD_USER = 7"_s);
    auto w = f.janela();
    EXPECT_TRUE(w->rdbOpc2->isChecked());
    w->actAlterar->trigger();
    w->pgcDetalhe->setCurrentWidget(w->tbsComercial);
    EXPECT_EQ(w->focusWidget(), w->dbvendedor);
    w->pgcDetalhe->setCurrentWidget(w->tbsRelacionamento);
    EXPECT_EQ(w->focusWidget(), w->wwdbrchNewPost);
    // The first key replaces the invitation, so the text is "Ligou" alone and not added to it.
    // Cancelling brings the invitation back.
    QTest::keyClicks(w->wwdbrchNewPost, u"Ligou"_s);
    EXPECT_EQ(w->wwdbrchNewPost->toPlainText(), u"Ligou"_s);
    w->actCancelar->trigger();
    EXPECT_EQ(w->wwdbrchNewPost->toPlainText(),
              u"Insira aqui um novo post sobre o fornecedor."_s);
}

TEST(FrmFornecedores, TheResultAccountIsChosenByCodeDescriptionOrReducedCode)
{
    SuppliersWindow f;
    f.db.exec(u"INSERT INTO TS_CONTARESULTADO (COD_EMP, COD_CONTA, COD_REDUZIDO, DESCRICAO,"
              " FLAG_SINTANALIT) VALUES (1, '3', 30, 'DESPESAS', 'S'), (1, '3.1', 31, 'FRETES',"
              " 'A'), (1, '3.2', 32, 'ALUGUEL', 'A'), (2, '3.9', 39, 'OUTRA', 'A')"_s);
    auto w = f.janela();
    // The company's analytic accounts only, chosen only while editing.
    EXPECT_EQ(w->dblckContaResultado->count(), 3);
    EXPECT_FALSE(w->dblckContaResultado->isEnabled());
    w->actAlterar->trigger();
    w->pgcDetalhe->setCurrentWidget(w->tbsFiscal);
    // Choosing in one of the three controls moves the others: code 3.2 brings reduced code 32 and
    // "ALUGUEL", and choosing "FRETES" next brings back code 3.1.
    escolhe(w->dblckContaResultado, u"3.2"_s);
    EXPECT_EQ(w->registros.FieldByName(u"CONTA_RESULTADO_RED"_s).AsInteger(), 32);
    EXPECT_EQ(w->dblckContaResultadoDesc->currentText(), u"ALUGUEL"_s);
    EXPECT_EQ(w->dblckContaResultadoRed->text(), u"32"_s);
    escolhe(w->dblckContaResultadoDesc, u"FRETES"_s);
    EXPECT_EQ(w->dblckContaResultado->currentText(), u"3.1"_s);
    // Cleared first, since the field holds 31 from the previous choice. The typed 3 is only the
    // beginning of a reduced code: among 30, 31 and 32 it settles on 30, and that is what gets
    // saved.
    w->dblckContaResultadoRed->clear();
    QTest::keyClicks(w->dblckContaResultadoRed, u"3"_s);
    EXPECT_EQ(w->registros.FieldByName(u"CONTA_RESULTADO_RED"_s).AsInteger(), 30);
    w->actSalvar->trigger();
    EXPECT_EQ(w->statusText(), u"Gravado"_s) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT CONTA_RESULTADO_RED FROM TFORNECEDOR WHERE COD_EMP = 1"_s)
                  .toInt(),
              30);
}

TEST(FrmFornecedores, AnInvalidStateRegistrationAcceptedOnLeavingIsNotAskedAgainAtTheSave)
{
    SuppliersWindow f;
    auto w = f.janela();
    w->actAlterar->trigger();
    w->dbie->clear();
    QTest::keyClicks(w->dbie, u"123456789012"_s);
    f.caixas.answerNo();
    // Answering no puts the focus back in the field so that it can be corrected; answering yes
    // records the acceptance of this value.
    w->dbieExit();
    EXPECT_EQ(f.caixas.last().text, u"Inscrição estadual inválida! Deseja continuar?"_s);
    EXPECT_EQ(w->focusWidget(), w->dbie);
    f.caixas.answerYes();
    w->dbieExit();
    // Counted after the acceptance, so leaving the field again and saving must both add no
    // question for the count to hold.
    const qsizetype perguntas = f.caixas.texts().size();
    w->dbieExit();
    w->actSalvar->trigger();
    EXPECT_EQ(w->statusText(), u"Gravado"_s) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.caixas.texts().size(), perguntas);
    // The next save asks again.
    w->actAlterar->trigger();
    // The field is not touched in this second edit. The acceptance lasted for one save only, so
    // the stored registration is questioned again, and a no keeps the record in Edit.
    f.caixas.answerNo();
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.last().text, u"Inscrição estadual inválida! Deseja continuar?"_s);
    EXPECT_EQ(w->registros.State(), db::DatasetState::Edit);
    w->actCancelar->trigger();
}

#include "supplier_register_window_test.moc"
