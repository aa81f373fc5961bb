#include "invoicing/aliq_estado_register.h"
#include "invoicing/cfg_nfp_register.h"
#include "invoicing/ibptax_register.h"
#include "invoicing/livro_saida.h"
#include "invoicing/leis_fiscais_register.h"
#include "invoicing/transp_register.h"
#include "invoicing/trat_fisc_register.h"

#include "framework/app/audit_log.h"
#include "framework/app/tests/fake_cep_web_service.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/scripted_messages.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::testing::TestDatabase;

namespace {

struct Registers {
    FiscalDatabase f;
    tarvo::testing::ScriptedMessages boxes;
    Registers() { app::registerAuditRoutines(); }
    db::Database &db() { return f.db(); }
    int count(const QString &sql, const QVariantList &params = {})
    {
        return db().scalar(sql, params).toInt();
    }
    QStringList rows(const invoicing::ConsultaRegistro &c, int column = 0)
    {
        QStringList out;
        QSqlQuery q = db().exec(c.sql, c.params);
        while (q.next())
            out << q.value(column).toString().trimmed();
        return out;
    }
};

QVariantMap tratamento(const char *descricao, const char *cfop)
{
    QVariantMap l = invoicing::NovoTratamentoFiscal(F::kEmpresa);
    l[u"DESCRICAO"_s] = QString::fromLatin1(descricao);
    l[u"COD_FISCAL"_s] = QString::fromLatin1(cfop);
    return l;
}

} // namespace

TEST(FiscalTreatments, ANewRowStartsWithTheDefaultsOfTheWindow)
{
    const QVariantMap l = invoicing::NovoTratamentoFiscal(7);
    EXPECT_EQ(l.value(u"COD_EMP"_s).toInt(), 7);
    for (const char *c : {"ATIVO", "ICMS", "DESC_BASE_ICMS_ST", "BC_PIS_COFINS_DESPACESS",
                          "DESC_BASE_IPI", "TRIB_PIS_COFINS"})
        EXPECT_EQ(l.value(QString::fromLatin1(c)).toString(), u"S"_s) << c;
    for (const char *c : {"TRIB_IPI", "INCENTIVO_FISCAL", "TEXTO_COMP", "OCULTA_ICMS"})
        EXPECT_EQ(l.value(QString::fromLatin1(c)).toString(), u"N"_s) << c;
    EXPECT_EQ(l.value(u"IND_FINAL"_s).toInt(), 2);
    EXPECT_EQ(l.value(u"IND_PRES"_s).toInt(), 1);
    EXPECT_EQ(l.value(u"CALC_DIFAL"_s).toInt(), 1);
}

TEST(FiscalTreatments, TheChecksOfTheSaveInTheirOrder)
{
    const struct {
        const char *descricao;
        const char *cfop;
        const char *pisCofins;
        const char *cstPis;
        const char *cstCofins;
        const char16_t *mensagem;
    } cases[] = {
        {"", "5102", "S", "", "", u"Informe a Descrição"},
        {"VENDA", "", "S", "", "", u"Informe o Código Fiscal da Operação(Padrão)"},
        {"VENDA", "5102", "S", "", "", u""}, // taxed: no situations needed
        {"VENDA", "5102", "N", "", "", u"Situação Tributária do PIS deve ser selecionada!"},
        {"VENDA", "5102", "N", "07", "", u"Situação Tributária do COFINS deve ser selecionada!"},
        {"VENDA", "5102", "N", "07", "07", u""},
    };
    for (const auto &c : cases) {
        QVariantMap l = tratamento(c.descricao, c.cfop);
        l[u"TRIB_PIS_COFINS"_s] = QString::fromLatin1(c.pisCofins);
        l[u"CST_PIS"_s] = QString::fromLatin1(c.cstPis);
        l[u"CST_COFINS"_s] = QString::fromLatin1(c.cstCofins);
        const invoicing::RecusaRegistro r = invoicing::ValidaTratamentoFiscal(l);
        EXPECT_EQ(r.mensagem, QString::fromUtf16(c.mensagem)) << c.descricao << c.pisCofins;
        if (!r.vazia() && r.campo.startsWith(u"CST_"_s)) {
            EXPECT_EQ(r.pagina, u"tbsPISCOFINS"_s);
        }
    }
}

