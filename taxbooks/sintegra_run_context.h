#pragma once

// What the record groups of one SINTEGRA run share: the settings, the writer, the lines
// accepted so far, the error log and the counters.

#include "taxbooks/sintegra_file.h"
#include "taxbooks/sintegra_writer.h"

#include "framework/db/row_set.h"

#include <QByteArray>
#include <QList>
#include <QSaveFile>
#include <QVariant>

#include <memory>

namespace tarvo::db {
class Database;
}

namespace tarvo::jobs {
class JobControl;
}

namespace tarvo::taxbooks {

struct ContagemGrupoSintegra {
    int gravados = 0;
    int recusados = 0;
};

// One value of a record: its error-log label (none: not in the block) and whether it is
// handed to the writer (some labels only identify the document).
struct CampoSintegra {
    const char *rotulo;
    QString valor;
    bool doRegistro = true;
};

class ExecucaoSintegra {
public:
    ExecucaoSintegra(db::Database &db, const ParametrosSintegra &p, const LogSintegra &log,
                     jobs::JobControl *control);

    db::Database &db;
    const ParametrosSintegra &p;
    QDate iniMes;
    QDate fimMes;
    SintegraWriter writer;
    QString erros; // the run's error log
    int gravados = 0;
    int recusados = 0;
    db::RowSet produtos; // record 75's list, read again by record 88EAN

    void log(const QString &texto, CorLogSintegra cor) const;
    // GravaLinha: keeps an accepted line, logs a refusal in red; counts both.
    bool gravaLinha(const QString &resultado);
    // One record through the writer; a refusal appends its block to the error log.
    bool registra(const QString &tipo, const QList<CampoSintegra> &campos,
                  ContagemGrupoSintegra &grupo);
    void checkCancel() const;
    // Puts the file in place with every line accepted; the lines go to its temporary name as
    // they come, so a month of any size holds no more than a buffer of them. Throws Error.
    void concluiArquivo();

private:
    void descarrega();
    [[noreturn]] void falhaGravacao();

    const LogSintegra &log_;
    jobs::JobControl *control_;
    std::unique_ptr<QSaveFile> arquivo_; // discarded unless concluiArquivo commits it
    QByteArray pendente_;
};

// Values as the writer takes them.
QString dataSintegra(const QVariant &v);
QString valorSintegra(double v);
QString quantidadeSintegra(double v);
QString textoSintegra(const QVariant &v);

// Record groups, each answering false when any of its records was refused.
bool GeraRegistro50(ExecucaoSintegra &x, ContagemGrupoSintegra &g);
bool GeraRegistro53(ExecucaoSintegra &x, ContagemGrupoSintegra &g);
bool GeraRegistro54(ExecucaoSintegra &x, ContagemGrupoSintegra &g);
// Records 75: false also when the product search failed (nothing written, `falhou` set).
bool GeraRegistro75(ExecucaoSintegra &x, ContagemGrupoSintegra &g, bool &falhou);
bool GeraRegistro88EAN(ExecucaoSintegra &x, ContagemGrupoSintegra &g);
bool GeraRegistro60M(ExecucaoSintegra &x, ContagemGrupoSintegra &g);
bool GeraRegistro61(ExecucaoSintegra &x, ContagemGrupoSintegra &g);
bool GeraRegistro61R(ExecucaoSintegra &x, ContagemGrupoSintegra &g);
bool GeraRegistro70(ExecucaoSintegra &x, ContagemGrupoSintegra &g);
bool GeraRegistro74(ExecucaoSintegra &x, ContagemGrupoSintegra &g);

// Record 54's value, ICMS base and ST base of an output item (`bcIcmsSt` may be null).
void ValoresItemSaida54(bool comRegistro53, double vrTotal, double icms, double redBase,
                        double vrLvBase, double mva, const QVariant &bcIcmsSt, double aliqInterna,
                        double redInterna, double &valor, double &base, double &baseSt);

} // namespace tarvo::taxbooks
