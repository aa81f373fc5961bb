#include "pricing/lista_preco_impressao.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_routines.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(TARVO_TEST_DATA "/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

QList<QByteArray> linhasDe(const QByteArray &bytes)
{
    QList<QByteArray> out = bytes.split('\n');
    for (QByteArray &l : out)
        l.chop(l.endsWith('\r') ? 1 : 0);
    if (!out.isEmpty() && out.back().isEmpty())
        out.removeLast();
    return out;
}

// List I rows as the print reads them.
db::RowSet linhasI(const QList<std::tuple<int, QString, QVariant, QString>> &dados)
{
    db::RowSet rows;
    rows.columns = {u"COD_PROD"_s, u"DESCRICAO"_s,   u"UNID"_s,          u"PE"_s,
                    u"VR_VENDA"_s, u"DESC_CLASSE"_s, u"COD_PROD_EXIBE"_s};
    for (const auto &[cod, desc, preco, grupo] : dados)
        rows.rows.append({cod, desc, u"UN"_s, u"CX 12"_s, preco, grupo, QVariant()});
    return rows;
}

db::RowSet linhasII(const QList<std::tuple<int, QString, QVariant, QVariant, QString>> &dados)
{
    db::RowSet rows;
    rows.columns = {u"CODIGO"_s,        u"PRODUTO"_s,   u"UNIDADE"_s, u"PE"_s,
                    u"VR_LISTAPRECO"_s, u"VR_NORMAL"_s, u"GRUPO"_s,   u"DESTAQUE"_s};
    for (const auto &[cod, desc, lista, normal, destaque] : dados)
        rows.rows.append({cod, desc, u"UN"_s, u"CX 12"_s, lista, normal, u"MERCEARIA"_s, destaque});
    return rows;
}

CabecalhoListaPrecoI cabI(int ordem, int pagina = PaginaTodos)
{
    CabecalhoListaPrecoI c;
    c.ordem = ordem;
    c.pagina = pagina;
    c.hoje = QDate(2026, 3, 15);
    c.inicio = u"01/03/2026"_s;
    c.fim = u"15/03/2026"_s;
    c.filial = u"000-TODAS"_s;
    c.fantasia = u"DISTRIBUIDORA EXEMPLO"_s;
    return c;
}

void picture(const report::Document &doc, const QString &name)
{
    const double unitsPerMm = 150 / 25.4;
    QImage image(qRound(doc.setup.widthMm * unitsPerMm), qRound(doc.setup.heightMm * unitsPerMm),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        report::paintPage(p, doc.pages.at(0), unitsPerMm);
    }
    EXPECT_TRUE(image.save(QDir(QCoreApplication::applicationDirPath()).filePath(name)));
}

} // namespace

// 57 products of one class and one of another: the first page closes after its count passes
// 62, the class going on gets no line on page 2, the next class does; two copies.
TEST(TextoListaPrecoI, ClassesAgainstFixture)
{
    QList<std::tuple<int, QString, QVariant, QString>> dados;
    for (int i = 1; i <= 57; ++i)
        dados.append(std::make_tuple(i,
                                     i == 1 ? QString(40, u'A') + u"BCDE"_s
                                            : u"PRODUTO %1"_s.arg(i, 3, 10, QLatin1Char('0')),
                                     QVariant(2.5 + i), u"BEBIDAS"_s));
    dados.append(std::make_tuple(1234567, u"SABAO EM PO"_s, QVariant(12345.67), u"LIMPEZA"_s));
    const report::TextPrint t = TextoListaPrecoI(linhasI(dados), cabI(LstClasses));
    const QByteArray bytes = Copias(t, 2);
    EXPECT_EQ(bytes, fixture("lista_preco_i_classes.txt"));
    CabecalhoListaPrecoI cab = cabI(LstClasses);
    const report::Document doc = RelatorioListaPrecoI(linhasI(dados), cab);
    ASSERT_FALSE(doc.pages.empty());
    picture(doc, u"lista_preco_i.png"_s);

    const QList<QByteArray> l = linhasDe(t.bytes());
    // Page 2 opens with a form-feed line right after the 55th product, and goes on without
    // the class line.
    const qsizetype ff = l.indexOf(QByteArray("\x0c"));
    ASSERT_GT(ff, 0);
    EXPECT_TRUE(l[ff - 1].startsWith("55 "));
    EXPECT_EQ(l[ff + 1], QByteArray(79, '-'));
    EXPECT_TRUE(l[ff + 5].startsWith("56 "));
    EXPECT_EQ(l[ff + 7], "LIMPEZA");
    EXPECT_EQ(l.back(), "\x0c");
    EXPECT_EQ(l[l.size() - 2], "                        Total de Itens: 58");
}

