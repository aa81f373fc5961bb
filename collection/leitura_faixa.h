#pragma once

// A company's rows named by a set of codes, read in one statement bounded by the codes' range.

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// Hands `linha` each row of `select` (ending in "WHERE ") whose `coluna` is one of `codigos`,
// read once by the company and the range from the lowest code to the highest; `chave` is that
// column's place in the row and `prefixo` the table's alias with its dot ("T."). The rows of
// the range off the codes are left out here, before their values are made.
void lePelaFaixa(db::Database &db, int empresa, const QString &select, const QString &coluna,
                 qsizetype chave, const QList<int> &codigos, const QString &prefixo,
                 const std::function<void(QVariantList &&)> &linha);

// Hands `linha` each row of `select` (over TCLIENTES as `alias`, ending in "WHERE ") of the
// company's customers of `codigos`, read by their whole keys in slices (db::customersByCodes):
// never analysed, a range of codes beside the company ties with every index of TCLIENTES led by
// the company, and the sellers' one, shallower, was taken.
void leClientesPelosCodigos(db::Database &db, int empresa, const QString &select,
                            const QList<int> &codigos, const QString &alias,
                            const std::function<void(QVariantList &&)> &linha);

// The codes in `coluna` of `linhas`, each once, in their first order; nulls left out.
template <class Linhas> QList<int> codigosDaColuna(const Linhas &linhas, qsizetype coluna)
{
    QList<int> out;
    QSet<int> vistos;
    for (const QVariantList &l : linhas)
        if (const QVariant &v = l.at(coluna); !v.isNull() && !vistos.contains(v.toInt())) {
            vistos.insert(v.toInt());
            out << v.toInt();
        }
    return out;
}

} // namespace tarvo::receivables