// The code of a new treatment is the highest of the whole table plus one, whichever company
// holds it; a new row writes no audit row and an alteration writes "SALVAR".
TEST(FiscalTreatments, ANewCodeFollowsTheWholeTableAndOnlyAlterationsAreAudited)
{
    Registers r;
    r.db().exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, DESCRICAO, COD_FISCAL)"
                " VALUES (2, 40, 'OUTRA EMPRESA', '5102')"_s);
    QVariantMap l = tratamento("REMESSA", "5949");
    l[u"ATIVO"_s] = QVariant();
    const int codigo = invoicing::GravaTratamentoFiscal(r.db(), F::kEmpresa, l, u"ANA"_s);
    EXPECT_EQ(codigo, 41);
    EXPECT_EQ(r.db()
                  .scalar(u"SELECT ATIVO FROM NF_TRAT_FISC WHERE COD_EMP = 1 AND"
                          " COD_TRAT_FISC = 41"_s)
                  .toString(),
              u"N"_s);
    EXPECT_EQ(r.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 0);

    l[u"COD_TRAT_FISC"_s] = codigo;
    l[u"DESCRICAO"_s] = u"REMESSA P/ CONSERTO"_s;
    invoicing::GravaTratamentoFiscal(r.db(), F::kEmpresa, l, u"ANA"_s);
    EXPECT_EQ(r.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE TABELA = 'NF_TRAT_FISC'"
                      " AND ACAO = 'SALVAR'"_s),
              1);
    EXPECT_TRUE(r.boxes.empty()) << r.boxes.texts().join(u" | "_s).toStdString();
}

TEST(FiscalTreatments, ATreatmentAnInvoiceOrAVoidedInvoiceUsesIsNotDeleted)
{
    Registers r;
    const QString recusa =
        u"Exclusão não permitida! Tratamento Fiscal já utilizado em uma ou mais Notas Fiscais."_s;
    r.db().exec(u"INSERT INTO NF_LANC_INU (COD_EMP, COD_DIV, COD_LANC, COD_TRAT_FISC)"
                " VALUES (1, 1, 900, 11)"_s);
    r.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, COD_TRAT_FISC)"
                " VALUES (1, 1, 901, 12)"_s);
    // Another company's invoice does not hold this company's treatment.
    r.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, COD_TRAT_FISC)"
                " VALUES (2, 1, 902, 13)"_s);
    EXPECT_EQ(invoicing::RecusaExclusaoTratamentoFiscal(r.db(), F::kEmpresa, 11), recusa);
    EXPECT_EQ(invoicing::RecusaExclusaoTratamentoFiscal(r.db(), F::kEmpresa, 12), recusa);
    EXPECT_THROW(invoicing::ExcluiTratamentoFiscal(r.db(), F::kEmpresa, 11, u"ANA"_s), Error);
    EXPECT_EQ(r.count(u"SELECT COUNT(*) FROM NF_TRAT_FISC WHERE COD_TRAT_FISC = 11"_s), 1);

    EXPECT_TRUE(invoicing::RecusaExclusaoTratamentoFiscal(r.db(), F::kEmpresa, 13).isEmpty());
    invoicing::ExcluiTratamentoFiscal(r.db(), F::kEmpresa, 13, u"ANA"_s);
    EXPECT_EQ(r.count(u"SELECT COUNT(*) FROM NF_TRAT_FISC WHERE COD_TRAT_FISC = 13"_s), 0);
    EXPECT_EQ(r.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR'"_s), 1);
}

