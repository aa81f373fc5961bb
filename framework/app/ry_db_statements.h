#pragma once

// The write path of the older registers and a few record-level helpers, as free routines:
// statements generated from a dataset's current record (INSERT, UPDATE, DELETE by key), the next
// code of a numeric key, Variants of field values for routine parameters, the swap of two rows'
// order and the reopening of the payment-term datasets on one term.
//
// Every value is bound. Table and column names must be declared in the schema catalog; the
// statement is written with the catalog's names. Nothing here shows a message: a refused name
// or a failed statement reaches the caller as an exception, and the statements run inside the
// caller's transaction when one is open.

#include <QList>
#include <QString>
#include <QVariant>

#include <map>

namespace tarvo::db {
class Database;
class Dataset;
class Field;
} // namespace tarvo::db

namespace tarvo::app {

// One column of the key that selects the rows to update or delete, with its value.
struct KeyValue {
    QString column;
    QVariant value; // a null value selects the rows where the column is null
};
using RecordKey = QList<KeyValue>;

// Inserts the dataset's current record into the table: every field that is neither null nor
// calculated, so that a null field takes the column's default.
void InsereRegistroSQL(db::Dataset &dataset, db::Database &db, const QString &table);

// Updates the rows of the table that the key selects with every non-calculated field of the
// current record (a null field writes NULL). An empty key updates every row: the single-row
// parameter tables. Returns the number of rows changed; a key that selects no row (the record
// was deleted meanwhile) is refused.
int AtualizaRegistroSQL(db::Dataset &dataset, db::Database &db, const QString &table,
                        const RecordKey &key);

// Deletes the rows of the table that the key selects; an empty key is refused. Returns the
// number of rows deleted.
int ExcluiRegistroSQL(db::Database &db, const QString &table, const RecordKey &key);

// The largest value of the column in the whole table plus one (1 for an empty table), reserved:
// two callers, on any connections, never receive the same code. Inside the caller's transaction
// a rollback gives the code back.
int ProximoCodigo(db::Database &db, const QString &column, const QString &table);
// The last code ProximoCodigo reserved for the column (or the table's largest when higher), and
// the administrator's setting: raising it to `codigo` with the lock ProximoCodigo takes, inside
// the caller's transaction; returns the code it held (nothing is written when not above).
int UltimoCodigo(db::Database &db, const QString &column, const QString &table);
int ElevaUltimoCodigo(db::Database &db, const QString &column, const QString &table, int codigo);
// The first of `count` consecutive codes, reserved at once as ProximoCodigo reserves one.
int ProximosCodigos(db::Database &db, const QString &column, const QString &table, int count);
// The same within one company (COD_EMP): the company's largest value plus one, reserved. Both
// take one lock per column before reading the largest value, so windows that number one table
// in the two ways never receive one code for the same company.
int ProximoCodigoEmpresa(db::Database &db, const QString &column, const QString &table,
                         int company);

// The codes ProximoCodigoEmpresa hands out for one column of one table, held for the caller's
// transaction where that transaction holds the whole database (SQLite's one writer): a
// company's first code is drawn as always, locking its counter until the commit; the next ones
// follow it with no statement, and grava(), before the commit, writes each counter's last code
// once. A code handed out after marca() goes back with desfaz(), as a rollback to a savepoint
// taken there gives back what it drew. Outside a transaction the draws are the usual ones.
class CodigosEmpresaRetidos {
public:
    CodigosEmpresaRetidos(db::Database &db, const QString &column, const QString &table);
    ~CodigosEmpresaRetidos();
    CodigosEmpresaRetidos(const CodigosEmpresaRetidos &) = delete;
    CodigosEmpresaRetidos &operator=(const CodigosEmpresaRetidos &) = delete;
    // The holder of the connection's draws of that column, or null.
    static CodigosEmpresaRetidos *de(const db::Database &db, const QString &column,
                                     const QString &table);

    // Per company, the last code handed out and the one its counter holds.
    struct Contador {
        qint64 ultimo = 0;
        qint64 gravado = 0;
    };
    using Marca = std::map<int, Contador>;
    Marca marca() const { return contadores_; }
    void desfaz(const Marca &marca) { contadores_ = marca; }
    void grava();

private:
    friend int ProximoCodigoEmpresa(db::Database &, const QString &, const QString &, int);

    db::Database &db_;
    QString coluna_;
    QString tabela_;
    QString chave_; // the counter's name, as ProximoCodigoEmpresa keeps it
    Marca contadores_;
};

// Field values for routine parameters: a null QVariant for a null field.
QVariant VariantDeCampoString(const db::Field &field);   // text without outer blanks
QVariant VariantDeCampoInteiro(const db::Field &field);  // 32-bit integer
QVariant VariantDeCampoBCD(const db::Field &field);      // double
QVariant VariantDeCampoDataHora(const db::Field &field); // date and time
QVariant VariantDeCampoMemo(const db::Field &field);     // the whole text, blanks kept

// Moves the dataset's current row one place down ("B") or up ("C") in the order kept by the
// integer column: the two rows exchange their values, neighbour first, in one transaction. The
// current row stays current. Nothing happens on the last row going down, the first going up, or
// with any other direction. A failure rolls both rows back, reads the dataset again and goes
// back to the row it started on before passing the error on.
void TrocaOrdemRegistro(const QString &direction, const QString &orderColumn, db::Dataset &dataset);

// Reopens the payment-term dataset on the company's term `code` (TCPG), then its instalments,
// which follow it as their master.
void AbreCondicaoPagamento(int company, int code, db::Dataset &paymentTerms,
                           db::Dataset &instalments);

} // namespace tarvo::app
