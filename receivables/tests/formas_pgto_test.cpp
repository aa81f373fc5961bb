/*
 * Tests the saving, checking and deletion of payment forms, and the password of a bearer, against
 * a database seeded with one form in each of two companies. ValidaCampos reports the first problem
 * as a message and a page, while GravaFormaPagto refuses by throwing, so the tests look at both
 * ways a bad form is stopped. Codes are numbered over all companies, and the last test checks that
 * numbering with two connections saving at the same time. That test runs only on PostgreSQL.
 */
#include "framework/app/release_password_check.h"
#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "receivables/formas_pgto.h"
#include "receivables/tests/relatorios_receber_fixture.h"
#include "sales/sales_schema.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// The cash registers (PV_CAIXAS) belong to the sales schema.
struct FormasPgto : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    receivables::registerReceivablesSchema, logistics::registerLogisticsSchema,
                    collection::registerCollectionSchema, treasury::registerTreasurySchema,
                    payables::registerPayablesSchema, sales::registerSalesSchema}};
    // Refers to the database owned by t, so it has to stay declared after t: members are
    // initialised in the order of their declaration.
    db::Database &db = t.db();

    FormasPgto()
    {
        // Forms 1 (company 1, used by a cash entry) and 5 (company 2): codes run over both.
        db.exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE, CONSFLXCXA,"
                " MOD_PAGTO_PDV) VALUES (1, 1, 'DINHEIRO', 'N', 'S', 0), (2, 5, 'CHEQUE', 'S',"
                " 'S', 0)"_s);
        // This row is what puts form 1 in use. Form 5 and the forms the tests create have no such
        // entry.
        db.exec(u"INSERT INTO CX_PARAMLANCTO (COD_EMP, COD_PARAM, DESCRICAO, COD_FPG) VALUES"
                " (1, 1, 'VENDAS A VISTA', 1)"_s);
    }
    // Builds a form that passes the checks when the modality is 0, so a test needs to spoil only
    // the field it is about. The code is left at its default, which GravaFormaPagto takes as a new
    // form; set codigo to change an existing one.
    static FormaPagto forma(const QString &descricao, int modalidade = 0)
    {
        FormaPagto f;
        f.descricao = descricao;
        f.cheque = u"N"_s;
        f.fluxoCaixa = u"S"_s;
        f.modalidadePdv = modalidade;
        return f;
    }
};

} // namespace

TEST_F(FormasPgto, AFormInUseCanBeNeitherChangedNorDeleted)
{
    FormaPagto f = forma(u"DINHEIRO NOVO"_s);
    // The code turns the save into a change of form 1 instead of a new form.
    f.codigo = 1;
    try {
        GravaFormaPagto(db, 1, f);
        // Reached only if the save was accepted. ADD_FAILURE records the failure and lets the test
        // go on to the deletion.
        ADD_FAILURE() << "changed";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Alteração não permitida! Forma de Pagamento já utilizada."_s);
    }
    try {
        ExcluiFormaPagto(db, 1, 1);
        ADD_FAILURE() << "deleted";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Exclusão não permitida! Forma de Pagamento já utilizada."_s);
    }
    // The refusal must also leave the row as it was, so the stored description is read back.
    EXPECT_EQ(db.scalar(u"SELECT DESCRICAO FROM PV_FPG WHERE COD_EMP = 1 AND COD_FPG = 1"_s)
                  .toString(),
              u"DINHEIRO"_s);
}

TEST_F(FormasPgto, NewCodesRunOverAllCompaniesAndTextsAreUpperCase)
{
    const int codigo = GravaFormaPagto(db, 1, forma(u"cartão débito"_s));
    // The highest code is 5 and belongs to company 2, so company 1 gets 5 + 1 = 6. Numbering per
    // company would have given 2.
    EXPECT_EQ(codigo, 6);
    // The accented letters must be converted too: ã becomes Ã and é becomes É.
    EXPECT_EQ(db.scalar(u"SELECT DESCRICAO FROM PV_FPG WHERE COD_FPG = 6"_s).toString(),
              u"CARTÃO DÉBITO"_s);
    EXPECT_EQ(db.scalar(u"SELECT GERA_CR FROM PV_FPG WHERE COD_FPG = 6"_s).toString(), u"N"_s);
    // The new form has no cash entry, so this deletion goes through, unlike that of form 1.
    ExcluiFormaPagto(db, 1, codigo);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_FPG WHERE COD_FPG = 6"_s).toInt(), 0);
}

