#include "sales/lojas_b2b.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/core/secret_store.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

// User 5 may keep the stores (Principal 12/3) of company 1. The server's day is 18/12/2026.
// Lists: VIG in force, HOJE ending today, ONTEM ended yesterday; movement types 1 outgoing,
// 2 incoming and a return, 3 a return, 4 inactive.
struct Lojas {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, pricing::registerPricingSchema,
                                    catalogue::registerCatalogueSchema,
                                    sales::registerSalesSchema}};
    db::Database &db = t.db();

    Lojas()
    {
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Principal', 15, 3, 'DoD2O', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Principal', 15, 3, 'S', 'S', 'S'),"
                " (2, 5, 'Principal', 15, 3, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 5, 'ANA SOUZA', 'ANA')"_s);
        for (int emp : {1, 2}) {
            db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO,"
                    " DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL) VALUES (?, 'VIG', 'V', 'S', ?, ?),"
                    " (?, 'HOJE', 'H', 'S', ?, ?), (?, 'ONTEM', 'O', 'S', ?, ?)"_s,
                    {emp, dia(1, 1), dia(12, 31), emp, dia(1, 1), dia(12, 18), emp, dia(1, 1),
                     dia(12, 17)});
            db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, TIPO, DEVOLUCAO, ATIVO)"
                    " VALUES (?, 1, 'S', 'N', 'S'), (?, 2, 'E', 'S', 'S'),"
                    " (?, 3, 'S', 'S', 'S'), (?, 4, 'S', 'N', 'N')"_s,
                    {emp, emp, emp, emp});
        }
        db::TRyApplicationContext::SetConnections(&db);
        contexto(1);
    }
    ~Lojas() { db::TRyApplicationContext::ResetForTesting(); }

    static QDateTime dia(int m, int d) { return QDateTime(QDate(2026, m, d), QTime(0, 0)); }
    static void contexto(int emp)
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = emp;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = emp;
        user.userCode = 5;
        user.name = u"ANA SOUZA"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
    static EdicaoLojaB2B loja(int emp, int div, const char *id, const char *url)
    {
        EdicaoLojaB2B e;
        e.codEmp = emp;
        e.codDiv = div;
        e.idLoja = QString::fromLatin1(id);
        e.nomeLoja = u"LOJA SUL"_s;
        e.apiUrl = QString::fromLatin1(url);
        e.tokenDigitado = u"tok-secreto"_s;
        e.codListaPreco = u"VIG"_s;
        e.codTipoMovto = 1;
        return e;
    }
    QString grava(EdicaoLojaB2B e)
    {
        const RecusaLojaB2B r = GravaLojaB2B(db, e);
        return r.aceita() ? u"ok"_s : r.mensagem + u" @"_s + r.campo;
    }
};

} // namespace