// Product lines: 79 columns; a code or price wider than its field stays whole and the
// description gives way; the deactivated page has no price.
TEST(TextoListaPrecoI, ProductLines)
{
    struct Caso {
        int pagina;
        int codigo;
        QVariant preco;
        QString linha;
    } casos[] = {
        {PaginaTodos, 12, 3.5,
         u"12     DESCRICAO                                     UN           CX 12    3,50"_s},
        {PaginaTodos, 12, 1234.5,
         u"12     DESCRICAO                                    UN           CX 12 1.234,50"_s},
        {PaginaTodos, 1234567, 3.5,
         u"1234567 DESCRICAO                                    UN           CX 12    3,50"_s},
        {PaginaAlterados, 12, QVariant(),
         u"12     DESCRICAO                                     UN           CX 12        "_s},
        {PaginaInativos, 12, 3.5,
         u"12     DESCRICAO                                     UN          CX 12"_s},
    };
    for (const Caso &c : casos) {
        const report::TextPrint t =
            TextoListaPrecoI(linhasI({{c.codigo, u"DESCRICAO"_s, c.preco, QString()}}),
                             cabI(LstAlfabetica, c.pagina));
        const QList<QByteArray> l = linhasDe(t.bytes());
        const qsizetype cabecalho = c.pagina == PaginaTodos ? 4 : 5;
        ASSERT_GT(l.size(), cabecalho) << c.pagina;
        EXPECT_EQ(QString::fromLatin1(l[cabecalho]), c.linha) << c.codigo;
    }
}

// The period pages: their title and period line, no group line, 8 counted header lines.
TEST(TextoListaPrecoI, PeriodPages)
{
    const db::RowSet rows = linhasI({{1, u"ARROZ"_s, 3.5, u"IGNORADO"_s}});
    const QList<QByteArray> alt =
        linhasDe(TextoListaPrecoI(rows, cabI(LstAlfabetica, PaginaAlterados)).bytes());
    EXPECT_EQ(alt[1],
              "Lista de Precos - 15/03/2026                                          Pagina: 1");
    EXPECT_EQ(alt[2], QByteArray("Periodo de : 01/03/2026 at\xe9 15/03/2026"));
    EXPECT_TRUE(alt[5].startsWith("1      ARROZ"));
    const QList<QByteArray> ina =
        linhasDe(TextoListaPrecoI(rows, cabI(LstAlfabetica, PaginaInativos)).bytes());
    EXPECT_EQ(ina[1],
              "Lista de Produtos Desativados - 15/03/2026                            Pagina: 1");
    EXPECT_EQ(ina[4], "Cod.    Descricao                                   Unid        Pad.Enc.");
    // 56 rows fit the first page either way: 8 header lines and 55 rows pass 62.
    QList<std::tuple<int, QString, QVariant, QString>> muitos;
    for (int i = 1; i <= 56; ++i)
        muitos.append(std::make_tuple(i, u"P"_s, QVariant(1.0), QString()));
    const QList<QByteArray> l =
        linhasDe(TextoListaPrecoI(linhasI(muitos), cabI(LstAlfabetica, PaginaAlterados)).bytes());
    const qsizetype ff = l.indexOf(QByteArray("\x0c"));
    EXPECT_TRUE(l[ff - 1].startsWith("55 "));
}

