#include "stock/classification_labels.h"

#include "barcode/barcode_schema.h"
#include "barcode/label_code.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// The barcode branch parameters and layouts belong to the catalogue area, which stock does not
// link; the columns read here are enough.
const QString kCatalogueTables = uR"(
CREATE TABLE LG_CODEBAR_PARAM (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  MODELO_ETIQUETA CHAR(2),
  MANIPULACAO_PROD_ETIQUETA INTEGER,
  PRIMARY KEY (COD_EMP, COD_DIV)
);
CREATE TABLE LG_CODEBAR_LAYOUT_ETIQUETAS (
  COD_EMP INTEGER NOT NULL,
  COD_LAYOUT INTEGER NOT NULL,
  NOME_LAYOUT VARCHAR(40),
  MODELO_ETIQUETA INTEGER,
  PADRAO VARCHAR(1),
  PRIMARY KEY (COD_EMP, COD_LAYOUT)
);
)"_s;

const QDateTime kNow(QDate(2024, 6, 10), QTime(14, 30, 0));
const QString kLote = u"202403001"_s;
const QString kLoteB = u"202403002"_s;
constexpr int kEmp = 1;
constexpr int kDiv = 2;
constexpr int kNeg = 100;
constexpr int kPos = 200;

// A label code as the receipt printed it (company 1, branch 2: 38 characters).
QString codigo(const QString &lote, int item, int seq, int prod, double qtd, const QDate &validade)
{
    return MontaCodigoEtiquetaUF(kEmp, kDiv, lote, validade, qtd, prod, seq, item);
}

// What processing a control reads besides the labels, owned by areas stock does not link.
const QString kProcessingTables = uR"(
CREATE TABLE NF_PARAM_EFDPISCOFINS (COD_EMP INTEGER NOT NULL, CONSIDERA_CLASS_MANIP_BLOCO_K VARCHAR(1));
CREATE TABLE CE_ESTOQUE_FILIAL_FISCAL (COD_EMP INTEGER NOT NULL, COD_FIL INTEGER NOT NULL,
  COD_PROD INTEGER NOT NULL, ESTOQUE NUMERIC(15,3), PRIMARY KEY (COD_EMP, COD_FIL, COD_PROD));
)"_s;

std::unique_ptr<TestDatabase> database(bool processing)
{
    if (!processing)
        return std::make_unique<TestDatabase>(
            std::initializer_list<void (*)()>{app::registerAppSchema,
                                              barcode::registerBarcodeSchema, registerStockSchema},
            kCatalogueTables);
    return std::make_unique<TestDatabase>(
        std::initializer_list<void (*)()>{
            app::registerAppSchema, invoicing::registerInvoicingSchema, sales::registerSalesSchema,
            inventory::registerInventorySchema, barcode::registerBarcodeSchema,
            registerStockSchema},
        kCatalogueTables + kProcessingTables);
}

struct Fixture {
    std::unique_ptr<TestDatabase> t;

