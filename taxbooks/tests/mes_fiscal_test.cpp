// The whole month of mes_fiscal_fixture.h, made once: every file equals its golden copy, holds
// its structure, and carries every document of the month that it must, with the same situation
// and values as the database and the other files. TARVO_REGRAVA_MES=1 writes the golden copies
// again.

#include "taxbooks/tests/mes_fiscal_fixture.h"
#include "taxbooks/tests/sped_file_checker.h"

#include "invoicing/relatorios_fiscais.h"
#include "nfe/danfe_routines.h"

#include <QSet>

namespace tarvo::taxbooks::mes {
namespace {

// ---- a small reader of the files ---------------------------------------------------------

// A pipe file's records: the fields after REG (1 = the first), in file order.
struct Registro {
    QString reg;
    QStringList campos; // campos[0] is REG
    QString operator[](int i) const { return campos.value(i); }
};

QList<Registro> registros(const QByteArray &arquivo)
{
    QList<Registro> r;
    for (const QString &l : QString::fromLatin1(arquivo).split(u"\r\n"_s)) {
        if (l.size() < 2)
            continue;
        const QStringList campos = l.mid(1, l.size() - 2).split(u'|');
        r << Registro{campos.value(0), campos};
    }
    return r;
}

QList<Registro> doTipo(const QList<Registro> &rs, const char *reg)
{
    QList<Registro> r;
    for (const Registro &x : rs)
        if (x.reg == QLatin1String(reg))
            r << x;
    return r;
}

// The values of one field (1 = the first after REG) over the records named; 0 is none.
QSet<QString> campo(const QList<Registro> &rs,
                    std::initializer_list<std::pair<const char *, int>> registros)
{
    QSet<QString> r;
    for (const auto &[reg, n] : registros)
        for (const Registro &x : doTipo(rs, reg))
            if (n > 0 && !x[n].isEmpty())
                r.insert(x[n]);
    return r;
}

double numero(const QString &campo)
{
    return QString(campo).replace(u',', u'.').toDouble();
}

QString valorSped(double v)
{
    return QString::number(v, 'f', 2).replace(u'.', u',');
}

// A C100 with the records under it up to the next C100 (or the end of block C).
struct DocumentoC100 {
    Registro c100;
    QList<Registro> c170, c190;
};

QList<DocumentoC100> documentosC100(const QByteArray &arquivo)
{
    QList<DocumentoC100> r;
    bool dentro = false;
    for (const Registro &x : registros(arquivo)) {
        if (x.reg == u"C100"_s) {
            r << DocumentoC100{x, {}, {}};
            dentro = true;
        } else if (!x.reg.startsWith(u"C1"_s)) {
            dentro = false;
        } else if (dentro && x.reg == u"C170"_s) {
            r.last().c170 << x;
        } else if (dentro && x.reg == u"C190"_s) {
            r.last().c190 << x;
        }
    }
    return r;
}

// The own documents (IND_EMIT 0) by number.
QMap<int, Registro> c100Proprios(const QByteArray &arquivo)
{
    QMap<int, Registro> r;
    for (const DocumentoC100 &d : documentosC100(arquivo))
        if (d.c100[2] == u"0"_s)
            r.insert(d.c100[7].toInt(), d.c100);
    return r;
}

// SINTEGRA: the lines of a type.
QStringList linhasSintegra(const QByteArray &arquivo, const char *tipo)
{
    QStringList r;
    for (const QString &l : QString::fromLatin1(arquivo).split(u"\r\n"_s))
        if (l.startsWith(QLatin1String(tipo)))
            r << l;
    return r;
}

// Record 50 of the company's own invoices: the number's lines summed, with their situation.
struct Sintegra50 {
    double total = 0;
    QString situacao;
};

QMap<int, Sintegra50> sintegra50Proprios(const QByteArray &arquivo)
{
    QMap<int, Sintegra50> r;
    for (const QString &l : linhasSintegra(arquivo, "50")) {
        if (l.mid(55, 1) != u"P"_s)
            continue;
        Sintegra50 &s = r[l.mid(45, 6).toInt()];
        s.total += l.mid(56, 13).toDouble() / 100;
        s.situacao = l.mid(125, 1);
    }
    return r;
}

// ---- the month ---------------------------------------------------------------------------

struct MesFiscalTest : ::testing::Test {
    static inline std::unique_ptr<MesFiscal> mes;

    static void SetUpTestSuite() { mes = std::make_unique<MesFiscal>(); }
    static void TearDownTestSuite() { mes.reset(); }

    static const ArquivosMes &a() { return mes->arquivos; }
    static db::Database &db() { return mes->db; }

    static int nf(int lanc)
    {
        return db().scalar(u"SELECT NF FROM NF_LANC WHERE COD_LANC = ?"_s, {lanc}).toInt();
    }
    static double vrNf(int lanc)
    {
        return db().scalar(u"SELECT VR_NF FROM NF_LANC WHERE COD_LANC = ?"_s, {lanc}).toDouble();
    }
    // The files that carry a document with its situation: SPED Fiscal (each layout) and EFD
    // Contribuições per document.
    static QList<std::pair<QString, QByteArray>> arquivosC100()
    {
        QList<std::pair<QString, QByteArray>> r;
        for (auto it = a().sped.cbegin(); it != a().sped.cend(); ++it)
            r << std::pair{u"SPED Fiscal %1"_s.arg(it.key()), it.value()};
        r << std::pair{u"EFD Contribuições"_s, a().contribuicoesDocumental};
        return r;
    }