TEST(FiscalTreatments, TheSearchStaysInTheCurrentCompany)
{
    Registers r;
    r.db().exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, DESCRICAO, COD_FISCAL) VALUES"
                " (1, 50, 'REMESSA CONSERTO', '5915'), (2, 40, 'REMESSA CONSERTO', '5915'),"
                " (2, 41, 'REMESSA 50%_', '5915')"_s);
    using O = invoicing::OpcaoPesquisaTratFisc;
    const auto codes = [&r](O o, const char16_t *text, bool like, bool all) {
        return r.rows(invoicing::PesquisaTratamentosFiscais(F::kEmpresa, o,
                                                            QString::fromUtf16(text), like, all),
                      1);
    };
    // "Todos os registros" drops the filter, not the company.
    const QStringList todos = codes(O::Codigo, u"", false, true);
    EXPECT_EQ(todos.size(),
              r.count(u"SELECT COUNT(*) FROM NF_TRAT_FISC WHERE COD_EMP = 1"_s));
    EXPECT_TRUE(todos.contains(u"50"_s));
    EXPECT_FALSE(todos.contains(u"40"_s));
    EXPECT_EQ(codes(O::Codigo, u"50", false, false), QStringList{u"50"_s});
    EXPECT_EQ(codes(O::CFOP, u"591", true, false), QStringList{u"50"_s});
    EXPECT_EQ(codes(O::Descricao, u"CONSERTO", true, false), QStringList{u"50"_s});
    EXPECT_EQ(codes(O::Descricao, u"REMESSA CONSERTO", false, false), QStringList{u"50"_s});
    // LIKE's own characters typed are matched as themselves.
    EXPECT_TRUE(codes(O::Descricao, u"%", true, false).isEmpty());
}

TEST(FiscalTreatments, TwoConnectionsCreatingTreatmentsGetDistinctCodes)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the code reservation is PostgreSQL's";
    Registers r;
    constexpr int perThread = 15;
    const db::ConnectionSettings settings = r.f.test().settings();
    std::atomic<int> failures{0};
    const auto worker = [&] {
        try {
            auto db = db::Database::open(settings, u"estacao"_s);
            for (int i = 0; i < perThread; ++i)
                invoicing::GravaTratamentoFiscal(*db, F::kEmpresa, tratamento("VENDA", "5102"),
                                                 u"ANA"_s);
        } catch (...) {
            ++failures;
        }
    };
    std::thread a(worker), b(worker);
    a.join();
    b.join();
    ASSERT_EQ(failures.load(), 0);
    EXPECT_EQ(r.count(u"SELECT COUNT(DISTINCT COD_TRAT_FISC) FROM NF_TRAT_FISC"
                      " WHERE DESCRICAO = 'VENDA'"_s),
              2 * perThread);
}

TEST(RatesPerState, TheStateRateAndItsInterstateRowsAreSavedTogether)
{
    Registers r;
    invoicing::AliquotaEstado a;
    a.estado = u"pr"_s;
    a.aliqIcms = 19.5;
    a.interestaduais = {{F::kFilialSP, 19.5, 12.0, std::nullopt},
                        {F::kFilialMG, 19.5, 12.0, 2.0}};
    invoicing::GravaAliquotaEstado(r.db(), F::kEmpresa, a);
    EXPECT_EQ(r.db()
                  .scalar(u"SELECT SIT_TRIB FROM NF_ALIQ WHERE COD_EMP = 1 AND ESTADO = 'PR'"_s)
                  .toString(),
              u"00"_s);
    const auto rows = invoicing::LeAliquotasInterestaduais(r.db(), F::kEmpresa, u"PR"_s);
    ASSERT_EQ(rows.size(), 2);
    ASSERT_TRUE(rows.at(0).fcp.has_value()); // an empty rate is stored as 0
    EXPECT_DOUBLE_EQ(*rows.at(0).fcp, 0.0);

    // A failure forced in the interstate rows (one branch twice) leaves the state's new rate
    // unsaved as well.
    a.aliqIcms = 20.0;
    a.interestaduais.append({F::kFilialSP, 1.0, 1.0, 1.0});
    EXPECT_THROW(invoicing::GravaAliquotaEstado(r.db(), F::kEmpresa, a), Error);
    EXPECT_DOUBLE_EQ(r.db()
                         .scalar(u"SELECT ALIQ_ICMS FROM NF_ALIQ WHERE COD_EMP = 1"
                                 " AND ESTADO = 'PR'"_s)
                         .toDouble(),
                     19.5);
    EXPECT_EQ(invoicing::LeAliquotasInterestaduais(r.db(), F::kEmpresa, u"PR"_s).size(), 2);

    a.estado.clear();
    try {
        invoicing::GravaAliquotaEstado(r.db(), F::kEmpresa, a);
        ADD_FAILURE();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Estado deve ser preenchido(a) !"_s);
    }
}

