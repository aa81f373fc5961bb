// The DAMDFE: the list for the first print or the reprint with its filters, the print data of
// a manifest with its document counts, the printed mark and the layouts it chooses.

#include "logistics/regras/impressao_damdfe.h"
#include "nfe/mdfe_routines.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// All the manifests of the fixture share this access key, so the tests tell them apart by number
// and load.
const QString kChave = u"35250312345678000195580010000001201000001208"_s;

struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    invoicing::registerInvoicingSchema, registerLogisticsSchema,
                    purchasing::registerPurchasingSchema}};
    // Refers to the database inside `t`, which must therefore be declared first.
    db::Database &db = t.db();

    Fixture()
    {
        // The issuing branch is division 2 of company 1. The tests ask for that pair, and for
        // division 3 when they expect nothing.
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ, IE, ENDERECO,"
                " BAIRRO, CIDADE, UF, CEP) VALUES (1, 2, 'DISTRIBUIDORA TESTE LTDA',"
                " '12345678000195', '111222333444', 'RUA A, 10', 'CENTRO', 'SAO PAULO', 'SP',"
                " '01001000')"_s);
        // `manifesto()` writes vehicle 7, driver 4 and itinerary 3 as constants, so the codes
        // inserted here and below must match them.
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA, RNTRC)"
                " VALUES (1, 7, 'VW 24280', 'ABC1234', '12345678')"_s);
        db.exec(u"INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME, CPF)"
                " VALUES (1, 4, 'JOSE DA SILVA', '12345678909')"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'CENTRO')"_s);
    }
    // An authorised manifest (or one in contingency, tipoEmissao 2) of load `romid`.
    void manifesto(int romid, int numero, int tipoEmissao = 1, const QString &impresso = {},
                   const QString &qr = {})
    {
        // Emission type 1 gets a protocol number and no contingency time; any other type gets the
        // contingency time of 10:30 and 'PENDENTE' as its protocol. An empty `impresso` or `qr` is
        // stored as NULL, which means not yet printed or no QR code. The environment is fixed at
        // 2, homologation in the fiscal standard, hence the notice without fiscal value that the
        // QR layout is expected to print.
        db.exec(
            u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, COD_VEI, COD_MOT, ITNCOD,"
            " MDFE_DIV, MDFE_NUM, MDFE_SERIE, MDFE_SITUACAO, MDFE_CHAVEACESSO,"
            " DATAHORA_ENV_MDFE, MDFE_TIPOEMISSAO, MDFE_DH_CONTINGENCIA, MDFE_PROTOCOLO,"
            " MDFE_DATA_PROTOCOLO, MDFE_DAMDFE_IMPRESSO, MDFE_QRCODE, MDFE_TIPOAMBIENTE,"
            " PESBRU) VALUES (1, ?, ?, 7, 4, 3, 2, ?, '1', 5, ?, ?, ?, ?, ?, ?, ?, ?, 2,"
            " 1520.5)"_s,
            {romid, QDateTime(QDate(2025, 3, 5), QTime(9, 0)), numero, kChave,
             QDateTime(QDate(2025, 3, 5), QTime(10, 45)), tipoEmissao,
             tipoEmissao == 1 ? QVariant() : QVariant(QDateTime(QDate(2025, 3, 5), QTime(10, 30))),
             tipoEmissao == 1 ? QVariant(u"135250000012345"_s) : QVariant(u"PENDENTE"_s),
             QDateTime(QDate(2025, 3, 5), QTime(11, 0)),
             impresso.isEmpty() ? QVariant() : QVariant(impresso),
             qr.isEmpty() ? QVariant() : QVariant(qr)});
    }
    // An invoice of load `romid` with its gross weight (a display text) and its item's TIPO.
    void nota(int romid, int nf, const QString &peso = u"10,5"_s, const QVariant &tipo = u"0"_s)
    {
        // The invoice number also serves as the entry code, so each number can be used once per
        // database. The key ends in the number padded to three digits: invoice 501 ends in 501.
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, NFE_CHAVEACESSO,"
                " PESO_BRUTO) VALUES (1, 2, ?, ?, '1', ?, ?)"_s,
                {nf, nf, u"3525031234567800019555001000000%1"_s.arg(nf, 3, 10, QChar(u'0')), peso});
        // For an 'NF' item COD_PED carries the invoice number and COD_FIL the branch that issued
        // it. A null `tipo` leaves the item without its TIPO.
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL, TIPO) VALUES (1, ?, ?, 'NF', '1', 2, ?)"_s,
                {romid, nf, tipo});
    }
    // The manifest numbers in the order of the query, so the expected lists also fix the sorting.
    QStringList numeros(const db::RowSet &rows)
    {
        QStringList l;
        for (qsizetype i = 0; i < rows.rows.size(); ++i)
            l << rows.value(i, u"MDFE_NUM"_s).toString();
        return l;
    }
};

