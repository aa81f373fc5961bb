#pragma once

// The faults every bank's return reader refuses, run over one valid return of that reader: the
// file cut after its last whole detail, a trailer that counts wrong, a nosso número with a
// letter, a line of NUL bytes and CR-only line ends; and the same return in Windows-1252 and in
// UTF-8 reads the same name. Nothing is kept from a refused file.

#include "collection/engine/tests/engine_fixtures.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace tarvo::collection::engine::testing {

struct StrictReturn {
    std::function<std::unique_ptr<TRyBoleto>()> engine;
    QList<QByteArray> lines;   // a valid return, trailers counted
    int trailerLines = 1;      // 2 in CNAB 240: the batch's and the file's
    int detailLine = 1;        // 0-based line with a nosso número
    int nossoStart = 0;        // its 1-based position and width
    int nossoWidth = 0;
    int nameLine = 0;          // 0-based line with a name the reader keeps
    int nameStart = 0;         // its 1-based position and width
    int nameWidth = 0;
    std::function<QString(TRyBoleto &)> name;
};

inline QString readStrictReturn(TRyBoleto &b, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return errorOf([&] { b.LerRetorno(&buffer); });
}

inline QByteArray joinedBy(const QList<QByteArray> &lines, const QByteArray &end)
{
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + end;
    return out;
}

inline void expectStrictReturn(const StrictReturn &c)
{
    const int n = int(c.lines.size());
    {
        auto b = c.engine();
        ASSERT_EQ(readStrictReturn(*b, joinLines(c.lines)), QString());
        ASSERT_GT(b->ListadeBoletos.Count(), 0);
    }
    const int nossoLinha = c.detailLine + 1;
    QList<QByteArray> comLetra = c.lines;
    comLetra[c.detailLine].replace(c.nossoStart - 1, c.nossoWidth,
                                   QByteArray("0012X345").rightJustified(c.nossoWidth, '0'));
    QList<QByteArray> comNul = c.lines;
    comNul.insert(n - c.trailerLines, QByteArray(c.lines.first().size(), '\0'));
    QList<QByteArray> contaMais = c.lines;
    QByteArray &trailer = contaMais.last();
    const int contagem = trailer.size() == 400 ? 394 : 23;
    trailer.replace(contagem, 6, QByteArray::number(n + 1).rightJustified(6, '0'));
    struct Caso {
        const char *nome;
        QByteArray bytes;
        QString erro; // the message, or its start when it ends in "*"
    };
    const QList<Caso> casos{
        {"cortado depois do último detalhe", joinLines(c.lines.mid(0, n - c.trailerLines)),
         QStringLiteral("Arquivo de Retorno incompleto! A última linha (%1) não é o trailer do arquivo.")
             .arg(n - c.trailerLines)},
        {"trailer que conta um registro a mais", joinLines(contaMais), QStringLiteral("Arquivo de Retorno incompleto! O trailer conta *")},
        {"nosso número com letra", joinLines(comLetra),
         QStringLiteral("Linha %1, campo NossoNumero (posições %2–%3): \"%4\" não é um número.")
             .arg(nossoLinha).arg(c.nossoStart).arg(c.nossoStart + c.nossoWidth - 1)
             .arg(QString::fromLatin1(QByteArray("0012X345").rightJustified(c.nossoWidth, '0')))},
        {"linha de NULs", joinLines(comNul),
         QStringLiteral("Linha %1: o registro contém bytes nulos (NUL).").arg(n - c.trailerLines + 1)},
        {"quebras de linha só com CR", joinedBy(c.lines, "\r"),
         QStringLiteral("Quebras de linha inválidas (somente CR) na linha 1.")},
        {"quebras de linha CR CR LF", joinedBy(c.lines, "\r\r\n"),
         QStringLiteral("Quebras de linha inválidas (CR CR LF) na linha 1.")},
    };
    for (const Caso &k : casos) {
        auto b = c.engine();
        const QString erro = readStrictReturn(*b, k.bytes);
        if (k.erro.endsWith(u'*'))
            EXPECT_TRUE(erro.startsWith(k.erro.chopped(1))) << k.nome << ": " << erro.toStdString();
        else
            EXPECT_EQ(erro, k.erro) << k.nome;
        EXPECT_EQ(b->ListadeBoletos.Count(), 0) << k.nome;
    }
    // the same name in Windows-1252 ("SÃO" in three bytes) and in UTF-8 (in four)
    QList<QByteArray> cp1252 = c.lines, utf8 = c.lines;
    cp1252[c.nameLine].replace(c.nameStart - 1, c.nameWidth, QByteArray("S\xC3O JOS\xC9").leftJustified(c.nameWidth));
    utf8[c.nameLine].replace(c.nameStart - 1, c.nameWidth, QByteArray("S\xC3\x83O JOS\xC3\x89").leftJustified(c.nameWidth));
    auto a = c.engine();
    auto u = c.engine();
    ASSERT_EQ(readStrictReturn(*a, joinLines(cp1252)), QString());
    ASSERT_EQ(readStrictReturn(*u, joinLines(utf8)), QString());
    EXPECT_EQ(c.name(*a).trimmed(), QStringLiteral("SÃO JOSÉ"));
    EXPECT_EQ(c.name(*u).trimmed(), QStringLiteral("SÃO JOSÉ")); // a field keeps its width in bytes
}

} // namespace tarvo::collection::engine::testing