// The delete takes the company's state rate and leaves its interstate rows and another
// company's rate of the same state.
TEST(RatesPerState, TheDeleteTakesOnlyTheCompanysStateRate)
{
    Registers r;
    invoicing::AliquotaEstado a;
    a.estado = u"PR"_s;
    a.aliqIcms = 19.5;
    a.interestaduais = {{F::kFilialSP, 19.5, 12.0, std::nullopt}};
    invoicing::GravaAliquotaEstado(r.db(), F::kEmpresa, a);
    r.db().exec(u"INSERT INTO NF_ALIQ (COD_EMP, ESTADO, ALIQ_ICMS, SIT_TRIB)"
                " VALUES (2, 'PR', 18, '00')"_s);
    invoicing::ExcluiAliquotaEstado(r.db(), F::kEmpresa, u" PR "_s);
    EXPECT_EQ(r.count(u"SELECT COUNT(*) FROM NF_ALIQ WHERE ESTADO = 'PR' AND COD_EMP = 1"_s), 0);
    EXPECT_EQ(r.count(u"SELECT COUNT(*) FROM NF_ALIQ WHERE ESTADO = 'PR' AND COD_EMP = 2"_s), 1);
    EXPECT_EQ(invoicing::LeAliquotasInterestaduais(r.db(), F::kEmpresa, u"PR"_s).size(), 1);
}

TEST(RatesPerState, TheRateIsSearchedAsTheNumberTyped)
{
    Registers r;
    r.db().exec(u"INSERT INTO NF_ALIQ (COD_EMP, ESTADO, ALIQ_ICMS, SIT_TRIB) VALUES"
                " (1, 'SP', 18, '00'), (1, 'MG', 4.5, '00'), (2, 'PR', 4.5, '00')"_s);
    using O = invoicing::OpcaoPesquisaAliq;
    const auto states = [&r](O o, const char16_t *text, bool todos) {
        return r.rows(invoicing::PesquisaAliquotasEstado(F::kEmpresa, o, QString::fromUtf16(text),
                                                         true, todos),
                      1);
    };
    EXPECT_EQ(states(O::AliqIcms, u"4,5", false), QStringList{u"MG"_s});
    EXPECT_EQ(states(O::AliqIcms, u"4.5", false), QStringList{u"MG"_s});
    EXPECT_TRUE(states(O::AliqIcms, u"abc", false).isEmpty());
    EXPECT_EQ(states(O::Estado, u"s", false), QStringList{u"SP"_s});
    EXPECT_EQ(states(O::Estado, u"", true), (QStringList{u"MG"_s, u"SP"_s}));
}

TEST(FiscalLaws, ADecreeIsUniquePerBranch)
{
    Registers r;
    QVariantMap l{{u"COD_DIV"_s, F::kFilialMG}, {u"DECRETO"_s, u"46.728"_s}, {u"ATIVO"_s, u"S"_s}};
    const invoicing::RecusaRegistro recusa = invoicing::ValidaLeiFiscal(r.db(), F::kEmpresa, l);
    EXPECT_EQ(recusa.mensagem, u"Decreto já existe para a filial selecionada!"_s);
    EXPECT_EQ(recusa.campo, u"COD_DIV"_s);
    EXPECT_THROW(invoicing::GravaLeiFiscal(r.db(), F::kEmpresa, l, u"ANA"_s), Error);

    l[u"COD_DIV"_s] = F::kFilialSP;
    const int codigo = invoicing::GravaLeiFiscal(r.db(), F::kEmpresa, l, u"ANA"_s);
    EXPECT_EQ(codigo, 3);
    EXPECT_EQ(r.db()
                  .scalar(u"SELECT USUARIO_CAD FROM NF_LEIS_FISCAIS WHERE COD_LEI = 3"_s)
                  .toString(),
              u"ANA"_s);
    // The row itself is no duplicate of itself.
    l[u"COD_LEI"_s] = codigo;
    EXPECT_TRUE(invoicing::ValidaLeiFiscal(r.db(), F::kEmpresa, l).vazia());
    // A row written past the check meets the index.
    EXPECT_ANY_THROW(r.db().exec(u"INSERT INTO NF_LEIS_FISCAIS (COD_EMP, COD_LEI, COD_DIV,"
                                 " DECRETO) VALUES (1, 9, 2, '46.728')"_s));
    l[u"DECRETO"_s] = u"  "_s;
    EXPECT_EQ(invoicing::ValidaLeiFiscal(r.db(), F::kEmpresa, l).mensagem,
              u"Informe o decreto!"_s);
}