// Collects the texts of all pages, each as a whole element. A `contains` on the result needs the
// full text of an element and not a part of it.
QStringList textos(const report::Document &d)
{
    QStringList l;
    for (const report::Page &p : d.pages)
        for (const report::Element &e : p.elements)
            if (e.kind == report::ElementKind::Text)
                l << e.text;
    return l;
}

// Returns the first text that begins with `inicio`, or null when there is none. The pointer leads
// into `d`, so the document must be kept in a variable for as long as the element is used.
const report::Element *achaTexto(const report::Document &d, const QString &inicio)
{
    for (const report::Page &p : d.pages)
        for (const report::Element &e : p.elements)
            if (e.kind == report::ElementKind::Text && e.text.startsWith(inicio))
                return &e;
    return nullptr;
}

// The first bar code of the given type, or null. As with `achaTexto`, the result lives only as
// long as the document.
const report::Element *achaCodigo(const report::Document &d, report::BarcodeType tipo)
{
    for (const report::Page &p : d.pages)
        for (const report::Element &e : p.elements)
            if (e.kind == report::ElementKind::Barcode && e.barcode == tipo)
                return &e;
    return nullptr;
}

} // namespace

TEST(ImpressaoDAMDFe, ListsFirstPrintOrReprintWithItsFilters)
{
    Fixture f;
    f.manifesto(10, 120);
    f.manifesto(11, 121);
    // The "S" marks manifest 122 as printed already, which puts it on the reprint list and keeps
    // it off the first print list.
    f.manifesto(12, 122, 1, u"S"_s);
    // An empty filter asks for the first print, without limits of date or number.
    EXPECT_EQ(f.numeros(ConsultaMDFesParaImpressao(f.db, 1, 2, {})),
              (QStringList{u"120"_s, u"121"_s}));
    FiltroDAMDFe re;
    re.reimpressao = true;
    EXPECT_EQ(f.numeros(ConsultaMDFesParaImpressao(f.db, 1, 2, re)), QStringList{u"122"_s});
    // The manifests belong to division 2, so division 3 lists nothing.
    EXPECT_TRUE(ConsultaMDFesParaImpressao(f.db, 1, 3, {}).rows.isEmpty());

    struct Caso {
        // Shown in the failure message, to tell which row of the table failed.
        const char *nome;
        FiltroDAMDFe filtro;
        QStringList esperado;
    };
    const QDate dia(2025, 3, 5);
    // Each filter is given by position: reprint, the two dates, the two numbers, then the series.
    // A number range counts only with a series: 121 to 130 of series 1 leaves 121, while the same
    // range without a series leaves both. Likewise the dates count only as a pair.
    const Caso casos[] = {
        {"numbers and series", {false, {}, {}, u"121"_s, u"130"_s, u"1"_s}, {u"121"_s}},
        {"numbers without series ignored",
         {false, {}, {}, u"121"_s, u"130"_s, {}},
         {u"120"_s, u"121"_s}},
        {"other series", {false, {}, {}, u"100"_s, u"130"_s, u"2"_s}, {}},
        {"both dates", {false, dia, dia, {}, {}, {}}, {u"120"_s, u"121"_s}},
        {"both dates, another day", {false, dia.addDays(1), dia.addDays(2), {}, {}, {}}, {}},
        {"one date alone ignored", {false, dia.addDays(1), {}, {}, {}, {}}, {u"120"_s, u"121"_s}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(f.numeros(ConsultaMDFesParaImpressao(f.db, 1, 2, c.filtro)), c.esperado)
            << c.nome;
    // The list comes ready for display: the date as day/month/year text and emission type 1 as
    // "Normal".
    const db::RowSet l = ConsultaMDFesParaImpressao(f.db, 1, 2, {});
    EXPECT_EQ(l.value(0, u"PLACA"_s).toString(), u"ABC1234"_s);
    EXPECT_EQ(l.value(0, u"DATA"_s).toString(), u"05/03/2025"_s);
    EXPECT_EQ(l.value(0, u"TIPO_EMISSAO"_s).toString(), u"Normal"_s);
    EXPECT_EQ(l.value(0, u"ITINERARIO"_s).toString(), u"CENTRO"_s);
    // A series that does not exist, such as 2 above, gives an empty list, but the letter A raises
    // an Error.
    EXPECT_THROW(ConsultaMDFesParaImpressao(f.db, 1, 2, {false, {}, {}, u"1"_s, u"2"_s, u"A"_s}),
                 Error);
}

TEST(ImpressaoDAMDFe, MarkRemovesTheManifestFromTheFirstPrintList)
{
    Fixture f;
    f.manifesto(10, 120);
    f.manifesto(11, 121);
    // The manifest is identified by company, division, number, series and load together. Manifest
    // 121 must keep its place on the first print list.
    MarcaDAMDFeImpresso(f.db, 1, 2, 120, u"1"_s, 10);
    EXPECT_EQ(f.numeros(ConsultaMDFesParaImpressao(f.db, 1, 2, {})), QStringList{u"121"_s});
    FiltroDAMDFe re;
    re.reimpressao = true;
    EXPECT_EQ(f.numeros(ConsultaMDFesParaImpressao(f.db, 1, 2, re)), QStringList{u"120"_s});
}

TEST(ImpressaoDAMDFe, ThreeInvoicesOfAnNFeManifestCountThreeNFeAndNoCTe)
{
    Fixture f;
    f.manifesto(10, 120);
    f.nota(10, 501);
    f.nota(10, 502);
    f.nota(10, 503);
    const db::RowSet d = DadosImpressaoDAMDFe(f.db, 1, 2, 120, u"1"_s, 10);
    // One row comes back for each invoice. The assertion guards the reads by row number below.
    ASSERT_EQ(d.rows.size(), 3);
    // Type 2 makes the documents count as NF-e; the end of this test sets it to 1 to count them as
    // CT-e.
    EXPECT_EQ(d.value(0, u"TIPO_EMITENTE"_s).toInt(), 2);
    const ContagemDAMDFe n = ContaDocumentosDAMDFe(d);
    EXPECT_EQ(n.nfe, 3);
    EXPECT_EQ(n.cte, 0);
    EXPECT_EQ(d.value(0, u"RAZAO_SOCIAL"_s).toString(), u"DISTRIBUIDORA TESTE LTDA"_s);
    EXPECT_EQ(d.value(0, u"CONDUTOR"_s).toString(), u"JOSE DA SILVA"_s);
    // The 44 digits of the key in eleven groups of four, with ten separators between them: 44 + 10
    // = 54.
    EXPECT_EQ(d.value(0, u"MDFE_CHAVEACESSO_2"_s).toString().size(), 54);
    // Row 2 is the third invoice, 503, so the rows follow the order of the invoices.
    EXPECT_EQ(d.value(2, u"INFO_DOC"_s).toString(), u"NF-e: 3525031234567800019555001000000503"_s);

    const QStringList t = textos(MontaDAMDFe(d, {}));
    // The list is searched for an element that is exactly "3", so a 3 inside an address or a key
    // does not satisfy it.
    EXPECT_TRUE(t.contains(u"3"_s));
    EXPECT_TRUE(t.contains(u"Qtd. NF-e"_s));

    // Works on a copy and changes the issuer type in each row. The same three documents must then
    // move from one count to the other, with none counted twice.
    db::RowSet cte = d;
    for (QVariantList &r : cte.rows)
        r[cte.requireColumn(u"TIPO_EMITENTE"_s)] = 1;
    EXPECT_EQ(ContaDocumentosDAMDFe(cte).cte, 3);
    EXPECT_EQ(ContaDocumentosDAMDFe(cte).nfe, 0);
}

// A sale to customer 1 (SP) and a purchase returned to supplier 1 (RJ; payment term 99, whose
// code COD_CLI holds) on one manifest: each document is unloaded in its own addressee's state.
TEST(ImpressaoDAMDFe, AReturnToASupplierIsUnloadedInTheSuppliersState)
{
    Fixture f;
    // Customer and supplier share code 1 but live in different states. Looking up the return among
    // the customers would give SP for both rows.
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, UF) VALUES"
              " (1, 1, 'MERCADO BOM', 'SP')"_s);
    f.db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, UF) VALUES"
              " (1, 1, 'FABRICA RIO LTDA', 'RJ')"_s);
    f.manifesto(10, 120);
    f.nota(10, 501);
    f.nota(10, 502);
    // Both invoices hold code 1 in COD_CLI; only the payment term set next tells the return, 502,
    // from the sale, 501.
    f.db.exec(u"UPDATE NF_LANC SET COD_CLI = 1 WHERE COD_EMP = 1"_s);
    f.db.exec(u"UPDATE NF_LANC SET CPG = 99 WHERE NF = 502"_s);
    const db::RowSet d = DadosImpressaoDAMDFe(f.db, 1, 2, 120, u"1"_s, 10);
    ASSERT_EQ(d.rows.size(), 2);
    EXPECT_EQ(d.value(0, u"UF_DESCAR"_s).toString(), u"SP"_s);
    EXPECT_EQ(d.value(1, u"UF_DESCAR"_s).toString(), u"RJ"_s);
}

