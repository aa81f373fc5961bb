/*
 * Enters supplier titles through the payables data module and checks what VerificaTituloPagar and
 * GravaTituloPagar accept, refuse and write. A title and its instalments are typed into TB_TITULOS
 * and TB_PARCELAS; Verifica throws, returns a question about the sums or returns an empty text,
 * and Grava then writes both tables, told whether the sums agreed. The last tests leave that path
 * for the recalculation of terms in memory, the length of a boleto line and the cost centre lookup
 * by digits.
 */
#include "payables/cadastro_titulo_pagar.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "payables/payables_schema.h"
#include "payables/tdm_pagar.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <mutex>
#include <set>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// A term is one TCPG row plus a TCPG_ITENS row per instalment, joined by company and code. The
// recalculation test inserts without naming columns, so it depends on this column order.
const char16_t kTermos[] =
    u"CREATE TABLE TCPG (COD_EMP INTEGER NOT NULL, COD_PAGTO INTEGER NOT NULL,"
    " TIPO_VENCIMENTO INTEGER, PRIMARY KEY (COD_EMP, COD_PAGTO));"
    " CREATE TABLE TCPG_ITENS (COD_EMP INTEGER NOT NULL, COD_PAGTO INTEGER NOT NULL,"
    " PARCELA INTEGER NOT NULL, PERC_PARCELA NUMERIC(9,4), INTERVALO INTEGER,"
    " DIA_SEMANA_VENC INTEGER, DIA_FIXO_VENC INTEGER, PRIMARY KEY (COD_EMP, COD_PAGTO, PARCELA))";

// The menu item and the user's rights meet on SISTEMA, MENU and ITEM, so both inserts must keep
// the same three values. User 8 gets no row, which the rights test relies on.
void daDireitos(db::Database &db)
{
    db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
            " PRODUTO) VALUES ('Contas a Pagar', 1, 1, 'Titulos', 'S', 'S', 1)"_s);
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 7, 'Contas a Pagar', 1, 1, 'S', 'S', 'S')"_s);
}

// User 7 of company 1 holds "Titulos". A new supplier title of supplier 12 is being entered in
// the module: NF, 100.00, issued 10/01/2027.
struct Entrada {
    // Must stay first: db is a reference obtained from t, and dm is built on db.
    TestDatabase t{{app::registerAppSchema, payables::registerPayablesSchema},
                   QString::fromUtf16(kTermos)};
    db::Database &db = t.db();
    payables::Tdm_pagar dm{db};
    payables::GravacaoTituloPagar g{
        .empresa = 1, .usuario = 7, .nomeUsuario = u"CARLA"_s, .despesa = false, .novo = true};

    Entrada()
    {
        daDireitos(db);
        // Tests switch options on with UPDATE CP_PARAMETROS, which would change nothing without a
        // seeded row.
        payables::SemeiaParametrosPagar(db);
    }

