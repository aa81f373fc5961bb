// Writes and reads 100,000 CNAB 400 title records through the positional records facility, and
// the same records formatted and parsed by hand in the same run: the ratio is the facility's
// cost (target: under 2). The engine's whole Santander 400 remittance of the same titles runs as
// a third figure, for scale.

#include "bench/ratio_reporter.h"

#include "bench/smoke.h"
#include "collection/engine/ry_boleto.h"
#include "framework/core/cp1252.h"
#include "framework/core/rounding.h"
#include "framework/records/record_builder.h"
#include "framework/records/record_reader.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using namespace tarvo;
using namespace tarvo::records;
namespace eng = tarvo::collection::engine;

// The same count bounds every loop and feeds every items-processed figure, so the per-title rates
// of the three benchmarks can be compared directly.
const int titleCount = tarvo::bench::smokeOr(100000, 100);

// One title's data, shared by all three ways of writing it. The amounts carry four implied
// decimals, so 10000 stands for 1.00, while the record holds two; each way has to round before
// writing.
struct Title {
    QString seuNumero;
    QString nossoNumero;
    QString documento;
    QDate vencimento;
    QDate emissao;
    qint64 valor;  // ten-thousandths
    qint64 juros;  // ten-thousandths
    QString sacado;
    QString cnpj;
    QString endereco;
    QString cidade;
};

const std::vector<Title> &titles()
{
    // Built once, on the first call, and kept until the program ends, so the references handed out
    // stay valid.
    static const std::vector<Title> all = [] {
        std::vector<Title> v;
        v.reserve(titleCount);
        // Title 7, for example, gets our number 1000007, due date 2024-06-17, amount (100000 +
        // 259) * 100 + 7 = 10025907, that is 1002.5907, and interest 700, that is 0.07. The i %
        // 100 term leaves a fraction of a cent, so rounding is really exercised, and our number
        // stays at seven digits, the width of its field.
        for (int i = 0; i < titleCount; ++i)
            v.push_back({QStringLiteral("SN%1").arg(i), QString::number(1000000 + i % 8000000),
                         QStringLiteral("NF%1").arg(i), QDate(2024, 6, 10).addDays(i % 90),
                         QDate(2024, 5, 10), qint64(100000 + i * 37) * 100 + (i % 100), (i % 500) * 100,
                         QStringLiteral("Cliente Exemplo Número %1").arg(i), QStringLiteral("11444777000161"),
                         QStringLiteral("Rua das Flores %1").arg(i % 1000), QStringLiteral("Campinas")});
        return v;
    }();
    return all;
}

// Each field gives its 1-based start column and its width, and the fields follow one another
// without gap or overlap: the last starts at 395 and takes 6, ending at column 400. Changing a
// width means moving every later start, and changing handRecord and the columns in handRead to
// match.
const RecordLayout &detail()
{
    static const RecordLayout l(QStringLiteral("bench detalhe 400"), 400,
        {fixed(1, 1, "1"), fixed(2, 2, "02"), numeric("CNPJCPF", 4, 14), alpha("Transmissao", 18, 20),
         alpha("SeuNumero", 38, 25), numeric("NossoNumero", 63, 7), alpha("Digito", 70, 1),
         blanks(71, 37), alpha("Carteira", 108, 1), alpha("Movimento", 109, 2),
         alpha("NumeroDocumento", 111, 10), date("Vencimento", 121, 6, "ddmmyy"),
         decimal("ValorDocumento", 127, 13, 2), fixed(140, 3, "033"), zeros(143, 5),
         alpha("Especie", 148, 2), alpha("Aceite", 150, 1), date("DataDocumento", 151, 6, "ddmmyy"),
         zeros(157, 4), decimal("ValorMoraJuros", 161, 13, 2), zeros(174, 45), alpha("TipoSacado", 219, 2),
         numeric("CNPJCPFSacado", 221, 14), alpha("NomeSacado", 235, 40), alpha("Endereco", 275, 40),
         blanks(315, 20), alpha("Cidade", 335, 15), alpha("UF", 350, 2), blanks(352, 43),
         numeric("Sequencia", 395, 6)},
        Coverage::Exact, true);
    return l;
}

// ---- by hand: the same bytes, the same rounding ----

void padRight(QByteArray &out, const QString &text, int width)
{
    // The text is converted before it is cut, so the width counts CP1252 bytes: the accented
    // letter in the customer names takes one byte here, where UTF-8 would take two and shift every
    // later column. Cutting first also keeps the padding count below from going negative.
    const QByteArray b = toCp1252(text.toUpper()).left(width);
    out += b;
    out.append(width - b.size(), ' ');
}

// Right-aligns with leading zeros: 9 in width 6 becomes 000009. The value must be non-negative and
// fit the width, as the bench's values do; the largest sequence, 100001, fills its six columns
// exactly.
void padNumber(QByteArray &out, qint64 value, int width)
{
    const QByteArray b = QByteArray::number(value).left(width);
    out.append(width - b.size(), '0');
    out += b;
}