TEST_F(FormasPgto, TheChecksOfASave)
{
    // Each case spoils a valid form through change and names the message and the page expected in
    // return.
    struct Case {
        const char *what;
        std::function<void(FormaPagto &)> change;
        QString message;
        int page;
    };
    const QList<Case> cases = {
        {"description", [](FormaPagto &f) { f.descricao.clear(); }, u"Informe a Descrição"_s, 0},
        {"cheque", [](FormaPagto &f) { f.cheque.clear(); }, u"Informe a Leitura CMC7"_s, 0},
        {"cash flow", [](FormaPagto &f) { f.fluxoCaixa.clear(); },
         u"Informe se Considera no Fluxo de Caixa"_s, 0},
        {"transfer", [](FormaPagto &f) { f.transfereFiliais = true; },
         u"Informe a filial de destino para transferência!"_s, 0},
        {"transfer code",
         [](FormaPagto &f) {
             // With the destination branch filled in, the check moves on to the next missing
             // field, the branch's code. The case before stops at the branch itself.
             f.transfereFiliais = true;
             f.filialDestino = 2;
         },
         u"Informe o código da filial no destino da transferência!"_s, 0},
        {"acquirer", [](FormaPagto &f) { f.modalidadePdv = 6; },
         u"Informe a credenciadora para o pagamento em Cartão PoS!"_s, 1},
        {"acquirer without NFC-e register",
         [](FormaPagto &f) {
             f.modalidadePdv = 6;
             f.credenciadora = 3;
         },
         QString(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FormaPagto f = forma(u"CARTAO"_s);
        c.change(f);
        const ChecagemFormaPagto r = ValidaCampos(db, 1, f);
        EXPECT_EQ(r.mensagem, c.message);
        EXPECT_EQ(r.pagina, c.page);
    }
    // An active NFC-e register makes the brand required.
    db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, TIPO_EMISSAO, ATIVO) VALUES"
            " (1, 1, 'CAIXA 1', 2, 'S')"_s);
    // The same modality and acquirer passed in the last case above. Only the register inserted
    // since then makes the brand necessary.
    FormaPagto f = forma(u"CARTAO"_s, 6);
    f.credenciadora = 3;
    EXPECT_EQ(ValidaCampos(db, 1, f).mensagem,
              u"Informe a bandeira do cartão (NFC-e) para o pagamento em Cartão PoS!"_s);
    f.bandeiraNfce = u"01"_s;
    EXPECT_TRUE(ValidaCampos(db, 1, f).ok());
}

TEST_F(FormasPgto, OneExchangeFormPerCompany)
{
    // Modality 7 marks the exchange form, and company 1 may have one. The save returns the code
    // used further down to save the same form again.
    const int troca = GravaFormaPagto(db, 1, forma(u"TROCA"_s, 7));
    FormaPagto outra = forma(u"VALE TROCA"_s, 7);
    EXPECT_EQ(ValidaCampos(db, 1, outra).mensagem,
              u"Já existe uma forma de pagamento vinculada a troca!"_s);
    EXPECT_EQ(ValidaCampos(db, 1, outra).pagina, 1);
    // The save applies the rule itself, so a caller that skips ValidaCampos is still refused.
    EXPECT_THROW(GravaFormaPagto(db, 1, outra), Error);
    // The same form saved again, and another company's, are accepted.
    FormaPagto mesma = forma(u"TROCA / NOTA DE CREDITO"_s, 7);
    // With its own code set, the form is not counted as a second exchange form.
    mesma.codigo = troca;
    EXPECT_EQ(GravaFormaPagto(db, 1, mesma), troca);
    EXPECT_TRUE(ValidaCampos(db, 2, outra).ok());
}

TEST_F(FormasPgto, AProtectedBearerNeedsItsPassword)
{
    // The hash limits are global to the process, so the current ones are kept and put back at the
    // end. The minimum ones are set before hashPassword runs, which keeps the hashing in this test
    // cheap.
    const PasswordHashLimits limits = passwordHashLimits();
    setPasswordHashLimits(minimumPasswordHashLimits());
    app::registerUsageLogRoutines();
    db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO, SENHA) VALUES"
            " (1, 1, 5, 'CAIXA', ?), (1, 1, 6, 'BANCO', NULL)"_s,
            {hashPassword(u"s3nha"_s)});
    qint64 now = 1'000'000;
    // The clock is read through a reference to now, so adding 60,000 below moves the check's time
    // forward without any real waiting.
    app::ReleasePasswordCheck check([&now] { return now; });
    EXPECT_FALSE(PortadorTemSenha(db, 1, 6));
    // A bearer without a password accepts an empty one.
    EXPECT_TRUE(SenhaPortadorConfere(db, check, 1, 6, QString()));
    EXPECT_TRUE(PortadorTemSenha(db, 1, 5));
    EXPECT_FALSE(SenhaPortadorConfere(db, check, 1, 5, u"errada"_s));
    now += 60'000; // past the wait of the refused try
    EXPECT_TRUE(SenhaPortadorConfere(db, check, 1, 5, u"s3nha"_s));
    setPasswordHashLimits(limits);
}

TEST_F(FormasPgto, TwoWorkstationsSavingNewFormsGetDistinctCodes)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    const db::ConnectionSettings settings = t.settings();
    std::atomic<int> failures{0};
    std::mutex mutex;
    std::set<int> codes;
    // Each thread opens its own connection and saves 15 forms. The mutex covers only the shared
    // set, never the save, so the two workstations really compete for codes.
    const auto worker = [&](int company) {
        try {
            auto other = db::Database::open(settings, u"concorrente"_s);
            for (int i = 0; i < 15; ++i) {
                const int c = GravaFormaPagto(*other, company, forma(u"FORMA"_s));
                std::lock_guard lock(mutex);
                codes.insert(c);
            }
        } catch (...) {
            // An exception leaving a std::thread ends the process, so it is counted here and
            // checked after the joins.
            ++failures;
        }
    };
    std::thread a(worker, 1);
    std::thread b(worker, 2);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    // Two threads of 15 saves give 30 codes. A code given twice would be kept once in the set and
    // leave fewer, even though the threads save for different companies.
    EXPECT_EQ(codes.size(), 30u);
}
