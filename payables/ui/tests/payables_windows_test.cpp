/*
 * Tests that drive the payables lookup windows and the deletion-reason dialog through their own
 * widgets and methods. Each database test builds a fresh fixture holding a few suppliers, expense
 * accounts and titles in two companies, so that a search that loses its company, status or kind
 * filter returns an extra row. A test then sets a window's radio buttons, check boxes and text,
 * runs the search, and compares the codes left in the dataset with a list in the expected order.
 * Choices are read back after closing, some through static state that outlives the window. The
 * reason dialog needs no database and is checked through its fields and the messages it raises.
 */
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "payables/ui/f_cons_forn.h"
#include "payables/ui/frm_just_exclusao_tit.h"
#include "payables/ui/frm_pesq_titulo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::payables;
using namespace Qt::StringLiterals;

namespace {

// The suppliers' register as the lookups read it.
const QString kFornecedores = u"CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL,"
                              " COD_FORN INTEGER NOT NULL, FANTASIA VARCHAR(40),"
                              " RAZAO_SOCIAL VARCHAR(50), CNPJ VARCHAR(14), ATIVO CHAR(1),"
                              " PRIMARY KEY (COD_EMP, COD_FORN))"_s;

// Company 1: ACME suppliers 12 (active), 112 (active, name ends with ACME), 120 (inactive);
// company 2 has an active ACME too. Titles of supplier 12 and of expense account 7.
struct Janelas {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, payables::registerPayablesSchema},
                                   kFornecedores};
    // Bound to the database inside t, so t must stay declared above it: members are initialized in
    // declaration order.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    // The application context is static state shared by the tests, so it is reset before this
    // fixture's connection and company 1 go in.
    Janelas()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db.exec(u"INSERT INTO TFORNECEDOR VALUES (1, 12, 'ACME PAPEIS', 'ACME PAPEIS LTDA',"
                " '11222333000181', 'S'), (1, 112, 'DISTRIBUIDORA ACME', 'DIST ACME SA',"
                " '22333444000181', 'S'), (1, 120, 'ACME VELHA', 'ACME VELHA LTDA',"
                " '33444555000181', 'N'), (2, 5, 'ACME OUTRA', 'ACME OUTRA LTDA',"
                " '44555666000181', 'S'), (1, 7, 'BETA', 'BETA LTDA', '55666777000181', 'S')"_s);
        db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES (1, 7,"
                " 'ENERGIA ELETRICA'), (1, 8, 'AGUA'), (2, 7, 'ENERGIA OUTRA')"_s);
        // Each tuple is company, supplier or account, title, document, flag. Number 500 is the
        // title of one row and the document of another (title 5000), so a search for 500 shows
        // which column was read. Company 2 repeats title 500 to expose a missing company filter.
        // The 'D' row carries code 7, which is both supplier BETA and account ENERGIA ELETRICA, so
        // its description tells which table was joined.
        for (const auto &[emp, forn, titulo, doc, flag] :
             {std::tuple{1, 12, 500, 9001, "F"}, std::tuple{1, 12, 5000, 500, "F"},
              std::tuple{2, 12, 500, 9001, "F"}, std::tuple{1, 7, 501, 0, "D"}}) {
            // The bound values follow the column list, not the tuple: flag comes before doc here.
            db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                    " DT_EMISSAO, VR_TOTAL, FLAG, DOC) VALUES (?, ?, ?, 'NF', 1, ?, 100, ?, ?)"_s,
                    {emp, forn, titulo, QDate::currentDate(), QString::fromLatin1(flag), doc});
            db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                    " VR_PARCELA, DT_VENCTO) VALUES (?, ?, ?, 'NF', 1, 100, ?)"_s,
                    {emp, forn, titulo, QDate::currentDate().addDays(30)});
        }
    }
    // The destructor body runs before the members are destroyed, so the context lets go of the
    // database pointer while the database still exists.
    ~Janelas() { db::TRyApplicationContext::ResetForTesting(); }

    // Collects one integer column in row order. It moves the dataset's own cursor through to the
    // end, so a test that cares about the current row has to position it again afterwards.
    static QList<int> codigos(db::Dataset &d, const char *campo)
    {
        QList<int> out;
        for (d.First(); !d.Eof(); d.Next())
            out << d.FieldByName(QString::fromLatin1(campo)).AsInteger();
        return out;
    }
};

} // namespace