TEST(TextoListaPrecoII, LinesAndEmptyResult)
{
    CabecalhoListaPrecoII cab;
    cab.tipo = 2;
    cab.hoje = QDate(2026, 3, 15);
    cab.abreviacao = u"ATACADO"_s;
    cab.inicio = QDate(2026, 1, 1);
    cab.fim = QDate(2026, 12, 31);
    const db::RowSet rows = linhasII({{12345, u"ARROZ TIPO 1"_s, 10.0, 12.5, u"S"_s},
                                      {7, u"FEIJÃO"_s, 1234.5, 99999.0, u"N"_s},
                                      {8, u"SAL"_s, QVariant(), 2.0, u"N"_s}});
    const QList<QByteArray> l = linhasDe(TextoListaPrecoII(rows, cab).bytes());
    const QList<QByteArray> esperado{
        QByteArray(79, '-'),
        "Lista de Precos por Classe - 15/03/2026                               Pagina: 1",
        "Vigencia: 01/01/2026 ate 31/12/2026", QByteArray(79, '-'),
        "Cod. Descricao                                    Uni  Pad.Enc. ATACADO  Padrao",
        "MERCEARIA",
        // A highlighted row prints plain; a five-digit code touches the description.
        "12345ARROZ TIPO 1                                  UN     CX 12   10,00   12,50",
        "7    FEIJ\xc3O                                     UN     CX 12 1.234,50 99.999,00",
        "8    SAL                                           UN     CX 12            2,00",
        "                        Total de Itens: 3", "\x0c"};
    EXPECT_EQ(l, esperado);
    for (const QByteArray &linha : l.mid(6, 3))
        EXPECT_EQ(linha.size(), 79) << linha.constData();

    EXPECT_EQ(TextoListaPrecoII(db::RowSet(), cab).bytes(),
              QByteArray("                        Total de Itens: 0\r\n\x0c\r\n"));
}

TEST(RelatorioListaPrecoII, HighlightedRowIsBold)
{
    CabecalhoListaPrecoII cab;
    cab.tipo = 1;
    cab.hoje = QDate(2026, 3, 15);
    cab.abreviacao = u"ATAC"_s;
    cab.lista = u"L1-ATACADO"_s;
    const report::Document doc = RelatorioListaPrecoII(
        linhasII({{10, u"ARROZ"_s, 10.0, 12.5, u"S"_s}, {11, u"FEIJÃO"_s, 8.0, 9.0, u"N"_s}}), cab);
    ASSERT_EQ(doc.pages.size(), 1u);
    int negritos = 0;
    int regulares = 0;
    for (const report::Element &e : doc.pages[0].elements) {
        if (e.text == u"ARROZ" || e.text == u"10,00" || e.text == u"12,50") {
            EXPECT_TRUE(e.font.bold) << e.text.toStdString();
            ++negritos;
        }
        if (e.text == u"FEIJÃO" || e.text == u"8,00" || e.text == u"9,00") {
            EXPECT_FALSE(e.font.bold) << e.text.toStdString();
            ++regulares;
        }
        EXPECT_FALSE(e.kind == report::ElementKind::Text && e.text.isEmpty());
    }
    EXPECT_EQ(negritos, 3);
    EXPECT_EQ(regulares, 3);
    picture(doc, u"lista_preco_ii.png"_s);
    const QString dump = report::dumpPages(doc);
    EXPECT_TRUE(dump.contains(u"text ATAC\n"_s));
    EXPECT_TRUE(dump.contains(u"text Vigência:"_s));
    EXPECT_TRUE(dump.contains(u"text Total de Ítens 2\n"_s));
}