    explicit Fixture(bool processing = false) : t(database(processing))
    {
        db().setFixedClock(kNow);
        db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA)"
                  " VALUES (1, 100, 'CARCACA BOVINA', 'KG', 12.5),"
                  " (1, 200, 'PICANHA', 'KG', 40), (1, 300, 'ACEM', 'KG', 9)"_s);
        db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PROD_MESTRE)"
                  " VALUES (1, 400, 'FILHO', 'KG', 100)"_s);
        db().exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV, MODELO_ETIQUETA,"
                  " MANIPULACAO_PROD_ETIQUETA) VALUES (1, 2, '01', 1), (1, 3, '02', 0)"_s);
    }

    db::Database &db() { return t->db(); }

    // A receipt item of the batch.
    void item(const QString &lote, int item, int prod)
    {
        db().exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM (COD_EMP, COD_DIV, COD_LOTE, ITEM, COD_PROD,"
                  " UNID, PED_COMPRA, COD_FORN, SERIE, QTD_ACUM, SITUACAO, USUARIO_CAD)"
                  " VALUES (?, ?, ?, ?, ?, 'KG', 55, 9, '1', 80, 'A', 'RECEB')"_s,
                  {kEmp, kDiv, lote, item, prod});
    }

    // A label; returns its code.
    QString etiqueta(const QString &lote, int item, int seq, int prod, double qtd,
                     const QString &tipo, const QString &situacao = u"A"_s, int div = kDiv)
    {
        const QDate validade(2024, 9, 30);
        const QString code = tipo == u"UA"_s
                                 ? barcode::MontaCodigoEtiqueta(kEmp, kDiv, lote, QDate(2024, 3, 1),
                                                                qtd, u"UA"_s, prod, seq, item)
                                 : codigo(lote, item, seq, prod, qtd, validade);
        db().exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ,"
                  " COD_PROD, UNID, COD_ETIQUETA, QTD, PESO, TARA_EMBALAGEM,"
                  " TARA_EMBALAGEM_INT, SITUACAO, IMPRESSA, DT_FABRIC, DT_VALIDADE,"
                  " CONSIDERA_EST, MOV_EST_FISCFISIC, LOTE_FORN, TIPO_ETIQUETA)"
                  " VALUES (?, ?, ?, ?, ?, ?, 'KG', ?, ?, ?, 0.2, 0.1, ?, 'S', ?, ?, 'S', 2,"
                  " 'LF-7', ?)"_s,
                  {kEmp, div, lote, item, seq, prod, code, qtd, qtd + 0.3, situacao,
                   QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(validade, QTime(0, 0)),
                   tipo.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(tipo)});
        return code;
    }

    void relacao(const QString &ua, const QString &uf)
    {
        db().exec(u"INSERT INTO LG_CODEBAR_UA (COD_EMP, COD_ETIQUETA_UA, COD_ETIQUETA_UF)"
                  " VALUES (1, ?, ?)"_s,
                  {ua, uf});
    }

    QString situacao(const QString &code)
    {
        return db()
            .scalar(u"SELECT SITUACAO FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = 1 AND"
                    " COD_ETIQUETA = ?"_s,
                    {code})
            .toString();
    }

    int count(const QString &sql, const QVariantList &params = {})
    {
        return db().scalar(sql, params).toInt();
    }

    // A Block K control of branch 2 turning product 100 into product 200.
    static ControleClassificacao controle()
    {
        ControleClassificacao c;
        c.codEmp = kEmp;
        c.codDiv = kDiv;
        c.blocoK = u"S"_s;
        ItemClassificacao pos;
        pos.item = 1;
        pos.codProd = kPos;
        pos.codDiv = kDiv;
        pos.unid = u"KG"_s;
        c.positivos.append(pos);
        return c;
    }
};

// ------------------------------------------------------------------ reading

TEST(ClassificationLabelsRead, TwoLabelsOfAProductAddUpOnOneNegativeItem)
{
    Fixture f;
    const QString a = f.etiqueta(kLote, 1, 1, kNeg, 10.5, u"UF"_s);
    const QString b = f.etiqueta(kLote, 1, 2, kNeg, 4.25, QString());
    ControleClassificacao c = Fixture::controle();
    c.positivos.clear();

    LeEtiquetaClassificacao(f.db(), kEmp, c, u"  "_s + a + u" "_s);
    LeEtiquetaClassificacao(f.db(), kEmp, c, b);

    ASSERT_EQ(c.negativos.size(), 1);
    EXPECT_EQ(c.negativos[0].codProd, kNeg);
    EXPECT_EQ(c.negativos[0].codDiv, kDiv);
    EXPECT_DOUBLE_EQ(c.negativos[0].qtd, 14.75);
    EXPECT_EQ(c.negativos[0].unid, u"KG"_s);
    EXPECT_EQ(c.negativos[0].item, 1);
    EXPECT_DOUBLE_EQ(c.negativos[0].vrUnit, 12.5);
    EXPECT_EQ(c.negativos[0].descricao, u"CARCACA BOVINA"_s);

    ASSERT_EQ(c.etiquetasNegativas.size(), 2);
    const EtiquetaClassificacao &e = c.etiquetasNegativas[0];
    EXPECT_EQ(e.codBarras, a);
    EXPECT_EQ(e.codLote, kLote);
    EXPECT_EQ(e.item, 1);
    EXPECT_DOUBLE_EQ(e.qtd, 10.5);
    EXPECT_DOUBLE_EQ(e.peso, 10.8);
    EXPECT_DOUBLE_EQ(e.taraEmbalagem, 0.2);
    EXPECT_DOUBLE_EQ(e.taraEmbalagemInt, 0.1);
    EXPECT_EQ(e.tipoEtiqueta, u"UF"_s);
    EXPECT_EQ(e.movEstFiscFisic, 2);
    EXPECT_EQ(e.loteFornRef, u"LF-7"_s);
    EXPECT_EQ(e.dtValidade.date(), QDate(2024, 9, 30));
    EXPECT_EQ(e.dtFabric.date(), QDate(2024, 3, 1));
    EXPECT_TRUE(c.etiquetasNegativas[1].tipoEtiqueta.isEmpty());
    EXPECT_TRUE(EtiquetaJaLida(c, b + u" "_s));
}

