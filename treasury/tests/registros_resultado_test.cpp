#include "treasury/contas_resultado.h"
#include "treasury/historicos_centros.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "stock/stock_schema.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace tarvo::testing;
using namespace Qt::StringLiterals;

namespace {

// The tables the registers' delete checks read, with company 1's accounts 3, 3.1, 3.1.1 and
// 3.1.1.01 (reduced codes 1 to 4) and its cost 7 of appropriation "FRETE".
struct Registros {
    TestDatabase t{{app::registerAppSchema, purchasing::registerPurchasingSchema,
                    receivables::registerReceivablesSchema, payables::registerPayablesSchema,
                    registerTreasurySchema, receipt::registerReceiptSchema,
                    stock::registerStockSchema}};
    db::Database &db = t.db();

    Registros()
    {
        const char16_t *codigos[] = {u"3", u"3.1", u"3.1.1", u"3.1.1.01"};
        for (int i = 0; i < 4; ++i)
            GravaContaResultado(db, conta(QString::fromUtf16(codigos[i]), i + 1, u"S"_s), true);
        db.exec(u"INSERT INTO CT_APROPRIACAO_CUSTO (COD_EMP, COD_APROP_CUSTO, DESCRICAO) VALUES"
                " (1, 1, 'FRETE')"_s);
        db.exec(u"INSERT INTO CT_CUSTO (COD_CUSTO, COD_EMP, COD_APROP_CUSTO) VALUES (7, 1, 1)"_s);
    }

