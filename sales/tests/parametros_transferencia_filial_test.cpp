// The branch-transfer parameters register: its checks in order (a pair entered twice refused on
// insert and on an edit onto it), the save with its stamps and audit, the deletion undone by a
// failing audit row, and the names shown for parties that no longer exist.

#include "sales/parametros_transferencia_filial.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/failing_table.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

const QString kDuplicado = u"Filial Origem já cadastrada com as mesmas características (Filial "
                           "Origem e Filial Destino)!\rPor favor, confira os dados de geração da "
                           "Transferência!\rImpossível cadastrá-la em duplicidade."_s;

// The pair 1 → 2 is stored; customer 40 and supplier 50 exist.
class ParametrosTransferenciaTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    invoicing::registerInvoicingSchema, stock::registerStockSchema,
                                    purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();

    ParametrosTransferenciaTest()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        app::registerAuditRoutines();
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 40, 'FILIAL DOIS LTDA', 'FILIAL DOIS')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
                " (1, 50, 'MATRIZ LTDA', 'MATRIZ')"_s);
        sales::GravaParametroTransferencia(db, 1, linha(1, 2), {}, u"ANA"_s);
    }

    static QVariantMap linha(int origem, int destino)
    {
        QVariantMap l = sales::NovoParametroTransferencia(1);
        l[u"COD_DIV"_s] = origem;
        l[u"COD_DIV_DEST"_s] = destino;
        l[u"COD_CLI"_s] = 40;
        l[u"TIPO_MOVTO"_s] = 1;
        l[u"COD_FORN"_s] = 50;
        l[u"CFOP"_s] = u"1152"_s;
        return l;
    }

    int conta(const QString &sql) { return db.scalar(sql).toInt(); }
};

} // namespace

TEST_F(ParametrosTransferenciaTest, ChecksTheRowInOrder)
{
    const QVariantMap antes = linha(1, 2);
    const struct {
        const char *nome;
        QVariantMap linha;
        QVariantMap antes;
        QString mensagem;
        QString campo;
    } casos[] = {
        {"no origin",
         linha(0, 2),
         {},
         u"Informe a Filial de Origem de onde será feita a "
         "Transferência!"_s,
         u"COD_DIV"_s},
        {"no destination",
         linha(3, 0),
         {},
         u"Informe a Filial de Destino para onde será feita a "
         "Transferência!"_s,
         u"COD_DIV_DEST"_s},
        {"origin is destination",
         linha(2, 2),
         {},
         u"Filial Origem se encontra igual à Filial "
         "Destino! Por favor, confira os dados e tente "
         "novamente!"_s,
         u"COD_DIV_DEST"_s},
        {"pair inserted twice", linha(1, 2), {}, kDuplicado, u"COD_DIV"_s},
        {"edit moved onto the pair", linha(1, 2), linha(1, 3), kDuplicado, u"COD_DIV"_s},
        {"edit keeping its pair", linha(1, 2), antes, QString(), QString()},
        {"new pair", linha(2, 1), {}, QString(), QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const invoicing::RecusaRegistro r =
            sales::ValidaParametroTransferencia(db, 1, c.linha, c.antes);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.campo, c.campo);
    }
    const struct {
        const char *coluna;
        QString inicio;
    } obrigatorios[] = {{"COD_CLI", u"Informe um cliente"_s},
                        {"TIPO_MOVTO", u"Informe um tipo de movimento"_s},
                        {"COD_FORN", u"Informe um fornecedor"_s},
                        {"CFOP", u"Informe um CFOP"_s}};
    for (const auto &o : obrigatorios) {
        QVariantMap l = linha(2, 1);
        l.remove(QString::fromLatin1(o.coluna));
        EXPECT_TRUE(sales::ValidaParametroTransferencia(db, 1, l, {}).mensagem.startsWith(o.inicio))
            << o.coluna;
    }
}

TEST_F(ParametrosTransferenciaTest, SavesWithItsStampsAndAuditAndRefusesADuplicate)
{
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_PARAM_TRANSF_FILIAL"_s), 1);
    EXPECT_EQ(db.scalar(u"SELECT USUARIO_CAD FROM CE_PARAM_TRANSF_FILIAL"_s).toString(), u"ANA"_s);
    EXPECT_EQ(db.scalar(u"SELECT TIPO_ESTQ FROM CE_PARAM_TRANSF_FILIAL"_s).toString(), u"N"_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'SALVAR'"_s), 1);
    EXPECT_THROW(sales::GravaParametroTransferencia(db, 1, linha(1, 2), {}, u"ANA"_s), Error);

    // An edit moving the pair takes the stored row's place.
    EXPECT_TRUE(
        sales::GravaParametroTransferencia(db, 1, linha(1, 3), linha(1, 2), u"BIA"_s).isEmpty());
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_PARAM_TRANSF_FILIAL"_s), 1);
    EXPECT_EQ(db.scalar(u"SELECT USUARIO_ALT FROM CE_PARAM_TRANSF_FILIAL WHERE COD_DIV_DEST = 3"_s)
                  .toString(),
              u"BIA"_s);
}

TEST_F(ParametrosTransferenciaTest, AFailingAuditRowUndoesTheDeletion)
{
    auto falha = std::make_unique<tarvo::testing::FalhaAoGravar>(db, u"TLOG_CADASTRO"_s,
                                                          u"log indisponível"_s);
    try {
        sales::ExcluiParametroTransferencia(db, 1, 1, 2, u"ANA"_s);
        ADD_FAILURE() << "the deletion went through";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(u"Erro ao gravar log de exclusão dos Parâmetros da "
                                           "Transferência entre filiais! Msg.Original: "_s));
    }
    falha.reset();
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_PARAM_TRANSF_FILIAL"_s), 1);
    EXPECT_FALSE(db.inTransaction());

    sales::ExcluiParametroTransferencia(db, 1, 1, 2, u"ANA"_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CE_PARAM_TRANSF_FILIAL"_s), 0);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR'"_s), 1);
}

TEST_F(ParametrosTransferenciaTest, ListsNamesAndLeavesMissingPartiesBlank)
{
    db.exec(u"UPDATE CE_PARAM_TRANSF_FILIAL SET COD_CLI = 99"_s);
    const invoicing::ConsultaRegistro c = sales::PesquisaParametrosTransferencia(
        1, sales::OpcaoPesquisaTransf::Fornecedor, u"5"_s, true, false);
    QSqlQuery q = db.exec(c.sql, c.params);
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(u"NOME_CLI"_s).toString().isEmpty());
    EXPECT_EQ(q.value(u"NOME_FORN"_s).toString().trimmed(), u"MATRIZ"_s);
    EXPECT_TRUE(sales::NomeClienteTransferencia(db, 1, 99).isEmpty());
    EXPECT_EQ(sales::NomeFornecedorTransferencia(db, 1, 50), u"MATRIZ"_s);
    const invoicing::ConsultaRegistro nenhum = sales::PesquisaParametrosTransferencia(
        1, sales::OpcaoPesquisaTransf::Cliente, u"40"_s, false, false);
    EXPECT_FALSE(db.exec(nenhum.sql, nenhum.params).next());
}