struct Refusal {
    const char *name;
    const char *text;
    FocoLeituraEtiqueta foco;
};

const Refusal kRefusals[] = {
    {"short", "Código de Barras inválido.\rObrigatório 38 dígitos.",
     FocoLeituraEtiqueta::CaixaEtiqueta},
    {"long", "Código de Barras inválido.\rObrigatório 38 dígitos.",
     FocoLeituraEtiqueta::CaixaEtiqueta},
    {"no-branch", "Informe a filial antes de ler o código de barras.", FocoLeituraEtiqueta::Filial},
    {"duplicate", "Duplicidade de leitura.\rCódigo de barras lido e adicionado anteriormente.",
     FocoLeituraEtiqueta::CaixaEtiqueta},
    {"second-product",
     "Só é possível negativar um produto por vez para que a Classificação/Manipulação seja "
     "considerada no Bloco K - SPED Fiscal.",
     FocoLeituraEtiqueta::GradeNegativa},
    {"unknown", "Código de Barras lido não se refere a uma etiqueta ZodeZev.",
     FocoLeituraEtiqueta::CaixaEtiqueta},
    {"cancelled",
     "Código de Barras lido se refere a uma etiqueta ZodeZev Cancelada ou Finalizada!\rOperação "
     "não permitida.",
     FocoLeituraEtiqueta::CaixaEtiqueta},
    {"finished",
     "Código de Barras lido se refere a uma etiqueta ZodeZev Cancelada ou Finalizada!\rOperação "
     "não permitida.",
     FocoLeituraEtiqueta::CaixaEtiqueta},
    {"other-branch",
     "Filial selecionada na Classificação é diferente da filial da etiqueta lida.\rSelecionar "
     "filial correspondente a etiqueta.",
     FocoLeituraEtiqueta::Filial},
};

TEST(ClassificationLabelsRead, RefusalsLeaveTheControlAsItWas)
{
    Fixture f;
    const QString good = f.etiqueta(kLote, 1, 1, kNeg, 10, u"UF"_s);
    const QString sameProduct = f.etiqueta(kLote, 1, 2, kNeg, 3, u"UF"_s);
    const QString otherProduct = f.etiqueta(kLote, 2, 1, 300, 3, u"UF"_s);
    const QString cancelled = f.etiqueta(kLote, 1, 3, kNeg, 3, u"UF"_s, u"C"_s);
    const QString finished = f.etiqueta(kLote, 1, 4, kNeg, 3, u"UF"_s, u"F"_s);
    const QString otherBranch = f.etiqueta(kLote, 1, 5, kNeg, 3, u"UF"_s, u"A"_s, 5);
    ControleClassificacao read = Fixture::controle();
    read.positivos.clear();
    LeEtiquetaClassificacao(f.db(), kEmp, read, good);

    for (const Refusal &r : kRefusals) {
        SCOPED_TRACE(r.name);
        const QString name = QString::fromLatin1(r.name);
        ControleClassificacao c = read;
        QString code;
        if (name == u"short"_s)
            code = good.left(37);
        else if (name == u"long"_s)
            code = good + u"1"_s;
        else if (name == u"no-branch"_s) {
            code = sameProduct;
            c.codDiv = 0;
        } else if (name == u"duplicate"_s)
            code = good;
        else if (name == u"second-product"_s)
            code = otherProduct;
        else if (name == u"unknown"_s)
            code = codigo(kLote, 1, 99, kNeg, 3, QDate(2024, 9, 30));
        else if (name == u"cancelled"_s)
            code = cancelled;
        else if (name == u"finished"_s)
            code = finished;
        else
            code = otherBranch;

        try {
            LeEtiquetaClassificacao(f.db(), kEmp, c, code);
            ADD_FAILURE() << "accepted";
        } catch (const LeituraEtiquetaRecusada &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(r.text));
            EXPECT_EQ(e.foco(), r.foco);
            EXPECT_EQ(e.tipo(), u"I"_s);
        }
        ASSERT_EQ(c.negativos.size(), 1);
        EXPECT_DOUBLE_EQ(c.negativos[0].qtd, 10.0);
        EXPECT_EQ(c.etiquetasNegativas.size(), 1);
    }
    // Read with its branch set, the same product's second label is accepted.
    LeEtiquetaClassificacao(f.db(), kEmp, read, sameProduct);
    EXPECT_DOUBLE_EQ(read.negativos[0].qtd, 13.0);
}