    // The invoice is a C100 of model 55 with the situation in every file that carries it;
    // with values, its VL_DOC is the invoice's total; the same in SINTEGRA's record 50.
    static void conferePropria(int lanc, const char *codSit, bool comValores,
                               const char *sitSintegra)
    {
        ASSERT_GT(lanc, 0);
        const int numeroNf = nf(lanc);
        ASSERT_GT(numeroNf, 0);
        for (const auto &[nome, bytes] : arquivosC100()) {
            const QMap<int, Registro> c100 = c100Proprios(bytes);
            ASSERT_TRUE(c100.contains(numeroNf)) << nome.toStdString() << " NF " << numeroNf;
            const Registro &r = c100[numeroNf];
            EXPECT_EQ(r[4], u"55"_s) << nome.toStdString() << " NF " << numeroNf;
            EXPECT_EQ(r[5], QLatin1String(codSit)) << nome.toStdString() << " NF " << numeroNf;
            const QString vlDoc = comValores ? valorSped(vrNf(lanc)) : QString();
            EXPECT_EQ(r[11], vlDoc) << nome.toStdString() << " NF " << numeroNf;
        }
        const QMap<int, Sintegra50> s50 = sintegra50Proprios(a().sintegra);
        ASSERT_TRUE(s50.contains(numeroNf)) << "SINTEGRA NF " << numeroNf;
        EXPECT_EQ(s50[numeroNf].situacao, QLatin1String(sitSintegra)) << "NF " << numeroNf;
        if (comValores) {
            EXPECT_NEAR(s50[numeroNf].total, vrNf(lanc), 0.001) << "SINTEGRA NF " << numeroNf;
        }
    }

