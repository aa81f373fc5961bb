#include "receivables/titulo_manual.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "receivables/receivables_schema.h"
#include "treasury/treasury_schema.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

QString recusa(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

QList<double> valores(const QList<ParcelaTitulo> &ps, bool comissao)
{
    QList<double> out;
    for (const ParcelaTitulo &p : ps)
        out << (comissao ? p.vrComissao : p.vrPar);
    return out;
}

ParcelaTitulo parcela(int n, double valor, const QDate &vencto)
{
    ParcelaTitulo p;
    p.parcela = n;
    p.vrPar = valor;
    p.dtVecto = vencto;
    return p;
}

// Company 1, branch 1; an open title 10 "DP" of 100,00 dated 01/03/2024 with two instalments,
// and a settled title 11 ("F") like it whose second instalment is paid. User 1 holds the
// titles' three rights.
struct Titulos {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerReceivablesSchema,
                                    treasury::registerTreasurySchema}};
    db::Database &db = t.db();

    Titulos()
    {
        for (int titulo : {10, 11}) {
            db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI,"
                    " DATA, VALOR, SITUACAO) VALUES (1, 1, ?, 'DP', '0', 5, ?, 100, 'A')"_s,
                    {titulo, QDate(2024, 3, 1).startOfDay()});
            for (int n : {1, 2})
                db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                        " DT_VECTO, VR_PAR, SITUACAO, DT_PAGTO) VALUES (1, 1, ?, 'DP', '0', ?, ?,"
                        " 50, 'A', ?)"_s,
                        {titulo, n, QDate(2024, 3 + n, 1).startOfDay(),
                         titulo == 11 && n == 2 ? QVariant(QDate(2024, 5, 2).startOfDay())
                                                : QVariant()});
        }
        db.exec(u"UPDATE CR_TITULO SET SITUACAO = 'F' WHERE TITULO = 11"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Contas a Receber', 1, 1, 'S', 'S',"
                " 'S')"_s);
    }
    // Every row the save and the delete write.
    QString tudo()
    {
        QStringList out;
        for (const QString &sql :
             {u"SELECT TITULO, VALOR, SITUACAO FROM CR_TITULO ORDER BY 1"_s,
              u"SELECT TITULO, PARCELA, VR_PAR, VR_COMISSAO, DT_BX_COMISSAO FROM CR_PARCELAS"
              " ORDER BY 1, 2"_s,
              u"SELECT COUNT(*) FROM CR_TITULO_EXC"_s, u"SELECT COUNT(*) FROM CR_PARCELAS_EXC"_s}) {
            QSqlQuery q = db.exec(sql);
            while (q.next()) {
                QStringList linha;
                for (int i = 0; i < q.record().count(); ++i)
                    linha << q.value(i).toString();
                out << linha.join(u'|');
            }
        }
        return out.join(u'\n');
    }

    static TituloReceber novo()
    {
        TituloReceber t;
        t.chave = {1, 1, 0, u"DP"_s, u"0"_s};
        t.codCli = 5;
        t.data = QDate(2024, 4, 1);
        t.valor = 100;
        return t;
    }

    int conta(const QString &sql) { return db.scalar(sql).toInt(); }
};

} // namespace

// The term's shares split the value (the last takes the rest) and the commission is spread with
// its cent on the first open instalment; a paid commission keeps its value.
TEST(TituloManual, InstalmentsAndCommission)
{
    commercial::PlanoCondicao plano;
    for (int n : {1, 2, 3})
        plano.parcelas.push_back({.parcela = n, .percentual = 33.33, .intervalo = 30 * n});
    const QDate base(2024, 3, 1);
    const QList<ParcelaTitulo> ps = GeraParcelasTitulo(
        plano, 100, 10, [&](const commercial::ParcelaCondicao &c) { return base.addDays(c.intervalo); });
    EXPECT_EQ(valores(ps, false), (QList<double>{33.33, 33.33, 33.34}));
    EXPECT_EQ(valores(ps, true), (QList<double>{3.34, 3.33, 3.33}));
    EXPECT_EQ(ps[2].dtVecto, QDate(2024, 5, 30));

    commercial::PlanoCondicao unico;
    unico.parcelas.push_back({.parcela = 1, .percentual = 100});
    EXPECT_EQ(valores(GeraParcelasTitulo(unico, 250.55, 0,
                                         [](const commercial::ParcelaCondicao &) { return QDate(); }),
                      false),
              QList<double>{250.55});

    QList<ParcelaTitulo> pagas = ps;
    pagas[0].vrComissao = 5;
    pagas[0].dtBxComissao = QDate(2024, 4, 1);
    RateiaComissaoParcelas(pagas, 10);
    // The open ones take their shares (3,33 each); what the paid one left over goes to the first.
    EXPECT_EQ(valores(pagas, true), (QList<double>{5, 1.67, 3.33}));
}