TEST(TF_consForn, SearchesTheCompanysActiveSuppliersByKindAndSimilarity)
{
    Janelas j;
    TF_consForn f(j.db, 1);
    struct Caso {
        // A pointer to member lets the table name a radio button before being tied to a window;
        // the loop applies it to f.
        QRadioButton *TF_consForn::*tipo;
        bool semelhanca;
        const char *texto;
        QList<int> codigos;
    };
    const Caso casos[] = {
        {&TF_consForn::rbFantasia, true, "acme", {12, 112}}, // ordered by trade name
        {&TF_consForn::rbFantasia, false, "ACME", {12}},     // starting with it
        {&TF_consForn::rbRazaoSocial, true, "ACME", {12, 112}},
        {&TF_consForn::rbCodigo, true, "12", {12, 112}}, // 120 is inactive
        {&TF_consForn::rbCodigo, false, "12", {12}},
        {&TF_consForn::rbCodigo, false, "1A", {}},
        {&TF_consForn::rbCnpj, false, "22333444000181", {112}},
        {&TF_consForn::rbCnpj, true, "333", {12, 112}},
        {&TF_consForn::rbFantasia, true, "%", {}}, // typed, not a wildcard
    };
    // One window serves all the cases, so each sets both the kind and the similarity box and
    // inherits neither from the case before. For "333" the digits occur in 11222333000181 and
    // 22333444000181 but not in 33444555000181, giving 12 and 112.
    for (const Caso &c : casos) {
        (f.*c.tipo)->setChecked(true);
        f.chkSemelhanca->setChecked(c.semelhanca);
        f.Pesquisa(QString::fromLatin1(c.texto));
        EXPECT_EQ(Janelas::codigos(f.Fornecedores(), "COD_FORN"), c.codigos) << c.texto;
        // Searching alone chooses nothing, even when a single row is left.
        EXPECT_FALSE(TF_consForn::FornecedorEscolhido());
    }
    tarvo::testing::expectFitsClerkScreens(&f, u"TF_consForn"_s);
}