// The total weight is the manifest's qCarga, its invoices' gross weights (21 + 10,5), not the
// load's own weight (1.520,5); an item kept without its TIPO is printed as the manifest lists it.
TEST(ImpressaoDAMDFe, TheTotalWeightAndTheInvoicesAreTheManifests)
{
    Fixture f;
    f.manifesto(10, 120);
    // The weight is text with a decimal comma: "21,000" is twenty-one kilos and not twenty-one
    // thousand.
    f.nota(10, 501, u"21,000"_s);
    f.nota(10, 502, u"10,5"_s, QVariant());
    // 21 + 10.5 = 31.5, with the item without TIPO included.
    EXPECT_DOUBLE_EQ(nfe::TotaisDaCargaMDFe(f.db, 1, 10).pesoBruto, 31.5);
    EXPECT_EQ(nfe::TotaisDaCargaMDFe(f.db, 1, 10).qtdNFe, 2);
    const db::RowSet d = DadosImpressaoDAMDFe(f.db, 1, 2, 120, u"1"_s, 10);
    ASSERT_EQ(d.rows.size(), 2);
    // The printed count must agree with the count of the manifest's own totals above.
    EXPECT_EQ(ContaDocumentosDAMDFe(d).nfe, 2);
    EXPECT_EQ(d.value(1, u"INFO_DOC"_s).toString(), u"NF-e: 3525031234567800019555001000000502"_s);
    const QStringList t = textos(MontaDAMDFe(d, {}));
    // The manifest's weight, printed with two decimals and a comma.
    EXPECT_TRUE(t.contains(u"31,50"_s)) << t.join(u'|').toStdString();
    EXPECT_FALSE(t.contains(u"1.520,50"_s));
}

