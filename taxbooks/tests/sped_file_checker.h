/*
 * Reads the file once, line by line, keeping running counts per record type and per block plus the
 * block currently open, and compares each declared total with those counts as it is met. Faults
 * pile up in a list instead of stopping the pass. A line rejected early is left out of the counts,
 * so one bad line can also cause faults in the totals that follow.
 */
#pragma once

// Checks a generated SPED file against its layout's catalogue: CR LF lines that start and end
// with "|", known records with their field count, blocks in order each opened by X001 and
// closed by X990 with its line count, one 9900 per record type with its count, 9990 and 9999
// with theirs. Returns the faults found, empty for a sound file.

#include "taxbooks/efd/sped_catalogue.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace tarvo::taxbooks::testing {

inline QStringList verificaArquivoSped(const QByteArray &bytes, const efd::CatalogoSped &catalogo)
{
    QStringList faltas;
    if (!bytes.endsWith("\r\n"))
        faltas << QStringLiteral("arquivo não termina em CR LF");
    // Splitting on LF leaves the CR on each piece and an empty piece after the final line end;
    // that last one is dropped so that it is not taken for a line.
    QList<QByteArray> brutas = bytes.split('\n');
    if (!brutas.isEmpty() && brutas.constLast().isEmpty())
        brutas.removeLast();
    QMap<QString, int> porRegistro;
    QMap<QChar, int> porBloco;
    QMap<QString, int> declarado9900;
    QChar bloco;
    int indiceBloco = -1;
    int linha = 0;
    for (const QByteArray &b : brutas) {
        ++linha;
        const auto falta = [&](const QString &f) {
            faltas << QStringLiteral("linha %1: %2").arg(linha).arg(f);
        };
        if (!b.endsWith('\r')) {
            falta(QStringLiteral("sem CR LF"));
            continue;
        }
        const QString l = QString::fromLatin1(b.chopped(1));
        // The size test rejects a lone "|", which both starts and ends with the bar.
        if (!l.startsWith(u'|') || !l.endsWith(u'|') || l.size() < 2) {
            falta(QStringLiteral("não começa e termina com |"));
            continue;
        }
        const QStringList campos = l.mid(1, l.size() - 2).split(u'|');
        const QString reg = campos.value(0);
        const efd::RegistroSped *r = catalogo.registro(reg);
        if (!r) {
            falta(QStringLiteral("registro %1 desconhecido").arg(reg));
            continue;
        }
        // The record code is not one of the catalogue's fields, hence the - 1: "|K001|0|" gives
        // two parts and one field.
        if (campos.size() - 1 != qsizetype(r->campos.size()))
            falta(QStringLiteral("%1 com %2 campos").arg(reg).arg(campos.size() - 1));
        const int indice = int(catalogo.blocos().indexOf(r->bloco));
        if (r->bloco != bloco) {
            if (!bloco.isNull())
                falta(QStringLiteral("bloco %1 sem encerramento").arg(bloco));
            // A block that comes back after its closing line is caught here too, since its index
            // is no longer greater than the last one seen.
            if (indice <= indiceBloco)
                falta(QStringLiteral("bloco %1 fora de ordem").arg(r->bloco));
            if (!reg.endsWith(QStringLiteral("001")) && reg != QStringLiteral("0000"))
                falta(QStringLiteral("bloco %1 aberto por %2").arg(r->bloco).arg(reg));
            bloco = r->bloco;
            indiceBloco = indice;
        }
        // Counting comes before the comparison below because a closing record includes itself in
        // its total.
        porRegistro[reg] += 1;
        porBloco[r->bloco] += 1;
        // 9990 does not close its block, since 9999 still follows in block 9; clearing bloco there
        // would make 9999 look like a new block.
        if (reg.endsWith(QStringLiteral("990")) && reg != QStringLiteral("9990")) {
            if (campos.value(1).toInt() != porBloco.value(r->bloco))
                falta(QStringLiteral("%1 declara %2 linhas, o bloco tem %3")
                          .arg(reg, campos.value(1))
                          .arg(porBloco.value(r->bloco)));
            bloco = QChar();
        }
        if (reg == QStringLiteral("9900")) {
            // Must precede the assignment, which would overwrite the earlier count and hide the
            // repetition.
            if (declarado9900.contains(campos.value(1)))
                falta(QStringLiteral("9900 repetido para %1").arg(campos.value(1)));
            declarado9900[campos.value(1)] = campos.value(2).toInt();
        }
        // The + 1 stands for the 9999 still to come: with 9001, three 9900 and 9990 read, the
        // count is 5 and 9990 must declare 6.
        if (reg == QStringLiteral("9990") && campos.value(1).toInt() != porBloco.value(u'9') + 1)
            falta(QStringLiteral("9990 declara %1 linhas").arg(campos.value(1)));
        // linha counts rejected lines too, so this compares with the physical length of the file
        // so far.
        if (reg == QStringLiteral("9999") && campos.value(1).toInt() != linha)
            falta(QStringLiteral("9999 declara %1 linhas, o arquivo tem %2")
                      .arg(campos.value(1))
                      .arg(linha));
    }
    if (porRegistro.value(QStringLiteral("9999")) != 1)
        faltas << QStringLiteral("sem 9999");
    // The maps must agree in both keys and counts, so a type without its 9900 and a 9900 for an
    // absent type are both faults. The block 9 records, 9900 included, need their own entries.
    if (declarado9900 != porRegistro)
        faltas << QStringLiteral("9900 não confere com os registros do arquivo");
    return faltas;
}

} // namespace tarvo::taxbooks::testing