TEST(FiscalLaws, ALawACustomerHoldsIsNotDeleted)
{
    Registers r;
    EXPECT_EQ(invoicing::RecusaExclusaoLeiFiscal(r.db(), F::kEmpresa, F::kLeiDecretoMG),
              u"Não é possível efetuar a exclusão da lei pois a mesma está vinculada a um ou "
              "mais clientes!"_s);
}

TEST(FiscalIncentives, OneRowPerBranchProductAndTreatment)
{
    Registers r;
    QVariantMap l{{u"COD_DIV"_s, F::kFilialSP},
                  {u"COD_PROD"_s, F::kProduto},
                  {u"COD_TRAT_FISC"_s, 1},
                  {u"ATIVO"_s, u"S"_s}};
    EXPECT_EQ(invoicing::ValidaIncentivoFiscal(r.db(), F::kEmpresa, l, {}).mensagem,
              u"Já existe cadastro para esse produto, filial e tratamento fiscal!"_s);
    l[u"COD_TRAT_FISC"_s] = 2;
    l[u"PERC_INCENT_BC_ICMS"_s] = -1.0;
    EXPECT_EQ(invoicing::ValidaIncentivoFiscal(r.db(), F::kEmpresa, l, {}).mensagem,
              u"Percentual de incentivo da base de cálculo do ICMS deve ser maior ou igual a "
              "zero."_s);
    l.remove(u"PERC_INCENT_BC_ICMS"_s);
    invoicing::GravaIncentivoFiscal(r.db(), F::kEmpresa, l, {}, u"ANA"_s);
    EXPECT_DOUBLE_EQ(r.db()
                         .scalar(u"SELECT PERC_INCENT_BC_ICMS FROM NF_INCENTIVO_FISCAL_PROD"
                                 " WHERE COD_DIV = 1 AND COD_TRAT_FISC = 2"_s)
                         .toDouble(),
                     0.0);
    EXPECT_ANY_THROW(r.db().exec(u"INSERT INTO NF_INCENTIVO_FISCAL_PROD (COD_EMP, COD_DIV,"
                                 " COD_PROD, COD_TRAT_FISC) VALUES (1, 1, 100, 2)"_s));
}

TEST(FiscalIncentives, TheDeleteTakesTheRowOfItsKeyAndAuditsIt)
{
    Registers r;
    QVariantMap l{{u"COD_DIV"_s, F::kFilialSP},
                  {u"COD_PROD"_s, F::kProduto},
                  {u"COD_TRAT_FISC"_s, 2},
                  {u"ATIVO"_s, u"S"_s}};
    invoicing::GravaIncentivoFiscal(r.db(), F::kEmpresa, l, {}, u"ANA"_s);
    const int antes = r.count(u"SELECT COUNT(*) FROM NF_INCENTIVO_FISCAL_PROD"_s);
    invoicing::ExcluiIncentivoFiscal(r.db(), F::kEmpresa, l, u"ANA"_s);
    EXPECT_EQ(r.count(u"SELECT COUNT(*) FROM NF_INCENTIVO_FISCAL_PROD"_s), antes - 1);
    EXPECT_EQ(r.count(u"SELECT COUNT(*) FROM NF_INCENTIVO_FISCAL_PROD WHERE COD_EMP = 1"
                      " AND COD_DIV = 1 AND COD_TRAT_FISC = 2"_s),
              0);
    EXPECT_EQ(r.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ROTINA = 'UF_frmIncentivoFiscal'"
                      " AND ACAO = 'EXCLUIR'"_s),
              1);
}

TEST(Carriers, TheDocumentTypedDecidesThePerson)
{
    const struct {
        const char16_t *typed;
        const char16_t *person;
        const char16_t *message;
    } cases[] = {
        {u"123.456.789-09", u"F", u""},
        {u"123.456.789-00", u"", u"CPF inválido"},
        {u"11.222.333/0001-81", u"J", u""},
        {u"11.222.333/0001-80", u"", u"CNPJ inválido"},
        {u"123456789012", u"", u"CNPJ ou CPF inválido"},
        {u"1234567890123", u"", u"CNPJ ou CPF inválido"},
        {u"", u"", u"CNPJ ou CPF inválido"},
    };
    for (const auto &c : cases) {
        const invoicing::DocumentoTransportadora d =
            invoicing::ValidaDocumentoTransportadora(QString::fromUtf16(c.typed));
        EXPECT_EQ(d.pessoaFJ, QString::fromUtf16(c.person)) << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(d.mensagem, QString::fromUtf16(c.message))
            << QString::fromUtf16(c.typed).toStdString();
    }
    EXPECT_EQ(invoicing::ValidaDocumentoTransportadora(u"123.456.789-09"_s).digitos,
              u"12345678909"_s);
}