TEST(ClassificationLabelsRead, AProductLinkedToAMasterProductIsRefused)
{
    Fixture f;
    const QString code = f.etiqueta(kLote, 1, 1, 400, 2, u"UF"_s);
    ControleClassificacao c = Fixture::controle();
    EXPECT_THROW(LeEtiquetaClassificacao(f.db(), kEmp, c, code), LeituraEtiquetaRecusada);
    EXPECT_TRUE(c.negativos.isEmpty());
    EXPECT_TRUE(c.etiquetasNegativas.isEmpty());
}

TEST(ClassificationLabelsRead, ADatabaseFailureIsAnErrorWithTheStepText)
{
    Fixture f;
    const QString code = f.etiqueta(kLote, 1, 1, kNeg, 2, u"UF"_s);
    f.db().exec(u"DROP TABLE LG_CODEBAR_ETIQUETA"_s);
    ControleClassificacao c = Fixture::controle();
    try {
        LeEtiquetaClassificacao(f.db(), kEmp, c, code);
        FAIL() << "accepted";
    } catch (const LeituraEtiquetaRecusada &e) {
        EXPECT_TRUE(e.message().startsWith(
            u"Erro ao validar se o código de barras lido se refere a um código válido do "
            "recebimento ZodeZev! Msg.Original: "_s))
            << e.message().toStdString();
        EXPECT_EQ(e.tipo(), u"E"_s);
    }
}

// ------------------------------------------------------------------ settings

TEST(ClassificationLabelsSettings, LabelModeAndModelOfTheBranch)
{
    Fixture f;
    EXPECT_TRUE(ClassificacaoComEtiqueta(f.db(), kEmp, 2));
    EXPECT_FALSE(ClassificacaoComEtiqueta(f.db(), kEmp, 3));
    EXPECT_FALSE(ClassificacaoComEtiqueta(f.db(), kEmp, 9));
    EXPECT_EQ(ModeloEtiquetaFilial(f.db(), kEmp, 2), u"01"_s);
    EXPECT_EQ(ModeloEtiquetaFilial(f.db(), kEmp, 9), QString());
    EXPECT_EQ(DescricaoProdutoEtiqueta(f.db(), kEmp, kPos), u"PICANHA"_s);

}

// ------------------------------------------------------------------ exchange