namespace {

// Company 1: classes MERCEARIA (1, printed) and OCULTA (2, not printed), place DEPOSITO (3),
// sector FRIOS (4), maker NESTLÉ (5), brand TIO (6). ARROZ (10, class 1, place 3, sector 4,
// maker 5, stock 24), FEIJÃO (11, class 1, no stock), SECRETO (12, class 2, place 3,
// sector 4), SABÃO (13, class 1, inactive, deactivated 10/03/2026). Branch 2: ARROZ
// inactive there, FEIJÃO with stock 4. List L1: ARROZ 10 highlighted, FEIJÃO 8.5, SABÃO 3,
// SECRETO inactive item. Company 2 has its own ARROZ in its own L1.
struct Banco {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    inventory::registerInventorySchema, purchasing::registerPurchasingSchema,
                    commercial::registerCommercialSchema, sales::registerSalesSchema,
                    catalogue::registerCatalogueSchema, pricing::registerPricingSchema,
                    logistics::registerLogisticsSchema}};
    db::Database &db = t.db();

    Banco()
    {
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO, IMP_LISTA) VALUES "
                "(1, 1, 'MERCEARIA', 'S'), (1, 2, 'OCULTA', 'N'), (2, 1, 'OUTRA', 'S')"_s);
        db.exec(u"INSERT INTO CE_LOCAL (COD_EMP, COD_LOCAL, DESCRICAO) VALUES "
                "(1, 3, 'DEPOSITO')"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES "
                "(1, 4, 'FRIOS')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES "
                "(1, 5, 'NESTLÉ')"_s);
        db.exec(u"INSERT INTO CE_MARCAS (COD_EMP, COD_MARCAS, DESCRICAO) VALUES (1, 6, 'TIO')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM, CLASSE, "
                "LOCALIZA, COD_SET, FABRICANTE, MARCA, ESTOQUE, VR_VENDA, PE_UNID, PE_QTD) VALUES "
                "(1, 10, 'ARROZ', 'PC', 'S', 1, 3, 4, 5, 6, 24, 12.5, 'FD', 6),"
                "(1, 11, 'FEIJÃO', 'KG', 'S', 1, NULL, NULL, NULL, NULL, 0, 9, NULL, NULL),"
                "(1, 12, 'SECRETO', 'UN', 'S', 2, 3, 4, NULL, NULL, 1, 5, NULL, NULL),"
                "(1, 13, 'SABÃO', 'UN', 'N', 1, NULL, NULL, NULL, NULL, 1, 4, NULL, NULL),"
                "(2, 10, 'ARROZ DA OUTRA', 'PC', 'S', 1, NULL, NULL, NULL, NULL, 1, 1, NULL, "
                "NULL)"_s);
        db.exec(u"UPDATE CE_PRODUTOS SET DT_DESATIVACAO = ? WHERE COD_PROD = 13"_s,
                {QDateTime(QDate(2026, 3, 10), QTime(18, 30))});
        db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, SITUACAO) VALUES "
                "(1, 2, 10, 'N'), (1, 2, 11, 'S')"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES "
                "(1, 2, 10, 5), (1, 2, 11, 4)"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ABREVIACAO, ATIVO, "
                "DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL) VALUES "
                "(1, 'L1', 'ATACADO', 'ATAC', 'S', ?, ?), (2, 'L1', 'OUTRA', 'OUT', 'S', NULL, "
                "NULL)"_s,
                {QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2026, 12, 31), QTime())});
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, "
                "DESTAQUE, ATIVO) VALUES (1, 'L1', 10, 10.005, 'S', 'S'), "
                "(1, 'L1', 11, 8.5, NULL, NULL), (1, 'L1', 13, 3, 'N', 'S'), "
                "(1, 'L1', 12, 7, 'S', 'N'), (2, 'L1', 10, 1, 'N', 'S')"_s);
    }

    db::RowSet lista2(int tipo, const QList<int> &itens = {}, const QString &todos = u"N"_s,
                      const QString &saldo = u"N"_s, int filial = 0, int empresa = 1)
    {
        return SP_ERP_LISTAPRECO2(db, {.EMPRESA = empresa,
                                       .TIPO = tipo,
                                       .LISTAPRECO = u"L1"_s,
                                       .SALDOPOSITIVO = saldo,
                                       .ITENS = itens,
                                       .PTODOS_PROD = todos,
                                       .PCOD_DIV = filial});
    }
};