TEST(Carriers, SavingWarningsAndDeleting)
{
    Registers r;
    QVariantMap l{{u"RAZAO_SOCIAL"_s, u"RODOVIAS LTDA"_s}, {u"CNPJ"_s, u"11222333000181"_s},
                  {u"PESSOA_FJ"_s, u"J"_s}};
    EXPECT_EQ(invoicing::ValidaTransportadora(l).mensagem, u"Informe o endereço"_s);
    const int primeira = invoicing::GravaTransportadora(r.db(), F::kEmpresa, l);
    const int segunda = invoicing::GravaTransportadora(r.db(), F::kEmpresa, l);
    EXPECT_EQ(segunda, primeira + 1);
    EXPECT_EQ(invoicing::AvisoTransportadoraMesmoCNPJ(r.db(), F::kEmpresa, u"11222333000181"_s,
                                                      segunda),
              u"Encontrado Transportadora com o mesmo CNPJ - Verifique: \rTransprotadora :"_s +
                  QString::number(primeira) + u" RODOVIAS LTDA"_s);
    l[u"CNPJ"_s] = u"00000000000000"_s;
    invoicing::GravaTransportadora(r.db(), F::kEmpresa, l);
    EXPECT_TRUE(invoicing::AvisoTransportadoraMesmoCNPJ(r.db(), F::kEmpresa,
                                                        u"00000000000000"_s, 0)
                    .isEmpty());

    QVariantMap destinatario{{u"RAZAO_SOCIAL"_s, u" DESTINATÁRIO "_s}};
    EXPECT_TRUE(invoicing::ValidaTransportadora(destinatario).vazia());
    EXPECT_FALSE(invoicing::ExisteTransportadoraDestinatario(r.db(), F::kEmpresa, 0));
    invoicing::GravaTransportadora(r.db(), F::kEmpresa, destinatario);
    EXPECT_TRUE(invoicing::ExisteTransportadoraDestinatario(r.db(), F::kEmpresa, 0));

    r.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, COD_TRANSP) VALUES"
                " (1, 1, 77, ?)"_s,
                {primeira});
    EXPECT_EQ(invoicing::RecusaExclusaoTransportadora(r.db(), F::kEmpresa, primeira),
              u"Não é possível excluir uma transportadora que possui lançamentos relacionados!"_s);
    EXPECT_TRUE(invoicing::RecusaExclusaoTransportadora(r.db(), F::kEmpresa, segunda).isEmpty());
    EXPECT_THROW(invoicing::ExcluiTransportadora(r.db(), F::kEmpresa, primeira), Error);
    invoicing::ExcluiTransportadora(r.db(), F::kEmpresa, segunda);
    EXPECT_EQ(r.count(u"SELECT COUNT(*) FROM NF_TRANSP WHERE COD_TRANSP IN (?, ?)"_s,
                      {primeira, segunda}),
              1);
}

TEST(Carriers, AChangedCepRefillsTheAddressAndEmptiesTheNumber)
{
    Registers r;
    r.db().exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 30, 'CAMPINAS', 'SP')"_s);
    tarvo::testing::FakeCepWebService cep;
    cep.answer = "tipo_logradouro=Rua&logradouro=das+Flores&bairro=Centro&cidade=Campinas&uf=SP";
    QVariantMap l{{u"NUMERO"_s, u"120"_s}, {u"ENDERECO"_s, u"AV. VELHA"_s}};
    ASSERT_TRUE(invoicing::EnderecoPorCEPTransportadora(r.db(), F::kEmpresa, u"13010-000"_s, l));
    EXPECT_EQ(l.value(u"ENDERECO"_s).toString(), u"Rua das Flores"_s);
    EXPECT_EQ(l.value(u"BAIRRO"_s).toString(), u"Centro"_s);
    EXPECT_EQ(l.value(u"UF"_s).toString(), u"SP"_s);
    EXPECT_EQ(l.value(u"CIDADE"_s).toString(), u"CAMPINAS"_s);
    EXPECT_TRUE(l.value(u"NUMERO"_s).toString().isEmpty());
}

