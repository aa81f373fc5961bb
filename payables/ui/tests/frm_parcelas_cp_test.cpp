/*
 * Drives the instalment dialog against a test database and checks two outcomes: the rows it leaves
 * in TB_PARCELAS and the message boxes it raises. A Dialogo sets up the term, opens the title and
 * instalment datasets through Tdm_pagar and holds the title being entered, which is handed to the
 * dialog together with the data module. The tests then set the dialog's radio buttons and fields,
 * call btnSalvarClick and read the result through parcelas(). An answer to a question has to be
 * queued in caixas before the click that raises it.
 */
#include "payables/ui/frm_parcelas_cp.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "payables/tdm_pagar.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using payables::TfrmParcelasCP;
using tarvo::MessageButton;

namespace {

// Term 3: three instalments of 33.33 % at 30, 60 and 90 days. A new NF title of supplier 12,
// 100.00 issued 10/01/2027, being entered.
struct Dialogo {
    // Must stay declared before db and dm: members are initialised in declaration order, db refers
    // into t and dm is built on db. The two term tables are created here in addition to the
    // registered schemas.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, payables::registerPayablesSchema},
        u"CREATE TABLE TCPG (COD_EMP INTEGER NOT NULL, COD_PAGTO INTEGER NOT NULL,"
        " TIPO_VENCIMENTO INTEGER, PRIMARY KEY (COD_EMP, COD_PAGTO));"
        " CREATE TABLE TCPG_ITENS (COD_EMP INTEGER NOT NULL, COD_PAGTO INTEGER NOT NULL,"
        " PARCELA INTEGER NOT NULL, PERC_PARCELA NUMERIC(9,4), INTERVALO INTEGER,"
        " DIA_SEMANA_VENC INTEGER, DIA_FIXO_VENC INTEGER,"
        " PRIMARY KEY (COD_EMP, COD_PAGTO, PARCELA))"_s};
    db::Database &db = t.db();
    payables::Tdm_pagar dm{db};
    tarvo::testing::ScriptedMessages caixas;
    payables::TituloEmEntrada titulo{.empresa = 1,
                                     .fornecedor = 12,
                                     .titulo = 0,
                                     .tipo = u"NF"_s,
                                     .vrTotal = 100.00,
                                     .emissao = QDate(2027, 1, 10),
                                     .condicao = 3};

    Dialogo()
    {
        db.exec(u"INSERT INTO TCPG VALUES (1, 3, 0)"_s);
        // The percentages add up to 99.99, not 100, so a split by this term leaves a remainder to
        // be placed.
        db.exec(u"INSERT INTO TCPG_ITENS VALUES (1, 3, 1, 33.33, 30, 0, 0),"
                " (1, 3, 2, 33.33, 60, 0, 0), (1, 3, 3, 33.33, 90, 0, 0)"_s);
        // The keys repeat the company, supplier, title and type held in titulo, so change them
        // together.
        dm.AbreTitulo(1, 12, 0, u"NF"_s);
        dm.TB_TITULOS.Append();
        dm.AbreParcelas(1, 12, 0, u"NF"_s);
    }

    // Moves the dataset's cursor to the end. An instalment without OBS gives a string ending in a
    // blank, such as "1 33.33 ".
    QStringList parcelas()
    {
        QStringList out;
        db::Dataset &d = dm.TB_PARCELAS;
        for (d.First(); !d.Eof(); d.Next())
            out << d.FieldByName(u"PARCELA"_s).AsString() + u" "_s +
                       QString::number(d.FieldByName(u"VR_PARCELA"_s).AsFloat(), 'f', 2) + u" "_s +
                       d.FieldByName(u"OBS"_s).AsString();
        return out;
    }
};

} // namespace