TEST(TF_consForn, OverTheCallersDatasetTheSameSearchShowsItsMatchingRows)
{
    Janelas j;
    // The caller's list: company 1's suppliers by code, inactive 120 among them.
    db::Dataset tbForn(j.db);
    tbForn.setSql(u"SELECT * FROM TFORNECEDOR WHERE COD_EMP = 1 ORDER BY COD_FORN"_s);
    tbForn.Open();
    struct Caso {
        QRadioButton *TF_consForn::*tipo;
        bool semelhanca;
        const char *texto;
        QList<int> codigos; // in the caller's order
    };
    const Caso casos[] = {
        {&TF_consForn::rbFantasia, true, "acme", {12, 112}},
        {&TF_consForn::rbFantasia, false, "ACME", {12}},
        {&TF_consForn::rbRazaoSocial, false, "DIST", {112}},
        {&TF_consForn::rbCodigo, true, "12", {12, 112}}, // 120 is inactive
        {&TF_consForn::rbCodigo, false, "12", {12}},
        {&TF_consForn::rbCnpj, false, "22333444000181", {112}},
        {&TF_consForn::rbCnpj, true, "333", {12, 112}},
        {&TF_consForn::rbFantasia, true, "ZZZ", {}},
    };
    for (const Caso &c : casos) {
        // A new window per case: the search narrows the caller's own dataset, and the window's
        // destruction gives the rows back before the next case starts.
        TF_consForn f(tbForn);
        (f.*c.tipo)->setChecked(true);
        f.chkSemelhanca->setChecked(c.semelhanca);
        f.Pesquisa(QString::fromLatin1(c.texto));
        EXPECT_EQ(Janelas::codigos(tbForn, "COD_FORN"), c.codigos) << c.texto;
    }
    // Dropped without closing, the lookup gave every row back.
    EXPECT_EQ(Janelas::codigos(tbForn, "COD_FORN"), (QList<int>{7, 12, 112, 120}));

    // Starts the cursor on 7, so that finding it on 112 later can come only from the choice made
    // in the window.
    tbForn.Locate(u"COD_FORN"_s, 7);
    {
        TF_consForn f(tbForn);
        f.show();
        QTest::keyClicks(f.edtPesquisa, u"dist"_s);
        QTest::keyClick(f.edtPesquisa, Qt::Key_Return);
        EXPECT_TRUE(TF_consForn::FornecedorEscolhido());
    }
    // Checked after the block because the window must be gone first: all four rows are back, yet
    // the cursor stays on the chosen supplier.
    EXPECT_EQ(tbForn.RecordCount(), 4);
    EXPECT_EQ(tbForn.FieldByName(u"COD_FORN"_s).AsInteger(), 112);
    {
        TF_consForn f(tbForn);
        f.show();
        QTest::keyClicks(f.edtPesquisa, u"nada"_s);
        f.btnFechar->click();
        // The flag is static and was true after the previous window, so this also shows that an
        // earlier choice doesn't leak into a later lookup.
        EXPECT_FALSE(TF_consForn::FornecedorEscolhido());
    }
    // Nothing found: the supplier current before stays.
    EXPECT_EQ(tbForn.RecordCount(), 4);
    EXPECT_EQ(tbForn.FieldByName(u"COD_FORN"_s).AsInteger(), 112);
}

TEST(TF_consForn, ClosingChoosesTheCurrentSupplierOnlyWhenTheListHoldsOne)
{
    Janelas j;
    {
        TF_consForn f(j.db, 1);
        f.show();
        // No Return is sent: typing by itself has to narrow the list to supplier 12 before the
        // close button is pressed.
        QTest::keyClicks(f.edtPesquisa, u"ACME PAP"_s);
        f.btnFechar->click();
        EXPECT_TRUE(TF_consForn::FornecedorEscolhido());
        EXPECT_EQ(f.CodigoEscolhido(), 12);
    }
    TF_consForn f(j.db, 1);
    f.show();
    QTest::keyClicks(f.edtPesquisa, u"ZZZ"_s);
    f.btnFechar->click();
    EXPECT_FALSE(TF_consForn::FornecedorEscolhido());
    // Zero is the code handed back when nothing was chosen.
    EXPECT_EQ(f.CodigoEscolhido(), 0);
}