    // The exit book's rows of the number: (status, VR_NF).
    static QList<std::pair<QString, double>> livroSaida(int numeroNf)
    {
        const db::RowSet rows = invoicing::SP_ERP_CONSRELLIVSAI(db(), {.PCOD_EMP = 1,
                                                                       .PCOD_DIV = 1,
                                                                       .PDT_INI = diaMes(1),
                                                                       .PDT_FIM = diaMes(31),
                                                                       .PTIPO_DATA = 0});
        QList<std::pair<QString, double>> r;
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows.value(i, u"NF"_s).toInt() == numeroNf)
                r << std::pair{rows.value(i, u"STATUS"_s).toString().trimmed(),
                               rows.value(i, u"VR_NF"_s).toDouble()};
        return r;
    }
    // The entry book's rows of a supplier's document number.
    static int linhasLivroEntrada(int documento)
    {
        const db::RowSet rows = invoicing::SP_ERP_CONS_LIVRO_ENTRADA(db(), {.PCOD_EMP = 1,
                                                                            .PCOD_DIV = 1,
                                                                            .PDT_INI = diaMes(1),
                                                                            .PDT_FIM = diaMes(31),
                                                                            .PCFOP = u"0000"_s});
        int n = 0;
        for (qsizetype i = 0; i < rows.size(); ++i)
            n += rows.value(i, u"DOC"_s).toInt() == documento;
        return n;
    }
};

TEST_F(MesFiscalTest, EveryStepOfTheMonthRanThroughItsRoutineAndEveryFileWasMade)
{
    EXPECT_TRUE(a().falhas.isEmpty()) << a().falhas.join(u'\n').toStdString();
    const NotasMes &n = mes->notas;
    for (int lanc :
         {n.dentroDesconto, n.fora, n.st, n.cancelada, n.denegada, n.remessa, n.complementar})
        EXPECT_GT(nf(lanc), 0) << "COD_LANC " << lanc;
    // the voided number left the invoices for the archive
    EXPECT_EQ(
        db().scalar(u"SELECT COUNT(*) FROM NF_LANC WHERE COD_LANC = ?"_s, {n.inutilizada}).toInt(),
        0);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC_INU"_s).toInt(), 1);
    for (auto it = a().sped.cbegin(); it != a().sped.cend(); ++it)
        EXPECT_FALSE(it.value().isEmpty()) << "SPED Fiscal " << it.key();
    EXPECT_EQ(a().sped.size(), 6);
    EXPECT_FALSE(a().contribuicoesDocumental.isEmpty());
    EXPECT_FALSE(a().contribuicoesConsolidado.isEmpty());
    EXPECT_FALSE(a().sintegra.isEmpty());
    EXPECT_FALSE(a().livros.isEmpty());
    EXPECT_FALSE(a().contabil.isEmpty());
}

TEST_F(MesFiscalTest, EveryInvoiceOfTheMonthHasAnNfeThatPassesTheSchema)
{
    EXPECT_TRUE(a().nfeRecusadas.isEmpty()) << a().nfeRecusadas.join(u'\n').toStdString();
}

TEST_F(MesFiscalTest, EachFileEqualsItsGoldenCopy)
{
    QList<std::pair<QString, QByteArray>> arquivos;
    for (auto it = a().sped.cbegin(); it != a().sped.cend(); ++it)
        arquivos << std::pair{u"mes_sped_fiscal_%1.txt"_s.arg(it.key(), 3, 10, QChar(u'0')),
                              it.value()};
    arquivos << std::pair{u"mes_contribuicoes_documental.txt"_s, a().contribuicoesDocumental}
             << std::pair{u"mes_contribuicoes_consolidado.txt"_s, a().contribuicoesConsolidado}
             << std::pair{u"mes_sintegra.txt"_s, a().sintegra}
             << std::pair{u"mes_livros.txt"_s, a().livros}
             << std::pair{u"mes_contabil.txt"_s, a().contabil};
    for (const auto &[nome, bytes] : arquivos) {
        const QString golden = QStringLiteral(TARVO_TEST_DATA "/") + nome;
        if (qEnvironmentVariableIsSet("TARVO_REGRAVA_MES")) {
            QFile f(golden);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const QByteArray esperado = leBytes(golden);
        if (bytes == esperado)
            continue;
        // the first line that differs, for the failure's message
        const QList<QByteArray> a = bytes.split('\n'), b = esperado.split('\n');
        qsizetype n = 0;
        while (n < a.size() && n < b.size() && a[n] == b[n])
            ++n;
        ADD_FAILURE() << nome.toStdString() << " line " << n + 1 << ": " << a.value(n).toStdString()
                      << " | golden: " << b.value(n).toStdString();
    }
}

TEST_F(MesFiscalTest, PipeFilesHoldTheirStructureAndTheirSums)
{
    QList<std::tuple<QString, QByteArray, const efd::CatalogoSped *>> arquivos;
    for (auto it = a().sped.cbegin(); it != a().sped.cend(); ++it)
        arquivos << std::tuple{u"SPED Fiscal %1"_s.arg(it.key()), it.value(),
                               &efd::CatalogoSped::doLeiaute(it.key())};
    arquivos << std::tuple{u"EFD Contribuições documental"_s, a().contribuicoesDocumental,
                           &efd::CatalogoSped::contribuicoes(6)}
             << std::tuple{u"EFD Contribuições consolidado"_s, a().contribuicoesConsolidado,
                           &efd::CatalogoSped::contribuicoes(6)};
    for (const auto &[nome, bytes, catalogo] : arquivos) {
        SCOPED_TRACE(nome.toStdString());
        const QStringList faltas = testing::verificaArquivoSped(bytes, *catalogo);
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
        const QList<Registro> rs = registros(bytes);
        ASSERT_FALSE(rs.isEmpty());
        EXPECT_EQ(rs.first().reg, u"0000"_s);
    }
    // C100 = ΣC190 = ΣC170 in value, base and ICMS; H005 = ΣH010.
    for (auto it = a().sped.cbegin(); it != a().sped.cend(); ++it) {
        SCOPED_TRACE("SPED Fiscal " + std::to_string(it.key()));
        const QList<DocumentoC100> docs = documentosC100(it.value());
        EXPECT_FALSE(docs.isEmpty());
        for (const DocumentoC100 &d : docs) {
            if (d.c190.isEmpty())
                continue; // the short forms of cancelled, denied and voided documents
            double opr = 0, bc = 0, icms = 0;
            for (const Registro &r : d.c190) {
                opr += numero(r[4]);
                bc += numero(r[5]);
                icms += numero(r[6]);
            }
            const std::string doc = d.c100[7].toStdString();
            EXPECT_NEAR(opr, numero(d.c100[11]), 0.001) << "VL_DOC of " << doc;
            EXPECT_NEAR(bc, numero(d.c100[20]), 0.001) << "VL_BC_ICMS of " << doc;
            EXPECT_NEAR(icms, numero(d.c100[21]), 0.001) << "VL_ICMS of " << doc;
            if (d.c170.isEmpty())
                continue;
            double bcItens = 0, icmsItens = 0;
            for (const Registro &r : d.c170) {
                bcItens += numero(r[12]);
                icmsItens += numero(r[14]);
            }
            EXPECT_NEAR(bcItens, bc, 0.001) << "C170 VL_BC_ICMS of " << doc;
            EXPECT_NEAR(icmsItens, icms, 0.001) << "C170 VL_ICMS of " << doc;
        }
        const QList<Registro> rs = registros(it.value());
        const QList<Registro> h005 = doTipo(rs, "H005");
        ASSERT_EQ(h005.size(), 1);
        double inventario = 0;
        for (const Registro &r : doTipo(rs, "H010"))
            inventario += numero(r[5]);
        EXPECT_NEAR(inventario, numero(h005.first()[2]), 0.001);
        EXPECT_NEAR(inventario, 1500, 0.001) << "the February count";
        // K200 is March's closing, product by product
        const QList<Registro> k200 = doTipo(rs, "K200");
        EXPECT_EQ(k200.size(), db().scalar(u"SELECT COUNT(*) FROM NF_FECHTO_ESTOQUE WHERE"
                                           " MES_ANO = '03/2026' AND SALDO_QTD <> 0"_s)
                                   .toInt());
        for (const Registro &r : k200)
            EXPECT_NEAR(numero(r[3]),
                        db().scalar(u"SELECT SALDO_QTD FROM NF_FECHTO_ESTOQUE WHERE MES_ANO ="
                                    " '03/2026' AND COD_PROD = ?"_s,
                                    {r[2].toInt()})
                            .toDouble(),
                        0.0001)
                << "product " << r[2].toStdString();
    }
}

TEST_F(MesFiscalTest, SintegraLinesAre126ColumnsInTypeOrderAndRecord90CountsThem)
{
    const QByteArray bytes = a().sintegra;
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    QStringList linhas = QString::fromLatin1(bytes).split(u"\r\n"_s);
    linhas.removeLast();
    ASSERT_FALSE(linhas.isEmpty());
    QMap<QString, int> porTipo;
    QString anterior;
    for (const QString &l : linhas) {
        EXPECT_EQ(l.size(), 126) << l.toStdString();
        EXPECT_FALSE(l.contains(u'\n') || l.contains(u'\r'));
        const QString tipo = l.left(2);
        EXPECT_GE(tipo, anterior) << "type " << tipo.toStdString() << " after "
                                  << anterior.toStdString();
        anterior = tipo;
        porTipo[tipo] += 1;
    }
    EXPECT_TRUE(linhas.first().startsWith(u"10"_s));
    EXPECT_TRUE(linhas.value(1).startsWith(u"11"_s));
    // Record 90: pairs of type and count from column 31, the total of the file under "99",
    // the number of type 90 lines in the last column.
    const QStringList r90 = linhasSintegra(bytes, "90");
    ASSERT_FALSE(r90.isEmpty());
    QMap<QString, int> declarado;
    for (const QString &l : r90) {
        EXPECT_EQ(l.mid(125, 1).toInt(), r90.size());
        for (int pos = 30; pos + 10 <= 125; pos += 10) {
            const QString tipo = l.mid(pos, 2);
            if (tipo.trimmed().isEmpty())
                break;
            declarado[tipo] = l.mid(pos + 2, 8).toInt();
        }
    }
    for (auto it = porTipo.cbegin(); it != porTipo.cend(); ++it)
        if (it.key() != u"10"_s && it.key() != u"11"_s && it.key() != u"90"_s) {
            EXPECT_EQ(declarado.value(it.key()), it.value()) << "type " << it.key().toStdString();
        }
    EXPECT_EQ(declarado.value(u"99"_s), linhas.size());
}

// The sales of the month, the keyed shipment and the complementary invoice: one state, read
// one way by every file.
TEST_F(MesFiscalTest, EverySaleIsInEveryFileWithItsSituationAndTotal)
{
    const NotasMes &n = mes->notas;
    for (int lanc : {n.dentroDesconto, n.fora, n.st, n.remessa}) {
        SCOPED_TRACE("COD_LANC " + std::to_string(lanc));
        conferePropria(lanc, "00", true, "N");
        const auto livro = livroSaida(nf(lanc));
        ASSERT_FALSE(livro.isEmpty());
        double total = 0;
        for (const auto &[status, valor] : livro) {
            EXPECT_EQ(status, u"NORMAL"_s);
            total += valor; // a line per CFOP
        }
        EXPECT_NEAR(total, vrNf(lanc), 0.001);
    }
    conferePropria(n.complementar, "06", true, "N");
}

TEST_F(MesFiscalTest, ADeniedInvoiceIsCod04WithoutValuesInEveryFile)
{
    conferePropria(mes->notas.denegada, "04", false, "2");
    const auto livro = livroSaida(nf(mes->notas.denegada));
    ASSERT_EQ(livro.size(), 1);
    EXPECT_EQ(livro.first().first, u"DENEGADA"_s);
}

TEST_F(
    MesFiscalTest,
    ACancelledSaleIsCod02InSpedAndContribuicoesCancelledInSintegraAndOutOfTheBooksTotals)
{
    conferePropria(mes->notas.cancelada, "02", false, "S");
    const auto livro = livroSaida(nf(mes->notas.cancelada));
    ASSERT_FALSE(livro.isEmpty());
    for (const auto &[status, valor] : livro)
        EXPECT_EQ(status, u"CANCELADA"_s);
}

TEST_F(MesFiscalTest, AVoidedNumberIsModel55Cod05InSpedAndContribuicoesAndInSintegra)
{
    const int numeroNf =
        db().scalar(u"SELECT NF FROM NF_LANC_INU WHERE COD_LANC = ?"_s, {mes->notas.inutilizada})
            .toInt();
    ASSERT_GT(numeroNf, 0);
    for (const auto &[nome, bytes] : arquivosC100()) {
        const QMap<int, Registro> c100 = c100Proprios(bytes);
        ASSERT_TRUE(c100.contains(numeroNf)) << nome.toStdString();
        EXPECT_EQ(c100[numeroNf][4], u"55"_s) << nome.toStdString();
        EXPECT_EQ(c100[numeroNf][5], u"05"_s) << nome.toStdString();
    }
    const QMap<int, Sintegra50> s50 = sintegra50Proprios(a().sintegra);
    ASSERT_TRUE(s50.contains(numeroNf));
    EXPECT_EQ(s50[numeroNf].situacao, u"4"_s);
}

// The NFC-e of the point of sale: a C100 of model 65 without participant in both pipe files and
// SINTEGRA's record 61 of its number, with its total.
TEST_F(MesFiscalTest, TheConsumerSaleIsInEveryFileWithItsTotal)
{
    for (const auto &[nome, bytes] : arquivosC100()) {
        bool achou = false;
        for (const DocumentoC100 &d : documentosC100(bytes))
            if (d.c100[4] == u"65"_s && d.c100[7].toInt() == 31) {
                achou = true;
                EXPECT_EQ(d.c100[3], QString()) << nome.toStdString();
                EXPECT_EQ(d.c100[5], u"00"_s) << nome.toStdString();
                EXPECT_EQ(d.c100[11], u"20,00"_s) << nome.toStdString();
            }
        EXPECT_TRUE(achou) << nome.toStdString();
    }
    const QStringList r61 = linhasSintegra(a().sintegra, "61 ");
    ASSERT_EQ(r61.size(), 1);
    EXPECT_EQ(r61.first().mid(38, 2), u"65"_s);
    EXPECT_EQ(r61.first().mid(45, 6).toInt(), 31);
    EXPECT_NEAR(r61.first().mid(57, 13).toDouble() / 100, 20, 0.001);
}

// The supplier entries and the own return: C100 of the issuer's number in SPED Fiscal and EFD
// Contribuições, record 50 of the third party in SINTEGRA, and the entry book.
TEST_F(MesFiscalTest, EveryEntryIsInEveryFileWithItsTotal)
{
    const struct {
        int doc;
        double total;
    } entradas[] = {{555, 200}, {777, 110}};
    for (const auto &e : entradas) {
        SCOPED_TRACE("document " + std::to_string(e.doc));
        for (const auto &[nome, bytes] : arquivosC100()) {
            bool achou = false;
            for (const DocumentoC100 &d : documentosC100(bytes))
                if (d.c100[2] == u"1"_s && d.c100[7].toInt() == e.doc) {
                    achou = true;
                    EXPECT_EQ(d.c100[5], u"00"_s) << nome.toStdString();
                    EXPECT_EQ(d.c100[11], valorSped(e.total)) << nome.toStdString();
                }
            EXPECT_TRUE(achou) << nome.toStdString();
        }
        double sintegra = 0;
        for (const QString &l : linhasSintegra(a().sintegra, "50"))
            if (l.mid(55, 1) == u"T"_s && l.mid(45, 6).toInt() == e.doc)
                sintegra += l.mid(56, 13).toDouble() / 100;
        EXPECT_NEAR(sintegra, e.total, 0.001);
        EXPECT_GT(linhasLivroEntrada(e.doc), 0);
    }
}

// The company's own entry invoice of a sale's return: an entry C100 the company issued, of
// model 55, in SPED Fiscal and EFD Contribuições, and its record 50 in SINTEGRA.
TEST_F(MesFiscalTest, TheOwnReturnIsAnEntryTheCompanyIssuedInEveryFile)
{
    const int lanc = mes->notas.devolucao;
    ASSERT_GT(lanc, 0);
    EXPECT_EQ(
        db().scalar(u"SELECT NFE_TIPO_ENTSAI FROM NF_LANC WHERE COD_LANC = ?"_s, {lanc}).toString(),
        u"0"_s);
    const int numeroNf = nf(lanc);
    for (const auto &[nome, bytes] : arquivosC100()) {
        const QMap<int, Registro> c100 = c100Proprios(bytes);
        ASSERT_TRUE(c100.contains(numeroNf)) << nome.toStdString();
        EXPECT_EQ(c100[numeroNf][1], u"0"_s) << nome.toStdString() << ": an entry";
        EXPECT_EQ(c100[numeroNf][5], u"00"_s) << nome.toStdString();
        EXPECT_EQ(c100[numeroNf][11], valorSped(vrNf(lanc))) << nome.toStdString();
    }
    const QMap<int, Sintegra50> s50 = sintegra50Proprios(a().sintegra);
    ASSERT_TRUE(s50.contains(numeroNf));
    EXPECT_NEAR(s50[numeroNf].total, vrNf(lanc), 0.001);
}

// The entry book lists the company's own return invoice that the ICMS assessment credits.
TEST_F(MesFiscalTest, TheOwnReturnTheAssessmentCreditsIsInTheEntryBook)
{
    EXPECT_GT(linhasLivroEntrada(nf(mes->notas.devolucao)), 0);
}

// Block 0 names exactly the participants and items the documents name, in SPED Fiscal and
// EFD Contribuições.
TEST_F(MesFiscalTest, BlockZeroListsExactlyWhatTheDocumentsName)
{
    const QList<Registro> contribuicoes = registros(a().contribuicoesDocumental);
    EXPECT_EQ(campo(contribuicoes, {{"0150", 1}}),
              campo(contribuicoes, {{"C100", 3}, {"D100", 3}}));
    EXPECT_EQ(campo(contribuicoes, {{"0200", 1}}), campo(contribuicoes, {{"C170", 2}}));
    for (auto it = a().sped.cbegin(); it != a().sped.cend(); ++it) {
        SCOPED_TRACE("SPED Fiscal " + std::to_string(it.key()));
        const QList<Registro> rs = registros(it.value());
        EXPECT_EQ(campo(rs, {{"0150", 1}}), campo(rs, {{"C100", 3}, {"D100", 3}, {"K200", 5}}));
        EXPECT_EQ(campo(rs, {{"0200", 1}}),
                  campo(rs, {{"C170", 2}, {"H010", 1}, {"K200", 2}, {"C190", 0}}));
    }
}

// IND_PGTO is 0, 1 or 2 on every C100 with values: a document without a receivable is paid at
// sight (0), never the old 9.
TEST_F(MesFiscalTest, EveryC100StatesAPaymentIndicatorOfZeroOneOrTwo)
{
    for (const auto &[nome, bytes] : arquivosC100())
        for (const DocumentoC100 &d : documentosC100(bytes))
            if (!d.c100[11].isEmpty()) {
                EXPECT_TRUE(QStringList({u"0"_s, u"1"_s, u"2"_s}).contains(d.c100[12]))
                    << nome.toStdString() << " document " << d.c100[7].toStdString() << ": "
                    << d.c100[12].toStdString();
            }
}

// Every observation 0460 declares is one a C195 of the file refers to.
TEST_F(MesFiscalTest, SpedDeclaresOnlyTheObservationsItsDocumentsReferTo)
{
    for (auto it = a().sped.cbegin(); it != a().sped.cend(); ++it) {
        const QList<Registro> rs = registros(it.value());
        EXPECT_EQ(campo(rs, {{"0460", 1}}), campo(rs, {{"C195", 1}})) << it.key();
    }
}

// The month's PIS and COFINS are assessed in block M: M200 and M600 from the same sums, in
// either mode.
TEST_F(MesFiscalTest, ContribuicoesAssessesTheMonthsPisAndCofinsInM200AndM600)
{
    for (const QByteArray *bytes : {&a().contribuicoesDocumental, &a().contribuicoesConsolidado}) {
        const QList<Registro> rs = registros(*bytes);
        ASSERT_EQ(doTipo(rs, "M001").size(), 1);
        EXPECT_EQ(doTipo(rs, "M001").first()[1], u"0"_s);
        EXPECT_EQ(doTipo(rs, "M200").size(), 1);
        EXPECT_EQ(doTipo(rs, "M600").size(), 1);
    }
}

// The accounting file carries the instalment paid in the month, at its paid value.
TEST_F(MesFiscalTest, TheAccountingFileCarriesTheMonthsPaidInstalment)
{
    const QStringList linhas =
        QString::fromLatin1(a().contabil).split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 1);
    const double pago = db().scalar(u"SELECT VR_PAGO FROM CR_PARCELAS WHERE TIPO = 'NF' AND"
                                    " TITULO = ? AND DT_PAGTO IS NOT NULL"_s,
                                    {nf(mes->notas.dentroDesconto)})
                            .toDouble();
    EXPECT_NEAR(pago, vrNf(mes->notas.dentroDesconto), 0.001);
    EXPECT_TRUE(linhas.first().contains(QString::number(pago, 'f', 2)))
        << linhas.first().toStdString();
    EXPECT_TRUE(linhas.first().contains(u"Mercado Paulista Ltda"_s));
}

// The same month with the carrier's freight bill over the first supplier entry: both pipe files
// are made, the bill a D100 of model 57 with its municipalities in SPED Fiscal and a D101/D105
// pair with its PIS and COFINS in EFD Contribuições.
TEST(MesFiscalComFrete, AMonthWithAFreightBillHasBothPipeFilesWithTheBillInThem)
{
    const MesFiscal m(true);
    EXPECT_TRUE(m.arquivos.falhas.isEmpty()) << m.arquivos.falhas.join(u'\n').toStdString();
    for (auto it = m.arquivos.sped.cbegin(); it != m.arquivos.sped.cend(); ++it) {
        const QList<Registro> d100 = doTipo(registros(it.value()), "D100");
        ASSERT_EQ(d100.size(), 1) << "SPED Fiscal " << it.key();
        EXPECT_EQ(d100.first()[4], u"57"_s);
        EXPECT_EQ(d100.first()[8], u"4321"_s);
    }
    const QList<Registro> rs = registros(m.arquivos.contribuicoesDocumental);
    ASSERT_EQ(doTipo(rs, "D100").size(), 1);
    ASSERT_EQ(doTipo(rs, "D101").size(), 1);
    ASSERT_EQ(doTipo(rs, "D105").size(), 1);
    EXPECT_EQ(doTipo(rs, "D101").first()[3], u"50"_s);
    EXPECT_EQ(doTipo(rs, "D105").first()[3], u"50"_s);
}

// The same month with the first supplier entry (document 555, 1102, ICMS 36,00 at 18%) sent back
// whole on the 19th through the return wizard: the company's own exit invoice of 5202 to the
// supplier is in every pipe file with its total and its ICMS given back, in SINTEGRA's records
// 50 and 54 with its CFOP, and in the exit book.
TEST(MesFiscalComDevolucaoCompra, TheReturnToTheSupplierIsAnOwnExitOf5202InEveryFile)
{
    MesFiscal m(false, true);
    EXPECT_TRUE(m.arquivos.falhas.isEmpty()) << m.arquivos.falhas.join(u'\n').toStdString();
    EXPECT_TRUE(m.arquivos.nfeRecusadas.isEmpty())
        << m.arquivos.nfeRecusadas.join(u'\n').toStdString();
    const int lanc = m.notas.devolucaoCompra;
    ASSERT_GT(lanc, 0);
    const int numeroNf = m.numero(lanc);
    ASSERT_GT(numeroNf, 0);
    const double vrNf = m.vrNfDe(lanc);
    EXPECT_NEAR(vrNf, 200, 0.001);
    EXPECT_EQ(m.valor("SELECT CFOP FROM NF_LANC WHERE COD_LANC = ?", {lanc}).toString().trimmed(),
              u"5202"_s);
    EXPECT_EQ(m.valor("SELECT NFE_TIPO_ENTSAI FROM NF_LANC WHERE COD_LANC = ?", {lanc})
                  .toString()
                  .trimmed(),
              u"1"_s);
    // The credit against the supplier, in its payables.
    EXPECT_DOUBLE_EQ(
        m.valor("SELECT SUM(VR_TOTAL) FROM CP_TITULOS WHERE COD_EMP = 1 AND COD_FORN = 9 AND"
                " VR_TOTAL < 0")
            .toDouble(),
        -vrNf);

    QList<std::pair<QString, QByteArray>> arquivos;
    for (auto it = m.arquivos.sped.cbegin(); it != m.arquivos.sped.cend(); ++it)
        arquivos << std::pair{u"SPED Fiscal %1"_s.arg(it.key()), it.value()};
    arquivos << std::pair{u"EFD Contribuições"_s, m.arquivos.contribuicoesDocumental};
    for (const auto &[nome, bytes] : arquivos) {
        SCOPED_TRACE(nome.toStdString());
        const QList<Registro> rs = registros(bytes);
        bool achou = false;
        for (const DocumentoC100 &d : documentosC100(bytes)) {
            if (d.c100[2] != u"0"_s || d.c100[7].toInt() != numeroNf)
                continue;
            achou = true;
            EXPECT_EQ(d.c100[1], u"1"_s) << "an exit";
            EXPECT_EQ(d.c100[4], u"55"_s);
            EXPECT_EQ(d.c100[5], u"00"_s);
            EXPECT_EQ(d.c100[11], valorSped(vrNf));
            EXPECT_EQ(d.c100[15], valorSped(vrNf)) << "VL_MERC: the goods sent back";
            // The participant is the supplier, by its CNPJ in block 0.
            bool participante = false;
            for (const Registro &p : doTipo(rs, "0150"))
                participante |= p[1] == d.c100[3] && p[4] == u"17155730000164"_s;
            EXPECT_TRUE(participante) << d.c100[3].toStdString();
            if (nome.startsWith(u"SPED"_s)) {
                EXPECT_EQ(d.c100[21], u"36,00"_s) << "the ICMS credited on entry given back";
                ASSERT_EQ(d.c190.size(), 1);
                EXPECT_EQ(d.c190.first()[2], u"5202"_s);
                EXPECT_EQ(d.c190.first()[6], u"36,00"_s);
            }
        }
        EXPECT_TRUE(achou);
    }

    const QMap<int, Sintegra50> s50 = sintegra50Proprios(m.arquivos.sintegra);
    ASSERT_TRUE(s50.contains(numeroNf));
    EXPECT_NEAR(s50[numeroNf].total, vrNf, 0.001);
    EXPECT_EQ(s50[numeroNf].situacao, u"N"_s);
    for (const QString &l : linhasSintegra(m.arquivos.sintegra, "50"))
        if (l.mid(55, 1) == u"P"_s && l.mid(45, 6).toInt() == numeroNf) {
            EXPECT_EQ(l.mid(2, 14), u"17155730000164"_s) << "the supplier's CNPJ";
            EXPECT_EQ(l.mid(51, 4), u"5202"_s);
        }
    int itens54 = 0;
    for (const QString &l : linhasSintegra(m.arquivos.sintegra, "54"))
        if (l.mid(2, 14) == u"17155730000164"_s && l.mid(21, 6).toInt() == numeroNf) {
            ++itens54;
            EXPECT_EQ(l.mid(27, 4), u"5202"_s);
        }
    EXPECT_GT(itens54, 0);

    const db::RowSet livro = invoicing::SP_ERP_CONSRELLIVSAI(m.db, {.PCOD_EMP = 1,
                                                                    .PCOD_DIV = 1,
                                                                    .PDT_INI = diaMes(1),
                                                                    .PDT_FIM = diaMes(31),
                                                                    .PTIPO_DATA = 0});
    double noLivro = 0;
    for (qsizetype i = 0; i < livro.size(); ++i)
        if (livro.value(i, u"NF"_s).toInt() == numeroNf) {
            noLivro += livro.value(i, u"VR_NF"_s).toDouble();
            // Addressed to the supplier: its code holds the supplier's, and so its name.
            EXPECT_EQ(livro.value(i, u"COD_CLI"_s).toString(), u"9 - Atacado Sul Ltda"_s);
        }
    EXPECT_NEAR(noLivro, vrNf, 0.001);

    // The register lists the return under the supplier's state, and the summary by state files
    // it there: no exit of the month under a blank state.
    const db::RowSet registro =
        invoicing::SP_ERP_CONS_LIVRO_SAIDA(m.db, {.PCOD_EMP = 1,
                                                  .PCOD_DIV = 1,
                                                  .PDT_INI = diaMes(1),
                                                  .PDT_FIM = diaMes(31),
                                                  .PTIPO_DATA = 0});
    QMap<QString, double> porUfNoRegistro;
    bool devolucaoNoRegistro = false;
    for (qsizetype i = 0; i < registro.size(); ++i) {
        const QString uf = registro.value(i, u"UF"_s).toString();
        porUfNoRegistro[uf] += registro.value(i, u"VALOR_CONTABIL"_s).toDouble();
        if (registro.value(i, u"NF"_s).toInt() == numeroNf) {
            devolucaoNoRegistro = true;
            EXPECT_EQ(uf, u"SP"_s) << "the supplier's state";
        }
    }
    EXPECT_TRUE(devolucaoNoRegistro);
    const db::RowSet resumo =
        invoicing::SP_ERP_RESUMO_LIVRO_SAIDA_POR_UF(m.db, {.PCOD_EMP = 1,
                                                           .PCOD_DIV = 1,
                                                           .PDT_INI = diaMes(1),
                                                           .PDT_FIM = diaMes(31),
                                                           .PTIPO_DATA = 0});
    ASSERT_GT(resumo.size(), 0);
    for (qsizetype i = 0; i < resumo.size(); ++i) {
        const QString uf = resumo.value(i, u"UF"_s).toString();
        EXPECT_FALSE(uf.trimmed().isEmpty()) << "an exit under a blank state";
        EXPECT_NEAR(resumo.value(i, u"VALOR_CONTÁBIL"_s).toDouble(), porUfNoRegistro.value(uf),
                    0.001)
            << uf.toStdString();
    }
    EXPECT_GE(porUfNoRegistro.value(u"SP"_s), vrNf - 0.001);
}

// The same return to supplier 9 (no customer has its code) in the other readers of the exit
// book and on its DANFE: the analytic listing gives the supplier's CNPJ and state, the stub list
// names it under its city, and the DANFE's stub takes its trade name.
TEST(MesFiscalComDevolucaoCompra, TheReturnToTheSupplierIsUnderTheSupplierInTheListingsAndItsDanfe)
{
    MesFiscal m(false, true);
    const int lanc = m.notas.devolucaoCompra;
    ASSERT_GT(lanc, 0);
    const int numeroNf = m.numero(lanc);
    ASSERT_GT(numeroNf, 0);
    ASSERT_EQ(m.valor("SELECT COUNT(*) FROM TCLIENTES WHERE COD_EMP = 1 AND COD_CLI = 9").toInt(),
              0);

    const db::RowSet analitico = invoicing::SP_ERP_LISTAGEMANALITICA_SAIDAS(
        m.db, {.PCOD_EMP = 1, .PCOD_DIV = 1, .PDT_INI = diaMes(1), .PDT_FIM = diaMes(31),
               .PTIPO_DATA = 0});
    int itens = 0;
    for (qsizetype i = 0; i < analitico.size(); ++i)
        if (analitico.value(i, u"NF"_s).toInt() == numeroNf) {
            ++itens;
            EXPECT_EQ(analitico.value(i, u"CNPJ"_s).toString(), u"17155730000164"_s);
            EXPECT_EQ(analitico.value(i, u"UF"_s).toString(), u"SP"_s);
        }
    EXPECT_GT(itens, 0);

    invoicing::FiltroCanhotos filtro;
    filtro.empresa = 1;
    filtro.inicio = diaMes(1);
    filtro.fim = diaMes(31);
    filtro.listaLivre = QString::number(numeroNf);
    const db::RowSet canhotos = invoicing::ConsultaCanhotos(m.db, filtro);
    ASSERT_EQ(canhotos.size(), 1);
    EXPECT_EQ(canhotos.value(0, u"RAZAO_SOCIAL"_s).toString(), u"Atacado Sul Ltda"_s);
    EXPECT_EQ(canhotos.value(0, u"COD_CID"_s).toInt(), 1);

    m.db.exec(u"UPDATE TFORNECEDOR SET FANTASIA = 'ATACADO SUL' WHERE COD_EMP = 1"
              " AND COD_FORN = 9"_s);
    const db::RowSet danfe = nfe::SP_NFE_CONSNFPARADANFE(
        m.db, {.PCOD_EMP = 1, .PCOD_DIV = 1, .PCOD_LANC = lanc, .PLEI_TRANSP = u"N"_s});
    ASSERT_GT(danfe.size(), 0);
    EXPECT_EQ(danfe.value(0, u"RAZAO_SOCIAL_DEST"_s).toString(), u"Atacado Sul Ltda"_s);
    EXPECT_EQ(danfe.value(0, u"NOME_FANTASIA_DEST"_s).toString(), u"ATACADO SUL"_s);
}

// The same month with the electricity bill (model 06, 1253, ICMS 27,00) keyed on the 21st: a
// C500 of the supplier with its values in SPED Fiscal (its C590 waits for the fiscal staff's
// adjustment, the bill's ICMS situation not being keyed with it), and record 50 of model 06
// in SINTEGRA.
TEST(MesFiscalComContaEnergia, TheElectricityBillIsAC500InSpedAndARecord50InSintegra)
{
    const MesFiscal m(false, false, true);
    // The bill's PIS/COFINS situation is not keyed with it: EFD Contribuições waits for the
    // fiscal staff's adjustment and says which field, and no other step refuses.
    ASSERT_FALSE(m.arquivos.falhas.isEmpty());
    for (const QString &f : m.arquivos.falhas) {
        EXPECT_TRUE(f.startsWith(u"EFD Contribuições"_s)) << f.toStdString();
        EXPECT_TRUE(f.contains(u"CST_PIS"_s)) << f.toStdString();
    }
    for (auto it = m.arquivos.sped.cbegin(); it != m.arquivos.sped.cend(); ++it) {
        SCOPED_TRACE("SPED Fiscal " + std::to_string(it.key()));
        const QList<Registro> rs = registros(it.value());
        const QList<Registro> c500 = doTipo(rs, "C500");
        ASSERT_EQ(c500.size(), 1);
        EXPECT_EQ(c500.first()[1], u"0"_s) << "an entry";
        EXPECT_EQ(c500.first()[2], u"1"_s) << "issued by the supplier";
        EXPECT_EQ(c500.first()[3], u"FOR12"_s);
        EXPECT_EQ(c500.first()[4], u"06"_s);
        EXPECT_EQ(c500.first()[5], u"00"_s);
        EXPECT_TRUE(c500.first().campos.contains(u"98765"_s));
        EXPECT_TRUE(c500.first().campos.contains(u"150,00"_s));
        EXPECT_TRUE(c500.first().campos.contains(u"27,00"_s));
    }
    int linhas = 0;
    for (const QString &l : linhasSintegra(m.arquivos.sintegra, "50"))
        if (l.mid(45, 6).toInt() == 98765) {
            ++linhas;
            EXPECT_EQ(l.mid(2, 14), u"61695227000193"_s);
            EXPECT_EQ(l.mid(40, 2), u"06"_s);
            EXPECT_EQ(l.mid(51, 4), u"1253"_s);
            EXPECT_NEAR(l.mid(56, 13).toDouble() / 100, 150, 0.001);
        }
    EXPECT_EQ(linhas, 1);
}

} // namespace
} // namespace tarvo::taxbooks::mes