TEST(ImpressaoDAMDFe, ContingencyManifestPrintsTheNoticeWithoutProtocolOnPortraitBarCode)
{
    Fixture f;
    f.manifesto(10, 120, 2);
    f.nota(10, 501);
    const db::RowSet d = DadosImpressaoDAMDFe(f.db, 1, 2, 120, u"1"_s, 10);
    // The default options choose the portrait page; with no QR text stored, the key goes out as a
    // linear bar code.
    const report::Document doc = MontaDAMDFe(d, {});
    const QString aviso = u"Impressão em contingência. Obrigatória a autorização em 7 dias após "
                          "esta impressão (05/03/2025 10:30)"_s;
    const report::Element *e = achaTexto(doc, aviso);
    // The element is dereferenced below, so a missing notice has to end the test here.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text, aviso);
    // Positions are a 6.35 mm margin (a quarter of an inch) plus an offset in inches times 25.4.
    // Here 6.35 + 0.0833 * 25.4 is about 8.47 mm, and below 6.35 + 3.3333 * 25.4 is about 91.02
    // mm.
    EXPECT_NEAR(e->xMm, 6.35 + 0.0833 * 25.4, 0.01);
    EXPECT_NEAR(e->yMm, 6.35 + 3.3333 * 25.4, 0.01);
    // While the authorisation is pending the protocol box must not appear, although the fixture
    // fills in a protocol date.
    EXPECT_EQ(achaTexto(doc, u"PROTOCOLO DE AUTORIZAÇÃO DE USO"_s), nullptr);
    EXPECT_EQ(achaCodigo(doc, report::BarcodeType::Qr), nullptr);
    ASSERT_NE(achaCodigo(doc, report::BarcodeType::Code128), nullptr);
    EXPECT_EQ(achaCodigo(doc, report::BarcodeType::Code128)->text, kChave);
    EXPECT_EQ(doc.setup.widthMm, 210.0);

    // With `true` the notice is split into two lines, as the landscape page prints it. The
    // portrait page above keeps it in one text.
    EXPECT_EQ(TextoContingenciaDAMDFe(QDateTime(QDate(2025, 3, 5), QTime(10, 30)), true),
              (QStringList{u"Impressão em contingência. Obrigatória a autorização em 7 dias"_s,
                           u"após esta impressão (05/03/2025 10:30)"_s}));
    // A first option of 1 selects the landscape page, which must come out wider than it is high.
    const report::Document paisagem = MontaDAMDFe(d, {1, {}, {}});
    EXPECT_GT(paisagem.setup.widthMm, paisagem.setup.heightMm);
    const report::Element *l2 = achaTexto(paisagem, u"após esta impressão"_s);
    ASSERT_NE(l2, nullptr);
    // The second line of the notice stands at 6.35 + 1.8125 * 25.4, about 52.39 mm.
    EXPECT_NEAR(l2->yMm, 6.35 + 1.8125 * 25.4, 0.01);
}