TEST(TfrmJustExclusaoTit, AReasonNeedsFifteenCharactersOnceTrimmedAndNoMoreThanEighty)
{
    struct Caso {
        QString texto;
        bool aceito;
        const char16_t *mensagem;
    };
    // The cases sit on either side of the limit. "ERRO DE DIGITAC" has exactly 15 characters, so
    // its first 14 are refused. One X and 14 spaces make 15 characters but trim to 1, also
    // refused. With two spaces at each end the full text trims back to 15 and passes. Blank text
    // gets the message for a missing reason, not the one for a short one.
    const Caso casos[] = {
        {u""_s, false, u"Informe a justificativa da exclusão do título!"},
        {u"   "_s, false, u"Informe a justificativa da exclusão do título!"},
        {u"ERRO DE DIGITAC"_s.left(14), false,
         u"Justificativa da exclusão do título deve ter no mínimo 15 caracteres!"},
        {u"X"_s + QString(14, u' '), false,
         u"Justificativa da exclusão do título deve ter no mínimo 15 caracteres!"},
        {u"  ERRO DE DIGITAC  "_s, true, nullptr},
    };
    for (const Caso &c : casos) {
        // Created anew for each case, so the texts compared below hold just this case's message.
        tarvo::testing::ScriptedMessages caixas;
        TfrmJustExclusaoTit d;
        d.memJustificativa->setPlainText(c.texto);
        d.btnSalvarClick();
        EXPECT_EQ(d.ExclusaoConfirmada, c.aceito) << c.texto.toStdString();
        if (c.aceito) {
            EXPECT_EQ(d.JustificativaExclusao, c.texto.trimmed());
            EXPECT_TRUE(caixas.empty());
        } else {
            EXPECT_EQ(caixas.texts(), QStringList{QString::fromUtf16(c.mensagem)});
        }
    }
    TfrmJustExclusaoTit d(u"CR"_s);
    EXPECT_EQ(d.Origem, u"CR"_s);
    // An origin the dialog doesn't know falls back to "CP", while "CR" above is kept.
    EXPECT_EQ(TfrmJustExclusaoTit(u"XX"_s).Origem, u"CP"_s);
    d.memJustificativa->setPlainText(QString(100, u'A'));
    EXPECT_EQ(d.memJustificativa->toPlainText().size(), 80);
    tarvo::testing::expectFitsClerkScreens(&d, u"TfrmJustExclusaoTit"_s);
}