TEST(IbptTable, TheRateIsTheNumberTypedAndAnEmptyTextListsAll)
{
    Registers r;
    r.db().exec(u"INSERT INTO NF_IBPTAX (COD_EMP, UF, VERSAO, NCM, EX, TABELA, ALIQ_NAC,"
                " ALIQ_IMP) VALUES (1, 'SP', '1', '85011010', 0, '0', 4.5, 6),"
                " (1, 'MG', '1', '85', 0, '0', 13.45, 4.5),"
                " (1, 'PR', '1', '850110', 0, '0', 4.5, 1),"
                " (2, 'SP', '1', '85011010', 0, '0', 4.5, 1)"_s);
    using O = invoicing::OpcaoPesquisaIBPTAX;
    const auto ncms = [&r](O o, const char16_t *text, bool like) {
        return r.rows(invoicing::PesquisaIBPTAX(F::kEmpresa, o, QString::fromUtf16(text), like),
                      3);
    };
    // Only the states of the company's branches.
    EXPECT_EQ(ncms(O::NCM, u"", true), (QStringList{u"85"_s, u"85011010"_s}));
    EXPECT_EQ(ncms(O::AliqNacional, u"4,5", true), QStringList{u"85011010"_s});
    EXPECT_EQ(ncms(O::AliqImportados, u"4,5", true), QStringList{u"85"_s});
    EXPECT_EQ(ncms(O::NCM, u"85", true), (QStringList{u"85"_s, u"85011010"_s}));
    EXPECT_EQ(ncms(O::NCM, u"85", false), QStringList{u"85"_s});
}

TEST(IbptTable, TheChecksOfASaveAndTheRowsTheUpdateLoaded)
{
    QVariantMap l{{u"NCM"_s, u"85"_s},
                  {u"DT_VIGENCIA_INICIO"_s, QDate(2025, 2, 1)},
                  {u"DT_VIGENCIA_FIM"_s, QDate(2025, 1, 31)},
                  {u"EX"_s, 0}};
    EXPECT_EQ(invoicing::ValidaIBPTAX(l).mensagem,
              u"A data inicial deve ser menor que a data final!"_s);
    l[u"DT_VIGENCIA_FIM"_s] = QDate(2025, 2, 1);
    EXPECT_EQ(invoicing::ValidaIBPTAX(l).mensagem, u"UF deve ser preenchida!"_s);
    l[u"UF"_s] = u"SP"_s;
    EXPECT_EQ(invoicing::ValidaIBPTAX(l).mensagem, u"Versão deve ser preenchida!"_s);
    l[u"VERSAO"_s] = u"25.1.A"_s;
    EXPECT_TRUE(invoicing::ValidaIBPTAX(l).vazia());
    EXPECT_TRUE(invoicing::VigenciaIBPTAXEditavel(l));
    l[u"USUARIO_CAD"_s] = u"INCLUSAO AUT. "_s;
    EXPECT_FALSE(invoicing::VigenciaIBPTAXEditavel(l));
}