TEST(TfrmParcelasCP, ByTheTermAtOnceAndAskingBeforeReplacingInstalments)
{
    Dialogo d;
    {
        TfrmParcelasCP f(d.dm, d.titulo);
        f.show();
        EXPECT_TRUE(f.rbCondicao->isChecked());
        EXPECT_FALSE(f.grbIndividual->isVisible());
        f.btnSalvarClick();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        tarvo::testing::expectFitsClerkScreens(&f, u"TfrmParcelasCP"_s);
    }
    // 33.33 % of 100.00 is 33.33 three times, 99.99 in all; the last instalment takes the odd cent
    // and becomes 33.34.
    EXPECT_EQ(d.parcelas(), (QStringList{u"1 33.33 "_s, u"2 33.33 "_s, u"3 33.34 "_s}));
    EXPECT_TRUE(d.caixas.texts().isEmpty());

    // With instalments there, No keeps them and the dialog closes all the same.
    {
        TfrmParcelasCP f(d.dm, d.titulo);
        f.show();
        f.rbNumParcelas->setChecked(true);
        f.edtNumParc->setText(u"2"_s);
        f.edtIntDias->setText(u"30"_s);
        d.caixas.answer(MessageButton::No);
        f.btnSalvarClick();
        EXPECT_FALSE(f.isVisible());
    }
    // A replacement by count would have left two rows here.
    EXPECT_EQ(d.parcelas(), (QStringList{u"1 33.33 "_s, u"2 33.33 "_s, u"3 33.34 "_s}));
    // The list covers both dialogs, so a single text also shows that the first save asked nothing.
    EXPECT_EQ(d.caixas.texts(), QStringList{u"Todas as parcelas já criadas serão excluídas!\n"
                                            "Confirma criação por Nº de parcelas?"_s});
}

TEST(TfrmParcelasCP, ByCountACountAndAnIntervalAreNeededAndZeroIsRefused)
{
    Dialogo d;
    TfrmParcelasCP f(d.dm, d.titulo);
    f.show();
    f.rbNumParcelas->setChecked(true);
    struct Caso {
        const char *numero, *intervalo;
        QString mensagem;
    };
    const Caso casos[] = {
        {"", "30", u"Informe o Nº de parcelas!"_s},
        {"3", "", u"Informe o Intervalo de dias"_s},
        {"0", "30", u"Informe o Nº de parcelas!"_s},
    };
    // One dialog serves all the cases, which works because a refusal leaves it open.
    for (const Caso &c : casos) {
        f.edtNumParc->setText(QString::fromLatin1(c.numero));
        f.edtIntDias->setText(QString::fromLatin1(c.intervalo));
        f.btnSalvarClick();
        EXPECT_EQ(d.caixas.texts().value(d.caixas.count() - 1), c.mensagem) << c.numero;
        EXPECT_TRUE(f.isVisible());
    }
    f.edtNumParc->setText(u"3"_s);
    f.edtIntDias->setText(u"30"_s);
    f.btnSalvarClick();
    EXPECT_FALSE(f.isVisible());
    // By count the rows stay at 33.33 each, without the cent that the split by term adds to the
    // last one.
    EXPECT_EQ(d.parcelas(), (QStringList{u"1 33.33 "_s, u"2 33.33 "_s, u"3 33.33 "_s}));
}

TEST(TfrmParcelasCP, OneAtATimeWithoutATermAndClosingDropsTheRowBeingTyped)
{
    Dialogo d;
    d.titulo.condicao = 0;
    TfrmParcelasCP f(d.dm, d.titulo);
    f.show();
    EXPECT_FALSE(f.rbCondicao->isEnabled());
    EXPECT_TRUE(f.rbIndividual->isChecked());
    EXPECT_TRUE(f.grbIndividual->isVisible());
    tarvo::testing::expectFitsClerkScreens(&f, u"TfrmParcelasCP-individual"_s);
    f.btnSalvarClick();
    EXPECT_EQ(d.caixas.texts(), QStringList{u"Informe o valor da parcela!"_s});
    // The value is typed key by key with a decimal comma, passing through the field's own input
    // handling, which setText would partly skip.
    QTest::keyClicks(f.edtValor, u"25,50"_s);
    f.btnSalvarClick();
    EXPECT_EQ(d.caixas.texts().value(1), u"Informe a data de vencimento!"_s);
    f.edtVencimento->setText(u"01/03/2027"_s);
    QTest::keyClicks(f.edtObs, u"aluguel"_s);
    f.btnSalvarClick();
    EXPECT_EQ(d.caixas.count(), 2);
    EXPECT_TRUE(f.edtValor->text().isEmpty());
    // Saving has already started row 2, the row that btnFechar has to discard below.
    EXPECT_EQ(d.dm.TB_PARCELAS.FieldByName(u"PARCELA"_s).AsInteger(), 2); // the next one
    f.btnFechar->click();
    // Only the saved row is left, and its note, typed in lower case, is stored in capitals.
    EXPECT_EQ(d.parcelas(), QStringList{u"1 25.50 ALUGUEL"_s});
}