TEST(ImpressaoDAMDFe, NormalManifestShowsProtocolAndQrSelectsTheQrLayout)
{
    Fixture f;
    f.manifesto(10, 120);
    // The stored QR text is what makes this manifest take the QR layout; manifest 120 has none and
    // keeps the bar code.
    f.manifesto(11, 121, 1, {}, u"https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=1"_s);
    f.nota(10, 501);
    f.nota(11, 502);
    const report::Document barras =
        MontaDAMDFe(DadosImpressaoDAMDFe(f.db, 1, 2, 120, u"1"_s, 10), {});
    EXPECT_NE(achaTexto(barras, u"PROTOCOLO DE AUTORIZAÇÃO DE USO"_s), nullptr);
    EXPECT_EQ(achaTexto(barras, u"Impressão em contingência"_s), nullptr);
    // Protocol number and time form a single text, with two spaces between them and the seconds
    // written out.
    EXPECT_TRUE(textos(barras).contains(u"135250000012345  05/03/2025 11:00:00"_s));

    // The second option is the consultation address, printed after "Consulte em". It is separate
    // from the stored QR text.
    const report::Document qr = MontaDAMDFe(DadosImpressaoDAMDFe(f.db, 1, 2, 121, u"1"_s, 11),
                                            {0, u"https://dfe-portal.svrs.rs.gov.br/mdfe"_s, {}});
    ASSERT_NE(achaCodigo(qr, report::BarcodeType::Qr), nullptr);
    // The QR code is drawn without its content in readable text beside it.
    EXPECT_FALSE(achaCodigo(qr, report::BarcodeType::Qr)->barcodeText);
    EXPECT_EQ(achaCodigo(qr, report::BarcodeType::Qr)->barcodeOptions.qrErrorCorrection, 2);
    // The URL alone, without a byte-order mark in front of it.
    EXPECT_FALSE(achaCodigo(qr, report::BarcodeType::Qr)->barcodeOptions.utf8ByteOrderMark);
    // the QR layout's key goes all in set C, the bar-code layout's in the encoder's subsets
    ASSERT_NE(achaCodigo(qr, report::BarcodeType::Code128), nullptr);
    EXPECT_TRUE(achaCodigo(qr, report::BarcodeType::Code128)->barcodeOptions.code128SetC);
    ASSERT_NE(achaCodigo(barras, report::BarcodeType::Code128), nullptr);
    EXPECT_FALSE(achaCodigo(barras, report::BarcodeType::Code128)->barcodeOptions.code128SetC);
    EXPECT_TRUE(textos(qr).contains(u"Consulte em https://dfe-portal.svrs.rs.gov.br/mdfe"_s));
    EXPECT_TRUE(textos(qr).contains(u"EMITIDO EM AMBIENTE DE HOMOLOGAÇÃO – SEM VALOR FISCAL"_s));
    // This layout writes "NFe" without the hyphen that the bar-code layout has in "Qtd. NF-e", so
    // the two labels are not interchangeable.
    EXPECT_TRUE(textos(qr).contains(u"Qtd. NFe"_s));
}