    // Inserts directly, past the checks and the numbering under test, so companies, types and
    // flags can be combined freely.
    void titulo(int empresa, int forn, int numero, const char *tipo, const char *flag)
    {
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, FLAG, VR_TOTAL)"
                " VALUES (?, ?, ?, ?, ?, 10)"_s,
                {empresa, forn, numero, QString::fromLatin1(tipo), QString::fromLatin1(flag)});
    }

    // Leaves the title row unposted, like a window still being filled in, so tests go on setting
    // fields without calling Edit. Number 0 asks the save to assign one.
    void novo(int numero = 0)
    {
        // No title is numbered -1, so the dataset opens empty and holds just the row appended
        // below.
        dm.AbreTitulo(1, 12, -1, u"NF"_s);
        db::Dataset &t = dm.TB_TITULOS;
        t.Append();
        // The first element spells out std::pair so that the type of the list can be deduced; the
        // bare braces after it take the same type.
        for (const auto &[c, v] : {std::pair{"COD_EMP", QVariant(1)},
                                   {"COD_FORN", QVariant(12)},
                                   {"TITULO", QVariant(numero)},
                                   {"TIPO_TITULO", QVariant(u"NF"_s)},
                                   {"COD_DIV", QVariant(1)},
                                   {"SITUACAO", QVariant(u"A"_s)},
                                   {"DT_EMISSAO", QVariant(QDate(2027, 1, 10))},
                                   {"VR_TOTAL", QVariant(100.0)},
                                   {"DOC", QVariant(0)},
                                   {"TIPO_RATEIO", QVariant(0)},
                                   {"TIPO_INCLUSAO", QVariant(u"1"_s)}})
            t.FieldByName(QString::fromLatin1(c)).SetValue(v);
        dm.AbreParcelas(1, 12, -1, u"NF"_s);
    }
    void parcela(int n, double valor, const QDate &pagto = QDate())
    {
        // Company, creditor and title number are not set here, because a title typed as 0 has no
        // number until it is saved.
        db::Dataset &p = dm.TB_PARCELAS;
        p.Append();
        p.FieldByName(u"PARCELA"_s).SetValue(n);
        p.FieldByName(u"VR_PARCELA"_s).SetValue(valor);
        // The number doubles as the day in February 2027, so due dates still identify instalments
        // after renumbering. n must stay within 1 to 28.
        p.FieldByName(u"DT_VENCTO"_s).SetValue(QDate(2027, 2, n));
        if (pagto.isValid()) {
            p.FieldByName(u"DT_PAGTO"_s).SetValue(pagto);
            p.FieldByName(u"VR_PAGO"_s).SetValue(valor);
        }
        p.Post();
    }
    // Checks and saves as the window does, answering Yes to a sum question.
    QString salva()
    {
        try {
            // An empty question means the sums agree, and the last argument of the save carries
            // that. Going on after a question passes false: the title is saved, but with its sums
            // known to differ.
            const QString pergunta = payables::VerificaTituloPagar(db, dm, g);
            payables::GravaTituloPagar(db, dm, g, pergunta.isEmpty());
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    }
    QStringList linhas(const QString &sql)
    {
        QStringList out;
        QSqlQuery q = db.exec(sql);
        // A null is shown as '-', which keeps it apart from an empty text and from 0.
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.record().count(); ++i)
                v << (q.value(i).isNull() ? u"-"_s : q.value(i).toString());
            out << v.join(u'/');
        }
        return out;
    }
};

} // namespace

// Of the numbers 57, 90 and 200 only 57 counts, so the new title becomes 58. The instalments, 50 +
// 50, agree with the total of 100, and the typed document 0 is then stored as null, shown as '-'.
TEST(GravaTituloPagar, NumberZeroTakesTheFlagsNextAndTheInstalmentsFollowIt)
{
    Entrada e;
    e.titulo(2, 5, 57, "NF", "F");  // another company's supplier title counts
    e.titulo(1, 5, 90, "PV", "F");  // an order's discount does not
    e.titulo(1, 5, 200, "NF", "D"); // nor the expense titles
    e.novo(0);
    e.parcela(1, 50);
    e.parcela(2, 50);
    EXPECT_EQ(e.salva(), QString());
    EXPECT_EQ(e.linhas(u"SELECT TITULO, FLAG, USUARIO_INC, DOC FROM CP_TITULOS WHERE"
                       " COD_FORN = 12"_s),
              QStringList{u"58/F/CARLA/-"_s});
    EXPECT_EQ(e.linhas(u"SELECT COD_TITULO, PARCELA FROM CP_PARCELAS ORDER BY 2"_s),
              (QStringList{u"58/1"_s, u"58/2"_s}));
}