// The commission panel's edit: no payment after the server's date; no user clears the name; the
// first change keeps the commission the instalment had.
TEST(TituloManual, CommissionEdit)
{
    const QDate hoje(2024, 5, 10);
    const struct {
        const char *caso;
        double comissaoAntes;
        double origAntes;
        ComissaoParcela edicao;
        QString recusa;
        double orig;
        QString usuario;
    } casos[] = {
        {"payment tomorrow", 2, 0, {5, hoje.addDays(1), 1, u"ANA"_s},
         u"Data da baixa não pode ser maior que a data atual!"_s, 0, QString()},
        {"paid today, first change", 2, 0, {5, hoje, 1, u"ANA"_s}, QString(), 2, u"ANA"_s},
        {"no user", 0, 0, {4, hoje, 0, u"ANA"_s}, QString(), 0, QString()},
        {"original kept", 3, 1.5, {4.444, QDate(), 1, u"ANA"_s}, QString(), 1.5, u"ANA"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ParcelaTitulo p = parcela(1, 50, hoje);
        p.vrComissao = c.comissaoAntes;
        p.vrComissaoOrig = c.origAntes;
        EXPECT_EQ(AplicaComissaoParcela(p, c.edicao, hoje), c.recusa);
        EXPECT_EQ(p.baixaComissaoAlterada, c.recusa.isEmpty());
        if (!c.recusa.isEmpty()) {
            EXPECT_EQ(p.vrComissao, c.comissaoAntes);
            EXPECT_FALSE(p.dtBxComissao.isValid());
            continue;
        }
        EXPECT_EQ(p.vrComissao, ArredondaValor(c.edicao.valor, 2));
        EXPECT_EQ(p.dtBxComissao, c.edicao.dtBx);
        EXPECT_EQ(p.vrComissaoOrig, c.orig);
        EXPECT_EQ(p.usuarioBxComissao, c.usuario);
    }
}

// The instalment refusals, in their order.
TEST(TituloManual, InstalmentRefusals)
{
    const QDate titulo(2024, 3, 10);
    ParcelaTitulo boleto = parcela(1, 10, titulo);
    boleto.bolid = 77;
    ParcelaTitulo paga = parcela(1, 10, titulo);
    paga.dtPagto = titulo;
    ParcelaTitulo comissao = parcela(1, 10, titulo);
    comissao.dtBxComissao = titulo;
    EXPECT_EQ(RecusaParcelaTitulo(parcela(1, 10, titulo), titulo), QString());
    EXPECT_EQ(RecusaParcelaTitulo(parcela(1, 10, titulo.addDays(-1)), titulo),
              u"Data de Vencimento da Parcela menor que a Data do título !"_s);
    EXPECT_EQ(RecusaParcelaTitulo(parcela(1, 0, titulo), titulo),
              u"Não é permitido inserir uma parcela zerada!"_s);
    const struct {
        const ParcelaTitulo &p;
        bool excluir;
        bool alteraTitBol;
        const char *esperado;
        bool soVencimento;
    } casos[] = {
        {boleto, false, false,
         "Parcela relacionada com boleto de cobrança. Alteração não permitida !", false},
        {boleto, false, true, "", true},
        {boleto, true, true, "Parcela relacionada com boleto de cobrança. Exclusão não permitida !",
         false},
        {paga, false, true, "Parcela relacionada liquidada. Alteração não permitida !", false},
        {comissao, true, false, "Comissão da Parcela já foi liquidada. Exclusão não permitida !",
         false},
    };
    for (const auto &c : casos) {
        bool so = false;
        EXPECT_EQ(RecusaEdicaoParcela(c.p, c.excluir, c.alteraTitBol, &so),
                  QString::fromUtf8(c.esperado));
        EXPECT_EQ(so, c.soVencimento) << c.esperado;
    }
    EXPECT_EQ(SerieTituloManual(u"NF"_s, u"2"_s), u"2"_s);
    EXPECT_EQ(SerieTituloManual(u"DP"_s, u"2"_s), u"0"_s);
}

// A new title takes the company's next number with its instalments; a failure at the second
// instalment leaves no title; a settled one refuses change and delete.
TEST(TituloManual, SaveIsOneTransaction)
{
    Titulos f;
    QList<ParcelaTitulo> ps{parcela(1, 40, QDate(2024, 5, 1)), parcela(2, 60, QDate(2024, 6, 1))};
    {
        tarvo::testing::FalhaAoGravar falha(f.db, u"CR_PARCELAS"_s, u"falha forçada"_s,
                                            tarvo::testing::FalhaAoGravar::Insere,
                                            u"NEW.PARCELA = 2"_s);
        EXPECT_FALSE(recusa([&] { GravaTituloReceber(f.db, Titulos::novo(), ps, u"ANA"_s, 1); })
                         .isEmpty());
    }
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CR_TITULO"_s), 2);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CR_PARCELAS"_s), 4);
    const int numero = GravaTituloReceber(f.db, Titulos::novo(), ps, u"ANA"_s, 1);
    EXPECT_GT(numero, 11);
    EXPECT_EQ(f.db.scalar(u"SELECT SUM(VR_PAR) FROM CR_PARCELAS WHERE TITULO = ?"_s, {numero})
                  .toDouble(),
              100);

    TituloReceber liquidado = Titulos::novo();
    liquidado.chave.titulo = 11;
    EXPECT_EQ(recusa([&] { GravaTituloReceber(f.db, liquidado, ps, u"ANA"_s, 1); }),
              u"Não é possível alterar um título já liqüidado!"_s);
    EXPECT_EQ(recusa([&] { ExcluiTituloReceber(f.db, liquidado.chave, u"ANA"_s, 1, u"x"_s); }),
              u"Não é possível excluir um título já liqüidado!"_s);
    // Open again but with its paid instalment: the maintenance guard stops the delete.
    f.db.exec(u"UPDATE CR_TITULO SET SITUACAO = 'A' WHERE TITULO = 11"_s);
    EXPECT_EQ(recusa([&] { ExcluiTituloReceber(f.db, liquidado.chave, u"ANA"_s, 1, u"x"_s); }),
              u"Título possui parcela(s) paga(s), você deve cancelar a(s) baixa(s) para manutenção"
              " do titulo!"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CR_TITULO_EXC"_s), 0);
}