TEST(ClassificationLabelsExchange, AUnitLabelOfAGroupedItemExchangesTheWholeItem)
{
    Fixture f;
    f.item(kLote, 1, kNeg);
    const QString ua = f.etiqueta(kLote, 1, 1, kNeg, 30, u"UA"_s);
    const QString uf1 = f.etiqueta(kLote, 1, 1, kNeg, 10, u"UF"_s);
    const QString uf2 = f.etiqueta(kLote, 1, 2, kNeg, 11, u"UF"_s);
    const QString uf3 = f.etiqueta(kLote, 1, 3, kNeg, 9, u"UF"_s);
    for (const QString &uf : {uf1, uf2, uf3})
        f.relacao(ua, uf);
    const QString other = f.etiqueta(kLote, 1, 9, kNeg, 5, u"UF"_s, u"A"_s, 3);

    ControleClassificacao c = Fixture::controle();
    LeEtiquetaClassificacao(f.db(), kEmp, c, uf1);
    TrocaEtiquetas(f.db(), c, u"ANA"_s);

    for (const QString &old : {ua, uf1, uf2, uf3})
        EXPECT_EQ(f.situacao(old), u"C"_s) << old.toStdString();
    EXPECT_EQ(f.situacao(other), u"A"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE SITUACAO = 'C' AND"
                      " USUARIO_CANC = 'ANA' AND DT_HR_CANC IS NOT NULL"_s),
              4);

    // The positive product had no receipt item in the batch: item 2, a copy of item 1.
    QSqlQuery ri = f.db().exec(u"SELECT COD_PROD, PED_COMPRA, COD_FORN, UNID, USUARIO_CAD"
                               " FROM LG_CODEBAR_RECEB_ITEM WHERE COD_EMP = 1 AND COD_DIV = 2"
                               " AND COD_LOTE = ? AND ITEM = 2"_s,
                               {kLote});
    ASSERT_TRUE(ri.next());
    EXPECT_EQ(ri.value(0).toInt(), kPos);
    EXPECT_EQ(ri.value(1).toInt(), 55);
    EXPECT_EQ(ri.value(2).toInt(), 9);
    EXPECT_EQ(ri.value(3).toString(), u"KG"_s);
    EXPECT_EQ(ri.value(4).toString(), u"ANA"_s);

    ASSERT_EQ(c.etiquetasPositivas.size(), 1);
    const EtiquetaClassificacao &p = c.etiquetasPositivas[0];
    const QString novoUf1 = codigo(kLote, 2, 1, kPos, 10, QDate(2024, 9, 30));
    EXPECT_EQ(p.codBarras, novoUf1);
    EXPECT_EQ(p.codProd, kPos);
    EXPECT_EQ(p.item, 2);
    EXPECT_EQ(p.codEtiquetaUa, ua);
    EXPECT_EQ(p.tipoEtiqueta, u"UF"_s);
    EXPECT_DOUBLE_EQ(p.qtd, 10.0);
    EXPECT_EQ(p.loteFornRef, u"LF-7"_s);

    // The new labels: the unit label read (seq 1), then the grouping label with the same
    // sequence and the other unit labels after it.
    const QString novoUa =
        barcode::MontaCodigoEtiqueta(kEmp, kDiv, kLote, kNow.date(), 30, u"UA"_s, kPos, 1, 2);
    const QString novoUf2 = codigo(kLote, 2, 2, kPos, 11, QDate(2024, 9, 30));
    const QString novoUf3 = codigo(kLote, 2, 3, kPos, 9, QDate(2024, 9, 30));
    QSqlQuery q = f.db().exec(u"SELECT COD_ETIQUETA, SEQ, TIPO_ETIQUETA, IMPRESSA, FINALIZA_UA,"
                              " CONSIDERA_EST, USUARIO_CAD, QTD, SITUACAO FROM"
                              " LG_CODEBAR_ETIQUETA WHERE COD_PROD = 200 ORDER BY SEQ,"
                              " TIPO_ETIQUETA"_s);
    QStringList rows;
    while (q.next())
        rows << QStringList{q.value(0).toString(), q.value(1).toString(),
                            q.value(2).toString(), q.value(3).toString(),
                            q.value(4).toString(), q.value(5).toString(),
                            q.value(6).toString(), QString::number(q.value(7).toDouble()),
                            q.value(8).toString()}
                    .join(u'|');
    EXPECT_EQ(rows,
              (QStringList{novoUa + u"|1|UA|N|N||ANA|30|A"_s, novoUf1 + u"|1|UF|S||S|ANA|10|A"_s,
                           novoUf2 + u"|2|UF|S||S|ANA|11|A"_s, novoUf3 + u"|3|UF|S||S|ANA|9|A"_s}));
    EXPECT_EQ(novoUa.size(), 38);
    EXPECT_TRUE(novoUa.endsWith(u"990610"_s));

    QSqlQuery rel = f.db().exec(u"SELECT COD_ETIQUETA_UF FROM LG_CODEBAR_UA WHERE COD_EMP = 1"
                                " AND COD_ETIQUETA_UA = ? ORDER BY COD_ETIQUETA_UF"_s,
                                {novoUa});
    QStringList related;
    while (rel.next())
        related << rel.value(0).toString();
    QStringList expected{novoUf1, novoUf2, novoUf3};
    expected.sort();
    EXPECT_EQ(related, expected);
}

