// The return of a delivery registration: the non-conformity checks and numbering, the product
// by its display code, the answers and non-conformities written with their audit (a text too
// long for its column refused), and the column titles of the registration's layout.

#include "logistics/regras/retorno_registro_entrega.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/product_helpers.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Registration of invoice entry 40 of branch 2, printed with layout 3 of branch 2 (titles "SIM"
// and "NÃO") with two procedures; products 10 ("ABC-10") and 11 (no alphanumeric code).
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    const ChaveRegistroEntrega chave{1, 2, 40};

    Fixture()
    {
        app::registerAuditRoutines();
        db.exec(u"INSERT INTO LG_LAYOUT_REG_ENTREGAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
                " DESCRICAO1, DESCRICAO2) VALUES (1, 2, 3, 'FILIAL 2', 'SIM', 'NÃO'),"
                " (1, 0, 1, 'PADRAO', 'OK', NULL)"_s);
        db.exec(u"INSERT INTO LG_REG_ENTREGAS (COD_EMP, COD_DIV, COD_LANC, TIPO_DOC, COD_LAYOUT)"
                " VALUES (1, 2, 40, 'NF', 3), (1, 5, 41, 'NF', 1)"_s);
        db.exec(u"INSERT INTO LG_REG_ENTREGAS_ITENS_CONFOR (COD_EMP, COD_DIV, COD_LANC, ITEM,"
                " DESCRICAO) VALUES (1, 2, 40, 1, 'Caminhão limpo?'), (1, 2, 40, 2,"
                " 'Motorista uniformizado?')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_PROD_STRING, DESCRICAO) VALUES"
                " (1, 10, 'ABC-10', 'BISCOITO'), (1, 11, NULL, 'SUCO'), (2, 12, NULL, 'OUTRA')"_s);
    }
    int auditorias(const QString &tabela)
    {
        return db.scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE TABELA = ?"_s, {tabela})
            .toInt();
    }
};

NaoConformidadeRegistro completa()
{
    return {1, u"ABC-10"_s, 12.0, 10.0, u"Duas caixas faltando"_s};
}

} // namespace

TEST(RetornoRegistroEntrega, ANonConformityNeedsProductBothQuantitiesAndARemark)
{
    const struct {
        void (*muda)(NaoConformidadeRegistro &);
        const char *mensagem;
        const char *campo;
    } casos[] = {
        {[](NaoConformidadeRegistro &n) { n.codProd = u"  "_s; },
         "Necessário preencher um Produto!", "COD_PROD"},
        {[](NaoConformidadeRegistro &n) { n.qtdeEntregue.reset(); },
         "Necessário preencher a Quantidade que foi entregue!", "QTDE_ENTREGUE"},
        {[](NaoConformidadeRegistro &n) { n.qtdeNf.reset(); },
         "Necessário preencher a Quantidade que está na NF!", "QTDE_NF"},
        {[](NaoConformidadeRegistro &n) { n.consideracao = u" "_s; },
         "Necessário preencher uma Consideração!", "CONSIDERACAO"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        NaoConformidadeRegistro n = completa();
        c.muda(n);
        const RecusaNaoConformidade r = VerificaNaoConformidade(n);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.campo, QString::fromLatin1(c.campo));
    }
    EXPECT_FALSE(VerificaNaoConformidade(completa()));
    NaoConformidadeRegistro zero = completa();
    zero.qtdeEntregue = 0.0; // nothing delivered is a quantity
    EXPECT_FALSE(VerificaNaoConformidade(zero));
}

TEST(RetornoRegistroEntrega, NumbersContinueFromTheListElseFromTheCounter)
{
    NaoConformidadeRegistro a = completa(), b = completa();
    b.item = 2;
    EXPECT_EQ(ProximoItemNaoConformidade({}, 0), 1);
    EXPECT_EQ(ProximoItemNaoConformidade({a, b}, 0), 3);
    EXPECT_EQ(ProximoItemNaoConformidade({}, 4), 5);
}

TEST(RetornoRegistroEntrega, TheProductIsFoundByItsDisplayCodeOnly)
{
    Fixture f;
    stock::registerProductFunctions();
    const struct {
        const char *codigo;
        const char *descricao; // null: "Produto não cadastrado"
    } casos[] = {{" ABC-10 ", "BISCOITO"},
                 {"10", nullptr},
                 {"11", "SUCO"},
                 {"12", nullptr},
                 {"XYZ", nullptr}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        const std::optional<ProdutoRegistro> p =
            ProdutoPorCodigoExibicao(f.db, 1, QString::fromLatin1(c.codigo));
        ASSERT_EQ(p.has_value(), c.descricao != nullptr);
        if (p) {
            EXPECT_EQ(p->descricao, QString::fromLatin1(c.descricao));
        }
    }
}