QList<int> codigos(const db::RowSet &rows, const QString &coluna)
{
    QList<int> out;
    for (qsizetype r = 0; r < rows.size(); ++r)
        out << rows.value(r, coluna).toInt();
    return out;
}

} // namespace

TEST(ListaPreco2Routine, RowsAndPrices)
{
    Banco b;
    const db::RowSet rows = b.lista2(1);
    ASSERT_EQ(codigos(rows, u"CODIGO"_s), (QList<int>{10, 11}));
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_LISTAPRECO"_s).toDouble(), 10.01);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_NORMAL"_s).toDouble(), 12.5);
    EXPECT_EQ(rows.value(0, u"PE"_s).toString(), u"FD 6"_s);
    EXPECT_EQ(rows.value(0, u"DESTAQUE"_s).toString(), u"S"_s);
    EXPECT_EQ(rows.value(1, u"DESTAQUE"_s).toString(), u"N"_s);
    EXPECT_EQ(rows.value(0, u"GRUPO"_s).toString(), QString());

    // Every other active product, without a list price.
    const db::RowSet todos = b.lista2(1, {}, u"S"_s);
    ASSERT_EQ(codigos(todos, u"CODIGO"_s), (QList<int>{10, 11, 12}));
    EXPECT_TRUE(todos.value(2, u"VR_LISTAPRECO"_s).isNull());
    EXPECT_DOUBLE_EQ(todos.value(2, u"VR_NORMAL"_s).toDouble(), 5.0);
    EXPECT_EQ(todos.value(2, u"DESTAQUE"_s).toString(), u"N"_s);

    EXPECT_EQ(codigos(b.lista2(1, {}, u"N"_s, u"N"_s, 0, 2), u"CODIGO"_s), QList<int>{10});
}

