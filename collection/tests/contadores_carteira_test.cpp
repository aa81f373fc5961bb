#include "collection/carteira_assistente.h"
#include "collection/carteira_cobranca.h"
#include "collection/cobranca_rotinas.h"

#include "collection/tests/carteira_fixture.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

using Fixture = tarvo::receivables::testing::CarteiraFixture;
constexpr int ana = Fixture::usuarioAna;
const receivables::ChaveCarteira chave{1, u"341"_s, u"1"_s};

// Portfolio 341/1 of company 1 issuing nosso número 1000 next, remittance file 1 next.
receivables::CarteiraEditada semeiaCarteira(Fixture &f)
{
    receivables::CarteiraEditada c = f.carteira(1, u"341"_s, u"1"_s, u"CARTEIRA X"_s);
    const receivables::ResultadoGravacaoCarteira r =
        receivables::GravaCarteiraCobranca(f.db, 1, ana, c, std::nullopt);
    EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
    return *receivables::LeCarteiraCobranca(f.db, chave);
}

// A boleto's nosso número or a remittance file's sequence, as the issue and the remittance
// runs take them.
qint64 aloca(db::Database &db, bool remessa = false)
{
    qint64 numero = 0;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        numero = remessa ? collection::AlocaSequenciaRemessa(db, 1, u"341"_s, u"1"_s)
                         : collection::AlocaNossoNumero(db, 1, u"341"_s, u"1"_s);
        tx.commit();
    });
    return numero;
}

enum class Caminho { Cadastro, Assistente };

// The portfolio as read, saved again by the register window or by the wizard.
void grava(db::Database &db, Caminho caminho, const receivables::CarteiraEditada &lida,
           const QVariantMap &editados)
{
    QVariantMap campos = lida.campos;
    for (auto it = editados.cbegin(); it != editados.cend(); ++it)
        campos.insert(it.key(), it.value());
    if (caminho == Caminho::Cadastro) {
        const collection::ChaveCarteira k{1, u"341"_s, u"1"_s};
        collection::GravaCarteira(db, k, k, campos, lida.opcoes, lida.contadoresLidos);
        return;
    }
    receivables::CarteiraEditada c = lida;
    c.campos = campos;
    const receivables::ResultadoGravacaoCarteira r =
        receivables::GravaCarteiraCobranca(db, 1, ana, c, chave);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
}

} // namespace

// Boletos and a remittance file issued while the portfolio is open in the register or the
// wizard: the save keeps their numbers and writes only what was typed anew.
TEST(ContadoresCarteira, SavingAnOpenPortfolioKeepsTheNumbersIssuedMeanwhile)
{
    const struct {
        const char *caso;
        Caminho caminho;
        QVariantMap digitados;
        qint64 nossoNumero, remessa; // the next ones handed out after the save
    } casos[] = {
        {"register, a text changed", Caminho::Cadastro, {}, 1003, 2},
        {"wizard, a text changed", Caminho::Assistente, {}, 1003, 2},
        {"register, nosso número typed anew", Caminho::Cadastro, {{u"NOSSONUMERO"_s, 5000}},
         5000, 2},
        {"wizard, sequence typed anew", Caminho::Assistente, {{u"SEQ_REMESSA"_s, 40}}, 1003, 40},
        {"register, counters typed as they were read", Caminho::Cadastro,
         {{u"NOSSONUMERO"_s, u"1000"_s}, {u"SEQ_REMESSA"_s, 1}}, 1003, 2},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Fixture f;
        const receivables::CarteiraEditada lida = semeiaCarteira(f);
        for (const qint64 esperado : {1000, 1001, 1002})
            EXPECT_EQ(aloca(f.db), esperado);
        EXPECT_EQ(aloca(f.db, true), 1);

        QVariantMap editados = c.digitados;
        editados.insert(u"DESCRICAO"_s, u"CARTEIRA ITAU"_s);
        grava(f.db, c.caminho, lida, editados);

        EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM CB_CARCOB"_s).toString().trimmed(),
                  u"CARTEIRA ITAU"_s);
        EXPECT_EQ(aloca(f.db), c.nossoNumero);
        EXPECT_EQ(aloca(f.db, true), c.remessa);
    }
}

// The wizard saves again after its homologation boletos: a value typed and saved once is not
// written a second time over the boletos issued since.
TEST(ContadoresCarteira, TheWizardSavingTwiceKeepsTheBoletosOfItsHomologation)
{
    Fixture f;
    receivables::CarteiraEditada c = semeiaCarteira(f);
    c.campos.insert(u"NOSSONUMERO"_s, 5000);
    ASSERT_TRUE(receivables::GravaCarteiraCobranca(f.db, 1, ana, c, chave).ok);
    EXPECT_EQ(aloca(f.db), 5000);
    EXPECT_EQ(aloca(f.db), 5001);
    ASSERT_TRUE(receivables::GravaCarteiraCobranca(f.db, 1, ana, c, chave).ok);
    EXPECT_EQ(aloca(f.db), 5002);
}

// Two workstations: one issuing boletos, the other saving the portfolio read before either
// began. No nosso número is handed out twice.
TEST(ContadoresCarteira, TwoWorkstationsIssuingAndSavingThePortfolioNeverShareANossoNumero)
{
    for (const Caminho caminho : {Caminho::Cadastro, Caminho::Assistente}) {
        SCOPED_TRACE(caminho == Caminho::Cadastro ? "register" : "wizard");
        Fixture f;
        const receivables::CarteiraEditada lida = semeiaCarteira(f);
        constexpr int kBoletos = 15;
        QList<qint64> numeros;
        tarvo::testing::onTwoWorkstations(
            f.t, u"boletos e carteira"_s, [&](int estacao, db::Database &db) {
                for (int i = 0; i < kBoletos; ++i) {
                    if (estacao == 0)
                        numeros << aloca(db);
                    else
                        grava(db, caminho, lida, {{u"DESCRICAO"_s, QString::number(i)}});
                }
            });
        QList<qint64> distintos = numeros;
        std::sort(distintos.begin(), distintos.end());
        distintos.erase(std::unique(distintos.begin(), distintos.end()), distintos.end());
        EXPECT_EQ(distintos.size(), kBoletos);
        EXPECT_EQ(f.db.scalar(u"SELECT NOSSONUMERO FROM CB_CARCOB"_s).toLongLong(),
                  1000 + kBoletos);
    }
}