TEST(RetornoRegistroEntrega, WritesAnswersAndNonConformitiesWithTheirAuditAndDeletesThem)
{
    Fixture f;
    QList<ConformidadeRegistro> respostas = ConformidadesDoRegistro(f.db, f.chave);
    ASSERT_EQ(respostas.size(), 2);
    respostas[0].coluna1 = u"X"_s;
    respostas[1].coluna2 = u"X"_s;
    NaoConformidadeRegistro segunda = completa();
    segunda.item = 2;
    segunda.codProd = u"11"_s;
    segunda.qtdeEntregue = 0.0;
    {
        db::Transaction tx(f.db);
        GravaItensRegistroEntrega(f.db, f.chave, respostas, {completa(), segunda}, u"ANA"_s,
                                  QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
        tx.commit();
    }
    EXPECT_EQ(ConformidadesDoRegistro(f.db, f.chave), respostas);
    const QList<NaoConformidadeRegistro> gravadas = NaoConformidadesDoRegistro(f.db, f.chave);
    ASSERT_EQ(gravadas.size(), 2);
    EXPECT_EQ(gravadas[0], completa());
    EXPECT_EQ(gravadas[1].qtdeEntregue, 0.0);
    EXPECT_EQ(f.auditorias(u"RETORNO_REGISTRO_ENTREGA_NCONFOR"_s), 2);
    EXPECT_EQ(f.auditorias(u"RETORNO_REGISTRO_ENTREGA_CONFOR"_s), 2);

    // A second save audits the former images and keeps the numbers.
    {
        db::Transaction tx(f.db);
        GravaItensRegistroEntrega(f.db, f.chave, respostas, {completa()}, u"ANA"_s,
                                  QDateTime(QDate(2025, 3, 5), QTime(11, 0)));
        tx.commit();
    }
    EXPECT_EQ(NaoConformidadesDoRegistro(f.db, f.chave),
              QList<NaoConformidadeRegistro>{completa()});
    EXPECT_TRUE(f.db.scalar(u"SELECT FLASH_ANTERIOR FROM TLOG_CADASTRO WHERE TABELA ="
                            " 'RETORNO_REGISTRO_ENTREGA_NCONFOR' AND DATA_HORA = ?"_s,
                            {QDateTime(QDate(2025, 3, 5), QTime(11, 0))})
                    .toString()
                    .contains(u"CONSIDERACAO: Duas caixas faltando|"_s));

    {
        db::Transaction tx(f.db);
        ExcluiItensRegistroEntrega(f.db, f.chave);
        tx.commit();
    }
    EXPECT_TRUE(ConformidadesDoRegistro(f.db, f.chave).isEmpty());
    EXPECT_TRUE(NaoConformidadesDoRegistro(f.db, f.chave).isEmpty());
}

TEST(RetornoRegistroEntrega, TitlesComeFromTheBranchsLayoutElseThePrintedOne)
{
    Fixture f;
    EXPECT_EQ(TitulosDoRegistro(f.db, f.chave), (QStringList{u"SIM"_s, u"NÃO"_s, QString()}));
    EXPECT_EQ(TitulosDoRegistro(f.db, {1, 5, 41}), (QStringList{u"OK"_s, QString(), QString()}));
    f.db.exec(u"UPDATE LG_LAYOUT_REG_ENTREGAS SET DESCRICAO1 = 'CONFORME' WHERE COD_LAYOUT = 3"_s);
    EXPECT_EQ(TitulosDoRegistro(f.db, f.chave).first(), u"CONFORME"_s)
        << "the layout's titles, changed later, label registrations recorded before";
}

// A text longer than its column is refused with the field's name before anything is written:
// neither engine keeps it, whole or cut, and the registration's former rows stay.
TEST(RetornoRegistroEntrega, ATextLongerThanItsColumnIsRefusedNamingTheField)
{
    struct Caso {
        const char *caso;
        void (*muda)(QList<ConformidadeRegistro> &, NaoConformidadeRegistro &);
        const char *mensagem;
    };
    const Caso casos[] = {
        {"product code of 31",
         [](QList<ConformidadeRegistro> &, NaoConformidadeRegistro &n) {
             n.codProd = QString(31, u'7');
         },
         "O campo Produto (COD_PROD) do item 1 aceita no máximo 30 caracteres!"},
        {"remark of 101",
         [](QList<ConformidadeRegistro> &, NaoConformidadeRegistro &n) {
             n.consideracao = QString(101, u'x');
         },
         "O campo Considerações (CONSIDERACAO) do item 1 aceita no máximo 100 caracteres!"},
        {"answer of 51",
         [](QList<ConformidadeRegistro> &r, NaoConformidadeRegistro &) {
             r[1].coluna3 = QString(51, u'S');
         },
         "O campo Coluna 3 (COLUNA3) do item 2 aceita no máximo 50 caracteres!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        Fixture f;
        QList<ConformidadeRegistro> respostas = ConformidadesDoRegistro(f.db, f.chave);
        ASSERT_EQ(respostas.size(), 2);
        {
            db::Transaction tx(f.db);
            GravaItensRegistroEntrega(f.db, f.chave, respostas, {completa()}, u"ANA"_s,
                                      QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
            tx.commit();
        }
        NaoConformidadeRegistro n = completa();
        c.muda(respostas, n);
        QString recusa;
        try {
            db::Transaction tx(f.db);
            GravaItensRegistroEntrega(f.db, f.chave, respostas, {n}, u"ANA"_s,
                                      QDateTime(QDate(2025, 3, 5), QTime(11, 0)));
            tx.commit();
        } catch (const Error &e) {
            recusa = e.message();
        }
        EXPECT_EQ(recusa, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(NaoConformidadesDoRegistro(f.db, f.chave),
                  QList<NaoConformidadeRegistro>{completa()});
        EXPECT_EQ(
            f.db.scalar(u"SELECT MAX(LENGTH(COLUNA3)) FROM LG_REG_ENTREGAS_ITENS_CONFOR"_s).toInt(),
            0);
        EXPECT_EQ(f.auditorias(u"RETORNO_REGISTRO_ENTREGA_NCONFOR"_s), 1);
    }
    // Exactly the column's size is kept whole.
    Fixture f;
    NaoConformidadeRegistro n = completa();
    n.codProd = QString(30, u'7');
    n.consideracao = QString(100, u'x');
    {
        db::Transaction tx(f.db);
        GravaItensRegistroEntrega(f.db, f.chave, {}, {n}, u"ANA"_s,
                                  QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
        tx.commit();
    }
    EXPECT_EQ(NaoConformidadesDoRegistro(f.db, f.chave), QList<NaoConformidadeRegistro>{n});
}