TEST(ImpressaoDAMDFe, PortraitBarCodePageMatchesItsDump)
{
    Fixture f;
    f.manifesto(10, 120, 2);
    f.nota(10, 501);
    // Compares the whole page, so any text or position that moves shows up here, even where the
    // contingency test does not look.
    tarvo::testing::expectMatchesGolden(
        report::dumpPages(MontaDAMDFe(DadosImpressaoDAMDFe(f.db, 1, 2, 120, u"1"_s, 10), {})),
        QStringLiteral(TARVO_TEST_DATA "/damdfe_retrato_contingencia.txt"));
}

// The print data reads the manifest's invoices from its load, never the branch's invoices first,
// over many invoices of the branch on no load.
TEST(ImpressaoDAMDFe, ThePrintReadsTheLoadsInvoicesFromTheLoad)
{
    Fixture f;
    f.manifesto(10, 120);
    f.nota(10, 301);
    f.nota(10, 302);
    // Adds 2000 invoices, numbered 10001 to 12000, to the same branch without placing them on a
    // load. They make NF_LANC big enough for a full read to matter.
    f.db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2000)"
              " INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE) SELECT 1, 2,"
              " 10000 + I, 10000 + I, '1' FROM N"_s);
    db::StatementRecorder gravador;
    // Attached only now, so the inserts of the fixture are not recorded, and removed right after
    // the call, before the plans are examined.
    f.db.setStatementRecorder(&gravador);
    const db::RowSet d = DadosImpressaoDAMDFe(f.db, 1, 2, 120, u"1"_s, 10);
    f.db.setStatementRecorder(nullptr);
    // Only the two invoices of load 10 may appear among the thousands of the branch.
    EXPECT_EQ(d.rows.size(), 2);
    // With nothing recorded, the loop below would pass without having checked a plan.
    ASSERT_FALSE(gravador.statements().empty());
    // Each scan returned is a full read of NF_LANC, and each one is reported as a failure with its
    // plan line and its SQL.
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(f.db, gravador.statements(), {u"NF_LANC"_s}))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole (" << s.planLine.toStdString()
                      << ")\n  " << tarvo::testing::OneLine(s.sql).toStdString();
}