// Instalments are renumbered only when none is referenced; the boleto's due date moves with its
// instalment in the title's save.
TEST(TituloManual, RenumberingAndBoletoDueDate)
{
    Titulos f;
    TituloReceber t = Titulos::novo();
    t.chave.titulo = 10;
    // The first deleted: the second becomes number 1.
    GravaTituloReceber(f.db, t, {parcela(2, 100, QDate(2024, 5, 1))}, u"ANA"_s, 1);
    EXPECT_EQ(f.conta(u"SELECT PARCELA FROM CR_PARCELAS WHERE TITULO = 10"_s), 1);

    f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = 77 WHERE TITULO = 10"_s);
    f.db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, VR_PAR)"
              " VALUES (1, 1, 10, 'DP', '0', 3, 0)"_s);
    f.db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, COD_DIV, TITULO, TIPO,"
              " SERIE, PARCELA, DT_VENCTO) VALUES (1, 77, 1, 10, 'DP', '0', 1, ?)"_s,
              {QDate(2024, 5, 1).startOfDay()});
    ParcelaTitulo comBoleto = parcela(1, 50, QDate(2024, 5, 20));
    comBoleto.bolid = 77;
    GravaTituloReceber(f.db, t, {comBoleto, parcela(3, 50, QDate(2024, 6, 1))}, u"ANA"_s, 1);
    EXPECT_EQ(f.conta(u"SELECT MAX(PARCELA) FROM CR_PARCELAS WHERE TITULO = 10"_s), 3);
    EXPECT_EQ(f.db.scalar(u"SELECT DT_VENCTO FROM CB_BOLETOCOBRANCA WHERE NOSSONUMERO = 77"_s)
                  .toDate(),
              QDate(2024, 5, 20));
}

// The deletion writes the log of the title and its instalments and removes both, or nothing.
TEST(TituloManual, DeletionLogsAndRemovesTogether)
{
    Titulos f;
    const ChaveTituloReceber dez{1, 1, 10, u"DP"_s, u"0"_s};
    {
        tarvo::testing::FalhaAoGravar falha(f.db, u"CR_PARCELAS_EXC"_s, u"falha forçada"_s);
        EXPECT_FALSE(recusa([&] {
                         ExcluiTituloReceber(f.db, dez, u"ANA"_s, 1, u"CLIENTE DESISTIU DA COMPRA"_s);
                     }).isEmpty());
    }
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CR_TITULO_EXC"_s), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO = 10"_s), 2);
    ExcluiTituloReceber(f.db, dez, u"ANA"_s, 1, u"CLIENTE DESISTIU DA COMPRA"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CR_TITULO_EXC"_s), 1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CR_PARCELAS_EXC"_s), 2);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CR_TITULO WHERE TITULO = 10"_s), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO = 10"_s), 0);
}

