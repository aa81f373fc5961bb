#pragma once

// Block K of the SPED Fiscal (EFD ICMS/IPI) file: the kind of layout (K010), the period (K100), the
// month-end stock (K200), internal movements (K220), production (K230–K255), corrections
// (K270, K275, K280), through the routines of sped_rotinas_k.cpp, as the register check list
// asks. Every search runs before block 0, which lists the items and participants they name, and
// a child record's rows are read once for the period and kept under their parent's order and
// product, never searched per parent row.

#include "taxbooks/efd/sped_bloco_apoio.h"

#include <QHash>

#include <set>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks::efd {

class BlocoKSped {
public:
    struct Contexto {
        db::Database &db;
        TParamGeracao &param;
        bool k010 = false; // the layout has K010, whose row then switches K100 and K200
    };
    explicit BlocoKSped(Contexto ctx) : ctx_(ctx) {}

    // The searches of the checked groups. Throws FalhaGeracaoSped for a failed one.
    void carrega();

    const std::set<QString> &itens() const { return itens_; }
    const std::set<QString> &participantes() const { return participantes_; }
    // Whether anything follows K001: its indicator is "0" exactly then.
    bool temRegistros() const;

    // K001 … K280; the closer is the caller's.
    void escreve(const EscreveSped &registro, jobs::JobControl &ctl);

private:
    void anota(const db::RowSet &r, std::initializer_list<const char *> colunasItem);
    void filhos(const db::RowSet &r, QHash<QString, QList<qsizetype>> &porPai, const char *ordem,
                const char *produto);

    Contexto ctx_;
    QString alfanumerico_ = QStringLiteral("N");
    QString tipoLeiaute_; // K010's IND_TP_LEIAUTE; empty when K010 is not written
    db::RowSet k200_, k220_, k230_, k235_, k250_, k255_, k270_, k275_, k280_;
    QHash<QString, QList<qsizetype>> k235DoPai_, k255DoPai_, k275DoPai_;
    std::set<QString> itens_, participantes_;
};

// "S" only: the end date of a production order that is finished.
bool ordemFinalizadaK230(const QString &finalizado);

} // namespace tarvo::taxbooks::efd