    static ContaResultado conta(const QString &codigo, int reduzido, const QString &tipo = u"A"_s)
    {
        ContaResultado c;
        c.codEmp = 1;
        c.codConta = codigo;
        c.codReduzido = reduzido;
        c.descricao = u"conta "_s + codigo;
        c.flagSintAnalit = tipo;
        c.natContas = u"04"_s;
        c.dtCadastro = QDate(2026, 3, 2);
        return c;
    }
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
};

QString recusa(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

QString digita(const QString &teclas)
{
    QString texto;
    for (QChar c : teclas)
        texto = DigitaCodigoConta(texto, c);
    return texto;
}

} // namespace

// The code edit puts each level's separator itself; leaving it stores the padded form.
TEST(ContasResultado, CodeEntryAndNormalisation)
{
    EXPECT_EQ(digita(u"111015"_s), u"1.1.1.01.5"_s);
    EXPECT_EQ(NormalizaCodigoConta(digita(u"111015"_s)), u"1.1.1.01.0005"_s);
    EXPECT_EQ(digita(u"1x1."_s), u"1.1."_s);
    EXPECT_EQ(digita(u"11101234567"_s), u"1.1.1.01.2345"_s);
    EXPECT_EQ(DigitaCodigoConta(u"1.1.1.01.5"_s, u'\b'), u"1.1.1.01"_s);
    EXPECT_EQ(DigitaCodigoConta(u"1.1"_s, u'\b'), u"1"_s);
    EXPECT_EQ(DigitaCodigoConta(u"1.1.1.0"_s, u'\b'), u"1.1.1."_s);
    const struct {
        const char16_t *digitado, *gravado;
    } casos[] = {{u"1.1.1.0", u"1.1.1"},          {u"1.1.1.5", u"1.1.1.05"},
                 {u"1.1.1.01.10", u"1.1.1.01.0010"}, {u"1.1.1.01.000", u"1.1.1.01"},
                 {u"1.1.1.01.0000", u"1.1.1.01"},   {u"1.1.", u"1.1"},
                 {u"1.1.1.01.0003", u"1.1.1.01.0003"}};
    for (const auto &c : casos)
        EXPECT_EQ(NormalizaCodigoConta(QString::fromUtf16(c.digitado)),
                  QString::fromUtf16(c.gravado))
            << QString::fromUtf16(c.digitado).toStdString();
}

// A new account needs its parent, free codes, and the cost link when it takes part in the cost
// appropriation; one link at most.
TEST(ContasResultado, SaveChecks)
{
    Registros f;
    ContaResultado padrao = Registros::conta(u"3.1.1.01.0002"_s, 9);
    padrao.natContas = u"01"_s;
    padrao.partVlApropCusto = true;
    ContaResultado semVinculo = padrao;
    semVinculo.natContas = u"04"_s;
    ContaResultado doisVinculos = semVinculo;
    doisVinculos.vinculos = {{7, {}}, {7, {}}};
    const struct {
        ContaResultado conta;
        QString esperado;
    } casos[] = {
        {Registros::conta(u"2.1.3"_s, 9),
         u"O nível 2.1 não se encontra cadastrado nas contas de resultado.\rRealize o cadastro"
         " deste ou altere a conta informada para o cadastro atual!"_s},
        {Registros::conta(u"3.1"_s, 9), u"Conta 3.1 já está em uso! Informe outra conta."_s},
        {Registros::conta(u"3.2"_s, 4), u"Código reduzido informado já está sendo utilizado!"_s},
        {Registros::conta(u"3.2"_s, 0), u"Informe o código reduzido!"_s},
        {Registros::conta(u"3.1.1.01.00021"_s, 9),
         u"O campo Conta aceita no máximo 13 caracteres."_s},
        {padrao,
         u"Participantes nos valores de Apropriação de Custo devem contem natureza de conta"
         " Contas de Resultado e ao menos uma Apropriação de Custo cadastrado.!"_s},
        {semVinculo, u"É necessário vincular ao menos uma Apropriação de Custo para prosseguir!"_s},
        {doisVinculos, u"Não é possível vincular mais de uma Apropriação de Custo a mesma Conta de"
                       " Resultados."_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.esperado.toStdString());
        EXPECT_EQ(recusa([&] { GravaContaResultado(f.db, c.conta, true); }), c.esperado);
    }
    EXPECT_EQ(RecusaVinculoCusto(1), u"Não é possível vincular mais de uma Apropriação de Custo a"
                                     " mesma Conta de Resultados."_s);
    EXPECT_TRUE(RecusaVinculoCusto(0).isEmpty());
    ContaResultado boa = semVinculo;
    boa.codConta = u"3.1.1.01.2"_s;
    boa.vinculos = {{7, 1.5}};
    EXPECT_EQ(recusa([&] { GravaContaResultado(f.db, boa, true); }), QString());
    EXPECT_EQ(f.db.scalar(u"SELECT COD_CONTA FROM TS_CONTARESULTADO WHERE COD_REDUZIDO = 9"_s)
                  .toString(),
              u"3.1.1.01.0002"_s);
    EXPECT_EQ(f.count(u"SELECT COD_CUSTO FROM CT_CUSTO_CONTARESULTADO WHERE"
                      " COD_CONTARESULT = 9"_s),
              7);
}

// A link the database refuses leaves neither the account nor the link.
TEST(ContasResultado, AFailingLinkRollsTheAccountBack)
{
    Registros f;
    ContaResultado c = Registros::conta(u"3.1.1.01.0002"_s, 9);
    c.partVlApropCusto = true;
    c.vinculos = {{7, {}}};
    FalhaAoGravar falha(f.db, u"CT_CUSTO_CONTARESULTADO"_s, u"disco cheio"_s);
    const QString r = recusa([&] { GravaContaResultado(f.db, c, true); });
    EXPECT_TRUE(r.startsWith(u"Erro ao salvar vinculo Contas de Resultado X Custo! Msg.Original: "_s))
        << r.toStdString();
    EXPECT_TRUE(r.contains(u"disco cheio"_s)) << r.toStdString();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TS_CONTARESULTADO WHERE COD_REDUZIDO = 9"_s), 0);
}

// An account a supplier, an expense account, a title or a product names stays; a free one goes
// with its cost link, so a new account taking the reduced code inherits no link.
TEST(ContasResultado, DeleteChecksAndTheLinkGoesWithTheAccount)
{
    Registros f;
    ContaResultado c = Registros::conta(u"3.1.1.01.0002"_s, 9);
    c.partVlApropCusto = true;
    c.vinculos = {{7, {}}};
    c.efd = true;
    c.codContaEfd = u"4.01.001"_s;
    GravaContaResultado(f.db, c, true);
    const struct {
        const char16_t *insere, *apaga;
        QString esperado;
    } casos[] = {
        {u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, CONTA_RESULTADO_RED) VALUES (1, 1, 9)",
         u"DELETE FROM TFORNECEDOR",
         u"Custo vinculado a um ou mais fornecedores.\rExclusão não permitida!"_s},
        {u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, CONTA_RESULTADO_RED) VALUES (1, 1, 9)",
         u"DELETE FROM CP_CONTASDESP",
         u"Custo vinculado a um ou mais contas de despesa.\rExclusão não permitida!"_s},
        {u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, CONTA_RESULTADO_RED)"
         " VALUES (1, 1, 1, 'DP', 9)",
         u"DELETE FROM CP_TITULOS",
         u"Custo vinculado a um ou mais títulos em contas a pagar.\rExclusão não permitida!"_s},
        {u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_CTCONT_PIS) VALUES (1, 1, '4.01.001')",
         u"DELETE FROM CE_PRODUTOS",
         u"Conta já vinculada à cadastro de produto, exclusão não permitida!"_s},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.esperado.toStdString());
        f.db.exec(QString::fromUtf16(k.insere));
        EXPECT_EQ(recusa([&] { ExcluiContaResultado(f.db, 1, 9); }), k.esperado);
        f.db.exec(QString::fromUtf16(k.apaga));
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TS_CONTARESULTADO WHERE COD_REDUZIDO = 9"_s), 1);
    ExcluiContaResultado(f.db, 1, 9);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TS_CONTARESULTADO WHERE COD_REDUZIDO = 9"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CT_CUSTO_CONTARESULTADO"_s), 0);
}