// Writes day, month and two-digit year, so 2024-06-17 becomes 170624. The century is lost and
// handRead has to put it back.
void putDate(QByteArray &out, const QDate &d)
{
    out += QByteArray::number(d.day()).rightJustified(2, '0');
    out += QByteArray::number(d.month()).rightJustified(2, '0');
    out += QByteArray::number(d.year() % 100).rightJustified(2, '0');
}

qint64 cents(qint64 tenThousandths)
{
    // 10025907 becomes 1002.5907, is rounded to 1002.59 and comes out as 100259. The final llround
    // matters because 1002.59 * 100.0 in binary floating point may fall just under the whole
    // number, and truncating would then lose a cent.
    return std::llround(ArredondaValor(double(tenThousandths) / 10000.0, 2) * 100.0);
}

// Nothing here names a column: each append must fill exactly its width, in the order of the layout
// in detail(), or all that follows shifts.
QByteArray handRecord(const Title &t, int sequence)
{
    QByteArray out;
    out.reserve(400);
    // Two fields in one literal: the fixed 1 and the fixed 02.
    out += "102";
    padNumber(out, t.cnpj.toLongLong(), 14);
    padRight(out, QStringLiteral("12340000123456700000"), 20);
    padRight(out, t.seuNumero, 25);
    padNumber(out, t.nossoNumero.toLongLong(), 7);
    out += '5';
    out.append(37, ' ');
    // Carteira 5 followed by Movimento 01.
    out += "501";
    padRight(out, t.documento, 10);
    putDate(out, t.vencimento);
    padNumber(out, cents(t.valor), 13);
    // The fixed 033 and the five zeros after it.
    out += "03300000";
    out += "01N";
    putDate(out, t.emissao);
    out += "0000";
    padNumber(out, cents(t.juros), 13);
    out.append(45, '0');
    out += "02";
    padNumber(out, t.cnpj.toLongLong(), 14);
    padRight(out, t.sacado, 40);
    padRight(out, t.endereco, 40);
    out.append(20, ' ');
    padRight(out, t.cidade, 15);
    out += "SP";
    out.append(43, ' ');
    padNumber(out, sequence, 6);
    return out;
}

// Takes the 1-based columns of the layout, hence the start - 1. Blank or non-numeric columns give
// -1, not zero.
qint64 handNumber(const QByteArray &r, int start, int length)
{
    bool ok = false;
    const qint64 v = r.mid(start - 1, length).trimmed().toLongLong(&ok);
    return ok ? v : -1;
}

// Reads back the same seven fields as RecordsFacility and folds them into one sum, so both sides
// of the ratio do like work.
qint64 handRead(const QByteArray &r)
{
    qint64 sum = handNumber(r, 63, 7) + handNumber(r, 127, 13) + handNumber(r, 161, 13) + handNumber(r, 395, 6);
    // These offsets are 0-based: 37 is column 38 and 234 is column 235.
    sum += fromCp1252(r.mid(37, 25)).trimmed().size() + fromCp1252(r.mid(234, 40)).trimmed().size();
    const QByteArray d = r.mid(120, 6);
    sum += QDate(2000 + d.mid(4, 2).toInt(), d.mid(2, 2).toInt(), d.left(2).toInt()).day();
    return sum;
}

