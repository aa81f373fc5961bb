#pragma once

// A CNAB 400 return around some detail records, as the capture tests write one: a header of the
// bank (with the assignor fields given), the details and a trailer (bank 237's with the count and
// sum of its settlement records), each record of 400 positions numbered at 395-400.

#include <QByteArray>
#include <QList>

#include <utility>

namespace tarvo::receivables::testing {

// Puts `texto` at the 1-based position `pos` of the record.
inline QByteArray poe(QByteArray registro, int pos, const QByteArray &texto)
{
    return registro.replace(pos - 1, texto.size(), texto);
}

// Numbers every record of 400 positions by its line; others are left as they are.
inline QList<QByteArray> numera(QList<QByteArray> registros)
{
    for (qsizetype i = 0; i < registros.size(); ++i)
        if (registros[i].size() == 400)
            registros[i] = poe(registros[i], 395, QByteArray::number(i + 1).rightJustified(6, '0'));
    return registros;
}

inline QList<QByteArray> registrosRetorno400(const QByteArray &banco, const QList<QByteArray> &detalhes,
                                             const QList<std::pair<int, QByteArray>> &header = {})
{
    QByteArray h = poe(poe(QByteArray(400, ' '), 1, "02RETORNO01COBRANCA"), 77, banco);
    for (const auto &campo : header)
        h = poe(h, campo.first, campo.second);
    QList<QByteArray> out{h};
    QByteArray trailer = poe(poe(QByteArray(400, ' '), 1, "9201"), 5, banco);
    if (banco == "237") {
        // Bank 237's trailer counts and sums its settlement records (occurrence 06).
        qint64 quantidade = 0, valor = 0;
        for (const QByteArray &d : detalhes)
            if (d.size() == 400 && d.mid(108, 2) == "06") {
                ++quantidade;
                valor += d.mid(253, 13).toLongLong();
            }
        trailer = poe(poe(trailer, 75, QByteArray::number(valor).rightJustified(12, '0')), 87,
                      QByteArray::number(quantidade).rightJustified(5, '0'));
    }
    out << detalhes << trailer;
    return numera(out);
}

inline QByteArray bytesRetorno(const QList<QByteArray> &registros)
{
    QByteArray out;
    for (const QByteArray &r : registros)
        out += r + "\r\n";
    return out;
}

} // namespace tarvo::receivables::testing