// Two unit labels of one group read into one control: the first exchange already cancels and
// replaces the second as its companion, so the group gets its new labels once.
TEST(ClassificationLabelsExchange, TwoLabelsOfOneGroupAreExchangedOnce)
{
    Fixture f;
    f.item(kLote, 1, kNeg);
    const QString ua = f.etiqueta(kLote, 1, 1, kNeg, 21, u"UA"_s);
    const QString uf1 = f.etiqueta(kLote, 1, 1, kNeg, 10, u"UF"_s);
    const QString uf2 = f.etiqueta(kLote, 1, 2, kNeg, 11, u"UF"_s);
    f.relacao(ua, uf1);
    f.relacao(ua, uf2);

    ControleClassificacao c = Fixture::controle();
    LeEtiquetaClassificacao(f.db(), kEmp, c, uf1);
    LeEtiquetaClassificacao(f.db(), kEmp, c, uf2);
    TrocaEtiquetas(f.db(), c, u"ANA"_s);

    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE COD_PROD = 200"_s), 3);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE COD_PROD = 200 AND"
                      " TIPO_ETIQUETA = 'UF'"_s),
              2);
    EXPECT_EQ(c.etiquetasPositivas.size(), 1);
    for (const QString &old : {ua, uf1, uf2})
        EXPECT_EQ(f.situacao(old), u"C"_s) << old.toStdString();
}

TEST(ClassificationLabelsExchange, ANewBatchRestartsTheSequence)
{
    Fixture f;
    f.item(kLote, 1, kNeg);
    f.item(kLoteB, 4, kNeg);
    const QString b1 = f.etiqueta(kLoteB, 4, 1, kNeg, 2, QString());
    const QString a1 = f.etiqueta(kLote, 1, 1, kNeg, 3, QString());
    const QString b2 = f.etiqueta(kLoteB, 4, 2, kNeg, 4, QString());

    ControleClassificacao c = Fixture::controle();
    for (const QString &code : {b1, a1, b2})
        LeEtiquetaClassificacao(f.db(), kEmp, c, code);
    TrocaEtiquetas(f.db(), c, u"ANA"_s);

    // In batch order: A (item 2, seq 1), then B restarts (item 5, seq 1), then B goes on (seq 2).
    ASSERT_EQ(c.etiquetasPositivas.size(), 3);
    EXPECT_EQ(c.etiquetasPositivas[0].codBarras, codigo(kLote, 2, 1, kPos, 3, QDate(2024, 9, 30)));
    EXPECT_EQ(c.etiquetasPositivas[1].codBarras, codigo(kLoteB, 5, 1, kPos, 2, QDate(2024, 9, 30)));
    EXPECT_EQ(c.etiquetasPositivas[2].codBarras, codigo(kLoteB, 5, 2, kPos, 4, QDate(2024, 9, 30)));
    EXPECT_EQ(c.etiquetasPositivas[2].item, 5);
    EXPECT_TRUE(c.etiquetasPositivas[2].codEtiquetaUa.isEmpty());
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE COD_PROD = 200 AND"
                      " SITUACAO = 'A' AND TIPO_ETIQUETA IS NULL AND LOTE_FORN = 'LF-7'"_s),
              3);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEB_ITEM WHERE COD_PROD = 200"_s), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_CODEBAR_UA"_s), 0);
}

TEST(ClassificationLabelsExchange, ReturnsAtOnceWhenTheBranchHasNoLabelMode)
{
    Fixture f;
    const QString code = f.etiqueta(kLote, 1, 1, kNeg, 3, u"UF"_s);
    ControleClassificacao c = Fixture::controle();
    LeEtiquetaClassificacao(f.db(), kEmp, c, code);
    f.db().exec(u"UPDATE LG_CODEBAR_PARAM SET MANIPULACAO_PROD_ETIQUETA = 0"_s);

    TrocaEtiquetas(f.db(), c, u"ANA"_s);
    EXPECT_TRUE(c.etiquetasPositivas.isEmpty());
    EXPECT_EQ(f.situacao(code), u"A"_s);

    c.blocoK = u"N"_s;
    f.db().exec(u"UPDATE LG_CODEBAR_PARAM SET MANIPULACAO_PROD_ETIQUETA = 1"_s);
    CriaTrocaEtiquetas(u"ANA"_s)(f.db(), c);
    EXPECT_TRUE(c.etiquetasPositivas.isEmpty());
    EXPECT_EQ(f.situacao(code), u"A"_s);
}