// Two workstations saving new titles of one company at once get two numbers.
TEST(TituloManual, TwoWorkstationsGetTwoNumbers)
{
    Titulos f;
    std::atomic<int> numeros[2] = {0, 0};
    tarvo::testing::onTwoWorkstations(f.t, u"titulos"_s, [&](int w, db::Database &db) {
        numeros[w] = GravaTituloReceber(db, Titulos::novo(),
                                        {parcela(1, 100, QDate(2024, 5, 1))}, u"ANA"_s, 1);
    });
    EXPECT_NE(numeros[0].load(), numeros[1].load());
    EXPECT_EQ(f.conta(u"SELECT COUNT(DISTINCT TITULO) FROM CR_TITULO"_s), 4);
}

// The rights are the rules' own, not only the window's: a new title needs the insert right, a
// change the change right, a delete the delete right of "Contas a Receber" 1/1 in the title's
// company, and a commission edit HAB_ALT_COMISSAO_CR "S". A refusal names the action and
// writes nothing.
TEST(TituloManual, TheRulesAskTheRightsOfTheirUser)
{
    Titulos f;
    f.db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HAB_ALT_COMISSAO_CR) VALUES"
              " (1, 1, 'ANA', 'S'), (1, 2, 'BETO', 'N'), (1, 3, 'CAIO', NULL)"_s);
    // Beto may only change; Caio holds all three; user 1 of company 2 holds nothing there.
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
              " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 2, 'Contas a Receber', 1, 1, 'N', 'S',"
              " 'N'), (1, 3, 'Contas a Receber', 1, 1, 'S', 'S', 'S')"_s);
    const QString semIncluir =
        u"O usuário não tem permissão para incluir registros em \"Contas a Receber, menu 1,"
        " item 1\"."_s;
    const QString semAlterar =
        u"O usuário não tem permissão para alterar registros em \"Contas a Receber, menu 1,"
        " item 1\"."_s;
    const QString semExcluir =
        u"O usuário não tem permissão para excluir registros em \"Contas a Receber, menu 1,"
        " item 1\"."_s;
    const QString semComissao = MensagemSemPrivilegioComissao();

    TituloReceber dez = Titulos::novo();
    dez.chave.titulo = 10;
    TituloReceber outraEmpresa = Titulos::novo();
    outraEmpresa.chave.company = 2;
    ParcelaTitulo comissao = parcela(1, 100, QDate(2024, 5, 1));
    AplicaComissaoParcela(comissao, {3, QDate(2024, 4, 2), 1, u"ANA"_s}, QDate(2024, 5, 10));
    const QList<ParcelaTitulo> simples{parcela(1, 100, QDate(2024, 5, 1))};
    const ChaveTituloReceber chaveDez = dez.chave;

    struct Caso {
        const char *nome;
        std::function<void()> acao;
        QString recusa; // empty: allowed
    } casos[] = {
        {"new, no insert right", [&] { GravaTituloReceber(f.db, Titulos::novo(), simples,
                                                          u"BETO"_s, 2); },
         semIncluir},
        {"new, another company", [&] { GravaTituloReceber(f.db, outraEmpresa, simples,
                                                          u"ANA"_s, 1); },
         semIncluir},
        {"new, unknown user", [&] { GravaTituloReceber(f.db, Titulos::novo(), simples,
                                                       u"X"_s, 99); },
         semIncluir},
        {"change, commission edit without the privilege",
         [&] { GravaTituloReceber(f.db, dez, {comissao}, u"BETO"_s, 2); }, semComissao},
        {"change, commission edit, privilege never set",
         [&] { GravaTituloReceber(f.db, dez, {comissao}, u"CAIO"_s, 3); }, semComissao},
        {"delete, no delete right",
         [&] { ExcluiTituloReceber(f.db, chaveDez, u"BETO"_s, 2, u"x"_s); }, semExcluir},
        {"change, plain, change right", [&] { GravaTituloReceber(f.db, dez, simples,
                                                                 u"BETO"_s, 2); },
         {}},
        {"change, commission edit, privileged",
         [&] { GravaTituloReceber(f.db, dez, {comissao}, u"ANA"_s, 1); }, {}},
        {"new, insert right", [&] { GravaTituloReceber(f.db, Titulos::novo(), simples,
                                                       u"CAIO"_s, 3); },
         {}},
        {"delete, delete right",
         [&] { ExcluiTituloReceber(f.db, chaveDez, u"CAIO"_s, 3, u"x"_s); }, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString antes = f.tudo();
        db::Transaction tx(f.db);
        EXPECT_EQ(recusa(c.acao), c.recusa);
        if (!c.recusa.isEmpty())
            EXPECT_EQ(f.tudo(), antes);
        else
            EXPECT_NE(f.tudo(), antes);
        tx.rollback();
    }
    // Without the change right even a plain change is refused.
    f.db.exec(u"UPDATE TUSUARIOS_MENU SET ALTERAR = 'N' WHERE COD_USER = 2"_s);
    EXPECT_EQ(recusa([&] { GravaTituloReceber(f.db, dez, simples, u"BETO"_s, 2); }), semAlterar);
}