TEST(GravaTituloPagar, RefusalsBeforeAnythingIsWritten)
{
    struct Caso {
        const char *nome;
        std::function<void(Entrada &)> prepara;
        QString mensagem;
        payables::CampoTitulo campo;
    };
    using C = payables::CampoTitulo;
    const std::vector<Caso> casos{
        {"number of the creditor and type in another company",
         [](Entrada &e) {
             // Creditor, type and number are the same; neither the other company nor the expense
             // flag keeps the two titles apart.
             e.titulo(2, 12, 40, "NF", "D");
             e.novo(40);
             e.parcela(1, 100);
         },
         u"Número do título já cadastrado para documento de outro fornecedor/despesa !"_s,
         C::Titulo},
        {"no instalment", [](Entrada &e) { e.novo(0); },
         u"Ao menos uma parcela deve ser inserida!"_s, C::Parcelas},
        {"no issue date",
         [](Entrada &e) {
             // No instalment is added either, so the case also shows that the issue date is
             // checked before the instalments.
             e.novo(0);
             e.dm.TB_TITULOS.FieldByName(u"DT_EMISSAO"_s).Clear();
         },
         u"Data de emissão deve ser informada !"_s, C::Emissao},
        {"cost centre required",
         [](Entrada &e) {
             e.db.exec(u"UPDATE CP_PARAMETROS SET OBG_CENTRO_CUSTO = 'S'"_s);
             e.novo(0);
             e.parcela(1, 100);
         },
         u"Informe o Centro de Custo!"_s, C::CentroCusto},
        {"apportionment to a network without one",
         [](Entrada &e) {
             e.novo(0);
             e.parcela(1, 100);
             e.dm.TB_TITULOS.FieldByName(u"TIPO_RATEIO"_s).SetValue(2);
         },
         u"Informe a Rede para o rateio!"_s, C::Rateio},
        {"duplicate document",
         [](Entrada &e) {
             e.db.exec(u"UPDATE CP_PARAMETROS SET OBR_PREE_NUM_DOC = 'S'"_s);
             e.db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, FLAG,"
                       " COD_DIV, DOC, SERIE) VALUES (2, 12, 3, 'NF', 'F', 1, 77, '1')"_s);
             e.novo(0);
             e.parcela(1, 100);
             e.dm.TB_TITULOS.FieldByName(u"DOC"_s).SetValue(77);
             // The trailing blank does not hide the duplicate: '1 ' matches the stored '1', even
             // in another company.
             e.dm.TB_TITULOS.FieldByName(u"SERIE"_s).SetValue(u"1 "_s);
         },
         u"Duplicidade de lançamento! Já existe um lançamento com o mesmo: FORNECEDOR;"
         " DOCUMENTO; ESPECIE; SERIE"_s,
         C::Documento},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Entrada e;
        c.prepara(e);
        try {
            payables::VerificaTituloPagar(e.db, e.dm, e.g);
            ADD_FAILURE() << "accepted";
        } catch (const payables::ErroTitulo &erro) {
            EXPECT_EQ(erro.message(), c.mensagem);
            EXPECT_EQ(erro.campo(), c.campo);
        }
        // Counted for company 1, because two cases put titles of their own in company 2.
        EXPECT_EQ(e.db.scalar(u"SELECT COUNT(*) FROM CP_TITULOS WHERE COD_EMP = 1"_s).toInt(), 0);
    }
}

TEST(GravaTituloPagar, InstalmentsShortOfTheTotalAskAndAreSavedAsTyped)
{
    Entrada e;
    e.novo(0);
    // 3 x 33.33 is 99.99, one cent short of the 100.00 total, which brings a question and not an
    // exception.
    for (int i = 1; i <= 3; ++i)
        e.parcela(i, 33.33);
    EXPECT_EQ(payables::VerificaTituloPagar(e.db, e.dm, e.g),
              u"Valor das parcelas difere do titulo 99,99 <> 100,00"_s);
    // The false says that the sums differ. The save adds the missing cent to no instalment.
    payables::GravaTituloPagar(e.db, e.dm, e.g, false);
    // Without agreeing sums the document 0 is kept.
    EXPECT_EQ(e.linhas(u"SELECT DOC FROM CP_TITULOS"_s), QStringList{u"0"_s});
    EXPECT_EQ(e.db.scalar(u"SELECT SUM(VR_PARCELA) FROM CP_PARCELAS"_s).toDouble(), 99.99);
}

TEST(GravaTituloPagar, AlteredTitleKeepsPaidInstalmentsRenumbersTheRestAndIsNotItsOwnDuplicate)
{
    Entrada e;
    // Turns the duplicate document check on, so that altering the title searches for document 77
    // again. The title's own stored row must not count as a match.
    e.db.exec(u"UPDATE CP_PARAMETROS SET OBR_PREE_NUM_DOC = 'S'"_s);
    e.novo(30);
    e.dm.TB_TITULOS.FieldByName(u"DOC"_s).SetValue(77);
    e.parcela(1, 25, QDate(2027, 1, 20));
    for (int i = 2; i <= 4; ++i)
        e.parcela(i, 25);
    ASSERT_EQ(e.salva(), QString());
    // Altered: instalment 3 deleted, a new one added at the end.
    e.g.novo = false;
    e.dm.AbreTitulo(1, 12, 30, u"NF"_s);
    e.dm.TB_TITULOS.Edit();
    e.dm.AbreParcelas(1, 12, 30, u"NF"_s);
    // Delete acts on the current row, so a failed Locate has to stop the test before another
    // instalment is removed.
    ASSERT_TRUE(e.dm.TB_PARCELAS.Locate(u"PARCELA"_s, 3));
    e.dm.TB_PARCELAS.Delete();
    e.parcela(9, 25);
    EXPECT_EQ(e.salva(), QString());
    // The due days 1, 2, 4 and 9 show what moved: old instalment 4 closes the gap at 3, and the
    // one typed as 9 becomes 4. The paid instalment keeps its number and payment date.
    EXPECT_EQ(e.linhas(u"SELECT PARCELA, DT_VENCTO, DT_PAGTO FROM CP_PARCELAS ORDER BY 1"_s),
              (QStringList{u"1/2027-02-01/2027-01-20"_s, u"2/2027-02-02/-"_s, u"3/2027-02-04/-"_s,
                           u"4/2027-02-09/-"_s}));
    EXPECT_EQ(e.linhas(u"SELECT USUARIO, DOC FROM CP_TITULOS"_s), QStringList{u"CARLA/77"_s});
}