TEST(InvoiceConfiguration, ANewBranchRowAndTheChecksOfTheSave)
{
    Registers r;
    bool nova = false;
    QVariantMap l = invoicing::LeConfiguracaoNF(r.db(), F::kEmpresa, F::kFilialSemCadastro, nova);
    EXPECT_TRUE(nova);
    EXPECT_EQ(l.value(u"MICRO_EMP"_s).toString(), u"N"_s);
    EXPECT_EQ(l.value(u"IMPCOMPACT_RODAPE"_s).toString(), u"N"_s);
    EXPECT_EQ(l.value(u"NF2X"_s).toInt(), 0);
    const std::pair<const char16_t *, QVariant> exigidos[] = {
        {u"NF", 10},           {u"TAMANHO", 66},        {u"TOTAL_IT", 20},
        {u"SERIE", u"1"_s},    {u"ESPECIE", u"NF"_s},   {u"ULT_NSU_DFE", u"0"_s}};
    for (const auto &[c, v] : exigidos)
        l[QString::fromUtf16(c)] = v;
    EXPECT_TRUE(invoicing::ValidaConfiguracaoNF(l).vazia());

    const struct {
        const char16_t *column;
        QVariant value;
        const char16_t *message;
    } cases[] = {
        {u"TAM_FONE", 0, u"Tamanho da impressão do campo telefone deve ser maior que zero!"},
        {u"SERIE_SCAN", u"899"_s, u"Para emissão SCAN utilize apenas Série entre 900 e 999!"},
        {u"SERIE_SCAN", u"900"_s, u""},
        {u"JUSTIFICATIVA_SCAN", u"  14 caracteres.  "_s,
         u"Informe a justificativa para emissão em SCAN,\ncom ao menos 15 caracteres!"},
        {u"L_FATURA", 30, u"A linha dos itens não pode ser a mesma linha da fatura!"},
    };
    for (const auto &c : cases) {
        QVariantMap linha = l;
        linha[u"C_TELEFONE"_s] = 40;
        linha[u"TAM_FONE"_s] = 12;
        linha[u"HAB_EMISSAO_SCAN"_s] = u"S"_s;
        linha[u"NF_SCAN"_s] = 1;
        linha[u"SERIE_SCAN"_s] = u"900"_s;
        linha[u"JUSTIFICATIVA_SCAN"_s] = u"Sefaz fora do ar"_s;
        linha[u"L_ITENS"_s] = 30;
        linha[u"L_FATURA"_s] = 20;
        linha[QString::fromUtf16(c.column)] = c.value;
        EXPECT_EQ(invoicing::ValidaConfiguracaoNF(linha).mensagem, QString::fromUtf16(c.message))
            << QString::fromUtf16(c.column).toStdString();
    }

    invoicing::GravaConfiguracaoNF(r.db(), F::kEmpresa, F::kFilialSemCadastro, l, nova, u"ANA"_s);
    EXPECT_EQ(r.count(u"SELECT COUNT(*) FROM NF_CFG_P WHERE COD_DIV = ?"_s,
                      {F::kFilialSemCadastro}),
              1);
    EXPECT_EQ(r.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'GRAVAR'"_s), 1);
}

// The book rebuilds reach the current company's documents alone.
TEST(BookRebuilds, TheTotalsOfTheCurrentCompanyOnly)
{
    Registers r;
    db::Database &db = r.db();
    for (int company : {1, 2}) {
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI, CFOP)"
                " VALUES (?, 1, ?, 0, '1', 2, '5102')"_s,
                {company, 70 + company});
        db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, SIT_TRIB,"
                " VR_TOTAL, ICMS, BC_ICMS, VR_ICMS) VALUES (?, 1, ?, 1, '100', '000', 100, 18,"
                " 100, 18)"_s,
                {company, 70 + company});
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, TIPO) VALUES (?, ?, '1')"_s,
                {company, 80 + company});
        db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, COD_FIL_EST_FISICO,"
                " VR_LV_CONTABIL, VR_LV_ICMS) VALUES (?, ?, 1, 1, 60, 7.2), (?, ?, 2, 1, 40, 4.8)"_s,
                {company, 80 + company, company, 80 + company});
    }
    invoicing::SP_ERP_ATUALIZA_LIVRO_ENTRADA_TOTAL(db, 1);
    invoicing::SP_ERP_ATUALIZA_LIVRO_SAIDA_TOTAL(db, 1);
    EXPECT_DOUBLE_EQ(
        db.scalar(u"SELECT VR_LV_CONTABIL FROM NF_LANC WHERE COD_LANC = 71"_s).toDouble(), 100);
    EXPECT_TRUE(db.scalar(u"SELECT VR_LV_CONTABIL FROM NF_LANC WHERE COD_LANC = 72"_s).isNull());
    EXPECT_DOUBLE_EQ(
        db.scalar(u"SELECT VR_LV_CONTABIL FROM CE_MOVIM WHERE COD_EMP = 1"_s).toDouble(), 100);
    EXPECT_DOUBLE_EQ(
        db.scalar(u"SELECT VR_LV_ICMS FROM CE_MOVIM WHERE COD_EMP = 1"_s).toDouble(), 12);
    EXPECT_TRUE(db.scalar(u"SELECT VR_LV_CONTABIL FROM CE_MOVIM WHERE COD_EMP = 2"_s).isNull());
}
