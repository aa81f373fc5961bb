#include "invoicing/registro_exportacao.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <mutex>
#include <set>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

const QString kChave = u"35261211222333000181550010000001231000001234"_s;
const QDateTime kAgora(QDate(2026, 12, 1), QTime(9, 0));

DeclaracaoExportacao declaracao(int indDoc)
{
    DeclaracaoExportacao d = NovaDeclaracaoExportacao(1, QDate(2026, 11, 30));
    d.cabecalho[u"NUMERO_DE"_s] = u"2612345678"_s;
    d.cabecalho[u"IND_DOC"_s] = indDoc;
    return d;
}

QVariantMap documento(const char *modelo, const QString &chave)
{
    return {{u"NUM_DOC"_s, 123},
            {u"SERIE"_s, u"1"_s},
            {u"MODELO"_s, QString::fromLatin1(modelo)},
            {u"CHAVE_NFE"_s, chave},
            {u"DATA"_s, QDate(2026, 11, 20)},
            {u"COD_PROD"_s, 100}};
}

QVariantMap indireta(int codExpDoc, double qtd)
{
    return {{u"COD_EXP_DOC"_s, codExpDoc},
            {u"COD_EXP_IND"_s, 1},
            {u"NUM_DOC"_s, 55},
            {u"DATA_DOC"_s, QDate(2026, 11, 10)},
            {u"MODELO"_s, u"01"_s},
            {u"COD_FORN"_s, 9},
            {u"QTD"_s, qtd},
            {u"UNID"_s, u"UN"_s}};
}

QString mensagem(const std::optional<RecusaRegistro> &r)
{
    return r ? r->mensagem : QString();
}

struct RegistroExportacaoTest : ::testing::Test {
    FiscalDatabase f;
    db::Database &db() { return f.db(); }
    int conta(const char *tabela)
    {
        return db().scalar(u"SELECT COUNT(*) FROM "_s + QLatin1String(tabela)).toInt();
    }
};

TEST(RegistroExportacaoRegras, TheChecksOfTheThreeLevels)
{
    EXPECT_EQ(mensagem(ValidaRegistroExportacao(declaracao(0).cabecalho)),
              u"Nº do registro de exportação deve ser preenchido quando o tipo de documento for"
              " \"Declaração de Exportação\" !"_s);
    DeclaracaoExportacao comRegistro = declaracao(0);
    comRegistro.cabecalho[u"NUM_REGISTRO"_s] = u"261234567890"_s;
    EXPECT_EQ(mensagem(ValidaRegistroExportacao(comRegistro.cabecalho)),
              u"Data do registro de exportação deve ser preenchido quando o tipo de documento for"
              " \"Declaração de Exportação\" !"_s);
    EXPECT_EQ(mensagem(ValidaRegistroExportacao(declaracao(1).cabecalho)), QString());

    const struct {
        const char *nome;
        QVariantMap linha;
        QString esperado;
    } documentos[] = {
        {"model 01 without a key", documento("01", {}), {}},
        {"model 55 with 43 digits", documento("55", kChave.left(43)),
         u"Chave da NFe deve possuir 44 dígitos!"_s},
        {"model 55 with its key", documento("55", kChave), {}},
    };
    for (const auto &c : documentos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(mensagem(ValidaDocumentoExportacao(c.linha)), c.esperado);
    }
    EXPECT_EQ(mensagem(ValidaExportacaoIndireta(indireta(1, 0))), u"Informe a quantidade!"_s);
    EXPECT_EQ(mensagem(ValidaExportacaoIndireta(indireta(1, -2))), QString());
}

TEST(RegistroExportacaoRegras, RowsAreNumberedAndADocumentTakesItsNotesWithIt)
{
    DeclaracaoExportacao d = declaracao(1);
    for (int i = 0; i < 2; ++i) {
        QVariantMap doc = NovoDocumentoExportacao(d);
        doc.insert(documento("01", {}));
        doc[u"COD_EXP_DOC"_s] = NovoDocumentoExportacao(d).value(u"COD_EXP_DOC"_s);
        ASSERT_FALSE(SalvaDocumentoExportacao(d, -1, doc, u"ANA"_s, kAgora));
    }
    EXPECT_EQ(d.documentos[1].value(u"COD_EXP_DOC"_s).toInt(), 2);
    EXPECT_EQ(d.documentos[1].value(u"USUARIO_CAD"_s).toString(), u"ANA"_s);
    QVariantMap nota = NovaExportacaoIndireta(d, 2);
    EXPECT_EQ(nota.value(u"COD_EXP_IND"_s).toInt(), 1);
    nota.insert(indireta(2, 3));
    ASSERT_FALSE(SalvaExportacaoIndireta(d, -1, nota, u"ANA"_s, kAgora));
    ASSERT_FALSE(SalvaDocumentoExportacao(d, 0, d.documentos[0], u"BIA"_s, kAgora));
    EXPECT_EQ(d.documentos[0].value(u"USUARIO_ALT"_s).toString(), u"BIA"_s);
    RemoveDocumentoExportacao(d, 1);
    EXPECT_EQ(d.documentos.size(), 1u);
    EXPECT_TRUE(d.indiretas.empty());
}