// A changed EFD code that a product still names is refused.
TEST(ContasResultado, AnEfdCodeAProductNamesCannotChange)
{
    Registros f;
    ContaResultado c = Registros::conta(u"3.1.1.01.0002"_s, 9);
    c.codContaEfd = u"4.01.001"_s;
    GravaContaResultado(f.db, c, true);
    f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_CTCONT_ENT) VALUES"
              " (1, 1, '4.01.001')"_s);
    c.codContaEfd = u"4.01.002"_s;
    EXPECT_EQ(recusa([&] { GravaContaResultado(f.db, c, false, u"4.01.001"_s); }),
              u"Conta já vinculada à cadastro de produto, alteração não permitida!"_s);
    ContaResultado outra = Registros::conta(u"3.1.1.01.0003"_s, 10);
    outra.codContaEfd = u"4.01.001"_s;
    EXPECT_EQ(recusa([&] { GravaContaResultado(f.db, outra, true); }),
              u"Já existe conta com o código utilizado no campo de conta contábil refente à EFD!"_s);
}

// A new history is numbered above every company's; one used by an expense account and by
// payable titles shows the expense account's message only.
TEST(HistoricosPadrao, NumberingAndDeleteChecks)
{
    Registros f;
    EXPECT_EQ(GravaHistoricoPadrao(f.db, {1, 0, u"pagamento de frete"_s, u"frete"_s}), 1);
    EXPECT_EQ(GravaHistoricoPadrao(f.db, {2, 0, u"outra"_s, {}}), 2);
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM TS_HISTORICOPADRAO WHERE COD_HIST = 1"_s)
                  .toString(),
              u"PAGAMENTO DE FRETE"_s);
    EXPECT_EQ(recusa([&] { GravaHistoricoPadrao(f.db, {1, 0, u"  "_s, {}}); }),
              u"Informe a descrição!"_s);
    EXPECT_EQ(recusa([&] { GravaHistoricoPadrao(f.db, {1, 0, u"x"_s, QString(51, u'A')}); }),
              u"O campo Apelido aceita no máximo 50 caracteres."_s);
    f.db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, COD_HIST_PADRAO) VALUES"
              " (1, 1, 1)"_s);
    f.db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_HIST_PADRAO)"
              " VALUES (1, 1, 1, 'DP', 1)"_s);
    EXPECT_EQ(recusa([&] { ExcluiHistoricoPadrao(f.db, 1, 1); }),
              u"Histórico vinculado a um ou mais contas de despesa.\rExclusão não permitida!"_s);
    f.db.exec(u"DELETE FROM CP_CONTASDESP"_s);
    EXPECT_EQ(recusa([&] { ExcluiHistoricoPadrao(f.db, 1, 1); }),
              u"Histórico vinculado a um ou mais títulos do Contas a Pagar.\rExclusão não"
              " permitida!"_s);
    f.db.exec(u"DELETE FROM CP_TITULOS"_s);
    ExcluiHistoricoPadrao(f.db, 1, 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TS_HISTORICOPADRAO"_s), 1);
}