TEST(GravaTituloPagar, AFailureAtTheThirdInstalmentLeavesTitleAndInstalmentsAsBefore)
{
    Entrada e;
    e.novo(30);
    for (int i = 1; i <= 3; ++i)
        e.parcela(i, i == 3 ? 34 : 33);
    ASSERT_EQ(e.salva(), QString());
    const QStringList antes = e.linhas(u"SELECT * FROM CP_PARCELAS ORDER BY PARCELA"_s);
    e.g.novo = false;
    e.dm.AbreTitulo(1, 12, 30, u"NF"_s);
    e.dm.TB_TITULOS.Edit();
    // 90.00 agrees with the 3 x 30.00 set below, so no sum question arises and the save reaches
    // the writing.
    e.dm.TB_TITULOS.FieldByName(u"VR_TOTAL"_s).SetValue(90.0);
    e.dm.AbreParcelas(1, 12, 30, u"NF"_s);
    for (e.dm.TB_PARCELAS.First(); !e.dm.TB_PARCELAS.Eof(); e.dm.TB_PARCELAS.Next()) {
        e.dm.TB_PARCELAS.Edit();
        e.dm.TB_PARCELAS.FieldByName(u"VR_PARCELA"_s).SetValue(30.0);
        e.dm.TB_PARCELAS.Post();
    }
    {
        // The failure is set on insert although the title is being altered, because the save
        // writes the instalments as new rows. Picking number 3 lets earlier writes happen first,
        // so there is something to roll back.
        tarvo::testing::FalhaAoGravar falha(e.db, u"CP_PARCELAS"_s, u"disco cheio"_s,
                                            tarvo::testing::FalhaAoGravar::Insere,
                                            u"NEW.PARCELA = 3"_s);
        EXPECT_TRUE(e.salva().contains(u"disco cheio"_s));
    }
    // 100 and not 90: the title's change is undone together with the instalments.
    EXPECT_EQ(e.db.scalar(u"SELECT VR_TOTAL FROM CP_TITULOS"_s).toDouble(), 100.0);
    EXPECT_EQ(e.linhas(u"SELECT * FROM CP_PARCELAS ORDER BY PARCELA"_s), antes);
}

TEST(GravaTituloPagar, RefusedWithoutTheRoutinesRight)
{
    Entrada e;
    // daDireitos gave rights to user 7 alone. salva covers both the check and the save, so either
    // may be the one that refuses.
    e.g.usuario = 8;
    e.novo(0);
    e.parcela(1, 100);
    EXPECT_FALSE(e.salva().isEmpty());
    EXPECT_EQ(e.db.scalar(u"SELECT COUNT(*) FROM CP_TITULOS"_s).toInt(), 0);
}

TEST(GravaTituloPagar, TwoWorkstationsSavingNewSupplierTitlesGetDistinctNumbers)
{
    Entrada e;
    e.titulo(1, 5, 57, "NF", "F");
    std::mutex m;
    std::set<int> numeros;
    tarvo::testing::onTwoWorkstations(e.t, u"títulos"_s, [&](int mesa, db::Database &db) {
        // Each station types into its own module on the connection it is handed. The creditors
        // differ as well, yet the numbers come from one sequence.
        payables::Tdm_pagar dm(db);
        dm.AbreTitulo(1, 12 + mesa, -1, u"NF"_s);
        dm.TB_TITULOS.Append();
        for (const auto &[c, v] : {std::pair{"COD_EMP", QVariant(1)},
                                   {"COD_FORN", QVariant(12 + mesa)},
                                   {"TITULO", QVariant(0)},
                                   {"TIPO_TITULO", QVariant(u"NF"_s)},
                                   {"DT_EMISSAO", QVariant(QDate(2027, 1, 10))},
                                   {"VR_TOTAL", QVariant(10.0)}})
            dm.TB_TITULOS.FieldByName(QString::fromLatin1(c)).SetValue(v);
        dm.AbreParcelas(1, 12 + mesa, -1, u"NF"_s);
        dm.TB_PARCELAS.Append();
        dm.TB_PARCELAS.FieldByName(u"PARCELA"_s).SetValue(1);
        dm.TB_PARCELAS.FieldByName(u"VR_PARCELA"_s).SetValue(10.0);
        dm.TB_PARCELAS.Post();
        payables::GravacaoTituloPagar g{.empresa = 1, .usuario = 7, .nomeUsuario = u"CARLA"_s};
        g.novo = true;
        payables::GravaTituloPagar(db, dm, g, payables::VerificaTituloPagar(db, dm, g).isEmpty());
        std::lock_guard lock(m);
        // The save puts the number it took into the dataset row in place of the 0. Had both
        // stations taken 58, the set would hold one element and the comparison below would fail.
        numeros.insert(dm.TB_TITULOS.FieldByName(u"TITULO"_s).AsInteger());
    });
    EXPECT_EQ(numeros, (std::set<int>{58, 59}));
}