TEST_F(RegistroExportacaoTest, TheDeclarationIsSavedWithItsLevelsOrNotAtAll)
{
    DeclaracaoExportacao d = declaracao(1);
    d.documentos = {NovoDocumentoExportacao(d)};
    d.documentos[0].insert(documento("55", kChave));
    d.indiretas = {indireta(1, 4)};
    try {
        GravaDeclaracaoExportacao(db(), 1, d, u"ANA"_s, [] { throw Error(u"falha forçada"_s); });
        FAIL() << "the forced failure must stop the save";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"falha forçada"_s);
    }
    EXPECT_EQ(conta("NF_EXPORTACAO"), 0);
    EXPECT_EQ(conta("NF_EXPORTACAO_DOCUMENTOS"), 0);

    const int codigo = GravaDeclaracaoExportacao(db(), 1, d, u"ANA"_s);
    std::optional<DeclaracaoExportacao> lida = CarregaDeclaracaoExportacao(db(), 1, codigo);
    ASSERT_TRUE(lida);
    EXPECT_EQ(lida->cabecalho.value(u"USUARIO_CAD"_s).toString(), u"ANA"_s);
    ASSERT_EQ(lida->documentos.size(), 1u);
    ASSERT_EQ(lida->indiretas.size(), 1u);
    EXPECT_DOUBLE_EQ(lida->indiretas[0].value(u"QTD"_s).toDouble(), 4);
    EXPECT_FALSE(CarregaDeclaracaoExportacao(db(), 2, codigo)); // another company's

    // An alteration replaces the levels; a deleted declaration takes them along, and the next
    // one never reuses its code.
    lida->documentos.clear();
    lida->indiretas.clear();
    EXPECT_EQ(GravaDeclaracaoExportacao(db(), 1, *lida, u"BIA"_s), codigo);
    EXPECT_EQ(conta("NF_EXPORTACAO_DOCUMENTOS"), 0);
    DeclaracaoExportacao outra = declaracao(1);
    outra.documentos = {NovoDocumentoExportacao(outra)};
    outra.documentos[0].insert(documento("01", {}));
    const int segunda = GravaDeclaracaoExportacao(db(), 1, outra, u"ANA"_s);
    ExcluiDeclaracaoExportacao(db(), 1, segunda);
    EXPECT_EQ(conta("NF_EXPORTACAO"), 1);
    EXPECT_EQ(conta("NF_EXPORTACAO_DOCUMENTOS"), 0);
    DeclaracaoExportacao terceira = declaracao(1);
    EXPECT_GT(GravaDeclaracaoExportacao(db(), 1, terceira, u"ANA"_s), segunda);

    // A "Declaração de Exportação" without its registration is refused, nothing written.
    DeclaracaoExportacao semRegistro = declaracao(0);
    EXPECT_THROW(GravaDeclaracaoExportacao(db(), 1, semRegistro, u"ANA"_s), Error);
    EXPECT_EQ(conta("NF_EXPORTACAO"), 2);
}

// Each item of an authorised NF-e is one document; an NF-e without protocol is not found.
TEST_F(RegistroExportacaoTest, AnIssuedNFeAddsOneDocumentPerItem)
{
    db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, DATA,"
              " NFE_CHAVEACESSO, NFE_PROTOCOLO_NFE) VALUES (1, 1, 50, 123, '1', ?, ?,"
              " '135260000000001'), (1, 1, 51, 124, '1', ?, ?, NULL)"_s,
              {QDateTime(QDate(2026, 11, 20), QTime(0, 0)), kChave,
               QDateTime(QDate(2026, 11, 21), QTime(0, 0)), kChave.left(43) + u"9"_s});
    for (int item = 1; item <= 4; ++item)
        db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO)"
                  " VALUES (1, 1, 50, ?, ?), (1, 1, 51, ?, '100')"_s,
                  {item, QString::number(100 + item), item});
    DeclaracaoExportacao d = declaracao(1);
    ASSERT_FALSE(AdicionaDocumentosNFEmitida(db(), 1, 1, {}, {}, kChave, d, u"ANA"_s, kAgora));
    ASSERT_EQ(d.documentos.size(), 4u);
    EXPECT_EQ(d.documentos[3].value(u"COD_EXP_DOC"_s).toInt(), 4);
    EXPECT_EQ(d.documentos[3].value(u"COD_PROD"_s).toInt(), 104);
    EXPECT_EQ(d.documentos[0].value(u"NUM_DOC"_s).toInt(), 123);
    EXPECT_EQ(d.documentos[0].value(u"MODELO"_s).toString(), u"55"_s);
    EXPECT_EQ(AdicionaDocumentosNFEmitida(db(), 1, 1, {}, {}, kChave.left(43) + u"9"_s, d, u"ANA"_s,
                                          kAgora)
                  .value_or(QString()),
              u"Nota fiscal não encontrada!"_s);
    EXPECT_FALSE(
        AdicionaDocumentosNFEmitida(db(), 1, 1, u"123"_s, u"1"_s, {}, d, u"ANA"_s, kAgora));
    EXPECT_EQ(d.documentos.size(), 8u);
    EXPECT_EQ(AdicionaDocumentosNFEmitida(db(), 2, 1, u"123"_s, u"1"_s, {}, d, u"ANA"_s, kAgora)
                  .value_or(QString()),
              u"Nota fiscal não encontrada!"_s);
}

// Two desks creating declarations at once receive two codes.
TEST_F(RegistroExportacaoTest, TwoDesksCreatingDeclarationsGetDistinctCodes)
{
    std::set<int> codigos;
    std::mutex m;
    tarvo::testing::onTwoWorkstations(f.test(), u"exportacao"_s, [&](int, db::Database &c) {
        DeclaracaoExportacao d = declaracao(1);
        const int codigo = GravaDeclaracaoExportacao(c, 1, d, u"ANA"_s);
        std::lock_guard<std::mutex> l(m);
        codigos.insert(codigo);
    });
    EXPECT_EQ(codigos.size(), 2u);
    EXPECT_EQ(conta("NF_EXPORTACAO"), 2);
}

} // namespace