TEST(LojasB2B, ChecksRunInOrderAndNameTheField)
{
    Lojas f;
    ASSERT_EQ(f.grava(Lojas::loja(1, 1, "3", "https://a")), u"ok"_s);
    const struct {
        const char *caso;
        std::function<void(EdicaoLojaB2B &)> muda;
        const char *esperado;
    } casos[] = {
        {"sem filial", [](EdicaoLojaB2B &e) { e.codDiv = 0; }, "Informe a Filial da loja! @COD_DIV"},
        {"sem id", [](EdicaoLojaB2B &e) { e.idLoja = u" "_s; }, "Informe o ID da loja! @ID_LOJA"},
        {"sem token", [](EdicaoLojaB2B &e) { e.tokenDigitado.clear(); },
         "Informe o Token de Acesso à loja! @API_TOKEN"},
        {"par repetido", [](EdicaoLojaB2B &e) { e.apiUrl = u"https://b"_s; },
         "Combinação Filial e ID Loja já existente!\rOperação cancelada. @COD_DIV"},
        {"url de outra loja", [](EdicaoLojaB2B &e) { e.idLoja = u"4"_s; },
         "URL API informada já está sendo utilizada em:\rFil.: 1 Loja: 3-LOJA SUL\rOperação"
         " cancelada. @API_URL"},
        {"entrada e devolução",
         [](EdicaoLojaB2B &e) { e.idLoja = u"4"_s, e.apiUrl = u"https://b"_s, e.codTipoMovto = 2; },
         "Tipo de Movimento 2 é do tipo Entrada e não pode ser utilizado!\rOperação cancelada."
         " @COD_TIPO_MOVTO_PDR"},
        {"devolução",
         [](EdicaoLojaB2B &e) { e.idLoja = u"4"_s, e.apiUrl = u"https://b"_s, e.codTipoMovto = 3; },
         "Tipo de Movimento 3 é de Devolução e não pode ser utilizado!\rOperação cancelada."
         " @COD_TIPO_MOVTO_PDR"},
        {"inativo",
         [](EdicaoLojaB2B &e) { e.idLoja = u"4"_s, e.apiUrl = u"https://b"_s, e.codTipoMovto = 4; },
         "Tipo de Movimento 4 está Inativo e não pode ser utilizado!\rOperação cancelada."
         " @COD_TIPO_MOVTO_PDR"},
        {"lista vencida ontem",
         [](EdicaoLojaB2B &e) {
             e.idLoja = u"4"_s, e.apiUrl = u"https://b"_s, e.codListaPreco = u"ONTEM"_s;
         },
         "Lista de Preços ONTEM está vencida ou inativa!\rOperação cancelada. @COD_LISTA_PRECO"},
        {"lista que termina hoje",
         [](EdicaoLojaB2B &e) {
             e.idLoja = u"4"_s, e.apiUrl = u"https://b"_s, e.codListaPreco = u"HOJE"_s;
         },
         "ok"},
    };
    for (const auto &c : casos) {
        EdicaoLojaB2B e = Lojas::loja(1, 1, "3", "https://a");
        c.muda(e);
        EXPECT_EQ(f.grava(e), QString::fromUtf8(c.esperado)) << c.caso;
    }
    // The same branch and store in another company is another store.
    Lojas::contexto(2);
    EXPECT_EQ(f.grava(Lojas::loja(2, 1, "3", "https://a")), u"ok"_s);
}

TEST(LojasB2B, TokenIsSealedAndAChangeHasOneAuditRowWithoutIt)
{
    Lojas f;
    EdicaoLojaB2B e = Lojas::loja(1, 1, "3", "https://a");
    ASSERT_EQ(GravaLojaB2B(f.db, e).mensagem, QString());
    ASSERT_GT(e.idParametro, 0);
    const QString selado =
        f.db.scalar(u"SELECT API_TOKEN FROM B2B_PRESTASHOP_PARAMETROS"_s).toString();
    EXPECT_TRUE(SecretStore::isSealed(selado));
    EXPECT_EQ(TokenLojaB2B(f.db, 1, e.idParametro), u"tok-secreto"_s);
    // A new store is not audited.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s).toInt(), 0);

    e.nomeLoja = u"LOJA NORTE"_s;
    e.tokenDigitado.clear(); // keeps the stored token
    ASSERT_EQ(GravaLojaB2B(f.db, e).mensagem, QString());
    EXPECT_EQ(f.db.scalar(u"SELECT API_TOKEN FROM B2B_PRESTASHOP_PARAMETROS"_s).toString(), selado);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'SALVAR' AND"
                          " TABELA = 'B2B_PRESTASHOP_PARAMETROS'"_s)
                  .toInt(),
              1);
    const QString antes = f.db.scalar(u"SELECT FLASH_ANTERIOR FROM TLOG_CADASTRO"_s).toString();
    const QString atual = f.db.scalar(u"SELECT FLASH_ATUAL FROM TLOG_CADASTRO"_s).toString();
    EXPECT_TRUE(antes.contains(u"NOME_LOJA: LOJA SUL|"_s)) << antes.toStdString();
    EXPECT_FALSE(antes.contains(u"ID_LOJA"_s)) << antes.toStdString();
    EXPECT_TRUE(atual.contains(u"NOME_LOJA: LOJA NORTE|"_s));
    for (const QString &img : {antes, atual}) {
        EXPECT_FALSE(img.contains(u"API_TOKEN"_s));
        EXPECT_FALSE(img.contains(u"tok-secreto"_s));
    }
}