TEST(ClassificationLabelsExchange, AFieldThatDoesNotFitUndoesTheWholeExchange)
{
    Fixture f;
    f.item(kLote, 1, kNeg);
    const QString ok = f.etiqueta(kLote, 1, 1, kNeg, 3, QString());
    const QString ua = f.etiqueta(kLote, 1, 2, kNeg, 30, u"UA"_s);
    ControleClassificacao c = Fixture::controle();
    LeEtiquetaClassificacao(f.db(), kEmp, c, ok);
    LeEtiquetaClassificacao(f.db(), kEmp, c, ua);
    // The second label's sequence is past the code's four digits.
    f.db().exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM (COD_EMP, COD_DIV, COD_LOTE, ITEM, COD_PROD)"
                " VALUES (1, 2, ?, 7, 200)"_s,
                {kLote});
    f.db().exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ,"
                " COD_ETIQUETA, SITUACAO) VALUES (1, 2, ?, 7, 9999, 'FULL', 'A')"_s,
                {kLote});

    try {
        TrocaEtiquetas(f.db(), c, u"ANA"_s);
        FAIL() << "accepted";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Erro ao inserir ao lote nova(s) Etiqueta(s)! Msg.Original: "
                               "Não é possível gerar o código da etiqueta: a sequência 10000 "
                               "não cabe em 4 dígitos (máximo 9999)."_s);
    }
    EXPECT_TRUE(c.etiquetasPositivas.isEmpty());
    EXPECT_EQ(f.situacao(ok), u"A"_s);
    EXPECT_EQ(f.situacao(ua), u"A"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE COD_PROD = 200"_s), 0);
}

// A label read into two controls: the first processing exchanges it, the second is refused
// and makes no second new label.
TEST(ClassificationLabelsExchange, ALabelExchangedElsewhereIsRefused)
{
    Fixture f;
    f.item(kLote, 1, kNeg);
    const QString uf = f.etiqueta(kLote, 1, 1, kNeg, 10, u"UF"_s);

    ControleClassificacao primeiro = Fixture::controle();
    ControleClassificacao segundo = Fixture::controle();
    LeEtiquetaClassificacao(f.db(), kEmp, primeiro, uf);
    LeEtiquetaClassificacao(f.db(), kEmp, segundo, uf);
    TrocaEtiquetas(f.db(), primeiro, u"ANA"_s);

    try {
        TrocaEtiquetas(f.db(), segundo, u"BIA"_s);
        ADD_FAILURE() << "exchanged twice";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"já cancelada ou finalizada"_s))
            << e.message().toStdString();
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE COD_PROD = 200"_s), 1);
    EXPECT_TRUE(segundo.etiquetasPositivas.isEmpty());
}

TEST(ClassificationLabelsExchange, JoinsTheCallersTransaction)
{
    Fixture f;
    f.item(kLote, 1, kNeg);
    const QString code = f.etiqueta(kLote, 1, 1, kNeg, 3, u"UF"_s);
    ControleClassificacao c = Fixture::controle();
    LeEtiquetaClassificacao(f.db(), kEmp, c, code);
    {
        db::Transaction tx(f.db());
        TrocaEtiquetas(f.db(), c, u"ANA"_s);
        EXPECT_EQ(f.situacao(code), u"C"_s);
        // Leaving without commit: the caller's failure undoes the exchange too.
    }
    EXPECT_EQ(f.situacao(code), u"A"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE COD_PROD = 200"_s), 0);
}

// ------------------------------------------------------------------ within the processing

// Branch 2 holds 50 KG of product 100; one 10 KG label of it is read and turned into product 200.
struct Processing : Fixture {
    QString code;
    ControleClassificacao c = controle();

    Processing() : Fixture(true)
    {
        db().exec(
            u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 2, 'FILIAL')"_s);
        db().exec(u"UPDATE CE_PRODUTOS SET ESTOQUE = 0, EST_FISCAL = 0, PROD_MESTRE = 0 WHERE"
                  " COD_PROD IN (100, 200)"_s);
        db().exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
                  " VALUES (1, 2, 100, 50, 0)"_s);
        db().exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO, TIPOMOV_CLASSMANIP)"
                  " VALUES (0, 'N', 0)"_s);
        item(kLote, 1, kNeg);
        code = etiqueta(kLote, 1, 1, kNeg, 10, u"UF"_s);
        c.positivos[0].qtd = 10;
        LeEtiquetaClassificacao(db(), kEmp, c, code);
    }

    double stock(int product)
    {
        return db()
            .scalar(u"SELECT COALESCE(SUM(ESTOQUE), 0) FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1"
                    " AND COD_FIL = 2 AND COD_PROD = ?"_s,
                    {product})
            .toDouble();
    }
};