TEST(GravaTituloPagar, RecalculationSplitsTheTermInMemoryWithoutRemainder)
{
    Entrada e;
    e.db.exec(u"INSERT INTO TCPG VALUES (1, 3, 0)"_s);
    e.db.exec(u"INSERT INTO TCPG_ITENS VALUES (1, 3, 1, 33.33, 30, 0, 0),"
              " (1, 3, 2, 33.33, 60, 0, 0), (1, 3, 3, 33.33, 90, 0, 0)"_s);
    e.novo(30);
    e.parcela(1, 100);
    payables::RecalculaParcelasTitulo(e.dm, 1, 3);
    QStringList parcelas;
    for (e.dm.TB_PARCELAS.First(); !e.dm.TB_PARCELAS.Eof(); e.dm.TB_PARCELAS.Next())
        parcelas << e.dm.TB_PARCELAS.FieldByName(u"PARCELA"_s).AsString() + u" "_s +
                        QString::number(e.dm.TB_PARCELAS.FieldByName(u"VR_PARCELA"_s).AsFloat(),
                                        'f', 2) +
                        u" "_s +
                        e.dm.TB_PARCELAS.FieldByName(u"DT_VENCTO"_s).AsDate().toString(u"dd/MM"_s);
    // Counted from the issue date 10/01/2027, 30, 60 and 90 days fall on 09/02, 11/03 and 10/04.
    // Each share is 33.33% of 100.00, and the cent left over goes to no instalment. The single
    // instalment of 100 typed before is replaced, in the dataset and not in the table.
    EXPECT_EQ(parcelas, (QStringList{u"1 33.33 09/02"_s, u"2 33.33 11/03"_s, u"3 33.33 10/04"_s}));
    EXPECT_EQ(e.db.scalar(u"SELECT COUNT(*) FROM CP_PARCELAS"_s).toInt(), 0);
    EXPECT_THROW(payables::RecalculaParcelasTitulo(e.dm, 1, 0), Error);
}

TEST(GravaTituloPagar, BoletoNumberNeeds44Characters)
{
    // Runs of the same digit leave length as the one difference between the cases: 43 is one
    // short, and an empty line is invalid too.
    for (const auto &[digitos, valido] : {std::pair{43, false}, {44, true}, {0, false}})
        EXPECT_EQ(payables::LinhaDigitavelValida(QString(digitos, u'1')), valido) << digitos;
    EXPECT_EQ(payables::MensagemLinhaDigitavelInvalida(u"CARLA"_s),
              u"CARLA, a quantidade de caracteres é inválida para a Linha Digitável do boleto!\n"
              "Por favor, digite um código válido."_s);
}

TEST(CentroCustoPorDigitos, TheFirstCodeOfTheCompanyBeginningWithTheDigits)
{
    Entrada e;
    e.db.exec(u"INSERT INTO CP_CUSTOS (COD_EMPR, COD_CUSTOS, DESCRICAO) VALUES (1, 7, 'ADM'),"
              " (1, 71, 'VENDAS'), (1, 170, 'FROTA'), (2, 5, 'OUTRA')"_s);
    // Codes are matched by their leading digits but ordered as numbers: no digits gives 7, where
    // text order would give 170. "1" finds 170, "5" finds nothing because that code belongs to
    // company 2, and the % in "7%" is taken literally, not as a wildcard.
    for (const auto &[digitos, esperado] : {std::pair{"", std::optional<int>(7)},
                                            {"7", 7},
                                            {"71", 71},
                                            {"1", 170},
                                            {"5", {}},
                                            {"9", {}},
                                            {"7%", {}}})
        EXPECT_EQ(payables::CentroCustoPorDigitos(e.db, 1, QString::fromLatin1(digitos)), esperado)
            << digitos;
}