void HandFormatting(benchmark::State &state)
{
    const std::vector<Title> &all = titles();
    for (auto _ : state) {
        qint64 sum = 0;
        // Sequences start at 2, since record 1 of a CNAB file is its header.
        for (int i = 0; i < titleCount; ++i)
            sum += handRead(handRecord(all[size_t(i)], i + 2));
        // Without this the compiler could see that the sum is unused and drop the work being
        // timed.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * titleCount);
}

void RecordsFacility(benchmark::State &state)
{
    const std::vector<Title> &all = titles();
    // Fetched outside the timed loop, so building the layout is not part of the facility's figure.
    const RecordLayout &l = detail();
    for (auto _ : state) {
        qint64 sum = 0;
        for (int i = 0; i < titleCount; ++i) {
            const Title &t = all[size_t(i)];
            // A new builder for each title, so its construction counts in the cost. Only the named
            // fields are set; the fixed, blank and zero ones come from the layout.
            RecordBuilder b(l);
            b.digits("CNPJCPF", t.cnpj)
                .text("Transmissao", QStringLiteral("12340000123456700000"))
                .text("SeuNumero", t.seuNumero)
                .digits("NossoNumero", t.nossoNumero)
                .text("Digito", QStringLiteral("5"))
                .text("Carteira", QStringLiteral("5"))
                .text("Movimento", QStringLiteral("01"))
                .text("NumeroDocumento", t.documento)
                .date("Vencimento", t.vencimento)
                .decimal("ValorDocumento", t.valor, 4)
                .text("Especie", QStringLiteral("01"))
                .text("Aceite", QStringLiteral("N"))
                .date("DataDocumento", t.emissao)
                .decimal("ValorMoraJuros", t.juros, 4)
                .text("TipoSacado", QStringLiteral("02"))
                .digits("CNPJCPFSacado", t.cnpj)
                .text("NomeSacado", t.sacado)
                .text("Endereco", t.endereco)
                .text("Cidade", t.cidade)
                .text("UF", QStringLiteral("SP"))
                .number("Sequencia", i + 2);
            const RecordReader r(l, b.record(), i + 2);
            sum += r.number("NossoNumero") + r.number("ValorDocumento") + r.number("ValorMoraJuros") +
                   r.number("Sequencia") + r.trimmed("SeuNumero").size() + r.trimmed("NomeSacado").size() +
                   r.date("Vencimento").day();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * titleCount);
}

// Loading the titles into the engine stays outside the timing; only the generation of the lines is
// measured. Nothing is read back, so this figure does not compare like for like with the other
// two.
void EngineRemittance400(benchmark::State &state)
{
    eng::TRyBoleto boleto;
    boleto.Banco().SetTipoCobranca(eng::TRyTipoCobranca::RycobSantander);
    boleto.Banco().SetTamanhoMaximoNossoNum(7);
    boleto.Cedente().Nome = QStringLiteral("Distribuidora Exemplo");
    boleto.Cedente().SetCNPJCPF(QStringLiteral("11222333000181"));
    boleto.Cedente().CodigoTransmissao = QStringLiteral("123400001234567");
    for (const Title &t : titles()) {
        eng::TRyTitulo &x = boleto.AdicionaTitulo();
        x.SetNossoNumero(t.nossoNumero);
        x.SeuNumero = t.seuNumero;
        x.NumeroDocumento = t.documento;
        x.Vencimento = t.vencimento;
        x.DataDocumento = t.emissao;
        // The amounts go in as raw ten-thousandths, with no conversion here.
        x.ValorDocumento = eng::Currency{t.valor};
        x.ValorMoraJuros = eng::Currency{t.juros};
        x.Sacado.NomeSacado = t.sacado;
        x.Sacado.CNPJCPF = t.cnpj;
        x.Sacado.Logradouro = t.endereco;
        x.Sacado.Cidade = t.cidade;
        x.Sacado.UF = QStringLiteral("SP");
    }
    eng::TRyBancoClass &layout = boleto.Banco().BancoClass();
    for (auto _ : state) {
        eng::TRyLinhas linhas;
        // Room for one line per title plus the header and the trailer.
        linhas.reserve(titleCount + 2);
        layout.GerarRemessa400(1, linhas);
        for (int i = 0; i < boleto.ListadeBoletos.Count(); ++i)
            layout.DetalheRemessa400(boleto.ListadeBoletos[i], linhas);
        layout.TrailerRemessa400(linhas);
        benchmark::DoNotOptimize(linhas.size());
    }
    state.SetItemsProcessed(state.iterations() * titleCount);
}

// Same minimum time and repetitions as RecordsFacility, so both sides of the ratio rest on equal
// running.
BENCHMARK(HandFormatting)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(5, 1));
BENCHMARK(RecordsFacility)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(5, 1));
BENCHMARK(EngineRemittance400)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(tarvo::bench::smokeOr(1.0, 0.001))
    ->Repetitions(tarvo::bench::smokeOr(3, 1));

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    titles(); // built before timing
    // the two ways must make the same record
    {
        // Title 7 takes sequence 9, the i + 2 of the timed loops. Its accented name and its
        // fraction of a cent put the encoding and the rounding to the test; a difference ends the
        // program before any timing, as the ratio would then compare unlike work.
        const Title &t = titles()[7];
        RecordBuilder b(detail());
        b.digits("CNPJCPF", t.cnpj).text("Transmissao", QStringLiteral("12340000123456700000"))
            .text("SeuNumero", t.seuNumero).digits("NossoNumero", t.nossoNumero).text("Digito", QStringLiteral("5"))
            .text("Carteira", QStringLiteral("5")).text("Movimento", QStringLiteral("01"))
            .text("NumeroDocumento", t.documento).date("Vencimento", t.vencimento)
            .decimal("ValorDocumento", t.valor, 4).text("Especie", QStringLiteral("01"))
            .text("Aceite", QStringLiteral("N")).date("DataDocumento", t.emissao)
            .decimal("ValorMoraJuros", t.juros, 4).text("TipoSacado", QStringLiteral("02"))
            .digits("CNPJCPFSacado", t.cnpj).text("NomeSacado", t.sacado).text("Endereco", t.endereco)
            .text("Cidade", t.cidade).text("UF", QStringLiteral("SP")).number("Sequencia", 9);
        if (b.record() != handRecord(t, 9)) {
            std::fprintf(stderr, "the hand-made record differs from the facility's\n");
            return 1;
        }
    }
    tarvo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%d CNAB 400 title records written and read per iteration\n", titleCount);
    // The names must match the registered functions, and the ratio can only be asked for after the
    // run has passed its results to the reporter.
    reporter.printRatio("RecordsFacility", "HandFormatting");
    benchmark::Shutdown();
    return reporter.exitCode();
}