TEST(ListaPreco2Routine, GroupsBalanceAndBadList)
{
    Banco b;
    struct Caso {
        int tipo;
        QList<int> itens;
        QString todos, saldo;
        int filial;
        QList<int> esperado;
    } casos[] = {
        {2, {}, u"N"_s, u"N"_s, 0, {10, 11}},
        {2, {2}, u"S"_s, u"N"_s, 0, {12}},
        {2, {1, 2}, u"S"_s, u"N"_s, 0, {10, 11, 12}},
        {3, {}, u"S"_s, u"N"_s, 0, {10, 12}},
        {4, {5}, u"N"_s, u"N"_s, 0, {10}},
        {1, {999}, u"N"_s, u"N"_s, 0, {10, 11}}, // ignored alphabetically
        {1, {}, u"N"_s, u"S"_s, 0, {10}},
        {1, {}, u"N"_s, u"S"_s, 2, {10, 11}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(codigos(b.lista2(c.tipo, c.itens, c.todos, c.saldo, c.filial), u"CODIGO"_s),
                  c.esperado)
            << c.tipo << ' ' << c.itens.size();
    EXPECT_EQ(b.lista2(2, {2}, u"S"_s).value(0, u"GRUPO"_s).toString(), u"OCULTA"_s);
    // The codes are whole numbers by their type; an order or a flag outside its values is refused.
    EXPECT_THROW(b.lista2(5), Error);
    EXPECT_THROW(b.lista2(1, {}, u"X"_s), Error);
}

TEST(LinhasListaPrecoI, OrderingsAndFilters)
{
    Banco b;
    struct Caso {
        int ordem;
        QList<int> grupos;
        bool saldo;
        int filial;
        QList<int> esperado;
    } casos[] = {
        {LstAlfabetica, {}, false, 0, {10, 11}},  // class OCULTA is not printed
        {LstAlfabetica, {2}, false, 0, {10, 11}}, // no groups alphabetically
        {LstClasses, {}, false, 0, {10, 11}},
        {LstStBalanca, {}, false, 0, {10, 12}}, // whatever the class
        {LstStEstoque, {4}, false, 0, {10, 12}},
        {LstFabricante, {5}, false, 0, {10}},
        {LstAlfabetica, {}, true, 0, {10}},
        {LstAlfabetica, {}, false, 2, {11}}, // ARROZ inactive in branch 2
        {LstAlfabetica, {}, true, 2, {11}},
    };
    for (const Caso &c : casos) {
        FiltroListaPrecoI f;
        f.empresa = 1;
        f.ordem = c.ordem;
        f.grupos = c.grupos;
        f.saldoPositivo = c.saldo;
        f.filial = c.filial;
        EXPECT_EQ(codigos(LinhasListaPrecoI(b.db, f), u"COD_PROD"_s), c.esperado) << c.ordem;
    }
    FiltroListaPrecoI f;
    f.empresa = 1;
    f.ordem = LstFabricante;
    const db::RowSet rows = LinhasListaPrecoI(b.db, f);
    EXPECT_EQ(rows.value(0, u"DESC_CLASSE"_s).toString(), u"NESTLÉ"_s);
    EXPECT_EQ(rows.value(0, u"DESC_MC"_s).toString(), u"TIO"_s);
    EXPECT_EQ(rows.value(0, u"PE"_s).toString(), u"FD 6"_s);
    EXPECT_EQ(rows.value(0, u"COD_PROD_EXIBE"_s).toString().trimmed(), u"10"_s);
}

TEST(LinhasListaPrecoI, ChangedAndDeactivated)
{
    Banco b;
    b.db.exec(u"INSERT INTO HISALTPRECOPRODUTO (EMPCOD, PROCOD, HAPDAT) VALUES "
              "(1, 10, ?), (1, 10, ?), (1, 11, ?), (1, 12, ?), (2, 10, ?)"_s,
              {QDateTime(QDate(2026, 3, 1), QTime(8, 0)),
               QDateTime(QDate(2026, 3, 5), QTime(23, 59)),
               QDateTime(QDate(2026, 3, 6), QTime(0, 0)), QDateTime(QDate(2026, 3, 2), QTime(9, 0)),
               QDateTime(QDate(2026, 3, 3), QTime(9, 0))});
    // The last day counts whole; OCULTA's product is left out.
    const db::RowSet alt = LinhasAlterados(b.db, 1, QDate(2026, 3, 1), QDate(2026, 3, 5));
    ASSERT_EQ(codigos(alt, u"COD_PROD"_s), QList<int>{10});
    EXPECT_EQ(alt.value(0, u"HAPDAT"_s).toDateTime(), QDateTime(QDate(2026, 3, 5), QTime(23, 59)));
    EXPECT_EQ(
        codigos(LinhasAlterados(b.db, 1, QDate(2026, 3, 6), QDate(2026, 3, 6)), u"COD_PROD"_s),
        QList<int>{11});

    const db::RowSet ina = LinhasInativos(b.db, 1, QDate(2026, 3, 10), QDate(2026, 3, 10));
    ASSERT_EQ(codigos(ina, u"COD_PROD"_s), QList<int>{13});
    EXPECT_EQ(ina.value(0, u"IMP_LISTA"_s).toString(), u"S"_s);
    EXPECT_TRUE(LinhasInativos(b.db, 1, QDate(2026, 3, 11), QDate(2026, 3, 31)).isEmpty());
}

TEST(LinhasListaPrecoI, ListValidityAndGroups)
{
    Banco b;
    CabecalhoListaPrecoII cab;
    LeVigenciaListaPreco(b.db, 1, u"L1"_s, cab);
    EXPECT_EQ(cab.abreviacao, u"ATAC"_s);
    EXPECT_EQ(cab.inicio, QDate(2026, 1, 1));
    EXPECT_EQ(cab.fim, QDate(2026, 12, 31));
    const auto grupos = GruposListaPreco(b.db, 1, GrupoProduto::Classe);
    ASSERT_EQ(grupos.size(), 2);
    EXPECT_EQ(grupos[0], (QPair<int, QString>{1, u"MERCEARIA"_s}));
    EXPECT_TRUE(GruposListaPreco(b.db, 1, GrupoProduto::Nenhum).isEmpty());
    EXPECT_EQ(GruposListaPreco(b.db, 1, GrupoProduto::Setor).value(0).second, u"FRIOS"_s);
}
