#pragma once

// Engines set up as a collection portfolio sets them, with a fixed "today" so that the files
// compare byte for byte with the expected ones.

#include "collection/engine/ry_boleto.h"

#include "framework/records/record_reader.h"

#include "framework/core/errors.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace tarvo::collection::engine::testing {

inline QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString field(const QByteArray &line, int start, int length)
{
    return QString::fromLatin1(line.mid(start - 1, length));
}

inline std::unique_ptr<TRyBoleto> engineFor(TRyTipoCobranca tipo)
{
    auto b = std::make_unique<TRyBoleto>();
    b->setToday(QDate(2024, 5, 10));
    b->Banco().SetTipoCobranca(tipo);
    TRyCedente &c = b->Cedente();
    c.Nome = QStringLiteral("Distribuidora Exemplo Ltda");
    c.SetCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    c.SetAgencia(QStringLiteral("1234"));
    c.AgenciaDigito = QStringLiteral("5");
    c.SetConta(QStringLiteral("130012345"));
    c.ContaDigito = QStringLiteral("6");
    c.CodigoCedente = QStringLiteral("1234567");
    c.CodigoTransmissao = QStringLiteral("123400001234567");
    c.Modalidade = QStringLiteral("101");
    c.TipoCarteira = TRyTipoCarteira::RytctRegistrada;
    return b;
}

inline TRyTitulo &addTitle(TRyBoleto &b, const QString &nossoNumero, qint64 cents)
{
    TRyTitulo &t = b.AdicionaTitulo();
    t.SetCarteira(QStringLiteral("101"));
    t.SetNossoNumero(nossoNumero);
    t.SeuNumero = QStringLiteral("SN") + nossoNumero;
    t.NumeroDocumento = QStringLiteral("NF") + nossoNumero;
    t.Vencimento = QDate(2024, 6, 10);
    t.DataDocumento = QDate(2024, 5, 10);
    t.DataProcessamento = QDate(2024, 5, 10);
    t.ValorDocumento = Currency::fromCents(cents);
    t.EspecieDoc = QStringLiteral("DM");
    TRySacado &s = t.Sacado;
    s.Pessoa = TRyPessoa::RypJuridica;
    s.NomeSacado = QStringLiteral("Mercado São João Ltda");
    s.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    s.Logradouro = QStringLiteral("Rua das Flores");
    s.Numero = QStringLiteral("100");
    s.Complemento = QStringLiteral("Sala 2");
    s.Bairro = QStringLiteral("Centro");
    s.Cidade = QStringLiteral("Campinas");
    s.UF = QStringLiteral("SP");
    s.CEP = QStringLiteral("13010-100");
    return t;
}

} // namespace tarvo::collection::engine::testing

namespace tarvo::collection::engine::testing {

// A record of `length` blanks with texts put at 1-based positions, for return files.
struct LineBuilder {
    QByteArray line;
    explicit LineBuilder(int length) : line(length, ' ') {}
    LineBuilder &at(int position, const QByteArray &text)
    {
        line.replace(position - 1, text.size(), text);
        return *this;
    }
};

// The counts a bank writes into a return's trailers: at 395-400 of a CNAB 400 trailer (type 9
// at position 1) every record; in CNAB 240 the records of each batch at 18-23 of its trailer
// (type 5 at position 8) and the batches and records at 18-23 and 24-29 of the file trailer.
inline QList<QByteArray> withTrailerCounts(QList<QByteArray> lines)
{
    const auto number = [](qsizetype n, int width) { return QByteArray::number(n).rightJustified(width, '0'); };
    if (lines.isEmpty())
        return lines;
    if (lines.last().size() == 400 && lines.last().startsWith('9')) {
        lines.last().replace(394, 6, number(lines.size(), 6));
        return lines;
    }
    if (lines.last().size() != 240 || lines.last().at(7) != '9')
        return lines;
    qsizetype batches = 0, start = -1;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        if (lines[i].at(7) == '1')
            start = i;
        if (lines[i].at(7) == '5' && start >= 0) {
            lines[i].replace(17, 6, number(i - start + 1, 6));
            ++batches;
        }
    }
    lines.last().replace(17, 12, number(batches, 6) + number(lines.size(), 6));
    return lines;
}

inline QByteArray joinLines(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return out;
}

} // namespace tarvo::collection::engine::testing

namespace tarvo::collection::engine::testing {

// An engine of one bank writing one remittance file into a folder of its own.
struct RemessaFixture {
    QTemporaryDir dir;
    std::unique_ptr<TRyBoleto> b;

    RemessaFixture(TRyTipoCobranca tipo, TRyLayoutRemessa layout, const QString &nome)
        : b(engineFor(tipo))
    {
        b->RyLayoutRemessa = layout;
        b->DirArqRemessa = dir.path();
        b->NomeArqRemessa = nome;
    }
    QList<QByteArray> write(int numero = 1)
    {
        return records::splitRecordLines(fileBytes(b->GerarRemessa(numero)));
    }
};

// A return file whose trailers count what it holds.
inline QByteArray joinReturn(const QList<QByteArray> &lines) { return joinLines(withTrailerCounts(lines)); }

} // namespace tarvo::collection::engine::testing
