#include "purchasing/cadastro_fornecedor.h"

#include "framework/report/page_dump.h"
#include "framework/testing/two_workstations.h"
#include "purchasing/tests/purchasing_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <atomic>
#include <mutex>
#include <set>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Right documents: a CNPJ and a CPF with their check digits.
const QString kCnpj = u"11222333000181"_s;
const QString kCpf = u"52998224725"_s;

// The purchasing fixture (supplier 10 of company 1) and a supplier 40 of company 2, the
// highest of the table.
struct SupplierRegister : ::testing::Test {
    purchasing::testing::PurchasingFixture f;

    SupplierRegister()
    {
        f.db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, CNPJ) VALUES"
                  " (2, 40, 'OUTRA EMPRESA', ?)"_s,
                  {kCnpj});
    }

    static Fornecedor novo(const QString &documento = kCnpj)
    {
        Fornecedor n;
        n.empresa = 1;
        n.razaoSocial = u"DISTRIBUIDORA NORTE LTDA"_s;
        n.fantasia = u"NORTE"_s;
        n.cnpj = documento;
        n.ie = u"123456"_s;
        n.endereco = u"RUA A"_s;
        n.numero = u"10"_s;
        n.cidade = 5;
        n.uf = u"SP"_s;
        n.cpg = 3;
        n.telefones = u"1133334444"_s;
        n.dtCadastro = dataCadastroFornecedor(QDate(2026, 12, 18));
        n.dtAlteracao = n.dtCadastro;
        return n;
    }
};

TEST_F(SupplierRegister, TheDocumentsLengthGivesItsKindCheckAndMask)
{
    struct Caso {
        QString documento;
        QString pessoa;
        QString erro;
        QString mascara;
    };
    const QString cnpjMask = u"00.000.000/0000-00;0;_"_s;
    const QString cpfMask = u"000.000.000-00;0;_"_s;
    const QList<Caso> casos{
        {kCnpj, u"J"_s, QString(), cnpjMask},
        {u"11222333000180"_s, u"J"_s, u"CNPJ invalido"_s, cnpjMask},
        {kCpf, u"F"_s, QString(), cpfMask},
        {u"52998224724"_s, u"F"_s, u"CPF invalido"_s, cpfMask},
        {u"123"_s, u"F"_s, u"CPF invalido"_s, cpfMask},
        {QString(), u"F"_s, QString(), cpfMask},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.documento.toStdString());
        EXPECT_EQ(DefinirTipoPessoa(c.documento), c.pessoa);
        EXPECT_EQ(ConfereDocumento(c.documento), c.erro);
        EXPECT_EQ(mascaraDocumento(c.documento), c.mascara);
    }
}

TEST_F(SupplierRegister, RequiredDataInTheRegistersOrder)
{
    using C = CampoFornecedor;
    struct Caso {
        const char *nome;
        std::function<void(Fornecedor &)> muda;
        QString mensagem;
        QString pagina;
        C campo;
    };
    const QList<Caso> casos{
        {"razao", [](Fornecedor &n) { n.razaoSocial = u"  "_s; }, u"Informe a Razão Social"_s,
         u"Fornecedor"_s, C::RazaoSocial},
        {"fantasia", [](Fornecedor &n) { n.fantasia.clear(); }, u"Informe o Nome Fantasia"_s,
         u"Fornecedor"_s, C::Fantasia},
        {"document", [](Fornecedor &n) { n.cnpj.clear(); }, u"Informe o CPF/CNPJ"_s,
         u"Fornecedor"_s, C::Cnpj},
        {"ie", [](Fornecedor &n) { n.ie.clear(); }, u"Informe o RG/Inscrição Estadual"_s,
         u"Fornecedor"_s, C::Ie},
        {"address", [](Fornecedor &n) { n.endereco.clear(); }, u"Informe o Endereço"_s,
         u"Fornecedor"_s, C::Endereco},
        {"city", [](Fornecedor &n) { n.cidade = 0; }, u"Escolha a Cidade"_s, u"Fornecedor"_s,
         C::Cidade},
        {"city without state", [](Fornecedor &n) { n.uf.clear(); },
         u"É necessário cadastrar o UF desta cidade"_s, u"Fornecedor"_s, C::Cidade},
        {"payment terms", [](Fornecedor &n) { n.cpg = 0; }, u"Escolha condição de pagamento"_s,
         u"Comercial"_s, C::Cpg},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Fornecedor n = novo();
        c.muda(n);
        const RecusaFornecedor r = SalvaFornecedor(f.db, n, true);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.pagina, c.pagina);
        EXPECT_EQ(r.campo, c.campo);
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TFORNECEDOR"_s), 2);
}

