#pragma once

// The small shared data modules that hold datasets only, on the program's main connection:
// Tdm_Integracoes (the tax bookkeeping generators' datasets), TdmERPPDA (the handheld sales
// force) and TdmUSInventario (counted inventory). Sales goals (Tdm_VendasGerMetas) are the
// commissions area's, command loading (Tdm_apoio) the administrator's, Tdm_RH the personnel area's.
// Nothing opens at creation: each dataset is opened by the subsystem that uses it.

#include "framework/db/dataset.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

class TDataModuleDados {
public:
    TDataModuleDados(QString className, db::Database &connection);
    ~TDataModuleDados();
    TDataModuleDados(const TDataModuleDados &) = delete;
    TDataModuleDados &operator=(const TDataModuleDados &) = delete;

    const QString &className() const { return className_; }
    db::Database &Connection() const { return *db_; }

    // The module's datasets by component name ("adodtsPdas_Pda"); throws tarvo::Error for an
    // unknown name.
    db::Dataset &Dataset(const QString &name);
    QStringList Datasets() const;

    // Before any of the inventory providers applies updates the original closed every other
    // cursor of the connection; on one logical connection nothing needs closing.
    void BeforeApplyUpdates() {}

    // Used while the module is made.
    db::Dataset &add(const QString &name, const QString &sql = QString());

private:
    QString className_;
    db::Database *db_;
    std::map<QString, std::unique_ptr<db::Dataset>> datasets_;
    QStringList order_;
};

// The classes made here.
QStringList ClassesModulosDados();
// The module of that class; nullptr for any other class.
std::unique_ptr<TDataModuleDados> CriaModuloDados(const QString &className,
                                                  db::Database &connection);

} // namespace tarvo::nfe