TEST(ClassificationLabelsProcessing, TheExchangeRunsInTheProcessingTransaction)
{
    Processing f;
    const int number = ProcessaControle(f.db(), kEmp, f.c, u"ANA"_s, CriaTrocaEtiquetas(u"ANA"_s));

    EXPECT_DOUBLE_EQ(f.stock(kNeg), 40.0);
    EXPECT_DOUBLE_EQ(f.stock(kPos), 10.0);
    EXPECT_EQ(f.situacao(f.code), u"C"_s);
    const QString novo = codigo(kLote, 2, 1, kPos, 10, QDate(2024, 9, 30));
    EXPECT_EQ(f.situacao(novo), u"A"_s);
    ASSERT_EQ(f.c.etiquetasPositivas.size(), 1);
    EXPECT_EQ(f.c.etiquetasPositivas[0].codBarras, novo);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_CONTROLE_CLASS_ETIQUETA_POSITIVA WHERE COD_EMP = 1"
                      " AND COD_CONTROLE = ? AND COD_BARRAS_POS = ?"_s,
                      {number, novo}),
              1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_CONTROLE_CLASS_ETIQUETA_NEGATIVA WHERE COD_EMP = 1"
                      " AND COD_CONTROLE = ? AND COD_BARRAS_NEG = ?"_s,
                      {number, f.code}),
              1);
}

TEST(ClassificationLabelsProcessing, AFailedExchangeLeavesStockLabelsAndControlUnchanged)
{
    Processing f;
    // The positive product's receipt item has used up its sequences.
    f.db().exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM (COD_EMP, COD_DIV, COD_LOTE, ITEM, COD_PROD)"
                " VALUES (1, 2, ?, 7, 200)"_s,
                {kLote});
    f.db().exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ,"
                " COD_ETIQUETA, SITUACAO) VALUES (1, 2, ?, 7, 9999, 'FULL', 'A')"_s,
                {kLote});

    try {
        ProcessaControle(f.db(), kEmp, f.c, u"ANA"_s, CriaTrocaEtiquetas(u"ANA"_s));
        FAIL() << "processed";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(
            u"Erro ao inserir ao lote nova(s) Etiqueta(s)! Msg.Original: "_s))
            << e.message().toStdString();
    }
    EXPECT_DOUBLE_EQ(f.stock(kNeg), 50.0);
    EXPECT_DOUBLE_EQ(f.stock(kPos), 0.0);
    EXPECT_EQ(f.situacao(f.code), u"A"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE COD_PROD = 200"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_CONTROLE_CLASSIFICACAO"_s), 0);
    EXPECT_FALSE(f.c.processado());
    EXPECT_TRUE(f.c.etiquetasPositivas.isEmpty());
}

// ------------------------------------------------------------------ printing

TEST(ClassificationLabelsPrint, ModelAndKindChooseTheLabel)
{
    EXPECT_EQ(FormaImpressao(u"01"_s, u"UF"_s), FormaImpressaoEtiqueta::Modelo01);
    EXPECT_EQ(FormaImpressao(u"02"_s, u"UF"_s), FormaImpressaoEtiqueta::Modelo02);
    EXPECT_EQ(FormaImpressao(u"03"_s, u"UF"_s), FormaImpressaoEtiqueta::Modelo03);
    EXPECT_EQ(FormaImpressao(u"04"_s, u"UF"_s), FormaImpressaoEtiqueta::Personalizada);
    EXPECT_EQ(FormaImpressao(u"01"_s, u"UA"_s), FormaImpressaoEtiqueta::Personalizada);
    EtiquetaClassificacao e;
    EXPECT_EQ(TipoImpressaoEtiqueta(e), u"UF"_s);
    e.tipoEtiqueta = u"UA"_s;
    EXPECT_EQ(TipoImpressaoEtiqueta(e), u"UA"_s);
    EXPECT_EQ(PerguntaImprimirEtiquetas(u"ANA"_s),
              u"ANA,Etiqueta(s) emitida(s) com sucesso!\rDeseja imprimir?"_s);
}

} // namespace