TEST_F(SupplierRegister, AWrongDocumentIsRefusedAtTheSave)
{
    for (const auto &[documento, mensagem] :
         {std::pair{u"11222333000180"_s, u"CNPJ invalido"_s},
          std::pair{u"52998224724"_s, u"CPF invalido"_s}}) {
        Fornecedor n = novo(documento);
        const RecusaFornecedor r = SalvaFornecedor(f.db, n, true);
        EXPECT_EQ(r.mensagem, mensagem);
        EXPECT_EQ(r.tipo, u"E"_s);
        EXPECT_EQ(r.campo, CampoFornecedor::Cnpj);
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TFORNECEDOR"_s), 2);
}

TEST_F(SupplierRegister, ANewSupplierTakesTheCodeAboveEveryCompanysAndItsKind)
{
    Fornecedor n = novo(kCpf);
    ASSERT_FALSE(SalvaFornecedor(f.db, n, true).recusado());
    EXPECT_EQ(n.codigo, 41);
    QSqlQuery q = f.db.exec(u"SELECT PESSOA, CNPJ, DT_CADASTRO, DT_ALTERACAO, CIDADE, UF, CPG,"
                            " ENDERECO, NUMERO, ATIVO FROM TFORNECEDOR"
                            " WHERE COD_EMP = 1 AND COD_FORN = 41"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"F"_s);
    EXPECT_EQ(q.value(1).toString(), kCpf);
    EXPECT_EQ(q.value(2).toString(), u"18/12/26"_s);
    EXPECT_EQ(q.value(3).toString(), u"18/12/26"_s);
    EXPECT_EQ(q.value(4).toInt(), 5);
    EXPECT_EQ(q.value(5).toString(), u"SP"_s);
    EXPECT_EQ(q.value(6).toInt(), 3);
    EXPECT_EQ(q.value(7).toString(), u"RUA A"_s);
    EXPECT_EQ(q.value(8).toString(), u"10"_s);
    EXPECT_EQ(q.value(9).toString(), u"S"_s);
    q.finish();

    // An alteration keeps the code and writes the four-digit date.
    n.razaoSocial = u"NORTE ALTERADA"_s;
    n.dtAlteracao = dataAlteracaoFornecedor(QDate(2026, 12, 19));
    ASSERT_FALSE(SalvaFornecedor(f.db, n, false).recusado());
    EXPECT_EQ(n.codigo, 41);
    q = f.db.exec(u"SELECT RAZAO_SOCIAL, DT_CADASTRO, DT_ALTERACAO FROM TFORNECEDOR"
                  " WHERE COD_EMP = 1 AND COD_FORN = 41"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"NORTE ALTERADA"_s);
    EXPECT_EQ(q.value(1).toString(), u"18/12/26"_s);
    EXPECT_EQ(q.value(2).toString(), u"19/12/2026"_s);
}

TEST_F(SupplierRegister, ASecondSupplierOfOneCnpjIsSavedAfterTheWarning)
{
    // Company 2's supplier of the same CNPJ is not company 1's concern.
    EXPECT_EQ(AvisoMesmoCnpj(f.db, 1, 0, kCnpj), QString());
    Fornecedor primeiro = novo();
    ASSERT_FALSE(SalvaFornecedor(f.db, primeiro, true).recusado());
    EXPECT_EQ(AvisoMesmoCnpj(f.db, 1, primeiro.codigo, kCnpj), QString());

    Fornecedor segundo = novo();
    segundo.razaoSocial = u"NORTE FILIAL"_s;
    EXPECT_EQ(AvisoMesmoCnpj(f.db, 1, 0, kCnpj),
              u"Encontrado fornecedor com o mesmo CNPJ - Verifique: \nFornecedor :41 "
              "DISTRIBUIDORA NORTE LTDA"_s);
    ASSERT_FALSE(SalvaFornecedor(f.db, segundo, true).recusado());
    EXPECT_EQ(segundo.codigo, 42);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TFORNECEDOR WHERE COD_EMP = 1 AND CNPJ = ?"_s,
                      {kCnpj}),
              2);

    f.db.exec(u"UPDATE TFORNECEDOR SET CNPJ = '00000000000000' WHERE COD_EMP = 1"_s);
    EXPECT_EQ(AvisoMesmoCnpj(f.db, 1, 0, u"00000000000000"_s), QString());
}

TEST_F(SupplierRegister, TheListPrintsItsRowsAndTheirCount)
{
    QList<LinhaListaFornecedor> linhas;
    for (int i = 1; i <= 60; ++i)
        linhas << LinhaListaFornecedor{u"FORNECEDOR %1"_s.arg(i), u"RUA %1"_s.arg(i), u"9"_s,
                                       u"1130000000"_s};
    const report::Document doc = ImprimeListaFornecedores(linhas);
    ASSERT_EQ(doc.pages.size(), 2u);
    const QString dump = report::dumpPages(doc);
    EXPECT_TRUE(dump.contains(u"1 10.0 10.0 text Relação de Fornecedores"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"1 10.0 20.0 text RAZAO SOCIAL"_s));
    EXPECT_TRUE(dump.contains(u"1 95.0 20.0 text ENDEREÇO"_s));
    EXPECT_TRUE(dump.contains(u"1 160.0 20.0 text TELEFONES"_s));
    EXPECT_TRUE(dump.contains(u"1 10.0 30.0 text FORNECEDOR 1\n"_s));
    EXPECT_TRUE(dump.contains(u"1 95.0 35.0 text RUA 2 9\n"_s));
    EXPECT_TRUE(dump.contains(u"2 10.0 30.0 text FORNECEDOR 52\n"_s));
    EXPECT_TRUE(dump.contains(u"text Total de Registros 60"_s));
    EXPECT_EQ(dump.count(u"text Relação de Fornecedores"_s), 2);
}

TEST_F(SupplierRegister, TwoWorkstationsSavingNewSuppliersGetDistinctCodes)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    std::mutex guarda;
    std::set<int> codigos;
    tarvo::testing::onTwoWorkstations(f.t, u"fornecedor"_s, [&](int n, db::Database &db) {
        for (int i = 0; i < 5; ++i) {
            Fornecedor novoForn = novo(n == 0 ? kCnpj : kCpf);
            ASSERT_FALSE(SalvaFornecedor(db, novoForn, true).recusado());
            const std::lock_guard<std::mutex> lock(guarda);
            codigos.insert(novoForn.codigo);
        }
    });
    EXPECT_EQ(codigos.size(), 10u);
    EXPECT_EQ(f.count(u"SELECT COUNT(DISTINCT COD_FORN) FROM TFORNECEDOR WHERE COD_EMP = 1"_s),
              11);
    EXPECT_EQ(f.count(u"SELECT MAX(COD_FORN) FROM TFORNECEDOR"_s), 50);
}

} // namespace