// Typed codes are unique within the company; the older register numbers above every company's.
TEST(CentrosCusto, TypedCodesNumberingAndDeleteChecks)
{
    Registros f;
    const auto centro = [](int emp, const QString &codigo) {
        return CentroCusto{emp, codigo, u"A"_s, u"administrativo"_s, u"adm"_s};
    };
    GravaCentroCusto(f.db, centro(1, u"5"_s), true);
    const struct {
        CentroCusto c;
        QString mensagem, tipo;
    } casos[] = {
        {centro(1, u"0"_s), u"O código deve ser diferente de 0"_s, u"I"_s},
        {centro(1, u""_s), u"Informe o código!"_s, u"I"_s},
        {centro(1, u"5"_s), u"O código 5 já está em uso! Insira outro código."_s, u"E"_s},
        {{1, u"6"_s, {}, u"X"_s, {}}, u"Informe o tipo! (Sintético / Analítico)"_s, u"I"_s},
        {{1, u"6"_s, u"S"_s, {}, {}}, u"Informe a descrição!"_s, u"I"_s},
        {centro(2, u"5"_s), QString(), u"I"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        const RecusaCentroCusto r = ValidaCentroCusto(f.db, c.c, true);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.tipo, c.tipo);
    }
    GravaCentroCusto(f.db, centro(2, u"5"_s), true);
    EXPECT_EQ(GravaCentroCustoSimples(f.db, 1, 0, u"vendas"_s), 6);
    EXPECT_EQ(GravaCentroCustoSimples(f.db, 1, 6, u"vendas externas"_s), 6);
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM CP_CUSTOS WHERE COD_EMPR = 2 AND"
                          " COD_CUSTOS = 5"_s)
                  .toString(),
              u"ADMINISTRATIVO"_s);
    f.db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_CUSTOS)"
              " VALUES (1, 1, 1, 'DP', 5)"_s);
    EXPECT_EQ(recusa([&] { ExcluiCentroCusto(f.db, 1, 5); }),
              u"Custo vinculado a um ou mais títulos em contas a pagar.\rExclusão não permitida!"_s);
    ExcluiCentroCusto(f.db, 2, 5);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_CUSTOS"_s), 2);
}

// An empty table's first code from the older register is 1.
TEST(CentrosCusto, TheOlderRegisterStartsAtOne)
{
    Registros f;
    EXPECT_EQ(GravaCentroCustoSimples(f.db, 2, 0, u"vendas"_s), 1);
    EXPECT_EQ(recusa([&] { GravaCentroCustoSimples(f.db, 2, 0, u" "_s); }),
              u"Informe a descrição"_s);
}