// The refused text must not come back as a reason: after closing, the confirmation is false, the
// reason is empty and the result is Rejected.
TEST(TfrmJustExclusaoTit, FecharAfterARefusalHandsBackNoConfirmation)
{
    tarvo::testing::ScriptedMessages caixas;
    TfrmJustExclusaoTit d;
    d.memJustificativa->setPlainText(u"CURTA"_s);
    d.btnSalvarClick();
    d.btnFechar->click();
    EXPECT_FALSE(d.ExclusaoConfirmada);
    EXPECT_TRUE(d.JustificativaExclusao.isEmpty());
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST(TfrmPesqTitulo, NumberDateAndAllOfTheCurrentCompanysTitles)
{
    Janelas j;
    // The list is already filled on construction, without a call to Pesquisa.
    TfrmPesqTitulo f(j.db, 1);
    // Today's titles of suppliers (the expense title is of the other kind).
    EXPECT_EQ(Janelas::codigos(f.Titulos(), "TITULO"), (QList<int>{500, 5000}));
    f.rbNumeroTitulo->setChecked(true);
    f.cbxColuna->setCurrentIndex(1); // "Lançamento"
    f.edtNumero->setText(u"500"_s);
    f.Pesquisa();
    EXPECT_EQ(Janelas::codigos(f.Titulos(), "TITULO"), QList<int>{500});
    f.chkSemelhanca->setChecked(true);
    f.Pesquisa();
    EXPECT_EQ(Janelas::codigos(f.Titulos(), "TITULO"), (QList<int>{500, 5000}));
    // The number is still 500, but it is now matched against the document, which belongs to title
    // 5000.
    f.cbxColuna->setCurrentIndex(0); // "Documento"
    f.chkSemelhanca->setChecked(false);
    f.Pesquisa();
    EXPECT_EQ(Janelas::codigos(f.Titulos(), "TITULO"), QList<int>{5000});
    f.rbDataEmissao->setChecked(true);
    // The range starts tomorrow while the titles were issued today, so nothing matches.
    f.dtpInicio->setDate(QDate::currentDate().addDays(1));
    f.dtpFim->setDate(QDate::currentDate().addDays(9));
    f.Pesquisa();
    EXPECT_EQ(f.Titulos().RecordCount(), 0);
    // Ticking the box refreshes the list by itself and sets the empty date range aside. The count
    // of 2 leaves out company 2's title and the expense title.
    f.chkTodos->setChecked(true);
    EXPECT_EQ(f.Titulos().RecordCount(), 2);
    EXPECT_EQ(f.Titulos().FieldByName(u"DESCRICAO"_s).AsString(), u"ACME PAPEIS LTDA"_s);
    tarvo::testing::expectFitsClerkScreens(&f, u"TfrmPesqTitulo"_s);

    f.Tipo = u"D"_s;
    f.Pesquisa();
    EXPECT_EQ(Janelas::codigos(f.Titulos(), "TITULO"), QList<int>{501});
    // Code 7 is resolved as company 1's expense account, not as supplier BETA or company 2's
    // account 7.
    EXPECT_EQ(f.Titulos().FieldByName(u"DESCRICAO"_s).AsString(), u"ENERGIA ELETRICA"_s);
    f.btnFechar->click();
    // Closing puts the kind back to "C" after the expense search.
    EXPECT_EQ(f.Tipo, u"C"_s);
}

TEST(TfrmSelTitPG, TheChosenRowGivesItsSupplierAndBranch)
{
    Janelas j;
    db::Dataset titulos(j.db);
    titulos.setSql(u"SELECT COD_DIV, COD_FORN, TITULO, TIPO_TITULO FROM CP_TITULOS WHERE"
                   " COD_EMP = 1 AND TITULO IN (500, 501) ORDER BY COD_FORN"_s);
    titulos.Open();
    TfrmSelTitPG f(titulos);
    // Ordered by code, the rows are 7 then 12. Moving the caller's dataset after the window was
    // built changes what the window reports, since it reads the current row.
    titulos.Last();
    EXPECT_EQ(f.CodForn(), 12);
    EXPECT_EQ(f.CodDiv(), 1);
    tarvo::testing::expectFitsClerkScreens(&f, u"TfrmSelTitPG"_s);
}

// The last constructor argument picks the source: false searches expense accounts, true suppliers.
TEST(TfrmPesqFornDesp, ContainsTheTypedTextInTheCompanysAccountsOrSuppliers)
{
    Janelas j;
    TfrmPesqFornDesp contas(j.db, 1, false);
    contas.Pesquisa(u"energia"_s);
    EXPECT_EQ(Janelas::codigos(contas.adodtsConsForneDesp(), "CODIGO"), QList<int>{7});
    EXPECT_EQ(contas.Descricao(), u"ENERGIA ELETRICA"_s);
    TfrmPesqFornDesp fornecedores(j.db, 1, true);
    fornecedores.Pesquisa(u"ACME"_s);
    // Trade-name order: ACME PAPEIS, ACME VELHA, DISTRIBUIDORA ACME. Inactive supplier 120 is
    // included here, unlike in TF_consForn.
    EXPECT_EQ(Janelas::codigos(fornecedores.adodtsConsForneDesp(), "CODIGO"),
              (QList<int>{12, 120, 112}));
    tarvo::testing::expectFitsClerkScreens(&contas, u"TfrmPesqFornDesp"_s);
}

TEST(TF_consForn, DisplayTypeOneSearchesAndShowsTheCompanyNameFirst)
{
    Janelas j;
    TF_consForn f(j.db, 1);
    // Set before show(); the checked button and column order are examined once the window is
    // visible.
    f.TipoExibicao = 1;
    f.show();
    EXPECT_TRUE(f.rbRazaoSocial->isChecked());
    QTest::keyClicks(f.edtPesquisa, u"DIST"_s);
    EXPECT_EQ(Janelas::codigos(f.Fornecedores(), "COD_FORN"), QList<int>{112});
    QHeaderView *h = f.grdFornecedores->horizontalHeader();
    // A field's index is its logical column; visualIndex turns it into the position on screen,
    // which is what has to put the company name first.
    EXPECT_LT(h->visualIndex(f.Fornecedores().FieldByName(u"RAZAO_SOCIAL"_s).Index()),
              h->visualIndex(f.Fornecedores().FieldByName(u"FANTASIA"_s).Index()));
}
